/*
 * Gives each control a child window on its form and keeps its place, size and font in step with
 * the form's pixel density and scroll position. Designed bounds count at 96 pixels per inch:
 * placement() scales them and makes the font, create() makes the window from the result, and
 * layout() works it out again later and moves the window if it differs. Both read parent, so the
 * form fills that in first. Messages to a subclassed window reach its handler through guarded().
 */
#include "widgets/win32/Win32Control.h"

#include "widgets/win32/Win32Handles.h"
#include "widgets/win32/Win32Text.h"

#include <commctrl.h>

#include <cstdlib>
#include <utility>

namespace Win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);

// Windows 10 1607 and later; older systems and Wine's older releases lack it.
GetDpiForWindowFunction getDpiForWindow()
{
    // Looked up once, and a null result is kept too. Linked directly, the function would stop the
    // program from loading on systems that lack it.
    static const auto function = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        FARPROC found = user32 != nullptr ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(found));
    }();
    return function;
}

// One procedure serves every kind of control: the subclass id is the handler's address, and the
// reference data is the control.
LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data)
{
    auto *control = reinterpret_cast<Control::Peer *>(data);
    const auto handler = reinterpret_cast<SubclassHandler>(id);
    // The last message a window gets, so the handler never sees it. Clearing the handle keeps the
    // peer's destructor from destroying a window that is already gone.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, subclassProcedure, id);
        control->window = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return guarded([&] { return handler(*control, window, message, wParam, lParam); });
}

// The executable's icon resource 1 in the size the system asks for; an executable without one
// shows the system's. Shared: loaded once for every class that shows it, never destroyed.
HICON programIcon(int metricX, int metricY)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

} // namespace

LRESULT guarded(FunctionRef<LRESULT()> handler)
{
    // Without an application there is no guard, and none of the handlers run then: windows
    // are only destroyed after it has gone.
    Application *application = Application::running();
    if (application == nullptr)
        return handler();
    // Stays the answer to the message if callGuarded returns without the handler having finished.
    LRESULT result = 0;
    application->callGuarded([&] { result = handler(); });
    return result;
}

int dpiOf(HWND window)
{
    if (const auto function = getDpiForWindow(); function != nullptr && window != nullptr) {
        if (const UINT dpi = function(window); dpi != 0)
            return static_cast<int>(dpi);
    }
    // Reached for a null window too, as when a form sizes itself before its window exists: the
    // screen's density stands in.
    const WindowContext screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

int scaled(int length, int dpi)
{
    // MulDiv rounds to the nearest pixel and keeps a 64-bit product: 15 at 120 dpi is 18.75, so
    // 19.
    return MulDiv(length, dpi, 96);
}

OwnedFont createFont(std::u16string_view face, int height, int dpi)
{
    // A negative height is the characters' own height, a positive one the cell's; both scale.
    const int pixels = height < 0 ? -scaled(-height, dpi) : scaled(height, dpi);
    // LF_FACESIZE counts the terminating null, so at most 31 characters of the name are kept.
    const std::wstring name = toWide(face.substr(0, LF_FACESIZE - 1));
    return OwnedFont(CreateFontW(pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
}

KeyNavigation::Modifiers heldModifiers()
{
    // A negative state means the key is down, as of the message being handled rather than this
    // instant. The Windows key has no code common to both sides, so each is asked.
    return { GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
             GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0 };
}

KeyNavigation::Key navigationKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_TAB:
        return KeyNavigation::Key::Tab;
    case VK_LEFT:
        return KeyNavigation::Key::Left;
    case VK_RIGHT:
        return KeyNavigation::Key::Right;
    case VK_UP:
        return KeyNavigation::Key::Up;
    case VK_DOWN:
        return KeyNavigation::Key::Down;
    case VK_RETURN:
        return KeyNavigation::Key::Enter;
    case VK_SPACE:
        return KeyNavigation::Key::Space;
    default:
        return KeyNavigation::Key::Other;
    }
}

void registerWindowClass(const wchar_t *name, WNDPROC procedure, Cursor cursor, ClassIcon icon)
{
    // What is left zero counts: with no background brush the system erases nothing, and with no
    // cursor it sets none.
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    if (cursor == Cursor::Arrow)
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (icon == ClassIcon::Program) {
        windowClass.hIcon = programIcon(SM_CXICON, SM_CYICON);
        windowClass.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
    }
    windowClass.lpszClassName = name;
    // A second registration of the same name fails with ERROR_CLASS_ALREADY_EXISTS: the class
    // is there, as asked.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        std::abort();
}

void subclass(Control::Peer &control, SubclassHandler handler)
{
    // The control is held as a bare pointer, so it must outlive the window or destroy it first, as
    // its destructor does.
    SetWindowSubclass(control.window, subclassProcedure, reinterpret_cast<UINT_PTR>(handler),
                      reinterpret_cast<DWORD_PTR>(&control));
}

} // namespace Win32

