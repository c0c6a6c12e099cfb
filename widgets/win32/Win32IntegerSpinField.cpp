#include "widgets/win32/Win32Peers.h"

#include "widgets/Beep.h"
#include "widgets/FieldText.h"
#include "widgets/win32/Win32Text.h"

#include <windowsx.h>

#include <cstdlib>

namespace {

constexpr wchar_t arrowClass[] = L"GgtSpinArrow";

// The user's decimal separator, as the field's typing filter lets it through; a separator of
// more than one character cannot be typed as one, so none is.
char16_t decimalSeparator()
{
    wchar_t separator[8] {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 2)
        return static_cast<char16_t>(separator[0]);
    return 0;
}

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

void startRepeat(IntegerSpinField::Peer &field, HWND arrow, int elapse)
{
    field.repeatElapse = elapse;
    SetTimer(arrow, IntegerSpinField::Peer::RepeatTimer, static_cast<UINT>(elapse), nullptr);
}

void stopRepeat(IntegerSpinField::Peer &field, HWND arrow)
{
    KillTimer(arrow, IntegerSpinField::Peer::RepeatTimer);
    field.repeatElapse = 0;
    field.heldArrow = nullptr;
    field.pointerOverHeld = false;
    InvalidateRect(arrow, nullptr, FALSE);
}

bool pointerOver(HWND arrow, LPARAM position)
{
    RECT client {};
    GetClientRect(arrow, &client);
    const POINT point { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
    return PtInRect(&client, point) != FALSE;
}

// An arrow button: a press moves the focus into the field, a release over the arrow steps, and
// holding it repeats the step while the pointer stays over it. The class takes no double
// clicks, so the second press of one comes as a press.
LRESULT arrowMessage(IntegerSpinField::Peer &field, HWND arrow, UINT message, WPARAM wParam,
                     LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // A press on an arrow is no press on the text: the focus selects it all.
        if (GetFocus() != field.window)
            SetFocus(field.window);
        else
            SendMessageW(field.window, EM_SETSEL, 0, -1);
        SetCapture(arrow);
        field.heldArrow = arrow;
        field.pointerOverHeld = true;
        startRepeat(field, arrow, IntegerSpinField::RepeatDelayMs);
        InvalidateRect(arrow, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (field.heldArrow == arrow) {
            const bool over = pointerOver(arrow, lParam);
            if (over != field.pointerOverHeld) {
                field.pointerOverHeld = over;
                InvalidateRect(arrow, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (field.heldArrow == arrow) {
            const bool over = pointerOver(arrow, lParam);
            stopRepeat(field, arrow);
            ReleaseCapture();
            // The step belongs to the release; the repeats before it are extra steps for
            // holding the button.
            if (over)
                field.step(directionOf(arrow));
        }
        return 0;
    case WM_TIMER:
        if (wParam == IntegerSpinField::Peer::RepeatTimer) {
            if (field.heldArrow != arrow) {
                KillTimer(arrow, wParam);
                return 0;
            }
            if (field.repeatElapse != IntegerSpinField::RepeatIntervalMs)
                startRepeat(field, arrow, IntegerSpinField::RepeatIntervalMs);
            // A pointer that has wandered off waits, and goes on stepping once it is back.
            if (field.pointerOverHeld)
                field.step(directionOf(arrow));
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        if (field.heldArrow == arrow && reinterpret_cast<HWND>(lParam) != arrow)
            stopRepeat(field, arrow);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        HDC context = BeginPaint(arrow, &paint);
        RECT client {};
        GetClientRect(arrow, &client);
        UINT state = directionOf(arrow) > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
        if (field.heldArrow == arrow && field.pointerOverHeld)
            state |= DFCS_PUSHED;
        DrawFrameControl(context, &client, DFC_SCROLL, state);
        EndPaint(arrow, &paint);
        return 0;
    }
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
        if (!FieldText::acceptsTypedCharacter(static_cast<char16_t>(wParam), decimalSeparator())) {
            field.droppingLowSurrogate = isHighSurrogate(wParam);
            Beep::ring();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A press on the text places the caret, also when it brings the focus.
        field.pressOnText = GetFocus() != window;
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        field.pressOnText = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (!field.pressOnText)
            SendMessageW(window, EM_SETSEL, 0, -1);
        field.form.ensureVisible(window);
        return result;
    }
    case WM_KILLFOCUS:
        field.droppingLowSurrogate = false;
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
    // redraws itself on a change of focus.)
    HWND edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, 0, 0, 0, 0,
        owner.peer().window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (edit == nullptr)
        std::abort();
    // No length limit: the edit box's default stops at 32767 characters.
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    for (const int id : { UpArrowId, DownArrowId }) {
        HWND arrow = CreateWindowExW(
            0, arrowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, owner.peer().window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
        (id == UpArrowId ? upArrow : downArrow) = arrow;
    }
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
    const int height = client.bottom - client.top;
    const int upHeight = (height + 1) / 2;
    const int x = client.right - width;
    SetWindowPos(upArrow, HWND_TOP, x, client.top, width, upHeight, SWP_NOACTIVATE);
    SetWindowPos(downArrow, HWND_TOP, x, client.top + upHeight, width, height - upHeight,
                 SWP_NOACTIVATE);
}

std::u16string IntegerSpinField::Peer::text() const
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return fromWide(text);
}

std::int32_t IntegerSpinField::Peer::value() const
{
    return FieldText::parseValue(text()).value_or(0);
}

void IntegerSpinField::Peer::setValue(std::int32_t value)
{
    const std::wstring text = toWide(FieldText::formatValue(value));
    SetWindowTextW(window, text.c_str());
    // The caret after the new text, nothing selected.
    const auto end = static_cast<WPARAM>(text.size());
    SendMessageW(window, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void IntegerSpinField::Peer::step(int direction)
{
    setValue(FieldText::stepValue(value(), direction));
}

IntegerSpinField::IntegerSpinField(Form &owner, std::string name, const Bounds &bounds,
                                   const Font &font)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(owner, bounds, font))
{
    setControlPeer(*m_peer);
}

IntegerSpinField::~IntegerSpinField() = default;

std::int32_t IntegerSpinField::value() const
{
    return m_peer->value();
}

void IntegerSpinField::setValue(std::int32_t value)
{
    m_peer->setValue(value);
}

IntegerSpinField::Peer &IntegerSpinField::peer() const
{
    return *m_peer;
}
