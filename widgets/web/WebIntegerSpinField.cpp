#include "widgets/web/WebPeers.h"

#include "widgets/Beep.h"
#include "widgets/FieldText.h"
#include "widgets/web/WebText.h"

#include <string>

using Web::val;

namespace {

// The decimal separator of the browser's language, as the typing filter lets it through; a
// separator of more than one character cannot be typed as one, so none is.
char16_t decimalSeparator()
{
    static const char16_t separator = [] {
        const std::u16string text
            = fromJs(val::global("Intl")["NumberFormat"].new_()["format"](val(1.5)).call<val>(
                "charAt", val(1)));
        return text.size() == 1 ? text.front() : char16_t { 0 };
    }();
    return separator;
}

bool isHighSurrogate(char16_t character)
{
    return character >= 0xD800 && character <= 0xDBFF;
}

// The typed text's characters that reach the field; each one dropped beeps, and a character
// outside the 16-bit range beeps once for its two halves.
std::u16string filterTyped(std::u16string_view typed)
{
    std::u16string accepted;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char16_t character = typed[i];
        if (FieldText::acceptsTypedCharacter(character, decimalSeparator())) {
            accepted += character;
            continue;
        }
        if (isHighSurrogate(character) && i + 1 < typed.size())
            ++i;
        Beep::ring();
    }
    return accepted;
}

// What a screen reader calls the field: its name, in words ("Zahl_a" is "Zahl a").
std::string accessibleName(std::string name)
{
    for (char &character : name) {
        if (character == '_')
            character = ' ';
    }
    return name;
}

// The text box carries the control's name: it is what has the focus and the value. The arrows
// are the pointer's; the keyboard has Up and Down, a screen reader the value.
constexpr char16_t fieldMarkup[]
    = u"<div class=\"ggt-spin\"><input class=\"ggt-spin-text\" type=\"text\" id "
      u"autocomplete=\"off\" spellcheck=\"false\" role=\"spinbutton\" "
      u"aria-valuemin=\"-2147483648\" aria-valuemax=\"2147483647\">"
      u"<div class=\"ggt-arrow ggt-up\" aria-hidden=\"true\"></div>"
      u"<div class=\"ggt-arrow ggt-down\" aria-hidden=\"true\"></div></div>";

} // namespace

IntegerSpinField::Peer::Peer(Form &owner, const IntegerSpinField &field, const Bounds &bounds,
                             const Font &textFont)
    : Web::ControlElement(owner.peer(), field, fieldMarkup, bounds, textFont),
      input(element["children"][0]),
      upArrow(element["children"][1]),
      downArrow(element["children"][2]),
      heldArrow(val::null()),
      repeatTimer([this] { repeat(); })
{
    input.set("name", val(field.name()));
    input.call<void>("setAttribute", val("aria-label"), val(accessibleName(field.name())));
    listen(input,
           { "keydown", "beforeinput", "input", "compositionstart", "compositionend", "pointerdown",
             "pointerup", "focus" });
    for (const val &button : { upArrow, downArrow })
        listen(button, { "pointerdown", "pointermove", "pointerup", "lostpointercapture" });
    setValue(0);
}

val IntegerSpinField::Peer::focusElement() const
{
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
    } else if (type == "compositionstart") {
        beforeComposition = text();
        compositionStart = input["selectionStart"].as<int>();
        compositionEnd = input["selectionEnd"].as<int>();
    } else if (type == "compositionend") {
        composed(event);
    } else if (type == "pointerdown") {
        // A press on the text places the caret, also when it brings the focus.
        pressOnText = !Web::document()["activeElement"].strictlyEquals(input);
    } else if (type == "pointerup") {
        pressOnText = false;
    } else if (type == "focus") {
        if (!pressOnText)
            input.call<void>("select");
        pressOnText = false;
    }
}

void IntegerSpinField::Peer::keyDown(const val &event)
{
    const std::string key = event["key"].as<std::string>();
    const KeyNavigation::Modifiers held = Web::modifiers(event);
    if (key == "ArrowUp" || key == "ArrowDown") {
        event.call<void>("preventDefault");
        step(key == "ArrowUp" ? +1 : -1);
        return;
    }
    // Enter is a character the filter drops; the others make none here.
    if (key == "Enter") {
        event.call<void>("preventDefault");
        if (!held.control && !held.alt)
            Beep::ring();
        return;
    }
    if (const KeyNavigation::Action action
        = KeyNavigation::formKey(Web::navigationKey(event), held);
        action != KeyNavigation::Action::None && form.moveFocus(action))
        event.call<void>("preventDefault");
}

void IntegerSpinField::Peer::typed(const val &event)
{
    // Typed text is filtered; pasted, dropped or corrected text is not. An input method's text
    // cannot be refused here, so it is mended when the composition ends.
    if (event["inputType"].as<std::string>() != "insertText")
        return;
    const std::u16string typedText = fromJs(event["data"]);
    const std::u16string accepted = filterTyped(typedText);
    if (accepted == typedText)
        return;
    event.call<void>("preventDefault");
    if (!accepted.empty()) {
        input.call<void>("setRangeText", toJs(accepted), input["selectionStart"],
                         input["selectionEnd"], val("end"));
        describeValue();
    }
}

