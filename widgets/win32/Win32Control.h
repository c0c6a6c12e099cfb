#pragma once

#include "widgets/Application.h"
#include "widgets/Form.h"
#include "widgets/KeyNavigation.h"

#include "widgets/win32/Win32Api.h"

#include <functional>
#include <string>
#include <string_view>

namespace Win32 {

// Calls handler through the running application's guard. No C++ exception may leave a window
// procedure: the system's frames between it and the message loop cannot be unwound. Every
// window procedure here hands its whole work to this.
LRESULT guarded(const std::function<LRESULT()> &handler);
// The application guarded() calls through; nullptr before and after it runs.
void setGuardingApplication(Application *application);
Application *guardingApplication();

// The pixels per inch the window is shown at; 96 where the system cannot tell.
int dpiOf(HWND window);
// A length laid out at 96 pixels per inch, at dpi.
int scaled(int length, int dpi);
HFONT createFont(std::u16string_view face, int height, int dpi);

// Registers this program's window class name with procedure; asked again, leaves it as it is.
// Without its class no window of the kind can be made: the program ends.
enum class Cursor { None, Arrow };
void registerWindowClass(const wchar_t *name, WNDPROC procedure, Cursor cursor);

KeyNavigation::Modifiers heldModifiers();
KeyNavigation::Key navigationKey(WPARAM virtualKey);

// What a form knows of each control on it: its window, its designed place and its font.
class ControlWindow
{
public:
    ControlWindow(Form::Peer &form, const Bounds &designed, const Font &font);
    ControlWindow(const ControlWindow &) = delete;
    ControlWindow &operator=(const ControlWindow &) = delete;
    virtual ~ControlWindow();

    // Makes the font for dpi and places the window, scrolled by the form's scroll position;
    // leaves what is already so as it is.
    virtual void layout(int dpi);
    // Where the control goes at dpi, in the unscrolled client area, with font made for dpi.
    virtual Bounds placement(int dpi);
    // Where the control lies in the unscrolled client area, in pixels at the current density.
    RECT extent() const;

    Form::Peer &form;
    HWND window = nullptr;
    Bounds designed;
    std::u16string face;
    int fontHeight = 0;
    HFONT font = nullptr;

protected:
    void place(const Bounds &pixels);
    // Makes the control's window of the class, with its font, at its place and size: made
    // at 0,0 and placed afterwards, it would be moved, sized and drawn twice.
    HWND create(DWORD extendedStyle, const wchar_t *className, const wchar_t *text, DWORD style);
    // Attaches the window, already created, and lays it out.
    void attach(HWND created);

private:
    // Makes the font for dpi, unless it is made already.
    void makeFont(int dpi);

    Bounds m_placed;
    int m_fontDpi = 0;
};

// The window procedure a control window is subclassed with: comctl32 passes the control.
using SubclassHandler
    = LRESULT (*)(ControlWindow &control, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void subclass(ControlWindow &control, SubclassHandler handler);

} // namespace Win32
