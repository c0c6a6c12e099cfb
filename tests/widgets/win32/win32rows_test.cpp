// The rows of tests/widgets/rows replayed against the program's window as Win32 shows it, with
// real input through the system's queue. Under Wine on a private X server in the Windows lane.
#include "tests/reference/ReferenceFieldText.h"
#include "tests/support/TestRows.h"
#include "tests/widgets/rows/CaptionForm.h"
#include "tests/widgets/rows/FieldRows.h"
#include "tests/widgets/rows/FormKeyRows.h"
#include "tests/widgets/rows/TabOrderForm.h"
#include "tests/widgets/win32/Win32Input.h"
#include "tests/widgets/win32/Win32ModalBoxes.h"
#include "ui/Unit1.h"
#include "widgets/Beep.h"
#include "widgets/win32/Win32Handles.h"
#include "widgets/win32/Win32Peers.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Win32Input;

namespace {

// Wide characters have 16 bits on Windows, so the UTF-16 units are copied one to one and surrogate
// pairs stay intact.
std::wstring toWide(const std::u16string &text)
{
    return { text.begin(), text.end() };
}

// Both Enter keys give VK_RETURN here; inputsOf() tells them apart afterwards by the extended
// flag.
WORD virtualKey(const Rows::Input &input)
{
    switch (input.key) {
    case Rows::Key::Return:
    case Rows::Key::KeypadEnter:
        return VK_RETURN;
    case Rows::Key::Backspace:
        return VK_BACK;
    case Rows::Key::Delete:
        return VK_DELETE;
    case Rows::Key::Escape:
        return VK_ESCAPE;
    case Rows::Key::Home:
        return VK_HOME;
    case Rows::Key::End:
        return VK_END;
    case Rows::Key::Left:
        return VK_LEFT;
    case Rows::Key::Right:
        return VK_RIGHT;
    case Rows::Key::Up:
        return VK_UP;
    case Rows::Key::Down:
        return VK_DOWN;
    case Rows::Key::Tab:
        return VK_TAB;
    case Rows::Key::Space:
        return VK_SPACE;
    case Rows::Key::Insert:
        return VK_INSERT;
    case Rows::Key::Menu:
        return VK_APPS;
    case Rows::Key::Character:
        // The keys of letters and digits are named by the capital letter or the digit.
        return static_cast<WORD>(std::towupper(input.character));
    }
    // Reached only by a value outside the enumeration. With no default in the switch, the compiler
    // can warn about a key that was added without a case.
    return 0;
}

// The window of a control, by its name; the screen's place of a field's up arrow, by its name.
using ControlByName = std::function<HWND(const char *)>;
using ArrowByName = std::function<RECT(const char *)>;

// Only Click, PressArrow and Focus inputs look a control up. Rows of keys and text can therefore
// be replayed with both functions empty; calling an empty one throws std::bad_function_call.
struct Controls
{
    ControlByName window;
    ArrowByName upArrow;
};

// Translates one row input into system events without sending them. Focus must not get here: it is
// no system event, and it would be treated as a key press, so replay() handles it itself.
std::vector<INPUT> inputsOf(const Rows::Input &input, const Controls &controls)
{
    std::vector<INPUT> inputs;
    if (input.kind == Rows::Input::Kind::Click) {
        const HWND target = controls.window(input.control);
        RECT client {};
        GetClientRect(target, &client);
        // Four pixels from the left edge, halfway down. The focus rows rely on this being near the
        // start of the text: they expect the caret before the end of "1234".
        const POINT point = screenPoint(target, { 4, client.bottom / 2 });
        return { mouseEvent(MOUSEEVENTF_MOVE, point), mouseEvent(MOUSEEVENTF_LEFTDOWN),
                 mouseEvent(MOUSEEVENTF_LEFTUP) };
    }
    if (input.kind == Rows::Input::Kind::PressArrow) {
        // The rectangle is already in screen coordinates, so its middle needs no conversion: edges
        // at 100 and 116 give 108.
        const RECT arrow = controls.upArrow(input.control);
        const POINT middle { (arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2 };
        // Released away from the arrow, so that no step rewrites the text.
        return { mouseEvent(MOUSEEVENTF_MOVE, middle), mouseEvent(MOUSEEVENTF_LEFTDOWN),
                 mouseEvent(MOUSEEVENTF_MOVE, { 0, 0 }), mouseEvent(MOUSEEVENTF_LEFTUP) };
    }
    if (input.kind == Rows::Input::Kind::Type)
        return typed(toWide(input.text));
    // The rows and Win32Input each have their own modifier bits, so they are translated one by one
    // instead of being passed on as a number.
    unsigned modifiers = None;
    if ((input.modifiers & Rows::Shift) != 0)
        modifiers |= Shift;
    if ((input.modifiers & Rows::Ctrl) != 0)
        modifiers |= Ctrl;
    if ((input.modifiers & Rows::Alt) != 0)
        modifiers |= Alt;
    if ((input.modifiers & Rows::Meta) != 0)
        modifiers |= Meta;
    inputs = keyPress(virtualKey(input), modifiers);
    if (input.key == Rows::Key::KeypadEnter) {
        // The keypad's Enter is the extended one.
        for (INPUT &event : inputs) {
            // Matches both the press and the release of Enter and leaves the modifier keys in the
            // list as they are.
            if (event.ki.wVk == VK_RETURN)
                event.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        }
    }
    return inputs;
}

// The program's own SetFocus comes between the inputs, once those before it have come through.
void replay(const std::vector<Rows::Input> &inputs, const Controls &controls = {})
{
    std::vector<INPUT> events;
    for (const Rows::Input &input : inputs) {
        if (input.kind == Rows::Input::Kind::Focus) {
            // Hands the collected events over and leaves the list empty for those that follow. If
            // there were none, the marker alone is sent.
            deliver(std::exchange(events, {}));
            SetFocus(controls.window(input.control));
            // Lets messages caused by the focus change be handled before the next input is sent.
            handlePendingMessages();
            continue;
        }
        const std::vector<INPUT> more = inputsOf(input, controls);
        events.insert(events.end(), more.begin(), more.end());
    }
    // Also runs when nothing is left over, so the input has been handled by the time replay()
    // returns and the caller can read the windows at once.
    deliver(events);
}

// Ergebnis shows this before each row: any calculation writes a number over it.
constexpr const wchar_t *notCalculated = L"(nichts)";

// Gives each test its own Application and main form. SetUp() returns only once the form is in
// front with the focus on Zahl_a, which is where the tests' first key goes.
class Win32Rows : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the form is created, so a beep while it is built or shown counts as well.
        SystemBeep::setListenerForTesting([this] { ++beeps; });
        application.createForm(form);
        ShowWindow(window(), SW_SHOWNORMAL);
        SetForegroundWindow(window());
        // Keyboard input goes to the focused window of the foreground thread, so both have to be
        // right before a row sends its first key.
        ASSERT_TRUE(handleMessagesUntil([this] {
            return GetForegroundWindow() == window() && GetFocus() == zahlA();
        })) << "the form did not become the active window";
        SetWindowTextW(ergebnis(), notCalculated);
    }

