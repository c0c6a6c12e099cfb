/*
 * Puts the number rules of FieldText over the toolkit's text calls. The text is the value's only
 * store here, so each read parses it and each write formats it anew.
 */
#include "widgets/IntegerSpinField.h"

#include "widgets/Beep.h"
#include "widgets/FieldText.h"

std::int32_t IntegerSpinField::Editor::value() const
{
    return FieldText::parseValue(readText()).value_or(0);
}

void IntegerSpinField::Editor::setValue(std::int32_t value)
{
    writeText(FieldText::formatValue(value));
}

void IntegerSpinField::Editor::step(int direction)
{
    // Text that is no number counts as 0, so a step up from "abc" writes "1".
    setValue(FieldText::stepValue(value(), direction));
}

std::u16string IntegerSpinField::Editor::typedCharactersKept(std::u16string_view typed) const
{
    const char16_t separator = decimalSeparator();
    std::u16string kept;
    for (const char16_t character : typed) {
        if (FieldText::acceptsTypedCharacter(character, separator))
            kept += character;
    }
    if (kept.size() != typed.size())
        SystemBeep::ring();
    return kept;
}

std::int32_t IntegerSpinField::value() const
{
    return editor().value();
}

void IntegerSpinField::setValue(std::int32_t value)
{
    editor().setValue(value);
}