void IntegerSpinField::Peer::composed(const val &event)
{
    const std::u16string committed = fromJs(event["data"]);
    const std::u16string accepted = filterTyped(committed);
    if (accepted == committed)
        return;
    const auto start = static_cast<std::size_t>(compositionStart);
    const auto end = static_cast<std::size_t>(compositionEnd);
    if (start > end || end > beforeComposition.size())
        return;
    setText(beforeComposition.substr(0, start) + accepted + beforeComposition.substr(end));
    const val caret(static_cast<int>(start + accepted.size()));
    input.call<void>("setSelectionRange", caret, caret);
}

void IntegerSpinField::Peer::arrowEvent(const std::string &type, const val &event, int direction)
{
    const val arrowElement = event["currentTarget"];
    if (type == "pointerdown") {
        if (event["button"].as<int>() != 0)
            return;
        // The press takes the focus into the text, all of it selected: a press on an arrow is
        // no press on the text.
        event.call<void>("preventDefault");
        if (!Web::document()["activeElement"].strictlyEquals(input))
            input.call<void>("focus");
        else
            input.call<void>("select");
        arrowElement.call<void>("setPointerCapture", event["pointerId"]);
        heldArrow = arrowElement;
        heldDirection = direction;
        pointerOverHeld = true;
        repeating = false;
        arrowElement["classList"].call<void>("add", val("ggt-pressed"));
        repeatTimer.start(IntegerSpinField::RepeatDelayMs);
        return;
    }
    if (!heldArrow.strictlyEquals(arrowElement))
        return;
    if (type == "pointermove") {
        pointerOverHeld = pointerOver(arrowElement, event);
        arrowElement["classList"].call<void>("toggle", val("ggt-pressed"), val(pointerOverHeld));
    } else if (type == "pointerup") {
        const bool over = pointerOver(arrowElement, event);
        stopRepeat();
        // The step belongs to the release; the repeats before it are extra steps for holding
        // the button.
        if (over)
            step(direction);
    } else if (type == "lostpointercapture") {
        stopRepeat();
    }
}

bool IntegerSpinField::Peer::pointerOver(const val &arrowElement, const val &event)
{
    const val box = arrowElement.call<val>("getBoundingClientRect");
    const double x = event["clientX"].as<double>();
    const double y = event["clientY"].as<double>();
    return x >= box["left"].as<double>() && x < box["right"].as<double>()
        && y >= box["top"].as<double>() && y < box["bottom"].as<double>();
}

void IntegerSpinField::Peer::stopRepeat()
{
    repeatTimer.stop();
    if (!heldArrow.isNull())
        heldArrow["classList"].call<void>("remove", val("ggt-pressed"));
    heldArrow = val::null();
    pointerOverHeld = false;
    repeating = false;
}

void IntegerSpinField::Peer::repeat()
{
    if (heldArrow.isNull())
        return;
    repeating = true;
    repeatTimer.start(IntegerSpinField::RepeatIntervalMs);
    // A pointer that has wandered off waits, and goes on stepping once it is back.
    if (pointerOverHeld)
        step(heldDirection);
}

std::u16string IntegerSpinField::Peer::text() const
{
    return fromJs(input["value"]);
}

void IntegerSpinField::Peer::setText(std::u16string_view newText)
{
    input.set("value", toJs(newText));
    describeValue();
}

void IntegerSpinField::Peer::describeValue()
{
    const std::u16string current = text();
    input.call<void>("setAttribute", val("aria-valuetext"), toJs(current));
    if (const auto number = FieldText::parseValue(current))
        input.call<void>("setAttribute", val("aria-valuenow"), val(std::to_string(*number)));
    else
        input.call<void>("removeAttribute", val("aria-valuenow"));
}

std::int32_t IntegerSpinField::Peer::value() const
{
    return FieldText::parseValue(text()).value_or(0);
}

void IntegerSpinField::Peer::setValue(std::int32_t newValue)
{
    const std::u16string newText = FieldText::formatValue(newValue);
    setText(newText);
    // The caret after the new text, nothing selected.
    const val end(static_cast<int>(newText.size()));
    input.call<void>("setSelectionRange", end, end);
}

void IntegerSpinField::Peer::step(int direction)
{
    setValue(FieldText::stepValue(value(), direction));
}

IntegerSpinField::IntegerSpinField(Form &owner, std::string name, const Bounds &bounds,
                                   const Font &font)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(owner, *this, bounds, font))
{
    setControlPeer(*m_peer);
}

IntegerSpinField::~IntegerSpinField() = default;

std::int32_t IntegerSpinField::value() const
{
    return m_peer->value();
}

void IntegerSpinField::setValue(std::int32_t value)
{
    m_peer->setValue(value);
}

IntegerSpinField::Peer &IntegerSpinField::peer() const
{
    return *m_peer;
}
