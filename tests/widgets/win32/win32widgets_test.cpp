// The Win32 toolkit driven as a user drives it: keys, characters and mouse buttons go through the
// system's input queue (SendInput), timers fire as timers do, and what the tests read back is
// what the windows report. Under Wine on a private X server in the Windows lane.
#include "tests/app/Layout.h"
#include "tests/support/TestRows.h"
#include "tests/widgets/win32/Win32Input.h"
#include "tests/widgets/win32/Win32ModalBoxes.h"
#include "ui/Unit1.h"
#include "widgets/ApplicationText.h"
#include "widgets/Beep.h"
#include "widgets/win32/Win32Handles.h"
#include "widgets/win32/Win32Peers.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Win32Input;

namespace {

// Allocations made while counting, for what must not allocate.
bool countingAllocations = false;
int allocations = 0;

} // namespace

void *operator new(std::size_t size)
{
    if (countingAllocations)
        ++allocations;
    if (void *memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

namespace {

// The program's window itself, with Button1 counting its clicks instead of calculating, so
// that what the tests check of its layout, fonts and tab order is what ui/ builds.
class TestForm : public TForm1
{
public:
    TestForm() { Button1->setOnClick(this, &TestForm::countClick); }

    void countClick(Control * /*Sender*/)
    {
        ++clicks;
        if (failure)
            failure();
    }

    int clicks = 0;
    // What Button1's handler throws after counting the click, if anything.
    std::function<void()> failure;
};

using Win32Input::centreOf;
using Win32Input::windowRect;

// One of a field's arrows: the window that takes its input, the field's edit box, which it
// shares with the other arrow and the text, and its own place.
struct Arrow
{
    HWND window;
    // On the screen.
    RECT place;
};

Arrow arrowOf(const IntegerSpinField::Peer &field, int direction)
{
    return { field.window, field.arrowOnScreen(direction) };
}

// A field's box inside its frame, on the screen: its client area and the arrows beside it.
RECT insideFrame(HWND field)
{
    RECT frame {};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(field, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(field, GWL_EXSTYLE)));
    const RECT outer = windowRect(field);
    return { outer.left - frame.left, outer.top - frame.top, outer.right - frame.right,
             outer.bottom - frame.bottom };
}

POINT centreOf(const Arrow &arrow)
{
    return { (arrow.place.left + arrow.place.right) / 2,
             (arrow.place.top + arrow.place.bottom) / 2 };
}

RECT windowRect(const Arrow &arrow)
{
    return arrow.place;
}

// What a window paints of its client area, painted into a bitmap of its own by message, which
// carries the bitmap's context in its wParam.
struct Picture
{
    LONG width = 0;
    LONG height = 0;
    std::vector<COLORREF> pixels;

    COLORREF at(LONG x, LONG y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::size_t count(COLORREF colour) const
    {
        return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
    }
    // How wide the pixels of another colour than background lie, margin pixels in from the
    // edges.
    LONG inkWidth(COLORREF background, LONG margin) const
    {
        LONG first = width;
        LONG last = -1;
        for (LONG y = margin; y < height - margin; ++y) {
            for (LONG x = margin; x < width - margin; ++x) {
                if (at(x, y) != background) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return last < first ? 0 : last - first + 1;
    }
};

Picture paint(HWND window, UINT message, LPARAM lParam)
{
    RECT client {};
    GetClientRect(window, &client);
    Picture picture { client.right, client.bottom, {} };
    const Win32::WindowContext screen(window);
    const Win32::MemoryContext memory(screen.get());
    const Win32::GdiObject<HBITMAP> bitmap(
        CreateCompatibleBitmap(screen.get(), picture.width, picture.height));
    const Win32::Selection selected(memory.get(), bitmap.get());
    SendMessageW(window, message, reinterpret_cast<WPARAM>(memory.get()), lParam);
    for (LONG y = 0; y < picture.height; ++y) {
        for (LONG x = 0; x < picture.width; ++x)
            picture.pixels.push_back(GetPixel(memory.get(), x, y));
    }
    return picture;
}

// The pixels of a bitmap the size of place, filled by draw in its context.
Picture pictureOf(const RECT &place, const std::function<void(HDC context)> &draw)
{
    Picture picture { place.right - place.left, place.bottom - place.top, {} };
    const Win32::WindowContext screen(nullptr);
    const Win32::MemoryContext memory(screen.get());
    const Win32::GdiObject<HBITMAP> bitmap(
        CreateCompatibleBitmap(screen.get(), picture.width, picture.height));
    const Win32::Selection selected(memory.get(), bitmap.get());
    draw(memory.get());
    for (LONG y = 0; y < picture.height; ++y) {
        for (LONG x = 0; x < picture.width; ++x)
            picture.pixels.push_back(GetPixel(memory.get(), x, y));
    }
    return picture;
}

// What the screen shows at place.
Picture onScreen(const RECT &place)
{
    return pictureOf(place, [&](HDC context) {
        const Win32::WindowContext screen(nullptr);
        BitBlt(context, 0, 0, place.right - place.left, place.bottom - place.top, screen.get(),
               place.left, place.top, SRCCOPY);
    });
}

// A scroll arrow in the state as the system draws it, the size of place.
Picture drawnArrow(const RECT &place, UINT state)
{
    return pictureOf(place, [&](HDC context) {
        RECT whole { 0, 0, place.right - place.left, place.bottom - place.top };
        DrawFrameControl(context, &whole, DFC_SCROLL, state);
    });
}

// How wide text is in the window's font.
LONG textWidth(HWND window, std::wstring_view text)
{
    const Win32::WindowContext context(window);
    const Win32::Selection selected(
        context.get(), reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size {};
    GetTextExtentPoint32W(context.get(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A form of the suite's own, for controls the program's window does not have; it lets the suite
// add them.
class ProbeForm : public Form
{
public:
    ProbeForm() : Form("ProbeForm") { setBounds({ 40, 40, 320, 160 }); }
    using Form::add;
};

class Win32Widgets : public testing::Test
{
protected:
    void SetUp() override
    {
        SystemBeep::setListenerForTesting([this] { ++beeps; });
        application.createForm(form);
        ShowWindow(form->peer().window, SW_SHOWNORMAL);
        SetForegroundWindow(form->peer().window);
        ASSERT_TRUE(handleMessagesUntil([this] {
            return GetForegroundWindow() == form->peer().window && GetFocus() == zahlA();
        })) << "the form did not become the active window";
    }

    void TearDown() override { SystemBeep::setListenerForTesting({}); }

    HWND window() const { return form->peer().window; }
    HWND zahlA() const { return form->Zahl_a->peer().window; }
    HWND zahlB() const { return form->Zahl_b->peer().window; }
    HWND ergebnis() const { return form->Ergebnis->peer().window; }
    HWND button1() const { return form->Button1->peer().window; }
    HWND button2() const { return form->Button2->peer().window; }
    Arrow upArrow() const { return arrowOf(form->Zahl_a->peer(), +1); }
    Arrow downArrow() const { return arrowOf(form->Zahl_a->peer(), -1); }

    HWND byName(const std::string &name) const
    {
        const std::pair<const char *, HWND> windows[] = {
            { "Zahl_a", zahlA() },      { "Zahl_b", zahlB() },    { "Button1", button1() },
            { "Ergebnis", ergebnis() }, { "Button2", button2() },
        };
        for (const auto &[known, handle] : windows) {
            if (name == known)
                return handle;
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    std::string nameOf(HWND handle) const
    {
        for (const char *name : { "Zahl_a", "Zahl_b", "Button1", "Ergebnis", "Button2" }) {
            if (byName(name) == handle)
                return name;
        }
        return handle == nullptr ? "nothing" : "another window";
    }

    // The bottom right corner of all controls together, where they lie now.
    POINT controlsEnd() const
    {
        POINT end { 0, 0 };
        for (HWND control : { form->Label1->peer().window, zahlA(), zahlB(),
                              form->Label2->peer().window, button1(), ergebnis(), button2() }) {
            const RECT place = placeOf(control);
            end = { std::max(end.x, place.right), std::max(end.y, place.bottom) };
        }
        return end;
    }

    // Puts the focus on a control by Tab, as a user would.
    void tabTo(HWND control)
    {
        for (int round = 0; round < 5 && GetFocus() != control; ++round)
            press(VK_TAB);
        ASSERT_EQ(GetFocus(), control);
    }

    // Sets a field's text as the program does: no filter applies.
    void enter(HWND field, std::wstring_view text)
    {
        SetWindowTextW(field, std::wstring(text).c_str());
    }

    int argc = 1;
    char program[4] = "tst";
    char *argv[2] = { program, nullptr };
    Application application { argc, argv };
    TestForm *form = nullptr;
    int beeps = 0;
};

// The spin field.

TEST_F(Win32Widgets, FieldReadsItsTextByTheRulesAndWritesDecimal)
{
    const struct
    {
        const wchar_t *text;
        std::int32_t value;
    } rows[] = { { L" 42", 42 },  { L"42 ", 0 },        { L"$2A", 42 },
                 { L"0x2A", 42 }, { L"2147483648", 0 }, { L"-2147483648", -2147483647 - 1 },
                 { L"abc", 0 },   { L"", 0 },           { L"$FFFFFFFF", -1 } };
    for (const auto &row : rows) {
        enter(zahlA(), row.text);
        EXPECT_EQ(form->Zahl_a->value(), row.value) << testing::PrintToString(row.text);
        EXPECT_EQ(textOf(zahlA()), row.text) << "reading changed the text";
    }
    form->Zahl_a->setValue(-2147483647 - 1);
    EXPECT_EQ(textOf(zahlA()), L"-2147483648");
    for (HWND field : { zahlB(), ergebnis() })
        EXPECT_EQ(textOf(field), L"0") << "a field starts out showing 0";
}

TEST_F(Win32Widgets, ArrowButtonsLieInsideTheFieldsRightEdgeUpAboveDown)
{
    const RECT field = insideFrame(zahlA());
    const RECT up = windowRect(upArrow());
    const RECT down = windowRect(downArrow());
    EXPECT_EQ(up.right, field.right);
    EXPECT_EQ(down.right, field.right);
    EXPECT_EQ(up.top, field.top);
    EXPECT_EQ(up.bottom, down.top);
    EXPECT_EQ(down.bottom, field.bottom);
    EXPECT_GT(up.left, field.left);
    // The text keeps clear of them: the client area ends where they begin.
    RECT client {};
    GetClientRect(zahlA(), &client);
    const POINT text = screenPoint(zahlA(), { 4, client.bottom / 2 });
    MapWindowPoints(zahlA(), nullptr, reinterpret_cast<POINT *>(&client), 2);
    EXPECT_EQ(client.right, up.left);
    EXPECT_EQ(client.top, up.top);
    EXPECT_EQ(client.bottom, down.bottom);
    // The pointer over them finds the field, outside its client area, where the edit box would
    // start a selection.
    for (const Arrow &arrow : { upArrow(), downArrow() }) {
        const POINT centre = centreOf(arrow);
        EXPECT_EQ(WindowFromPoint(centre), arrow.window);
        EXPECT_NE(SendMessageW(arrow.window, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)),
                  HTCLIENT);
    }
    EXPECT_EQ(SendMessageW(zahlA(), WM_NCHITTEST, 0, MAKELPARAM(text.x, text.y)), HTCLIENT);
}

TEST_F(Win32Widgets, PointerShowsTheArrowOverTheArrowsAndTheIBeamOverTheText)
{
    RECT client {};
    GetClientRect(zahlA(), &client);
    const HCURSOR iBeam = LoadCursorW(nullptr, IDC_IBEAM);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(iBeam, arrow);
    for (int round = 0; round < 2; ++round) {
        mouseMove(screenPoint(zahlA(), { 4, client.bottom / 2 }));
        EXPECT_EQ(GetCursor(), iBeam) << "over the text";
        mouseMove(centreOf(upArrow()));
        EXPECT_EQ(GetCursor(), arrow) << "over the up arrow";
        mouseMove(centreOf(downArrow()));
        EXPECT_EQ(GetCursor(), arrow) << "over the down arrow";
    }
}

TEST_F(Win32Widgets, ArrowPressFocusesTheFieldAndTheReleaseOverItSteps)
{
    tabTo(zahlB());
    enter(zahlA(), L"5");
    mouseDown(centreOf(upArrow()));
    EXPECT_EQ(GetFocus(), zahlA()) << "the press moves the focus first";
    EXPECT_EQ(selectionOf(zahlA()), std::make_pair(DWORD { 0 }, DWORD { 1 }))
        << "a press on an arrow is no press on the text: the text is selected";
    EXPECT_EQ(textOf(zahlA()), L"5") << "the press alone does not step";
    mouseUp(centreOf(upArrow()));
    EXPECT_EQ(textOf(zahlA()), L"6");

    click(centreOf(downArrow()));
    EXPECT_EQ(textOf(zahlA()), L"5");

    mouseDown(centreOf(downArrow()));
    mouseMove(centreOf(button1()));
    mouseUp(centreOf(button1()));
    EXPECT_EQ(textOf(zahlA()), L"5") << "released away from the arrow: no step";
    EXPECT_EQ(form->clicks, 0);

    // The two arrows share a window: over the other half the pointer is off the one pressed.
    mouseDown(centreOf(upArrow()));
    mouseMove(centreOf(downArrow()));
    mouseUp(centreOf(downArrow()));
    EXPECT_EQ(textOf(zahlA()), L"5") << "released over the other arrow: no step";
}

TEST_F(Win32Widgets, ArrowsAreDrawnInTheFrameTheHeldOnePushedWhileThePointerIsOverIt)
{
    handlePendingMessages();
    const RECT up = upArrow().place;
    const RECT down = downArrow().place;
    const auto expectArrows = [&](bool upPushed, const char *when) {
        const Picture upLook = drawnArrow(up, DFCS_SCROLLUP | (upPushed ? DFCS_PUSHED : 0));
        const Picture downLook = drawnArrow(down, DFCS_SCROLLDOWN);
        // Wine copies what a window draws to the screen a moment later: a timer of the form's
        // wakes the wait until it has.
        const UINT_PTR tick = SetTimer(window(), 78, 10, nullptr);
        handleMessagesUntil([&] {
            return onScreen(up).pixels == upLook.pixels && onScreen(down).pixels == downLook.pixels;
        });
        KillTimer(window(), tick);
        EXPECT_TRUE(onScreen(up).pixels == upLook.pixels) << "the up arrow " << when;
        EXPECT_TRUE(onScreen(down).pixels == downLook.pixels) << "the down arrow " << when;
    };
    ASSERT_FALSE(drawnArrow(up, DFCS_SCROLLUP).pixels
                 == drawnArrow(up, DFCS_SCROLLUP | DFCS_PUSHED).pixels)
        << "a pushed arrow must look different to tell it";
    expectArrows(false, "at start");

    mouseDown(centreOf(upArrow()));
    expectArrows(true, "held");
    mouseMove(centreOf(button1()));
    expectArrows(false, "held with the pointer off it");
    mouseMove(centreOf(upArrow()));
    expectArrows(true, "held with the pointer back");
    mouseUp(centreOf(upArrow()));
    expectArrows(false, "released");

    // Painted over, the arrows come back with the frame.
    {
        const Win32::WindowContext screen(nullptr);
        FillRect(screen.get(), &up, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        FillRect(screen.get(), &down, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ASSERT_FALSE(onScreen(up).pixels == drawnArrow(up, DFCS_SCROLLUP).pixels);
    RedrawWindow(zahlA(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    expectArrows(false, "with the frame drawn again");
}

TEST_F(Win32Widgets, HeldArrowRepeatsAfter400ThenEvery100Milliseconds)
{
    enter(zahlA(), L"0");
    const IntegerSpinField::Peer &field = form->Zahl_a->peer();
    DWORD pressTime = 0;
    // The repeat timer's messages, as the thread takes them from its queue.
    int ticks = 0;
    const auto watch = [&](const MSG &message) {
        if (message.hwnd == upArrow().window && message.message == WM_NCLBUTTONDOWN)
            pressTime = message.time;
        if (message.hwnd == upArrow().window && message.message == WM_TIMER
            && message.wParam == IntegerSpinField::Peer::RepeatTimer) {
            ++ticks;
        }
    };
    const POINT over = centreOf(upArrow());
    ASSERT_EQ(SendInput(2,
                        std::vector<INPUT> { mouseEvent(MOUSEEVENTF_MOVE, over),
                                             mouseEvent(MOUSEEVENTF_LEFTDOWN) }
                            .data(),
                        sizeof(INPUT)),
              2U);
    ASSERT_TRUE(handleMessagesUntil([&] { return pressTime != 0; }, watch));
    EXPECT_EQ(field.repeat.timerIntervalMs(), IntegerSpinField::RepeatDelayMs) << "the first wait";

    ASSERT_TRUE(handleMessagesUntil([&] { return textOf(zahlA()) == L"1"; }, watch))
        << "held, the arrow did not repeat";
    EXPECT_EQ(field.repeat.timerIntervalMs(), IntegerSpinField::RepeatIntervalMs)
        << "the waits after it";
    ASSERT_TRUE(handleMessagesUntil([&] { return textOf(zahlA()) == L"3"; }, watch));
    // When the steps come is HeldArrowStepsAtTheRepeatTimesOfTheMessageClock's: the time
    // stamps of two timer messages are no measure of the timer's period.
    EXPECT_EQ(ticks, 3) << "each repeat tick steps once";

    // Off the arrow the timer goes on, but the steps wait for the pointer to come back.
    mouseMove(centreOf(button1()));
    const std::wstring before = textOf(zahlA());
    const int ticksBefore = ticks;
    ASSERT_TRUE(handleMessagesUntil([&] { return ticks >= ticksBefore + 2; }, watch));
    EXPECT_EQ(textOf(zahlA()), before) << "the pointer off the arrow: no step";
    mouseMove(over);
    const int ticksBack = ticks;
    ASSERT_TRUE(handleMessagesUntil([&] { return ticks >= ticksBack + 2; }, watch));
    EXPECT_NE(textOf(zahlA()), before) << "back over the arrow, the repeat goes on";

    mouseUp(over);
    EXPECT_EQ(field.repeat.timerIntervalMs(), 0) << "the release stops the timer";
    const std::wstring released = textOf(zahlA());
    // A timer of another window's, at the repeat's own pace, shows time passing.
    const UINT_PTR clock = SetTimer(window(), 77, IntegerSpinField::RepeatIntervalMs, nullptr);
    int clockTicks = 0;
    const int ticksAfter = ticks;
    handleMessagesUntil([&] { return clockTicks >= 3; },
                        [&](const MSG &message) {
                            watch(message);
                            if (message.message == WM_TIMER && message.wParam == 77)
                                ++clockTicks;
                        });
    KillTimer(window(), clock);
    EXPECT_EQ(ticks, ticksAfter) << "the repeat timer runs on after the release";
    EXPECT_EQ(textOf(zahlA()), released);
}

// Timers of the form's own, started around the arrow's: the thread takes timers that have
// fallen due in the order they fell due, so the steps counted when a reference fires say
// whether the arrow's tick came before it, however late both come on a loaded machine.
class RepeatClock
{
public:
    explicit RepeatClock(HWND form) : m_form(form) { }
    RepeatClock(const RepeatClock &) = delete;
    RepeatClock &operator=(const RepeatClock &) = delete;
    ~RepeatClock()
    {
        for (const auto &reference : m_references)
            KillTimer(m_form, reference.id);
    }

    // A reference firing once, ms from now.
    void start(UINT_PTR id, UINT ms)
    {
        SetTimer(m_form, id, ms, nullptr);
        m_references.push_back({ id, ms, -1 });
    }
    // Looks at a message before it is handled: a reference's first tick reads the steps.
    void watch(const MSG &message, int steps)
    {
        if (message.hwnd != m_form || message.message != WM_TIMER)
            return;
        for (auto &reference : m_references) {
            if (reference.id == message.wParam && reference.steps < 0) {
                reference.steps = steps;
                KillTimer(m_form, reference.id);
            }
        }
    }
    bool allFired() const
    {
        return std::all_of(m_references.begin(), m_references.end(),
                           [](const Reference &reference) { return reference.steps >= 0; });
    }
    int stepsAt(UINT_PTR id) const
    {
        for (const auto &reference : m_references) {
            if (reference.id == id)
                return reference.steps;
        }
        return -1;
    }

private:
    struct Reference
    {
        UINT_PTR id;
        UINT ms;
        int steps;
    };
    HWND m_form;
    std::vector<Reference> m_references;
};

TEST_F(Win32Widgets, HeldArrowStepsAtTheRepeatTimesOfTheMessageClock)
{
    enter(zahlA(), L"0");
    const auto steps = [this] { return form->Zahl_a->value(); };
    RepeatClock clock(window());
    enum : UINT_PTR { BeforeFirst = 101, AfterFirst, BeforeSecond, AfterSecond };
    bool pressed = false;
    bool ticked = false;
    const auto watch = [&](const MSG &message) {
        clock.watch(message, steps());
        // Each reference that must come first is started just before the arrow's timer is.
        if (message.hwnd == upArrow().window && message.message == WM_NCLBUTTONDOWN && !pressed) {
            pressed = true;
            clock.start(BeforeFirst, IntegerSpinField::RepeatDelayMs - 10);
        }
        if (message.hwnd == upArrow().window && message.message == WM_TIMER
            && message.wParam == IntegerSpinField::Peer::RepeatTimer && !ticked) {
            ticked = true;
            clock.start(BeforeSecond, IntegerSpinField::RepeatIntervalMs - 5);
        }
    };
    const POINT over = centreOf(upArrow());
    queueInput({ mouseEvent(MOUSEEVENTF_MOVE, over), mouseEvent(MOUSEEVENTF_LEFTDOWN) });
    ASSERT_TRUE(handleMessagesUntil([&] { return pressed; }, watch));
    // Each reference that must come after is started just after.
    clock.start(AfterFirst, IntegerSpinField::RepeatDelayMs + 50);
    ASSERT_TRUE(handleMessagesUntil([&] { return steps() == 1; }, watch));
    clock.start(AfterSecond, IntegerSpinField::RepeatIntervalMs + 50);
    ASSERT_TRUE(handleMessagesUntil([&] { return clock.allFired(); }, watch));
    mouseUp({ 0, 0 });

    EXPECT_EQ(clock.stepsAt(BeforeFirst), 0) << "390 ms after the press";
    EXPECT_GE(clock.stepsAt(AfterFirst), 1) << "450 ms after the press";
    EXPECT_EQ(clock.stepsAt(BeforeSecond), 1) << "95 ms after the first repeat";
    EXPECT_GE(clock.stepsAt(AfterSecond), 2) << "150 ms after the first repeat";
}

struct HoldEndRow
{
    const char *name;
    // Ends the hold through the window that takes the arrow's input, the field's.
    std::function<void(HWND field)> end;
};

class HoldEnd : public Win32Widgets, public testing::WithParamInterface<HoldEndRow>
{ };

const HoldEndRow holdEndRows[] = {
    { "the mouse capture lost", [](HWND) { ReleaseCapture(); } },
    { "the field disabled", [](HWND field) { EnableWindow(field, FALSE); } },
    { "the field hidden", [](HWND field) { ShowWindow(field, SW_HIDE); } },
};

TEST_P(HoldEnd, TheHoldEndsWithoutAStep)
{
    enter(zahlA(), L"0");
    const IntegerSpinField::Peer &field = form->Zahl_a->peer();
    mouseDown(centreOf(upArrow()));
    ASSERT_EQ(GetCapture(), upArrow().window);
    ASSERT_EQ(field.repeat.timerIntervalMs(), IntegerSpinField::RepeatDelayMs);
    GetParam().end(upArrow().window);
    EXPECT_EQ(field.repeat.heldDirection(), 0);
    EXPECT_EQ(field.repeat.timerIntervalMs(), 0) << "the repeat timer stops";
    EXPECT_EQ(GetCapture(), nullptr);
    // Disabled, the field has given up the keyboard focus, which the input below needs to come
    // through.
    if (GetFocus() == nullptr)
        SetFocus(zahlB());

    RepeatClock clock(window());
    clock.start(1, IntegerSpinField::RepeatDelayMs + 2 * IntegerSpinField::RepeatIntervalMs);
    ASSERT_TRUE(handleMessagesUntil(
        [&] { return clock.allFired(); },
        [&](const MSG &message) { clock.watch(message, form->Zahl_a->value()); }));
    EXPECT_EQ(clock.stepsAt(1), 0) << "no repeat after the hold ended";
    mouseUp(centreOf(upArrow()));
    EXPECT_EQ(textOf(zahlA()), L"0") << "a release after the hold ended is no step";
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, HoldEnd, testing::ValuesIn(holdEndRows), RowName());

TEST_F(Win32Widgets, SecondPressOfADoubleClickOnAnArrowIsAPress)
{
    enter(zahlA(), L"0");
    const IntegerSpinField::Peer &field = form->Zahl_a->peer();
    const POINT over = centreOf(upArrow());
    // Both clicks at once, well within the double-click time; the second stays held.
    deliver({ mouseEvent(MOUSEEVENTF_MOVE, over), mouseEvent(MOUSEEVENTF_LEFTDOWN),
              mouseEvent(MOUSEEVENTF_LEFTUP), mouseEvent(MOUSEEVENTF_LEFTDOWN) });
    EXPECT_EQ(textOf(zahlA()), L"1") << "the first click steps";
    EXPECT_EQ(field.repeat.heldDirection(), +1) << "the second press holds the arrow";
    EXPECT_EQ(field.repeat.timerIntervalMs(), IntegerSpinField::RepeatDelayMs);
    ASSERT_TRUE(handleMessagesUntil([&] { return textOf(zahlA()) == L"2"; }))
        << "held, the second press repeats";
    mouseUp(over);
    EXPECT_EQ(textOf(zahlA()), L"3") << "and its release steps";
}

TEST_F(Win32Widgets, ArrowPressOnAFieldWithTheFocusLeavesItsSelection)
{
    // The focus from a click on the text: the caret, nothing selected.
    enter(zahlA(), L"17");
    tabTo(zahlB());
    RECT client {};
    GetClientRect(zahlA(), &client);
    click(screenPoint(zahlA(), { 4, client.bottom / 2 }));
    ASSERT_EQ(GetFocus(), zahlA());
    const auto caret = selectionOf(zahlA());
    ASSERT_EQ(caret.first, caret.second);
    mouseDown(centreOf(upArrow()));
    EXPECT_EQ(selectionOf(zahlA()), caret) << "held, the arrow leaves the caret";
    mouseUp(centreOf(upArrow()));
    EXPECT_EQ(textOf(zahlA()), L"18");

    // The focus from the keyboard: all selected, and it stays so while the arrow is held.
    tabTo(zahlB());
    press(VK_TAB, Shift);
    ASSERT_EQ(selectionOf(zahlA()), std::make_pair(DWORD { 0 }, DWORD { 2 }));
    mouseDown(centreOf(downArrow()));
    EXPECT_EQ(selectionOf(zahlA()), std::make_pair(DWORD { 0 }, DWORD { 2 }));
    mouseUp(centreOf(downArrow()));
    EXPECT_EQ(textOf(zahlA()), L"17");
    EXPECT_EQ(GetFocus(), zahlA());
}

struct CaretRow
{
    const char *name;
    std::function<void(IntegerSpinField &field, const Arrow &up)> write;
    const wchar_t *typedAfter;
};

class Caret : public Win32Widgets, public testing::WithParamInterface<CaretRow>
{ };

// Zahl_a holds "12" with the caret at its start; then "9" is typed.
const CaretRow caretRows[] = {
    { "after the Up key's step", [](IntegerSpinField &, const Arrow &) { press(VK_UP); }, L"139" },
    { "after the Down key's step", [](IntegerSpinField &, const Arrow &) { press(VK_DOWN); },
      L"119" },
    { "after an arrow's step", [](IntegerSpinField &, const Arrow &up) { click(centreOf(up)); },
      L"139" },
    { "after a written value", [](IntegerSpinField &field, const Arrow &) { field.setValue(-40); },
      L"-409" },
};

TEST_P(Caret, TypingGoesOnAfterTheNewText)
{
    enter(zahlA(), L"12");
    SendMessageW(zahlA(), EM_SETSEL, 0, 0);
    GetParam().write(*form->Zahl_a, upArrow());
    const DWORD length = static_cast<DWORD>(textOf(zahlA()).size());
    EXPECT_EQ(selectionOf(zahlA()), std::make_pair(length, length))
        << "the caret after the text, nothing selected";
    deliver(typed(L"9"));
    EXPECT_EQ(textOf(zahlA()), GetParam().typedAfter);
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, Caret, testing::ValuesIn(caretRows), RowName());

TEST_F(Win32Widgets, FieldHasNoLengthLimit)
{
    const std::wstring longText(40000, L'7');
    putOnClipboard(window(), longText);
    enter(zahlA(), L"");
    press('V', Ctrl);
    EXPECT_EQ(textOf(zahlA()).size(), longText.size());
}

struct StripRow
{
    const char *name;
    Bounds bounds;
};

class ArrowStrip : public Win32Widgets, public testing::WithParamInterface<StripRow>
{ };

// Fields of their own on the form, as high and as wide as each row says.
const StripRow stripRows[] = {
    { "an odd height gives the up arrow the extra pixel", { 8, 8, 120, 43 } },
    { "an even height halves", { 8, 8, 120, 42 } },
    { "a field narrower than the arrows gives them what it has", { 8, 8, 12, 43 } },
};

TEST_P(ArrowStrip, ArrowsShareTheRoomInsideTheFrameUpFirst)
{
    ProbeForm probe;
    const IntegerSpinField &field
        = *probe.add<IntegerSpinField>("Probe", GetParam().bounds, Font { u"Tahoma", -27 });
    handlePendingMessages();
    const HWND edit = field.peer().window;
    const RECT inside = insideFrame(edit);
    const RECT up = windowRect(arrowOf(field.peer(), +1));
    const RECT down = windowRect(arrowOf(field.peer(), -1));
    const LONG room = inside.right - inside.left;
    EXPECT_EQ(up.right, inside.right);
    EXPECT_EQ(down.right, inside.right);
    EXPECT_EQ(up.right - up.left, std::min<LONG>(IntegerSpinField::ArrowWidth, room))
        << "as wide as the arrows are, or as the field has room for";
    EXPECT_GE(up.left, inside.left) << "the arrows stay inside the frame";
    EXPECT_EQ(up.left, down.left);
    EXPECT_EQ(up.top, inside.top);
    EXPECT_EQ(up.bottom, down.top);
    EXPECT_EQ(down.bottom, inside.bottom);
    EXPECT_EQ((up.bottom - up.top) - (down.bottom - down.top), (inside.bottom - inside.top) % 2)
        << "the up arrow as high as the down one, or one pixel higher";
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, ArrowStrip, testing::ValuesIn(stripRows), RowName());

// A screen reader's view of a window, asked for as a screen reader asks: the object the
// system hands out for the window and the object id.
class AccessibleObject
{
public:
    AccessibleObject(HWND window, LONG id)
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        result = AccessibleObjectFromWindow(window, static_cast<DWORD>(id), IID_IAccessible,
                                            reinterpret_cast<void **>(&object));
    }
    AccessibleObject(const AccessibleObject &) = delete;
    AccessibleObject &operator=(const AccessibleObject &) = delete;
    ~AccessibleObject()
    {
        if (object != nullptr)
            object->Release();
    }

    static VARIANT child(LONG id)
    {
        VARIANT which {};
        which.vt = VT_I4;
        which.lVal = id;
        return which;
    }
    std::wstring name(LONG id) const
    {
        BSTR text = nullptr;
        std::wstring name;
        if (object->get_accName(child(id), &text) == S_OK && text != nullptr)
            name = text;
        SysFreeString(text);
        return name;
    }
    LONG number(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT *),
                LONG id) const
    {
        VARIANT value {};
        return (object->*property)(child(id), &value) == S_OK && value.vt == VT_I4 ? value.lVal
                                                                                   : -1;
    }
    LONG role(LONG id) const { return number(&IAccessible::get_accRole, id); }
    LONG state(LONG id) const { return number(&IAccessible::get_accState, id); }
    RECT location(LONG id) const
    {
        LONG left = 0;
        LONG top = 0;
        LONG width = 0;
        LONG height = 0;
        object->accLocation(&left, &top, &width, &height, child(id));
        return { left, top, left + width, top + height };
    }
    // The child id at a point on the screen, CHILDID_SELF for the object itself, -1 for none.
    LONG hit(POINT screen) const
    {
        VARIANT found {};
        if (object->accHitTest(screen.x, screen.y, &found) != S_OK)
            return -1;
        const LONG id = found.vt == VT_I4 ? found.lVal : -1;
        VariantClear(&found);
        return id;
    }

    HRESULT result = E_FAIL;
    IAccessible *object = nullptr;
};

struct ArrowObjectRow
{
    const char *name;
    int direction;
    LONG child;
    const wchar_t *accessibleName;
};

class ArrowObject : public Win32Widgets, public testing::WithParamInterface<ArrowObjectRow>
{ };

const ArrowObjectRow arrowObjectRows[] = {
    { "the up arrow", +1, 1, L"Aufwärts" },
    { "the down arrow", -1, 2, L"Abwärts" },
};

// Each arrow is an element of its field's object: a push button where it is drawn, found there
// by the pointer, and no more focusable than a part of a window can be.
TEST_P(ArrowObject, AScreenReaderFindsTheArrowAsAButtonWhereItIsDrawn)
{
    const ArrowObjectRow &row = GetParam();
    ASSERT_EQ(GetFocus(), zahlA());
    const AccessibleObject field(zahlA(), OBJID_CLIENT);
    ASSERT_EQ(field.result, S_OK);
    EXPECT_EQ(field.name(CHILDID_SELF), L"Zahl a");
    LONG children = 0;
    field.object->get_accChildCount(&children);
    EXPECT_EQ(children, 2);
    EXPECT_EQ(field.name(row.child), row.accessibleName);
    EXPECT_EQ(field.role(row.child), ROLE_SYSTEM_PUSHBUTTON);

    const RECT drawn = arrowOf(form->Zahl_a->peer(), row.direction).place;
    const RECT found = field.location(row.child);
    EXPECT_EQ(found.left, drawn.left) << "on the screen, where the arrow is drawn";
    EXPECT_EQ(found.top, drawn.top);
    EXPECT_EQ(found.right, drawn.right);
    EXPECT_EQ(found.bottom, drawn.bottom);
    EXPECT_EQ(field.hit(centreOf(arrowOf(form->Zahl_a->peer(), row.direction))), row.child);
    RECT client {};
    GetClientRect(zahlA(), &client);
    EXPECT_EQ(field.hit(screenPoint(zahlA(), { 4, client.bottom / 2 })), CHILDID_SELF)
        << "over the text, the field itself";

    ASSERT_NE(field.state(CHILDID_SELF) & STATE_SYSTEM_FOCUSED, 0) << "the field has the focus";
    EXPECT_EQ(field.state(row.child) & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), 0)
        << "the arrow takes no focus of its own";
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, ArrowObject, testing::ValuesIn(arrowObjectRows), RowName());

struct ArrowAvailabilityRow
{
    const char *name;
    // What happens to Zahl_a.
    std::function<void(HWND field)> change;
    // What the field's object and both arrows say of it, of unavailable and invisible.
    LONG state;
};

class ArrowAvailability : public Win32Widgets,
                          public testing::WithParamInterface<ArrowAvailabilityRow>
{ };

const ArrowAvailabilityRow arrowAvailabilityRows[] = {
    { "shown and enabled", [](HWND) {}, 0 },
    { "disabled", [](HWND field) { EnableWindow(field, FALSE); }, STATE_SYSTEM_UNAVAILABLE },
    { "hidden", [](HWND field) { ShowWindow(field, SW_HIDE); }, STATE_SYSTEM_INVISIBLE },
};

// A reader tells its user that an arrow cannot be pressed, or is not there, as it tells of
// the field.
TEST_P(ArrowAvailability, ArrowsAreAsAvailableAndAsVisibleAsTheirField)
{
    GetParam().change(zahlA());
    handlePendingMessages();
    const AccessibleObject field(zahlA(), OBJID_CLIENT);
    ASSERT_EQ(field.result, S_OK);
    constexpr LONG told = STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE;
    ASSERT_EQ(field.state(CHILDID_SELF) & told, GetParam().state) << "the field itself";
    for (const LONG arrow : { 1, 2 })
        EXPECT_EQ(field.state(arrow) & told, GetParam().state) << "arrow " << arrow;
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, ArrowAvailability, testing::ValuesIn(arrowAvailabilityRows),
                         RowName());

// The field's object stands for its client area alone: the window, its caret and its scroll
// bars are the system's objects, whatever the system has for them.
TEST_F(Win32Widgets, AFieldAnswersAScreenReaderOnlyForItsClientArea)
{
    const AccessibleObject client(zahlA(), OBJID_CLIENT);
    ASSERT_EQ(client.result, S_OK);
    ASSERT_EQ(client.name(CHILDID_SELF), L"Zahl a");
    const struct
    {
        const char *name;
        LONG id;
    } others[] = { { "the window", OBJID_WINDOW },
                   { "the caret", OBJID_CARET },
                   { "the vertical scroll bar", OBJID_VSCROLL },
                   { "the horizontal scroll bar", OBJID_HSCROLL } };
    for (const auto &other : others) {
        const AccessibleObject object(zahlA(), other.id);
        const bool answeredAsTheField = object.result == S_OK
            && object.name(CHILDID_SELF) == L"Zahl a" && object.role(1) == ROLE_SYSTEM_PUSHBUTTON;
        EXPECT_FALSE(answeredAsTheField) << other.name;
    }
}

// Wine rings one bell for every sound the program asks for: which one it asks for shows only in
// the call, watched here where the program's import table points.
class ImportWatch
{
public:
    ImportWatch(const char *library, const char *function, void *replacement)
        : m_slot(slotOf(library, function))
    {
        if (m_slot == nullptr)
            return;
        m_original = exchange(replacement);
    }
    ImportWatch(const ImportWatch &) = delete;
    ImportWatch &operator=(const ImportWatch &) = delete;
    ~ImportWatch()
    {
        if (m_slot != nullptr)
            exchange(m_original);
    }

    bool watching() const { return m_slot != nullptr; }

private:
    static void **slotOf(const char *library, const char *function)
    {
        auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
        const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
        const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY &imports
            = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto *entry
             = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
             entry->Name != 0; ++entry) {
            if (_stricmp(reinterpret_cast<const char *>(base + entry->Name), library) != 0)
                continue;
            const auto *names
                = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
            auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto *named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(
                    base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char *>(named->Name), function) == 0)
                    return reinterpret_cast<void **>(&slots->u1.Function);
            }
        }
        return nullptr;
    }

    void *exchange(void *address)
    {
        DWORD protection = 0;
        VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection);
        void *previous = std::exchange(*m_slot, address);
        VirtualProtect(m_slot, sizeof *m_slot, protection, &protection);
        return previous;
    }

    void **m_slot;
    void *m_original = nullptr;
};

std::vector<UINT> beepsAskedFor;

BOOL WINAPI recordBeep(UINT sound)
{
    beepsAskedFor.push_back(sound);
    return TRUE;
}

TEST_F(Win32Widgets, ADroppedCharacterRingsTheDefaultBeep)
{
    SystemBeep::setListenerForTesting({});
    beepsAskedFor.clear();
    const ImportWatch watch("user32.dll", "MessageBeep", reinterpret_cast<void *>(&recordBeep));
    ASSERT_TRUE(watch.watching()) << "the program calls MessageBeep from user32.dll";
    deliver(typed(L"x"));
    EXPECT_EQ(textOf(zahlA()), L"0") << "the letter was dropped";
    EXPECT_EQ(beepsAskedFor, std::vector<UINT> { MB_OK }) << "the default beep, once";
}

// Keys on the form and its buttons.

TEST_F(Win32Widgets, MouseClickOnAButtonClicksIt)
{
    click(centreOf(button1()));
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(GetFocus(), button1());
}

TEST_F(Win32Widgets, NoButtonIsTheDefaultOne)
{
    for (HWND button : { button1(), button2() }) {
        const auto style = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE));
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON)) << nameOf(button);
    }
    // Escape closes nothing: there is no cancel button either.
    press(VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(form->clicks, 0);
}

// The window.

TEST_F(Win32Widgets, WindowHasItsCaptionFrameAndOuterBounds)
{
    EXPECT_EQ(textOf(window()), L"Form1");
    const auto style = static_cast<DWORD>(GetWindowLongW(window(), GWL_STYLE));
    for (const DWORD bit : { DWORD { WS_CAPTION }, DWORD { WS_SYSMENU }, DWORD { WS_THICKFRAME },
                             DWORD { WS_MINIMIZEBOX }, DWORD { WS_MAXIMIZEBOX } })
        EXPECT_EQ(style & bit, bit) << std::hex << "style bit 0x" << bit;
    EXPECT_EQ(GetMenu(window()), nullptr);
    if (Win32::dpiOf(window()) != 96)
        GTEST_SKIP() << "the layout is given at 96 pixels per inch";
    const RECT outer = windowRect(window());
    EXPECT_EQ(outer.left, Layout::frame.left);
    EXPECT_EQ(outer.top, Layout::frame.top);
    EXPECT_EQ(outer.right - outer.left, Layout::frame.width);
    EXPECT_EQ(outer.bottom - outer.top, Layout::frame.height);
}

TEST_F(Win32Widgets, ClientAreaHasTheButtonFaceColour)
{
    // The client area away from every control.
    const Picture picture = paint(window(), WM_ERASEBKGND, 0);
    ASSERT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW))
        << "the two colours must differ to tell which one is painted";
    EXPECT_EQ(picture.at(4, 4), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(picture.at(220, 70), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Win32Widgets, LabelsLieOnTheButtonFaceColour)
{
    ASSERT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW));
    for (const Label *label : { form->Label1, form->Label2 }) {
        const Picture picture
            = paint(label->peer().window, WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND);
        EXPECT_EQ(picture.at(0, 0), GetSysColor(COLOR_BTNFACE)) << label->name();
        EXPECT_EQ(picture.count(GetSysColor(COLOR_WINDOW)), 0U)
            << label->name() << ": no pixel in the window colour, behind the text neither";
        // And the brush for any part of the label its text leaves.
        const Win32::WindowContext context(label->peer().window);
        LOGBRUSH brush {};
        GetObjectW(reinterpret_cast<HBRUSH>(SendMessageW(
                       window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context.get()),
                       reinterpret_cast<LPARAM>(label->peer().window))),
                   sizeof brush, &brush);
        EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_BTNFACE)) << label->name();
    }
}