Control::Peer::Peer(const Bounds &bounds, const Font &designedFont)
    : designed(bounds), face(designedFont.face), fontHeight(designedFont.height)
{ }

Control::Peer::~Peer()
{
    // The font is a member and is deleted only after this body, when the window no longer uses it.
    if (window != nullptr)
        DestroyWindow(window);
}

void Control::Peer::windowDestroyed()
{
    window = nullptr;
}

void Control::Peer::attach(HWND created)
{
    if (created == nullptr) {
        // Only a system out of resources fails to make a child window; nothing could be shown.
        std::abort();
    }
    window = created;
}

void Control::Peer::makeFont(int dpi)
{
    if (font != nullptr && m_fontDpi == dpi)
        return;
    // The window lets go of the old font before it is deleted.
    Win32::OwnedFont made = Win32::createFont(face, fontHeight, dpi);
    // FALSE asks for no redraw here; layout() invalidates the window after a change of font.
    if (window != nullptr)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), FALSE);
    font = std::move(made);
    m_fontDpi = dpi;
}

Bounds Control::Peer::placement(int dpi)
{
    makeFont(dpi);
    // Each value is rounded on its own: a width of 75 at 144 dpi is 112.5, so 113.
    return { Win32::scaled(designed.left, dpi), Win32::scaled(designed.top, dpi),
             Win32::scaled(designed.width, dpi), Win32::scaled(designed.height, dpi) };
}

HWND Control::Peer::create(DWORD extendedStyle, const wchar_t *className, const wchar_t *text,
                           DWORD style)
{
    const Bounds pixels = placement(parent.dpi);
    const POINT scroll = parent.scroll;
    HWND created = CreateWindowExW(extendedStyle, className, text, style, pixels.left - scroll.x,
                                   pixels.top - scroll.y, pixels.width, pixels.height,
                                   parent.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (created != nullptr) {
        // makeFont() could not send this, as window is not set until attach().
        SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        // Kept without the scroll offset, so extent() stays the same however far the form is
        // scrolled.
        m_placed = pixels;
    }
    return created;
}

void Control::Peer::layout(int dpi)
{
    // Must be asked before placement(), which makes the font and records its density; afterwards
    // the two would always agree.
    const bool fontChanged = font == nullptr || m_fontDpi != dpi;
    const Bounds pixels = placement(dpi);
    if (fontChanged)
        InvalidateRect(window, nullptr, TRUE);
    place(pixels);
}

void Control::Peer::place(const Bounds &pixels)
{
    RECT now {};
    GetWindowRect(window, &now);
    // The window's rectangle comes in screen coordinates, while SetWindowPos takes a child's place
    // in its parent's client area. Both corners are converted.
    MapWindowPoints(nullptr, parent.window, reinterpret_cast<POINT *>(&now), 2);
    const POINT scroll = parent.scroll;
    // A control placed at 120 on a form scrolled by 30 belongs at 90.
    const int left = pixels.left - scroll.x;
    const int top = pixels.top - scroll.y;
    m_placed = pixels;
    // Compared with where the window really is, not with the last m_placed, so a move made
    // elsewhere is noticed. An unchanged window is not redrawn.
    if (now.left == left && now.top == top && now.right - now.left == pixels.width
        && now.bottom - now.top == pixels.height)
        return;
    SetWindowPos(window, nullptr, left, top, pixels.width, pixels.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

bool Control::Peer::notified(WORD /*notification*/)
{
    // With false, the form passes the notification on to the system's default procedure.
    return false;
}

RECT Control::Peer::extent() const
{
    return { m_placed.left, m_placed.top, m_placed.left + m_placed.width,
             m_placed.top + m_placed.height };
}

bool Control::hasFocus() const
{
    const HWND window = controlPeer() != nullptr ? controlPeer()->window : nullptr;
    const HWND focus = GetFocus();
    // A control may hold windows of its own; focus in one of them counts as the control's.
    return window != nullptr && focus != nullptr && (focus == window || IsChild(window, focus));
}

bool Control::canTakeFocus() const
{
    const HWND window = controlPeer() != nullptr ? controlPeer()->window : nullptr;
    // IsWindowVisible also looks at the parents, so no control qualifies while its form is hidden.
    return window != nullptr && IsWindowVisible(window) && IsWindowEnabled(window);
}

void Control::takeFocus()
{
    if (controlPeer() != nullptr)
        SetFocus(controlPeer()->window);
}
