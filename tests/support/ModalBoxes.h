#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

// Modal boxes in tests. A modal window runs its own event loop, so a test that shows one by
// mistake would hang; the watchdog fails the running test instead and closes the window. A test
// that means to show a message box says so with an ExpectedMessageBox:
//
//     ExpectedMessageBox box;
//     QTest::mouseClick(button, Qt::LeftButton);
//     QVERIFY(box.wasShown());
//     QCOMPARE(box.text(), u"Fehler."_s);
namespace ModalBoxes {

// Watches every window shown from now on; idempotent. GGT_APPLICATION_TEST_MAIN calls it;
// other suites call it in initTestCase().
void installWatchdog();

} // namespace ModalBoxes

// Takes the next modal message box shown while it exists: records what the box shows, then
// closes it with its OK button (or rejects it when it has none) from inside the box's own
// event loop, so the code that showed it goes on. Any further modal window fails the test.
class ExpectedMessageBox
{
public:
    ExpectedMessageBox();
    ~ExpectedMessageBox();
    ExpectedMessageBox(const ExpectedMessageBox &) = delete;
    ExpectedMessageBox &operator=(const ExpectedMessageBox &) = delete;

    bool wasShown() const { return m_shown; }
    QString text() const { return m_text; }
    QString title() const { return m_title; }
    QMessageBox::Icon icon() const { return m_icon; }
    // The box's buttons in the order the box lists them.
    QList<QMessageBox::StandardButton> buttons() const { return m_buttons; }

    // Called by the watchdog.
    void capture(QMessageBox *box);

private:
    bool m_shown = false;
    QString m_text;
    QString m_title;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> m_buttons;
};
