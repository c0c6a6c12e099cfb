#pragma once

#include "widgets/Application.h"
#include "widgets/Form.h"
#include "widgets/FunctionRef.h"
#include "widgets/KeyNavigation.h"

#include "widgets/win32/Win32Api.h"
#include "widgets/win32/Win32Handles.h"

#include <functional>
#include <string>
#include <string_view>

namespace Win32 {

// Calls handler through the running application's guard. No C++ exception may leave a window
// procedure: the system's frames between it and the message loop cannot be unwound. Every
// window procedure here hands its whole work to this; taking it costs no allocation, which
// could throw before the guard is there.
LRESULT guarded(FunctionRef<LRESULT()> handler);

// The pixels per inch the window is shown at; 96 where the system cannot tell.
int dpiOf(HWND window);
// A length laid out at 96 pixels per inch, at dpi.
int scaled(int length, int dpi);
OwnedFont createFont(std::u16string_view face, int height, int dpi);

// Registers this program's window class name with procedure; asked again, leaves it as it is.
// Without its class no window of the kind can be made: the program ends. A class with the
// program's icon gives it to each of its windows from the start: the caption, the taskbar and
// the task switcher read it there, and no window needs it set afterwards.
enum class Cursor { None, Arrow };
enum class ClassIcon { None, Program };
void registerWindowClass(const wchar_t *name, WNDPROC procedure, Cursor cursor,
                         ClassIcon icon = ClassIcon::None);

// What a control's window needs of the form it is on, which the form hands down as it takes
// the control and whenever it changes: the form's window, its pixel density, how far its client
// area is scrolled, and how to scroll it to show a child.
struct Parent
{
    HWND window = nullptr;
    int dpi = 96;
    POINT scroll { 0, 0 };
    std::function<void(HWND)> bringIntoView;
};

KeyNavigation::Modifiers heldModifiers();
KeyNavigation::Key navigationKey(WPARAM virtualKey);

} // namespace Win32

// Win32's control base, what a form knows of each control on it: its window, its designed
// place and its font.
struct Control::Peer
{
    Peer(const Bounds &designed, const Font &font);
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    virtual ~Peer();

    // Makes the control's window on parent's, once the form has taken the control.
    virtual void makeWindow() = 0;
    // Makes the font for dpi and places the window, scrolled by the form's scroll position;
    // leaves what is already so as it is.
    virtual void layout(int dpi);
    // Where the control goes at dpi, in the unscrolled client area, with font made for dpi.
    virtual Bounds placement(int dpi);
    // Where the control lies in the unscrolled client area, in pixels at the current density.
    RECT extent() const;
    // A notification its window sent the form in a WM_COMMAND, handed back to the control;
    // returns whether the control handled it. None does by default.
    virtual bool notified(WORD notification);
    // The form's window has gone, and with it this control's windows.
    virtual void windowDestroyed();

    // What the form hands down: its own state, and itself for the keys that walk its tab order.
    Win32::Parent parent;
    Form *form = nullptr;
    HWND window = nullptr;
    Bounds designed;
    std::u16string face;
    int fontHeight = 0;
    Win32::OwnedFont font;

protected:
    void place(const Bounds &pixels);
    // Makes the control's window of the class, with its font, at its place and size: made
    // at 0,0 and placed afterwards, it would be moved, sized and drawn twice.
    HWND create(DWORD extendedStyle, const wchar_t *className, const wchar_t *text, DWORD style);
    // Attaches the window, already created; the form lays it out.
    void attach(HWND created);

private:
    // Makes the font for dpi, unless it is made already.
    void makeFont(int dpi);

    Bounds m_placed;
    int m_fontDpi = 0;
};

namespace Win32 {

// The window procedure a control window is subclassed with: comctl32 passes the control.
using SubclassHandler
    = LRESULT (*)(Control::Peer &control, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void subclass(Control::Peer &control, SubclassHandler handler);

} // namespace Win32
