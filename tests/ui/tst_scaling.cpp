#include "ui/Unit1.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtPeers.h"

#include "tests/ui/DesignedLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

// The window at the scale factor of a high-density or a laptop screen: 2, or the fractional
// 1.25 and 1.5. Qt reads the factor (QT_SCALE_FACTOR) once, when the application starts, so
// CTest runs this suite once a factor (tests/ui/CMakeLists.txt). At every factor each part of
// the window keeps its designed place and size and is drawn that much larger in device pixels,
// its text is drawn at that density, not enlarged from a drawing at the designed size, no text
// is cut off, and a field's arrow buttons stay inside its frame.
class tst_Scaling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowIsItsDesignedSizeScaled();
    void controlsAreTheirDesignedSizeScaled_data();
    void controlsAreTheirDesignedSizeScaled();
    void labelsAreDrawnAtTheDensity_data();
    void labelsAreDrawnAtTheDensity();
    void textIsNotCutOff_data();
    void textIsNotCutOff();
    void arrowButtonsStayInsideTheirFields_data();
    void arrowButtonsStayInsideTheirFields();

private:
    QWidget *window() const { return widgetOf(*m_form); }
    QSize scaled(QSize size) const { return (QSizeF(size) * m_factor).toSize(); }

    double m_factor = 0.0;
    std::unique_ptr<TForm1> m_form;
};

namespace {

QImage drawingOf(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The box of the pixels at which two drawings of one size differ, in one of red, green and
// blue, by more than threshold.
QRect differenceBox(const QImage &a, const QImage &b, int threshold)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference
                = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)) });
            if (difference > threshold)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Ink is what is at least a quarter darker than the background.
constexpr int InkThreshold = 64;

// The box, in device pixels, of the ink of text drawn whole, with nothing to cut it off, in
// font at the given device pixel ratio.
QSize wholeTextInk(const QString &text, const QFont &font, double ratio)
{
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    const QSize size(metrics.horizontalAdvance(text) + 2 * margin, 3 * metrics.height());
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QImage blank = image;
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin, margin + metrics.ascent()), text);
    }
    return differenceBox(image, blank, InkThreshold).size();
}

// The share of 2x2 blocks holding ink whose four pixels differ. A drawing at the designed size
// that was enlarged has none; text drawn at the higher density has many.
double detailedInkShare(const QImage &image, QRgb background)
{
    int inked = 0;
    int detailed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb pixels[] = { image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1),
                                    image.pixel(x + 1, y + 1) };
            bool ink = false;
            bool uniform = true;
            for (const QRgb pixel : pixels) {
                ink = ink || pixel != background;
                uniform = uniform && pixel == pixels[0];
            }
            inked += ink ? 1 : 0;
            detailed += ink && !uniform ? 1 : 0;
        }
    }
    return inked == 0 ? 0.0 : double(detailed) / inked;
}

// Where a field's frame line ends on the way in from an edge: walking from `from` by `step`,
// the frame line is the darkest run of pixels near the edge (at a fractional factor its outer
// pixel may be only partly covered); the first pixel after that run is inside the frame, and
// may share its colour with the line's last, partly covered, pixel.
int insideOfFrame(const QImage &image, QPoint from, QPoint step, int reach)
{
    int darkest = 255;
    for (int i = 0; i < reach; ++i)
        darkest = std::min(darkest, qGray(image.pixel(from + step * i)));
    int inside = 0;
    for (int i = 0; i < reach; ++i) {
        if (qGray(image.pixel(from + step * i)) <= darkest + 8)
            inside = i + 1;
        else if (inside > 0)
            break;
    }
    const QPoint point = from + step * inside;
    return step.x() != 0 ? point.x() : point.y();
}

} // namespace

void tst_Scaling::initTestCase()
{
    bool isNumber = false;
    m_factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isNumber);
    QVERIFY2(isNumber && m_factor > 1.0, "run by CTest, which sets QT_SCALE_FACTOR");
}

void tst_Scaling::init()
{
    QLocale::setDefault(QLocale::c());
    m_form = std::make_unique<TForm1>();
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCOMPARE(window()->devicePixelRatio(), m_factor);
    // No cursor and no selection in the drawings.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

void tst_Scaling::cleanup()
{
    m_form.reset();
}

void tst_Scaling::windowIsItsDesignedSizeScaled()
{
    // No frame on this platform: the client area is the window's whole designed size.
    QCOMPARE(window()->frameGeometry().size(), designedFrame().size());
    const QPixmap shot = window()->grab();
    QCOMPARE(shot.devicePixelRatio(), m_factor);
    QCOMPARE(shot.size(), scaled(designedFrame().size()));
}

void tst_Scaling::controlsAreTheirDesignedSizeScaled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    // A label sizes itself to its text, at every factor to the designed size.
    for (const Layout::Control &control : Layout::controls)
        QTest::newRow(control.name) << QString::fromLatin1(control.name) << designed(control.name);
}

void tst_Scaling::controlsAreTheirDesignedSizeScaled()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    auto *control = window()->findChild<QWidget *>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(QRect(control->mapTo(window(), QPoint(0, 0)), control->size()), designed);
    QCOMPARE(control->grab().size(), scaled(designed.size()));
}

