#pragma once

#include "widgets/Application.h"
#include "widgets/ArrowRepeat.h"
#include "widgets/FocusSelection.h"
#include "widgets/Form.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/KeyNavigation.h"
#include "widgets/Label.h"
#include "widgets/PushButton.h"

#include "widgets/win32/Win32Api.h"
#include "widgets/win32/Win32Control.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The windows behind the form library's objects. A form owns its window, and the window its
// controls' windows, as Win32 parents do; a control's peer holds its window and its font, and
// is told by the form to lay itself out anew whenever the pixel density changes.

struct Application::Peer
{
    Peer();
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    ~Peer();

    // The hidden application window: it owns every form, so that the taskbar shows one button
    // for the program, labelled with the title, while the form's caption stays its own.
    HWND window = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::u16string title;
};

struct Form::Peer
{
    explicit Peer(Form &form);
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    ~Peer();

    Form &owner;
    HWND window = nullptr;
    int dpi = 96;
    int backgroundColour = COLOR_WINDOW;
    std::u16string fontFace;
    int fontHeight = 0;
    HFONT font = nullptr;
    Bounds outer;
    bool hasBounds = false;
    std::vector<Win32::ControlWindow *> controls;
    std::vector<HWND> tabOrder;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus = nullptr;
    // How far the client area is scrolled.
    POINT scroll { 0, 0 };
    int wheelRemainder = 0;
    bool updatingScrollBars = false;
    bool scrollBarsAgain = false;

    void adopt(Win32::ControlWindow &control);
    void forget(Win32::ControlWindow &control);
    void applyDpi(int newDpi);
    void placeWindow();
    // Shows, hides and sizes the scroll bars for the client area against the controls' extent.
    void updateScrollBars();
    void scrollTo(int x, int y);
    void ensureVisible(HWND control);
    // Moves the focus through the tab order; returns false when the order is empty.
    bool moveFocus(KeyNavigation::Action direction);
    void focusFirst();
    bool isMainForm() const;

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void scrollByBar(int bar, WPARAM request);
};

struct Label::Peer : Win32::ControlWindow
{
    Peer(Form &owner, const Bounds &designed, const Font &font, std::u16string_view caption);
    void layout(int dpi) override;

    std::u16string caption;
};

struct PushButton::Peer : Win32::ControlWindow
{
    Peer(PushButton &button, Form &owner, const Bounds &bounds, const Font &font,
         std::u16string_view caption);

    PushButton &button;
};

struct IntegerSpinField::Peer : Win32::ControlWindow, IntegerSpinField::Editor, ArrowRepeat::Client
{
    Peer(Form &owner, const Bounds &bounds, const Font &font);
    ~Peer() override;
    void layout(int dpi) override;
    void layoutArrows();
    HWND arrowWindow(int direction) const;

    std::u16string readText() const override;
    void writeText(std::u16string_view text) override;
    void selectAllText() override;
    char16_t decimalSeparator() const override;

    void focusField() override;
    void stepField(int direction) override;
    void startRepeatTimer(int intervalMs) override;
    void stopRepeatTimer() override;
    void showArrowPushed(int direction, bool pushed) override;

    static constexpr int ArrowWidth = 15;
    static constexpr UINT_PTR RepeatTimer = 1;
    static constexpr int UpArrowId = 1;
    static constexpr int DownArrowId = 2;

    HWND upArrow = nullptr;
    HWND downArrow = nullptr;
    ArrowRepeat repeat { *this };
    FocusSelection focusSelection;
    // A dropped high surrogate takes its low surrogate with it, with one beep for both.
    bool droppingLowSurrogate = false;
};
