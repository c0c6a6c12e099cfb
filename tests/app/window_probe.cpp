// window_probe windows CAPTION
// window_probe clipboard
// window_probe focus
//
// What Windows itself knows, for the end-to-end run of ggt.exe, which sees the program only from
// outside. Under Wine the X server shows a window's client area alone; the outer frame, the
// controls inside it, who owns a window and whether it takes input are Windows' own.
//
// "windows" prints each visible top-level window with the caption, one line a fact, numbers
// in physical pixels:
//
//   window LEFT TOP WIDTH HEIGHT     the outer frame, in screen coordinates; starts a window
//   owner CAPTION                    the caption of its owner, empty for none
//   enabled 0|1                      whether it takes input (a modal box disables its owner)
//   client LEFT TOP WIDTH HEIGHT     the client area, in screen coordinates
//   child CLASS LEFT TOP WIDTH HEIGHT TEXT
//                                    each visible child, within the client area, in Z order
//
// and first "dpi N", the screen's pixels per inch. "clipboard" prints the clipboard's text as
// Windows programs get it: under Wine that lags behind the X clipboard. "focus" prints where
// the keyboard goes: "active CAPTION", the active window, then "focus CLASS LEFT TOP WIDTH
// HEIGHT", the window with the focus, within its parent's client area; "focus none" for none.
//
// Exits with 1 when the clipboard cannot be opened, 2 on wrong arguments.

#include <windows.h>

#include <string>
#include <vector>

namespace {

using SetDpiAwarenessContext = BOOL(WINAPI *)(HANDLE);

FARPROC user32Function(const char *name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
}

// Without per-monitor awareness of its own the probe would be shown every window at 96 pixels
// per inch, scaled down from what the screen has.
void becomeDpiAware()
{
    if (const FARPROC found = user32Function("SetProcessDpiAwarenessContext")) {
        const auto set
            = reinterpret_cast<SetDpiAwarenessContext>(reinterpret_cast<void (*)()>(found));
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then _PER_MONITOR_AWARE: the API names
        // these contexts by small negative numbers in a handle.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        if (set(reinterpret_cast<HANDLE>(-4)) || set(reinterpret_cast<HANDLE>(-3)))
            return;
    }
    SetProcessDPIAware();
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void print(const std::string &line)
{
    const std::string bytes = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

std::string rectangle(const RECT &rect)
{
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top);
}

void printWindow(HWND window)
{
    RECT outer {};
    GetWindowRect(window, &outer);
    print("window " + rectangle(outer));
    const HWND owner = GetWindow(window, GW_OWNER);
    print("owner " + (owner != nullptr ? utf8(textOf(owner)) : std::string()));
    print(std::string("enabled ") + (IsWindowEnabled(window) ? "1" : "0"));
    RECT client {};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&client), 2);
    print("client " + rectangle(client));
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        wchar_t name[64] {};
        GetClassNameW(child, name, 64);
        RECT rect {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&rect), 2);
        print("child " + utf8(name) + " " + rectangle(rect) + " " + utf8(textOf(child)));
    }
}

struct Search
{
    std::wstring caption;
    std::vector<HWND> found;
};

BOOL CALLBACK matchCaption(HWND window, LPARAM parameter)
{
    // EnumWindows hands the search back in its integer parameter.
    auto &search = *reinterpret_cast<Search *>(parameter); // NOLINT(performance-no-int-to-ptr)
    if (IsWindowVisible(window) && textOf(window) == search.caption)
        search.found.push_back(window);
    return TRUE;
}

int printWindows(const wchar_t *caption)
{
    HDC screen = GetDC(nullptr);
    print("dpi " + std::to_string(GetDeviceCaps(screen, LOGPIXELSY)));
    ReleaseDC(nullptr, screen);
    Search search { caption, {} };
    EnumWindows(matchCaption, reinterpret_cast<LPARAM>(&search));
    for (const HWND window : search.found)
        printWindow(window);
    return 0;
}

int printClipboard()
{
    if (!OpenClipboard(nullptr))
        return 1;
    std::wstring text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *characters = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    const std::string bytes = utf8(text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
    return 0;
}

int printFocus()
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(0, &info) || info.hwndFocus == nullptr) {
        print("focus none");
        return 0;
    }
    print("active " + utf8(textOf(info.hwndActive)));
    wchar_t name[64] {};
    GetClassNameW(info.hwndFocus, name, 64);
    RECT rect {};
    GetWindowRect(info.hwndFocus, &rect);
    MapWindowPoints(nullptr, GetParent(info.hwndFocus), reinterpret_cast<POINT *>(&rect), 2);
    print("focus " + utf8(name) + " " + rectangle(rect));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    becomeDpiAware();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows" && argc == 3)
        return printWindows(argv[2]);
    if (command == L"clipboard" && argc == 2)
        return printClipboard();
    if (command == L"focus" && argc == 2)
        return printFocus();
    return 2;
}
