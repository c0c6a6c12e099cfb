#pragma once

#include "widgets/ArrowRepeat.h"
#include "widgets/FocusSelection.h"
#include "widgets/IntegerSpinField.h"

#include "widgets/web/WebControl.h"

#include <emscripten/val.h>

#include <string>
#include <string_view>

// A text input as a spin button, with two arrow elements over its right edge. The page's
// events are read into the neutral rules here; value, write and step are the neutral editor's.
struct IntegerSpinField::Peer : Control::Peer, IntegerSpinField::Editor, private ArrowRepeat::Client
{
    Peer(const IntegerSpinField &field, const Bounds &bounds, const Font &font);
    void handleEvent(const std::string &type, const Web::val &event) override;
    Web::val focusElement() const override;

    std::u16string readText() const override;
    void writeText(std::u16string_view text) override;
    void selectAllText() override;
    char16_t decimalSeparator() const override;

    void focusField() override;
    void stepField(int direction) override;
    void startRepeatTimer(int intervalMs) override;
    void stopRepeatTimer() override;
    void showArrowPushed(int direction, bool pushed) override;

    void setText(std::u16string_view text);
    // The screen reader's view of the value: the text, and the number it stands for.
    void describeValue();
    void typed(const Web::val &event);
    void keyDown(const Web::val &event);
    void composed(const Web::val &event);
    void pasted(const Web::val &event);
    void arrowEvent(const std::string &type, const Web::val &event, int direction);
    static bool pointerOver(const Web::val &arrow, const Web::val &event);

    Web::val input;
    Web::val upArrow;
    Web::val downArrow;
    ArrowRepeat repeat { *this };
    FocusSelection focusSelection;
    // The repeat timer fires every repeatIntervalMs until stopped (0: stopped).
    int repeatIntervalMs = 0;
    Web::Timer repeatTimer;
    // The text and selection before an input method began composing, to mend its commit.
    std::u16string beforeComposition;
    int compositionStart = 0;
    int compositionEnd = 0;
    // While a paste puts its text in: that text is not typed.
    bool pasting = false;
};
