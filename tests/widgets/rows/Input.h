#pragma once

#include "tests/support/PrintRow.h"

#include <string>
#include <vector>

// What a user does to the window, in words every toolkit's test driver can replay: characters
// typed, keys pressed, clicks. A driver turns each into its toolkit's real input events. The
// rows themselves are written in rows.json, which the browser's driver reads too.
namespace Rows {

enum Modifier : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4, Meta = 8 };

enum class Key {
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Escape,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    Tab,
    Space,
    Insert,
    // The key that opens the context menu.
    Menu,
    // The key of the letter or digit in Input::character.
    Character,
};

struct Input
{
    // Focus: the program gives the control the focus. PressArrow: the left mouse button pressed
    // on the field's up arrow and released away from it, so that nothing steps.
    enum class Kind { Type, Press, Click, Focus, PressArrow };
    Kind kind = Kind::Press;
    // Kind::Type: characters as a keyboard or an input method types them, one event each;
    // a character beyond 16 bits comes whole, as its surrogate pair.
    std::u16string text;
    Key key = Key::Return;
    // Key::Character: the letter (in lower case) or digit on the key.
    char16_t character = 0;
    unsigned modifiers = NoModifier;
    // Kind::Click: a press and release of the left mouse button on this control, on a field's
    // text near its left edge; Kind::Focus and Kind::PressArrow: the control.
    const char *control = nullptr;
};

inline Input type(std::u16string text)
{
    return { Input::Kind::Type, std::move(text) };
}

inline Input press(Key key, unsigned modifiers = NoModifier)
{
    return { Input::Kind::Press, {}, key, 0, modifiers };
}

inline Input press(char16_t character, unsigned modifiers)
{
    return { Input::Kind::Press, {}, Key::Character, character, modifiers };
}

inline Input click(const char *control)
{
    return { Input::Kind::Click, {}, Key::Return, 0, NoModifier, control };
}

inline Input giveFocus(const char *control)
{
    return { Input::Kind::Focus, {}, Key::Return, 0, NoModifier, control };
}

inline Input pressArrow(const char *control)
{
    return { Input::Kind::PressArrow, {}, Key::Return, 0, NoModifier, control };
}

// The lanes that replay a row; rows.json says why a row leaves one out.
enum Lanes : unsigned { QtLane = 1, Win32Lane = 2, WebLane = 4, AllLanes = 7 };

// A row prints as its name where GoogleTest shows the row of a failure.
using TestRows::PrintTo;

} // namespace Rows
