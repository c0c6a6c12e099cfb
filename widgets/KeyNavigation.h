#pragma once

#include "widgets/FunctionRef.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How keys move the focus through a form and act on its buttons, as pure functions: nothing
// here needs a window. Each toolkit translates its own key events into these terms.
namespace KeyNavigation {

enum class Key { Tab, Left, Right, Up, Down, Enter, Space, Other };

struct Modifiers
{
    bool shift = false;
    bool control = false;
    bool alt = false;
    // The system's own key beside them: the Windows key, Super.
    bool meta = false;
};

enum class Action { None, FocusNext, FocusPrevious, Click };

// What a key does anywhere in a form: Tab and Shift+Tab, without Ctrl or Alt, move the focus
// forwards and backwards through the tab order.
Action formKey(Key key, Modifiers modifiers);

// What a key does on a focused push button, before the form's keys: the arrow keys move the
// focus with any modifier, Right and Down forwards, Left and Up backwards; Enter without Shift,
// Ctrl or Alt clicks the button. (Space clicks it on release, as the toolkits do themselves.)
Action buttonKey(Key key, Modifiers modifiers);

// A button's caption has no accelerator marks: no Alt and letter clicks the button, and an "&"
// in it is shown as it is. This is the caption as a toolkit that reads "&" as a mark, and "&&"
// as one "&" shown, is to be given it.
std::u16string captionWithoutAccelerators(std::u16string_view caption);

// What a key does in a spin field, before its edit box sees it.
enum class FieldAction {
    // The edit box's own: editing, the caret, the clipboard, the focus.
    EditBox,
    StepUp,
    StepDown,
    // A typed character that the field drops, with a beep.
    DropTyped,
    // Nothing: it types nothing, ends no editing and goes on to no window.
    Swallow,
};

// Up and Down step the field with any modifier. Enter types a character, the one the field
// drops, alone or with Shift; with Ctrl, Alt or Meta it is a command, of which the field has
// none, so it does nothing (Ctrl with Alt, which is AltGr for letters, gives Enter no
// character either).
FieldAction fieldKey(Key key, Modifiers modifiers);

// The position in a tab order of count controls that the focus moves to from current: one
// forwards or backwards, round from the last to the first and back.
std::size_t nextInTabOrder(std::size_t current, std::size_t count, Action direction);

// Where the focus goes in a tab order of count controls from the one at current, by
// nextInTabOrder past every control that canTakeFocus refuses (hidden or disabled ones); with
// no current control, forwards starts at the first and backwards at the last. None when no
// control can take it.
std::optional<std::size_t> focusTarget(std::optional<std::size_t> current, std::size_t count,
                                       Action direction,
                                       FunctionRef<bool(std::size_t)> canTakeFocus);

} // namespace KeyNavigation
