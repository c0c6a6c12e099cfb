#include "widgets/qt/QtControl.h"

#include "widgets/qt/QtPeers.h"
#include "widgets/qt/QtText.h"

#include <QFontDatabase>

namespace {

// A face the system lacks may be carried by the program, as a resource :/fonts/<face>.ttf in
// lower case. Asking for the family costs little: the font database is read at the first text
// drawn anyway.
void ensureFace(const QString &face)
{
    if (!QFontDatabase::hasFamily(face))
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + face.toLower()
                                          + QStringLiteral(".ttf"));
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
