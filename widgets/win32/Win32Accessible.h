#pragma once

#include "widgets/win32/Win32Api.h"

#include <optional>
#include <span>
#include <string_view>

namespace Win32 {

// What a screen reader is told of a control: its name, its role where the system's object for
// its window class says none that fits, and the parts of the window that are elements of their
// own, in place of the system's children.
struct Accessible
{
    enum class Role { System, PushButton };

    // A part of the window that has no window of its own, at its place in the window's client
    // coordinates; a part drawn in the frame lies outside the client area.
    struct Element
    {
        std::u16string_view name;
        Role role;
        RECT place;
    };

    std::u16string_view name;
    Role role = Role::System;
    std::span<const Element> elements = {};
};

// The answer to WM_GETOBJECT for window: for its client object, the system's own object for the
// window with the name and role given; for any other object, none (the caller lets the window's
// class answer). Active Accessibility is loaded at the first question, not at start.
std::optional<LRESULT> accessibleObject(HWND window, WPARAM wParam, LPARAM lParam,
                                        const Accessible &accessible);

} // namespace Win32
