#pragma once

#include "tests/support/PrintRow.h"

#include <string_view>

// The error box's text for a message: a full stop is added when the last character sorts after
// ".". One table, for the rule itself and for each toolkit's box.
struct ErrorTextRow
{
    const char *name;
    std::u16string_view message;
    std::u16string_view text;
};

inline constexpr ErrorTextRow errorTextRows[] = {
    { "letter", u"Ganzzahl\u00FCberlauf", u"Ganzzahl\u00FCberlauf." },
    { "digit", u"Fehler 5", u"Fehler 5." },
    { "slash, just after the full stop", u"a/b/", u"a/b/." },
    { "question mark", u"Warum?", u"Warum?." },
    { "closing parenthesis", u"(Fehler)", u"(Fehler)" },
    { "full stop itself", u"Fehler.", u"Fehler." },
    { "hyphen, just before the full stop", u"Fehler -", u"Fehler -" },
    { "comma", u"Fehler,", u"Fehler," },
    { "exclamation mark", u"Fehler!", u"Fehler!" },
    { "trailing blank", u"Fehler ", u"Fehler " },
    { "non-ASCII last", u"Ma\u00DF", u"Ma\u00DF." },
    { "empty stays empty", u"", u"" },
};

// How GoogleTest names a row in its messages.
using TestRows::PrintTo;
