// One whole calculate command in the offscreen window: a click on "Berechnen", through the
// application's guard, the two field reads, Euclid and the write into Ergebnis.
#include "ui/Unit1.h"
#include "widgets/Application.h"
#include "widgets/qt/QtPeers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

class CalculateBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void calculate();
    void handlerAlone();
};

namespace {

// A pair that takes a few steps and ends negative: 1071, -462, 147, -21, 0. QBENCHMARK runs a
// function more than once, so the fields are typed afresh each time.
void typeInputs(QLineEdit *zahlA, QLineEdit *zahlB, QLineEdit *ergebnis)
{
    for (auto [field, text] : { std::pair { zahlA, "1071" }, std::pair { zahlB, "-462" },
                                std::pair { ergebnis, "0" } }) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
}

} // namespace

void CalculateBenchmark::calculate()
{
    auto *zahlA = widgetOf(*Form1)->findChild<QLineEdit *>(QStringLiteral("Zahl_a"));
    auto *zahlB = widgetOf(*Form1)->findChild<QLineEdit *>(QStringLiteral("Zahl_b"));
    auto *ergebnis = widgetOf(*Form1)->findChild<QLineEdit *>(QStringLiteral("Ergebnis"));
    auto *button1 = widgetOf(*Form1)->findChild<QAbstractButton *>(QStringLiteral("Button1"));
    QVERIFY(zahlA && zahlB && ergebnis && button1);

    typeInputs(zahlA, zahlB, ergebnis);
    QCOMPARE(ergebnis->text(), QStringLiteral("0"));

    QBENCHMARK
    {
        QTest::mouseClick(button1, Qt::LeftButton);
    }

    QCOMPARE(ergebnis->text(), QStringLiteral("-21"));
    QCOMPARE(zahlA->text(), QStringLiteral("1071"));
}

// The command without the click: Button1Click through the application's guard, as the click
// calls it. The difference to calculate() is the button's own press and release, which Qt
// repaints at once.
void CalculateBenchmark::handlerAlone()
{
    typeInputs(widgetOf(*Form1->Zahl_a), widgetOf(*Form1->Zahl_b), widgetOf(*Form1->Ergebnis));
    QCOMPARE(widgetOf(*Form1->Ergebnis)->text(), QStringLiteral("0"));

    QBENCHMARK
    {
        Application::instance().callGuarded([] { Form1->Button1Click(Form1->Button1); });
    }

    QCOMPARE(widgetOf(*Form1->Ergebnis)->text(), QStringLiteral("-21"));
}

int main(int argc, char **argv)
{
    Application application(argc, argv);
    application.createForm(Form1);
    widgetOf(*Form1)->show();
    if (!QTest::qWaitForWindowExposed(widgetOf(*Form1)))
        return 1;
    CalculateBenchmark benchmark;
    return QTest::qExec(&benchmark, argc, argv);
}

#include "bench_calculate.moc"
