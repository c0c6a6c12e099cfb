#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// QString and the standard library's UTF-16 strings hold the same code units.
inline std::u16string_view utf16(QStringView text)
{
    return { text.utf16(), static_cast<std::size_t>(text.size()) };
}

inline std::u16string toUtf16(const QString &text)
{
    return std::u16string(utf16(text));
}

inline QString fromUtf16(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}
