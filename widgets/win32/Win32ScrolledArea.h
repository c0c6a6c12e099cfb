#pragma once

#include "widgets/win32/Win32Api.h"

#include <functional>

namespace Win32 {

// A window's client area that scrolls by the window's own scroll bars when it is smaller than
// what lies in it, the job a scroll box does elsewhere: the bars shown, hidden and sized against
// the extent of the children, the children moved with the position, the mouse wheel. The form's
// window has one; its controls are placed less its position().
class ScrolledArea
{
public:
    // extent gives how far right and down the children reach in the unscrolled client area;
    // moved is called once the position has changed.
    ScrolledArea(std::function<SIZE()> extent, std::function<void()> moved);

    // The window whose client area this is, once it is made; nullptr once it has gone.
    void attach(HWND window);
    // How far the client area is scrolled.
    POINT position() const;
    // Shows, hides and sizes the scroll bars for the client area against the extent.
    void updateScrollBars();
    // The same now for a shown window; for a hidden one, when it is shown.
    void updateScrollBarsWhenShown();
    void scrollTo(int x, int y);
    // Scrolls the least that shows the child whole, its start first.
    void ensureVisible(HWND child);
    // The window's scrolling messages (WM_SIZE, WM_SHOWWINDOW, its own bars' WM_HSCROLL and
    // WM_VSCROLL, WM_MOUSEWHEEL) at dpi: true with result where this handled one, false where
    // the window's own procedure is to.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, int dpi, LRESULT &result);

private:
    void scrollByBar(int bar, WPARAM request, int dpi);

    std::function<SIZE()> m_extent;
    std::function<void()> m_moved;
    HWND m_window = nullptr;
    POINT m_scroll { 0, 0 };
    int m_wheelRemainder = 0;
    bool m_updating = false;
    bool m_again = false;
    // Set while the window is hidden and its scroll bars are not yet sized for its children.
    bool m_pending = true;
};

} // namespace Win32
