#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text rules of an integer spin field, as pure functions: nothing here needs a window. Texts
// are UTF-16, as every toolkit holds them, so a field's text is read where it lies.
namespace FieldText {

// The number a field's text stands for: leading spaces, one optional sign, then decimal digits
// within the 32-bit range, or up to 32 bits of hexadecimal digits after "$", "x", "X", "0x" or
// "0X" (taken as a bit pattern, then negated after a "-"). Nothing may follow the digits. Any
// other text, the empty one included, has no value. Never fails; linear in the text's length.
std::optional<std::int32_t> parseValue(std::u16string_view text);

// The text a value is written as: plain decimal, "-" before a negative value.
std::u16string formatValue(std::int32_t value);

// Whether a typed character reaches the field: digits, "+", "-", the locale's decimal separator
// and control characters other than Enter.
bool acceptsTypedCharacter(char16_t character, char16_t decimalSeparator);

// What a paste puts into the field: the clipboard's text up to its first line break, a
// carriage return or a line feed, as a one-line edit box holds one line. Nothing else of it is
// filtered.
std::u16string_view pastedText(std::u16string_view clipboard);

// One step up (+1) or down (-1). Steps wrap around at the ends of the 32-bit range.
std::int32_t stepValue(std::int32_t value, int direction);

} // namespace FieldText
