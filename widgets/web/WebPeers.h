#pragma once

#include "widgets/Application.h"
#include "widgets/Form.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/KeyNavigation.h"
#include "widgets/Label.h"
#include "widgets/PushButton.h"

#include "widgets/web/WebControl.h"

#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The elements behind the form library's objects. The page is the desktop: a form is a window
// on it, an element with its own frame and caption bar, and its controls are elements in its
// client area. A peer holds its element and removes it when it goes.

struct Application::Peer
{
    explicit Peer(const char *programName);

    // From the program's file name, as on the desktop: it labels the page's tab.
    std::u16string title;
    // The running program's end has been asked for.
    bool ending = false;
    Web::Timer endTimer;

    // The modal error box, over the window of form.
    void showErrorBox(std::u16string_view text, const Form *over);
    // Ends the program once the event being handled has returned: the forms go, then the
    // runtime exits with status 0.
    void end();
};

struct Form::Peer : Web::EventTarget
{
    explicit Peer(Form &form);
    ~Peer() override;

    void handleEvent(const std::string &type, const Web::val &event) override;

    void forget(Web::ControlElement &control);
    // Moves the focus through the tab order; returns false when the order is empty.
    bool moveFocus(KeyNavigation::Action direction);
    void focusFirst();
    bool isMainForm() const;
    void show();
    void toggleMaximised();

    Form &owner;
    // The window's frame, its caption bar and the client area the controls sit in.
    Web::val frame;
    Web::val captionBar;
    Web::val captionText;
    Web::val maximiseBox;
    Web::val closeBox;
    Web::val client;
    std::vector<Web::ControlElement *> controls;
    std::vector<Web::ControlElement *> tabOrder;
    Bounds outer;
    bool maximised = false;
    // A caption bar being dragged: where the pointer took hold, against the frame's corner.
    bool moving = false;
    int grabX = 0;
    int grabY = 0;
};

struct Label::Peer : Web::ControlElement
{
    Peer(Form &owner, const Label &label, const Bounds &designed, const Font &font,
         std::u16string_view caption);
    void handleEvent(const std::string &type, const Web::val &event) override;
};

struct PushButton::Peer : Web::ControlElement
{
    Peer(PushButton &button, Form &owner, const Bounds &bounds, const Font &font,
         std::u16string_view caption);
    void handleEvent(const std::string &type, const Web::val &event) override;

    PushButton &button;
};

struct IntegerSpinField::Peer : Web::ControlElement
{
    Peer(Form &owner, const IntegerSpinField &field, const Bounds &bounds, const Font &font);
    void handleEvent(const std::string &type, const Web::val &event) override;
    Web::val focusElement() const override;

    std::u16string text() const;
    void setText(std::u16string_view text);
    std::int32_t value() const;
    void setValue(std::int32_t value);
    void step(int direction);
    // The screen reader's view of the value: the text, and the number it stands for.
    void describeValue();

    void typed(const Web::val &event);
    void keyDown(const Web::val &event);
    void composed(const Web::val &event);
    void arrowEvent(const std::string &type, const Web::val &event, int direction);
    static bool pointerOver(const Web::val &arrow, const Web::val &event);
    void stopRepeat();
    void repeat();

    static constexpr int ArrowWidth = 15;

    Web::val input;
    Web::val upArrow;
    Web::val downArrow;
    // The arrow held down with the main pointer button, its direction, and whether the pointer
    // is over it.
    Web::val heldArrow;
    int heldDirection = 0;
    bool pointerOverHeld = false;
    bool repeating = false;
    Web::Timer repeatTimer;
    // Set while a press on the text is giving the field the focus: the press places the caret,
    // so the focus does not select the text.
    bool pressOnText = false;
    // The text and selection before an input method began composing, to mend its commit.
    std::u16string beforeComposition;
    int compositionStart = 0;
    int compositionEnd = 0;
};
