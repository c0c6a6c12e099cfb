#include "tests/reference/ReferenceFieldText.h"

#include <string_view>

namespace {

enum class State {
    Blanks, // leading spaces
    Signed, // after "+" or "-"
    Zero, // a first "0": a decimal digit, or the start of "0x"
    Decimal, // within decimal digits
    HexPrefix, // after "$", "x" or "0x", no digit yet
    Hex, // within hexadecimal digits
};

// A digit's place in either spelling of the alphabet, or -1.
int hexDigit(char16_t c)
{
    constexpr std::u16string_view lower = u"0123456789abcdef";
    constexpr std::u16string_view upper = u"0123456789ABCDEF";
    if (const auto at = lower.find(c); at != std::u16string_view::npos)
        return static_cast<int>(at);
    if (const auto at = upper.find(c); at != std::u16string_view::npos)
        return static_cast<int>(at);
    return -1;
}

// Past this, no more digits can bring a magnitude back into range; the value stops growing.
constexpr std::int64_t Saturated = std::int64_t { 1 } << 40;

std::int64_t accumulate(std::int64_t magnitude, int base, int digit)
{
    const std::int64_t next = magnitude * base + digit;
    return next > Saturated ? Saturated : next;
}

} // namespace

std::optional<std::int32_t> referenceFieldValue(std::u16string_view text)
{
    State state = State::Blanks;
    bool negative = false;
    std::int64_t magnitude = 0;

    for (const char16_t c : text) {
        const int digit = hexDigit(c);
        const bool decimalDigit = c >= u'0' && c <= u'9';
        const bool hexMark = c == u'$' || c == u'x' || c == u'X';
        switch (state) {
        case State::Blanks:
        case State::Signed:
            if (state == State::Blanks && c == u' ') {
                continue;
            } else if (state == State::Blanks && (c == u'+' || c == u'-')) {
                negative = c == u'-';
                state = State::Signed;
            } else if (c == u'0') {
                state = State::Zero;
            } else if (decimalDigit) {
                magnitude = digit;
                state = State::Decimal;
            } else if (hexMark) {
                state = State::HexPrefix;
            } else {
                return std::nullopt;
            }
            break;
        case State::Zero:
            if (c == u'x' || c == u'X') {
                state = State::HexPrefix;
                break;
            }
            [[fallthrough]];
        case State::Decimal:
            if (!decimalDigit)
                return std::nullopt;
            magnitude = accumulate(magnitude, 10, digit);
            state = State::Decimal;
            break;
        case State::HexPrefix:
        case State::Hex:
            if (digit < 0)
                return std::nullopt;
            magnitude = accumulate(magnitude, 16, digit);
            state = State::Hex;
            break;
        }
    }

    switch (state) {
    case State::Blanks:
    case State::Signed:
    case State::HexPrefix:
        return std::nullopt;
    case State::Zero:
        return 0;
    case State::Decimal: {
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    case State::Hex: {
        if (magnitude > 0xFFFF'FFFF)
            return std::nullopt;
        // The 32 bits as a two's complement value, negated after a "-", both modulo 2^32.
        std::int64_t value = magnitude >= 0x8000'0000 ? magnitude - 0x1'0000'0000 : magnitude;
        if (negative)
            value = value == INT32_MIN ? INT32_MIN : -value;
        return static_cast<std::int32_t>(value);
    }
    }
    return std::nullopt;
}
