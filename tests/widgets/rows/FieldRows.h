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
    Lanes lanes = BothLanes;
};

const std::vector<TypingRow> &typingRows();

// Pasting, by each of the ways there are: the text comes in as it is, unfiltered, silent.
enum class PasteWay { CtrlV, ShiftInsert, ContextMenu };

struct PasteRow
{
    const char *name;
    std::u16string clipboard;
    PasteWay way;
    Lanes lanes = BothLanes;
};

const std::vector<PasteRow> &pasteRows();

// The arrow keys in a field step its value, wrapping at the ends, and keep the focus.
struct StepRow
{
    const char *name;
    std::u16string before;
    Key key;
    std::u16string after;
    Lanes lanes = BothLanes;
};

const std::vector<StepRow> &stepRows();

} // namespace Rows
