/*
 * Builds keyboard and mouse events as INPUT records, sends them with SendInput and runs the
 * thread's message loop until they have been handled. The key and mouse helpers end in deliver(),
 * which appends a marker key and has handleMessagesUntil() dispatch messages until the marker's
 * release turns up. queueInput() sends without marker or wait, for input that a loop further down
 * the call is to take. The remaining functions read text, selection, place and font back from a
 * window, or fill the clipboard.
 */
#include "tests/widgets/win32/Win32Input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A key no control here uses: sent after the others, its release, once handled, shows that
// everything sent before it has been handled too.
constexpr WORD markerKey = VK_F24;

} // namespace

namespace Win32Input {

// done() is asked before each message is taken, so once it holds, later messages stay in the
// queue. The deadline is looked at only when the queue has run empty, so a long run of messages is
// finished first.
bool handleMessagesUntil(const std::function<bool()> &done,
                         const std::function<void(const MSG &)> &seen)
{
    const ULONGLONG deadline = GetTickCount64() + patienceMs;
    for (;;) {
        MSG message {};
        while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // PM_REMOVE has taken the quit message off the queue, so it is posted again with
                // its exit code for the outer loop.
                PostQuitMessage(static_cast<int>(message.wParam));
                return done();
            }
            if (seen)
                seen(message);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        // Sleeps until something new arrives or the rest of the patience is over. Here now is
        // below deadline, so the difference lies between 1 and 10000 and fits a DWORD.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
    }
}

// Messages that handlers post meanwhile are handled too, as the loop ends only at an empty queue
// or a quit message.
void handlePendingMessages()
{
    MSG message {};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// These keys share their scan codes with the numeric keypad or have one only with the extended
// prefix, so keyEvent() has to flag them. VK_RETURN is not among them: a caller that means the
// keypad's Enter sets the flag itself.
bool isExtendedKey(WORD key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_APPS:
    case VK_LWIN:
        return true;
    default:
        return false;
    }
}

INPUT keyEvent(WORD key, bool release)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (release ? KEYEVENTF_KEYUP : 0U)
        | (isExtendedKey(key) ? static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY) : 0U);
    return input;
}

// With KEYEVENTF_UNICODE the virtual key stays 0 and wScan holds a UTF-16 unit. TranslateMessage
// in the message loop turns the key-down into WM_CHAR.
INPUT characterEvent(wchar_t character, bool release)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0U);
    return input;
}

// Two events for each UTF-16 unit: "12" gives four, in the order 1 down, 1 up, 2 down, 2 up.
std::vector<INPUT> typed(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t character : text) {
        inputs.push_back(characterEvent(character, false));
        inputs.push_back(characterEvent(character, true));
    }
    return inputs;
}

// The position counts only together with MOUSEEVENTF_MOVE. A button event without it happens where
// the pointer is, so callers put a move in front.
INPUT mouseEvent(DWORD flags, POINT screen)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if ((flags & MOUSEEVENTF_MOVE) != 0) {
        // Absolute positions are in 65536ths of the screen, rounded up so that they map back
        // to the same pixel.
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // On a screen 1920 wide, x = 1 gives (65536 + 1919) / 1920 = 35, and 35 * 1920 / 65536 is
        // 1 again; rounded down, 34 would map back to 0.
        input.mi.dx
            = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
        input.mi.dy
            = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
    }
    return input;
}

// The marker must reach this thread's own loop as WM_KEYUP. If another thread's window has the
// focus, Alt is still held, or a nested loop takes the key, the wait runs out and the test fails.
void deliver(std::vector<INPUT> inputs)
{
    inputs.push_back(keyEvent(markerKey, false));
    inputs.push_back(keyEvent(markerKey, true));
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    bool markerSeen = false;
    EXPECT_TRUE(handleMessagesUntil([&] { return markerSeen; },
                                    [&](const MSG &message) {
                                        // Seen before dispatch; the marker itself is still
                                        // dispatched before done() is asked again.
                                        if (message.message == WM_KEYUP
                                            && message.wParam == markerKey)
                                            markerSeen = true;
                                    }))
        << "the input did not come through";
}

// Modifiers go down in the table's order and come up in that same order after the key. Shift |
// Ctrl with Tab gives Shift down, Ctrl down, Tab down, Tab up, Shift up, Ctrl up.
std::vector<INPUT> keyPress(WORD key, unsigned modifiers)
{
    const std::pair<unsigned, WORD> held[]
        = { { Shift, VK_SHIFT }, { Ctrl, VK_CONTROL }, { Alt, VK_MENU }, { Meta, VK_LWIN } };
    std::vector<INPUT> inputs;
    for (const auto &[modifier, virtualKey] : held) {
        if ((modifiers & modifier) != 0)
            inputs.push_back(keyEvent(virtualKey, false));
    }
    inputs.push_back(keyEvent(key, false));
    inputs.push_back(keyEvent(key, true));
    for (const auto &[modifier, virtualKey] : held) {
        if ((modifiers & modifier) != 0)
            inputs.push_back(keyEvent(virtualKey, true));
    }
    return inputs;
}

void queueInput(std::vector<INPUT> inputs)
{
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

void press(WORD key, unsigned modifiers)
{
    deliver(keyPress(key, modifiers));
}

POINT screenPoint(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    return client;
}

POINT centreOf(HWND window)
{
    RECT client {};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    return screenPoint(window, { client.right / 2, client.bottom / 2 });
}

// Leaves the button held after returning, so that mouseMove() calls before mouseUp() make a drag.
void mouseDown(POINT screen)
{
    deliver({ mouseEvent(MOUSEEVENTF_MOVE, screen), mouseEvent(MOUSEEVENTF_LEFTDOWN) });
}

void mouseMove(POINT screen)
{
    deliver({ mouseEvent(MOUSEEVENTF_MOVE, screen) });
}

void mouseUp(POINT screen)
{
    deliver({ mouseEvent(MOUSEEVENTF_MOVE, screen), mouseEvent(MOUSEEVENTF_LEFTUP) });
}

void click(POINT screen)
{
    deliver({ mouseEvent(MOUSEEVENTF_MOVE, screen), mouseEvent(MOUSEEVENTF_LEFTDOWN),
              mouseEvent(MOUSEEVENTF_LEFTUP) });
}

std::wstring textOf(HWND window)
{
    // GetWindowTextW counts the terminator in the size it is given, hence the extra character. It
    // returns the length without it, to which the string is then cut: "12" needs room for 3 and
    // ends with 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Wine's ntdll exports this function and that of Windows does not.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::pair<DWORD, DWORD> selectionOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    // Positions come back through the pointers in full; the message's return value has only 16
    // bits for each. Both are equal when nothing is selected.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return { start, end };
}

RECT windowRect(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT placeOf(HWND control)
{
    RECT rect = windowRect(control);
    // The RECT is passed as its two corner points, hence the count of 2; nullptr stands for screen
    // coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

LOGFONTW fontOf(HWND window)
{
    LOGFONTW font {};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    // A window that was given no font answers null. The test then fails and the caller gets a
    // zeroed LOGFONTW.
    EXPECT_NE(handle, nullptr) << "no font set";
    if (handle != nullptr)
        GetObjectW(handle, sizeof font, &font);
    return font;
}

void putOnClipboard(HWND owner, std::wstring_view text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying also makes owner the clipboard's owner, which SetClipboardData needs.
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(memory, nullptr);
    auto *target = static_cast<wchar_t *>(GlobalLock(memory));
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    target[text.size()] = L'\0';
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

} // namespace Win32Input
