/*
 * Makes the texts for the program's title and error box, and converts UTF-8 to the UTF-16 they are
 * held in. The functions keep no state; the case conversion is passed in by the caller.
 */
#include "widgets/ApplicationText.h"

#include <cstdint>

namespace ApplicationText {

namespace {

constexpr bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

constexpr char32_t replacementCharacter = 0xFFFD;

void appendCodePoint(std::u16string &out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
    // 0xD83D and lower ten bits 0xDE00.
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10U));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FFU));
}

} // namespace

std::u16string titleFromFileName(std::u16string_view fileName, LowerCase lowerCase)
{
    // Cuts at the first dot, so "a.b.exe" gives "a"; without a dot, find returns npos and the
    // whole name stays.
    const std::u16string_view name = fileName.substr(0, fileName.find(u'.'));
    if (name.empty())
        return {};
    // A surrogate pair counts as one first character, as lowerCase must not receive half of it.
    const std::size_t firstLength = isHighSurrogate(name.front()) && name.size() > 1 ? 2 : 1;
    return std::u16string(name.substr(0, firstLength)) + lowerCase(name.substr(firstLength));
}

std::u16string errorBoxText(std::u16string_view message)
{
    std::u16string text(message);
    // Compares code units: a letter, digit or '?' gets a full stop added, while '.', '!' and ')'
    // do not sort above '.' and stay as they are.
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

std::u16string_view unknownErrorMessage()
{
    return u"Unbekannter Fehler";
}

std::u16string fromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1FU;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0FU;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07U;
            smallest = 0x10000;
        }
        // Length 0 marks a byte that cannot start a sequence. A sequence cut off by the end of the
        // text fails here, before its missing bytes are read.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto continuation = static_cast<std::uint8_t>(text[i + k]);
            valid = (continuation & 0xC0U) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6U) | (continuation & 0x3FU);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no characters.
        if (valid && length > 1)
            valid = codePoint >= smallest && codePoint <= 0x10FFFF
                && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        if (!valid) {
            appendCodePoint(out, replacementCharacter);
            // Skips one byte only, so a valid character right after a broken lead survives: C3 41
            // gives U+FFFD and "A".
            ++i;
            continue;
        }
        appendCodePoint(out, codePoint);
        i += length;
    }
    return out;
}

} // namespace ApplicationText
