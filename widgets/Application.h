#pragma once

#include "widgets/Form.h"

#include <functional>
#include <memory>
#include <string>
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
    void callGuarded(const std::function<void()> &handler);

    // The running application.
    static Application &instance();

    // The toolkit's application object behind this one.
    Peer &peer() const;

private:
    void adoptForm(std::unique_ptr<Form> form);
    // Makes application the running one (nullptr: none), for instance().
    static void setRunning(Application *application);

    std::unique_ptr<Peer> m_peer;
    std::vector<std::unique_ptr<Form>> m_forms;
};
