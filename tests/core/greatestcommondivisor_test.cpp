/*
 * Checks GreatestCommonDivisor against rows with known results and against referenceGcd. The rows
 * pin the sign of the result, which follows from the chain of remainders, and the two argument
 * orders that overflow. The comparisons cover ordered pairs of edge values and a million random
 * pairs per range. For them gcdOrOverflow turns the exception into an empty optional, so an
 * overflow is compared like any other outcome.
 */
#include "core/GreatestCommonDivisor.h"
#include "tests/reference/ReferenceGcd.h"
#include "tests/support/TestRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

using TestRows::PrintTo;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Only IntegerOverflowError becomes an empty optional; another exception passes through and fails
// the test. Empty equals empty but never a value, so a missing throw shows as a mismatch too.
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
    // Starts at 4 because 1 and 2 are listed above, and stops at 1 << 30, the highest power of two
    // that fits; Min stands in the list itself.
    for (int bit = 2; bit < 31; ++bit) {
        values.push_back(std::int32_t { 1 } << bit);
        values.push_back(-(std::int32_t { 1 } << bit));
    }
    // Consecutive Fibonacci numbers take the most steps for their size.
    std::int32_t previous = 1;
    std::int32_t current = 1;
    // The subtraction keeps the test itself from overflowing. The last number reached is
    // 1836311903, since the next, 2971215073, exceeds Max.
    while (current <= Max - previous) {
        const std::int32_t next = previous + current;
        previous = current;
        current = next;
        if (current > 100'000'000) {
            values.push_back(current);
            values.push_back(-current);
        }
    }
    return values;
}

struct ResultRow
{
    const char *name;
    std::int32_t a;
    std::int32_t b;
    std::int32_t expected;
};

class Result : public testing::TestWithParam<ResultRow>
{ };

TEST_P(Result, KeepsTheRecursionsSign)
{
    EXPECT_EQ(GreatestCommonDivisor(GetParam().a, GetParam().b), GetParam().expected);
}

// The sign comes from the last nonzero remainder: (12, -18) goes to (-18, 12), (12, -6) and (-6,
// 0), giving -6, while (-12, 18) goes to (18, -12), (-12, 6) and (6, 0), giving 6.
const std::vector<ResultRow> resultRows {
    { "both positive", 12, 18, 6 },
    { "larger first", 18, 12, 6 },
    { "negative a: sign lost at an odd step", -12, 18, 6 },
    { "negative b: result takes b's sign", 12, -18, -6 },
    { "both negative", -12, -18, -6 },
    { "ends at an odd place, sign of b", 6, -4, 2 },
    { "ends at an odd place, sign of a", -6, 4, -2 },
    { "max and min", Max, Min, -1 },
    { "both zero", 0, 0, 0 },
    { "b zero returns a", 7, 0, 7 },
    { "a zero: one step", 0, 7, 7 },
    { "b zero keeps a negative", -7, 0, -7 },
    { "a zero, b negative", 0, -7, -7 },
    { "min with zero", Min, 0, Min },
    { "zero with min", 0, Min, Min },
    { "min with itself", Min, Min, Min },
    { "min with one", Min, 1, 1 },
    { "min with two", Min, 2, 2 },
    { "min with minus two", Min, -2, -2 },
    { "one with min", 1, Min, 1 },
    { "two with min", 2, Min, 2 },
    { "minus two with min", -2, Min, -2 },
    { "min with one below: min + 1 is odd", Min, Min + 1, -1 },
    { "coprime primes", 2147483647, 2147483629, 1 },
};
INSTANTIATE_TEST_SUITE_P(GreatestCommonDivisor, Result, testing::ValuesIn(resultRows), RowName());

struct OverflowRow
{
    const char *name;
    std::int32_t a;
    std::int32_t b;
};

class Overflow : public testing::TestWithParam<OverflowRow>
{ };

TEST_P(Overflow, Throws)
{
    EXPECT_THROW(GreatestCommonDivisor(GetParam().a, GetParam().b), IntegerOverflowError);
}

// -1 % Min is -1, so the pair (-1, Min) becomes (Min, -1) and throws one call deeper.
const std::vector<OverflowRow> overflowRows {
    { "min by minus one at the first step", Min, -1 },
    { "minus one by min reaches it at the second step", -1, Min },
};
INSTANTIATE_TEST_SUITE_P(GreatestCommonDivisor, Overflow, testing::ValuesIn(overflowRows),
                         RowName());

// Catching the base class also checks that callers who know only std::overflow_error get the text.
// The expected literal is split because the b and e of "berlauf" are hexadecimal digits and would
// extend the escape \xbc.
TEST(GreatestCommonDivisor, OverflowCarriesAMessage)
{
    try {
        GreatestCommonDivisor(Min, -1);
        FAIL() << "no overflow";
    } catch (const std::overflow_error &error) {
        // UTF-8, as the error box reads it.
        EXPECT_EQ(std::string_view(error.what()),
                  "Ganzzahl\xc3\xbc"
                  "berlauf");
    }
}

TEST(GreatestCommonDivisor, AgreesWithReferenceOnEdgeValues)
{
    const std::vector<std::int32_t> values = edgeValues();
    for (const std::int32_t a : values) {
        // Both orders of a pair are needed, as swapping the arguments can change the sign.
        for (const std::int32_t b : values)
            ASSERT_EQ(gcdOrOverflow(a, b), referenceGcd(a, b)) << "at (" << a << ", " << b << ")";
    }
}

struct RangeRow
{
    const char *name;
    std::int32_t low;
    std::int32_t high;
};

class RandomPairs : public testing::TestWithParam<RangeRow>
{ };

TEST_P(RandomPairs, AgreeWithReference)
{
    // The fixed seed repeats the same pairs on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 generator(20261222);
    std::uniform_int_distribution<std::int32_t> draw(GetParam().low, GetParam().high);
    for (int i = 0; i < 1'000'000; ++i) {
        const std::int32_t a = draw(generator);
        const std::int32_t b = draw(generator);
        ASSERT_EQ(gcdOrOverflow(a, b), referenceGcd(a, b)) << "at (" << a << ", " << b << ")";
    }
}

// The wide range practically never draws a zero or an overflowing pair; the narrow one has only
// 2001 values and so often meets zeros, equal values and common factors.
const std::vector<RangeRow> randomPairsRows {
    { "whole 32-bit range", Min, Max },
    { "small magnitudes", -1000, 1000 },
};
INSTANTIATE_TEST_SUITE_P(GreatestCommonDivisor, RandomPairs, testing::ValuesIn(randomPairsRows),
                         RowName());

} // namespace
