#pragma once

#include "widgets/Application.h"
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
    Win32::OwnedIcon bigIcon;
    Win32::OwnedIcon smallIcon;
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
    Win32::OwnedFont font;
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

    void scrollByBar(int bar, WPARAM request);
    // The control whose window this is, nullptr for none of the form's.
    Win32::ControlWindow *controlOf(HWND control) const;
    void rememberFocus();

    // The window's messages, one function for each group.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT paintMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT commandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT scrollMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT focusMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam);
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

    bool notified(WORD notification) override;

    PushButton &button;
};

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
