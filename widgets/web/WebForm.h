#pragma once

#include "widgets/Form.h"
#include "widgets/KeyNavigation.h"

#include "widgets/web/WebControl.h"

#include <emscripten/val.h>

#include <string>
#include <vector>

// A window on the page: an element with its own frame and caption bar, which the caption bar
// moves and the frame sizes, and a client area that scrolls when the window is smaller than
// its controls. The frame is the window manager's part: moving, sizing, maximising, fitting the
// window into the view, and the system menu.
struct Form::Peer : Web::EventTarget
{
    explicit Peer(Form &form);
    ~Peer() override;

    void handleEvent(const std::string &type, const Web::val &event) override;

    // Puts the control's element into the client area and hands the control the form.
    void adopt(Control::Peer &control);
    void forget(Control::Peer &control);
    void show();
    // Places the window where it wanted to be, as far as the page's viewport lets it: moved up
    // and left until it is whole in view, and scaled down where even the window alone does
    // not fit. A screen that holds the window leaves it as it is.
    void fitIntoView();
    void applyPlacement();
    void toggleMaximised();
    void pointerDown(const Web::val &target, const Web::val &event);
    void pointerMove(const Web::val &target, const Web::val &event);
    // The frame's edges under the pointer, and the cursor that says what dragging them does.
    int edgesAt(const Web::val &event) const;
    static const char *cursorFor(int edges);

    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // The system menu, as a desktop's window manager gives it: the caption's icon and Alt+Space
    // open it, Wiederherstellen greyed where the window is not maximised and Maximieren where it
    // is; Up and Down move between the other entries, round; Enter, Space or a click chooses
    // one, as a double click on the icon chooses Schließen. Escape, a choice or a press
    // anywhere outside close it; the focus goes back where it was, unless the press takes it.
    enum MenuEntry { Restore, Maximise, CloseWindow, MenuEntries };
    void openMenu();
    void shutMenu(bool focusBack);
    void chooseMenuEntry(int entry);
    void menuKey(const Web::val &event);
    bool menuOpen() const;
    bool canChoose(int entry) const;
    // The entry that is element, or -1.
    int menuEntryOf(const Web::val &element) const;

    // Hears a press in the window before anything in it does: outside the menu, the press
    // first closes it.
    struct PressBeforeControls : Web::EventTarget
    {
        explicit PressBeforeControls(Peer &window) : peer(window) { }
        void handleEvent(const std::string &type, const Web::val &event) override;
        Peer &peer;
    };

    Form &owner;
    // The window's frame, its caption bar and the client area the controls sit in.
    Web::val frame;
    Web::val captionBar;
    Web::val systemBox;
    Web::val captionText;
    Web::val maximiseBox;
    Web::val closeBox;
    Web::val client;
    Web::val menu;
    std::vector<Web::val> menuEntries;
    // Where the focus was when the menu opened.
    Web::val focusBeforeMenu;
    PressBeforeControls pressBeforeControls;
    std::vector<Control::Peer *> controls;
    // Where the program or the user put the window, and where it is shown, at what scale: the
    // same unless the viewport is too small for it.
    Bounds outer;
    Bounds shown;
    double scale = 1;
    bool maximised = false;
    // The control that last had the focus, which gets it back when the window is activated.
    Web::val lastFocus;
    // The window's first picture, which the page shows until the window itself is shown.
    Web::val firstPicture;
    // The caption bar being dragged, or the frame's edges: where the pointer took hold, and the
    // window's shown bounds then.
    bool moving = false;
    int resizing = 0;
    int grabX = 0;
    int grabY = 0;
    Bounds grabbed;
};
