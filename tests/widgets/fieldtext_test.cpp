/*
 * Checks the rules by which a number field reads, writes, filters and steps a signed 32-bit value.
 * Tables of rows fix single cases for parseValue, formatValue, acceptsTypedCharacter and
 * stepValue. Two wider tests join them: random texts must parse as the reference parser does, and
 * formatted values must parse back to themselves. Only the Format fixture touches shared state,
 * the global locale, which it sets before each of its tests and puts back afterwards.
 */
#include "tests/reference/ReferenceFieldText.h"
#include "tests/support/TestRows.h"
#include "widgets/FieldText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using FieldText::parseValue;

namespace {

using TestRows::PrintTo;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// The expected result for text that is no value; it differs from 0, which is a value like the
// others.
constexpr std::optional<std::int32_t> none;

std::u16string widened(const std::string &ascii)
{
    // Widens char by char, which is right for ASCII only: a char above 0x7F may be negative and
    // would turn into some other unit.
    return { ascii.begin(), ascii.end() };
}

struct ParseRow
{
    const char *name;
    std::u16string text;
    std::optional<std::int32_t> expected;
};

class Parse : public testing::TestWithParam<ParseRow>
{ };

TEST_P(Parse, GivesTheValueOrNone)
{
    EXPECT_EQ(parseValue(GetParam().text), GetParam().expected);
}

// Decimal and hex differ at the edges. Decimal is held to the range with its sign, so 2147483648
// is a value only after a minus, and 4294967338, which is 2^32 + 42, must give none and not 42.
// Hex is read as a pattern of up to eight significant digits: $FFFFFFFF is -1, and a minus then
// negates it to 1. Negating $80000000 has no positive counterpart in 32 bits and stays the
// smallest value. Blanks count only in front, and only as plain spaces.
const std::vector<ParseRow> parseRows {
    { "plain", u"42", 42 },
    { "zero", u"0", 0 },
    { "negative", u"-42", -42 },
    { "plus sign", u"+42", 42 },
    { "minus zero", u"-0", 0 },
    { "leading spaces", u"   42", 42 },
    { "spaces before the sign", u"  -7", -7 },
    { "space between sign and digits", u"- 7", none },
    { "leading tab is no blank", u"\t42", none },
    { "leading no-break space is no blank", u"\u00a042", none },
    { "trailing space", u"42 ", none },
    { "trailing tab", u"42\t", none },
    { "empty", u"", none },
    { "only spaces", u"   ", none },
    { "lone minus", u"-", none },
    { "lone plus", u"+", none },
    { "two signs", u"+-5", none },
    { "double minus", u"--5", none },
    { "sign after digits", u"5-", none },
    { "decimal comma", u"12,5", none },
    { "decimal point", u"12.5", none },
    { "letters", u"abc", none },
    { "digits then letter", u"12a", none },
    { "exponent", u"1e3", none },
    { "digit grouping", u"1 000", none },
    { "full-width digits", u"\uff14\uff12", none },
    { "arabic-indic digits", u"\u0664\u0662", none },
    { "superscript two", u"\u00b2", none },

    { "largest", u"2147483647", Max },
    { "one above the largest", u"2147483648", none },
    { "smallest", u"-2147483648", Min },
    { "one below the smallest", u"-2147483649", none },
    { "plus the smallest's magnitude", u"+2147483648", none },
    { "leading zeros", u"000042", 42 },
    { "leading zeros before the largest", u"0002147483647", Max },
    { "leading zeros before the smallest", u"-0002147483648", Min },
    { "far too large", u"99999999999999999999", none },
    { "ten digits above the range", u"4294967296", none },
    { "wraps to a small number in 32 bits", u"4294967338", none },

    { "dollar prefix", u"$2A", 42 },
    { "x prefix", u"x2A", 42 },
    { "X prefix", u"X2a", 42 },
    { "0x prefix", u"0x2A", 42 },
    { "0X prefix", u"0X2a", 42 },
    { "lower-case hex digits", u"$ff", 255 },
    { "hex after spaces and sign", u"  -$10", -16 },
    { "plus before hex", u"+0x10", 16 },
    { "dollar alone", u"$", none },
    { "x alone", u"x", none },
    { "0x alone", u"0x", none },
    { "minus 0x alone", u"-0x", none },
    { "two prefixes", u"$0x1", none },
    { "double 0x", u"0x0x1", none },
    { "00x is no prefix", u"00x1", none },
    { "hex letters without prefix", u"FF", none },
    { "g is no hex digit", u"$1G", none },
    { "sign after the prefix", u"$-1", none },
    { "space after the prefix", u"$ 1", none },
    { "trailing space after hex", u"$1 ", none },
    { "full-width hex letter", u"$\uff21", none },

    { "hex all ones is minus one", u"$FFFFFFFF", -1 },
    { "hex top bit alone is the smallest", u"$80000000", Min },
    { "hex largest", u"$7FFFFFFF", Max },
    { "hex nine significant digits", u"$100000000", none },
    { "hex leading zeros do not count", u"$000000001", 1 },
    { "hex many leading zeros before eight digits", u"0x00000000FFFFFFFF", -1 },
    { "hex negated top bit stays the smallest", u"-$80000000", Min },
    { "hex negated all ones", u"-$FFFFFFFF", 1 },
    { "hex negated largest", u"-$7FFFFFFF", -Max },
    { "hex negated zero", u"-$0", 0 },
};
INSTANTIATE_TEST_SUITE_P(FieldText, Parse, testing::ValuesIn(parseRows), RowName());

// The same check as for the short texts; the rows are apart only because of their size.
constexpr std::size_t MiB = 1 << 20;
// Length alone must not decide: a mebibyte of leading zeros still leaves a value, while as many
// nines or F digits are out of range. A parser that counts zeros as digits, or lets its total
// wrap, fails here.
const std::vector<ParseRow> parseLongRows {
    { "a mebibyte of spaces before a digit", std::u16string(MiB, u' ') + u'7', 7 },
    { "a mebibyte of zeros before a digit", u'-' + std::u16string(MiB, u'0') + u'7', -7 },
    { "a mebibyte of hex zeros", u'$' + std::u16string(MiB, u'0') + u"FFFFFFFF", -1 },
    { "a mebibyte of nines", std::u16string(MiB, u'9'), none },
    { "a mebibyte of hex digits", u"0x" + std::u16string(MiB, u'F'), none },
    { "a mebibyte of spaces only", std::u16string(MiB, u' '), none },
};
// A second set of rows for the same fixture needs a prefix of its own, or the test names would
// clash.
INSTANTIATE_TEST_SUITE_P(FieldTextLong, Parse, testing::ValuesIn(parseLongRows), RowName());

TEST(FieldText, ParseAgreesWithReference)
{
    // Short texts over the characters that matter make every rule meet every other one.
    const std::string alphabet = " +-$xX0019aFfg\t,";
    // The fixed seed repeats the same texts on each run with the same library, so a failure can be
    // found again.
    std::mt19937 generator(4711);
    std::uniform_int_distribution<int> length(0, 12);
    // Both bounds are included, hence the minus one. The alphabet holds 0 twice among its 16
    // characters, which makes leading zeros and the 0x prefix more frequent.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 200'000; ++i) {
        std::string text;
        for (int n = length(generator); n > 0; --n)
            text += alphabet[pick(generator)];
        // Stops at the first difference and prints the text that caused it.
        ASSERT_EQ(parseValue(widened(text)), referenceFieldValue(widened(text)))
            << "text \"" << text << '"';
    }
}

