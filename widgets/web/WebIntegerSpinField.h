#pragma once

#include "widgets/IntegerSpinField.h"

#include "widgets/web/WebControl.h"

#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <string_view>

// A text input as a spin button, with two arrow elements over its right edge.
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
