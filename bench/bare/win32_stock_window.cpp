// The floor for ggt.exe's start-up: Form1 as a plain Win32 program makes it from stock controls
// only. The same window (caption, place, size, colour, manifest), the same texts in the same
// fonts at the same places: two STATIC labels, three EDIT boxes each with an up-down control
// as its buddy, two BUTTONs. Made the plain way, each control at its place and size at once,
// and nothing more: no application window, no keys, no calculation.
#include <windows.h>

#include <commctrl.h>

namespace {

struct Placed
{
    const wchar_t *className;
    const wchar_t *text;
    int left, top, width, height;
    int fontHeight;
};

// TForm1's controls, in pixels at 96 pixels per inch within the client area.
constexpr Placed label1 { L"STATIC", L"größter gemeinsamer Teiler von:", 40, 32, 391, 33, -27 };
constexpr Placed zahlA { L"EDIT", L"0", 24, 80, 177, 43, -27 };
constexpr Placed zahlB { L"EDIT", L"0", 264, 80, 177, 43, -27 };
constexpr Placed label2 { L"STATIC", L"und", 208, 88, 45, 33, -27 };
constexpr Placed button1 { L"BUTTON", L"Berechnen", 160, 144, 137, 41, -16 };
constexpr Placed ergebnis { L"EDIT", L"0", 136, 208, 193, 43, -27 };
constexpr Placed button2 { L"BUTTON", L"Schließen", 160, 264, 137, 41, -16 };

// Set in wWinMain before the form is created, because scaled() uses it for the form and, during
// WM_CREATE, for the controls and fonts.
int dpi = 96;
HFONT textFont = nullptr;
HFONT buttonFont = nullptr;

int scaled(int length)
{
    // MulDiv multiplies in 64 bits and rounds to nearest: at 120 dpi, 471 gives 588.75 and so 589.
    return MulDiv(length, dpi, 96);
}

HFONT tahoma(int height)
{
    // A negative height means character height, a positive one cell height. At 144 dpi, -27 is
    // flipped to 27, scaled to 40.5, rounded to 41 and passed as -41.
    return CreateFontW(-scaled(-height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

HWND create(HWND parent, const Placed &control, DWORD style, DWORD extendedStyle)
{
    HWND window = CreateWindowExW(
        extendedStyle, control.className, control.text, WS_CHILD | WS_VISIBLE | style,
        scaled(control.left), scaled(control.top), scaled(control.width), scaled(control.height),
        parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Only -16 selects the button font, so a third height would need a further case here. The
    // control does not own the font, which leaves deletion to WM_DESTROY.
    SendMessageW(window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(control.fontHeight == -16 ? buttonFont : textFont),
                 FALSE);
    return window;
}

void createField(HWND parent, const Placed &field)
{
    HWND edit = create(parent, field, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    // Zero size is enough: on UDM_SETBUDDY, UDS_ALIGNRIGHT puts the arrows at the edit's right
    // edge and narrows the edit to make room.
    HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                  WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT
                                      | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                  0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The buddy comes first, since UDS_SETBUDDYINT writes the position into that edit. The range
    // needs the 32-bit message because UDM_SETRANGE carries 16-bit values.
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(-2147483647 - 1), 2147483647);
    SendMessageW(arrows, UDM_SETPOS32, 0, 0);
}

// Creation order is also the Tab order: zahlA, zahlB, button1, ergebnis, button2. The fonts come
// first because create() sends them to the controls.
void createControls(HWND form)
{
    textFont = tahoma(-27);
    buttonFont = tahoma(-16);
    create(form, label1, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0);
    createField(form, zahlA);
    createField(form, zahlB);
    create(form, label2, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0);
    create(form, button1, WS_TABSTOP | BS_PUSHBUTTON, 0);
    createField(form, ergebnis);
    create(form, button2, WS_TABSTOP | BS_PUSHBUTTON, 0);
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        createControls(window);
        return 0;
    // A STATIC control asks its parent for colours before drawing. The returned brush fills its
    // background; it belongs to the system, so WM_DESTROY leaves it alone.
    case WM_CTLCOLORSTATIC: {
        const auto context = reinterpret_cast<HDC>(wParam);
        SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(context, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DESTROY:
        DeleteObject(textFont);
        DeleteObject(buttonFont);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX controls {};
    controls.dwSize = sizeof controls;
    // ICC_UPDOWN_CLASS registers the class createField() uses, so this must run before the form is
    // created.
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = formProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"StockForm";
    if (RegisterClassExW(&windowClass) == 0)
        return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Form1", WS_OVERLAPPEDWINDOW,
                                  scaled(192), scaled(116), scaled(471), scaled(372), nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; the comparison ends the loop in both
    // cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Moves the focus among the WS_TABSTOP controls on Tab; a message it has processed must
        // not be translated or dispatched again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
