#pragma once

#include "widgets/IntegerSpinField.h"

#include "widgets/win32/Win32Control.h"

#include <cstdint>
#include <string>

// An EDIT window, subclassed for the typing filter and the focus selection, and two arrow
// windows of the program's own class over its right edge, its siblings on the form.
struct IntegerSpinField::Peer : Win32::ControlWindow
{
    Peer(Form &owner, const Bounds &bounds, const Font &font);
    ~Peer() override;
    void layout(int dpi) override;

    std::int32_t value() const;
    void setValue(std::int32_t value);
    void step(int direction);
    void layoutArrows();
    std::u16string text() const;

    static constexpr int ArrowWidth = 15;
    static constexpr UINT_PTR RepeatTimer = 1;
    static constexpr int UpArrowId = 1;
    static constexpr int DownArrowId = 2;

    HWND upArrow = nullptr;
    HWND downArrow = nullptr;
    // The arrow held down with the left mouse button, and whether the pointer is over it.
    HWND heldArrow = nullptr;
    bool pointerOverHeld = false;
    // The repeat timer's current elapse in milliseconds, 0 while none runs.
    int repeatElapse = 0;
    // Set while a mouse press on the text is giving the field the focus: the press places
    // the caret, so the focus does not select the text.
    bool pressOnText = false;
    // A dropped high surrogate takes its low surrogate with it, with one beep for both.
    bool droppingLowSurrogate = false;
};
