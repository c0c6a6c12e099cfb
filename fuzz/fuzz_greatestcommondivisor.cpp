// Checks GreatestCommonDivisor against the loop in 64-bit arithmetic of
// tests/reference/ReferenceGcd.h on every pair of 32-bit values the input holds (eight bytes,
// little-endian, per pair). The reference cannot trap, so it finds the overflow where the
// quotient leaves the 32-bit range: exactly there, and nowhere else, must the real one throw.
#include "core/GreatestCommonDivisor.h"
#include "tests/reference/ReferenceGcd.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

std::int32_t readInt32(const std::uint8_t *bytes)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    return static_cast<std::int32_t>(bits);
}

[[noreturn]] void disagree(std::int32_t a, std::int32_t b, const char *actual,
                           std::optional<std::int32_t> expected)
{
    if (expected)
        std::fprintf(stderr, "GreatestCommonDivisor(%d, %d): %s, expected %d\n", a, b, actual,
                     *expected);
    else
        std::fprintf(stderr, "GreatestCommonDivisor(%d, %d): %s, expected the overflow\n", a, b,
                     actual);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t offset = 0; offset + 8 <= size; offset += 8) {
        const std::int32_t a = readInt32(data + offset);
        const std::int32_t b = readInt32(data + offset + 4);
        const std::optional<std::int32_t> expected = referenceGcd(a, b);
        try {
            const std::int32_t actual = GreatestCommonDivisor(a, b);
            if (!expected || *expected != actual) {
                char text[32];
                std::snprintf(text, sizeof text, "got %d", actual);
                disagree(a, b, text, expected);
            }
        } catch (const IntegerOverflowError &) {
            if (expected)
                disagree(a, b, "threw IntegerOverflowError", expected);
        }
    }
    return 0;
}
