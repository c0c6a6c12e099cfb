/*
 * Checks the text rules of a 32-bit integer field without a widget: reading a text, writing a
 * value, filtering one typed character and stepping by one. Reading is checked twice, against
 * tables of hand-picked texts and against a second reader that must agree on 200,000 generated
 * ones. The table tests take their rows from the function of the same name ending in _data and
 * fetch the columns by name. The default locale is the one state shared between tests; init() sets
 * it back to C before each row.
 */
#include "widgets/FieldText.h"
#include "widgets/qt/QtText.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>

// Turns the Qt string into UTF-16 for the parser under test. The tables, the generated texts and
// the read-back test go through this one adapter.
std::optional<std::int32_t> parseValue(const QString &text)
{
    return FieldText::parseValue(utf16(text));
}

namespace {

// Min's magnitude is one larger than Max, so "-2147483648" has a value while "+2147483648" has
// none.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// An independent reading of the same rule, by pattern and 64-bit arithmetic, to compare
// against on many generated texts.
std::optional<std::int32_t> referenceValue(const QString &text)
{
    // After a match exactly one of groups 2 and 3 holds text: hex digits behind a prefix, or plain
    // decimal digits. Blanks are allowed only before the sign, and a prefix needs at least one
    // digit after it, so "0x" alone fails.
    static const QRegularExpression pattern(
        QStringLiteral("^ *([+-]?)(?:(?:\\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+))$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == QLatin1String("-");
    QString hex = match.captured(2);
    QString decimal = match.captured(3);
    if (!hex.isEmpty()) {
        // Only significant digits count towards the limit of eight. The loop stops at one digit,
        // so "$000" becomes "0" and not an empty text.
        while (hex.size() > 1 && hex.startsWith(u'0'))
            hex.remove(0, 1);
        if (hex.size() > 8)
            return std::nullopt;
        // At most eight digits are left, so the conversion fits 64 bits and needs no failure flag.
        const std::int64_t bits = hex.toLongLong(nullptr, 16);
        // The eight digits are a two's complement bit pattern: FFFFFFFF is 4294967295, less
        // 4294967296 gives -1.
        std::int64_t pattern32 = bits >= 0x80000000LL ? bits - 0x100000000LL : bits;
        if (negative)
            pattern32 = -pattern32;
        // Only the negated top bit gets here: -$80000000 turns -2147483648 into 2147483648, one
        // above Max, and the subtraction brings it back to Min.
        if (pattern32 > Max)
            pattern32 -= 0x100000000LL;
        return static_cast<std::int32_t>(pattern32);
    }
    while (decimal.size() > 1 && decimal.startsWith(u'0'))
        decimal.remove(0, 1);
    // Ten digits may still be too large, but they fit 64 bits; the range check below decides.
    // Longer numbers are out of range in any case and must not reach the conversion.
    if (decimal.size() > 10)
        return std::nullopt;
    std::int64_t number = decimal.toLongLong();
    if (negative)
        number = -number;
    // Compared after the sign is applied, so that 2147483648 passes with a minus and fails without
    // one.
    if (number < Min || number > Max)
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

// Gives the failure message of the generated texts something to print for an empty result too.
QString describe(std::optional<std::int32_t> value)
{
    return value ? QString::number(*value) : QStringLiteral("no value");
}

} // namespace

class tst_FieldText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parse_data();
    void parse();
    void parseAgreesWithReference();
    void parseLongTexts_data();
    void parseLongTexts();
    void format_data();
    void format();
    void formatReadsBack();
    void typedCharacter_data();
    void typedCharacter();
    void step_data();
    void step();
};

void tst_FieldText::init()
{
    // A row that changes the default locale must not leak it into the next one.
    QLocale::setDefault(QLocale::c());
}

void tst_FieldText::parse_data()
{
    // The column names and types must match the QFETCH lines in parse(), which parseLongTexts()
    // runs as well.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<std::int32_t>("expected");

    auto value = [](const char *name, const QString &text, std::int32_t expected) {
        QTest::newRow(name) << text << true << expected;
    };
    // The 0 only fills the column; parse() does not compare it when no value is expected.
    auto none
        = [](const char *name, const QString &text) { QTest::newRow(name) << text << false << 0; };

    value("plain", "42", 42);
    value("zero", "0", 0);
    value("negative", "-42", -42);
    value("plus sign", "+42", 42);
    value("minus zero", "-0", 0);
    value("leading spaces", "   42", 42);
    value("spaces before the sign", "  -7", -7);
    none("space between sign and digits", "- 7");
    none("leading tab is no blank", "\t42");
    none("leading no-break space is no blank", QStringLiteral("\u00a042"));
    none("trailing space", "42 ");
    none("trailing tab", "42\t");
    none("empty", "");
    none("only spaces", "   ");
    none("lone minus", "-");
    none("lone plus", "+");
    none("two signs", "+-5");
    none("double minus", "--5");
    none("sign after digits", "5-");
    none("decimal comma", "12,5");
    none("decimal point", "12.5");
    none("letters", "abc");
    none("digits then letter", "12a");
    none("exponent", "1e3");
    none("digit grouping", "1 000");
    none("full-width digits", QStringLiteral("\uff14\uff12"));
    none("arabic-indic digits", QStringLiteral("\u0664\u0662"));
    none("superscript two", QStringLiteral("\u00b2"));

    value("largest", "2147483647", Max);
    none("one above the largest", "2147483648");
    value("smallest", "-2147483648", Min);
    none("one below the smallest", "-2147483649");
    none("plus the smallest's magnitude", "+2147483648");
    value("leading zeros", "000042", 42);
    value("leading zeros before the largest", "0002147483647", Max);
    value("leading zeros before the smallest", "-0002147483648", Min);
    none("far too large", "99999999999999999999");
    none("ten digits above the range", "4294967296");
    // 4294967338 is 4294967296 + 42, so a reader that overflowed in 32 bits would report 42
    // instead of no value.
    none("wraps to a small number in 32 bits", "4294967338");

    value("dollar prefix", "$2A", 42);
    value("x prefix", "x2A", 42);
    value("X prefix", "X2a", 42);
    value("0x prefix", "0x2A", 42);
    value("0X prefix", "0X2a", 42);
    value("lower-case hex digits", "$ff", 255);
    value("hex after spaces and sign", "  -$10", -16);
    value("plus before hex", "+0x10", 16);
    none("dollar alone", "$");
    none("x alone", "x");
    none("0x alone", "0x");
    none("minus 0x alone", "-0x");
    none("two prefixes", "$0x1");
    none("double 0x", "0x0x1");
    none("00x is no prefix", "00x1");
    none("hex letters without prefix", "FF");
    none("g is no hex digit", "$1G");
    none("sign after the prefix", "$-1");
    none("space after the prefix", "$ 1");
    none("trailing space after hex", "$1 ");
    none("full-width hex letter", QStringLiteral("$\uff21"));

    // From here on the digits are read as 32 bits, not as a magnitude: a set top bit makes the
    // value negative before any minus sign is applied. That is why "-$FFFFFFFF" is 1.
    value("hex all ones is minus one", "$FFFFFFFF", -1);
    value("hex top bit alone is the smallest", "$80000000", Min);
    value("hex largest", "$7FFFFFFF", Max);
    none("hex nine significant digits", "$100000000");
    value("hex leading zeros do not count", "$000000001", 1);
    value("hex many leading zeros before eight digits", "0x00000000FFFFFFFF", -1);
    value("hex negated top bit stays the smallest", "-$80000000", Min);
    value("hex negated all ones", "-$FFFFFFFF", 1);
    value("hex negated largest", "-$7FFFFFFF", -Max);
    value("hex negated zero", "-$0", 0);
}

void tst_FieldText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(std::int32_t, expected);

    const std::optional<std::int32_t> actual = parseValue(text);
    // A failed comparison leaves the function, so the value below is read only when there is one.
    QCOMPARE(actual.has_value(), valid);
    if (valid)
        QCOMPARE(*actual, expected);
}

void tst_FieldText::parseAgreesWithReference()
{
    // Short texts over the characters that matter make every rule meet every other one.
    const QString alphabet = QStringLiteral(" +-$xX0019aFfg\t,");
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 generator(4711);
    // Both ends are included: 0 gives the empty text, and 12 leaves room for a sign, a prefix and
    // more than eight hex digits.
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 200'000; ++i) {
        QString text;
        for (int n = length(generator); n > 0; --n)
            text += alphabet[pick(generator)];
        const auto actual = parseValue(text);
        const auto expected = referenceValue(text);
        // Two optionals are equal when both are empty or both hold the same number, so validity
        // and value are compared at once.
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("\"%1\": got %2, expected %3")
                                 .arg(text, describe(actual), describe(expected))));
    }
}