TEST_F(Win32Widgets, AnAmpersandInAButtonCaptionIsShown)
{
    // Taken for an accelerator mark, the "&" would vanish and underline the "A".
    ProbeForm probe;
    const PushButton &button = *probe.add<PushButton>("Question", Bounds { 8, 8, 137, 41 },
                                                      Font { u"Tahoma", -16 }, u"Q&A");
    handlePendingMessages();
    const HWND shown = button.peer().window;
    const Picture picture = paint(shown, WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND);
    // Inside the button's edges, all that is not its face is the text.
    const LONG ink = picture.inkWidth(GetSysColor(COLOR_BTNFACE), 4);
    const LONG withAmpersand = textWidth(shown, L"Q&A");
    const LONG withoutAmpersand = textWidth(shown, L"QA");
    ASSERT_GT(withAmpersand - withoutAmpersand, 4) << "the texts must differ in width";
    EXPECT_LT(std::abs(ink - withAmpersand), std::abs(ink - withoutAmpersand))
        << "drawn " << ink << " pixels wide; \"Q&A\" is " << withAmpersand << ", \"QA\" "
        << withoutAmpersand;
}

class Controls : public Win32Widgets, public testing::WithParamInterface<Layout::Control>
{
protected:
    HWND controlWindow(const std::string &name) const
    {
        if (name == "Label1")
            return form->Label1->peer().window;
        if (name == "Label2")
            return form->Label2->peer().window;
        return byName(name);
    }
};

