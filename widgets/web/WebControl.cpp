/*
 * Connects C++ objects to the page's elements, events and timeouts. An event target registers
 * under a number, which its page listener hands back to ggtDispatch; dispatch() looks the object
 * up and runs its handler inside the application's guard, as an expiring timer does. A control's
 * peer builds its element from markup, names, places and styles it, and removes it from the page
 * when destroyed. Focus queries and moves go through the peer's focusElement(), which a derived
 * peer can override.
 */
#include "widgets/web/WebControl.h"

#include "widgets/web/WebText.h"

#include <emscripten/bind.h>
#include <emscripten/eventloop.h>

#include <utility>
#include <vector>

namespace Web {

namespace {

// By number: a target's slot stays empty once it has gone, and numbers are never reused, so a
// listener left behind on the page finds nothing. A window's few controls make few numbers.
std::vector<EventTarget *> &targets()
{
    // Made on first use, so a target can register however early it is constructed.
    static std::vector<EventTarget *> registered;
    return registered;
}

} // namespace

void guarded(FunctionRef<void()> handler)
{
    if (Application *application = Application::running())
        application->callGuarded(handler);
}

val document()
{
    return val::global("document");
}

val createElement(const char *tag, const char *className)
{
    val element = document().call<val>("createElement", val(tag));
    if (className != nullptr)
        element.set("className", val(className));
    return element;
}

val fromMarkup(std::u16string_view markup)
{
    val made = createElement("div", nullptr);
    made.set("innerHTML", toJs(markup));
    // Skips any text before the element; markup without an element gives null.
    return made["firstElementChild"];
}

std::string numberText(double number)
{
    // JavaScript writes the shortest form that reads back the same: 12.0 becomes 12, and 0.5 stays
    // 0.5.
    return val(number).call<std::string>("toString");
}

val pixels(double length)
{
    return val(numberText(length) + "px");
}

void setStyle(const val &element, const char *property, const val &value)
{
    element["style"].set(property, value);
}

void place(const val &element, const Bounds &bounds)
{
    setStyle(element, "left", pixels(bounds.left));
    setStyle(element, "top", pixels(bounds.top));
    setStyle(element, "width", pixels(bounds.width));
    setStyle(element, "height", pixels(bounds.height));
}

void setFont(const val &element, const Font &font)
{
    // A negative height is the characters' own, which is the em of a CSS font size.
    setStyle(element, "fontFamily", toJs(std::u16string(font.face) + u", sans-serif"));
    // Heights of -11 and 11 both give 11px.
    setStyle(element, "fontSize", pixels(font.height < 0 ? -font.height : font.height));
}

KeyNavigation::Modifiers modifiers(const val &keyEvent)
{
    return { keyEvent["shiftKey"].as<bool>(), keyEvent["ctrlKey"].as<bool>(),
             keyEvent["altKey"].as<bool>(), keyEvent["metaKey"].as<bool>() };
}

KeyNavigation::Key navigationKey(const val &keyEvent)
{
    const std::string key = keyEvent["key"].as<std::string>();
    using KeyNavigation::Key;
    static const std::pair<const char *, Key> keys[] = {
        { "Tab", Key::Tab },    { "ArrowLeft", Key::Left }, { "ArrowRight", Key::Right },
        { "ArrowUp", Key::Up }, { "ArrowDown", Key::Down }, { "Enter", Key::Enter },
        { " ", Key::Space },
    };
    for (const auto &[name, navigation] : keys) {
        if (key == name)
            return navigation;
    }
    return Key::Other;
}

// The size before the push is the index the push fills: with three slots taken, the new target
// gets number 3.
EventTarget::EventTarget() : m_number(static_cast<int>(targets().size()))
{
    targets().push_back(this);
}

EventTarget::~EventTarget()
{
    // Emptied, not erased: erasing would shift later targets away from the numbers their listeners
    // carry.
    targets()[static_cast<std::size_t>(m_number)] = nullptr;
}

val EventTarget::listener() const
{
    return val::module_property("ggtListener")(m_number);
}

void EventTarget::listen(const val &element, std::initializer_list<const char *> types,
                         bool capture)
{
    const val function = listener();
    for (const char *type : types)
        element.call<void>("addEventListener", val(type), function, val(capture));
}

void EventTarget::dispatch(int target, const val &event)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (target < 0 || static_cast<std::size_t>(target) >= targets().size())
        return;
    EventTarget *receiver = targets()[static_cast<std::size_t>(target)];
    if (receiver == nullptr)
        return;
    // What a promise settles with is no event, and has no type.
    const val eventType = event["type"];
    const std::string type = eventType.isString() ? eventType.as<std::string>() : std::string();
    guarded([&] { receiver->handleEvent(type, event); });
}

Timer::Timer(std::function<void()> expired) : m_expired(std::move(expired)) { }

Timer::~Timer()
{
    stop();
}

void Timer::start(int milliseconds)
{
    // Without this the earlier timeout would still fire, and its number, overwritten below, could
    // no longer be cancelled.
    stop();
    m_pending = emscripten_set_timeout(&Timer::expire, milliseconds, this);
}

void Timer::stop()
{
    if (m_pending != 0)
        emscripten_clear_timeout(m_pending);
    // Zero stands for nothing pending, which makes repeated stops harmless.
    m_pending = 0;
}

void Timer::expire(void *timer)
{
    auto *expired = static_cast<Timer *>(timer);
    // Cleared before the handler runs, so that the handler may call start() again: the number it
    // stores there must not be wiped afterwards.
    expired->m_pending = 0;
    guarded(expired->m_expired);
}

} // namespace Web

Control::Peer::Peer(const Control &control, std::u16string_view markup, const Bounds &bounds,
                    const Font &font)
    : element(Web::fromMarkup(markup))
{
    // The control's name, as on the desktop, is what finds it in the page.
    Web::val named = element.call<bool>("matches", Web::val("[id]"))
        ? element
        : element.call<Web::val>("querySelector", Web::val("[id]"));
    // querySelector() looks only at descendants, so the element itself is tested first. The markup
    // must carry an id somewhere, or there is nothing here to name.
    named.set("id", Web::val(control.name()));
    Web::place(element, bounds);
    Web::setFont(element, font);
}

Control::Peer::~Peer()
{
    element.call<void>("remove");
}

Web::val Control::Peer::focusElement() const
{
    return element;
}

bool Control::hasFocus() const
{
    // Compares identity: the page's active element must be this very element, not one inside it.
    return controlPeer() != nullptr
        && controlPeer()->focusElement().strictlyEquals(Web::document()["activeElement"]);
}

bool Control::canTakeFocus() const
{
    if (controlPeer() == nullptr)
        return false;
    // Shown, and not disabled: an element that takes no room on the page is not shown.
    const Web::val focusing = controlPeer()->focusElement();
    // An element without a disabled property counts as enabled. The list of rectangles is empty
    // while the element or an ancestor has display none, so a control in a window hidden that way
    // cannot take the focus.
    return !focusing["disabled"].as<bool>()
        && focusing.call<Web::val>("getClientRects")["length"].as<int>() > 0;
}

void Control::takeFocus()
{
    if (controlPeer() != nullptr)
        controlPeer()->focusElement().call<void>("focus");
}

EMSCRIPTEN_BINDINGS(ggt_events)
{
    // Makes dispatch() callable from JavaScript as a function of the module.
    emscripten::function("ggtDispatch", &Web::EventTarget::dispatch);
}
