#include "ui/Unit1.h"
#include "widgets/Application.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    Application::setDesktopFileName(QStringLiteral(GGT_APP_ID));
    Application::setWindowIcon(QIcon(QStringLiteral(":/ggt.xpm")));
    application.createForm(Form1);
    return application.run();
}
