#include "widgets/web/WebIntegerSpinField.h"

#include "widgets/FieldText.h"
#include "widgets/web/WebText.h"

#include <string>

using Web::val;

namespace {

// The text box carries the control's name: it is what has the focus and the value. The arrows
// are the pointer's; the keyboard has Up and Down, a screen reader the value. A phone gives the
// field its full keyboard, as its text may hold a sign, "$" and hexadecimal digits, and leaves
// the text as typed: no capitals, corrections or suggestions.
constexpr char16_t fieldMarkup[]
    = uR"(<div class="ggt-spin"><input class="ggt-spin-text" type="text" id )"
      uR"(inputmode="text" autocomplete="off" autocapitalize="off" autocorrect="off" )"
      uR"(spellcheck="false" role="spinbutton" )"
      uR"(aria-valuemin="-2147483648" aria-valuemax="2147483647">)"
      uR"(<div class="ggt-arrow ggt-up" aria-hidden="true"></div>)"
      uR"(<div class="ggt-arrow ggt-down" aria-hidden="true"></div></div>)";

} // namespace

IntegerSpinField::Peer::Peer(const IntegerSpinField &field, const Bounds &bounds,
                             const Font &textFont)
    : Control::Peer(field, fieldMarkup, bounds, textFont),
      input(element["children"][0]),
      upArrow(element["children"][1]),
      downArrow(element["children"][2]),
      repeatTimer([this] {
          repeatTimer.start(repeatIntervalMs);
          repeat.timerFired();
      })
{
    input.set("name", val(field.name()));
    input.call<void>("setAttribute", val("aria-label"), toJs(field.accessibleName()));
    listen(input,
           { "keydown", "beforeinput", "input", "paste", "compositionstart", "compositionend",
             "pointerdown", "mousedown", "pointerup", "pointercancel", "mouseup", "focus",
             "blur" });
    // A touch browser moves a tap to the nearest element it knows to take clicks, so the arrows
    // take them too, or a tap on an arrow would land in the text beside it; the click itself does
    // nothing, as the step belongs to the release.
    for (const val &button : { upArrow, downArrow })
        listen(button,
               { "pointerdown", "pointermove", "pointerup", "lostpointercapture", "click",
                 "contextmenu" });
    setValue(0);
}

val IntegerSpinField::Peer::focusElement() const
{
    // The form compares this with the page's activeElement to find its place in the tab order. The
    // surrounding div never has the focus, so returning it would lose that place.
    return input;
}

void IntegerSpinField::Peer::handleEvent(const std::string &type, const val &event)
{
    const val target = event["currentTarget"];
    if (target.strictlyEquals(upArrow) || target.strictlyEquals(downArrow)) {
        arrowEvent(type, event, target.strictlyEquals(upArrow) ? +1 : -1);
    } else if (type == "keydown") {
        keyDown(event);
    } else if (type == "beforeinput") {
        typed(event);
    } else if (type == "input") {
        describeValue();
    } else if (type == "paste") {
        pasted(event);
    } else if (type == "compositionstart") {
        beforeComposition = readText();
        compositionStart = input["selectionStart"].as<int>();
        compositionEnd = input["selectionEnd"].as<int>();
    } else if (type == "compositionend") {
        composed(event);
    } else if (type == "pointerdown" || type == "mousedown") {
        // The browser gives the focus, if it does, after the press and before anything else: a
        // mouse's at once, a finger's with the mouse press that follows the tap.
        focusSelection.textPressBegins();
    } else if (type == "focus") {
        // The press that brought this focus, if one did, is done with: the next focus, from a
        // key or anything else, selects the text, however soon it comes.
        if (focusSelection.focusReceived(FocusSelection::Cause::Other))
            selectAllText();
        focusSelection.textPressEnds();
    } else if (type == "blur" || type == "pointerup" || type == "pointercancel"
               || type == "mouseup") {
        focusSelection.textPressEnds();
        if (type == "blur")
            focusSelection.focusLost();
    }
}

