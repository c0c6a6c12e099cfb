/*
 * Maps keys to actions and works out where the focus goes, keeping no state between calls. A
 * button's keys fall back on formKey, so Tab moves the focus from there too; a field's do not, and
 * Tab comes out as EditBox. focusTarget walks the ring by single nextInTabOrder steps until its
 * callback accepts an index.
 */
#include "widgets/KeyNavigation.h"

namespace KeyNavigation {

Action formKey(Key key, Modifiers modifiers)
{
    if (key != Key::Tab || modifiers.control || modifiers.alt)
        return Action::None;
    return modifiers.shift ? Action::FocusPrevious : Action::FocusNext;
}

Action buttonKey(Key key, Modifiers modifiers)
{
    switch (key) {
    case Key::Right:
    case Key::Down:
        return Action::FocusNext;
    case Key::Left:
    case Key::Up:
        return Action::FocusPrevious;
    case Key::Enter:
        return modifiers.shift || modifiers.control || modifiers.alt ? Action::None : Action::Click;
    default:
        return formKey(key, modifiers);
    }
}

FieldAction fieldKey(Key key, Modifiers modifiers)
{
    switch (key) {
    case Key::Up:
        return FieldAction::StepUp;
    case Key::Down:
        return FieldAction::StepDown;
    case Key::Enter:
        return modifiers.control || modifiers.alt || modifiers.meta ? FieldAction::Swallow
                                                                    : FieldAction::DropTyped;
    default:
        return FieldAction::EditBox;
    }
}

std::u16string captionWithoutAccelerators(std::u16string_view caption)
{
    std::u16string marked;
    for (const char16_t character : caption) {
        if (character == u'&')
            marked += u'&';
        marked += character;
    }
    return marked;
}

std::size_t nextInTabOrder(std::size_t current, std::size_t count, Action direction)
{
    if (count == 0)
        return 0;
    if (direction == Action::FocusNext)
        return (current + 1) % count;
    // Adding count first keeps the unsigned subtraction from going below zero: from 0 of 3, (0 + 3
    // - 1) % 3 is 2.
    if (direction == Action::FocusPrevious)
        return (current + count - 1) % count;
    return current;
}

std::optional<std::size_t> focusTarget(std::optional<std::size_t> current, std::size_t count,
                                       Action direction,
                                       FunctionRef<bool(std::size_t)> canTakeFocus)
{
    if (count == 0)
        return std::nullopt;
    // The loop steps before it asks, so the start lies one before the first candidate: forwards
    // among 3 it is 2, and 0 is asked first.
    std::size_t index = current.value_or(direction == Action::FocusNext ? count - 1 : 0);
    // The last of the count steps comes back to the start, so a current control that alone can
    // take the focus is found again.
    for (std::size_t tried = 0; tried < count; ++tried) {
        index = nextInTabOrder(index, count, direction);
        if (canTakeFocus(index))
            return index;
    }
    return std::nullopt;
}

} // namespace KeyNavigation
