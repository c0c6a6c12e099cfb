/*
 * Opens real modal windows through blocking calls and relies on the watchdog to close them, since
 * otherwise the calls would not return. Two tests arm expectations and compare what these
 * recorded; the third arms none and counts on the failure the watchdog then reports.
 */
#include "tests/support/ApplicationTestMain.h"
#include "tests/support/ModalBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

using namespace Qt::StringLiterals;

class TestModalBoxes : public QObject
{
    Q_OBJECT

private slots:
    void expectedBoxIsRecordedAndClosedWithOk()
    {
        ExpectedMessageBox box;
        const auto answer = QMessageBox::critical(nullptr, u"Titel"_s, u"Text."_s);
        QVERIFY(box.wasShown());
        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(box.text(), u"Text."_s);
        QCOMPARE(box.title(), u"Titel"_s);
        QCOMPARE(box.icon(), QMessageBox::Critical);
        QCOMPARE(box.buttons(), QList { QMessageBox::Ok });
        QVERIFY(!QApplication::activeModalWidget());
    }

    void eachExpectationTakesOneBox()
    {
        // The order of construction decides who takes which box: "eins" goes to the older
        // expectation.
        ExpectedMessageBox first;
        ExpectedMessageBox second;
        QMessageBox::information(nullptr, u"A"_s, u"eins"_s);
        QMessageBox::question(nullptr, u"B"_s, u"zwei"_s);
        QCOMPARE(first.text(), u"eins"_s);
        QCOMPARE(first.icon(), QMessageBox::Information);
        QCOMPARE(second.text(), u"zwei"_s);
        QCOMPARE(second.buttons(), (QList { QMessageBox::Yes, QMessageBox::No }));
    }

    void unexpectedModalWindowFailsTheTestAndIsClosed_data()
    {
        QTest::addColumn<bool>("messageBox");
        QTest::newRow("message box") << true;
        QTest::newRow("other dialog") << false;
    }

    void unexpectedModalWindowFailsTheTestAndIsClosed()
    {
        QFETCH(bool, messageBox);
        // This must come before the window is shown: it covers the next failure, which the
        // watchdog reports while the modal call is still running. Continue lets the checks after
        // that call run.
        QEXPECT_FAIL("", "the watchdog fails a test that shows a box it did not expect", Continue);
        if (messageBox) {
            QMessageBox::warning(nullptr, u"Unerwartet"_s, u"Dieses Fenster erwartet keiner."_s);
        } else {
            QDialog dialog;
            dialog.setWindowTitle(u"Unerwartet"_s);
            // exec() runs before the comparison, so the watchdog's failure has already used up the
            // expected one and this check counts normally.
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        }
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Under the application object, as the suites that use the fixture run.
GGT_APPLICATION_TEST_MAIN(TestModalBoxes)
#include "tst_modalboxes.moc"