    // The listener holds this fixture's address, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SystemBeep::setListenerForTesting({}); }

    // The handles are read from the peers at each call and not kept, so they are those the
    // controls have at that moment.
    HWND window() const { return form->peer().window; }
    HWND zahlA() const { return form->Zahl_a->peer().window; }
    HWND zahlB() const { return form->Zahl_b->peer().window; }
    HWND ergebnis() const { return form->Ergebnis->peer().window; }

    std::vector<std::pair<const char *, HWND>> controls() const
    {
        return { { "Zahl_a", zahlA() },
                 { "Zahl_b", zahlB() },
                 { "Button1", form->Button1->peer().window },
                 { "Ergebnis", ergebnis() },
                 { "Button2", form->Button2->peer().window } };
    }

    // Reports no failure itself. For a window that is not in the list it returns words instead of
    // a name, so a failed comparison still says something about where the focus went.
    std::string nameOf(HWND handle) const
    {
        for (const auto &[name, control] : controls()) {
            if (control == handle)
                return name;
        }
        return handle == nullptr ? "nothing" : "another window";
    }

    // An unknown name fails the test and gives null, unlike fieldByName() below.
    HWND byName(const std::string &wanted) const
    {
        for (const auto &[name, control] : controls()) {
            if (name == wanted)
                return control;
        }
        ADD_FAILURE() << "no control " << wanted;
        return nullptr;
    }

