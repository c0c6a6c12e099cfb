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

int directionOf(HWND arrow)
{
    return GetDlgCtrlID(arrow) == IntegerSpinField::Peer::UpArrowId ? +1 : -1;
}

constexpr DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL;
constexpr DWORD editExtendedStyle = WS_EX_CLIENTEDGE;

// The arrows' places over the right edge of the edit box's client area, up above down.
std::pair<RECT, RECT> arrowPlaces(const RECT &client, int dpi)
{
    const int width = Win32::scaled(IntegerSpinField::Peer::ArrowWidth, dpi);
    const int height = client.bottom - client.top;
    const int upHeight = (height + 1) / 2;
    const int x = client.right - width;
    return { { x, client.top, client.right, client.top + upHeight },
             { x, client.top + upHeight, client.right, client.bottom } };
}

// Moves the arrow only where it is not yet: a move redraws it.
void placeArrow(HWND arrow, HWND form, const RECT &place)
{
    RECT now {};
    GetWindowRect(arrow, &now);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT *>(&now), 2);
    if (EqualRect(&now, &place))
        return;
    SetWindowPos(arrow, HWND_TOP, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOACTIVATE);
}

bool pointerOver(HWND arrow, LPARAM position)
{
    RECT client {};
    GetClientRect(arrow, &client);
    const POINT point { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
    return PtInRect(&client, point) != FALSE;
}

// The left mouse button on an arrow, read into the repeat machine. The class takes no double
// clicks today; should it, the second press of one is a press all the same.
LRESULT arrowMouse(IntegerSpinField::Peer &field, HWND arrow, UINT message, LPARAM lParam)
{
    const int direction = directionOf(arrow);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        field.repeat.press(direction);
        SetCapture(arrow);
        break;
    case WM_MOUSEMOVE:
        if (field.repeat.heldDirection() == direction)
            field.repeat.pointerMoved(pointerOver(arrow, lParam));
        break;
    default: // WM_LBUTTONUP
        if (field.repeat.heldDirection() == direction) {
            // Released before the capture goes, which would end the hold without a step.
            field.repeat.release(pointerOver(arrow, lParam));
            ReleaseCapture();
        }
        break;
    }
    return 0;
}

// What ends a hold other than the release: the capture taken away, the arrow hidden or disabled.
void arrowLost(IntegerSpinField::Peer &field, HWND arrow, UINT message, WPARAM wParam,
               LPARAM lParam)
{
    if (field.repeat.heldDirection() != directionOf(arrow))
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

void paintArrow(const IntegerSpinField::Peer &field, HWND arrow)
{
    const Win32::PaintContext paint(arrow);
    RECT client {};
    GetClientRect(arrow, &client);
    const int direction = directionOf(arrow);
    UINT state = direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
    if (field.repeat.isPushed(direction))
        state |= DFCS_PUSHED;
    DrawFrameControl(paint.get(), &client, DFC_SCROLL, state);
}

// An arrow button's window; what it does is the repeat machine's (widgets/ArrowRepeat.h).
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
        if (field.repeat.heldDirection() == directionOf(arrow))
            field.repeat.timerFired();
        else
            KillTimer(arrow, wParam);
        return 0;
    case WM_GETOBJECT:
        if (const auto object
            = Win32::accessibleObject(arrow, wParam, lParam,
                                      { directionOf(arrow) > 0 ? IntegerSpinField::UpArrowName
                                                               : IntegerSpinField::DownArrowName,
                                        Win32::Accessible::Role::PushButton }))
            return *object;
        break;
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
        arrowLost(field, arrow, message, wParam, lParam);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintArrow(field, arrow);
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
    // The arrows lie over the edit box's right edge as its siblings, above it, and it leaves
    // them out of its drawing. (As its children they would be painted over when the edit box
    // redraws itself on a change of focus.) Made before it, they are above it, each at its
    // place inside the edit box's frame.
    const Bounds pixels = placement(form.dpi);
    RECT client { pixels.left - form.scroll.x, pixels.top - form.scroll.y,
                  pixels.left - form.scroll.x + pixels.width,
                  pixels.top - form.scroll.y + pixels.height };
    RECT frame {};
    AdjustWindowRectEx(&frame, editStyle, FALSE, editExtendedStyle);
    client = { client.left - frame.left, client.top - frame.top, client.right - frame.right,
               client.bottom - frame.bottom };
    const auto [up, down] = arrowPlaces(client, form.dpi);
    for (const int id : { UpArrowId, DownArrowId }) {
        const RECT &place = id == UpArrowId ? up : down;
        HWND arrow = CreateWindowExW(0, arrowClass, L"", WS_CHILD | WS_VISIBLE, place.left,
                                     place.top, place.right - place.left, place.bottom - place.top,
                                     form.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     GetModuleHandleW(nullptr), this);
        (id == UpArrowId ? upArrow : downArrow) = arrow;
    }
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
    for (HWND arrow : { upArrow, downArrow }) {
        if (arrow != nullptr && IsWindow(arrow)) {
            SetWindowLongPtrW(arrow, GWLP_USERDATA, 0);
            DestroyWindow(arrow);
        }
    }
}

void IntegerSpinField::Peer::layout(int dpi)
{
    Win32::ControlWindow::layout(dpi);
    layoutArrows();
}

void IntegerSpinField::Peer::layoutArrows()
{
    if (window == nullptr || upArrow == nullptr || downArrow == nullptr)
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
    const auto [up, down] = arrowPlaces(client, form.dpi);
    placeArrow(upArrow, form.window, up);
    placeArrow(downArrow, form.window, down);
}

HWND IntegerSpinField::Peer::arrowWindow(int direction) const
{
    return direction > 0 ? upArrow : downArrow;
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
    for (HWND arrow : { upArrow, downArrow })
        KillTimer(arrow, RepeatTimer);
}

void IntegerSpinField::Peer::showArrowPushed(int direction, bool /*pushed*/)
{
    InvalidateRect(arrowWindow(direction), nullptr, FALSE);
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
