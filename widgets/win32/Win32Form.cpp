#include "widgets/win32/Win32Form.h"
#include "widgets/win32/Win32Peers.h"

#include "widgets/win32/Win32Text.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr wchar_t formClass[] = L"GgtForm";

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        auto *peer = static_cast<Form::Peer *>(creation->lpCreateParams);
        peer->window = window;
        peer->scrolled.attach(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto *peer = reinterpret_cast<Form::Peer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (peer == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        peer->window = nullptr;
        peer->scrolled.attach(nullptr);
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
    for (Control::Peer *control : controls)
        control->windowDestroyed();
}

bool Form::Peer::isMainForm() const
{
    const Application *application = Application::running();
    return application != nullptr && application->mainForm() == &owner;
}

void Form::Peer::adopt(Control::Peer &control)
{
    controls.push_back(&control);
    control.parent = controlParent();
    control.form = &owner;
    control.makeWindow();
    control.layout(dpi);
    scrolled.updateScrollBarsWhenShown();
}

void Form::Peer::forget(Control::Peer &control)
{
    std::erase(controls, &control);
    if (lastFocus == control.window)
        lastFocus = nullptr;
}

Win32::Parent Form::Peer::controlParent()
{
    return { window, dpi, scrolled.position(),
             [this](HWND child) { scrolled.ensureVisible(child); } };
}

void Form::Peer::handDown()
{
    for (Control::Peer *control : controls)
        control->parent = controlParent();
}

void Form::Peer::applyDpi(int newDpi)
{
    scrolled.scrollTo(0, 0);
    dpi = newDpi;
    if (!fontFace.empty())
        font = Win32::createFont(fontFace, fontHeight, dpi);
    handDown();
    for (Control::Peer *control : controls)
        control->layout(dpi);
    scrolled.updateScrollBarsWhenShown();
    InvalidateRect(window, nullptr, TRUE);
}

void Form::Peer::placeWindow()
{
    if (!hasBounds || window == nullptr)
        return;
    SetWindowPos(window, nullptr, outer.left, outer.top, Win32::scaled(outer.width, dpi),
                 Win32::scaled(outer.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Peer::restoreFocus()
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
        if (LRESULT result = 0; scrolled.handle(message, wParam, lParam, dpi, result))
            return result;
        return DefWindowProcW(window, message, wParam, lParam);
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

SIZE Form::Peer::controlsExtent() const
{
    SIZE reach { 0, 0 };
    for (const Control::Peer *control : controls) {
        const RECT extent = control->extent();
        reach.cx = std::max(reach.cx, extent.right);
        reach.cy = std::max(reach.cy, extent.bottom);
    }
    return reach;
}

Control::Peer *Form::Peer::controlOf(HWND control) const
{
    const auto found = std::find_if(controls.begin(), controls.end(), [control](const auto *known) {
        return known->window == control;
    });
    return found != controls.end() ? *found : nullptr;
}

LRESULT Form::Peer::commandMessage(WPARAM wParam, LPARAM lParam)
{
    // A control's notification goes back to the control it came from, which handles its own.
    if (Control::Peer *control = controlOf(reinterpret_cast<HWND>(lParam));
        control != nullptr && control->notified(HIWORD(wParam)))
        return 0;
    return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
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
            restoreFocus();
        return 0;
    }
    if (message == WM_SETFOCUS) {
        restoreFocus();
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

void Form::adoptControl(Control &control)
{
    if (Control::Peer *made = control.controlPeer())
        peer().adopt(*made);
}

void Form::releaseControl(Control &control)
{
    if (Control::Peer *made = control.controlPeer())
        m_peer->forget(*made);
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