// Where a control ends on the right under Wine, if not where it does on Windows. The labels'
// places hold their designed size, which Tahoma's metrics give them. Wine has a Tahoma of its
// own (Debian's fonts-wine), a few glyphs of which are wider than Windows': there the long
// label measures 405 pixels wide, not 391; its height and "und" are as on Windows.
LONG wineRight(const std::string &name)
{
    return name == "Label1" ? 445 : 0;
}

std::wstring wide(const char16_t *text)
{
    const std::u16string_view view(text);
    return { view.begin(), view.end() };
}

TEST_P(Controls, ControlsHaveTheirPlacesTextsAndFonts)
{
    const Layout::Control &row = GetParam();
    const HWND control = controlWindow(row.name);
    // A field shows its value, 0 at the start.
    EXPECT_EQ(textOf(control), row.text != nullptr ? wide(row.text) : L"0");
    const LOGFONTW font = fontOf(control);
    EXPECT_EQ(font.lfHeight, -row.pixelHeight);
    EXPECT_EQ(font.lfFaceName, wide(row.face));
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
    if (Win32::dpiOf(window()) != 96)
        GTEST_SKIP() << "the layout is given at 96 pixels per inch";
    const RECT place = placeOf(control);
    const Layout::Bounds &designed = row.bounds;
    EXPECT_EQ(place.left, designed.left);
    EXPECT_EQ(place.top, designed.top);
    EXPECT_EQ(place.right,
              wineRight(row.name) != 0 && underWine() ? wineRight(row.name)
                                                      : designed.left + designed.width);
    EXPECT_EQ(place.bottom, designed.top + designed.height);
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, Controls, testing::ValuesIn(Layout::controls), RowName());

