#include "widgets/web/WebPeers.h"

#include "widgets/web/WebMetrics.h"
#include "widgets/web/WebText.h"

#include <algorithm>
#include <cmath>
#include <optional>

using Web::val;

namespace {

// The window: its frame, the caption bar with the system menu's icon and the boxes, which are
// the window's and not its controls' (the pointer's alone), the client area, and the system
// menu, which the icon and Alt+Space open.
constexpr char16_t windowMarkup[]
    = uR"(<div class="ggt-window" role="group" hidden><div class="ggt-caption">)"
      uR"(<button type="button" class="ggt-system" tabindex="-1" )"
      uR"(aria-label="Systemmenü" aria-haspopup="menu"></button>)"
      uR"(<span class="ggt-caption-text"></span>)"
      uR"(<button type="button" class="ggt-maximise" tabindex="-1" )"
      uR"(aria-label="Maximieren">□</button>)"
      uR"(<button type="button" class="ggt-close" tabindex="-1" )"
      uR"(aria-label="Fenster schließen">×</button></div><div class="ggt-client"></div>)"
      uR"(<div class="ggt-menu" role="menu" aria-label="Systemmenü" hidden>)"
      uR"(<div role="menuitem" tabindex="-1">Wiederherstellen</div>)"
      uR"(<div role="menuitem" tabindex="-1">Maximieren</div><hr>)"
      uR"(<div role="menuitem" tabindex="-1">Schließen</div></div></div>)";

struct Placement
{
    int left = 0;
    int top = 0;
    double scale = 1;
};

// The wanted bounds, scaled down uniformly to the largest size that fits the view where they do
// not, and moved just as far as needed to bring them whole into view.
Placement fitInto(const Bounds &wanted, double viewWidth, double viewHeight)
{
    Placement placed;
    if (wanted.width > 0 && wanted.height > 0) {
        const double fits = std::min({ 1.0, viewWidth / wanted.width, viewHeight / wanted.height });
        // Rounded down to the six decimals the transform is written with, never up.
        placed.scale = std::floor(fits * 1e6) / 1e6;
    }
    const auto fit = [](int start, double extent, double view) {
        const int last = std::max(0, static_cast<int>(std::floor(view - extent)));
        return std::clamp(start, 0, last);
    };
    placed.left = fit(wanted.left, wanted.width * placed.scale, viewWidth);
    placed.top = fit(wanted.top, wanted.height * placed.scale, viewHeight);
    return placed;
}

} // namespace

Form::Peer::Peer(Form &form)
    : owner(form),
      frame(Web::fromMarkup(windowMarkup)),
      captionBar(frame["children"][0]),
      systemBox(captionBar["children"][0]),
      captionText(captionBar["children"][1]),
      maximiseBox(captionBar["children"][2]),
      closeBox(captionBar["children"][3]),
      client(frame["children"][1]),
      menu(frame["children"][2]),
      focusBeforeMenu(val::null()),
      pressBeforeControls(*this),
      lastFocus(val::null()),
      firstPicture(Web::document().call<val>("getElementById", val(form.name())))
{
    const val entries = menu.call<val>("querySelectorAll", val("[role=menuitem]"));
    for (int entry = 0; entry < MenuEntries; ++entry)
        menuEntries.push_back(entries[entry]);
    frame.set("id", val(form.name()));
    captionText.set("id", val(form.name() + "-caption"));
    frame.call<void>("setAttribute", val("aria-labelledby"), captionText["id"]);
    // A page made with the window's first picture (drawn by this program when the site was
    // built) shows it until the window itself is shown in its place; without one the window
    // waits on the page, hidden.
    if (firstPicture.isNull())
        Web::document()["body"].call<void>("append", frame);
    // The window's own events, and those of its controls on their way up.
    listen(frame,
           { "pointerdown", "pointermove", "pointerup", "lostpointercapture", "click", "dblclick",
             "focusin", "focusout", "keydown" });
    pressBeforeControls.listen(frame, { "pointerdown" }, true);
    // The viewport's size changes with the browser's window, or a phone turned; a pinch zoom
    // leaves it as it is.
    listen(val::global("window"), { "resize" });
}

Form::Peer::~Peer()
{
    frame.call<void>("remove");
}