struct FormatRow
{
    const char *name;
    std::int32_t value;
    std::u16string expected;
};

// Writing takes no locale: a German global locale, which groups digits by threes with full
// stops, must not group digits or change the sign.
class Format : public testing::TestWithParam<FormatRow>
{
protected:
    struct GermanNumbers : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // Holds group sizes as numbers, so this is the value 3 and not the digit. A stream using
        // this locale would write the largest value as 2.147.483.647.
        std::string do_grouping() const override { return "\3"; }
    };

    void SetUp() override
    {
        // The member starts as a copy of the global locale in force, and the new locale is built
        // on it before the call returns the one it replaced. The locale owns the facet and deletes
        // it, so no delete belongs here.
        m_previous = std::locale::global(std::locale(m_previous, new GermanNumbers));
    }
    // The global locale belongs to the whole process; left German, it would change the output of
    // later tests.
    void TearDown() override { std::locale::global(m_previous); }

private:
    std::locale m_previous;
};

TEST_P(Format, WritesPlainDecimal)
{
    EXPECT_EQ(FieldText::formatValue(GetParam().value), GetParam().expected);
}

const std::vector<FormatRow> formatRows {
    { "zero", 0, u"0" },
    { "positive has no plus", 42, u"42" },
    { "negative", -42, u"-42" },
    { "largest, no grouping", Max, u"2147483647" },
    { "smallest", Min, u"-2147483648" },
};
INSTANTIATE_TEST_SUITE_P(FieldText, Format, testing::ValuesIn(formatRows), RowName());

