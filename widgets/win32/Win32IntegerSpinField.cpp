#include "widgets/win32/Win32Peers.h"

#include "widgets/win32/Win32Accessible.h"
#include "widgets/win32/Win32Handles.h"
#include "widgets/win32/Win32Text.h"

#include <windowsx.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr wchar_t arrowClass[] = L"GgtSpinArrow";

bool isHighSurrogate(WPARAM character)
{
    return character >= 0xD800 && character <= 0xDBFF;
}

bool isLowSurrogate(WPARAM character)
{
    return character >= 0xDC00 && character <= 0xDFFF;
}

POINT pointOf(LPARAM position)
{
    return { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
}

// The arrow under a point of the arrows' window: the upper half is up, the lower half down.
int directionOf(const IntegerSpinField::Peer &field, LPARAM position)
{
    const RECT up = field.arrowPlace(+1);
    return PtInRect(&up, pointOf(position)) != FALSE ? +1 : -1;
}

constexpr DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL;
constexpr DWORD editExtendedStyle = WS_EX_CLIENTEDGE;

// The arrows' place over the right edge of the edit box's client area.
RECT arrowsPlace(const RECT &client, int dpi)
{
    const int width = Win32::scaled(IntegerSpinField::Peer::ArrowWidth, dpi);
    return { client.right - width, client.top, client.right, client.bottom };
}

// Moves the arrows only where they are not yet: a move redraws them.
void placeArrows(HWND arrows, HWND form, const RECT &place)
{
    RECT now {};
    GetWindowRect(arrows, &now);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT *>(&now), 2);
    if (EqualRect(&now, &place))
        return;
    SetWindowPos(arrows, HWND_TOP, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOACTIVATE);
}

// Whether the pointer is over the arrow's own half: over the other it is off the arrow.
bool pointerOver(const IntegerSpinField::Peer &field, int direction, LPARAM position)
{
    const RECT place = field.arrowPlace(direction);
    return PtInRect(&place, pointOf(position)) != FALSE;
}

// The left mouse button on an arrow, read into the repeat machine. The class takes no double
// clicks today; should it, the second press of one is a press all the same.
LRESULT arrowMouse(IntegerSpinField::Peer &field, HWND arrows, UINT message, LPARAM lParam)
{
    const int held = field.repeat.heldDirection();
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        field.repeat.press(directionOf(field, lParam));
        SetCapture(arrows);
        break;
    case WM_MOUSEMOVE:
        if (held != 0)
            field.repeat.pointerMoved(pointerOver(field, held, lParam));
        break;
    default: // WM_LBUTTONUP
        if (held != 0) {
            // Released before the capture goes, which would end the hold without a step.
            field.repeat.release(pointerOver(field, held, lParam));
            ReleaseCapture();
        }
        break;
    }
    return 0;
}

// What ends a hold other than the release: the capture taken away, the arrows hidden or
// disabled.
void arrowLost(IntegerSpinField::Peer &field, HWND arrow, UINT message, WPARAM wParam,
               LPARAM lParam)
{
    if (field.repeat.heldDirection() == 0)
        return;
    if (message == WM_CAPTURECHANGED) {
        if (reinterpret_cast<HWND>(lParam) != arrow)
            field.repeat.cancel();
        return;
    }
    if (wParam == FALSE) {
        field.repeat.cancel();
        if (GetCapture() == arrow)
            ReleaseCapture();
    }
}

void paintArrows(const IntegerSpinField::Peer &field, HWND arrows)
{
    const Win32::PaintContext paint(arrows);
    for (const int direction : { +1, -1 }) {
        RECT place = field.arrowPlace(direction);
        UINT state = direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
        if (field.repeat.isPushed(direction))
            state |= DFCS_PUSHED;
        DrawFrameControl(paint.get(), &place, DFC_SCROLL, state);
    }
}

