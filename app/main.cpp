#include "ui/Unit1.h"
#include "widgets/Application.h"

#include <QPixmap>

// The icon is compiled in as XPM data, which Qt reads itself: read from a resource file, it
// would first have every image plugin probed for it, at a cost in start-up time and memory.
#include "app/resources/ggt.xpm"

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    Application::setDesktopFileName(QStringLiteral(GGT_APP_ID));
    Application::setWindowIcon(QPixmap(ggt));
    application.createForm(Form1);
    return application.run();
}
