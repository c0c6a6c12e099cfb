#include "widgets/win32/Win32Form.h"
#include "widgets/win32/Win32Peers.h"

#include "widgets/win32/Win32Text.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr wchar_t formClass[] = L"GgtForm";
// How far a scroll bar's arrow or a notch of the mouse wheel scrolls, at 96 pixels per inch.
constexpr int scrollLine = 16;

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        auto *peer = static_cast<Form::Peer *>(creation->lpCreateParams);
        peer->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto *peer = reinterpret_cast<Form::Peer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (peer == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        peer->window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Win32::guarded([&] { return peer->handle(message, wParam, lParam); });
}

HWND applicationWindow()
{
    Application *application = Application::running();
    return application != nullptr ? application->peer().window : nullptr;
}

} // namespace

Form::Peer::Peer(Form &form) : owner(form)
{
    // No class background: the form paints its own colour on WM_ERASEBKGND.
    Win32::registerWindowClass(formClass, formProcedure, Win32::Cursor::Arrow,
                               Win32::ClassIcon::Program);
    scrollBarsPending = true;
}

void Form::Peer::ensureWindow()
{
    if (window != nullptr || windowGone)
        return;
    // Made where and as large as the form is by then: placed afterwards, a hidden window is
    // moved and sized once more, on the screen's side too. The size is in the system's pixel
    // density until the window knows the density of the screen it is on.
    int left = CW_USEDEFAULT;
    int top = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    const int assumedDpi = Win32::dpiOf(nullptr);
    if (hasBounds) {
        left = outer.left;
        top = outer.top;
        width = Win32::scaled(outer.width, assumedDpi);
        height = Win32::scaled(outer.height, assumedDpi);
    }
    // Owned by the application window, which carries the taskbar button. No scroll bars until
    // the controls need them.
    CreateWindowExW(0, formClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top,
                    width, height, applicationWindow(), nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr)
        std::abort();
    dpi = Win32::dpiOf(window);
    if (!fontFace.empty())
        font = Win32::createFont(fontFace, fontHeight, dpi);
    if (dpi != assumedDpi)
        placeWindow();
}

Form::Peer::~Peer()
{
    destroyWindow();
}

void Form::Peer::destroyWindow()
{
    windowGone = true;
    if (window == nullptr)
        return;
    DestroyWindow(window);
    for (Win32::ControlWindow *control : controls)
        control->windowDestroyed();
}

bool Form::Peer::isMainForm() const
{
    const Application *application = Application::running();
    return application != nullptr && application->mainForm() == &owner;
}

void Form::Peer::adopt(Win32::ControlWindow &control)
{
    controls.push_back(&control);
    control.layout(dpi);
    updateScrollBarsWhenShown();
}

void Form::Peer::forget(Win32::ControlWindow &control)
{
    std::erase(controls, &control);
    if (lastFocus == control.window)
        lastFocus = nullptr;
}

void Form::Peer::applyDpi(int newDpi)
{
    scrollTo(0, 0);
    dpi = newDpi;
    if (!fontFace.empty())
        font = Win32::createFont(fontFace, fontHeight, dpi);
    for (Win32::ControlWindow *control : controls)
        control->layout(dpi);
    updateScrollBarsWhenShown();
    InvalidateRect(window, nullptr, TRUE);
}

