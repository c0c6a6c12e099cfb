#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>

// Texts cross into JavaScript as UTF-16, which its strings are: embind would take a const char*
// for Latin-1, so even a literal goes over as a u16string.
inline emscripten::val toJs(std::u16string_view text)
{
    return emscripten::val(std::u16string(text));
}

inline std::u16string fromJs(const emscripten::val &text)
{
    return text.isString() ? text.as<std::u16string>() : std::u16string();
}
