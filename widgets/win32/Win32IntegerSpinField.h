#pragma once

#include "widgets/ArrowRepeat.h"
#include "widgets/FocusSelection.h"
#include "widgets/IntegerSpinField.h"

#include "widgets/win32/Win32Control.h"

#include <string>
#include <string_view>

// An EDIT window, subclassed for the typing filter and the focus selection, and one window of
// the program's own class over its right edge for both arrows, up above down, its sibling on
// the form. Their
// messages are read into the neutral rules (IntegerSpinField::Editor, ArrowRepeat,
// FocusSelection); the peer carries out what those ask.
struct IntegerSpinField::Peer : Win32::ControlWindow, IntegerSpinField::Editor, ArrowRepeat::Client
{
    Peer(Form &owner, const Bounds &bounds, const Font &font);
    ~Peer() override;
    void layout(int dpi) override;
    void windowDestroyed() override;
    void layoutArrows();
    HWND arrowWindow(int direction) const;
    // The arrow's half of the arrows' window, in that window's client coordinates.
    RECT arrowPlace(int direction) const;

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

    static constexpr int ArrowWidth = 15;
    static constexpr UINT_PTR RepeatTimer = 1;

    HWND arrows = nullptr;
    ArrowRepeat repeat { *this };
    FocusSelection focusSelection;
    // A dropped high surrogate takes its low surrogate with it, with one beep for both.
    bool droppingLowSurrogate = false;
};
