#include "widgets/qt/QtControl.h"

#include "widgets/qt/QtPeers.h"
#include "widgets/qt/QtText.h"

#include <QFontDatabase>

namespace {

// A face the system lacks may be carried by the program, as a resource :/fonts/<face>.ttf in
// lower case. The font database is read at the first text drawn anyway; but each question for
// a family runs fontconfig's substitution anew (over a million instructions), so each face is
// asked for once, not once for each control in it.
void ensureFace(const QString &face)
{
    static QStringList ensured;
    if (ensured.contains(face))
        return;
    if (!QFontDatabase::hasFamily(face))
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + face.toLower()
                                          + QStringLiteral(".ttf"));
    ensured.append(face);
}

} // namespace

QFont toQFont(const Font &font)
{
    const QString face = fromUtf16(font.face);
    ensureFace(face);
    QFont qfont(face);
    // The layout is measured in character heights, without kerning.
    qfont.setPixelSize(font.height < 0 ? -font.height : font.height);
    qfont.setKerning(false);
    return qfont;
}