void Form::Peer::placeWindow()
{
    if (!hasBounds || window == nullptr)
        return;
    SetWindowPos(window, nullptr, outer.left, outer.top, Win32::scaled(outer.width, dpi),
                 Win32::scaled(outer.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Peer::updateScrollBarsWhenShown()
{
    // A hidden form sizes its scroll bars once, when it is shown: not for each control it
    // adopts and each size it is given on the way.
    if (IsWindowVisible(window))
        updateScrollBars();
    else
        scrollBarsPending = true;
}

void Form::Peer::updateScrollBars()
{
    // Showing or hiding one bar resizes the client area, which comes back here through WM_SIZE;
    // the outer call then sizes both bars again for the new client area.
    if (updatingScrollBars) {
        scrollBarsAgain = true;
        return;
    }
    updatingScrollBars = true;
    scrollBarsPending = false;
    LONG right = 0;
    LONG bottom = 0;
    for (const Win32::ControlWindow *control : controls) {
        const RECT extent = control->extent();
        right = std::max(right, extent.right);
        bottom = std::max(bottom, extent.bottom);
    }
    for (int round = 0; round < 4; ++round) {
        scrollBarsAgain = false;
        RECT client {};
        GetClientRect(window, &client);
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = std::max<LONG>(right, 1) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(client.right, 0));
        SetScrollInfo(window, SB_HORZ, &info, TRUE);
        GetClientRect(window, &client);
        info.nMax = std::max<LONG>(bottom, 1) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 0));
        SetScrollInfo(window, SB_VERT, &info, TRUE);
        if (!scrollBarsAgain)
            break;
    }
    updatingScrollBars = false;
    // A larger client area may have pulled the positions back.
    scrollTo(GetScrollPos(window, SB_HORZ), GetScrollPos(window, SB_VERT));
}

void Form::Peer::scrollTo(int x, int y)
{
    const auto limit = [this](int bar, int position) {
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(window, bar, &info);
        const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
        return info.nPage == 0 ? 0 : std::clamp(position, 0, last);
    };
    x = limit(SB_HORZ, x);
    y = limit(SB_VERT, y);
    if (x == scroll.x && y == scroll.y)
        return;
    const int dx = scroll.x - x;
    const int dy = scroll.y - y;
    scroll = { x, y };
    SetScrollPos(window, SB_HORZ, x, TRUE);
    SetScrollPos(window, SB_VERT, y, TRUE);
    ScrollWindowEx(window, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void Form::Peer::scrollByBar(int bar, WPARAM request)
{
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    const int line = Win32::scaled(scrollLine, dpi);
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
        scrollTo(position, scroll.y);
    else
        scrollTo(scroll.x, position);
}

void Form::Peer::ensureVisible(HWND control)
{
    RECT rect {};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&rect), 2);
    RECT client {};
    GetClientRect(window, &client);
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
        scrollTo(scroll.x + dx, scroll.y + dy);
}

void Form::Peer::focusFirst()
{
    if (lastFocus != nullptr && IsWindow(lastFocus) && IsWindowVisible(lastFocus)
        && IsWindowEnabled(lastFocus)) {
        SetFocus(lastFocus);
        return;
    }
    owner.focusFirstInTabOrder();
}