// Length alone must not decide. A million leading blanks or zeros still lead to a value, while as
// many significant digits give none and must not overflow on the way.
void tst_FieldText::parseLongTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<std::int32_t>("expected");

    constexpr qsizetype MiB = 1 << 20;
    QTest::newRow("a mebibyte of spaces before a digit") << QString(MiB, u' ') + u'7' << true << 7;
    QTest::newRow("a mebibyte of zeros before a digit")
        << u'-' + QString(MiB, u'0') + u'7' << true << -7;
    QTest::newRow("a mebibyte of hex zeros")
        << u'$' + QString(MiB, u'0') + QStringLiteral("FFFFFFFF") << true << -1;
    QTest::newRow("a mebibyte of nines") << QString(MiB, u'9') << false << 0;
    QTest::newRow("a mebibyte of hex digits")
        << QStringLiteral("0x") + QString(MiB, u'F') << false << 0;
    QTest::newRow("a mebibyte of spaces only") << QString(MiB, u' ') << false << 0;
}

// The rows of the test being run are the ones parse() fetches from, so this table has to keep the
// columns text, valid and expected.
void tst_FieldText::parseLongTexts()
{
    // The same check as for the short texts; the rows are apart only because of their size.
    parse();
}

void tst_FieldText::format_data()
{
    QTest::addColumn<std::int32_t>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("positive has no plus") << 42 << "42";
    QTest::newRow("negative") << -42 << "-42";
    QTest::newRow("largest, no grouping") << Max << "2147483647";
    QTest::newRow("smallest") << Min << "-2147483648";
}

