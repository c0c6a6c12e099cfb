#include "ui/Unit1.h"
#include "widgets/qt/QtPeers.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QTest>

#include <memory>

// The window at a device pixel ratio of 2, as on a high-density screen: every part of it is
// drawn at twice its designed size in device pixels, and its text is drawn at that density,
// not enlarged from a drawing at the designed size.
class tst_Scaling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsTwiceItsDesignedSize();
    void controlsAreTwiceTheirDesignedSize_data();
    void controlsAreTwiceTheirDesignedSize();
    void labelsAreTwiceTheirSize_data();
    void labelsAreTwiceTheirSize();

private:
    QWidget *window() const { return widgetOf(*m_form); }

    std::unique_ptr<TForm1> m_form;
};

namespace {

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

} // namespace

void tst_Scaling::init()
{
    QLocale::setDefault(QLocale::c());
    m_form = std::make_unique<TForm1>();
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCOMPARE(window()->devicePixelRatio(), 2.0);
}

void tst_Scaling::cleanup()
{
    m_form.reset();
}

void tst_Scaling::windowIsTwiceItsDesignedSize()
{
    // No frame on this platform: the client area is the window's whole designed size.
    QCOMPARE(window()->frameGeometry().size(), QSize(471, 372));
    const QPixmap shot = window()->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), QSize(942, 744));
}

void tst_Scaling::controlsAreTwiceTheirDesignedSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::newRow("Zahl_a") << "Zahl_a" << QRect(24, 80, 177, 43);
    QTest::newRow("Zahl_b") << "Zahl_b" << QRect(264, 80, 177, 43);
    QTest::newRow("Button1") << "Button1" << QRect(160, 144, 137, 41);
    QTest::newRow("Ergebnis") << "Ergebnis" << QRect(136, 208, 193, 43);
    QTest::newRow("Button2") << "Button2" << QRect(160, 264, 137, 41);
}

void tst_Scaling::controlsAreTwiceTheirDesignedSize()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    auto *control = window()->findChild<QWidget *>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), designed);
    const QPixmap shot = control->grab();
    QCOMPARE(shot.size(), designed.size() * 2);
    // The controls sit where the design has them, in device pixels too.
    const QPoint devicePosition = control->mapTo(window(), QPoint(0, 0)) * 2;
    QCOMPARE(devicePosition, designed.topLeft() * 2);
}

void tst_Scaling::labelsAreTwiceTheirSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Label1") << "Label1" << QPoint(40, 32);
    QTest::newRow("Label2") << "Label2" << QPoint(208, 88);
}

void tst_Scaling::labelsAreTwiceTheirSize()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    auto *label = window()->findChild<QLabel *>(name);
    QVERIFY(label != nullptr);
    // Labels size themselves to their text, at any density.
    QCOMPARE(label->pos(), position);
    const QPixmap shot = label->grab();
    QCOMPARE(shot.size(), label->size() * 2);

    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    const double share = detailedInkShare(image, background);
    QVERIFY2(share > 0.3,
             qPrintable(QStringLiteral("%1 of the inked blocks show detail").arg(share)));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    tst_Scaling test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
