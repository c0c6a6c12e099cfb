#pragma once

#include "widgets/win32/Win32Api.h"

#include <functional>
#include <string>
#include <vector>

// Modal boxes in the Win32 tests. A message box runs its own message loop, so a test that
// shows one by mistake would wait for it until the suite's time-out; the watchdog, a hook on
// the test thread for the whole suite, fails the running test at once and closes the box. A
// test that means to show a box says so with an ExpectedMessageBox, which takes the next box
// shown while it exists: it records what the box shows, then clicks its OK button (or closes
// it when it has none), as a user would, and the code that showed it goes on. With whileShown,
// the click waits until the box's own loop runs and whileShown has been called with the box.
class ExpectedMessageBox
{
public:
    ExpectedMessageBox();
    explicit ExpectedMessageBox(std::function<void(HWND box)> whileShown);
    ~ExpectedMessageBox();
    ExpectedMessageBox(const ExpectedMessageBox &) = delete;
    ExpectedMessageBox &operator=(const ExpectedMessageBox &) = delete;

    // Boxes taken: one, or more when a test shows a second one it did not expect.
    int count = 0;
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    bool stopIcon = false;
    std::vector<std::wstring> buttons;
    std::vector<int> buttonIds;
    std::function<void(HWND box)> whileShown;
};
