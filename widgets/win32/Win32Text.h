#pragma once

#include <string>
#include <string_view>

// On Windows wchar_t is a UTF-16 code unit, as char16_t is: the texts pass over unchanged.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring toWide(std::u16string_view text)
{
    return { text.begin(), text.end() };
}

inline std::u16string fromWide(std::wstring_view text)
{
    return { text.begin(), text.end() };
}
