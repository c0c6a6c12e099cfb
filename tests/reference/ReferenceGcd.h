#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// A second computation of GreatestCommonDivisor, to check it against: the same remainder
// steps as a plain loop in 64-bit arithmetic, where no step can trap. A step whose quotient
// leaves the 32-bit range is the overflow; it yields no value.
inline std::optional<std::int32_t> referenceGcd(std::int32_t a, std::int32_t b)
{
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    std::int64_t x = a;
    std::int64_t y = b;
    while (y != 0) {
        const std::int64_t quotient = x / y;
        if (quotient > max || quotient < min)
            return std::nullopt;
        const std::int64_t remainder = x - quotient * y;
        x = y;
        y = remainder;
    }
    return static_cast<std::int32_t>(x);
}