TEST(FieldText, FormatReadsBack)
{
    // Takes both ends with their neighbours, both sides of zero, and the values where a seventh
    // digit begins and grouping would add a second mark.
    for (const std::int32_t value : { Min, Min + 1, -1000000, -1, 0, 1, 999999, Max - 1, Max })
        EXPECT_EQ(parseValue(FieldText::formatValue(value)), std::optional(value)) << value;
}

struct TypedRow
{
    const char *name;
    char16_t character;
    // The decimal separator in force, handed in with each call, so the same point or comma is
    // accepted in one row and refused in another.
    char16_t separator;
    bool accepted;
};

class TypedCharacter : public testing::TestWithParam<TypedRow>
{ };

TEST_P(TypedCharacter, ReachesTheFieldOrNot)
{
    EXPECT_EQ(FieldText::acceptsTypedCharacter(GetParam().character, GetParam().separator),
              GetParam().accepted);
}

constexpr char16_t point = u'.';
constexpr char16_t comma = u',';
// Accepted are digits, signs, the separator given and the control characters up to 0x1F, apart
// from enter (0x0D). The filter and parseValue do not cover the same set: $, F and the space are
// refused when typed though parseValue can read them, and a separator may be typed though 12,5 has
// no value.
const std::vector<TypedRow> typedCharacterRows {
    { "digit zero", u'0', point, true },
    { "digit nine", u'9', point, true },
    { "plus", u'+', point, true },
    { "minus", u'-', point, true },
    { "point where it separates", point, point, true },
    { "comma where the point separates", comma, point, false },
    { "comma where it separates", comma, comma, true },
    { "point where the comma separates", point, comma, false },
    { "letter", u'a', point, false },
    { "hex letter", u'F', point, false },
    { "dollar", u'$', point, false },
    { "space", u' ', point, false },
    { "enter", u'\r', point, false },
    { "line feed is a control character", u'\n', point, true },
    { "backspace", u'\b', point, true },
    { "tab", u'\t', point, true },
    { "escape", u'\x1b', point, true },
    { "null", u'\0', point, true },
    { "unit separator, last control character", u'\x1f', point, true },
    { "delete is no control character here", u'\x7f', point, false },
    { "full-width digit", u'\uff11', point, false },
    { "arabic decimal separator elsewhere", u'\u066b', point, false },
};
INSTANTIATE_TEST_SUITE_P(FieldText, TypedCharacter, testing::ValuesIn(typedCharacterRows),
                         RowName());

struct StepRow
{
    const char *name;
    std::int32_t value;
    // Either +1 or -1 in these rows, the same signs that the arrows' steps carry.
    int direction;
    std::int32_t expected;
};

class Step : public testing::TestWithParam<StepRow>
{ };

TEST_P(Step, MovesByOneAndWraps)
{
    EXPECT_EQ(FieldText::stepValue(GetParam().value, GetParam().direction), GetParam().expected);
}

// At the ends the value goes round: one up from 2147483647 gives -2147483648, and one down leads
// back. Plain signed addition would overflow there, which C++ leaves undefined, so the wrap has to
// be made on purpose.
const std::vector<StepRow> stepRows {
    { "up", 41, +1, 42 },
    { "down", 43, -1, 42 },
    { "down through zero", 0, -1, -1 },
    { "up through zero", -1, +1, 0 },
    { "up from the largest wraps", Max, +1, Min },
    { "down from the smallest wraps", Min, -1, Max },
    { "up to the largest", Max - 1, +1, Max },
    { "down to the smallest", Min + 1, -1, Min },
};
INSTANTIATE_TEST_SUITE_P(FieldText, Step, testing::ValuesIn(stepRows), RowName());

} // namespace
