#include "widgets/FieldText.h"

#include <bit>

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
constexpr std::int32_t toFieldValue(std::uint32_t bits, bool negative)
{
    return std::bit_cast<std::int32_t>(negative ? 0U - bits : bits);
}

std::optional<std::int32_t> parseHex(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    std::uint32_t bits = 0;
    int significant = 0;
    for (; i < digits.size(); ++i) {
        const int digit = hexDigitValue(digits[i].unicode());
        if (digit < 0 || ++significant > 8)
            return std::nullopt;
        bits = (bits << 4U) | static_cast<std::uint32_t>(digit);
    }
    return toFieldValue(bits, negative);
}

std::optional<std::int32_t> parseDecimal(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    // 2147483648 is in range only as a negative number.
    const std::uint32_t limit = negative ? 2147483648U : 2147483647U;
    std::uint32_t magnitude = 0;
    for (const QChar character : digits) {
        if (!isDecimalDigit(character.unicode()))
            return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(character.unicode() - u'0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return toFieldValue(magnitude, negative);
}

} // namespace

std::optional<std::int32_t> parseValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    const QStringView rest = text.sliced(i);
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        return parseHex(rest.sliced(1), negative);
    // A lone "0x" has no value either way: as a prefix it lacks digits, as the digit 0 it has
    // an "x" after it.
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        return parseHex(rest.sliced(2), negative);
    return parseDecimal(rest, negative);
}

QString formatValue(std::int32_t value)
{
    return QString::number(value);
}

bool acceptsTypedCharacter(QChar character, QChar decimalSeparator)
{
    const char16_t c = character.unicode();
    if (isDecimalDigit(c) || c == u'+' || c == u'-' || character == decimalSeparator)
        return true;
    return c < 0x20 && c != u'\r';
}

std::int32_t stepValue(std::int32_t value, int direction)
{
    // No range applies, so the sum wraps around: 2147483647 + 1 is -2147483648.
    return std::bit_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)
                                       + static_cast<std::uint32_t>(direction));
}

} // namespace FieldText
