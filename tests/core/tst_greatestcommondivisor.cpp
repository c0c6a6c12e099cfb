/*
 * Checks GreatestCommonDivisor with Qt Test, against rows of known results and against a reference
 * loop defined here. Slots ending in _data fill a table, and the slot of the same name without the
 * ending runs once per row. For the comparisons both sides yield an optional that is empty on
 * overflow: the reference by looking at its quotient, gcdOrOverflow by catching the exception.
 * Edge values are paired in both orders, random pairs drawn from two ranges.
 */
#include "core/GreatestCommonDivisor.h"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

// Min has no positive counterpart in 32 bits, which is why dividing it by -1 overflows.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// An independent reference: a plain loop in 64-bit arithmetic, where no step can trap. A step
// whose quotient leaves the 32-bit range is the overflow; it yields no value.
std::optional<std::int32_t> referenceGcd(std::int32_t a, std::int32_t b)
{
    // Widened before any division, so that -2147483648 / -1 gives 2147483648 instead of trapping.
    std::int64_t x = a;
    std::int64_t y = b;
    while (y != 0) {
        const std::int64_t quotient = x / y;
        // Min / -1 is one above Max and ends here; Min / 1 is exactly Min and goes on.
        if (quotient > Max || quotient < Min)
            return std::nullopt;
        // Division truncates toward zero, so this remainder has the sign of x, as the % operator
        // gives it: for 12 and -18 the quotient is 0 and the remainder 12, then -18 and 12 leave
        // -6.
        const std::int64_t remainder = x - quotient * y;
        x = y;
        y = remainder;
    }
    // Nothing is lost in the cast: x is one of the arguments or a remainder smaller in magnitude
    // than its divisor. With b zero the loop never runs and a comes back unchanged.
    return static_cast<std::int32_t>(x);
}

// Catches only the overflow; any other exception must reach Qt Test as a failure rather than pass
// for an expected outcome.
std::optional<std::int32_t> gcdOrOverflow(std::int32_t a, std::int32_t b)
{
    try {
        return GreatestCommonDivisor(a, b);
    } catch (const IntegerOverflowError &) {
        return std::nullopt;
    }
}

std::vector<std::int32_t> edgeValues()
{
    std::vector<std::int32_t> values { 0, 1, -1, 2, -2, 3, -3, Min, Min + 1, Max, Max - 1 };
    // Ends at 1 << 30, as 1 << 31 does not fit in a signed 32-bit value.
    for (int bit = 2; bit < 31; ++bit) {
        values.push_back(std::int32_t { 1 } << bit);
        values.push_back(-(std::int32_t { 1 } << bit));
    }
    // Consecutive Fibonacci numbers take the most steps for their size.
    std::int32_t previous = 1;
    std::int32_t current = 1;
    // Compares without forming the sum, which could itself overflow.
    while (current <= Max - previous) {
        const std::int32_t next = previous + current;
        previous = current;
        current = next;
        // Keeps only the large ones, 102334155 to 1836311903, where the recursion goes deepest.
        if (current > 100'000'000) {
            values.push_back(current);
            values.push_back(-current);
        }
    }
    return values;
}

} // namespace

// Qt Test finds the slots by name through the meta-object, so renaming a slot means renaming its
// _data partner with it.
class tst_GreatestCommonDivisor : public QObject
{
    Q_OBJECT

private slots:
    void result_data();
    void result();
    void overflow_data();
    void overflow();
    void overflowCarriesAMessage();
    void agreesWithReferenceOnEdgeValues();
    void agreesWithReferenceOnRandomPairs_data();
    void agreesWithReferenceOnRandomPairs();
};

// Each row must stream its values in the order and with the types of the columns declared first.
void tst_GreatestCommonDivisor::result_data()
{
    QTest::addColumn<std::int32_t>("a");
    QTest::addColumn<std::int32_t>("b");
    QTest::addColumn<std::int32_t>("expected");

    QTest::newRow("both positive") << 12 << 18 << 6;
    QTest::newRow("larger first") << 18 << 12 << 6;
    QTest::newRow("negative a: sign lost at an odd step") << -12 << 18 << 6;
    QTest::newRow("negative b: result takes b's sign") << 12 << -18 << -6;
    QTest::newRow("both negative") << -12 << -18 << -6;
    QTest::newRow("ends at an odd place, sign of b") << 6 << -4 << 2;
    QTest::newRow("ends at an odd place, sign of a") << -6 << 4 << -2;
    // Max % Min is Max, so the first step only swaps the pair; Min % Max is then -1, and Max % -1
    // ends the recursion with -1.
    QTest::newRow("max and min") << Max << Min << -1;
    QTest::newRow("both zero") << 0 << 0 << 0;
    QTest::newRow("b zero returns a") << 7 << 0 << 7;
    QTest::newRow("a zero: one step") << 0 << 7 << 7;
    QTest::newRow("b zero keeps a negative") << -7 << 0 << -7;
    QTest::newRow("a zero, b negative") << 0 << -7 << -7;
    QTest::newRow("min with zero") << Min << 0 << Min;
    QTest::newRow("zero with min") << 0 << Min << Min;
    QTest::newRow("min with itself") << Min << Min << Min;
    QTest::newRow("min with one") << Min << 1 << 1;
    QTest::newRow("min with two") << Min << 2 << 2;
    QTest::newRow("min with minus two") << Min << -2 << -2;
    QTest::newRow("one with min") << 1 << Min << 1;
    QTest::newRow("two with min") << 2 << Min << 2;
    QTest::newRow("minus two with min") << -2 << Min << -2;
    QTest::newRow("min with one below: min + 1 is odd") << Min << Min + 1 << -1;
    QTest::newRow("coprime primes") << 2147483647 << 2147483629 << 1;
}

