#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The application object: initialises Qt, owns the forms, runs the event loop, and is the one
// place where errors that escape an event handler are caught and shown.
class Application : public QApplication
{
    Q_OBJECT

public:
    // Of the command line only the program's name is used: the program takes no arguments.
    Application(int &argc, char **argv);
    ~Application() override;

    // Creates a form owned by the application; it lives until the application is destroyed,
    // which destroys its forms in reverse order of creation.
    // The first form created becomes the main window: closing it ends run().
    template<typename Form>
    void createForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adoptForm(std::move(form));
    }

    QWidget *mainForm() const;

    // Shows the main window, makes it the active window and runs the event loop until the main
    // window has closed, by whatever means; returns 0 then.
    int run();

    // The executable's file name without directory, cut at its first full stop, its first
    // character kept and the rest in lower case: "Project1.exe" gives "Project1". A name that
    // starts with a full stop leaves nothing: ".hidden" gives "".
    QString title() const;
    static QString titleFromExecutablePath(const QString &path);

    // The text an error box shows: the message with a full stop appended when its last
    // character sorts after "." (so "Fehler" gets one, "Fehler!" and "Fehler." do not). An
    // empty message has no last character and stays empty.
    static QString errorBoxText(const QString &message);

    // What the error box says for an error that is no std::exception.
    static QString unknownErrorMessage();

    // Calls handler; an error that escapes it is shown in the modal error box, after which
    // the program goes on. Every event handler of a form is called through here.
    void callGuarded(const std::function<void()> &handler);

    // The modal error box for error: its message (what(), UTF-8) by errorBoxText, the title as
    // caption, the stop icon and one OK button. Returns once the box is closed.
    void showException(const std::exception &error);

    // The running application; it must be an Application, not a plain QApplication.
    static Application *instance();

    // Catches what escapes any other event handler before it reaches the event loop, and ends
    // the loop once the main window has accepted a close.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void adoptForm(std::unique_ptr<QWidget> form);
    // Shows the exception being handled; only to be called inside a catch block.
    void showCurrentException();
    void showErrorBox(const QString &text);

    std::vector<std::unique_ptr<QWidget>> m_forms;
};