    // Any name other than "Zahl_b" and "Ergebnis" gives Zahl_a, without a failure.
    const IntegerSpinField &fieldByName(const std::string &wanted) const
    {
        return wanted == "Zahl_b"  ? *form->Zahl_b
            : wanted == "Ergebnis" ? *form->Ergebnis
                                   : *form->Zahl_a;
    }

    // Tabs to the control of that name, as a user would.
    void tabTo(const char *name) const
    {
        // Five Tabs are allowed, as many as controls() has entries, so a control that cannot be
        // reached ends in a failure and not in an endless loop. No Tab is sent if the focus is
        // already there.
        for (int round = 0; round < 5 && nameOf(GetFocus()) != name; ++round)
            replay({ Rows::press(Rows::Key::Tab) });
        // A fatal assertion leaves only this function, so callers have to check HasFatalFailure()
        // before they go on.
        ASSERT_EQ(nameOf(GetFocus()), name);
    }

    // The form rows' start: the operands in the fields, nothing calculated.
    void enterOperands() const
    {
        // Written straight into the windows, without key events. 12 and -18 add up to the -6 that
        // checkOperandsKept() expects after a calculation.
        SetWindowTextW(zahlA(), L"12");
        SetWindowTextW(zahlB(), L"-18");
    }

    // Checks that the keys had no side effect: the operands are unchanged, nothing beeped and the
    // form is still visible. Ergebnis holds -6 if the row calculates, otherwise still the
    // placeholder from SetUp().
    void checkOperandsKept(bool calculated) const
    {
        EXPECT_EQ(textOf(zahlA()), L"12");
        EXPECT_EQ(textOf(zahlB()), L"-18");
        EXPECT_EQ(textOf(ergebnis()), calculated ? L"-6" : notCalculated);
        EXPECT_EQ(beeps, 0);
        EXPECT_TRUE(IsWindowVisible(window()));
    }

    // These are declared ahead of application because members are initialised in this order and
    // its constructor is given argc and argv. As in main(), argv ends with a null pointer.
    int argc = 1;
    char program[4] = "tst";
    char *argv[2] = { program, nullptr };
    Application application { argc, argv };
    TForm1 *form = nullptr;
    int beeps = 0;
};

// The user's decimal separator for the time of a row.
class DecimalSeparator
{
public:
    // This changes the user's own setting, not one of the process, so the destructor has to put
    // the saved value back. Objects of this class must not overlap unless they are destroyed in
    // reverse order.
    explicit DecimalSeparator(char16_t separator)
    {
        // The size of 8 includes the terminator; a result of 0 would mean that nothing was saved.
        EXPECT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_saved, 8), 0);
        const wchar_t wanted[2] = { static_cast<wchar_t>(separator), L'\0' };
        EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, wanted));
    }
    ~DecimalSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_saved); }
    DecimalSeparator(const DecimalSeparator &) = delete;
    DecimalSeparator &operator=(const DecimalSeparator &) = delete;

private:
    wchar_t m_saved[8] {};
};

// Keeps the rows meant for this lane, in their order. lanes is a set of bits, so a row can belong
// to several lanes and is tested with & and not for equality.
template<typename Row>
std::vector<Row> win32Rows(const std::vector<Row> &rows)
{
    std::vector<Row> taken;
    for (const Row &row : rows) {
        if ((row.lanes & Rows::Win32Lane) != 0)
            taken.push_back(row);
    }
    return taken;
}

class Typing : public Win32Rows, public testing::WithParamInterface<Rows::TypingRow>
{ };

