#pragma once

#include "tests/widgets/rows/Input.h"

#include <string>
#include <vector>

// The spin field's behaviours under the keyboard and the clipboard, as rows that each lane's
// driver replays against the real field of the program's window (Zahl_a, with the focus).
namespace Rows {

// How the field's text stands when the input comes.
enum class Start { AllSelected, CaretAtEnd };

// Typing: what the filter lets through, what it drops with a beep, and the keys that keep
// working. The driver also checks that the focus stays, that the value reads from the text,
// that nothing is calculated and that no key goes on to the form.
struct TypingRow
{
    const char *name;
    std::u16string before;
    Start start;
    // The locale's decimal separator while typing.
    char16_t separator;
    std::vector<Input> input;
    std::u16string after;
    int beeps;
    Lanes lanes = AllLanes;
};

const std::vector<TypingRow> &typingRows();

// Pasting, by each of the ways there are: the text comes in as it is, unfiltered, silent, up to
// its first line break, and reads as its value.
enum class PasteWay { CtrlV, ShiftInsert, ContextMenu };

struct PasteRow
{
    const char *name;
    std::u16string clipboard;
    // What the field shows then.
    std::u16string text;
    PasteWay way;
    int value;
    Lanes lanes = AllLanes;
};

const std::vector<PasteRow> &pasteRows();

// The arrow keys in a field, with any modifier, step its value, wrapping at the ends, and keep
// the focus.
struct StepRow
{
    const char *name;
    std::u16string before;
    // Up or Down, with its modifiers.
    Input key;
    std::u16string after;
    Lanes lanes = AllLanes;
};

const std::vector<StepRow> &stepRows();

// The focus coming to a field (showing 1234) from another control: from the keyboard it selects
// the whole text, from a press on the text it places the caret there. Losing the focus left
// the text as it was.
struct FocusRow
{
    const char *name;
    // The field the focus comes to, showing 1234.
    const char *field;
    // Where the focus is first, reached by Tab from Zahl_a.
    const char *from;
    std::vector<Input> way;
    bool selected;
    Lanes lanes = AllLanes;
};

const std::vector<FocusRow> &focusRows();

// Whatever a field shows, losing the focus leaves it: no rewriting into normal form.
struct FocusOutRow
{
    const char *name;
    std::u16string text;
    Lanes lanes = AllLanes;
};

const std::vector<FocusOutRow> &focusOutRows();

} // namespace Rows
