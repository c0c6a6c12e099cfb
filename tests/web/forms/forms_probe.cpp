#include "widgets/Application.h"
#include "widgets/Form.h"
#include "widgets/PushButton.h"
#include "widgets/web/WebPeers.h"

#include <emscripten/val.h>

#include <stdexcept>
#include <string>

// A program of three forms for the browser tests of what the application does with its forms
// as the page runs them: the first made is the main one, closing another ends nothing, the
// forms go in reverse order of creation, and whatever a handler throws, from a button or from
// any page event, comes to the error box. The page keeps what the program tells it in
// window.ggtProbe.

namespace {

void tell(const char *what, const std::string &name)
{
    emscripten::val::global("ggtProbe")[what].call<void>("push", emscripten::val(name));
}

std::u16string wide(const std::string &text)
{
    return { text.begin(), text.end() };
}

class ProbeForm : public Form
{
public:
    ProbeForm(const std::string &name, int left) : Form(name)
    {
        setBounds({ left, 40, 300, 180 });
        setCaption(wide(name));
        const Font font { u"Tahoma", -11 };
        auto *closeButton
            = add<PushButton>(name + "_close", Bounds { 8, 8, 120, 30 }, font, u"Schließen");
        auto *throwButton
            = add<PushButton>(name + "_throw", Bounds { 8, 48, 120, 30 }, font, u"Fehler");
        closeButton->setOnClick(this, &ProbeForm::closeClick);
        throwButton->setOnClick(this, &ProbeForm::throwClick);
        setTabOrder({ closeButton, throwButton });
    }
    ~ProbeForm() override { tell("destroyed", name()); }

private:
    void closeClick(Control * /*sender*/) { close(); }
    // What no handler should ever throw, and the guard must catch all the same.
    [[noreturn]] void throwClick(Control * /*sender*/) { throw 42; }
};

// Side by side on the page, in the order they are made.
struct FirstForm : ProbeForm
{
    FirstForm() : ProbeForm("First", 8) { }
};

struct SecondForm : ProbeForm
{
    SecondForm() : ProbeForm("Second", 320) { }
};

struct ThirdForm : ProbeForm
{
    ThirdForm() : ProbeForm("Third", 632) { }
};

// A page event of the toolkit's own that throws, no button's click: the guard is the
// toolkit's, around every event it takes from the page.
class ThrowingTarget : public Web::EventTarget
{
public:
    ThrowingTarget()
    {
        Web::val button = Web::createElement("button", nullptr);
        button.set("id", Web::val("probe-event"));
        button.set("textContent", Web::val("Ereignis"));
        Web::document()["body"].call<void>("append", button);
        listen(button, { "click" });
    }
    void handleEvent(const std::string & /*type*/, const Web::val & /*event*/) override
    {
        throw std::runtime_error("Ereignisfehler");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    FirstForm *first = nullptr;
    SecondForm *second = nullptr;
    ThirdForm *third = nullptr;
    application.createForm(first);
    application.createForm(second);
    application.createForm(third);
    second->peer().show();
    third->peer().show();
    // The program's from now to its end, as its forms are.
    static const ThrowingTarget thrower;
    return application.run();
}