void IntegerSpinField::Peer::keyDown(const val &event)
{
    // A key while a press on the text is held: what focus it brings is the keyboard's.
    focusSelection.textPressEnds();
    const KeyNavigation::Modifiers held = Web::modifiers(event);
    const KeyNavigation::FieldAction inField
        = KeyNavigation::fieldKey(Web::navigationKey(event), held);
    if (inField != KeyNavigation::FieldAction::EditBox)
        event.call<void>("preventDefault");
    if (inField == KeyNavigation::FieldAction::StepUp)
        step(+1);
    else if (inField == KeyNavigation::FieldAction::StepDown)
        step(-1);
    else if (inField == KeyNavigation::FieldAction::DropTyped)
        typedCharactersKept(u"\r");
    if (inField != KeyNavigation::FieldAction::EditBox)
        return;
    if (const KeyNavigation::Action action
        = KeyNavigation::formKey(Web::navigationKey(event), held);
        action != KeyNavigation::Action::None && form != nullptr && form->moveFocus(action))
        event.call<void>("preventDefault");
}

void IntegerSpinField::Peer::typed(const val &event)
{
    // Typed text is filtered; pasted, dropped or corrected text is not. An input method's text
    // cannot be refused here, so it is mended when the composition ends.
    if (pasting || event["inputType"].as<std::string>() != "insertText")
        return;
    const std::u16string typedText = fromJs(event["data"]);
    const std::u16string kept = typedCharactersKept(typedText);
    if (kept == typedText)
        return;
    event.call<void>("preventDefault");
    if (!kept.empty()) {
        input.call<void>("setRangeText", toJs(kept), input["selectionStart"], input["selectionEnd"],
                         val("end"));
        describeValue();
    }
}

void IntegerSpinField::Peer::pasted(const val &event)
{
    // The browser would make a line break a blank, or leave it out.
    const val data = event["clipboardData"];
    if (data.isNull() || data.isUndefined())
        return;
    event.call<void>("preventDefault");
    const val line
        = toJs(FieldText::pastedText(fromJs(data.call<val>("getData", val("text/plain")))));
    // Inserted as an edit of the user's, so that it can be undone like the browser's own paste.
    pasting = true;
    const bool inserted
        = Web::document().call<bool>("execCommand", val("insertText"), val(false), line);
    pasting = false;
    if (!inserted) {
        input.call<void>("setRangeText", line, input["selectionStart"], input["selectionEnd"],
                         val("end"));
        describeValue();
    }
}

void IntegerSpinField::Peer::composed(const val &event)
{
    const std::u16string committed = fromJs(event["data"]);
    const std::u16string kept = typedCharactersKept(committed);
    if (kept == committed)
        return;
    const auto start = static_cast<std::size_t>(compositionStart);
    const auto end = static_cast<std::size_t>(compositionEnd);
    // Offsets that do not fit the saved text leave the field as it is; substr would throw on a
    // start past the end.
    if (start > end || end > beforeComposition.size())
        return;
    // With "1234" before, "23" selected (1 to 3) and "5" kept from a commit of "5x", this gives
    // "1" + "5" + "4" = "154", with the caret at 2.
    setText(beforeComposition.substr(0, start) + kept + beforeComposition.substr(end));
    const val caret(static_cast<int>(start + kept.size()));
    input.call<void>("setSelectionRange", caret, caret);
}

void IntegerSpinField::Peer::arrowEvent(const std::string &type, const val &event, int direction)
{
    const val arrowElement = event["currentTarget"];
    // A long press on an arrow is a held arrow, no request for a menu.
    if (type == "contextmenu")
        event.call<void>("preventDefault");
    if (type == "pointerdown") {
        // No press takes the focus to the arrow or selects anything on the page; only the left
        // button works the arrow.
        event.call<void>("preventDefault");
        if (event["button"].as<int>() != 0)
            return;
        arrowElement.call<void>("setPointerCapture", event["pointerId"]);
        repeat.press(direction);
        return;
    }
    if (repeat.heldDirection() != direction)
        return;
    if (type == "pointermove")
        repeat.pointerMoved(pointerOver(arrowElement, event));
    else if (type == "pointerup")
        repeat.release(pointerOver(arrowElement, event));
    else if (type == "lostpointercapture")
        repeat.cancel();
}

