#pragma once

#include "widgets/Form.h"
#include "widgets/FunctionRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the program is to the desktop: the ID its desktop entry is known by, and its icon as
// XPM data. (On Windows the executable carries the same picture as its icon resource.)
struct ApplicationIdentity
{
    const char *id = "";
    const char *const *icon = nullptr;
};

// The application object: initialises the toolkit, owns the forms, runs the event loop, and is
// the one place where errors that escape an event handler are caught and shown.
class Application
{
public:
    struct Peer;

    // Of the command line only the program's name is used: the program takes no arguments.
    Application(int &argc, char **argv, const ApplicationIdentity &identity = {});
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;
    ~Application();

    // Creates a form owned by the application; it lives until the application is destroyed,
    // which destroys its forms in reverse order of creation. The first form created becomes
    // the main window: closing it ends run().
    template<typename FormType>
    void createForm(FormType *&reference)
    {
        auto form = std::make_unique<FormType>();
        reference = form.get();
        adoptForm(std::move(form));
    }

    Form *mainForm() const;

    // Shows the main window, makes it the active window and runs the event loop until the main
    // window has closed, by whatever means; returns 0 then.
    int run();

    // The executable's file name by ApplicationText::titleFromFileName. It labels the taskbar
    // button and is the caption of error boxes.
    std::u16string title() const;

    // Calls handler; an error that escapes it is shown in the modal error box (its message by
    // ApplicationText::errorBoxText, the title as caption, the stop icon, one OK button), after
    // which the program goes on. Every event handler of a form is called through here.
    void callGuarded(FunctionRef<void()> handler);

    // What a form's toolkit reports once the form's window has closed, the close accepted:
    // closing the main form ends run(); closing another form does not.
    void formClosed(const Form &form);

    // The running application.
    static Application &instance();
    // The same, or nullptr before and after it runs: for toolkit callbacks that may come then.
    static Application *running();

    // The toolkit's application object behind this one.
    Peer &peer() const;

private:
    // Ends what startToolkit started, once every form has gone.
    struct StopToolkit
    {
        void operator()(Peer *peer) const;
    };

    // Starts nothing: for keepAfterRun().
    Application() = default;

    void adoptForm(std::unique_ptr<Form> form);
    // Makes application the running one (nullptr: none), for instance().
    static void setRunning(Application *application);
    // For a toolkit whose loop runs only once run() has returned to it, leaving main's frame
    // behind (a page's): hands the forms and the peer to an application on the heap, which
    // becomes the running one and lives until the toolkit deletes it at the program's end.
    Application *keepAfterRun();

    // The toolkit beneath, in widgets/<toolkit>/<Toolkit>Application.cpp: translation only,
    // each of these once, the rules above staying here.

    // Starts the toolkit for this program and makes the peer: whatever the toolkit needs before
    // a form can be made (its application object, window classes, icons, a window that carries
    // the taskbar button). Of the command line and the identity it takes what it can use.
    void startToolkit(int &argc, char **argv, const ApplicationIdentity &identity);
    // Shows mainForm, makes it the active window, so that the focus goes to the first control
    // in its tab order, and handles events until quitLoop(); returns the loop's exit code, 0
    // after quitLoop().
    int runLoop(Form &mainForm);
    // Ends the loop of runLoop() once the event being handled is done.
    void quitLoop();
    // Shows a modal box with the stop icon, caption, text and one OK button over the program's
    // windows; returns once it has been closed.
    void showStopBox(std::u16string_view caption, std::u16string_view text);
    // The running executable's file name, without its directory. The toolkit's start may ask
    // for title() where the system tells the name without it.
    std::u16string executableFileName() const;
    // text in lower case, by the toolkit's case tables.
    static std::u16string lowerCase(std::u16string_view text);

    std::unique_ptr<Peer, StopToolkit> m_peer;
    std::vector<std::unique_ptr<Form>> m_forms;
};
