/*
 * Plays sequences of focus, press and arrow events into FocusSelection and compares its answers on
 * whether the field should select all its text. Each row is a small history, since an answer
 * depends on what came before as well as on the event itself. The rows cover both orders in which
 * a press on the text and the focus can arrive, and what must be forgotten once the focus is lost.
 */
#include "tests/support/TestRows.h"
#include "widgets/FocusSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a toolkit reports, in the order it reports it. The answers are those of the focus and
// arrow events: whether the field selects its whole text there.
enum class Event {
    FocusOther,
    // At this moment it is still open whether the press hits the text or an arrow, so the answer
    // is false and a following ArrowPress may turn it into true.
    FocusMouse,
    FocusBackFromPopup,
    TextPressBegins,
    TextPressEnds,
    ArrowPress,
    FocusLost
};

struct SelectionRow
{
    const char *name;
    std::vector<Event> events;
    // Holds one entry for each focus or arrow event and none for the others, so it may be shorter
    // than the events.
    std::vector<bool> answers;
};

class Focusing : public testing::TestWithParam<SelectionRow>
{ };

using enum Event;

// Take FocusMouse, ArrowPress, ArrowPress: the focus answers false, the first arrow true, as it
// brought the focus, and the second false, as that focus is used up.
const SelectionRow selectionRows[] = {
    { "keys or the program select all", { FocusOther }, { true } },
    { "back from the context menu keeps the selection", { FocusBackFromPopup }, { false } },
    // One toolkit gives the focus while it handles the press on the text.
    { "a press on the text places the caret, focus inside the press",
      { TextPressBegins, FocusOther, TextPressEnds },
      { false } },
    // Another gives a mouse focus first and delivers the press after it.
    { "a press on the text places the caret, mouse focus before the press",
      { FocusMouse, TextPressBegins, TextPressEnds },
      { false } },
    { "a press on an arrow that brings the focus selects all",
      { FocusMouse, ArrowPress },
      { false, true } },
    { "an arrow gives the focus itself: select all", { FocusOther, ArrowPress }, { true, false } },
    { "a press on an arrow of a focused field leaves the selection",
      { TextPressBegins, FocusOther, TextPressEnds, ArrowPress },
      { false, false } },
    { "the press on the text does not outlive it, focus inside the press",
      { TextPressBegins, FocusOther, TextPressEnds, FocusLost, FocusOther },
      { false, true } },
    { "the press on the text does not outlive it, mouse focus before the press",
      { FocusMouse, TextPressBegins, TextPressEnds, FocusLost, FocusOther },
      { false, true } },
    { "a mouse focus whose press never came is forgotten with the focus",
      { FocusMouse, FocusLost, ArrowPress, FocusOther },
      { false, false, true } },
    { "a mouse focus serves one arrow press only",
      { FocusMouse, ArrowPress, ArrowPress },
      { false, true, false } },
    { "a press on the text of a focused field changes nothing for the next focus",
      { FocusOther, TextPressBegins, TextPressEnds, FocusLost, FocusOther },
      { true, true } },
};

TEST_P(Focusing, SelectsAllOnFocusExceptFromAPressOnTheText)
{
    // One object lives through the whole row, so what an event leaves behind reaches the next
    // ones.
    FocusSelection selection;
    std::vector<bool> answers;
    for (const Event event : GetParam().events) {
        switch (event) {
        case FocusOther:
            answers.push_back(selection.focusReceived(FocusSelection::Cause::Other));
            break;
        case FocusMouse:
            answers.push_back(selection.focusReceived(FocusSelection::Cause::MousePress));
            break;
        case FocusBackFromPopup:
            answers.push_back(selection.focusReceived(FocusSelection::Cause::BackFromPopup));
            break;
        case TextPressBegins:
            // Gives no answer but matters for a focus that arrives before TextPressEnds, which
            // must then leave the caret alone.
            selection.textPressBegins();
            break;
        case TextPressEnds:
            selection.textPressEnds();
            break;
        case ArrowPress:
            answers.push_back(selection.arrowPressed());
            break;
        case FocusLost:
            selection.focusLost();
            break;
        }
    }
    // Compares the number of answers as well as their values.
    EXPECT_EQ(answers, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(FocusSelection, Focusing, testing::ValuesIn(selectionRows), RowName());

} // namespace
