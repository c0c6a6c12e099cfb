#include "widgets/FieldText.h"

namespace FieldText {

namespace {

constexpr bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The digit's value, or -1 for a character that is no hexadecimal digit.
constexpr int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Magnitudes and bit patterns are kept unsigned; the one conversion to a field value is here.
// Since C++20 the conversion is modulo 2^32, so every bit pattern has its value.
constexpr std::int32_t toFieldValue(std::uint32_t bits, bool negative)
{
    return static_cast<std::int32_t>(negative ? 0U - bits : bits);
}

std::optional<std::int32_t> parseHex(std::u16string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::size_t i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    std::uint32_t bits = 0;
    int significant = 0;
    for (; i < digits.size(); ++i) {
        const int digit = hexDigitValue(digits[i]);
        if (digit < 0 || ++significant > 8)
            return std::nullopt;
        bits = (bits << 4U) | static_cast<std::uint32_t>(digit);
    }
    return toFieldValue(bits, negative);
}

std::optional<std::int32_t> parseDecimal(std::u16string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    // 2147483648 is in range only as a negative number.
    const std::uint32_t limit = negative ? 2147483648U : 2147483647U;
    std::uint32_t magnitude = 0;
    for (const char16_t character : digits) {
        if (!isDecimalDigit(character))
            return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(character - u'0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return toFieldValue(magnitude, negative);
}

} // namespace

std::optional<std::int32_t> parseValue(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    const std::u16string_view rest = text.substr(i);
    if (rest.starts_with(u'$') || rest.starts_with(u'x') || rest.starts_with(u'X'))
        return parseHex(rest.substr(1), negative);
    // A lone "0x" has no value either way: as a prefix it lacks digits, as the digit 0 it has
    // an "x" after it.
    if (rest.starts_with(u"0x") || rest.starts_with(u"0X"))
        return parseHex(rest.substr(2), negative);
    return parseDecimal(rest, negative);
}

std::u16string formatValue(std::int32_t value)
{
    // Digits are written from the end; the magnitude is unsigned, so -2147483648 has one too.
    const bool negative = value < 0;
    auto magnitude = static_cast<std::uint32_t>(value);
    if (negative)
        magnitude = 0U - magnitude;
    char16_t digits[11];
    std::size_t start = sizeof digits / sizeof digits[0];
    do {
        digits[--start] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[--start] = u'-';
    return { digits + start, digits + sizeof digits / sizeof digits[0] };
}

bool acceptsTypedCharacter(char16_t character, char16_t decimalSeparator)
{
    if (isDecimalDigit(character) || character == u'+' || character == u'-'
        || character == decimalSeparator)
        return true;
    return character < 0x20 && character != u'\r';
}

std::u16string_view pastedText(std::u16string_view clipboard)
{
    return clipboard.substr(0, clipboard.find_first_of(u"\r\n"));
}

std::int32_t stepValue(std::int32_t value, int direction)
{
    // No range applies, so the sum wraps around: 2147483647 + 1 is -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)
                                     + static_cast<std::uint32_t>(direction));
}

} // namespace FieldText
