#include "widgets/win32/Win32IntegerSpinField.h"

#include "widgets/FieldText.h"
#include "widgets/win32/Win32Accessible.h"
#include "widgets/win32/Win32Handles.h"
#include "widgets/win32/Win32Text.h"

#include <commctrl.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL;
constexpr DWORD editExtendedStyle = WS_EX_CLIENTEDGE;

bool isHighSurrogate(WPARAM character)
{
    return character >= 0xD800 && character <= 0xDBFF;
}

bool isLowSurrogate(WPARAM character)
{
    return character >= 0xDC00 && character <= 0xDFFF;
}

// The clipboard's text, if it holds one.
std::optional<std::wstring> clipboardText(HWND window)
{
    if (!OpenClipboard(window))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto *characters = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

POINT pointOf(LPARAM position)
{
    return { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
}

// A point on the screen in the edit box's client coordinates, the arrows' own.
POINT clientPointOf(HWND edit, LPARAM screenPosition)
{
    POINT point = pointOf(screenPosition);
    ScreenToClient(edit, &point);
    return point;
}

// The arrow under a point in client coordinates, 0 for none.
int arrowAt(const IntegerSpinField::Peer &field, POINT point)
{
    for (const int direction : { +1, -1 }) {
        const RECT place = field.arrowPlace(direction);
        if (PtInRect(&place, point) != FALSE)
            return direction;
    }
    return 0;
}

// What the edit box answers WM_NCHITTEST with over the arrows: anything but its client area,
// where it would show the I-beam and start a selection. It is what the system answers for the
// frame around the strip, whose press does nothing of its own in an edit box.
constexpr LRESULT arrowHit = HTBORDER;

// Takes the arrows' strip off the right of the client area that the default left inside the
// frame.
void takeArrowStrip(IntegerSpinField::Peer &field, RECT &client)
{
    field.stripWanted = Win32::scaled(IntegerSpinField::ArrowWidth, field.parent.dpi);
    const LONG room = std::max<LONG>(client.right - client.left, 0);
    field.stripWidth = static_cast<int>(std::min<LONG>(field.stripWanted, room));
    client.right -= field.stripWidth;
}

// Draws both arrows into a context of the whole edit box, frame and all.
void paintArrows(const IntegerSpinField::Peer &field, HDC windowContext)
{
    // The client area's corner in window coordinates.
    RECT outer {};
    GetWindowRect(field.window, &outer);
    POINT corner { 0, 0 };
    ClientToScreen(field.window, &corner);
    for (const int direction : { +1, -1 }) {
        RECT place = field.arrowPlace(direction);
        OffsetRect(&place, corner.x - outer.left, corner.y - outer.top);
        UINT state = direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
        if (field.repeat.isPushed(direction))
            state |= DFCS_PUSHED;
        DrawFrameControl(windowContext, &place, DFC_SCROLL, state);
    }
}

// Whether the pointer, in client coordinates, is over the arrow's own half: over the other it
// is off the arrow.
bool pointerOver(const IntegerSpinField::Peer &field, int direction, LPARAM position)
{
    const RECT place = field.arrowPlace(direction);
    return PtInRect(&place, pointOf(position)) != FALSE;
}

// A left press over an arrow, with the point on the screen, starts a hold: the mouse comes to
// the edit box from here on as client input, which arrowMouse takes while the hold is on. The
// second press of a double-click is a press all the same. false where the press is not on an
// arrow.
bool arrowPressed(IntegerSpinField::Peer &field, WPARAM hit, LPARAM screenPosition)
{
    if (static_cast<LRESULT>(hit) != arrowHit)
        return false;
    const int direction = arrowAt(field, clientPointOf(field.window, screenPosition));
    if (direction == 0)
        return false;
    field.repeat.press(direction);
    SetCapture(field.window);
    return true;
}

// The captured mouse during a hold, read into the repeat machine; false where no hold is on
// and the message is the edit box's.
bool arrowMouse(IntegerSpinField::Peer &field, UINT message, LPARAM lParam)
{
    const int held = field.repeat.heldDirection();
    if (held == 0)
        return false;
    if (message == WM_MOUSEMOVE) {
        field.repeat.pointerMoved(pointerOver(field, held, lParam));
        return true;
    }
    // WM_LBUTTONUP: released before the capture goes, which would end the hold without a step.
    field.repeat.release(pointerOver(field, held, lParam));
    if (GetCapture() == field.window)
        ReleaseCapture();
    return true;
}

// What ends a hold other than the release: the capture taken away, the field hidden or
// disabled.
void arrowLost(IntegerSpinField::Peer &field, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (field.repeat.heldDirection() == 0)
        return;
    if (message == WM_CAPTURECHANGED) {
        if (reinterpret_cast<HWND>(lParam) != field.window)
            field.repeat.cancel();
        return;
    }
    if (wParam == FALSE) {
        field.repeat.cancel();
        if (GetCapture() == field.window)
            ReleaseCapture();
    }
}

// The arrows' messages to the edit box, before its own; false for what is the edit box's.
bool arrowMessage(IntegerSpinField::Peer &field, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT &result)
{
    HWND edit = field.window;
    switch (message) {
    case WM_NCCALCSIZE: {
        result = DefSubclassProc(edit, message, wParam, lParam);
        // With wParam TRUE the first rectangle is the new client area; either way it comes
        // first.
        takeArrowStrip(field, *reinterpret_cast<RECT *>(lParam));
        return true;
    }
    case WM_NCPAINT: {
        result = DefSubclassProc(edit, message, wParam, lParam);
        const Win32::WindowContext context(edit, Win32::WindowContext::Area::Whole);
        paintArrows(field, context.get());
        return true;
    }
    case WM_NCHITTEST:
        if (arrowAt(field, clientPointOf(edit, lParam)) == 0)
            return false;
        result = arrowHit;
        return true;
    case WM_SETCURSOR:
        // Over the arrows, and over the frame as everywhere: the arrow, not the class's I-beam.
        if (reinterpret_cast<HWND>(wParam) != edit || LOWORD(lParam) != arrowHit)
            return false;
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        result = TRUE;
        return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        result = 0;
        return arrowPressed(field, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        result = 0;
        return arrowMouse(field, message, lParam);
    case WM_TIMER:
        if (wParam != IntegerSpinField::Peer::RepeatTimer)
            return false;
        if (field.repeat.heldDirection() != 0)
            field.repeat.timerFired();
        else
            KillTimer(edit, wParam);
        result = 0;
        return true;
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
        // The edit box sees these too.
        arrowLost(field, message, wParam, lParam);
        return false;
    default:
        return false;
    }
}

// The edit box's keys and characters before its own.
LRESULT fieldHandler(Control::Peer &control, HWND window, UINT message, WPARAM wParam,
                     LPARAM lParam)
{
    auto &field = static_cast<IntegerSpinField::Peer &>(control);
    if (LRESULT result = 0; arrowMessage(field, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (KeyNavigation::fieldKey(Win32::navigationKey(wParam), Win32::heldModifiers())) {
        case KeyNavigation::FieldAction::StepUp:
            field.step(+1);
            return 0;
        case KeyNavigation::FieldAction::StepDown:
            field.step(-1);
            return 0;
        case KeyNavigation::FieldAction::DropTyped:
            field.typedCharactersKept(u"\r");
            return 0;
        case KeyNavigation::FieldAction::Swallow:
            return 0;
        case KeyNavigation::FieldAction::EditBox:
            break;
        }
        if (const KeyNavigation::Action action
            = KeyNavigation::formKey(Win32::navigationKey(wParam), Win32::heldModifiers());
            action != KeyNavigation::Action::None && field.form->moveFocus(action))
            return 0;
        break;
    case WM_CHAR:
        // Ctrl's combinations (copy, paste, select all, undo) come as control characters and
        // pass. Tab has moved the focus already, and Enter's characters, a carriage return or
        // with Ctrl a line feed, were decided on its key.
        if (wParam == L'\t' || wParam == L'\r' || wParam == L'\n')
            return 0;
        // A character typed with the Windows key held is the system's command, never typing.
        if (Win32::heldModifiers().meta)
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
    case WM_PASTE:
        // Every way of pasting comes here: the keys and the context menu's entry.
        if (const std::optional<std::wstring> text = clipboardText(window)) {
            const std::wstring line = toWide(FieldText::pastedText(fromWide(*text)));
            SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
        }
        return 0;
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
        field.parent.bringIntoView(window);
        return result;
    }
    case WM_KILLFOCUS:
        field.droppingLowSurrogate = false;
        field.focusSelection.focusLost();
        break;
    case WM_GETOBJECT: {
        // The edit box's own role (editable text) and value (its text), the field's name, and
        // the arrows as push buttons inside it.
        const Win32::Accessible::Element arrows[] = {
            { IntegerSpinField::UpArrowName, Win32::Accessible::Role::PushButton,
              field.arrowPlace(+1) },
            { IntegerSpinField::DownArrowName, Win32::Accessible::Role::PushButton,
              field.arrowPlace(-1) },
        };
        if (const auto object = Win32::accessibleObject(
                window, wParam, lParam,
                { field.accessibleName, Win32::Accessible::Role::System, arrows }))
            return *object;
        break;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

IntegerSpinField::Peer::Peer(const Bounds &bounds, const Font &textFont)
    : Control::Peer(bounds, textFont)
{ }

void IntegerSpinField::Peer::makeWindow()
{
    HWND edit = create(editExtendedStyle, L"EDIT", L"", editStyle);
    if (edit == nullptr)
        std::abort();
    // No length limit: the edit box's default stops at 32767 characters.
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    window = edit;
    Win32::subclass(*this, fieldHandler);
    // The layout takes the arrows' strip off the client area, which the edit box was made
    // with before it was subclassed.
    attach(edit);
    setValue(0);
}

void IntegerSpinField::Peer::layout(int dpi)
{
    Control::Peer::layout(dpi);
    layoutArrows();
}

void IntegerSpinField::Peer::layoutArrows()
{
    if (window == nullptr)
        return;
    // Setting the font resets the margins: the text starts as close to the frame as a line
    // edit's does, and ends where the client area ends, at the arrows.
    SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(Win32::scaled(2, parent.dpi), 0));
    // A new size has taken the strip at the form's density already; the first layout, or one
    // at a new density that leaves the size, takes it here.
    if (stripWanted != Win32::scaled(ArrowWidth, parent.dpi))
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT IntegerSpinField::Peer::arrowPlace(int direction) const
{
    RECT client {};
    GetClientRect(window, &client);
    const LONG upHeight = (client.bottom + 1) / 2;
    const LONG left = client.right;
    const LONG right = client.right + stripWidth;
    if (direction > 0)
        return { left, 0, right, upHeight };
    return { left, upHeight, right, client.bottom };
}

RECT IntegerSpinField::Peer::arrowOnScreen(int direction) const
{
    RECT place = arrowPlace(direction);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&place), 2);
    return place;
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

// The timer ticks at the edit box, which has the mouse capture while an arrow is held.
void IntegerSpinField::Peer::startRepeatTimer(int intervalMs)
{
    SetTimer(window, RepeatTimer, static_cast<UINT>(intervalMs), nullptr);
}

void IntegerSpinField::Peer::stopRepeatTimer()
{
    KillTimer(window, RepeatTimer);
}

// Drawn at once, and only the arrows: invalidated, the frame would wait for the edit box's next
// WM_PAINT and be drawn whole.
void IntegerSpinField::Peer::showArrowPushed(int /*direction*/, bool /*pushed*/)
{
    const Win32::WindowContext context(window, Win32::WindowContext::Area::Whole);
    paintArrows(*this, context.get());
}

IntegerSpinField::IntegerSpinField(std::string name, const Bounds &bounds, const Font &font)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(bounds, font))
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