// Starts from a known text and selection, types the row's input and compares text, beeps and
// value. The value is checked against the reference reading of the expected text, not against a
// number in the row.
TEST_P(Typing, FiltersCharactersAndBeepsForDroppedOnes)
{
    const Rows::TypingRow &row = GetParam();
    SetWindowTextW(zahlA(), toWide(row.before).c_str());
    const auto end = static_cast<LPARAM>(row.before.size());
    // With everything selected, the first accepted character replaces the text; otherwise the
    // caret stands behind the last character and typing appends.
    if (row.start == Rows::Start::AllSelected)
        SendMessageW(zahlA(), EM_SETSEL, 0, end);
    else
        SendMessageW(zahlA(), EM_SETSEL, static_cast<WPARAM>(end), end);
    {
        // The block ends the changed setting right after the replay, so the checks below run with
        // the user's own separator again.
        const DecimalSeparator separator(row.separator);
        replay(row.input);
    }
    EXPECT_EQ(textOf(zahlA()), toWide(row.after));
    EXPECT_EQ(beeps, row.beeps);
    // Where the reference finds no value in the text, the field is expected to report 0.
    EXPECT_EQ(form->Zahl_a->value(), referenceFieldValue(row.after).value_or(0));
    EXPECT_EQ(GetFocus(), zahlA());
    EXPECT_EQ(textOf(ergebnis()), notCalculated) << "Enter in a field calculates nothing";
}

// Each row becomes a test of its own, named by RowName. Rows without the Win32 bit do not appear
// at all, not even as skipped.
INSTANTIATE_TEST_SUITE_P(Win32Rows, Typing, testing::ValuesIn(win32Rows(Rows::typingRows())),
                         RowName());

class Pasting : public Win32Rows, public testing::WithParamInterface<Rows::PasteRow>
{ };

TEST_P(Pasting, PastedTextIsNotFiltered)
{
    const Rows::PasteRow &row = GetParam();
    // The selection from 0 to 1 is the starting text, a single character. Pasting replaces it, so
    // the field should then hold just the clipboard's text.
    ASSERT_EQ(selectionOf(zahlA()), std::make_pair(DWORD { 0 }, DWORD { 1 }))
        << "the window opens with Zahl_a's text selected";
    putOnClipboard(window(), toWide(row.clipboard));
    switch (row.way) {
    case Rows::PasteWay::CtrlV:
        deliver(keyPress('V', Ctrl));
        break;
    case Rows::PasteWay::ShiftInsert:
        deliver(keyPress(VK_INSERT, Shift));
        break;
    case Rows::PasteWay::ContextMenu: {
        // The edit box's own context menu, opened from the keyboard; P picks its Paste entry.
        std::vector<INPUT> keys = keyPress(VK_APPS);
        const std::vector<INPUT> entry = keyPress('P');
        keys.insert(keys.end(), entry.begin(), entry.end());
        deliver(keys);
        break;
    }
    }
    // Text and value are checked separately, as pasted text stays in the field even where it is
    // not a plain number.
    EXPECT_EQ(textOf(zahlA()), toWide(row.text));
    EXPECT_EQ(form->Zahl_a->value(), row.value);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(textOf(ergebnis()), notCalculated);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, Pasting, testing::ValuesIn(win32Rows(Rows::pasteRows())),
                         RowName());

class Stepping : public Win32Rows, public testing::WithParamInterface<Rows::StepRow>
{ };

// The key needs no focus change first, because SetUp() has waited for the focus on Zahl_a. The row
// gives the text before and after the one step.
TEST_P(Stepping, UpAndDownKeysStepTheValueAndWrap)
{
    const Rows::StepRow &row = GetParam();
    SetWindowTextW(zahlA(), toWide(row.before).c_str());
    replay({ row.key });
    EXPECT_EQ(textOf(zahlA()), toWide(row.after));
    EXPECT_EQ(GetFocus(), zahlA()) << "in a field the arrow keys step, they do not move the focus";
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(textOf(ergebnis()), notCalculated);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, Stepping, testing::ValuesIn(win32Rows(Rows::stepRows())),
                         RowName());

class TabOrder : public Win32Rows, public testing::WithParamInterface<Rows::TabRow>
{ };

TEST_P(TabOrder, TabMovesTheFocusThroughTheTabOrder)
{
    enterOperands();
    // One Tab for each stop, checked at once, so a failure points to the stop where the order went
    // wrong. The row's modifiers are held with each Tab, which is how a row can go backwards with
    // Shift.
    for (const char *expected : GetParam().visited) {
        replay({ Rows::press(Rows::Key::Tab, GetParam().modifiers) });
        EXPECT_EQ(nameOf(GetFocus()), expected);
    }
    checkOperandsKept(false);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, TabOrder, testing::ValuesIn(win32Rows(Rows::tabRows())),
                         RowName());

