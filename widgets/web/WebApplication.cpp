#include "widgets/web/WebPeers.h"

#include "widgets/ApplicationText.h"
#include "widgets/web/WebText.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <string_view>

// A program in the page cannot wait in an event loop of its own: the page's loop runs only once
// the program has returned to it. So run() shows the main window and leaves main with the
// runtime kept alive; from then on the program is its event handlers. main's frame is given up
// then, and the application object in it with it: run() first hands the application's state to
// one on the heap, which the handlers find, and which goes when the program ends.

namespace {

std::u16string lowerCase(std::u16string_view text)
{
    return fromJs(toJs(text).call<Web::val>("toLowerCase"));
}

std::u16string titleOf(const char *programName)
{
    const std::u16string path
        = ApplicationText::fromUtf8(programName != nullptr ? programName : "");
    const std::size_t slash = path.find_last_of(u'/');
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    return ApplicationText::titleFromFileName(name, lowerCase);
}

// The stop sign of an error box, drawn inline: a red disc with a white cross.
constexpr char16_t stopIcon[]
    = u"<svg viewBox=\"0 0 32 32\" width=\"32\" height=\"32\" aria-hidden=\"true\">"
      u"<circle cx=\"16\" cy=\"16\" r=\"15\" fill=\"#d00\" stroke=\"#800\"/>"
      u"<path d=\"M10 10L22 22M22 10L10 22\" stroke=\"#fff\" stroke-width=\"3.5\"/></svg>";

} // namespace

Application::Peer::Peer(const char *programName)
    : title(titleOf(programName)), endTimer([] {
          // The last of the program: the forms go in reverse order of creation, then the
          // runtime exits with the status main would have returned.
          delete Web::guardingApplication();
          emscripten_force_exit(0);
      })
{ }

void Application::Peer::end()
{
    if (ending)
        return;
    ending = true;
    endTimer.start(0);
}

void Application::Peer::showErrorBox(std::u16string_view text, const Form *over)
{
    using Web::val;
    // A modal dialog: the page around it is inert while it is open, Escape closes it as OK
    // does, and the focus goes back to where it was.
    val box = Web::createElement("dialog", "ggt-box");
    box.call<void>("setAttribute", val("role"), val("alertdialog"));
    box.call<void>("setAttribute", val("aria-labelledby"), val("ggt-box-caption"));
    box.call<void>("setAttribute", val("aria-describedby"), val("ggt-box-text"));
    val caption = Web::createElement("div", "ggt-caption");
    caption.set("id", val("ggt-box-caption"));
    caption.set("textContent", toJs(title));
    val body = Web::createElement("div", "ggt-box-body");
    val icon = Web::createElement("span", "ggt-box-icon");
    icon.set("innerHTML", toJs(stopIcon));
    val message = Web::createElement("p", "ggt-box-text");
    message.set("id", val("ggt-box-text"));
    message.set("textContent", toJs(text));
    val ok = Web::createElement("button", "ggt-box-ok");
    ok.set("textContent", val("OK"));
    ok.set("autofocus", val(true));
    // OK submits the dialog's form, which closes the dialog without a script of its own.
    val buttons = Web::createElement("form", "ggt-box-buttons");
    buttons.set("method", val("dialog"));
    buttons.call<void>("append", ok);
    body.call<void>("append", icon, message);
    box.call<void>("append", caption, body, buttons);
    // Boxes closed before are done with.
    val closed = Web::document().call<val>("querySelectorAll", val("dialog.ggt-box:not([open])"));
    closed.call<void>("forEach", val::module_property("ggtRemove"));
    Web::document()["body"].call<void>("append", box);
    box.call<void>("showModal");
    // Centred over the window, as a box is over its owner.
    if (over == nullptr)
        return;
    const val window = over->peer().frame.call<val>("getBoundingClientRect");
    const val size = box.call<val>("getBoundingClientRect");
    const auto centred
        = [](const val &outer, const val &inner, const char *start, const char *extent) {
              return std::max(0.0,
                              outer[start].as<double>()
                                  + (outer[extent].as<double>() - inner[extent].as<double>()) / 2);
          };
    Web::setStyle(box, "position", val("fixed"));
    Web::setStyle(box, "left",
                  Web::pixels(static_cast<int>(centred(window, size, "left", "width"))));
    Web::setStyle(box, "top",
                  Web::pixels(static_cast<int>(centred(window, size, "top", "height"))));
}

Application::Application(int &argc, char **argv, const ApplicationIdentity & /*identity*/)
    : m_peer(std::make_unique<Peer>(argc > 0 && argv != nullptr ? argv[0] : nullptr))
{
    // The page carries the icon and the program's ID in its manifest.
    setRunning(this);
    Web::setGuardingApplication(this);
}

Application::~Application()
{
    // What run() left behind in main's frame has handed everything on.
    if (!m_peer)
        return;
    while (!m_forms.empty())
        m_forms.pop_back();
    Web::setGuardingApplication(nullptr);
    setRunning(nullptr);
}

void Application::adoptForm(std::unique_ptr<Form> form)
{
    m_forms.push_back(std::move(form));
}

int Application::run()
{
    Form *form = mainForm();
    if (form == nullptr)
        return 0;
    int noArguments = 0;
    auto *live = new Application(noArguments, nullptr);
    live->m_peer = std::move(m_peer);
    live->m_forms = std::move(m_forms);
    setRunning(live);
    Web::setGuardingApplication(live);
    // The tab, and the window of the installed page, are labelled with the title.
    Web::document().set("title", toJs(live->title()));
    form->peer().show();
    emscripten_exit_with_live_runtime();
    return 0;
}

std::u16string Application::title() const
{
    return m_peer->title;
}

void Application::callGuarded(const std::function<void()> &handler)
{
    std::u16string text;
    try {
        handler();
        return;
    } catch (const std::exception &error) {
        text = ApplicationText::errorBoxText(ApplicationText::fromUtf8(error.what()));
    } catch (...) {
        text = ApplicationText::errorBoxText(ApplicationText::unknownErrorMessage());
    }
    m_peer->showErrorBox(text, mainForm());
}

Application::Peer &Application::peer() const
{
    return *m_peer;
}
