#pragma once

#include "widgets/Application.h"
#include "widgets/Control.h"
#include "widgets/Form.h"
#include "widgets/FunctionRef.h"
#include "widgets/KeyNavigation.h"

#include <emscripten/val.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Web {

using emscripten::val;

// Calls handler through the running application's guard. No C++ exception may reach the
// page's JavaScript: it would leave the program's state half changed and the event half
// handled. Every event and timer of the toolkit comes in through here. Events that come
// without a running application are dropped: the program has not started, or has ended.
void guarded(FunctionRef<void()> handler);

val document();
val createElement(const char *tag, const char *className);
// The element a piece of markup makes: one element, with what it holds.
val fromMarkup(std::u16string_view markup);
// A length in CSS pixels, as a style property takes it.
val pixels(double length);
// A number as the page writes it. (The C library's formatting of a double would be a tenth of
// the module.)
std::string numberText(double number);
void setStyle(const val &element, const char *property, const val &value);
void place(const val &element, const Bounds &bounds);
void setFont(const val &element, const Font &font);

KeyNavigation::Modifiers modifiers(const val &keyEvent);
KeyNavigation::Key navigationKey(const val &keyEvent);

// Receives the page's events for the elements it listens to, by a number the page's listeners
// carry, so that an event for an element whose object has gone finds nothing.
class EventTarget
{
public:
    EventTarget();
    EventTarget(const EventTarget &) = delete;
    EventTarget &operator=(const EventTarget &) = delete;
    virtual ~EventTarget();

    // Capturing, the target hears the events on their way down, before the element they are for.
    void listen(const val &element, std::initializer_list<const char *> types,
                bool capture = false);
    // The function the page calls with an event for this target, for a timer or a promise.
    val listener() const;
    virtual void handleEvent(const std::string &type, const val &event) = 0;

    static void dispatch(int target, const val &event);

private:
    int m_number;
};

// A one-shot timer on the page's clock; restarting or stopping it cancels the one pending.
class Timer
{
public:
    explicit Timer(std::function<void()> expired);
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    ~Timer();

    void start(int milliseconds);
    void stop();

private:
    static void expire(void *timer);

    std::function<void()> m_expired;
    int m_pending = 0;
};

} // namespace Web

// The page's control base, what a form knows of each control on it: its element, placed at its
// designed bounds in the form's client area, in CSS pixels (the browser scales them with its
// zoom and the screen).
struct Control::Peer : Web::EventTarget
{
    // markup makes the element; the first element in it with an id takes the control's name.
    Peer(const Control &control, std::u16string_view markup, const Bounds &bounds,
         const Font &font);
    ~Peer() override;

    // What takes the focus for the control, and what the form's tab walk asks about.
    virtual Web::val focusElement() const;

    Web::val element;
    // The form the control is on, for the keys that walk its tab order: handed down as the form
    // puts the element into its client area.
    Form *form = nullptr;
};
