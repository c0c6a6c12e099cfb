#pragma once

#include "tests/widgets/rows/Input.h"

#include <string>
#include <vector>

// The keys that move the focus through a form and click its buttons, as rows each lane's driver
// replays: the tab order and button rows against the real window, its fields showing 12, -18
// and nothing calculated yet (the drivers also check that no field's text changes, that nothing
// beeps and that the window stays open); the caption and removal rows on small forms of their
// own, as the window has no such caption and no control that goes before it.
namespace Rows {

// Tab and its combinations from Zahl_a, where the focus starts: the controls it visits.
struct TabRow
{
    const char *name;
    unsigned modifiers;
    std::vector<const char *> visited;
    Lanes lanes = AllLanes;
};

const std::vector<TabRow> &tabRows();

// A key on a button, reached by Tab: where the focus goes and whether the button is clicked
// (Button1 calculates).
struct ButtonKeyRow
{
    const char *name;
    const char *from;
    Input key;
    const char *focus;
    bool calculates;
    Lanes lanes = AllLanes;
};

const std::vector<ButtonKeyRow> &buttonKeyRows();

// A button's caption as it is shown, whatever it holds: an "&" in it is no accelerator mark, so
// the key does not click the button. The program's window has no such caption: each driver
// shows a form of one focused button with the caption (CaptionForm.h), then presses the key.
struct CaptionRow
{
    const char *name;
    std::u16string caption;
    Input key;
    Lanes lanes = AllLanes;
};

const std::vector<CaptionRow> &captionRows();

// A control removed from its form while the form is shown leaves the form's tab order: the keys
// that move the focus pass where it was. Each driver shows a form of three buttons (Eins, Zwei,
// Drei: TabOrderForm.h), gives the focus to from, removes Zwei, checks that the tab order holds
// Eins and Drei alone, then presses the key.
struct RemovalRow
{
    const char *name;
    const char *from;
    Input key;
    const char *focus;
    Lanes lanes = AllLanes;
};

const std::vector<RemovalRow> &removalRows();

// A disabled control stays in its form's tab order, and the keys that move the focus pass it.
// Each driver shows the removal rows' form, gives the focus to from, disables Zwei through its
// toolkit (the form library has no call for it), then presses the key.
using DisabledRow = RemovalRow;

const std::vector<DisabledRow> &disabledRows();

} // namespace Rows
