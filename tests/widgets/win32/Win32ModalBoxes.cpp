/*
 * Watches the test thread for dialog boxes through a CBT hook, which a global test environment
 * sets before the tests and removes after them. When a box is activated, watchForBoxes() either
 * fills in the registered ExpectedMessageBox or fails the running test, and has the box closed by
 * a posted message. If a whileShown function is set, a timer calls it from the box's own loop and
 * closes the box afterwards. The hook, the timer callback and the tests share plain globals
 * without locks, as they all run on one thread.
 */
#include "tests/widgets/win32/Win32ModalBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

HHOOK boxHook = nullptr;
// Not owned: the constructor of ExpectedMessageBox registers the object here and its destructor
// takes it out. Null means that no box is expected.
ExpectedMessageBox *expected = nullptr;

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Holds 63 characters and the terminator; a longer name is cut, which does not matter for the
// short names compared here.
std::wstring classOf(HWND window)
{
    wchar_t name[64] {};
    GetClassNameW(window, name, 64);
    return name;
}

std::string narrow(const std::wstring &text)
{
    // WideCharToMultiByte rejects a length of 0, so empty text returns early.
    if (text.empty())
        return {};
    // The first call only measures, the second fills. One wide character can need several bytes:
    // "ü" takes two in UTF-8.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK readBoxChild(HWND child, LPARAM parameter)
{
    // EnumChildWindows hands the box's record back in its integer parameter.
    auto &box = *reinterpret_cast<ExpectedMessageBox *>(parameter); // NOLINT
    const std::wstring kind = classOf(child);
    const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    // Hidden buttons are left out. Text and id are added together, so equal indexes in buttons and
    // buttonIds mean the same button.
    if (_wcsicmp(kind.c_str(), L"Button") == 0 && (style & WS_VISIBLE) != 0) {
        box.buttons.push_back(textOf(child));
        box.buttonIds.push_back(GetDlgCtrlID(child));
    } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
        // The control type is a number in the low style bits, so it is masked out and compared as
        // a whole.
        if ((style & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            // LoadIconW returns the same shared handle each time for a system icon, so comparing
            // handles is enough.
            box.stopIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_HAND);
        } else if (!textOf(child).empty()) {
            box.text = textOf(child);
        }
    }
    // TRUE keeps the enumeration going to the next child.
    return TRUE;
}

void close(HWND box)
{
    // Posted: the box's own loop, running by the time it is activated, takes the click.
    if (const HWND ok = GetDlgItem(box, IDOK))
        PostMessageW(ok, BM_CLICK, 0, 0);
    else
        PostMessageW(box, WM_CLOSE, 0, 0);
}

// The box an ExpectedMessageBox acts in before it closes it.
HWND actingIn = nullptr;

void CALLBACK actWhileShown(HWND /*unused*/, UINT /*unused*/, UINT_PTR id, DWORD /*unused*/)
{
    // A timer repeats until it is killed. Killing it first keeps it from firing again if
    // whileShown handles messages itself.
    KillTimer(nullptr, id);
    const HWND box = std::exchange(actingIn, nullptr);
    // Asked again because the ExpectedMessageBox may have been destroyed since the timer was set.
    if (expected != nullptr && expected->whileShown)
        expected->whileShown(box);
    close(box);
}

// Collects the text for the failure message only, so a second box does not overwrite what an
// ExpectedMessageBox recorded from the first.
BOOL CALLBACK readBoxText(HWND child, LPARAM parameter)
{
    // EnumChildWindows hands the text back in its integer parameter.
    auto &text = *reinterpret_cast<std::wstring *>(parameter); // NOLINT
    const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    if (_wcsicmp(classOf(child).c_str(), L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON
        && !textOf(child).empty())
        text = textOf(child);
    return TRUE;
}

// The last box taken: activated again while it is open, it is no new box.
HWND taken = nullptr;

LRESULT CALLBACK watchForBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        // "#32770" is the window class of standard dialogs, so other dialog boxes are caught as
        // well as message boxes.
        if (box != taken && classOf(box) == L"#32770") {
            taken = box;
            // Only the first box is recorded. A second one raises count to 2 and goes to the
            // failure branch.
            if (expected != nullptr && expected->count == 0) {
                ++expected->count;
                expected->caption = textOf(box);
                expected->owner = GetWindow(box, GW_OWNER);
                // A modal box disables its owner while it is open, so false is usual; it is also
                // false when there is no owner.
                expected->ownerEnabled
                    = expected->owner != nullptr && IsWindowEnabled(expected->owner);
                EnumChildWindows(box, readBoxChild, reinterpret_cast<LPARAM>(expected));
                if (expected->whileShown) {
                    // A thread timer fires in the box's own loop, which runs once it is shown.
                    actingIn = box;
                    // Without a window the id passed here is ignored; the system picks one and
                    // hands it to the callback.
                    SetTimer(nullptr, 0, 10, actWhileShown);
                    // Returns without closing: actWhileShown() does that after whileShown has run.
                    return CallNextHookEx(boxHook, code, wParam, lParam);
                }
            } else {
                if (expected != nullptr)
                    ++expected->count;
                std::wstring seen;
                EnumChildWindows(box, readBoxText, reinterpret_cast<LPARAM>(&seen));
                ADD_FAILURE() << "a message box appeared that no ExpectedMessageBox waits for: \""
                              << narrow(textOf(box)) << "\": " << narrow(seen);
            }
            close(box);
        }
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

// Hooks the thread the tests run on for the whole run of the suite.
class Watchdog : public testing::Environment
{
public:
    void SetUp() override
    {
        // No module handle is needed, as both the procedure and the hooked thread belong to this
        // process.
        boxHook = SetWindowsHookExW(WH_CBT, watchForBoxes, nullptr, GetCurrentThreadId());
        ASSERT_NE(boxHook, nullptr) << "the watchdog for message boxes cannot hook the thread";
    }
    void TearDown() override
    {
        UnhookWindowsHookEx(boxHook);
        boxHook = nullptr;
    }
};

// Registered during static initialisation, so it is in place before the tests are run. GoogleTest
// takes ownership and deletes the object.
[[maybe_unused]] testing::Environment *const watchdog
    = testing::AddGlobalTestEnvironment(new Watchdog);

} // namespace

ExpectedMessageBox::ExpectedMessageBox()
{
    EXPECT_EQ(expected, nullptr) << "one ExpectedMessageBox at a time";
    expected = this;
}

// The default constructor registers the object first; whileShown is then in place before the test
// can show a box.
ExpectedMessageBox::ExpectedMessageBox(std::function<void(HWND box)> act) : ExpectedMessageBox()
{
    whileShown = std::move(act);
}

ExpectedMessageBox::~ExpectedMessageBox()
{
    // If another object has registered itself since, it stays registered.
    if (expected == this)
        expected = nullptr;
}
