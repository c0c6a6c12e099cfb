/*
 * Creates Form1 before entering run(), whose result becomes the exit code.
 */
#include "ui/Unit1.h"
#include "widgets/Application.h"

#include "app/resources/ggt.xpm"

int main(int argc, char *argv[])
{
    Application application(argc, argv, { GGT_APP_ID, ggt });
    application.createForm(Form1);
    return application.run();
}