void Form::Peer::handleEvent(const std::string &type, const val &event)
{
    const val target = event["target"];
    if (type == "resize") {
        fitIntoView();
    } else if (type == "click") {
        const int entry = menuEntryOf(target);
        if (target.strictlyEquals(closeBox))
            owner.close();
        else if (target.strictlyEquals(maximiseBox))
            toggleMaximised();
        else if (entry >= 0 && canChoose(entry))
            chooseMenuEntry(entry);
    } else if (type == "dblclick") {
        // The press on the caption bar took the pointer for moving the window, so the clicks
        // come to the frame: what was double-clicked is what is under the pointer.
        const val under
            = Web::document().call<val>("elementFromPoint", event["clientX"], event["clientY"]);
        if (under.strictlyEquals(captionBar) || under.strictlyEquals(captionText)) {
            toggleMaximised();
        } else if (target.strictlyEquals(systemBox)) {
            shutMenu(false);
            owner.close();
        }
    } else if (type == "focusin") {
        if (client.call<bool>("contains", target))
            lastFocus = target;
    } else if (type == "focusout") {
        if (menu.call<bool>("contains", target)
            && !menu.call<bool>("contains", event["relatedTarget"]))
            shutMenu(false);
    } else if (type == "keydown") {
        if (menu.call<bool>("contains", target)) {
            menuKey(event);
        } else if (event["key"].as<std::string>() == " " && event["altKey"].as<bool>()
                   && !event["ctrlKey"].as<bool>() && !event["metaKey"].as<bool>() && !menuOpen()) {
            event.call<void>("preventDefault");
            openMenu();
        }
    } else if (type == "pointerdown") {
        pointerDown(target, event);
    } else if (type == "pointermove") {
        pointerMove(target, event);
    } else if (type == "pointerup" || type == "lostpointercapture") {
        moving = false;
        resizing = 0;
    }
}

void Form::Peer::pointerDown(const val &target, const val &event)
{
    // A press in the menu takes the focus nowhere but to an entry that can be chosen.
    if (menu.call<bool>("contains", target)) {
        const int entry = menuEntryOf(target);
        if (entry < 0 || !canChoose(entry))
            event.call<void>("preventDefault");
        return;
    }
    const bool onFrame = target.strictlyEquals(frame);
    const bool onCaption = target.strictlyEquals(captionBar) || target.strictlyEquals(captionText);
    const bool onBox = target.strictlyEquals(systemBox) || target.strictlyEquals(maximiseBox)
        || target.strictlyEquals(closeBox);
    // A label takes no focus: a press on it is a press on the window.
    const bool onLabel = target["classList"].call<bool>("contains", val("ggt-label"));
    if (!onFrame && !onCaption && !onBox && !onLabel && !target.strictlyEquals(client))
        return;
    // A press on the window outside its controls (its frame, caption bar and boxes, client area,
    // labels) activates it, and the focus goes back to the control that had it; the press
    // itself takes the focus nowhere.
    event.call<void>("preventDefault");
    if (!frame.call<bool>("contains", Web::document()["activeElement"])) {
        if (!lastFocus.isNull() && frame.call<bool>("contains", lastFocus))
            lastFocus.call<void>("focus");
        else
            owner.focusFirstInTabOrder();
    }
    // The icon's left press opens the menu, or closes it when it is open, as any press does.
    if (target.strictlyEquals(systemBox)) {
        const bool left = event["button"].as<int>() == 0;
        if (left && !menuOpen())
            openMenu();
        else
            shutMenu(left);
        return;
    }
    if (maximised || event["button"].as<int>() != 0 || !(onFrame || onCaption))
        return;
    // The caption bar moves the window and its frame sizes it, as a window manager does.
    grabX = event["clientX"].as<int>();
    grabY = event["clientY"].as<int>();
    grabbed = shown;
    if (onFrame)
        resizing = edgesAt(event);
    else
        moving = true;
    frame.call<void>("setPointerCapture", event["pointerId"]);
}

