/*
 * Spells out one tab order, Zahl_a, Zahl_b, Button1, Ergebnis, Button2 and round again, through
 * the keys that walk it and the keys that act on a button. Both tables are data for the drivers
 * and rest on that order, so a control added or moved changes the expected names in each of them.
 */
#include "tests/widgets/rows/FormKeyRows.h"

namespace Rows {

const std::vector<TabRow> &tabRows()
{
    // Each name is where the focus stands after one more press, not counting the start on Zahl_a.
    // The sixth press of the first row shows that a second round begins like the first.
    static const std::vector<TabRow> rows {
        { "Tab cycles forwards",
          NoModifier,
          { "Zahl_b", "Button1", "Ergebnis", "Button2", "Zahl_a", "Zahl_b" } },
        { "Shift+Tab cycles backwards",
          Shift,
          { "Button2", "Ergebnis", "Button1", "Zahl_b", "Zahl_a", "Button2" } },
        { "Ctrl+Tab stays", Ctrl, { "Zahl_a", "Zahl_a" } },
        { "Ctrl+Shift+Tab stays", Ctrl | Shift, { "Zahl_a" } },
        { "Alt+Tab stays", Alt, { "Zahl_a" } },
    };
    return rows;
}

const std::vector<ButtonKeyRow> &buttonKeyRows()
{
    // Focus and click are both stated because staying on Button1 fits a click as well as a key
    // that does nothing; only the last flag tells them apart.
    static const std::vector<ButtonKeyRow> rows {
        { "Right moves forwards", "Button1", press(Key::Right), "Ergebnis", false },
        { "Down moves forwards", "Button1", press(Key::Down), "Ergebnis", false },
        { "Left moves backwards", "Button1", press(Key::Left), "Zahl_b", false },
        { "Up moves backwards", "Button1", press(Key::Up), "Zahl_b", false },
        { "Ctrl+Right moves forwards too", "Button1", press(Key::Right, Ctrl), "Ergebnis", false },
        { "Right from the last control wraps", "Button2", press(Key::Right), "Zahl_a", false },
        { "Up from the last control", "Button2", press(Key::Up), "Ergebnis", false },
        { "Space clicks", "Button1", press(Key::Space), "Button1", true },
        { "Enter clicks", "Button1", press(Key::Return), "Button1", true },
        { "keypad Enter clicks", "Button1", press(Key::KeypadEnter), "Button1", true },
        { "Shift+Enter does nothing", "Button1", press(Key::Return, Shift), "Button1", false },
        { "Ctrl+Enter does nothing", "Button1", press(Key::Return, Ctrl), "Button1", false },
        { "Alt+Enter does nothing", "Button1", press(Key::Return, Alt), "Button1", false },
        { "Alt+keypad Enter does nothing", "Button1", press(Key::KeypadEnter, Alt), "Button1",
          false },
        // Windows has no Meta key to hold.
        { "Meta+Enter clicks: only Shift, Ctrl and Alt hold it back", "Button1",
          press(Key::Return, Meta), "Button1", true, QtLane },
        { "Tab moves on", "Button1", press(Key::Tab), "Ergebnis", false },
    };
    return rows;
}

} // namespace Rows
