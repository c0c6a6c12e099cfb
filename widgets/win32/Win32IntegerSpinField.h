#pragma once

#include "widgets/ArrowRepeat.h"
#include "widgets/FocusSelection.h"
#include "widgets/IntegerSpinField.h"

#include "widgets/win32/Win32Control.h"

#include <string>
#include <string_view>

// An EDIT window, subclassed for the typing filter and the focus selection, with both arrows,
// up above down, in a strip at the right of its client area, inside its frame: it takes the
// strip out of its client area and draws the arrows with its frame, and the pointer over them
// comes to it as non-client input. A window of their own would cost one more at start, and its
// creation, for each field. The messages are read into the neutral rules
// (IntegerSpinField::Editor, ArrowRepeat, FocusSelection); the peer carries out what those ask.
struct IntegerSpinField::Peer : Control::Peer, IntegerSpinField::Editor, ArrowRepeat::Client
{
    Peer(const Bounds &bounds, const Font &font);
    void makeWindow() override;
    void layout(int dpi) override;
    void layoutArrows();
    // The arrow's half of the strip, in the edit box's client coordinates: right of its client
    // area.
    RECT arrowPlace(int direction) const;
    // Where the arrow lies on the screen. Its input goes to the edit box, window.
    RECT arrowOnScreen(int direction) const;

    std::u16string readText() const override;
    void writeText(std::u16string_view text) override;
    void selectAllText() override;
    char16_t decimalSeparator() const override;

    void focusField() override;
    void stepField(int direction) override;
    void startRepeatTimer(int intervalMs) override;
    void stopRepeatTimer() override;
    void showArrowPushed(int direction, bool pushed) override;

    // What a screen reader calls the field.
    std::u16string accessibleName;

    // The edit box's own timers have small numbers.
    static constexpr UINT_PTR RepeatTimer = 0x47A7;

    // How wide the strip is that the last WM_NCCALCSIZE took off the client area, and the width
    // it was asked for: a field narrower than the arrows gives them what it has.
    int stripWidth = 0;
    int stripWanted = 0;
    ArrowRepeat repeat { *this };
    FocusSelection focusSelection;
    // A dropped high surrogate takes its low surrogate with it, with one beep for both.
    bool droppingLowSurrogate = false;
};