// The arrows' window; what they do is the repeat machine's (widgets/ArrowRepeat.h).
LRESULT arrowMessage(IntegerSpinField::Peer &field, HWND arrow, UINT message, WPARAM wParam,
                     LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return arrowMouse(field, arrow, message, lParam);
    case WM_TIMER:
        if (wParam != IntegerSpinField::Peer::RepeatTimer)
            break;
        if (field.repeat.heldDirection() != 0)
            field.repeat.timerFired();
        else
            KillTimer(arrow, wParam);
        return 0;
    case WM_GETOBJECT: {
        // The window is the field's spin button, each arrow a push button inside it.
        const Win32::Accessible::Element elements[] = {
            { IntegerSpinField::UpArrowName, Win32::Accessible::Role::PushButton,
              field.arrowPlace(+1) },
            { IntegerSpinField::DownArrowName, Win32::Accessible::Role::PushButton,
              field.arrowPlace(-1) },
        };
        if (const auto object = Win32::accessibleObject(
                arrow, wParam, lParam,
                { field.accessibleName, Win32::Accessible::Role::SpinButton, elements }))
            return *object;
        break;
    }
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
        arrowLost(field, arrow, message, wParam, lParam);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintArrows(field, arrow);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(arrow, message, wParam, lParam);
}

LRESULT CALLBACK arrowProcedure(HWND arrow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(arrow, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto *field
        = reinterpret_cast<IntegerSpinField::Peer *>(GetWindowLongPtrW(arrow, GWLP_USERDATA));
    if (field == nullptr || message == WM_NCDESTROY)
        return DefWindowProcW(arrow, message, wParam, lParam);
    return Win32::guarded([&] { return arrowMessage(*field, arrow, message, wParam, lParam); });
}

// The edit box's keys and characters before its own.
LRESULT fieldHandler(Win32::ControlWindow &control, HWND window, UINT message, WPARAM wParam,
                     LPARAM lParam)
{
    auto &field = static_cast<IntegerSpinField::Peer &>(control);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            field.step(wParam == VK_UP ? +1 : -1);
            return 0;
        }
        if (const KeyNavigation::Action action
            = KeyNavigation::formKey(Win32::navigationKey(wParam), Win32::heldModifiers());
            action != KeyNavigation::Action::None && field.form.moveFocus(action))
            return 0;
        break;
    case WM_CHAR:
        // Ctrl's combinations (copy, paste, select all, undo) come as control characters and
        // pass; Tab has moved the focus already.
        if (wParam == L'\t')
            return 0;
        if (field.droppingLowSurrogate && isLowSurrogate(wParam)) {
            field.droppingLowSurrogate = false;
            return 0;
        }
        field.droppingLowSurrogate = false;
        if (const char16_t character = static_cast<char16_t>(wParam);
            field.typedCharactersKept({ &character, 1 }).empty()) {
            field.droppingLowSurrogate = isHighSurrogate(wParam);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The edit box gives itself the focus while it handles the press.
        field.focusSelection.textPressBegins();
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        field.focusSelection.textPressEnds();
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (field.focusSelection.focusReceived(FocusSelection::Cause::Other))
            field.selectAllText();
        field.form.ensureVisible(window);
        return result;
    }
    case WM_KILLFOCUS:
        field.droppingLowSurrogate = false;
        field.focusSelection.focusLost();
        break;
    case WM_GETOBJECT:
        // The edit box's own role (editable text) and value (its text), and the field's name.
        if (const auto object
            = Win32::accessibleObject(window, wParam, lParam, { field.accessibleName }))
            return *object;
        break;
    case WM_SIZE:
    case WM_MOVE: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        field.layoutArrows();
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

IntegerSpinField::Peer::Peer(Form &owner, const Bounds &bounds, const Font &textFont)
    : Win32::ControlWindow(owner.peer(), bounds, textFont)
{
    Win32::registerWindowClass(arrowClass, arrowProcedure, Win32::Cursor::Arrow);
    // The arrows lie over the edit box's right edge as its sibling, above it, and it leaves
    // them out of its drawing. (As its child they would be painted over when the edit box
    // redraws itself on a change of focus.) Made before it, they are above it, at their place
    // inside the edit box's frame.
    const Bounds pixels = placement(form.dpi);
    RECT client { pixels.left - form.scroll.x, pixels.top - form.scroll.y,
                  pixels.left - form.scroll.x + pixels.width,
                  pixels.top - form.scroll.y + pixels.height };
    RECT frame {};
    AdjustWindowRectEx(&frame, editStyle, FALSE, editExtendedStyle);
    client = { client.left - frame.left, client.top - frame.top, client.right - frame.right,
               client.bottom - frame.bottom };
    const RECT place = arrowsPlace(client, form.dpi);
    arrows = CreateWindowExW(0, arrowClass, L"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, form.window,
                             nullptr, GetModuleHandleW(nullptr), this);
    HWND edit = create(editExtendedStyle, L"EDIT", L"", editStyle);
    if (edit == nullptr)
        std::abort();
    // No length limit: the edit box's default stops at 32767 characters.
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    window = edit;
    Win32::subclass(*this, fieldHandler);
    attach(edit);
    setValue(0);
}

IntegerSpinField::Peer::~Peer()
{
    // The arrows go before the edit box; their procedure must not find this peer afterwards.
    if (arrows != nullptr) {
        SetWindowLongPtrW(arrows, GWLP_USERDATA, 0);
        DestroyWindow(arrows);
    }
}

void IntegerSpinField::Peer::windowDestroyed()
{
    Win32::ControlWindow::windowDestroyed();
    arrows = nullptr;
}

void IntegerSpinField::Peer::layout(int dpi)
{
    Win32::ControlWindow::layout(dpi);
    layoutArrows();
}

void IntegerSpinField::Peer::layoutArrows()
{
    if (window == nullptr || arrows == nullptr)
        return;
    const int width = Win32::scaled(ArrowWidth, form.dpi);
    // Setting the font resets the margins: the text keeps clear of the arrows, and starts
    // as close to the frame as a line edit's does.
    SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(Win32::scaled(2, form.dpi), width));
    // The edit box's client area, inside its frame, in the form's client coordinates.
    RECT client {};
    GetClientRect(window, &client);
    MapWindowPoints(window, form.window, reinterpret_cast<POINT *>(&client), 2);
    placeArrows(arrows, form.window, arrowsPlace(client, form.dpi));
}

