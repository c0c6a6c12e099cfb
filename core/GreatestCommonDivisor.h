#pragma once

#include <cstdint>
#include <stdexcept>

// Raised by the one remainder step whose quotient does not fit in 32 bits:
// -2147483648 divided by -1.
class IntegerOverflowError : public std::overflow_error
{
public:
    IntegerOverflowError();
};

// Euclid's algorithm in its remainder form. Signs are kept as the recursion yields them: the
// remainder takes the sign of its dividend, so the result may be negative, and the argument
// order matters. (-2147483648, -1) and (-1, -2147483648) throw IntegerOverflowError; every
// other pair has a result.
std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b);