void tst_Scaling::labelsAreDrawnAtTheDensity_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Label1") << "Label1";
    QTest::newRow("Label2") << "Label2";
}

void tst_Scaling::labelsAreDrawnAtTheDensity()
{
    QFETCH(QString, name);
    // An enlarged drawing shows as uniform 2x2 blocks only at a whole factor.
    if (m_factor != 2.0)
        QSKIP("told apart at factor 2");
    auto *label = window()->findChild<QLabel *>(name);
    QVERIFY(label != nullptr);
    const QImage image = drawingOf(label);
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    const double share = detailedInkShare(image, background);
    QVERIFY2(share > 0.3,
             qPrintable(QStringLiteral("%1 of the inked blocks show detail").arg(share)));
}

void tst_Scaling::textIsNotCutOff_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1") << u"Label1"_s << u"größter gemeinsamer Teiler von:"_s;
    QTest::newRow("Label2") << u"Label2"_s << u"und"_s;
    QTest::newRow("Button1") << u"Button1"_s << u"Berechnen"_s;
    QTest::newRow("Button2") << u"Button2"_s << u"Schließen"_s;
    // The widest value a field holds.
    QTest::newRow("Zahl_a") << u"Zahl_a"_s << u"-2147483648"_s;
    QTest::newRow("Zahl_b") << u"Zahl_b"_s << u"-2147483648"_s;
    QTest::newRow("Ergebnis") << u"Ergebnis"_s << u"-2147483648"_s;
}

// The text's ink in the control, told from the control drawn without its text, is as large as
// that of the same text drawn whole; one device pixel either way is the rounding of a text
// position between pixels.
void tst_Scaling::textIsNotCutOff()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    auto *control = window()->findChild<QWidget *>(name);
    QVERIFY(control != nullptr);
    const auto setText = [control](const QString &shown) {
        if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(shown);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(shown);
        else if (auto *field = qobject_cast<QLineEdit *>(control))
            field->setText(shown);
    };
    setText(text);
    const QImage withText = drawingOf(control);
    setText(QString());
    const QImage without = drawingOf(control);

    const QRect drawn = differenceBox(withText, without, InkThreshold);
    const QSize whole = wholeTextInk(text, control->font(), m_factor);
    QVERIFY(!whole.isEmpty());
    const QString sizes = QStringLiteral("drawn %1x%2, whole %3x%4")
                              .arg(drawn.width())
                              .arg(drawn.height())
                              .arg(whole.width())
                              .arg(whole.height());
    QVERIFY2(std::abs(drawn.width() - whole.width()) <= 1, qPrintable(sizes));
    QVERIFY2(std::abs(drawn.height() - whole.height()) <= 1, qPrintable(sizes));
}

void tst_Scaling::arrowButtonsStayInsideTheirFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Zahl_a") << "Zahl_a";
    QTest::newRow("Zahl_b") << "Zahl_b";
    QTest::newRow("Ergebnis") << "Ergebnis";
}

// What the arrow buttons draw, told from the field drawn without them, lies inside the field's
// frame line as the field draws it: on the right, at the top and at the bottom, also where a
// pixel is only partly covered by the line. The buttons are
// drawn red for it: in the style's colours a button's edge laid over the frame line would look
// like the line itself.
void tst_Scaling::arrowButtonsStayInsideTheirFields()
{
    QFETCH(QString, name);
    auto *field = window()->findChild<QtIntegerSpinField *>(name);
    QVERIFY(field != nullptr);

    for (QToolButton *button : { field->upButton(), field->downButton() }) {
        // A part outside the field would not even be drawn.
        QVERIFY(field->rect().contains(button->geometry()));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, Qt::red);
        button->setPalette(palette);
    }
    const QImage withButtons = drawingOf(field);
    field->upButton()->hide();
    field->downButton()->hide();
    const QImage bare = drawingOf(field);

    const QRect drawn = differenceBox(withButtons, bare, 24);
    QVERIFY(!drawn.isEmpty());
    // The buttons are on the right: the column through their middle, and the row through the
    // upper one's, cross the frame line beside them.
    const int column = drawn.center().x();
    const int row = drawn.top() + drawn.height() / 4;
    const int reach = int(std::ceil(4 * m_factor));
    const int right = insideOfFrame(bare, QPoint(bare.width() - 1, row), QPoint(-1, 0), reach);
    const int top = insideOfFrame(bare, QPoint(column, 0), QPoint(0, 1), reach);
    const int bottom = insideOfFrame(bare, QPoint(column, bare.height() - 1), QPoint(0, -1), reach);
    const QString where = QStringLiteral("buttons drawn over columns ..%1, rows %2..%3; inside "
                                         "the frame: columns ..%4, rows %5..%6")
                              .arg(drawn.right())
                              .arg(drawn.top())
                              .arg(drawn.bottom())
                              .arg(right)
                              .arg(top)
                              .arg(bottom);
    QVERIFY2(drawn.right() <= right, qPrintable(where));
    QVERIFY2(drawn.top() >= top, qPrintable(where));
    QVERIFY2(drawn.bottom() <= bottom, qPrintable(where));
}

QTEST_MAIN(tst_Scaling)

#include "tst_scaling.moc"