HWND IntegerSpinField::Peer::arrowWindow(int /*direction*/) const
{
    return arrows;
}

RECT IntegerSpinField::Peer::arrowPlace(int direction) const
{
    RECT client {};
    GetClientRect(arrows, &client);
    const LONG upHeight = (client.bottom + 1) / 2;
    if (direction > 0)
        return { 0, 0, client.right, upHeight };
    return { 0, upHeight, client.right, client.bottom };
}

std::u16string IntegerSpinField::Peer::readText() const
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return fromWide(text);
}

void IntegerSpinField::Peer::writeText(std::u16string_view text)
{
    const std::wstring wide = toWide(text);
    SetWindowTextW(window, wide.c_str());
    const auto end = static_cast<WPARAM>(wide.size());
    SendMessageW(window, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void IntegerSpinField::Peer::selectAllText()
{
    SendMessageW(window, EM_SETSEL, 0, -1);
}

char16_t IntegerSpinField::Peer::decimalSeparator() const
{
    // A separator of more than one character cannot be typed as one.
    wchar_t separator[8] {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 2)
        return static_cast<char16_t>(separator[0]);
    return 0;
}

void IntegerSpinField::Peer::focusField()
{
    if (GetFocus() != window)
        SetFocus(window);
}

void IntegerSpinField::Peer::stepField(int direction)
{
    step(direction);
}

// The timer ticks at the held arrow, whose window has the mouse capture.
void IntegerSpinField::Peer::startRepeatTimer(int intervalMs)
{
    SetTimer(arrowWindow(repeat.heldDirection()), RepeatTimer, static_cast<UINT>(intervalMs),
             nullptr);
}

void IntegerSpinField::Peer::stopRepeatTimer()
{
    KillTimer(arrows, RepeatTimer);
}

void IntegerSpinField::Peer::showArrowPushed(int direction, bool /*pushed*/)
{
    const RECT place = arrowPlace(direction);
    InvalidateRect(arrows, &place, FALSE);
}

IntegerSpinField::IntegerSpinField(Form &owner, std::string name, const Bounds &bounds,
                                   const Font &font)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(owner, bounds, font))
{
    setControlPeer(*m_peer);
    m_peer->accessibleName = accessibleName();
}

IntegerSpinField::~IntegerSpinField() = default;

IntegerSpinField::Editor &IntegerSpinField::editor() const
{
    return *m_peer;
}

IntegerSpinField::Peer &IntegerSpinField::peer() const
{
    return *m_peer;
}
