#include "widgets/win32/Win32ScrolledArea.h"

#include "widgets/win32/Win32Control.h"

#include <algorithm>
#include <utility>

namespace Win32 {

namespace {

// How far a scroll bar's arrow or a notch of the mouse wheel scrolls, at 96 pixels per inch.
constexpr int scrollLine = 16;

} // namespace

ScrolledArea::ScrolledArea(std::function<SIZE()> extent, std::function<void()> moved)
    : m_extent(std::move(extent)), m_moved(std::move(moved))
{ }

void ScrolledArea::attach(HWND window)
{
    m_window = window;
}

POINT ScrolledArea::position() const
{
    return m_scroll;
}

void ScrolledArea::updateScrollBarsWhenShown()
{
    // A hidden window sizes its scroll bars once, when it is shown: not for each child it
    // is given and each size it is given on the way.
    if (IsWindowVisible(m_window))
        updateScrollBars();
    else
        m_pending = true;
}

void ScrolledArea::updateScrollBars()
{
    // Showing or hiding one bar resizes the client area, which comes back here through WM_SIZE;
    // the outer call then sizes both bars again for the new client area.
    if (m_updating) {
        m_again = true;
        return;
    }
    m_updating = true;
    m_pending = false;
    const SIZE reach = m_extent();
    const LONG right = reach.cx;
    const LONG bottom = reach.cy;
    for (int round = 0; round < 4; ++round) {
        m_again = false;
        RECT client {};
        GetClientRect(m_window, &client);
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = std::max<LONG>(right, 1) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(client.right, 0));
        SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
        GetClientRect(m_window, &client);
        info.nMax = std::max<LONG>(bottom, 1) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 0));
        SetScrollInfo(m_window, SB_VERT, &info, TRUE);
        if (!m_again)
            break;
    }
    m_updating = false;
    // A larger client area may have pulled the positions back.
    scrollTo(GetScrollPos(m_window, SB_HORZ), GetScrollPos(m_window, SB_VERT));
}

void ScrolledArea::scrollTo(int x, int y)
{
    const auto limit = [this](int bar, int position) {
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(m_window, bar, &info);
        const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
        return info.nPage == 0 ? 0 : std::clamp(position, 0, last);
    };
    x = limit(SB_HORZ, x);
    y = limit(SB_VERT, y);
    if (x == m_scroll.x && y == m_scroll.y)
        return;
    const int dx = m_scroll.x - x;
    const int dy = m_scroll.y - y;
    m_scroll = { x, y };
    SetScrollPos(m_window, SB_HORZ, x, TRUE);
    SetScrollPos(m_window, SB_VERT, y, TRUE);
    ScrollWindowEx(m_window, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    m_moved();
}

void ScrolledArea::scrollByBar(int bar, WPARAM request, int dpi)
{
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_window, bar, &info);
    const int line = scaled(scrollLine, dpi);
    int position = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_HORZ)
        scrollTo(position, m_scroll.y);
    else
        scrollTo(m_scroll.x, position);
}

void ScrolledArea::ensureVisible(HWND child)
{
    RECT rect {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT *>(&rect), 2);
    RECT client {};
    GetClientRect(m_window, &client);
    const auto into = [](LONG low, LONG high, LONG size) {
        // How far to scroll so that [low, high) lies within [0, size), its start first.
        if (low < 0)
            return low;
        if (high > size)
            return std::min(low, high - size);
        return LONG { 0 };
    };
    const LONG dx = into(rect.left, rect.right, client.right);
    const LONG dy = into(rect.top, rect.bottom, client.bottom);
    if (dx != 0 || dy != 0)
        scrollTo(m_scroll.x + dx, m_scroll.y + dy);
}

bool ScrolledArea::handle(UINT message, WPARAM wParam, LPARAM lParam, int dpi, LRESULT &result)
{
    switch (message) {
    case WM_SIZE:
        updateScrollBarsWhenShown();
        result = 0;
        return true;
    case WM_SHOWWINDOW:
        if (wParam != FALSE && m_pending)
            updateScrollBars();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The window's own bars; a scroll bar control would say which it is.
        if (lParam == 0) {
            scrollByBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, dpi);
            result = 0;
            return true;
        }
        break;
    case WM_MOUSEWHEEL: {
        m_wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = m_wheelRemainder / WHEEL_DELTA;
        m_wheelRemainder -= notches * WHEEL_DELTA;
        if (notches != 0)
            scrollTo(m_scroll.x, m_scroll.y - notches * 3 * scaled(scrollLine, dpi));
        result = 0;
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace Win32