void Form::Peer::pointerMove(const val &target, const val &event)
{
    const int dx = event["clientX"].as<int>() - grabX;
    const int dy = event["clientY"].as<int>() - grabY;
    if (moving) {
        shown.left = grabbed.left + dx;
        // The caption bar stays on the page, where the pointer can take hold of it again.
        shown.top = std::max(0, grabbed.top + dy);
    } else if (resizing != 0) {
        // The edge follows the pointer, on a scaled window too.
        const int dxWindow = static_cast<int>(std::lround(dx / scale));
        const int dyWindow = static_cast<int>(std::lround(dy / scale));
        const int width = std::max(Web::Metrics::MinimumWidth,
                                   grabbed.width + ((resizing & Left) ? -dxWindow : 0)
                                       + ((resizing & Right) ? dxWindow : 0));
        const int height = std::max(Web::Metrics::MinimumHeight,
                                    grabbed.height + ((resizing & Top) ? -dyWindow : 0)
                                        + ((resizing & Bottom) ? dyWindow : 0));
        const auto moved = [this](int start, int before, int after) {
            return start + static_cast<int>(std::lround((before - after) * scale));
        };
        shown.left = (resizing & Left) ? moved(grabbed.left, grabbed.width, width) : grabbed.left;
        shown.top = (resizing & Top) ? moved(grabbed.top, grabbed.height, height) : grabbed.top;
        shown.width = width;
        shown.height = height;
    } else {
        if (target.strictlyEquals(frame) && !maximised)
            Web::setStyle(frame, "cursor", val(cursorFor(edgesAt(event))));
        return;
    }
    // Where the user puts the window is where it wants to be from now on.
    outer = shown;
    applyPlacement();
}

int Form::Peer::edgesAt(const val &event) const
{
    const val box = frame.call<val>("getBoundingClientRect");
    const double x = event["clientX"].as<double>();
    const double y = event["clientY"].as<double>();
    const double frameWidth = Web::Metrics::FrameWidth * scale;
    int edges = 0;
    if (x < box["left"].as<double>() + frameWidth)
        edges |= Left;
    else if (x >= box["right"].as<double>() - frameWidth)
        edges |= Right;
    if (y < box["top"].as<double>() + frameWidth)
        edges |= Top;
    else if (y >= box["bottom"].as<double>() - frameWidth)
        edges |= Bottom;
    return edges;
}

const char *Form::Peer::cursorFor(int edges)
{
    switch (edges) {
    case Left | Top:
    case Right | Bottom:
        return "nwse-resize";
    case Right | Top:
    case Left | Bottom:
        return "nesw-resize";
    case Left:
    case Right:
        return "ew-resize";
    case Top:
    case Bottom:
        return "ns-resize";
    default:
        return "";
    }
}

void Form::Peer::toggleMaximised()
{
    // Maximised, the window fills the page; there is no taskbar to minimise it to.
    maximised = !maximised;
    frame["classList"].call<void>("toggle", val("ggt-maximised"), val(maximised));
}

void Form::Peer::PressBeforeControls::handleEvent(const std::string & /*type*/, const val &event)
{
    const val target = event["target"];
    if (!peer.menu.call<bool>("contains", target) && !target.strictlyEquals(peer.systemBox))
        peer.shutMenu(true);
}

bool Form::Peer::menuOpen() const
{
    return !menu["hidden"].as<bool>();
}

bool Form::Peer::canChoose(int entry) const
{
    return entry == Restore ? maximised : entry == Maximise ? !maximised : true;
}

int Form::Peer::menuEntryOf(const val &element) const
{
    for (int entry = 0; entry < MenuEntries; ++entry) {
        if (menuEntries[static_cast<std::size_t>(entry)].strictlyEquals(element))
            return entry;
    }
    return -1;
}

void Form::Peer::openMenu()
{
    for (int entry = 0; entry < MenuEntries; ++entry)
        menuEntries[static_cast<std::size_t>(entry)].call<void>(
            "setAttribute", val("aria-disabled"), val(canChoose(entry) ? "false" : "true"));
    focusBeforeMenu = Web::document()["activeElement"];
    // Below the icon, wherever the menu's place is measured from: the viewport, or the window
    // where that is scaled (its transform then holds what is fixed in it).
    const val icon = systemBox.call<val>("getBoundingClientRect");
    Web::setStyle(menu, "left", Web::pixels(0));
    Web::setStyle(menu, "top", Web::pixels(0));
    menu.set("hidden", val(false));
    const val origin = menu.call<val>("getBoundingClientRect");
    const double shownScale = frame.call<val>("getBoundingClientRect")["width"].as<double>()
        / frame["offsetWidth"].as<double>();
    const auto length = [shownScale](double pixels) { return Web::pixels(pixels / shownScale); };
    Web::setStyle(menu, "left", length(icon["left"].as<double>() - origin["left"].as<double>()));
    Web::setStyle(menu, "top", length(icon["bottom"].as<double>() - origin["top"].as<double>()));
    menuEntries[maximised ? Restore : Maximise].call<void>("focus");
}

