#pragma once

#include <cstdint>

// What GreatestCommonDivisor is measured against.

// The same remainder steps, with the same overflow check, written as a loop: the floor.
std::int32_t plainLoopGcd(std::int32_t a, std::int32_t b);

// The same loop without the overflow check, to show what the check costs. Only for pairs that
// never reach -2147483648 % -1.
std::int32_t plainLoopGcdUnchecked(std::int32_t a, std::int32_t b);

// The standard library's gcd of the two magnitudes: other semantics (never negative, never
// fails), the reference for speed only.
std::uint32_t stdGcdOfMagnitudes(std::int32_t a, std::int32_t b);