TEST_F(Win32Widgets, FormFontIsTahoma11)
{
    const LOGFONTW font = fontOf(window());
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
}

TEST_F(Win32Widgets, LabelsSizeThemselvesToTheirText)
{
    // The same labels with other texts: their size follows the text, not the designed bounds.
    const HWND label = form->Label2->peer().window;
    const RECT designed = placeOf(label);
    SIZE text {};
    TEXTMETRICW metrics {};
    {
        const Win32::WindowContext context(label);
        const Win32::Selection selected(context.get(), form->Label2->peer().font.get());
        GetTextExtentPoint32W(context.get(), L"und", 3, &text);
        GetTextMetricsW(context.get(), &metrics);
    }
    EXPECT_EQ(designed.right - designed.left, text.cx);
    EXPECT_EQ(designed.bottom - designed.top, metrics.tmHeight);
    const auto style = static_cast<DWORD>(GetWindowLongW(label, GWL_STYLE));
    EXPECT_EQ(style & SS_NOPREFIX, static_cast<DWORD>(SS_NOPREFIX)) << "no accelerator marks";
}

struct ScrollRow
{
    const char *name;
    // The client area's size less the controls' extent (441 by 305 on Windows; the long
    // label's width in Wine's Tahoma makes it wider there).
    SIZE beyond;
    bool horizontal;
    bool vertical;
};