// Goes by coordinates, because a captured pointer's events name the arrow wherever the pointer is.
// The right and bottom edges count as outside: if one arrow ends at y = 10 where the other begins,
// a pointer at 10 is over the second only.
bool IntegerSpinField::Peer::pointerOver(const val &arrowElement, const val &event)
{
    const val box = arrowElement.call<val>("getBoundingClientRect");
    const double x = event["clientX"].as<double>();
    const double y = event["clientY"].as<double>();
    return x >= box["left"].as<double>() && x < box["right"].as<double>()
        && y >= box["top"].as<double>() && y < box["bottom"].as<double>();
}

void IntegerSpinField::Peer::focusField()
{
    if (!Web::document()["activeElement"].strictlyEquals(input))
        input.call<void>("focus");
}

void IntegerSpinField::Peer::stepField(int direction)
{
    step(direction);
}

void IntegerSpinField::Peer::startRepeatTimer(int intervalMs)
{
    // Kept for the timer's callback, which rearms with it. A call during a repeat changes the pace
    // at once, since start cancels the pending timeout.
    repeatIntervalMs = intervalMs;
    repeatTimer.start(intervalMs);
}

void IntegerSpinField::Peer::stopRepeatTimer()
{
    repeatIntervalMs = 0;
    repeatTimer.stop();
}

void IntegerSpinField::Peer::showArrowPushed(int direction, bool pushed)
{
    (direction > 0 ? upArrow : downArrow)["classList"].call<void>("toggle", val("ggt-pressed"),
                                                                  val(pushed));
}

std::u16string IntegerSpinField::Peer::readText() const
{
    return fromJs(input["value"]);
}

void IntegerSpinField::Peer::writeText(std::u16string_view text)
{
    // Both the string's size and the selection offsets count UTF-16 units, so the size is the
    // caret position after the last character.
    setText(text);
    // The caret after the new text, nothing selected.
    const val end(static_cast<int>(text.size()));
    input.call<void>("setSelectionRange", end, end);
}

void IntegerSpinField::Peer::selectAllText()
{
    input.call<void>("select");
}

char16_t IntegerSpinField::Peer::decimalSeparator() const
{
    // The browser's language's; a separator of more than one character cannot be typed as one.
    static const char16_t separator = [] {
        // Formats 1.5 and takes the second character: "1.5" gives a point, "1,5" a comma. It is
        // worked out once and kept for later calls.
        const std::u16string text
            = fromJs(val::global("Intl")["NumberFormat"].new_()["format"](val(1.5)).call<val>(
                "charAt", val(1)));
        return text.size() == 1 ? text.front() : char16_t { 0 };
    }();
    return separator;
}

void IntegerSpinField::Peer::setText(std::u16string_view newText)
{
    input.set("value", toJs(newText));
    // Setting value from code fires no input event either.
    describeValue();
}

void IntegerSpinField::Peer::describeValue()
{
    const std::u16string current = readText();
    input.call<void>("setAttribute", val("aria-valuetext"), toJs(current));
    if (const auto number = FieldText::parseValue(current))
        input.call<void>("setAttribute", val("aria-valuenow"), val(Web::numberText(*number)));
    else
        input.call<void>("removeAttribute", val("aria-valuenow"));
}

IntegerSpinField::IntegerSpinField(std::string name, const Bounds &bounds, const Font &font)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this, bounds, font))
{
    setControlPeer(*m_peer);
}

IntegerSpinField::~IntegerSpinField() = default;

IntegerSpinField::Peer &IntegerSpinField::peer() const
{
    return *m_peer;
}

// The peer is itself the editor, so this and peer() give the same object under two types.
IntegerSpinField::Editor &IntegerSpinField::editor() const
{
    return *m_peer;
}
