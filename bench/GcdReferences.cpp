/*
 * Gives gcd baselines: two run Euclid's steps on signed operands, so % decides the result's sign,
 * and the third passes unsigned magnitudes to std::gcd.
 */
#include "bench/GcdReferences.h"

#include "core/GreatestCommonDivisor.h"

#include <limits>
#include <numeric>

std::int32_t plainLoopGcd(std::int32_t a, std::int32_t b)
{
    while (b != 0) {
        // Must precede the %, whose quotient would not fit. The pair (-1, -2147483648) also gets
        // here, after one step swaps it.
        if (b == -1 && a == std::numeric_limits<std::int32_t>::min()) [[unlikely]]
            throw IntegerOverflowError();
        const std::int32_t remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

std::int32_t plainLoopGcdUnchecked(std::int32_t a, std::int32_t b)
{
    // 12 and -18 become (-18, 12), (12, -6), (-6, 0) and return -6.
    while (b != 0) {
        const std::int32_t remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

static std::uint32_t magnitude(std::int32_t value)
{
    // Unsigned negation: -2147483648 has the magnitude 2147483648, which int32 cannot hold.
    const auto bits = static_cast<std::uint32_t>(value);
    return value < 0 ? 0U - bits : bits;
}

std::uint32_t stdGcdOfMagnitudes(std::int32_t a, std::int32_t b)
{
    return std::gcd(magnitude(a), magnitude(b));
}
