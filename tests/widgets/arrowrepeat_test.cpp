/*
 * Drives the ArrowRepeat state machine, which turns a held arrow into repeated steps, without a
 * real timer or window. A test sends press, pointer, release or cancel to the machine and moves
 * the clock with advanceTo; the machine answers through the Client calls, which FakeField writes
 * down for the test to compare. Time starts at 0 in each test, and as a due time counts from the
 * current clock, the order of clock moves and events matters.
 */
#include "tests/support/TestRows.h"
#include "widgets/ArrowRepeat.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A field as the machine sees it, with a fake clock beneath its repeat timer: time moves only
// when a test moves it, and the timer fires at exactly the times it falls due.
class FakeField : public ArrowRepeat::Client
{
public:
    FakeField() = default;
    FakeField(const FakeField &) = delete;
    // The machine is built with this object as its client, so a field has to stay one object for
    // its whole life.
    FakeField &operator=(const FakeField &) = delete;
    virtual ~FakeField() = default;

    // Notes the number of steps made so far, which shows whether the focus came before or after a
    // step.
    void focusField() override { focusedAtStep.push_back(static_cast<int>(steps.size())); }
    void stepField(int direction) override { steps.push_back(direction); }
    void startRepeatTimer(int intervalMs) override
    {
        interval = intervalMs;
        // Starting again replaces the earlier due time, so there is at most one pending tick,
        // counted from the current clock.
        due = now + intervalMs;
    }
    void stopRepeatTimer() override { due.reset(); }
    void showArrowPushed(int direction, bool pushed) override
    {
        // A raised arrow is noted as 0 whichever way it points, so {+1, 0} reads as pushed, then
        // up.
        pushedShown.push_back(pushed ? direction : 0);
    }

    // Moves the clock to t, firing the timer each time it falls due on the way.
    void advanceTo(int t)
    {
        // A tick due exactly at t still fires, so advanceTo(400) includes the one at 400. While a
        // tick is due the interval must be above zero, or this loop would not end.
        while (due && *due <= t) {
            now = *due;
            // The next tick is set before the machine is told, so that a stop or a new start from
            // within timerFired has the last word. At 400 this line sets 800, then the machine's
            // start with 100 ms makes it 500.
            due = now + interval;
            repeat.timerFired();
        }
        now = t;
    }

    int stepCount() const { return static_cast<int>(steps.size()); }

    // Built before the members below it, so the machine's constructor must not call its client
    // yet.
    ArrowRepeat repeat { *this };
    int now = 0;
    std::optional<int> due;
    int interval = 0;
    std::vector<int> steps;
    // How many steps there were each time the field was given the focus.
    std::vector<int> focusedAtStep;
    std::vector<int> pushedShown;
};

class Arrows : public testing::Test
{
protected:
    FakeField field;
    ArrowRepeat &repeat = field.repeat;
};

struct ClockPoint
{
    int ms;
    int steps;
};

TEST_F(Arrows, HeldArrowStepsFirstAt400ThenEvery100Milliseconds)
{
    repeat.press(+1);
    // From 400 on, the count is (ms - 400) / 100 + 1, rounded down: 1099 gives 7 and 5000 gives
    // 47.
    const ClockPoint points[] = { { 0, 0 },   { 1, 0 },    { 399, 0 },  { 400, 1 },  { 401, 1 },
                                  { 499, 1 }, { 500, 2 },  { 599, 2 },  { 600, 3 },  { 699, 3 },
                                  { 700, 4 }, { 1000, 7 }, { 1099, 7 }, { 1100, 8 }, { 5000, 47 } };
    for (const auto &[ms, steps] : points) {
        field.advanceTo(ms);
        EXPECT_EQ(field.stepCount(), steps) << "held for " << ms << " ms";
    }
    EXPECT_EQ(field.steps, std::vector<int>(47, +1));
}

TEST_F(Arrows, TheTimerWaitsTheDelayAndThenTheInterval)
{
    repeat.press(-1);
    EXPECT_EQ(repeat.timerIntervalMs(), 400);
    EXPECT_EQ(field.interval, 400);
    field.advanceTo(400);
    EXPECT_EQ(repeat.timerIntervalMs(), 100);
    EXPECT_EQ(field.interval, 100);
    field.advanceTo(650);
    repeat.release(true);
    EXPECT_EQ(repeat.timerIntervalMs(), 0);
    EXPECT_FALSE(field.due) << "the release stops the timer";
}

struct ReleaseRow
{
    const char *name;
    int heldMs;
    bool over;
    int steps;
};

// Arrows is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class Release : public Arrows, public testing::WithParamInterface<ReleaseRow>
{ };

// The ticks up to the release, plus one if it is over the arrow: held for 500 ms, the ticks at 400
// and 500 make 2, and the release makes 3.
const ReleaseRow releaseRows[] = {
    { "a click steps once", 0, true, 1 },
    { "released off the arrow: no step", 0, false, 0 },
    { "just before the first repeat", 399, true, 1 },
    { "at the first repeat", 400, true, 2 },
    { "between the first repeats", 499, true, 2 },
    { "at the second repeat", 500, true, 3 },
    { "repeats then off the arrow: only the repeats", 500, false, 2 },
    { "a long hold", 2000, true, 18 },
};

