#include "core/GreatestCommonDivisor.h"

#include <limits>

IntegerOverflowError::IntegerOverflowError() : std::overflow_error("Ganzzahlüberlauf") { }

std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        return a;
    // The hardware traps on this division; in C++ it is undefined. It must never execute.
    if (b == -1 && a == std::numeric_limits<std::int32_t>::min()) [[unlikely]]
        throw IntegerOverflowError();
    return GreatestCommonDivisor(b, a % b);
}
