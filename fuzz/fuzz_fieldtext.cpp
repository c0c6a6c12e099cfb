// Checks FieldText::parseValue against an independent reading (fuzz/ReferenceFieldText.h). The
// input is read twice, as UTF-8 and as raw UTF-16 code units, and the UTF-8 text once more
// with one of its characters repeated thousands of times: long runs of blanks, zeros or digits
// are where counting goes wrong. A few texts of 1 MiB are checked once at start-up.
#include "fuzz/ReferenceFieldText.h"
#include "widgets/FieldText.h"

#include <QString>
#include <QStringView>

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
    const std::optional<std::int32_t> actual = FieldText::parseValue(QStringView(text));
    const std::optional<std::int32_t> expected = referenceFieldValue(text);
    if (actual == expected)
        return;
    const QByteArray shown = QStringView(text).left(200).toUtf8();
    std::fprintf(stderr, "parseValue(\"%s\"%s) (%zu code units): %s%d, expected %s%d\n",
                 shown.constData(), text.size() > 200 ? "..." : "", text.size(),
                 actual ? "" : "no value ", actual.value_or(0), expected ? "" : "no value ",
                 expected.value_or(0));
    std::abort();
}

std::u16string fromQString(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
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
    const QString utf8
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::u16string text = fromQString(utf8);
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