TEST_P(Release, TheReleaseOverTheArrowStepsOnceMoreThanTheRepeats)
{
    repeat.press(+1);
    EXPECT_EQ(field.stepCount(), 0) << "the press alone does not step";
    field.advanceTo(GetParam().heldMs);
    repeat.release(GetParam().over);
    EXPECT_EQ(field.stepCount(), GetParam().steps);
    // Another second gives a timer left running the time to show itself as extra steps.
    field.advanceTo(GetParam().heldMs + 1000);
    EXPECT_EQ(field.stepCount(), GetParam().steps) << "nothing steps after the release";
}

INSTANTIATE_TEST_SUITE_P(Arrows, Release, testing::ValuesIn(releaseRows), RowName());

TEST_F(Arrows, PressMovesTheFocusFirstAndEachArrowStepsItsWay)
{
    repeat.press(-1);
    EXPECT_EQ(field.focusedAtStep, std::vector<int> { 0 });
    EXPECT_EQ(repeat.heldDirection(), -1);
    field.advanceTo(400);
    repeat.release(true);
    EXPECT_EQ(field.steps, (std::vector<int> { -1, -1 }));

    repeat.press(+1);
    repeat.release(true);
    EXPECT_EQ(field.steps, (std::vector<int> { -1, -1, +1 }));
    // The second focus comes when two steps are on record, the tick at 400 and the release, and
    // before the third.
    EXPECT_EQ(field.focusedAtStep, (std::vector<int> { 0, 2 }));
}

TEST_F(Arrows, PointerOffTheArrowPausesTheRepeatUntilItIsBack)
{
    repeat.press(+1);
    field.advanceTo(200);
    repeat.pointerMoved(false);
    EXPECT_FALSE(repeat.isPushed(+1));
    // The ticks at 400, 500, 600 and 700 pass without a step but keep the rhythm, so the pointer's
    // return at 750 steps at 800 and not at once.
    field.advanceTo(750);
    EXPECT_EQ(field.stepCount(), 0) << "off the arrow through four ticks";
    EXPECT_EQ(repeat.timerIntervalMs(), 100) << "the timer goes on at its pace";

    repeat.pointerMoved(true);
    EXPECT_TRUE(repeat.isPushed(+1));
    const ClockPoint points[] = { { 799, 0 }, { 800, 1 }, { 899, 1 }, { 900, 2 } };
    for (const auto &[ms, steps] : points) {
        field.advanceTo(ms);
        EXPECT_EQ(field.stepCount(), steps) << "at " << ms << " ms";
    }
    repeat.pointerMoved(false);
    repeat.release(false);
    EXPECT_EQ(field.stepCount(), 2);
    // The release adds no entry, since the arrow was already shown up when the pointer left it.
    EXPECT_EQ(field.pushedShown, (std::vector<int> { +1, 0, +1, 0 }));
}

TEST_F(Arrows, LosingTheHoldEndsTheRepeatWithoutAStep)
{
    // Capture lost, arrow hidden or disabled: the toolkit says cancel for each.
    repeat.press(+1);
    field.advanceTo(450);
    repeat.cancel();
    EXPECT_EQ(field.stepCount(), 1);
    EXPECT_EQ(repeat.heldDirection(), 0);
    EXPECT_FALSE(field.due);
    field.advanceTo(2000);
    repeat.release(true);
    EXPECT_EQ(field.stepCount(), 1) << "a release after the hold ended is no step";
    EXPECT_EQ(field.pushedShown, (std::vector<int> { +1, 0 }));
}

TEST_F(Arrows, APressSoonAfterAReleaseWaitsTheFullDelayAgain)
{
    // As the second press of a double-click.
    repeat.press(+1);
    field.advanceTo(80);
    repeat.release(true);
    field.advanceTo(150);
    repeat.press(+1);
    // The second press is at 150, so its first repeat is due at 550 and the next at 650; the step
    // already there is the first release.
    const ClockPoint points[] = { { 549, 1 }, { 550, 2 }, { 649, 2 }, { 650, 3 } };
    for (const auto &[ms, steps] : points) {
        field.advanceTo(ms);
        EXPECT_EQ(field.stepCount(), steps) << "at " << ms << " ms";
    }
}

TEST_F(Arrows, ATickAfterTheHoldEndedStopsTheTimerAndDoesNotStep)
{
    repeat.press(+1);
    repeat.release(false);
    // Puts back a tick by hand, as one still on its way when the timer was stopped. advanceTo
    // would set the next for 800, so an empty due time at the end proves that the machine itself
    // stopped the timer.
    field.due = 400;
    field.interval = 400;
    field.advanceTo(400);
    EXPECT_EQ(field.stepCount(), 0);
    EXPECT_FALSE(field.due);
}

} // namespace
