/*
 * Draws one line of text by Windows ascent and descent instead of Qt's own layout. The metrics
 * come from the font's OS/2 table, are cached on first use and are dropped when the font changes.
 * Sizing, baseline and painting go through the same cached pair, so the height and the text
 * position agree.
 */
#include "widgets/qt/QtLabel.h"

#include "widgets/qt/QtText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

namespace {

// usWinAscent and usWinDescent, unsigned 16-bit each, in every version of the OS/2 table.
constexpr qsizetype WinAscentOffset = 74;
constexpr qsizetype WinDescentOffset = 76;

} // namespace

QtLabel::QtLabel(const QString &text, QWidget *parent) : QLabel(text, parent) { }

QtLabel::LineMetrics QtLabel::windowsLineMetrics(const QFont &font)
{
    const QRawFont face = QRawFont::fromFont(font);
    const QByteArray os2 = face.isValid() ? face.fontTable("OS/2") : QByteArray();
    // Both fields must lie whole inside the table: the descent is two bytes at 76, so 78 bytes are
    // the least. The em size is a divisor below, so zero falls back too.
    if (os2.size() < WinDescentOffset + 2 || face.unitsPerEm() <= 0) {
        const QFontMetrics metrics(font);
        return { metrics.ascent(), metrics.descent() };
    }
    const auto winAscent = qFromBigEndian<quint16>(os2.constData() + WinAscentOffset);
    const auto winDescent = qFromBigEndian<quint16>(os2.constData() + WinDescentOffset);
    const qreal pixelsPerUnit = face.pixelSize() / face.unitsPerEm();
    // For example, 2049 units at 11 pixels and 2048 units per em are 11.005, so 11.
    return { qRound(winAscent * pixelsPerUnit), qRound(winDescent * pixelsPerUnit) };
}

const QtLabel::LineMetrics &QtLabel::line() const
{
    if (!m_line)
        m_line = windowsLineMetrics(font());
    return *m_line;
}

void QtLabel::fitToText()
{
    resize(QFontMetrics(font()).horizontalAdvance(text()), line().ascent + line().descent);
}

int QtLabel::baseline() const
{
    return line().ascent;
}

void QtLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_line.reset();
    QLabel::changeEvent(event);
}

void QtLabel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // drawText() with a point takes the baseline's left end, not the text's top.
    painter.drawText(QPoint(0, baseline()), text());
}

Label::Label(std::string name, const Bounds &designed, const Font &font,
             std::u16string_view caption)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(new QtLabel(fromUtf16(caption))))
{
    setControlPeer(*m_peer);
    place(m_peer->widget, this->name(), designed, font);
    // Comes after place(), so the text's size replaces the designed one.
    m_peer->widget->fitToText();
}

Label::~Label() = default;

Label::Peer &Label::peer() const
{
    return *m_peer;
}
