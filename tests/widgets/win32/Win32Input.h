#pragma once

#include "widgets/win32/Win32Api.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Input as a user gives it, for the Win32 suites: keys, characters and mouse buttons go through
// the system's input queue (SendInput), and the suite handles messages until they have come
// through. What the tests read back is what the windows report.
namespace Win32Input {

// Waits for what the tests expect, never for a fixed time: ten seconds is far more than any
// message takes on a loaded machine.
constexpr ULONGLONG patienceMs = 10000;

// Handles this thread's messages until done() holds; false if it has not within the patience.
// seen looks at each message before it is dispatched. A quit message is left for the loop that
// waits for it.
bool handleMessagesUntil(const std::function<bool()> &done,
                         const std::function<void(const MSG &)> &seen = {});

// Handles the messages this thread has now, the window system's events among them, and
// returns when there are none left.
void handlePendingMessages();

bool isExtendedKey(WORD key);
INPUT keyEvent(WORD key, bool release);
// A character as an input method types it: WM_CHAR carries it, whatever the keyboard layout.
INPUT characterEvent(wchar_t character, bool release);
INPUT mouseEvent(DWORD flags, POINT screen = {});
// The text's characters, each pressed and released as an input method types it.
std::vector<INPUT> typed(std::wstring_view text);

// Puts the inputs into the system's queue and handles messages until all have been handled.
void deliver(std::vector<INPUT> inputs);

// Meta is the Windows key.
enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Meta = 8 };

std::vector<INPUT> keyPress(WORD key, unsigned modifiers = None);
// Puts the inputs into the queue and returns at once, for a loop of the code under test to handle.
void queueInput(std::vector<INPUT> inputs);
void press(WORD key, unsigned modifiers = None);

POINT screenPoint(HWND window, POINT client);
POINT centreOf(HWND window);
void mouseDown(POINT screen);
void mouseMove(POINT screen);
void mouseUp(POINT screen);
void click(POINT screen);

std::wstring textOf(HWND window);
// Whether the tests run under Wine rather than on Windows itself.
bool underWine();
std::pair<DWORD, DWORD> selectionOf(HWND edit);
RECT windowRect(HWND window);
// Where a control lies in its parent's client area.
RECT placeOf(HWND control);
LOGFONTW fontOf(HWND window);
void putOnClipboard(HWND owner, std::wstring_view text);

} // namespace Win32Input
