#include "widgets/qt/QtControl.h"

#include "widgets/qt/QtText.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QResource>

namespace {

// Stored uncompressed (widgets/qt/CMakeLists.txt), the face is read where it lies in the
// executable: not copied onto the heap first, and only the pages of it that are used are ever
// loaded. A compressed resource Qt reads and inflates itself.
void addCarriedFace(const QString &path)
{
    const QResource carried(path);
    if (carried.isValid() && carried.compressionAlgorithm() == QResource::NoCompression)
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(carried.data()),
                                    static_cast<qsizetype>(carried.size())));
    else
        QFontDatabase::addApplicationFont(path);
}

// A face the system lacks may be carried by the program, as a resource :/fonts/<face>.ttf in
// lower case. Each face is looked up once, by its own name in the font database (read at the
// first text drawn anyway). QFontDatabase::hasFamily would first run fontconfig's substitution
// on the name, over a million instructions, and would count as the system's a family that
// fontconfig merely puts in the face's place.
void ensureFace(const QString &face)
{
    static QStringList ensured;
    if (ensured.contains(face))
        return;
    if (QFontDatabase::styles(face).isEmpty())
        addCarriedFace(QStringLiteral(":/fonts/") + face.toLower() + QStringLiteral(".ttf"));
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

KeyNavigation::Key navigationKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyNavigation::Key::Enter;
    case Qt::Key_Right:
        return KeyNavigation::Key::Right;
    case Qt::Key_Down:
        return KeyNavigation::Key::Down;
    case Qt::Key_Left:
        return KeyNavigation::Key::Left;
    case Qt::Key_Up:
        return KeyNavigation::Key::Up;
    default:
        return KeyNavigation::Key::Other;
    }
}

KeyNavigation::Modifiers modifiersOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    return { (held & Qt::ShiftModifier) != 0, (held & Qt::ControlModifier) != 0,
             (held & Qt::AltModifier) != 0, (held & Qt::MetaModifier) != 0 };
}

bool Control::hasFocus() const
{
    return controlPeer() != nullptr && controlPeer()->controlWidget->hasFocus();
}

bool Control::canTakeFocus() const
{
    const QWidget *widget = controlPeer() != nullptr ? controlPeer()->controlWidget : nullptr;
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

void Control::takeFocus()
{
    if (controlPeer() != nullptr)
        controlPeer()->controlWidget->setFocus(Qt::TabFocusReason);
}
