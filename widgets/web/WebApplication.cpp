#include "widgets/web/WebPeers.h"

#include "widgets/ApplicationText.h"
#include "widgets/web/WebText.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <exception>
#include <string_view>

// A program in the page cannot wait in an event loop of its own: the page's loop runs only once
// the program has returned to it. So the loop shows the main window and leaves main with the
// runtime kept alive; from then on the program is its event handlers. main's frame is given up
// then, and the application object in it with it: the loop first hands the application's state
// to one on the heap (keepAfterRun), which the handlers find, and which goes when the program
// ends.

namespace {

// The program's file name: the script's, which the page's runtime gives as argv[0].
std::u16string fileNameOf(const char *programPath)
{
    const std::u16string path
        = ApplicationText::fromUtf8(programPath != nullptr ? programPath : "");
    const std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The error box, a modal dialog: its caption with a close box that does what OK does (for the
// keyboard and screen readers OK is it), the stop sign drawn inline (a red disc with a white
// cross), the text, and OK. Either button submits the dialog's form, which closes the dialog
// without a script; Escape closes it too, and the focus goes back to where it was.
constexpr char16_t errorBoxMarkup[]
    = uR"(<dialog class="ggt-box" role="alertdialog" aria-labelledby="ggt-box-caption" )"
      uR"(aria-describedby="ggt-box-text"><form method="dialog"><div class="ggt-caption">)"
      uR"(<span class="ggt-caption-text" id="ggt-box-caption"></span><button )"
      uR"(class="ggt-close" tabindex="-1" aria-hidden="true">×</button></div>)"
      uR"(<div class="ggt-box-body"><svg viewBox="0 0 32 32" width="32" height="32" )"
      uR"(aria-hidden="true"><circle cx="16" cy="16" r="15" fill="#d00" )"
      uR"(stroke="#800"/><path d="M10 10L22 22M22 10L10 22" stroke="#fff" )"
      uR"(stroke-width="3.5"/></svg><p class="ggt-box-text" id="ggt-box-text"></p></div>)"
      uR"(<div class="ggt-box-buttons"><button class="ggt-box-ok" autofocus>OK</button></div>)"
      uR"(</form></dialog>)";

// The last of the program, once the event that ended it is done: the forms go in reverse order
// of creation, then the runtime exits with the status main would have returned. It runs outside
// the guard, whose application it deletes.
void endProgram(void * /*unused*/)
{
    delete Application::running();
    emscripten_force_exit(0);
}

} // namespace

Application::Peer::Peer(const char *programPath) : fileName(fileNameOf(programPath)) { }

void Application::Peer::end()
{
    if (ending)
        return;
    ending = true;
    emscripten_set_timeout(&endProgram, 0, nullptr);
}

void Application::Peer::showErrorBox(std::u16string_view caption, std::u16string_view text,
                                     const Form *over)
{
    using Web::val;
    val document = Web::document();
    // Boxes closed before are done with.
    document.call<val>("querySelectorAll", val("dialog.ggt-box:not([open])"))
        .call<void>("forEach", val::module_property("ggtRemove"));
    val made = Web::createElement("div", nullptr);
    made.set("innerHTML", toJs(errorBoxMarkup));
    val box = made["firstElementChild"];
    document["body"].call<void>("append", box);
    document.call<val>("getElementById", val("ggt-box-caption")).set("textContent", toJs(caption));
    document.call<val>("getElementById", val("ggt-box-text")).set("textContent", toJs(text));
    box.call<void>("showModal");
    val::module_property("ggtKeepFocusOnOk")(box);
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

void Application::startToolkit(int &argc, char **argv, const ApplicationIdentity & /*identity*/)
{
    // The page carries the icon and the program's ID in its manifest.
    m_peer.reset(new Peer(argc > 0 && argv != nullptr ? argv[0] : nullptr));
}

void Application::StopToolkit::operator()(Peer *peer) const
{
    delete peer;
}

int Application::runLoop(Form &mainForm)
{
    const Application *kept = keepAfterRun();
    // The tab, and the window of the installed page, are labelled with the title.
    Web::document().set("title", toJs(kept->title()));
    Web::val::module_property("ggtSelectOnlyText")();
    mainForm.peer().show();
    // What was typed or pressed on the window's first picture is the program's now.
    Web::val::module_property("ggtHandOverEarlyInput")();
    emscripten_exit_with_live_runtime();
    return 0;
}

void Application::quitLoop()
{
    m_peer->end();
}

void Application::showStopBox(std::u16string_view caption, std::u16string_view text)
{
    m_peer->showErrorBox(caption, text, mainForm());
}

std::u16string Application::executableFileName() const
{
    return m_peer != nullptr ? m_peer->fileName : std::u16string();
}

std::u16string Application::lowerCase(std::u16string_view text)
{
    return fromJs(toJs(text).call<Web::val>("toLowerCase"));
}
