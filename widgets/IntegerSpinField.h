#pragma once

#include "widgets/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Form;

// A single-line edit box with a pair of small arrow buttons, up above down, inside its right
// edge. It holds a 32-bit value as text (widgets/FieldText.h has the rules): reading never
// changes the text and reads anything that is no number as 0; writing sets the plain decimal
// text. No range applies, so steps wrap. Typed characters are filtered, a dropped one beeps;
// pasted text is not. It starts out showing "0".
class IntegerSpinField : public Control
{
public:
    struct Peer;

    IntegerSpinField(Form &owner, std::string name, const Bounds &bounds, const Font &font);
    ~IntegerSpinField() override;

    std::int32_t value() const;
    void setValue(std::int32_t value);

    Peer &peer() const;

    // How long a held arrow button waits before it repeats, and then between repeats.
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;
    // What assistive technology calls the arrow buttons.
    static constexpr std::u16string_view UpArrowName = u"Aufwärts";
    static constexpr std::u16string_view DownArrowName = u"Abwärts";

private:
    std::unique_ptr<Peer> m_peer;
};
