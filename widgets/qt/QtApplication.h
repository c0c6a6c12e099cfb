#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The Qt application behind QtApplication: initialises Qt, knows the forms in the order they
// were made, runs the event loop, and is the one place where errors that escape an event
// handler are caught and shown.
class QtApplication : public QApplication
{
    Q_OBJECT

public:
    // Of the command line only the program's name is used: the program takes no arguments.
    QtApplication(int &argc, char **argv);
    ~QtApplication() override;

    // Creates a widget form owned by this object; it lives until this object is destroyed,
    // which destroys its forms in reverse order of creation.
    template<typename QtForm>
    void createForm(QtForm *&reference)
    {
        auto form = std::make_unique<QtForm>();
        reference = form.get();
        registerForm(form.get());
        m_ownedForms.push_back(std::move(form));
    }

    // Adds a form that someone else owns; it must stay alive as long as this object. The first
    // form, owned or not, becomes the main window: closing it ends run().
    void registerForm(QWidget *form);

    QWidget *mainForm() const;

    // Shows the main window, makes it the active window and runs the event loop until the main
    // window has closed, by whatever means; returns 0 then.
    int run();

    // The executable's file name without directory, by ApplicationText::titleFromFileName.
    QString title() const;
    static QString titleFromExecutablePath(const QString &path);

    // Calls handler; an error that escapes it is shown in the modal error box, after which
    // the program goes on. Every event handler of a form is called through here.
    void callGuarded(const std::function<void()> &handler);

    // The modal error box for error: its message (what(), UTF-8) by errorBoxText, the title as
    // caption, the stop icon and one OK button. Returns once the box is closed.
    void showException(const std::exception &error);

    // The running application; it must be a QtApplication, not a plain QApplication.
    static QtApplication *instance();

    // Catches what escapes any other event handler before it reaches the event loop, and ends
    // the loop once the main window has accepted a close.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void installToolkitTranslation();
    // Shows the exception being handled; only to be called inside a catch block.
    void showCurrentException();
    void showErrorBox(const QString &text);

    std::vector<QWidget *> m_forms;
    std::vector<std::unique_ptr<QWidget>> m_ownedForms;
};
