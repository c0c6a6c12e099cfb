/*
 * Checks the functions of ApplicationText that make a title from a file name, end the sentence in
 * an error box and decode UTF-8 into UTF-16. Tables of named rows feed the parameterised tests,
 * and the fixtures hold no state of their own. The decoder is tried in four ways: on chosen rows,
 * on every code point through two small encoders, on sequences cut short, and on random bytes,
 * where only the form of the output is checked.
 */
#include "tests/support/ErrorTextRows.h"
#include "tests/support/TestRows.h"
#include "widgets/ApplicationText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using TestRows::PrintTo;

constexpr char16_t replacement = u'\uFFFD';

// Stands in for a toolkit's case function: lowers ASCII and Latin-1 capitals, and marks a lone
// half of a surrogate pair with "?", which only a first character cut in two would hand it.
std::u16string lowerForTest(std::u16string_view text)
{
    std::u16string lowered;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        // A whole pair is copied as it stands and the index steps over its low half; otherwise the
        // next turn would take that half for a lone one and add "?".
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            lowered += text.substr(i, 2);
            ++i;
        } else if (high || low) {
            lowered += u'?';
        } else if ((c >= u'A' && c <= u'Z')
                   || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7')) {
            // Capitals in both ranges lie 0x20 below their small letters: A (0x41) gives a (0x61),
            // U+00C4 gives U+00E4. U+00D7 sits among the capitals but is the multiplication sign,
            // so the condition leaves it out.
            lowered += static_cast<char16_t>(c + 0x20);
        } else {
            lowered += c;
        }
    }
    return lowered;
}

struct TitleRow
{
    const char *name;
    std::u16string fileName;
    std::u16string title;
};

class Title : public testing::TestWithParam<TitleRow>
{ };

TEST_P(Title, ComesFromTheFileName)
{
    EXPECT_EQ(ApplicationText::titleFromFileName(GetParam().fileName, lowerForTest),
              GetParam().title);
}

// A title is what stands before the first full stop, with its first character unchanged and the
// rest lowered: GGT keeps G and lowers GT, giving Ggt. Outside the BMP the first character takes
// two units, U+1D400 being D835 DC00; a cut after D835 would hand DC00 to lowerForTest and put "?"
// into the title.
const std::vector<TitleRow> titleRows {
    { "lower-case name kept", u"ggt", u"ggt" },
    { "extension cut", u"Project1.exe", u"Project1" },
    { "rest lowered", u"GGT", u"Ggt" },
    { "cut at the first full stop", u"Archive.tar.gz", u"Archive" },
    { "first character kept lower", u"archive.tar.gz", u"archive" },
    { "non-ASCII first character kept", u"\u00C4BC.Def", u"\u00C4bc" },
    { "non-ASCII rest lowered", u"\u00DCBER\u00C4ND.exe", u"\u00DCber\u00E4nd" },
    { "no full stop: whole name", u"MeinProgramm", u"Meinprogramm" },
    { "leading full stop leaves nothing", u".hidden", u"" },
    { "one character", u"X", u"X" },
    { "empty", u"", u"" },
    { "first character outside the BMP kept whole", u"\U0001D400BC", u"\U0001D400bc" },
    { "only a character outside the BMP", u"\U0001D400.exe", u"\U0001D400" },
};
INSTANTIATE_TEST_SUITE_P(ApplicationText, Title, testing::ValuesIn(titleRows), RowName());

class ErrorBox : public testing::TestWithParam<ErrorTextRow>
{ };