class ButtonKeys : public Win32Rows, public testing::WithParamInterface<Rows::ButtonKeyRow>
{ };

// Tabs to the row's starting control, sends one key and checks both the focus and whether a
// calculation took place. The operands are set first, so that a click has something to add.
TEST_P(ButtonKeys, ArrowKeysMoveTheFocusAndSpaceOrEnterClicks)
{
    const Rows::ButtonKeyRow &row = GetParam();
    enterOperands();
    tabTo(row.from);
    if (HasFatalFailure())
        return;
    replay({ row.key });
    EXPECT_EQ(nameOf(GetFocus()), row.focus);
    checkOperandsKept(row.calculates);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, ButtonKeys, testing::ValuesIn(win32Rows(Rows::buttonKeyRows())),
                         RowName());

class Focusing : public Win32Rows, public testing::WithParamInterface<Rows::FocusRow>
{ };

TEST_P(Focusing, FocusSelectsTheWholeTextExceptFromAPressOnIt)
{
    const Rows::FocusRow &row = GetParam();
    const HWND field = byName(row.field);
    // Four characters, which is where the 4U in the checks below comes from. The text is set
    // before tabTo(), so that the focus can pass through the field on the way to the starting
    // control.
    SetWindowTextW(field, L"1234");
    tabTo(row.from);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(textOf(field), L"1234") << "losing the focus leaves the text";
    // The lookups are needed here because the row's way can be a click, a press on the up arrow or
    // a SetFocus, each of which names its control.
    replay(row.way,
           { [this](const char *name) { return byName(name); },
             [this](const char *name) { return fieldByName(name).peer().arrowOnScreen(+1); } });
    EXPECT_EQ(GetFocus(), field);
    const auto [start, end] = selectionOf(field);
    // A selected field has the range 0 to 4. After a press on the text, start and end are equal
    // and below 4, so a caret merely put at the end would fail.
    if (row.selected) {
        EXPECT_EQ(start, 0U);
        EXPECT_EQ(end, 4U);
    } else {
        EXPECT_EQ(start, end) << "nothing selected";
        EXPECT_LT(end, 4U) << "the caret where the press was";
    }
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, Focusing, testing::ValuesIn(win32Rows(Rows::focusRows())),
                         RowName());

class FocusOut : public Win32Rows, public testing::WithParamInterface<Rows::FocusOutRow>
{ };

// The text is compared character for character with what was set, so a field that tidied up its
// text on leaving would be noticed.
TEST_P(FocusOut, LosingTheFocusLeavesTheText)
{
    const std::wstring text = toWide(GetParam().text);
    SetWindowTextW(zahlA(), text.c_str());
    replay({ Rows::press(Rows::Key::Tab) });
    EXPECT_EQ(GetFocus(), zahlB());
    EXPECT_EQ(textOf(zahlA()), text);
    EXPECT_EQ(textOf(ergebnis()), notCalculated);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, FocusOut, testing::ValuesIn(win32Rows(Rows::focusOutRows())),
                         RowName());

// How wide the text is as the window draws it: the system takes "&" as a mark in a button's
// text, or draws it as it is.
enum class Marks { Read, DrawnAsTheyAre };

// Measures with the window's own font, as widths from different fonts could not be compared. With
// Marks::Read, "A&B" is as wide as "AB" and "A&&B" as wide as "A&B"; with DrawnAsTheyAre both
// ampersands count.
LONG drawnWidth(HWND window, const std::wstring &text, Marks marks)
{
    const Win32::WindowContext context(window);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const Win32::Selection selected(context.get(), font);
    RECT extent {};
    // DT_CALCRECT draws nothing; it only sets the rectangle to the size the text would take.
    DrawTextW(context.get(), text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | (marks == Marks::Read ? 0U : UINT { DT_NOPREFIX }));
    return extent.right - extent.left;
}

class Captions : public Win32Rows, public testing::WithParamInterface<Rows::CaptionRow>
{ };

