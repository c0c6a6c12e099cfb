#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QWidget;

// The application object: initialises Qt, owns the main window, runs the event loop, and is
// the one place where errors that escape an event handler are caught and shown.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // The first form created becomes the main window; closing it ends run().
    template<typename Form>
    void createForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adoptForm(std::move(form));
    }

    // Shows the main window and runs the event loop until it has closed; returns 0 then.
    int run();

    // The executable's file name without directory, cut at its first full stop, its first
    // character kept and the rest in lower case: "Project1.exe" gives "Project1".
    QString title() const;
    static QString titleFromExecutablePath(const QString &path);

    // The text an error box shows: the message with a full stop appended when its last
    // character sorts after "." (so "Fehler" gets one, "Fehler!" and "Fehler." do not).
    static QString errorBoxText(const QString &message);

    // Calls handler; an error that escapes it is shown in the modal error box, after which
    // the program goes on. Every event handler of a form is called through here.
    void callGuarded(const std::function<void()> &handler);
    void showException(const std::exception &error);

    static Application *instance();

private:
    void adoptForm(std::unique_ptr<QWidget> form);

    std::unique_ptr<QWidget> m_mainForm;
};