TEST_P(ErrorBox, EndsTheSentence)
{
    EXPECT_EQ(ApplicationText::errorBoxText(GetParam().message), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(ApplicationText, ErrorBox, testing::ValuesIn(errorTextRows), RowName());

TEST(ApplicationText, UnknownErrorBoxText)
{
    // One function's result goes straight into the other, so this pins the wording and the closing
    // full stop together, whichever of the two supplies it.
    EXPECT_EQ(ApplicationText::errorBoxText(ApplicationText::unknownErrorMessage()),
              u"Unbekannter Fehler.");
}

struct Utf8Row
{
    const char *name;
    // Keeps its own length, so a NUL can be part of the input. That row passes the count 3
    // explicitly, since a bare literal would end at the NUL.
    std::string bytes;
    std::u16string text;
};

class FromUtf8 : public testing::TestWithParam<Utf8Row>
{ };

TEST_P(FromUtf8, Decodes)
{
    EXPECT_EQ(ApplicationText::fromUtf8(GetParam().bytes), GetParam().text);
}

// A byte that starts no character, or a sequence that is overlong, a surrogate or past
// U+10FFFF, is replaced byte by byte, so each byte of it gives one U+FFFD.
const std::vector<Utf8Row> fromUtf8Rows {
    { "empty", "", u"" },
    { "ASCII", "Halt!", u"Halt!" },
    { "NUL is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3) },
    { "umlaut, two bytes",
      "Ganzzahl\xC3\xBC"
      "berlauf",
      u"Ganzzahl\u00FCberlauf" },
    { "sharp s", "Ma\xC3\x9F", u"Ma\u00DF" },
    { "smallest two-byte character", "\xC2\x80", u"\u0080" },
    { "largest two-byte character", "\xDF\xBF", u"\u07FF" },
    { "three bytes: euro sign", "\xE2\x82\xAC", u"\u20AC" },
    { "largest BMP character", "\xEF\xBF\xBF", u"\uFFFF" },
    { "four bytes: a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600" },
    { "smallest four-byte character", "\xF0\x90\x80\x80", u"\U00010000" },
    { "largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF" },
    { "lone continuation byte", "a\x80z", u"a\uFFFDz" },
    { "invalid lead byte FF", "\xFF", u"\uFFFD" },
    { "invalid lead byte F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
    { "overlong two bytes C0", "\xC0\x80", u"\uFFFD\uFFFD" },
    { "overlong two bytes C1", "\xC1\xBF", u"\uFFFD\uFFFD" },
    { "overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD" },
    { "overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
    { "high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
    { "low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD" },
    { "past the largest code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
    { "valid text after a malformed byte", "\xFF\xC3\xA4", u"\uFFFD\u00E4" },
};
INSTANTIATE_TEST_SUITE_P(ApplicationText, FromUtf8, testing::ValuesIn(fromUtf8Rows), RowName());

// Written apart from the decoder, by the table of UTF-8's encoding forms.
std::string encodeUtf8(char32_t c)
{
    std::string out;
    auto put = [&out](std::uint32_t byte) { out += static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        // The lead byte takes the bits above the lowest six: U+00FC gives 0xC0 | 3 = C3, then 0x80
        // | 0x3C = BC, the umlaut of the rows above.
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        // U+1F600 gives F0, 9F, 98, 80: its top bits are 0, and the three groups of six are 0x1F,
        // 0x18 and 0. Surrogates are not refused in this function, so callers must leave them out.
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

std::u16string encodeUtf16(char32_t c)
{
    if (c < 0x10000)
        return std::u16string(1, static_cast<char16_t>(c));
    const char32_t offset = c - 0x10000;
    // The offset has 20 bits, ten for each half: U+1F600 leaves 0xF600, whose upper part 0x3D
    // gives D83D and whose lower part 0x200 gives DE00.
    return { static_cast<char16_t>(0xD800 + (offset >> 10)),
             static_cast<char16_t>(0xDC00 + (offset & 0x3FF)) };
}

TEST(ApplicationText, FromUtf8DecodesEveryCodePoint)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are no characters of their own and have no valid UTF-8 form; the rows above
        // cover their bytes as malformed input.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Between two letters, so a character that eats its neighbours shows.
        const std::u16string text = ApplicationText::fromUtf8("a" + encodeUtf8(c) + "z");
        // Stops at the first mismatch, as a broken decoder could otherwise report over a million
        // code points.
        ASSERT_EQ(text, u"a" + encodeUtf16(c) + u"z")
            << "code point U+" << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(ApplicationText, FromUtf8KeepsWhatFollowsACutSequence)
{
    // How many U+FFFD a cut sequence gives is left open; that it gives only those, and
    // nothing of what follows is lost, is not.
    struct After
    {
        const char *bytes;
        std::u16string_view text;
    };
    // The first, second and last sequences lack one byte, F0 9F lacks two. What follows is
    // nothing, an ASCII letter or another lead byte, which a decoder that skips by expected length
    // would swallow.
    for (const char *cut : { "\xE2\x82", "\xF0\x9F\x98", "\xF0\x9F", "\xC3" }) {
        for (const After after :
             { After { "", u"" }, After { "A", u"A" }, After { "\xC3\xA4", u"\u00E4" } }) {
            const std::u16string text = ApplicationText::fromUtf8(std::string(cut) + after.bytes);
            // At least one unit must stand for the cut sequence, so dropping it silently fails
            // too.
            ASSERT_GT(text.size(), after.text.size());
            EXPECT_TRUE(text.ends_with(after.text)) << "after " << after.bytes;
            // The sum on the left avoids an unsigned subtraction, which would wrap if the text
            // were shorter than its expected ending.
            for (std::size_t i = 0; i + after.text.size() < text.size(); ++i)
                EXPECT_EQ(text[i], replacement) << "at " << i;
        }
    }
}

TEST(ApplicationText, FromUtf8NeverGivesALoneSurrogate)
{
    // Whatever the bytes, the result is well-formed UTF-16: surrogates come in pairs only.
    std::mt19937 generator(1234);
    // Leaves out ASCII, so every byte is a lead byte, a continuation byte or invalid, and
    // sequences break off often.
    std::uniform_int_distribution<int> byte(0x80, 0xFF);
    std::uniform_int_distribution<int> length(1, 8);
    for (int i = 0; i < 100'000; ++i) {
        std::string bytes;
        for (int n = length(generator); n > 0; --n)
            bytes += static_cast<char>(byte(generator));
        const std::u16string text = ApplicationText::fromUtf8(bytes);
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char16_t c = text[k];
            if (c >= 0xD800 && c <= 0xDBFF) {
                ASSERT_TRUE(k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF);
                // The low half was checked with its high half; left in place, it would count as a
                // lone one on the next turn.
                ++k;
            } else {
                ASSERT_FALSE(c >= 0xDC00 && c <= 0xDFFF);
            }
        }
    }
}

} // namespace