void tst_FieldText::format()
{
    QFETCH(std::int32_t, value);
    QFETCH(QString, expected);

    // Writing takes no locale: a German default must not group digits or change the sign.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(fromUtf16(FieldText::formatValue(value)), expected);
}

// Writes each value and reads it back. The list holds both ends of the range and their neighbours,
// the values around zero, and numbers long enough for digit grouping to break the reading.
void tst_FieldText::formatReadsBack()
{
    for (const std::int32_t value : { Min, Min + 1, -1000000, -1, 0, 1, 999999, Max - 1, Max })
        QCOMPARE(parseValue(fromUtf16(FieldText::formatValue(value))), std::optional(value));
}

// The separator is an argument of the rule, not taken from the locale, so each row names its own.
// Characters below 0x20 pass as control characters, except the carriage return; 0x7f lies outside
// that range and is refused.
void tst_FieldText::typedCharacter_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");

    const QChar point = u'.';
    const QChar comma = u',';
    // The explicit QChar matches the column's type; a bare u'0' is a char16_t, which the table
    // would refuse.
    QTest::newRow("digit zero") << QChar(u'0') << point << true;
    QTest::newRow("digit nine") << QChar(u'9') << point << true;
    QTest::newRow("plus") << QChar(u'+') << point << true;
    QTest::newRow("minus") << QChar(u'-') << point << true;
    QTest::newRow("point where it separates") << point << point << true;
    QTest::newRow("comma where the point separates") << comma << point << false;
    QTest::newRow("comma where it separates") << comma << comma << true;
    QTest::newRow("point where the comma separates") << point << comma << false;
    QTest::newRow("letter") << QChar(u'a') << point << false;
    QTest::newRow("hex letter") << QChar(u'F') << point << false;
    QTest::newRow("dollar") << QChar(u'$') << point << false;
    QTest::newRow("space") << QChar(u' ') << point << false;
    QTest::newRow("enter") << QChar(u'\r') << point << false;
    QTest::newRow("line feed is a control character") << QChar(u'\n') << point << true;
    QTest::newRow("backspace") << QChar(u'\b') << point << true;
    QTest::newRow("tab") << QChar(u'\t') << point << true;
    QTest::newRow("escape") << QChar(u'\x1b') << point << true;
    QTest::newRow("null") << QChar(u'\0') << point << true;
    QTest::newRow("unit separator, last control character") << QChar(u'\x1f') << point << true;
    QTest::newRow("delete is no control character here") << QChar(u'\x7f') << point << false;
    QTest::newRow("full-width digit") << QChar(u'\uff11') << point << false;
    QTest::newRow("arabic decimal separator elsewhere") << QChar(u'\u066b') << point << false;
}

void tst_FieldText::typedCharacter()
{
    QFETCH(QChar, character);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);
    QCOMPARE(FieldText::acceptsTypedCharacter(character.unicode(), separator.unicode()), accepted);
}

// Stepping wraps at both ends instead of stopping: 2147483647 + 1 becomes -2147483648, and one
// step down from there leads back.
void tst_FieldText::step_data()
{
    QTest::addColumn<std::int32_t>("value");
    QTest::addColumn<int>("direction");
    QTest::addColumn<std::int32_t>("expected");

    QTest::newRow("up") << 41 << +1 << 42;
    QTest::newRow("down") << 43 << -1 << 42;
    QTest::newRow("down through zero") << 0 << -1 << -1;
    QTest::newRow("up through zero") << -1 << +1 << 0;
    QTest::newRow("up from the largest wraps") << Max << +1 << Min;
    QTest::newRow("down from the smallest wraps") << Min << -1 << Max;
    QTest::newRow("up to the largest") << Max - 1 << +1 << Max;
    QTest::newRow("down to the smallest") << Min + 1 << -1 << Min;
}

void tst_FieldText::step()
{
    QFETCH(std::int32_t, value);
    QFETCH(int, direction);
    QFETCH(std::int32_t, expected);
    QCOMPARE(FieldText::stepValue(value, direction), expected);
}

// Starts a core application without a GUI, which is enough because nothing here creates a widget.
QTEST_GUILESS_MAIN(tst_FieldText)
#include "tst_fieldtext.moc"