// Uses a form of its own beside the fixture's main form. The button's window text, read with
// marks, must be as wide as the caption drawn literally: for a caption "A&B" that holds if the
// window text is "A&&B".
TEST_P(Captions, AnAmpersandIsShownAsItIs)
{
    const Rows::CaptionRow &row = GetParam();
    CaptionForm captionForm(row.caption);
    const HWND shown = captionForm.peer().window;
    const HWND button = captionForm.button->peer().window;
    ShowWindow(shown, SW_SHOWNORMAL);
    SetForegroundWindow(shown);
    ASSERT_TRUE(handleMessagesUntil([&] { return GetFocus() == button; }))
        << "the caption form's button did not get the focus";
    EXPECT_EQ(drawnWidth(button, textOf(button), Marks::Read),
              drawnWidth(button, toWide(row.caption), Marks::DrawnAsTheyAre))
        << "the button does not show its caption as it is";
    replay({ row.key });
    // The row's key must not click the button, which it could do if the ampersand had made a
    // letter of the caption into a shortcut.
    EXPECT_EQ(captionForm.clicks, 0);
    EXPECT_EQ(GetFocus(), button);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, Captions, testing::ValuesIn(win32Rows(Rows::captionRows())),
                         RowName());

// Shows the removal and disabled rows' form, active, with the focus on from.
void showWithFocusOn(const TabOrderForm &form, const char *from)
{
    const HWND shown = form.peer().window;
    ShowWindow(shown, SW_SHOWNORMAL);
    SetForegroundWindow(shown);
    const HWND focus = form.button(from)->peer().window;
    // The condition also acts: once the form is in front, it moves the focus to the wanted button.
    // It is asked again between messages, so it still gets there if activation first puts the
    // focus elsewhere.
    ASSERT_TRUE(handleMessagesUntil([&] {
        if (GetForegroundWindow() == shown && GetFocus() != focus)
            SetFocus(focus);
        return GetFocus() == focus;
    })) << "the form did not become the active window";
}

// Zwei has no name here. If the focus is on it, or on nothing, the result is "another window",
// which a row expecting Eins or Drei does not match.
std::string buttonWithFocus(PushButton *eins, PushButton *drei)
{
    const HWND focus = GetFocus();
    return focus == eins->peer().window ? "Eins"
        : focus == drei->peer().window  ? "Drei"
                                        : "another window";
}

class Removal : public Win32Rows, public testing::WithParamInterface<Rows::RemovalRow>
{ };

// Removes the middle button while the form is shown and then sends the row's key. The tab order is
// asserted first, so a wrong order is reported as such and not as a wrong focus.
TEST_P(Removal, ARemovedControlLeavesTheTabOrder)
{
    const Rows::RemovalRow &row = GetParam();
    TabOrderForm removalForm;
    showWithFocusOn(removalForm, row.from);
    if (HasFatalFailure())
        return;
    // Fetched before the removal; only these two are used afterwards, as Zwei is no longer part of
    // the form.
    PushButton *eins = removalForm.eins;
    PushButton *drei = removalForm.drei;
    removalForm.removeZwei();
    ASSERT_EQ(removalForm.tabOrder(), (std::vector<Control *> { eins, drei }));
    replay({ row.key });
    EXPECT_EQ(buttonWithFocus(eins, drei), row.focus);
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, Removal, testing::ValuesIn(win32Rows(Rows::removalRows())),
                         RowName());

class Disabled : public Win32Rows, public testing::WithParamInterface<Rows::DisabledRow>
{ };

TEST_P(Disabled, TheKeysPassADisabledControl)
{
    const Rows::DisabledRow &row = GetParam();
    TabOrderForm disabledForm;
    showWithFocusOn(disabledForm, row.from);
    if (HasFatalFailure())
        return;
    // Disabled through its window handle once the focus is on the starting button. The control
    // stays in the form, so tabOrder() still has three entries and the key has to step past Zwei.
    EnableWindow(disabledForm.zwei->peer().window, FALSE);
    replay({ row.key });
    EXPECT_EQ(buttonWithFocus(disabledForm.eins, disabledForm.drei), row.focus);
    EXPECT_EQ(disabledForm.tabOrder().size(), 3U) << "disabled, Zwei stays in the tab order";
}

INSTANTIATE_TEST_SUITE_P(Win32Rows, Disabled, testing::ValuesIn(win32Rows(Rows::disabledRows())),
                         RowName());

} // namespace
