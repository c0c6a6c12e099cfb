// Checks FieldText::parseValue against an independent reading
// (tests/reference/ReferenceFieldText.h). The input is read twice, as UTF-8 and as raw UTF-16
// code units, and the UTF-8 text once more with one of its characters repeated thousands of
// times: long runs of blanks, zeros or digits are where counting goes wrong. A few texts of 1 MiB
// are checked once at start-up.
#include "tests/reference/ReferenceFieldText.h"
#include "widgets/ApplicationText.h"
#include "widgets/FieldText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(const std::u16string &text)
{
    const std::optional<std::int32_t> actual = FieldText::parseValue(text);
    const std::optional<std::int32_t> expected = referenceFieldValue(text);
    if (actual == expected)
        return;
    // ASCII as it is, every other code unit as \uXXXX.
    std::string shown;
    for (const char16_t unit : std::u16string_view(text).substr(0, 200)) {
        char escaped[8];
        if (unit >= 0x20 && unit < 0x7F)
            shown += static_cast<char>(unit);
        else if (std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned { unit }) > 0)
            shown += escaped;
    }
    std::fprintf(stderr, "parseValue(\"%s\"%s) (%zu code units): %s%d, expected %s%d\n",
                 shown.c_str(), text.size() > 200 ? "..." : "", text.size(),
                 actual ? "" : "no value ", actual.value_or(0), expected ? "" : "no value ",
                 expected.value_or(0));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    constexpr std::size_t MiB = 1 << 20;
    check(std::u16string(MiB, u' ') + u"-42");
    check(std::u16string(MiB, u' ') + u"42 ");
    check(u"-" + std::u16string(MiB, u'0') + u"2147483648");
    check(u"+" + std::u16string(MiB, u'0') + u"2147483648");
    check(u"0x" + std::u16string(MiB, u'0') + u"FFFFFFFF");
    check(u"$" + std::u16string(MiB, u'0') + u"100000000");
    check(std::u16string(MiB, u'1'));
    check(std::u16string(MiB, u'F'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::u16string text
        = ApplicationText::fromUtf8({ reinterpret_cast<const char *>(data), size });
    check(text);

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    check(units);

    if (!text.empty() && size >= 2) {
        const std::size_t at = data[size - 1] % text.size();
        const std::size_t count = 64 * (std::size_t { data[0] } + 1);
        std::u16string longer = text;
        longer.insert(at, count, text[at]);
        check(longer);
    }
    return 0;
}