LRESULT Form::Peer::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
    case WM_CTLCOLORSTATIC:
        return paintMessage(message, wParam, lParam);
    case WM_COMMAND:
        return commandMessage(wParam, lParam);
    case WM_GETFONT:
        // The form's own font, as a dialog box answers with its font; the system's window
        // procedure keeps none.
        return reinterpret_cast<LRESULT>(font.get());
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        return scrollMessage(message, wParam, lParam);
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        return focusMessage(message, wParam, lParam);
    case WM_SYSCOMMAND:
    case WM_CLOSE:
    case WM_DPICHANGED:
        return windowMessage(message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT Form::Peer::paintMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto context = reinterpret_cast<HDC>(wParam);
    if (message == WM_ERASEBKGND) {
        RECT client {};
        GetClientRect(window, &client);
        FillRect(context, &client, GetSysColorBrush(backgroundColour));
        return 1;
    }
    if (message == WM_CTLCOLORSTATIC) {
        // Labels lie on the form's colour, in the window text colour.
        SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(context, GetSysColor(backgroundColour));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(backgroundColour));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Win32::ControlWindow *Form::Peer::controlOf(HWND control) const
{
    const auto found = std::find_if(controls.begin(), controls.end(), [control](const auto *known) {
        return known->window == control;
    });
    return found != controls.end() ? *found : nullptr;
}

LRESULT Form::Peer::commandMessage(WPARAM wParam, LPARAM lParam)
{
    // A control's notification goes back to the control it came from, which handles its own.
    if (Win32::ControlWindow *control = controlOf(reinterpret_cast<HWND>(lParam));
        control != nullptr && control->notified(HIWORD(wParam)))
        return 0;
    return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
}

LRESULT Form::Peer::scrollMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        updateScrollBarsWhenShown();
        return 0;
    case WM_SHOWWINDOW:
        if (wParam != FALSE && scrollBarsPending)
            updateScrollBars();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The window's own bars; a scroll bar control would say which it is.
        if (lParam == 0) {
            scrollByBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL: {
        wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = wheelRemainder / WHEEL_DELTA;
        wheelRemainder -= notches * WHEEL_DELTA;
        if (notches != 0)
            scrollTo(scroll.x, scroll.y - notches * 3 * Win32::scaled(scrollLine, dpi));
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Form::Peer::rememberFocus()
{
    if (const HWND focus = GetFocus(); focus != nullptr && IsChild(window, focus))
        lastFocus = focus;
}

LRESULT Form::Peer::focusMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The focus leaves with the window and comes back to the control that had it; the first
    // time, that is the first control in tab order.
    if (message == WM_ACTIVATE) {
        if (LOWORD(wParam) == WA_INACTIVE)
            rememberFocus();
        else if (HIWORD(wParam) == 0)
            focusFirst();
        return 0;
    }
    if (message == WM_SETFOCUS) {
        focusFirst();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Form::Peer::windowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // The taskbar button is the application window's: minimising hides the form with it.
        // Windows hides the windows a minimised window owns and shows them again when it is
        // restored. Wine shows them again but leaves them shown, so a window manager takes the
        // form out of sight beside its owner and nothing brings it back; they are hidden here.
        if ((wParam & 0xFFF0U) == SC_MINIMIZE && isMainForm()) {
            if (const HWND application = applicationWindow();
                application != nullptr && IsWindowVisible(application)) {
                ShowWindow(application, SW_MINIMIZE);
                ShowOwnedPopups(application, FALSE);
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        // The window stays until its form is destroyed; closing hides it, and closing the main
        // form ends the application's run().
        rememberFocus();
        // The main form takes the taskbar button with it, first: hidden before the form, the
        // application window is not handed the activation on the way out.
        if (const HWND application = applicationWindow(); application != nullptr && isMainForm())
            ShowWindow(application, SW_HIDE);
        ShowWindow(window, SW_HIDE);
        if (Application *application = Application::running())
            application->formClosed(owner);
        return 0;
    case WM_DPICHANGED: {
        applyDpi(HIWORD(wParam));
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Form::Form(std::string name) : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this)) { }

// The form's window goes first and takes its controls' windows with it, hidden as they are:
// one by one, each visible child would be hidden and its place repainted before it goes. The
// controls then have no window left to destroy.
Form::~Form()
{
    m_peer->destroyWindow();
    removeControls();
}

void Form::setCaption(std::u16string_view caption)
{
    m_peer->caption = toWide(caption);
    if (m_peer->window != nullptr)
        SetWindowTextW(m_peer->window, m_peer->caption.c_str());
}

void Form::setBounds(const Bounds &outer)
{
    m_peer->outer = outer;
    m_peer->hasBounds = true;
    m_peer->placeWindow();
}

void Form::useButtonFaceColour()
{
    m_peer->backgroundColour = COLOR_BTNFACE;
    if (m_peer->window != nullptr)
        InvalidateRect(m_peer->window, nullptr, TRUE);
}

void Form::setFont(const Font &font)
{
    m_peer->fontFace = font.face;
    m_peer->fontHeight = font.height;
    if (m_peer->window != nullptr)
        m_peer->applyDpi(m_peer->dpi);
}

void Form::applyTabOrder()
{
    // The peer moves the focus itself, by tabOrder() as it is then.
}

void Form::close()
{
    if (m_peer->window != nullptr)
        SendMessageW(m_peer->window, WM_CLOSE, 0, 0);
}

// The window is made when something outside the form first needs it: its first control, or
// whoever shows it. What the form was given before (caption, place, size, font) it is made with.
Form::Peer &Form::peer() const
{
    m_peer->ensureWindow();
    return *m_peer;
}
