#pragma once

#include "widgets/Form.h"
#include "widgets/KeyNavigation.h"

#include "widgets/win32/Win32Api.h"
#include "widgets/win32/Win32Control.h"
#include "widgets/win32/Win32Handles.h"
#include "widgets/win32/Win32ScrolledArea.h"

#include <string>
#include <vector>

// An overlapped window of the program's own class, owned by the application window, its
// controls child windows of it. It paints its own background, scrolls its client area by its
// own scroll bars, keeps the tab order and the focus across activations, and hands each
// control's notifications back to that control.
struct Form::Peer
{
    explicit Peer(Form &form);
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    ~Peer();

    Form &owner;
    // Made by ensureWindow(), on first need.
    HWND window = nullptr;
    // Set once the window is destroyed: it is not made again.
    bool windowGone = false;
    std::wstring caption;
    int dpi = 96;
    int backgroundColour = COLOR_WINDOW;
    std::u16string fontFace;
    int fontHeight = 0;
    Win32::OwnedFont font;
    Bounds outer;
    bool hasBounds = false;
    std::vector<Control::Peer *> controls;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus = nullptr;
    // The client area, which scrolls when the window is smaller than its controls need.
    Win32::ScrolledArea scrolled { [this] { return controlsExtent(); }, [this] { handDown(); } };

    // Makes the window, unless it is made already.
    void ensureWindow();
    // Destroys the window and with it the controls' windows.
    void destroyWindow();
    // Takes the control among the form's, hands it the form's state and has it make its window.
    void adopt(Control::Peer &control);
    void forget(Control::Peer &control);
    void applyDpi(int newDpi);
    // What the controls are handed of the form: its window, density and scroll position.
    Win32::Parent controlParent();
    // Hands the form's state down to every control, as it is now.
    void handDown();
    void placeWindow();
    // How far right and down the controls reach in the unscrolled client area.
    SIZE controlsExtent() const;
    // Gives the focus back to the control that had it when the window was last deactivated,
    // or else to the first of the tab order that can take it.
    void restoreFocus();
    bool isMainForm() const;

    // The control whose window this is, nullptr for none of the form's.
    Control::Peer *controlOf(HWND control) const;
    void rememberFocus();

    // The window's messages, one function for each group.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT paintMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT commandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT focusMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam);
};
