/*
 * Holds the cases for a number field under typing, pasting, arrow keys and focus changes, as data
 * only; no test runs here. Each function hands out a const reference to a static table that is
 * built on the first call and then kept, so callers may hold on to rows without copying them. A
 * row gives the state before, the input, and the outcome where that differs from the state before.
 * Rows that name no lane get both lanes through the default of their type.
 */
#include "tests/widgets/rows/FieldRows.h"

namespace Rows {

// Characters are judged one at a time, and a dropped one touches neither the text nor the
// selection. Typing "$2A" over the selected "0" drops the dollar sign with a beep, leaves "0"
// selected, lets 2 replace it and drops the A with a second beep: "2" and 2 beeps. Only one
// decimal separator passes, the one given in the row, so "12,5" becomes "125" with one beep where
// the full stop separates. Signs pass at any place, since the filter looks at characters and not
// at whether the text is a number.
const std::vector<TypingRow> &typingRows()
{
    using enum Start;
    // The values are positional: text before, start, separator, input, text after, beeps, and the
    // lanes if not both. A member added to TypingRow anywhere but at the end would shift them. Key
    // presses and typed text can be mixed in one input list and are replayed in order, as in the
    // row that moves the caret and then types 9.
    static const std::vector<TypingRow> rows {
        // Over the selected "0" the field shows when the window opens.
        { "digits replace the selected text",
          u"0",
          AllSelected,
          u'.',
          { type(u"123") },
          u"123",
          0 },
        { "signs pass where they stand", u"0", AllSelected, u'.', { type(u"-+-5") }, u"-+-5", 0 },
        { "minus and digits", u"0", AllSelected, u'.', { type(u"-42") }, u"-42", 0 },
        { "a letter between digits is dropped with a beep",
          u"0",
          AllSelected,
          u'.',
          { type(u"1a2") },
          u"12",
          1 },
        { "dropped characters leave the selection",
          u"0",
          AllSelected,
          u'.',
          { type(u"xy") },
          u"0",
          2 },
        { "hex prefix and letters cannot be typed",
          u"0",
          AllSelected,
          u'.',
          { type(u"$2A") },
          u"2",
          2 },
        { "a blank before a digit is dropped", u"0", AllSelected, u'.', { type(u" 7") }, u"7", 1 },
        { "a full stop separates where it is the locale's",
          u"0",
          AllSelected,
          u'.',
          { type(u"12.5") },
          u"12.5",
          0 },
        { "a comma is dropped where the full stop separates",
          u"0",
          AllSelected,
          u'.',
          { type(u"12,5") },
          u"125",
          1 },
        { "a comma separates where it is the locale's",
          u"0",
          AllSelected,
          u',',
          { type(u"12,5") },
          u"12,5",
          0 },
        { "a full stop is dropped where the comma separates",
          u"0",
          AllSelected,
          u',',
          { type(u"12.5") },
          u"125",
          1 },

        // At the end of "1".
        { "digits pass", u"1", CaretAtEnd, u'.', { type(u"09") }, u"109", 0 },
        { "signs pass", u"1", CaretAtEnd, u'.', { type(u"+-") }, u"1+-", 0 },
        { "a letter is dropped with a beep", u"1", CaretAtEnd, u'.', { type(u"a") }, u"1", 1 },
        { "each dropped character beeps", u"1", CaretAtEnd, u'.', { type(u"x2y") }, u"12", 2 },
        { "a blank is dropped", u"1", CaretAtEnd, u'.', { type(u" ") }, u"1", 1 },
        { "Backspace, a control character, passes",
          u"1",
          CaretAtEnd,
          u'.',
          { press(Key::Backspace) },
          u"",
          0 },
        { "the locale's comma passes", u"1", CaretAtEnd, u',', { type(u",5") }, u"1,5", 0 },
        { "a full stop is no comma", u"1", CaretAtEnd, u',', { type(u".") }, u"1", 1 },
        { "the locale's full stop passes", u"1", CaretAtEnd, u'.', { type(u".") }, u"1.", 0 },
        { "a comma is no full stop", u"1", CaretAtEnd, u'.', { type(u",") }, u"1", 1 },
        // U+1F600, a character beyond 16 bits, comes as two UTF-16 units: one beep for both.
        { "a surrogate pair is dropped whole",
          u"1",
          CaretAtEnd,
          u'.',
          { type(u"\U0001F600") },
          u"1",
          1 },

        // Enter in a field is dropped like any other character: it beeps, clicks no button
        // (there is no default one) and calculates nothing.
        { "Enter is dropped with a beep",
          u"12",
          CaretAtEnd,
          u'.',
          { press(Key::Return) },
          u"12",
          1 },
        { "keypad Enter is dropped with a beep",
          u"12",
          CaretAtEnd,
          u'.',
          { press(Key::KeypadEnter) },
          u"12",
          1 },
        { "Shift and Enter is still typing",
          u"12",
          CaretAtEnd,
          u'.',
          { press(Key::Return, Shift) },
          u"12",
          1 },
        { "Ctrl and Enter is no typing: silent",
          u"12",
          CaretAtEnd,
          u'.',
          { press(Key::Return, Ctrl) },
          u"12",
          0 },

        // The editing keys keep working, silently.
        { "Backspace takes the character before the caret",
          u"1234",
          CaretAtEnd,
          u'.',
          { press(Key::End), press(Key::Backspace) },
          u"123",
          0 },
        { "Delete takes the character after the caret",
          u"1234",
          CaretAtEnd,
          u'.',
          { press(Key::Home), press(Key::Delete) },
          u"234",
          0 },
        { "Left and Right move the caret",
          u"1234",
          CaretAtEnd,
          u'.',
          { press(Key::Home), press(Key::Right), press(Key::Right), press(Key::Left), type(u"9") },
          u"19234",
          0 },
        { "Shift and arrows select",
          u"1234",
          CaretAtEnd,
          u'.',
          { press(Key::End), press(Key::Left, Shift), press(Key::Left, Shift), type(u"0") },
          u"120",
          0 },
        { "Escape is a control character: no beep",
          u"1234",
          CaretAtEnd,
          u'.',
          { press(Key::Escape) },
          u"1234",
          0 },

        // Combinations with Alt, Ctrl or Meta are commands, not typing: nothing is dropped.
        { "Alt and a letter", u"12", CaretAtEnd, u'.', { press(u'a', Alt) }, u"12", 0 },
        { "Alt and a digit", u"12", CaretAtEnd, u'.', { press(u'5', Alt) }, u"12", 0 },
        { "Ctrl and a digit", u"12", CaretAtEnd, u'.', { press(u'5', Ctrl) }, u"12", 0 },
        // Meta, and Ctrl with Alt as AltGr, as Qt receives them from any keyboard layout;
        // Windows reads those keys by the layout, which gives neither a character here.
        { "Meta and a letter", u"12", CaretAtEnd, u'.', { press(u'a', Meta) }, u"12", 0, QtLane },
        { "Ctrl and Alt as AltGr type a digit",
          u"12",
          CaretAtEnd,
          u'.',
          { press(u'5', Ctrl | Alt) },
          u"125",
          0,
          QtLane },
        { "Ctrl and Alt as AltGr: a letter is dropped",
          u"12",
          CaretAtEnd,
          u'.',
          { press(u'q', Ctrl | Alt) },
          u"12",
          1,
          QtLane },
    };
    return rows;
}

// There is no column for the expected text, because the clipboard's text itself is expected. This
// is the opposite of typing: "$2A" typed leaves "2", but pasted it stays "$2A".
const std::vector<PasteRow> &pasteRows()
{
    using enum PasteWay;
    // The first six rows send two texts through each of the three ways. The others vary the text
    // and use Ctrl+V alone; 2147483648 is one above the largest 32-bit value and must still arrive
    // unchanged.
    static const std::vector<PasteRow> rows {
        { "Ctrl+V", u" $2A x", CtrlV },
        { "Shift+Insert", u" $2A x", ShiftInsert },
        // The field's own context menu, opened from the keyboard.
        { "the context menu's Paste", u" $2A x", ContextMenu },
        { "letters and blanks by Ctrl+V", u"x1 y", CtrlV },
        { "letters and blanks by Shift+Insert", u"x1 y", ShiftInsert },
        { "letters and blanks by the context menu", u"x1 y", ContextMenu },
        { "a leading blank", u" 42", CtrlV },
        { "a trailing blank", u"42 ", CtrlV },
        { "dollar hexadecimal", u"$2A", CtrlV },
        { "0x hexadecimal", u"0x2A", CtrlV },
        { "a letter kept, reading 0", u"4a", CtrlV },
        { "the largest value", u"2147483647", CtrlV },
        { "above the largest value", u"2147483648", CtrlV },
        { "the smallest value", u"-2147483648", CtrlV },
    };
    return rows;
}

// A step reads the text as a value, adds or takes one and writes the result in plain decimal. So
// "$2A" is 42 and goes up to "43", "$FF" is 255 and goes up to "256", and "  5" goes down to "4"
// without its blanks.
const std::vector<StepRow> &stepRows()
{
    // Text that gives no value counts as 0, whether it is letters or out of range: "2147483648"
    // steps up to "1". Only a value that is itself at the limit wraps to the other end.
    static const std::vector<StepRow> rows {
        { "Up adds one", u"5", Key::Up, u"6" },
        { "Down takes one", u"5", Key::Down, u"4" },
        { "Up from 0", u"0", Key::Up, u"1" },
        { "Down from 0", u"0", Key::Down, u"-1" },
        { "Up from the highest wraps to the lowest", u"2147483647", Key::Up, u"-2147483648" },
        { "Down from the lowest wraps to the highest", u"-2147483648", Key::Down, u"2147483647" },
        { "letters step up from 0", u"abc", Key::Up, u"1" },
        { "letters step down from 0", u"abc", Key::Down, u"-1" },
        { "out of range steps from 0", u"2147483648", Key::Up, u"1" },
        { "hexadecimal steps as its value", u"$2A", Key::Up, u"43" },
        { "hexadecimal is written back as decimal", u"$FF", Key::Up, u"256" },
        { "leading blanks go", u"  5", Key::Down, u"4" },
    };
    return rows;
}

// The way must bring the focus back to Zahl_a from the control named first. Shift+Tab does so from
// Zahl_b, its successor in tab order, and Tab does so from Button2, the last control, by wrapping
// round.
const std::vector<FocusRow> &focusRows()
{
    static const std::vector<FocusRow> rows {
        { "Shift+Tab from the next control selects all",
          "Zahl_b",
          { press(Key::Tab, Shift) },
          true },
        { "Tab round the window selects all", "Button2", { press(Key::Tab) }, true },
        { "a click on the text places the caret", "Zahl_b", { click("Zahl_a") }, false },
    };
    return rows;
}

// The text is both the start and the expected result. Most of these texts are ones that a
// conversion to a number and back would change: "+5" would become "5", "007" would become "7" and
// "$2A" would become "42". Stepping with the arrow keys does rewrite in that way, so the two
// tables must not be brought into line.
const std::vector<FocusOutRow> &focusOutRows()
{
    // Three rows share each source line, so read across before down.
    static const std::vector<FocusOutRow> rows {
        { "letters", u"abc" },     { "a plus sign", u"+5" },    { "a leading blank", u" 42" },
        { "empty", u"" },          { "a lone minus", u"-" },    { "out of range", u"2147483648" },
        { "hexadecimal", u"$2A" }, { "leading zeros", u"007" }, { "a plain number", u"1234" },
    };
    return rows;
}

} // namespace Rows
