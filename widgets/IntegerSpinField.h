#pragma once

#include "widgets/ArrowRepeat.h"
#include "widgets/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A single-line edit box with a pair of small arrow buttons, up above down, inside its right
// edge. It holds a 32-bit value as text (widgets/FieldText.h has the rules): reading never
// changes the text and reads anything that is no number as 0; writing sets the plain decimal
// text. No range applies, so steps wrap. Typed characters are filtered, a dropped one beeps;
// pasted text is not. It starts out showing "0".
class IntegerSpinField : public Control
{
public:
    struct Peer;

    // What a toolkit's edit box does for the field. The field's rules are written once, over
    // these calls: value, write and step here, the arrows in widgets/ArrowRepeat.h, the focus
    // selection in widgets/FocusSelection.h. A toolkit translates these calls into its own,
    // and its events into those classes' calls, and decides nothing itself.
    class Editor
    {
    public:
        // The whole text, as it is shown.
        virtual std::u16string readText() const = 0;
        // Replaces the whole text; afterwards the caret stands after it, nothing selected.
        virtual void writeText(std::u16string_view text) = 0;
        virtual void selectAllText() = 0;
        // The user's decimal separator as typing gives it, or 0 if that is no one character.
        virtual char16_t decimalSeparator() const = 0;

        std::int32_t value() const;
        void setValue(std::int32_t value);
        // Writes value() + direction, wrapping around; direction is +1 or -1.
        void step(int direction);
        // The characters of typed that reach the field, in their order; a drop beeps once.
        std::u16string typedCharactersKept(std::u16string_view typed) const;

    protected:
        ~Editor() = default;
    };

    IntegerSpinField(std::string name, const Bounds &bounds, const Font &font);
    ~IntegerSpinField() override;

    std::int32_t value() const;
    void setValue(std::int32_t value);

    Peer &peer() const;

    // How long a held arrow button waits before it repeats, and then between repeats.
    static constexpr int RepeatDelayMs = ArrowRepeat::DelayMs;
    static constexpr int RepeatIntervalMs = ArrowRepeat::IntervalMs;
    // The width of the arrows' strip inside the field's right edge, at 96 pixels per inch.
    static constexpr int ArrowWidth = 15;
    // What assistive technology calls the arrow buttons.
    static constexpr std::u16string_view UpArrowName = u"Aufwärts";
    static constexpr std::u16string_view DownArrowName = u"Abwärts";

private:
    // The toolkit's edit box behind the peer.
    Editor &editor() const;

    std::unique_ptr<Peer> m_peer;
};