void tst_GreatestCommonDivisor::result()
{
    // QFETCH looks the column up by the variable's name and checks its type, so both must match
    // the _data slot.
    QFETCH(std::int32_t, a);
    QFETCH(std::int32_t, b);
    QFETCH(std::int32_t, expected);
    QCOMPARE(GreatestCommonDivisor(a, b), expected);
}

void tst_GreatestCommonDivisor::overflow_data()
{
    QTest::addColumn<std::int32_t>("a");
    QTest::addColumn<std::int32_t>("b");

    QTest::newRow("min by minus one at the first step") << Min << -1;
    // The first step gives (Min, -1), because -1 % Min is -1; the check has to hold in the
    // recursive calls, not just on entry.
    QTest::newRow("minus one by min reaches it at the second step") << -1 << Min;
}

void tst_GreatestCommonDivisor::overflow()
{
    QFETCH(std::int32_t, a);
    QFETCH(std::int32_t, b);
    QVERIFY_THROWS_EXCEPTION(IntegerOverflowError, GreatestCommonDivisor(a, b));
}

void tst_GreatestCommonDivisor::overflowCarriesAMessage()
{
    try {
        GreatestCommonDivisor(Min, -1);
        // QFAIL records the failure and returns; it does not throw, so the handler below is not
        // entered.
        QFAIL("no overflow");
    } catch (const std::overflow_error &error) {
        // Decoding first compares characters, not bytes: the two UTF-8 bytes of the umlaut become
        // one.
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Ganzzahlüberlauf"));
    }
}

void tst_GreatestCommonDivisor::agreesWithReferenceOnEdgeValues()
{
    const std::vector<std::int32_t> values = edgeValues();
    for (std::int32_t a : values) {
        for (std::int32_t b : values) {
            const auto actual = gcdOrOverflow(a, b);
            const auto expected = referenceGcd(a, b);
            // Also differs when only one side overflowed, which the message then shows as
            // "overflow" beside a number.
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("(%1, %2): got %3, expected %4")
                                     .arg(a)
                                     .arg(b)
                                     .arg(actual ? QString::number(*actual) : "overflow")
                                     .arg(expected ? QString::number(*expected) : "overflow")));
        }
    }
}

void tst_GreatestCommonDivisor::agreesWithReferenceOnRandomPairs_data()
{
    QTest::addColumn<std::int32_t>("low");
    QTest::addColumn<std::int32_t>("high");
    QTest::newRow("whole 32-bit range") << Min << Max;
    // Small operands often share factors or are zero, cases that draws from the whole range hardly
    // ever hit.
    QTest::newRow("small magnitudes") << -1000 << 1000;
}

void tst_GreatestCommonDivisor::agreesWithReferenceOnRandomPairs()
{
    QFETCH(std::int32_t, low);
    QFETCH(std::int32_t, high);

    // Seeded anew for each row, so a row run alone draws the same pairs as in a full run.
    std::mt19937 generator(20261222);
    std::uniform_int_distribution<std::int32_t> draw(low, high);
    for (int i = 0; i < 1'000'000; ++i) {
        // Two statements fix which draw becomes a; as arguments of one call their order would be
        // unspecified.
        const std::int32_t a = draw(generator);
        const std::int32_t b = draw(generator);
        if (gcdOrOverflow(a, b) != referenceGcd(a, b))
            QFAIL(qPrintable(QStringLiteral("disagreement at (%1, %2)").arg(a).arg(b)));
    }
}

// Needs no GUI application, hence no display. The moc output is included below because the
// Q_OBJECT class is defined in a source file, and it must follow the class definition.
QTEST_GUILESS_MAIN(tst_GreatestCommonDivisor)
#include "tst_greatestcommondivisor.moc"
