#pragma once

#include "widgets/Application.h"

#include <QApplication>
#include <QString>

#include <string>
#include <string_view>

// The Qt application behind Application: Qt started with the program's name alone, its own
// texts in the desktop's language, and every event delivered through the application's guard.
class QtApplication : public QApplication
{
    Q_OBJECT

public:
    // Of the command line only the program's name is used: the program takes no arguments.
    QtApplication(int &argc, char **argv);

    // The file name at the end of an executable's path.
    static std::u16string fileNameOf(const QString &path);
    // text in lower case, by Qt's case tables.
    static std::u16string lowerCase(std::u16string_view text);

    // Delivers each event through the running application's guard, which catches what escapes
    // any event handler before it reaches the event loop, and reports a form's accepted close.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void installToolkitTranslation();
};

struct Application::Peer
{
    Peer(int &argc, char **argv) : application(argc, argv) { }
    QtApplication application;
};