class AutoScroll : public Win32Widgets, public testing::WithParamInterface<ScrollRow>
{ };

const ScrollRow scrollRows[] = {
    { "the extent exactly fits", { 0, 0 }, false, false },
    { "one pixel too narrow, room for the bar below", { -1, 35 }, true, false },
    { "one pixel too low, room for the bar beside", { 39, -1 }, false, true },
    { "too narrow, and the bar takes the room below", { -1, 5 }, true, true },
    { "much smaller", { -241, -155 }, true, true },
};

TEST_P(AutoScroll, ScrollBarsAppearWhenTheClientAreaIsSmallerThanTheControls)
{
    if (Win32::dpiOf(window()) != 96)
        GTEST_SKIP() << "the controls' extent is given at 96 pixels per inch";
    const ScrollRow &row = GetParam();
    const auto bars = [this] {
        const auto style = static_cast<DWORD>(GetWindowLongW(window(), GWL_STYLE));
        return std::make_pair((style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0);
    };
    EXPECT_EQ(bars(), std::make_pair(false, false)) << "at the designed size all fits";
    const POINT extent = controlsEnd();
    if (!underWine()) {
        EXPECT_EQ(extent.x, 441);
    }
    EXPECT_EQ(extent.y, 305);

    // The outer size for the client area without scroll bars.
    RECT frame { 0, 0, extent.x + row.beyond.cx, extent.y + row.beyond.cy };
    AdjustWindowRectEx(&frame,
                       static_cast<DWORD>(GetWindowLongW(window(), GWL_STYLE))
                           & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL),
                       FALSE, 0);
    SetWindowPos(window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    handlePendingMessages();
    EXPECT_EQ(bars(), std::make_pair(row.horizontal, row.vertical));

    // What scrolls is the controls, to the end and no further.
    SendMessageW(window(), WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(window(), WM_HSCROLL, SB_BOTTOM, 0);
    handlePendingMessages();
    const POINT scrolledEnd = controlsEnd();
    RECT client {};
    GetClientRect(window(), &client);
    EXPECT_EQ(scrolledEnd.y, row.vertical ? client.bottom : extent.y)
        << "scrolled to the bottom, the lowest control ends there";
    EXPECT_EQ(scrolledEnd.x, row.horizontal ? client.right : extent.x)
        << "scrolled to the right, the widest control ends there";
    // The arrows go with their field.
    EXPECT_EQ(windowRect(arrowOf(form->Zahl_b->peer(), +1)).right, insideFrame(zahlB()).right);

    // Back at the designed size, all fits again and nothing is scrolled.
    SetWindowPos(window(), nullptr, 0, 0, 471, 372, SWP_NOMOVE | SWP_NOZORDER);
    handlePendingMessages();
    EXPECT_EQ(bars(), std::make_pair(false, false));
    EXPECT_EQ(placeOf(button2()).top, 264);
    EXPECT_EQ(placeOf(zahlB()).left, 264);
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, AutoScroll, testing::ValuesIn(scrollRows), RowName());

struct OutOfSightRow
{
    const char *name;
    // How many times Tab is pressed; Shift+Tab for a negative count.
    int tabs;
    const char *focus;
};

class OutOfSight : public Win32Widgets, public testing::WithParamInterface<OutOfSightRow>
{ };

// In a window smaller than its controls, Zahl_b lies beyond the right edge, Ergebnis and
// Button2 below the bottom one.
const OutOfSightRow outOfSightRows[] = {
    { "a field beyond the right edge", 1, "Zahl_b" },
    { "a field below the bottom edge", 3, "Ergebnis" },
    { "a button below the bottom edge", -1, "Button2" },
};

TEST_P(OutOfSight, FocusOnAControlOutOfSightScrollsItIntoView)
{
    const OutOfSightRow &row = GetParam();
    SetWindowPos(window(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    handlePendingMessages();
    for (int pressed = 0; pressed < std::abs(row.tabs); ++pressed)
        press(VK_TAB, row.tabs < 0 ? Shift : None);
    ASSERT_EQ(nameOf(GetFocus()), row.focus);
    RECT client {};
    GetClientRect(window(), &client);
    const RECT place = placeOf(GetFocus());
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.right, client.right);
    EXPECT_LE(place.bottom, client.bottom);
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, OutOfSight, testing::ValuesIn(outOfSightRows), RowName());

struct DpiRow
{
    const char *name;
    int dpi;
    RECT zahlB;
    RECT button1;
    // The fonts' heights: the labels' and fields', the buttons', the form's.
    int fieldFont;
    int buttonFont;
    int formFont;
};

class PixelDensity : public Win32Widgets, public testing::WithParamInterface<DpiRow>
{ };

// A control's place as designed, at 96 dpi.
RECT designedPlace(const char *name)
{
    const Layout::Bounds bounds = Layout::bounds(name);
    return { bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height };
}

const DpiRow dpiRows[] = {
    { "96 is the layout exactly", 96, designedPlace("Zahl_b"), designedPlace("Button1"),
      -Layout::control("Zahl_b").pixelHeight, -Layout::control("Button1").pixelHeight, -11 },
    { "144 is half as large again",
      144,
      { 396, 120, 662, 185 },
      { 240, 216, 446, 278 },
      -41,
      -24,
      -17 },
    { "192 is twice as large", 192, { 528, 160, 882, 246 }, { 320, 288, 594, 370 }, -54, -32, -22 },
};

// Windows tells a window of a per-monitor aware program that its density changes when it moves
// to another monitor; Wine has one density for every screen and never does, so the tests send
// the message as Windows would.
TEST_P(PixelDensity, LayoutAndFontsScaleWithTheWindowsDensity)
{
    const DpiRow &row = GetParam();
    const RECT outer = windowRect(window());
    RECT suggested { outer.left, outer.top,
                     outer.left + Win32::scaled(Layout::frame.width, row.dpi),
                     outer.top + Win32::scaled(Layout::frame.height, row.dpi) };
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    handlePendingMessages();
    const auto expectPlace = [](HWND control, const RECT &expected) {
        const RECT place = placeOf(control);
        EXPECT_EQ(place.left, expected.left);
        EXPECT_EQ(place.top, expected.top);
        EXPECT_EQ(place.right, expected.right);
        EXPECT_EQ(place.bottom, expected.bottom);
    };
    expectPlace(zahlB(), row.zahlB);
    expectPlace(button1(), row.button1);
    EXPECT_EQ(fontOf(zahlB()).lfHeight, row.fieldFont);
    EXPECT_EQ(fontOf(form->Label1->peer().window).lfHeight, row.fieldFont);
    EXPECT_EQ(fontOf(button1()).lfHeight, row.buttonFont);
    EXPECT_EQ(fontOf(window()).lfHeight, row.formFont);
    // The label measures its text in the scaled font.
    const RECT label = placeOf(form->Label2->peer().window);
    EXPECT_EQ(label.left, Win32::scaled(Layout::bounds("Label2").left, row.dpi));
    EXPECT_GT(label.bottom - label.top, -row.fieldFont);
    // The window takes the size Windows suggests for the new density.
    const RECT scaledOuter = windowRect(window());
    EXPECT_EQ(scaledOuter.right - scaledOuter.left, suggested.right - suggested.left);
    EXPECT_EQ(scaledOuter.bottom - scaledOuter.top, suggested.bottom - suggested.top);
    // The arrows scale with their field.
    const RECT up = windowRect(arrowOf(form->Zahl_b->peer(), +1));
    EXPECT_EQ(up.right - up.left, Win32::scaled(IntegerSpinField::ArrowWidth, row.dpi));

    // Bounds given at this density: the place is the screen's, as designed, the size scales.
    form->setBounds(Bounds { 200, 120, 471, 372 });
    const RECT placed = windowRect(window());
    EXPECT_EQ(placed.left, 200);
    EXPECT_EQ(placed.top, 120);
    EXPECT_EQ(placed.right - placed.left, Win32::scaled(471, row.dpi));
    EXPECT_EQ(placed.bottom - placed.top, Win32::scaled(372, row.dpi));
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, PixelDensity, testing::ValuesIn(dpiRows), RowName());

// The application object.

struct ErrorRow
{
    const char *name;
    std::function<void()> failure;
    const wchar_t *text;
    // The key that clicks Button1, or none for a click of the mouse.
    WORD key;
};

class ErrorBox : public Win32Widgets, public testing::WithParamInterface<ErrorRow>
{ };

// A click by Space and by the mouse comes to the form as the button's notification, one by
// Enter straight from the button's own keys: each way has its guard.
const ErrorRow errorRows[] = {
    { "a message gets a full stop", [] { throw std::overflow_error("Ganzzahlüberlauf"); },
      L"Ganzzahlüberlauf.", VK_SPACE },
    { "clicked by the mouse", [] { throw std::overflow_error("Ganzzahlüberlauf"); },
      L"Ganzzahlüberlauf.", 0 },
    { "clicked by Enter", [] { throw std::overflow_error("Ganzzahlüberlauf"); },
      L"Ganzzahlüberlauf.", VK_RETURN },
    { "a message ending in ! keeps it", [] { throw std::runtime_error("Fehler!"); }, L"Fehler!",
      VK_SPACE },
    { "a full stop is not doubled", [] { throw std::runtime_error("Fehler."); }, L"Fehler.",
      VK_SPACE },
    { "an error that is no std::exception", [] { throw 42; }, nullptr, VK_SPACE },
};

TEST_P(ErrorBox, ErrorInAHandlerShowsAModalStopBoxAndTheProgramRunsOn)
{
    const ErrorRow &row = GetParam();
    form->failure = row.failure;
    form->Ergebnis->setValue(6);
    ExpectedMessageBox shownBox;
    if (row.key == 0) {
        click(centreOf(button1()));
    } else {
        tabTo(button1());
        press(row.key);
    }

    EXPECT_EQ(form->clicks, 1);
    ASSERT_EQ(shownBox.count, 1);
    const std::u16string expected = row.text != nullptr
        ? std::u16string(reinterpret_cast<const char16_t *>(row.text))
        : ApplicationText::errorBoxText(ApplicationText::unknownErrorMessage());
    EXPECT_EQ(shownBox.text, std::wstring(expected.begin(), expected.end()));
    EXPECT_EQ(shownBox.caption, L"Win32widgets_test") << "the application title";
    EXPECT_EQ(shownBox.owner, window()) << "owned by the form";
    EXPECT_FALSE(shownBox.ownerEnabled) << "modal: the form waits while it shows";
    EXPECT_TRUE(shownBox.stopIcon);
    EXPECT_EQ(shownBox.buttonIds, std::vector<int> { IDOK });

    EXPECT_TRUE(IsWindowEnabled(window()));
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(textOf(ergebnis()), L"6");
    form->failure = nullptr;
    click(centreOf(button1()));
    EXPECT_EQ(form->clicks, 2) << "the program runs on";
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, ErrorBox, testing::ValuesIn(errorRows), RowName());

// Whatever a window procedure allocates before its guard could throw where nothing catches
// it. These messages are the procedures' own and call nothing else that allocates.
TEST_F(Win32Widgets, WindowProceduresAllocateNothingOnTheWayToTheirGuard)
{
    allocations = 0;
    countingAllocations = true;
    const LRESULT font = SendMessageW(window(), WM_GETFONT, 0, 0);
    SendMessageW(button1(), WM_CHAR, L'\t', 0);
    SendMessageW(application.peer().window, WM_NULL, 0, 0);
    countingAllocations = false;
    EXPECT_NE(font, 0) << "the form's procedure answered";
    EXPECT_EQ(allocations, 0);
}

TEST_F(Win32Widgets, TitleIsTheExecutablesNameByTheRule)
{
    // Win32Widgets_TEST.exe, its path read from the running executable: its last letter is a
    // capital too.
    EXPECT_EQ(application.title(), u"Win32widgets_test");
}

// The taskbar button belongs to the application's own window: it is captioned with the title
// and owns the form, whose caption stays its own.
TEST_F(Win32Widgets, TaskbarButtonIsTheApplicationWindowsWithTheTitle)
{
    const HWND owner = GetWindow(window(), GW_OWNER);
    ASSERT_NE(owner, nullptr) << "an unowned form would get a button of its own";
    EXPECT_EQ(owner, application.peer().window);
    EXPECT_EQ(textOf(owner), L"Win32widgets_test");
    EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0) << "tool windows get none";
    EXPECT_EQ(GetWindowLongW(window(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(textOf(window()), L"Form1");
}

// Minimising the form minimises the window of the taskbar button and takes the form out of
// sight with it; restoring that window, as its taskbar button does, brings the form back, active,
// with the focus where it was.
TEST_F(Win32Widgets, MinimisingTheFormHidesItWithItsTaskbarButtonAndRestoringBringsItBack)
{
    const HWND taskbarWindow = application.peer().window;
    ShowWindow(taskbarWindow, SW_SHOWNOACTIVATE);
    tabTo(zahlB());
    SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    handlePendingMessages();
    EXPECT_TRUE(IsIconic(taskbarWindow));
    EXPECT_FALSE(IsWindowVisible(window())) << "the form stayed in sight";

    SendMessageW(taskbarWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(handleMessagesUntil([&] {
        return IsWindowVisible(window()) && GetActiveWindow() == window();
    })) << "the form did not come back active";
    EXPECT_FALSE(IsIconic(taskbarWindow));
    EXPECT_FALSE(IsIconic(window()));
    EXPECT_EQ(nameOf(GetFocus()), "Zahl_b");
    ShowWindow(taskbarWindow, SW_HIDE);
}

std::function<void()> duringRun;

void CALLBACK runScript(HWND /*unused*/, UINT /*unused*/, UINT_PTR id, DWORD /*unused*/)
{
    KillTimer(nullptr, id);
    std::function<void()> script = std::move(duringRun);
    script();
}

// Set when a run that should have ended by itself had to be ended for the test to go on.
bool runEndedByTheTest = false;

void CALLBACK endRun(HWND /*unused*/, UINT /*unused*/, UINT_PTR id, DWORD /*unused*/)
{
    KillTimer(nullptr, id);
    runEndedByTheTest = true;
    // A menu left open would take the quit message for its own loop.
    EndMenu();
    PostQuitMessage(0);
}

struct CloseRow
{
    const char *name;
    std::function<void(TestForm &form, HWND application)> close;
};

class Closing : public Win32Widgets, public testing::WithParamInterface<CloseRow>
{ };

const CloseRow closeRows[] = {
    { "Button2's handler",
      [](TestForm &form, HWND) {
          const POINT at = centreOf(form.Button2->peer().window);
          queueInput({ mouseEvent(MOUSEEVENTF_MOVE, at), mouseEvent(MOUSEEVENTF_LEFTDOWN),
                       mouseEvent(MOUSEEVENTF_LEFTUP) });
      } },
    // What the window manager's close box sends; the system menu's Close sends the same.
    { "the close box",
      [](TestForm &form, HWND) { SendMessageW(form.peer().window, WM_SYSCOMMAND, SC_CLOSE, 0); } },
    // The system menu opened from the keyboard; C picks its Close entry.
    { "the system menu's Close",
      [](TestForm &, HWND) {
          std::vector<INPUT> keys = keyPress(VK_SPACE, Alt);
          const std::vector<INPUT> entry = keyPress('C');
          keys.insert(keys.end(), entry.begin(), entry.end());
          queueInput(keys);
      } },
    { "Alt+F4", [](TestForm &, HWND) { queueInput(keyPress(VK_F4, Alt)); } },
    { "the taskbar button's Close",
      [](TestForm &, HWND application) { PostMessageW(application, WM_CLOSE, 0, 0); } },
};

// Hands every message sent to a window of this thread to a function, while it lives.
class SentMessageWatch
{
public:
    explicit SentMessageWatch(std::function<void(const CWPSTRUCT &)> seen)
        : m_seen(std::move(seen)),
          m_previous(std::exchange(current, this)),
          m_hook(SetWindowsHookExW(WH_CALLWNDPROC, procedure, nullptr, GetCurrentThreadId()))
    { }
    SentMessageWatch(const SentMessageWatch &) = delete;
    SentMessageWatch &operator=(const SentMessageWatch &) = delete;
    ~SentMessageWatch()
    {
        UnhookWindowsHookEx(m_hook);
        current = m_previous;
    }

private:
    static LRESULT CALLBACK procedure(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && current != nullptr)
            current->m_seen(*reinterpret_cast<const CWPSTRUCT *>(lParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline SentMessageWatch *current = nullptr;
    std::function<void(const CWPSTRUCT &)> m_seen;
    SentMessageWatch *m_previous;
    HHOOK m_hook;
};

TEST_P(Closing, RunStartsInTheFirstFieldAndEndsWithZeroWhenTheMainFormCloses)
{
    ShowWindow(window(), SW_HIDE);
    handlePendingMessages();
    HWND focus = nullptr;
    std::pair<DWORD, DWORD> selection;
    bool taskbarWindowShown = false;
    const HWND applicationWindow = application.peer().window;
    // The taskbar button is there before the form shows and becomes active: a window manager
    // gives the keyboard to the form only once its owner is on the screen. It is not activated
    // on the way out.
    bool formShownWithoutTheTaskbarButton = false;
    bool formActivatedWithoutTheTaskbarButton = false;
    bool closing = false;
    bool applicationWindowActivated = false;
    const SentMessageWatch watch([&](const CWPSTRUCT &sent) {
        if (sent.hwnd == window() && !closing && IsWindowVisible(applicationWindow) == FALSE) {
            if (sent.message == WM_SHOWWINDOW && sent.wParam != FALSE)
                formShownWithoutTheTaskbarButton = true;
            if (sent.message == WM_ACTIVATE && LOWORD(sent.wParam) != WA_INACTIVE)
                formActivatedWithoutTheTaskbarButton = true;
        }
        if (sent.hwnd == applicationWindow && sent.message == WM_ACTIVATE
            && LOWORD(sent.wParam) != WA_INACTIVE && closing)
            applicationWindowActivated = true;
    });
    duringRun = [&] {
        focus = GetFocus();
        selection = selectionOf(zahlA());
        taskbarWindowShown = IsWindowVisible(applicationWindow) != FALSE;
        closing = true;
        GetParam().close(*form, applicationWindow);
    };
    ASSERT_NE(SetTimer(nullptr, 0, 10, runScript), 0U);
    runEndedByTheTest = false;
    const UINT_PTR patience = SetTimer(nullptr, 0, patienceMs, endRun);
    EXPECT_EQ(application.run(), 0);
    KillTimer(nullptr, patience);
    EXPECT_FALSE(runEndedByTheTest) << "closing the form did not end the run";
    EXPECT_EQ(focus, zahlA()) << "the focus starts in the first field";
    EXPECT_EQ(selection, std::make_pair(DWORD { 0 }, DWORD { 1 })) << "with its 0 selected";
    EXPECT_TRUE(taskbarWindowShown);
    EXPECT_FALSE(formShownWithoutTheTaskbarButton);
    EXPECT_FALSE(formActivatedWithoutTheTaskbarButton);
    EXPECT_FALSE(IsWindowVisible(window()));
    EXPECT_FALSE(IsWindowVisible(applicationWindow)) << "the taskbar button stayed";
    EXPECT_FALSE(applicationWindowActivated) << "activated on the way out";
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, Closing, testing::ValuesIn(closeRows), RowName());

TEST_F(Win32Widgets, ClosingAnotherFormKeepsRunning)
{
    TestForm *another = nullptr;
    application.createForm(another);
    bool mainClosedByTheTest = false;
    bool anotherShownAfterClose = true;
    duringRun = [&] {
        ShowWindow(another->peer().window, SW_SHOWNOACTIVATE);
        another->close();
        anotherShownAfterClose = IsWindowVisible(another->peer().window) != FALSE;
        // Still running: the run ends only now, with the main form.
        duringRun = [&] {
            mainClosedByTheTest = true;
            form->close();
        };
        ASSERT_NE(SetTimer(nullptr, 0, 10, runScript), 0U);
    };
    ASSERT_NE(SetTimer(nullptr, 0, 10, runScript), 0U);
    runEndedByTheTest = false;
    const UINT_PTR patience = SetTimer(nullptr, 0, patienceMs, endRun);
    EXPECT_EQ(application.run(), 0);
    KillTimer(nullptr, patience);
    EXPECT_FALSE(anotherShownAfterClose);
    EXPECT_TRUE(mainClosedByTheTest) << "closing a form that is not the main one ended the run";
    EXPECT_FALSE(runEndedByTheTest);
    EXPECT_FALSE(IsWindowVisible(window()));
}

// Activated through its taskbar button while the error box is open, the program brings up the
// box, over the form it belongs to: the form waits for it.
TEST_F(Win32Widgets, TheTaskbarButtonBringsUpTheOpenErrorBox)
{
    form->failure = [] { throw std::runtime_error("Fehler"); };
    const HWND taskbarWindow = application.peer().window;
    ShowWindow(taskbarWindow, SW_SHOWNOACTIVATE);
    HWND shownBox = nullptr;
    HWND activeAfter = nullptr;
    bool boxAboveTheForm = false;
    {
        const ExpectedMessageBox box([&](HWND shown) {
            shownBox = shown;
            ASSERT_EQ(GetActiveWindow(), shown);
            const auto aboveTheForm = [&] {
                for (HWND above = GetTopWindow(nullptr); above != nullptr;
                     above = GetWindow(above, GW_HWNDNEXT)) {
                    if (above == shown || above == window())
                        return above == shown;
                }
                return false;
            };
            // As the taskbar button does once another program has been in front. Wine restacks
            // the windows a moment after the activation, the form above the box for a few
            // milliseconds: the box is active and on top once that has settled.
            SetActiveWindow(taskbarWindow);
            const UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
            handleMessagesUntil([&] { return GetActiveWindow() == shown && aboveTheForm(); });
            KillTimer(nullptr, tick);
            activeAfter = GetActiveWindow();
            boxAboveTheForm = aboveTheForm();
        });
        const POINT at = centreOf(button1());
        queueInput({ mouseEvent(MOUSEEVENTF_MOVE, at), mouseEvent(MOUSEEVENTF_LEFTDOWN),
                     mouseEvent(MOUSEEVENTF_LEFTUP) });
        ASSERT_TRUE(handleMessagesUntil([&] { return shownBox != nullptr && !IsWindow(shownBox); }))
            << "the error box did not come and go";
        EXPECT_EQ(box.count, 1);
    }
    EXPECT_EQ(activeAfter, shownBox) << "the active window is " << nameOf(activeAfter)
                                     << (activeAfter == window() ? " (the form)" : "");
    EXPECT_TRUE(boxAboveTheForm);
    ShowWindow(taskbarWindow, SW_HIDE);
}

BOOL CALLBACK collectChild(HWND child, LPARAM children)
{
    reinterpret_cast<std::vector<HWND> *>(children)->push_back(child);
    return TRUE;
}

// A shown form goes with its controls' windows at once: hidden one by one, each would first be
// taken off the screen and its place repainted.
TEST_F(Win32Widgets, DestroyingAFormTakesItsControlsWindowsWithIt)
{
    auto another = std::make_unique<TForm1>();
    ShowWindow(another->peer().window, SW_SHOWNOACTIVATE);
    handlePendingMessages();
    std::vector<HWND> children;
    EnumChildWindows(another->peer().window, collectChild, reinterpret_cast<LPARAM>(&children));
    ASSERT_EQ(children.size(), 7U) << "labels, fields and buttons: the arrows have no window";
    const HWND destroyed = another->peer().window;
    int childrenHiddenOneByOne = 0;
    {
        const SentMessageWatch watch([&](const CWPSTRUCT &sent) {
            if (sent.message == WM_WINDOWPOSCHANGING && GetParent(sent.hwnd) == destroyed
                && (reinterpret_cast<const WINDOWPOS *>(sent.lParam)->flags & SWP_HIDEWINDOW) != 0)
                ++childrenHiddenOneByOne;
        });
        another.reset();
    }
    for (const HWND child : children)
        EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(childrenHiddenOneByOne, 0);
}

// The fonts of a form's windows, each once: the form's own and its controls'.
std::vector<HFONT> fontsOf(HWND form)
{
    std::vector<HWND> windows { form };
    EnumChildWindows(form, collectChild, reinterpret_cast<LPARAM>(&windows));
    std::vector<HFONT> fonts;
    for (const HWND window : windows) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        if (font != nullptr && std::find(fonts.begin(), fonts.end(), font) == fonts.end())
            fonts.push_back(font);
    }
    return fonts;
}

bool exists(HFONT font)
{
    return GetObjectType(font) == OBJ_FONT;
}

struct FontLifeRow
{
    const char *name;
    // What happens to the form; false if that leaves no form.
    std::function<bool(std::unique_ptr<TForm1> &form)> change;
};

class FontLife : public Win32Widgets, public testing::WithParamInterface<FontLifeRow>
{ };

const FontLifeRow fontLifeRows[] = {
    { "the form destroyed",
      [](std::unique_ptr<TForm1> &form) {
          form.reset();
          return false;
      } },
    { "the form at another density",
      [](std::unique_ptr<TForm1> &form) {
          RECT suggested = windowRect(form->peer().window);
          SendMessageW(form->peer().window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                       reinterpret_cast<LPARAM>(&suggested));
          return true;
      } },
};

// A form made and destroyed, or moved between screens, many times in a long day leaves no font
// behind: the system has a limited number of drawing objects for each program.
TEST_P(FontLife, TheFontsAFormMadeGoWhenItNoLongerUsesThem)
{
    auto another = std::make_unique<TForm1>();
    handlePendingMessages();
    const std::vector<HFONT> before = fontsOf(another->peer().window);
    ASSERT_GE(before.size(), 3U) << "the form's, the labels' and fields', the buttons'";
    for (const HFONT font : before)
        ASSERT_TRUE(exists(font));
    const bool formLeft = GetParam().change(another);
    handlePendingMessages();
    for (const HFONT font : before)
        EXPECT_FALSE(exists(font)) << "a font no window uses any longer is still there";
    if (formLeft) {
        const std::vector<HFONT> after = fontsOf(another->peer().window);
        EXPECT_EQ(after.size(), before.size());
        for (const HFONT font : after)
            EXPECT_TRUE(exists(font)) << "the fonts in use are there";
    }
}

INSTANTIATE_TEST_SUITE_P(Win32Widgets, FontLife, testing::ValuesIn(fontLifeRows), RowName());

// The form's window is made at its place and size, without scroll bars it does not need, and
// shown as it is: moved, sized or reframed on the way, it would be configured anew each time.
TEST_F(Win32Widgets, FormWindowIsMadeAtItsPlaceAndShownWithoutChangingItsFrame)
{
    std::unique_ptr<TForm1> another;
    HWND made = nullptr;
    int changes = 0;
    {
        const SentMessageWatch watch([&](const CWPSTRUCT &sent) {
            if (sent.message == WM_CREATE && GetParent(sent.hwnd) == nullptr && made == nullptr)
                made = sent.hwnd;
            if (sent.hwnd != made || sent.message != WM_WINDOWPOSCHANGING)
                return;
            const UINT flags = reinterpret_cast<const WINDOWPOS *>(sent.lParam)->flags;
            if ((flags & SWP_NOMOVE) == 0 || (flags & SWP_NOSIZE) == 0
                || (flags & SWP_FRAMECHANGED) != 0)
                ++changes;
        });
        another = std::make_unique<TForm1>();
        ShowWindow(another->peer().window, SW_SHOWNOACTIVATE);
        handlePendingMessages();
    }
    ASSERT_EQ(made, another->peer().window);
    EXPECT_EQ(changes, 0);
    RECT bounds {};
    GetWindowRect(made, &bounds);
    const int dpi = Win32::dpiOf(made);
    EXPECT_EQ(bounds.left, 192);
    EXPECT_EQ(bounds.top, 116);
    EXPECT_EQ(bounds.right - bounds.left, Win32::scaled(471, dpi));
    EXPECT_EQ(bounds.bottom - bounds.top, Win32::scaled(372, dpi));
    EXPECT_EQ(GetWindowLongW(made, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

// The forms of an application go in the reverse order of their making: a form made later may
// use those made before it until it goes.
std::vector<std::string> formsGone;

class RecordedForm : public Form
{
public:
    RecordedForm() : Form("Form" + std::to_string(++made)) { }
    ~RecordedForm() override { formsGone.push_back(name()); }

    static inline int made = 0;
};

TEST(Win32Application, FormsGoInTheReverseOrderOfTheirMaking)
{
    formsGone.clear();
    RecordedForm::made = 0;
    {
        int argc = 1;
        char program[4] = "tst";
        char *argv[2] = { program, nullptr };
        Application application(argc, argv);
        RecordedForm *form = nullptr;
        for (int count = 0; count < 3; ++count)
            application.createForm(form);
        EXPECT_TRUE(formsGone.empty());
    }
    EXPECT_EQ(formsGone, (std::vector<std::string> { "Form3", "Form2", "Form1" }));
}

} // namespace
