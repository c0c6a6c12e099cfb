/*
 * Checks the KeyNavigation functions as plain calls, without any widget or window: which action a
 * key means, how captions are escaped and where the focus goes next. Each parameterised suite
 * consists of a row struct, a TEST_P that makes one call and compares one result, and a table
 * whose rows become separate tests. A new case is therefore just a new row. The last test is not
 * driven by a table; it walks whole rounds of the tab order and checks that forwards and backwards
 * undo each other.
 */
#include "tests/support/TestRows.h"
#include "widgets/KeyNavigation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using KeyNavigation::Action;
using KeyNavigation::Key;
using KeyNavigation::Modifiers;

namespace {

using TestRows::PrintTo;

constexpr Modifiers plain {};
constexpr Modifiers shift { .shift = true };
constexpr Modifiers control { .control = true };
constexpr Modifiers alt { .alt = true };
constexpr Modifiers controlShift { .shift = true, .control = true };
constexpr Modifiers altShift { .shift = true, .alt = true };
// Shift, control and alt together; meta is not included, despite the name.
constexpr Modifiers all { .shift = true, .control = true, .alt = true };
constexpr Modifiers controlAlt { .control = true, .alt = true };
// Used in the field table only, where it counts like control and alt for Enter.
constexpr Modifiers meta { .meta = true };
constexpr Modifiers shiftMeta { .shift = true, .meta = true };

// Shared by FormKey and ButtonKey, whose functions both return an Action. Fields have their own
// row type because their actions are another enum.
struct KeyRow
{
    const char *name;
    Key key;
    Modifiers modifiers;
    Action action;
};

class FormKey : public testing::TestWithParam<KeyRow>
{ };

TEST_P(FormKey, Acts)
{
    EXPECT_EQ(KeyNavigation::formKey(GetParam().key, GetParam().modifiers), GetParam().action);
}

// Only Tab acts at form level, and only alone or with shift. Control or alt turns it into None
// even when shift is held too, so the key stays available to others. Arrows and Enter give None
// here because what they do depends on the control that has the focus.
const std::vector<KeyRow> formKeyRows {
    { "tab moves forwards", Key::Tab, plain, Action::FocusNext },
    { "shift tab moves backwards", Key::Tab, shift, Action::FocusPrevious },
    { "ctrl tab is left to the control", Key::Tab, control, Action::None },
    { "alt tab is the window system's", Key::Tab, alt, Action::None },
    { "ctrl shift tab", Key::Tab, controlShift, Action::None },
    { "alt shift tab", Key::Tab, altShift, Action::None },
    { "right arrow is the control's", Key::Right, plain, Action::None },
    { "left arrow is the control's", Key::Left, plain, Action::None },
    { "up arrow is the control's", Key::Up, plain, Action::None },
    { "down arrow is the control's", Key::Down, plain, Action::None },
    { "enter clicks nothing outside a button", Key::Enter, plain, Action::None },
    { "space", Key::Space, plain, Action::None },
    { "other key", Key::Other, plain, Action::None },
    { "other key with shift", Key::Other, shift, Action::None },
};
INSTANTIATE_TEST_SUITE_P(KeyNavigation, FormKey, testing::ValuesIn(formKeyRows), RowName());

class ButtonKey : public testing::TestWithParam<KeyRow>
{ };

TEST_P(ButtonKey, Acts)
{
    EXPECT_EQ(KeyNavigation::buttonKey(GetParam().key, GetParam().modifiers), GetParam().action);
}

// On a button the arrows move the focus whatever shift, control or alt say, while Enter clicks
// only without them. Tab repeats the form's results, so a change to the form's Tab rule has to be
// made in both tables. Space gives None because the key press must not click; a Click here would
// come on top of the one on release.
const std::vector<KeyRow> buttonKeyRows {
    { "right moves forwards", Key::Right, plain, Action::FocusNext },
    { "down moves forwards", Key::Down, plain, Action::FocusNext },
    { "left moves backwards", Key::Left, plain, Action::FocusPrevious },
    { "up moves backwards", Key::Up, plain, Action::FocusPrevious },
    { "shift right still forwards", Key::Right, shift, Action::FocusNext },
    { "ctrl down still forwards", Key::Down, control, Action::FocusNext },
    { "alt left still backwards", Key::Left, alt, Action::FocusPrevious },
    { "every modifier on up still backwards", Key::Up, all, Action::FocusPrevious },
    { "enter clicks", Key::Enter, plain, Action::Click },
    { "shift enter does not click", Key::Enter, shift, Action::None },
    { "ctrl enter does not click", Key::Enter, control, Action::None },
    { "alt enter does not click", Key::Enter, alt, Action::None },
    { "space clicks on release, not here", Key::Space, plain, Action::None },
    { "tab as in the form", Key::Tab, plain, Action::FocusNext },
    { "shift tab as in the form", Key::Tab, shift, Action::FocusPrevious },
    { "ctrl tab as in the form", Key::Tab, control, Action::None },
    { "alt shift tab as in the form", Key::Tab, altShift, Action::None },
    { "other key", Key::Other, plain, Action::None },
};
INSTANTIATE_TEST_SUITE_P(KeyNavigation, ButtonKey, testing::ValuesIn(buttonKeyRows), RowName());

// The expected value is a FieldAction, which says who deals with the key: the field by stepping,
// the edit box, or nobody.
struct FieldKeyRow
{
    const char *name;
    Key key;
    Modifiers modifiers;
    KeyNavigation::FieldAction action;
};

class FieldKey : public testing::TestWithParam<FieldKeyRow>
{ };

TEST_P(FieldKey, Acts)
{
    EXPECT_EQ(KeyNavigation::fieldKey(GetParam().key, GetParam().modifiers), GetParam().action);
}

using enum KeyNavigation::FieldAction;

// Up and Down step under every modifier listed. Enter splits in two: alone or with shift it is
// DropTyped, but as soon as control, alt or meta is held it is Swallow, and shift added to meta
// does not change that. Keys outside these groups go to the edit box, with or without modifiers.
const std::vector<FieldKeyRow> fieldKeyRows {
    { "up steps up", Key::Up, plain, StepUp },
    { "shift up steps up", Key::Up, shift, StepUp },
    { "ctrl up steps up", Key::Up, control, StepUp },
    { "alt up steps up", Key::Up, alt, StepUp },
    { "ctrl alt up steps up", Key::Up, controlAlt, StepUp },
    { "meta up steps up", Key::Up, meta, StepUp },
    { "down steps down", Key::Down, plain, StepDown },
    { "shift down steps down", Key::Down, shift, StepDown },
    { "ctrl down steps down", Key::Down, control, StepDown },
    { "alt down steps down", Key::Down, alt, StepDown },
    { "ctrl alt down steps down", Key::Down, controlAlt, StepDown },
    { "meta down steps down", Key::Down, meta, StepDown },
    { "enter is typed and dropped", Key::Enter, plain, DropTyped },
    { "shift enter is typed and dropped", Key::Enter, shift, DropTyped },
    { "ctrl enter does nothing", Key::Enter, control, Swallow },
    { "alt enter does nothing", Key::Enter, alt, Swallow },
    { "ctrl alt enter does nothing", Key::Enter, controlAlt, Swallow },
    { "meta enter does nothing", Key::Enter, meta, Swallow },
    { "shift meta enter does nothing", Key::Enter, shiftMeta, Swallow },
    { "tab is the edit box's", Key::Tab, plain, EditBox },
    { "left is the edit box's", Key::Left, plain, EditBox },
    { "right with shift is the edit box's", Key::Right, shift, EditBox },
    { "space is the edit box's", Key::Space, plain, EditBox },
    { "other key", Key::Other, control, EditBox },
};
INSTANTIATE_TEST_SUITE_P(KeyNavigation, FieldKey, testing::ValuesIn(fieldKeyRows), RowName());

// The texts are UTF-16, so a character beyond 16 bits takes two units, and the function has to
// pass both through unchanged.
struct CaptionRow
{
    const char *name;
    std::u16string caption;
    // As a toolkit that reads "&" as a mark is to be given it.
    std::u16string marked;
};

class Caption : public testing::TestWithParam<CaptionRow>
{ };

TEST_P(Caption, HasNoAcceleratorMarks)
{
    EXPECT_EQ(KeyNavigation::captionWithoutAccelerators(GetParam().caption), GetParam().marked);
}

// Every ampersand is doubled by itself, without looking at its neighbours. "Q&&A" therefore
// becomes "Q&&&&A", not "Q&&A": a pair in the caption is two characters to be shown, not one that
// is already escaped.
const std::vector<CaptionRow> captionRows {
    { "no mark", u"Berechnen", u"Berechnen" },
    { "an ampersand before a letter", u"Q&A", u"Q&&A" },
    { "two ampersands stay two", u"Q&&A", u"Q&&&&A" },
    { "an ampersand at the end", u"Q&", u"Q&&" },
    { "an ampersand alone", u"&", u"&&" },
    { "empty", u"", u"" },
    { "beside a character beyond 16 bits", u"\U0001F600&", u"\U0001F600&&" },
};
INSTANTIATE_TEST_SUITE_P(KeyNavigation, Caption, testing::ValuesIn(captionRows), RowName());

// current and next are positions counted from 0, and count is the number of controls, so a valid
// position is below count.
struct TabOrderRow
{
    const char *name;
    std::size_t current;
    std::size_t count;
    Action direction;
    std::size_t next;
};

class TabOrder : public testing::TestWithParam<TabOrderRow>
{ };

TEST_P(TabOrder, MovesOneAndWraps)
{
    EXPECT_EQ(
        KeyNavigation::nextInTabOrder(GetParam().current, GetParam().count, GetParam().direction),
        GetParam().next);
}

// With four controls, 3 + 1 wraps to 0, and one back from 0 is 3. The positions are unsigned, so
// going back from 0 cannot be a bare subtraction, which would give a huge number. A count of 0 has
// no valid position; the result is 0, and a plain remainder by count would divide by zero. Actions
// that are not moves return current as it is.
const std::vector<TabOrderRow> tabOrderRows {
    { "forwards", 0, 4, Action::FocusNext, 1 },
    { "backwards", 2, 4, Action::FocusPrevious, 1 },
    { "forwards from the last wraps to the first", 3, 4, Action::FocusNext, 0 },
    { "backwards from the first wraps to the last", 0, 4, Action::FocusPrevious, 3 },
    { "one control forwards stays", 0, 1, Action::FocusNext, 0 },
    { "one control backwards stays", 0, 1, Action::FocusPrevious, 0 },
    { "no controls", 0, 0, Action::FocusNext, 0 },
    { "no controls backwards", 0, 0, Action::FocusPrevious, 0 },
    { "no move stays", 2, 4, Action::None, 2 },
    { "a click moves nothing", 2, 4, Action::Click, 2 },
};
INSTANTIATE_TEST_SUITE_P(KeyNavigation, TabOrder, testing::ValuesIn(tabOrderRows), RowName());

// An empty current means that no control has the focus yet, and an empty target means that no
// control can take it. Neither can be written as 0, which is the first control's position.
struct FocusTargetRow
{
    const char *name;
    std::optional<std::size_t> current;
    Action direction;
    // Which controls of the order can take the focus.
    std::vector<bool> canTakeFocus;
    std::optional<std::size_t> target;
};

class FocusTarget : public testing::TestWithParam<FocusTargetRow>
{ };

TEST_P(FocusTarget, SkipsControlsThatCannotTakeTheFocus)
{
    // Bound by reference for the lambda below; the parameter outlives the test body, so the
    // reference stays valid throughout the search.
    const std::vector<bool> &canTakeFocus = GetParam().canTakeFocus;
    EXPECT_EQ(KeyNavigation::focusTarget(GetParam().current, canTakeFocus.size(),
                                         GetParam().direction,
                                         [&canTakeFocus](std::size_t index) {
                                             // at() checks the range, so a search that asks for a
                                             // position outside the order throws and fails the
                                             // test instead of reading past the vector.
                                             return static_cast<bool>(canTakeFocus.at(index));
                                         }),
              GetParam().target);
}

// The search goes one full round and tries the current control last. From 2 forwards in { false,
// true, true, false } it rejects 3 and 0 and stops at 1. With only position 1 able, starting from
// 1, it passes 2 and 0 and comes back to 1. When nothing can take the focus the round ends without
// a target, even though a current control was given.
const std::vector<FocusTargetRow> focusTargetRows {
    { "forwards to the next", 1, Action::FocusNext, { true, true, true, true }, 2 },
    { "backwards to the previous", 1, Action::FocusPrevious, { true, true, true, true }, 0 },
    { "forwards past one that cannot", 1, Action::FocusNext, { true, true, false, true }, 3 },
    { "backwards past one that cannot", 3, Action::FocusPrevious, { true, true, false, true }, 1 },
    { "forwards round past the end", 2, Action::FocusNext, { false, true, true, false }, 1 },
    { "backwards round past the start", 1, Action::FocusPrevious, { false, true, true, false }, 2 },
    { "no current control: forwards starts at the first",
      std::nullopt,
      Action::FocusNext,
      { true, true, true },
      0 },
    { "no current control: backwards starts at the last",
      std::nullopt,
      Action::FocusPrevious,
      { true, true, true },
      2 },
    { "no current control, the first cannot",
      std::nullopt,
      Action::FocusNext,
      { false, true, true },
      1 },
    { "only the current one can: it stays", 1, Action::FocusNext, { false, true, false }, 1 },
    { "none can", 0, Action::FocusNext, { false, false, false }, std::nullopt },
    { "no controls", std::nullopt, Action::FocusNext, {}, std::nullopt },
};
INSTANTIATE_TEST_SUITE_P(KeyNavigation, FocusTarget, testing::ValuesIn(focusTargetRows), RowName());

TEST(KeyNavigation, TabOrderVisitsEveryControlOnceARound)
{
    // Starts at 1 because a round needs at least one control; the empty order is covered by
    // tabOrderRows.
    for (std::size_t count = 1; count <= 5; ++count) {
        std::vector<int> visits(count, 0);
        std::size_t at = 0;
        // Takes exactly as many steps as there are controls. With three, the walk is 0, 1, 2, 0.
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t next = KeyNavigation::nextInTabOrder(at, count, Action::FocusNext);
            // ASSERT rather than EXPECT, since next is used as an index into visits further down
            // and an out-of-range value must end the test first.
            ASSERT_LT(next, count);
            EXPECT_EQ(KeyNavigation::nextInTabOrder(next, count, Action::FocusPrevious), at)
                << "backwards undoes forwards, " << count << " controls, at " << at;
            // Visits are counted on arrival, so the starting control gets its one visit from the
            // last step, when the walk wraps round.
            at = next;
            ++visits[at];
        }
        EXPECT_EQ(at, 0U) << count << " controls";
        // Together with the return to 0, this rules out a walk that skips a control or goes round
        // a shorter loop: either would leave some count at 0 and another above 1.
        EXPECT_EQ(visits, std::vector<int>(count, 1)) << count << " controls";
    }
}

} // namespace