void Form::Peer::shutMenu(bool focusBack)
{
    if (!menuOpen())
        return;
    menu.set("hidden", val(true));
    if (focusBack && !focusBeforeMenu.isNull() && !focusBeforeMenu.isUndefined())
        focusBeforeMenu.call<void>("focus");
}

void Form::Peer::chooseMenuEntry(int entry)
{
    shutMenu(true);
    if (entry == CloseWindow)
        owner.close();
    else
        toggleMaximised();
}

void Form::Peer::menuKey(const val &event)
{
    // The menu's keys are its own.
    event.call<void>("preventDefault");
    event.call<void>("stopPropagation");
    const std::string key = event["key"].as<std::string>();
    int entry = menuEntryOf(Web::document()["activeElement"]);
    if (key == "Escape") {
        shutMenu(true);
        return;
    }
    if ((key == "Enter" || key == " ") && entry >= 0) {
        chooseMenuEntry(entry);
        return;
    }
    const int step = key == "ArrowDown" ? 1 : key == "ArrowUp" ? MenuEntries - 1 : 0;
    for (int tried = 0; step != 0 && tried < MenuEntries; ++tried) {
        entry = (entry + step) % MenuEntries;
        if (canChoose(entry)) {
            menuEntries[static_cast<std::size_t>(entry)].call<void>("focus");
            return;
        }
    }
}

void Form::Peer::adopt(Control::Peer &control)
{
    client.call<void>("appendChild", control.element);
    controls.push_back(&control);
    control.form = &owner;
}

void Form::Peer::forget(Control::Peer &control)
{
    std::erase(controls, &control);
}

void Form::Peer::fitIntoView()
{
    // The layout viewport, without its scroll bars: what the page shows at a zoom of 1. The
    // scroll bars a window off the view made go once it is in view, and the view grows by
    // them: then the window fits again, into the view as it is without them.
    const val view = Web::document()["documentElement"];
    double width = -1;
    double height = -1;
    for (int pass = 0; pass < 3; ++pass) {
        if (view["clientWidth"].as<double>() == width
            && view["clientHeight"].as<double>() == height)
            break;
        width = view["clientWidth"].as<double>();
        height = view["clientHeight"].as<double>();
        const Placement placed = fitInto(outer, width, height);
        shown = { placed.left, placed.top, outer.width, outer.height };
        scale = placed.scale;
        applyPlacement();
    }
}

void Form::Peer::applyPlacement()
{
    Web::place(frame, shown);
    // A transform without will-change is drawn again at its scale: the text stays sharp.
    Web::setStyle(frame, "transform",
                  val(scale < 1 ? "scale(" + Web::numberText(scale) + ")" : std::string()));
}

void Form::Peer::show()
{
    // The first picture goes first: the scroll bars it may have made are not the window's.
    if (!firstPicture.isNull()) {
        firstPicture.call<void>("replaceWith", frame);
        firstPicture = val::null();
    }
    fitIntoView();
    frame.set("hidden", val(false));
    owner.focusFirstInTabOrder();
}

Form::Form(std::string name) : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this)) { }

// The controls go first, each with its element, while the form's frame is still there.
Form::~Form()
{
    removeControls();
}

void Form::setCaption(std::u16string_view caption)
{
    m_peer->captionText.set("textContent", toJs(caption));
}

void Form::setBounds(const Bounds &outer)
{
    m_peer->outer = outer;
    m_peer->fitIntoView();
}

void Form::useButtonFaceColour()
{
    m_peer->frame["classList"].call<void>("add", val("ggt-button-face"));
}

void Form::setFont(const Font &font)
{
    Web::setFont(m_peer->client, font);
}

void Form::adoptControl(Control &control)
{
    if (Control::Peer *made = control.controlPeer())
        m_peer->adopt(*made);
}

void Form::releaseControl(Control &control)
{
    if (Control::Peer *made = control.controlPeer())
        m_peer->forget(*made);
}

void Form::applyTabOrder()
{
    // The peer moves the focus itself, by tabOrder() as it is then.
}

void Form::close()
{
    // The window goes from the page; its form stays until the application destroys it.
    m_peer->frame.set("hidden", val(true));
    if (Application *application = Application::running())
        application->formClosed(*this);
}

Form::Peer &Form::peer() const
{
    return *m_peer;
}
