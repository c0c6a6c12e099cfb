#include "widgets/qt/QtIntegerSpinField.h"

#include "tests/support/BeepCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// The field beside another line edit, and a label whose shortcut brings the focus to it.
class Window : public QWidget
{
public:
    // The field is created first, which puts it first in the tab order; init() relies on it
    // getting the focus when the window is shown.
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        field = new QtIntegerSpinField(this);
        field->setObjectName(QStringLiteral("field"));
        other = new QLineEdit(this);
        other->setObjectName(QStringLiteral("other"));
        // The ampersand makes Alt+F the shortcut, and the buddy set below is the widget that then
        // gets the focus.
        label = new QLabel(QStringLiteral("&Feld"), this);
        label->setBuddy(field);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(label);
        resize(200, 120);
    }

    // The window owns these widgets as their parent, so the pointers are good for as long as the
    // window lives.
    QtIntegerSpinField *field;
    QLineEdit *other;
    QLabel *label;
};

// Records the reasons of the focus events a widget receives.
class FocusReasons : public QObject
{
public:
    // Recording starts here, so create the object after the steps whose focus events should not be
    // counted.
    explicit FocusReasons(QWidget *widget) { widget->installEventFilter(this); }
    QList<QPair<QEvent::Type, Qt::FocusReason>> events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            events.append({ event->type(), static_cast<QFocusEvent *>(event)->reason() });
        // The event goes on to the widget; swallowing it would change the very focus handling
        // being observed.
        return false;
    }
};

// The tables store these as int, so the rows cast them and the tests compare the fetched number.
enum WriteWay { UpKey, DownKey, UpArrowClick, SetValue };
enum FocusWay { LabelShortcut, ArrowAfterAClickOnText };

// A point in the widget's own coordinates, 20 pixels beyond its right and bottom edges: for a
// widget of 16 by 10 it is (36, 30). A release there does not count as a click.
QPoint outside(const QWidget *widget)
{
    return { widget->width() + 20, widget->height() + 20 };
}

} // namespace

class tst_QtIntegerSpinField : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAtZero();
    void deleteCarryingItsTextStaysAKey();
    void inputMethodCommitIsFiltered();
    void commandsKeepWorking();
    void noLengthLimit();
    void typingGoesOnAfterAWrittenText_data();
    void typingGoesOnAfterAWrittenText();
    void arrowButtonsSitInsideTheRightEdge();
    void middleButtonPastesTheSelectionsFirstLine();
    void textStartsAtTheLeftEdge_data();
    void textStartsAtTheLeftEdge();
    void arrowPressFocusesAndReleaseSteps_data();
    void arrowPressFocusesAndReleaseSteps();
    void arrowPressThatBringsTheFocusSelects();
    void arrowPressAfterAClickOnTheTextKeepsTheCursor();
    void heldArrowRepeats();
    void secondPressOfADoubleClickRepeats();
    void heldArrowWaitsWhileThePointerIsOff();
    void focusSelection_data();
    void focusSelection();
    void focusFromKeysAndMouse_data();
    void focusFromKeysAndMouse();
    void selectedAtWindowStart();
    void contextMenuKeepsTheSelection();

private:
    // Replaces the field's text the way a user can, whatever it holds: select all, paste.
    void pasteOver(const QString &text);

    std::unique_ptr<Window> m_window;
    std::unique_ptr<BeepCounter> m_beeps;
    // Points into the window's widgets: set by init(), and not to be used once cleanup() has
    // destroyed the window.
    QtIntegerSpinField *m_field = nullptr;
};

void tst_QtIntegerSpinField::init()
{
    QLocale::setDefault(QLocale::c());
    // The clipboard belongs to the application and not to the window, so a text copied by an
    // earlier row would otherwise still be there.
    QGuiApplication::clipboard()->clear();
    // The counter exists before the window and is destroyed after it, so it covers the window's
    // whole life.
    m_beeps = std::make_unique<BeepCounter>();
    m_window = std::make_unique<Window>();
    m_field = m_window->field;
    m_window->show();
    m_window->activateWindow();
    // Focus and shortcuts work only in an active window, and activation comes from the window
    // system some time after the request.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(m_field->hasFocus());
}

void tst_QtIntegerSpinField::cleanup()
{
    m_window.reset();
    m_beeps.reset();
    QLocale::setDefault(QLocale::c());
}

// Pasting gets in texts that typing would not, such as "abc", which some rows need as a start. It
// leaves the focus in the field, the cursor behind the text and the text on the clipboard. A
// failed comparison here ends only this helper, not the calling test, though the test is marked as
// failed.
void tst_QtIntegerSpinField::pasteOver(const QString &text)
{
    m_field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_field->text(), text);
}

void tst_QtIntegerSpinField::startsAtZero()
{
    QCOMPARE(m_field->text(), QStringLiteral("0"));
    QCOMPARE(m_field->value(), 0);
}

void tst_QtIntegerSpinField::deleteCarryingItsTextStaysAKey()
{
    // Some platforms give Delete the text DEL, which no typed-character rule lets through.
    QTest::keyClicks(m_field, "1234");
    // The typed digits replaced the selected "0". With the cursor before the 1, Delete has a
    // character to remove and "234" shows that it did.
    QTest::keyClick(m_field, Qt::Key_Home);
    // keyClick() would choose the event's text itself; this call sets it to DEL explicitly.
    QTest::sendKeyEvent(QTest::Click, m_field, Qt::Key_Delete, QStringLiteral("\x7f"),
                        Qt::NoModifier);
    QCOMPARE(m_field->text(), QStringLiteral("234"));
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::inputMethodCommitIsFiltered()
{
    // Typed over the "0" that is selected at the start, so the text is "1" and not "01".
    QTest::keyClicks(m_field, "1");
    QInputMethodEvent commit;
    // The letter is dropped and the digits around it are kept: "1" and "2a3" give "123", with one
    // beep for the commit.
    commit.setCommitString(QStringLiteral("2a3"));
    QApplication::sendEvent(m_field, &commit);
    QCOMPARE(m_field->text(), QStringLiteral("123"));
    QCOMPARE(m_beeps->count(), 1);

    QInputMethodEvent clean;
    clean.setCommitString(QStringLiteral("45"));
    QApplication::sendEvent(m_field, &clean);
    QCOMPARE(m_field->text(), QStringLiteral("12345"));
    // Still 1: the second commit had nothing to refuse, so it added no beep.
    QCOMPARE(m_beeps->count(), 1);
}

// The typed-character filter must let the editing shortcuts through, and without a beep, which the
// count at the end covers for the whole sequence.
void tst_QtIntegerSpinField::commandsKeepWorking()
{
    QTest::keyClicks(m_field, "1234");
    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_field->selectedText(), QStringLiteral("1234"));
    QTest::keyClick(m_field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));

    // End drops the selection; without it the paste would replace "1234" by itself and show
    // nothing.
    QTest::keyClick(m_field, Qt::Key_End);
    QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_field->text(), QStringLiteral("12341234"));
    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_field->text(), QStringLiteral("1234"));

    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_field, Qt::Key_X, Qt::ControlModifier);
    // An empty text is allowed to stand; the field does not put a "0" back.
    QCOMPARE(m_field->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::noLengthLimit()
{
    // QLineEdit stops at 32767 characters by default, so this length gets in only if the field
    // raises that limit.
    const QString longText(100'000, u'7');
    pasteOver(longText);
    QCOMPARE(m_field->text().size(), 100'000);
    QTest::keyClick(m_field, Qt::Key_End);
    QTest::keyClicks(m_field, "1");
    QCOMPARE(m_field->text().size(), 100'001);
    // That many significant digits have no 32-bit value, and value() reports 0 for such a text.
    QCOMPARE(m_field->value(), 0);
}

void tst_QtIntegerSpinField::typingGoesOnAfterAWrittenText_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("typedAfter");

    // The 9 lands behind the new text: 12 steps up to 13 and becomes "139", 12 steps down to 11
    // and becomes "119", and -40 becomes "-409".
    QTest::newRow("after the up key's step") << int(UpKey) << "139";
    QTest::newRow("after the down key's step") << int(DownKey) << "119";
    QTest::newRow("after an arrow's step") << int(UpArrowClick) << "139";
    QTest::newRow("after a written value") << int(SetValue) << "-409";
}

void tst_QtIntegerSpinField::typingGoesOnAfterAWrittenText()
{
    QFETCH(int, way);
    QFETCH(QString, typedAfter);

    pasteOver(QStringLiteral("12"));
    // Starts from the wrong end on purpose: if the cursor stayed at the front after the step to
    // 13, the 9 would give "913".
    QTest::keyClick(m_field, Qt::Key_Home);
    switch (way) {
    case UpKey:
        QTest::keyClick(m_field, Qt::Key_Up);
        break;
    case DownKey:
        QTest::keyClick(m_field, Qt::Key_Down);
        break;
    case UpArrowClick:
        QTest::mouseClick(m_field->upButton(), Qt::LeftButton);
        break;
    default:
        m_field->setValue(-40);
        break;
    }
    // A selection left on the new text would be replaced by the next key, giving "9" alone.
    QVERIFY(!m_field->hasSelectedText());
    QCOMPARE(m_field->cursorPosition(), m_field->text().size());
    QTest::keyClick(m_field, Qt::Key_9);
    QCOMPARE(m_field->text(), typedAfter);
}

void tst_QtIntegerSpinField::arrowButtonsSitInsideTheRightEdge()
{
    QToolButton *up = m_field->upButton();
    QToolButton *down = m_field->downButton();
    QCOMPARE(up->parentWidget(), m_field);
    QCOMPARE(down->parentWidget(), m_field);
    QCOMPARE(up->arrowType(), Qt::UpArrow);
    QCOMPARE(down->arrowType(), Qt::DownArrow);
    // The arrows never take the focus themselves; the field does, so that keys go on working after
    // a click.
    QCOMPARE(up->focusPolicy(), Qt::NoFocus);
    QCOMPARE(down->focusPolicy(), Qt::NoFocus);

    QVERIFY(up->isVisible());
    QVERIFY(down->isVisible());
    QCOMPARE(up->x(), down->x());
    // Stacked without overlap. QRect's bottom() is the last row inside the rectangle, so touching
    // buttons still satisfy the strict comparison.
    QVERIFY(up->geometry().bottom() < down->geometry().top());
    QVERIFY(up->height() > 0 && down->height() > 0);
    QVERIFY(m_field->rect().contains(up->geometry()));
    QVERIFY(m_field->rect().contains(down->geometry()));
    // Leaves at most four pixels free at the right, as right() is the last column inside: in a
    // field 100 wide it must be 95 or more.
    QVERIFY(up->geometry().right() >= m_field->width() - 5);

    // The text ends to the left of the arrows, however long it is.
    pasteOver(QString(50, u'8'));
    QTest::keyClick(m_field, Qt::Key_End);
    m_field->repaint(); // the line edit scrolls its text while painting
    // In the field's coordinates, the same as the arrows' positions. With the cursor at the end of
    // a text wider than the field, it marks where the visible text stops.
    const QRect cursor = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(
        cursor.center().x() < up->x(),
        qPrintable(
            QStringLiteral("cursor at %1, arrows at %2").arg(cursor.center().x()).arg(up->x())));
}

// The window system's selection, which the middle button pastes where there is one (X11), goes
// in as a paste from the clipboard does: up to its first line break.
void tst_QtIntegerSpinField::middleButtonPastesTheSelectionsFirstLine()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("the window system has no selection (run on an X server)");
    pasteOver(QStringLiteral("12"));
    clipboard->setText(QStringLiteral("34\n56"), QClipboard::Selection);
    // Right of the text, so that the press puts the cursor at its end.
    const QPoint point(m_field->upButton()->x() - 5, m_field->height() / 2);
    QTest::mouseClick(m_field, Qt::MiddleButton, Qt::NoModifier, point);
    QCOMPARE(m_field->text(), QStringLiteral("1234"));
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::textStartsAtTheLeftEdge_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << QStringLiteral("42");
    QTest::newRow("a Hebrew word") << QStringLiteral("שלום");
    QTest::newRow("an Arabic word") << QStringLiteral("مرحبا");
    QTest::newRow("a Hebrew word before digits") << QStringLiteral("שלום 12");
    QTest::newRow("a right-to-left mark before digits") << QStringLiteral("\u200F42");
}

// As in the edit boxes of the other platforms, the text stands at the field's left edge,
// whatever script it starts with.
void tst_QtIntegerSpinField::textStartsAtTheLeftEdge()
{
    QFETCH(QString, text);
    pasteOver(text);
    QTest::keyClick(m_field, Qt::Key_Home);
    const QImage image = m_field->grab().toImage();
    const int textEnd = m_field->upButton()->x();
    const int middle = image.height() / 2;
    std::optional<int> firstInk;
    for (int x = 3; x < textEnd && !firstInk; ++x) {
        for (int y = middle - 4; y <= middle + 4; ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
        }
    }
    QVERIFY2(firstInk.has_value(), "no text drawn");
    QVERIFY2(*firstInk < textEnd / 4,
             qPrintable(QStringLiteral("text from x %1 in a field whose text area ends at %2")
                            .arg(*firstInk)
                            .arg(textEnd)));
}

void tst_QtIntegerSpinField::arrowPressFocusesAndReleaseSteps_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("releaseOver");
    QTest::addColumn<QString>("after");

    QTest::newRow("up") << true << "5" << true << "6";
    QTest::newRow("down") << false << "5" << true << "4";
    QTest::newRow("up released off the arrow: no step") << true << "5" << false << "5";
    QTest::newRow("down released off the arrow: no step") << false << "5" << false << "5";
    // A text without a value counts as 0, so the first step gives 1 or -1.
    QTest::newRow("up from text with no value") << true << "abc" << true << "1";
    QTest::newRow("down from text with no value") << false << "abc" << true << "-1";
    QTest::newRow("up wraps") << true << "2147483647" << true << "-2147483648";
    QTest::newRow("down wraps") << false << "-2147483648" << true << "2147483647";
}

void tst_QtIntegerSpinField::arrowPressFocusesAndReleaseSteps()
{
    QFETCH(bool, up);
    QFETCH(QString, before);
    QFETCH(bool, releaseOver);
    QFETCH(QString, after);

    pasteOver(before);
    // The focus has to leave first; otherwise the press would find the field focused already and
    // the selection would prove nothing.
    m_window->other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!m_field->hasFocus());

    // The press reaches the arrow directly, not through the application, so the field's own
    // focus move is what gives it the focus here.
    QToolButton *arrow = up ? m_field->upButton() : m_field->downButton();
    QMouseEvent press(QEvent::MouseButtonPress, arrow->rect().center(),
                      arrow->mapToGlobal(arrow->rect().center()), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(arrow, &press);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), before);
    // The press selects but does not step; the text changes on the release.
    QCOMPARE(m_field->text(), before);

    QTest::mouseRelease(arrow, Qt::LeftButton, {},
                        releaseOver ? arrow->rect().center() : outside(arrow));
    QCOMPARE(m_field->text(), after);
    // Holds for a release off the arrow too: the press alone moved the focus, and it stays.
    QVERIFY(m_field->hasFocus());
    QVERIFY(!arrow->hasFocus());
}

void tst_QtIntegerSpinField::arrowPressThatBringsTheFocusSelects()
{
    // A real press: the application gives the field a mouse focus first.
    pasteOver(QStringLiteral("17"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    // The step from 17 to 18 waits for the release, so the selected text here is still the old
    // one.
    QTest::mousePress(m_field->upButton(), Qt::LeftButton);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), QStringLiteral("17"));
    QTest::mouseRelease(m_field->upButton(), Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("18"));

    // A press on the text area after that places the cursor as usual.
    m_window->other->setFocus(Qt::OtherFocusReason);
    // Three pixels from the left edge at half height is on the text and well away from the arrows
    // at the right.
    QTest::mouseClick(m_field, Qt::LeftButton, {}, QPoint(3, m_field->height() / 2));
    QVERIFY(m_field->hasFocus());
    QVERIFY(!m_field->hasSelectedText());
}

void tst_QtIntegerSpinField::arrowPressAfterAClickOnTheTextKeepsTheCursor()
{
    // The click on the text brought the focus and placed the cursor; the field already has
    // the focus when the arrow is pressed, so that press has nothing to select.
    pasteOver(QStringLiteral("17"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(m_field, Qt::LeftButton, {}, QPoint(3, m_field->height() / 2));
    QVERIFY(m_field->hasFocus());
    QVERIFY(!m_field->hasSelectedText());

    // Looked at while the arrow is held: the step on the release rewrites the text and drops
    // any selection.
    QTest::mousePress(m_field->upButton(), Qt::LeftButton);
    // If the arrow press selected whenever it was handled, and not just when it brought the focus,
    // the "17" would be selected here.
    QVERIFY(!m_field->hasSelectedText());
    QTest::mouseRelease(m_field->upButton(), Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("18"));
}

void tst_QtIntegerSpinField::heldArrowRepeats()
{
    // Found by its object name, so renaming the timer in the field breaks the three tests that
    // look it up.
    auto *timer = m_field->findChild<QTimer *>(QStringLiteral("repeatTimer"));
    QVERIFY(timer);
    QToolButton *up = m_field->upButton();

    // Started before the press, so the first stamp can only come out longer than the timer's
    // delay, never shorter.
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("0")); // nothing steps on the press
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 400);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    // Waits on the timer itself; the bounds only say the steps never come early. Each step is
    // stamped as it happens, not when the wait returns, which may be much later on a busy
    // machine.
    QList<qint64> stamps;
    connect(timer, &QTimer::timeout, this, [&] { stamps.append(clock.elapsed()); });
    QSignalSpy fired(timer, &QTimer::timeout);
    // Ten seconds is a limit and not a delay. The wait returns once the timer has fired and its
    // directly connected slots have run, so the text and the stamp are both in place.
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("1"));
    // The clock started before the press, so the first step cannot be stamped before 400 ms.
    QVERIFY2(stamps.at(0) >= 400, qPrintable(QString::number(stamps.at(0))));
    // The first step switches the timer from the delay of 400 ms to the repeat rate of 100 ms.
    QCOMPARE(timer->interval(), 100);

    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("2"));
    // One millisecond of play for the timer's accuracy: a gap of 99 passes and 98 fails.
    QVERIFY2(stamps.at(1) - stamps.at(0) >= 100 - 1,
             qPrintable(QString::number(stamps.at(1) - stamps.at(0))));
    QVERIFY(timer->isActive());

    // The release over the arrow is a step of its own, after the repeats.
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("3"));
    QVERIFY(!timer->isActive());

    // The next press starts with the full delay again.
    QTest::mousePress(m_field->downButton(), Qt::LeftButton);
    QCOMPARE(timer->interval(), 400);
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("2"));
    // Released off the arrow, so the text stays at the 2 the repeat produced; the release must
    // still stop the timer.
    QTest::mouseRelease(m_field->downButton(), Qt::LeftButton, {}, outside(m_field->downButton()));
    QCOMPARE(m_field->text(), QStringLiteral("2"));
    QVERIFY(!timer->isActive());
}

void tst_QtIntegerSpinField::secondPressOfADoubleClickRepeats()
{
    auto *timer = m_field->findChild<QTimer *>(QStringLiteral("repeatTimer"));
    QVERIFY(timer);
    QToolButton *up = m_field->upButton();

    // A complete click steps once, from 0 to 1, and the double-click below continues from there.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("1"));

    // The window system reports a second press soon after the first as a double-click, and
    // not as a press: held, it repeats all the same.
    QElapsedTimer clock;
    clock.start();
    // Built by hand and sent straight to the arrow, so it arrives as a double-click whatever time
    // has passed since the first click.
    QMouseEvent second(QEvent::MouseButtonDblClick, up->rect().center(),
                       up->mapToGlobal(up->rect().center()), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(up, &second);
    // The arrow is held down like after an ordinary press, and the text has not moved yet: the
    // first step comes with the timer.
    QVERIFY(up->isDown());
    QCOMPARE(m_field->text(), QStringLiteral("1"));
    QList<qint64> stamps;
    connect(timer, &QTimer::timeout, this, [&] { stamps.append(clock.elapsed()); });
    QTRY_COMPARE_WITH_TIMEOUT(m_field->text(), QStringLiteral("2"), 10'000);
    QVERIFY2(stamps.at(0) >= 400, qPrintable(QString::number(stamps.at(0))));

    QTest::mouseRelease(up, Qt::LeftButton);
    // One step from the timer and one from the release: 1, 2, 3.
    QCOMPARE(m_field->text(), QStringLiteral("3"));
    QVERIFY(!timer->isActive());
}

void tst_QtIntegerSpinField::heldArrowWaitsWhileThePointerIsOff()
{
    auto *timer = m_field->findChild<QTimer *>(QStringLiteral("repeatTimer"));
    QVERIFY(timer);
    QToolButton *up = m_field->upButton();
    QSignalSpy fired(timer, &QTimer::timeout);

    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseMove(up, outside(up));
    // A held button pops up when the pointer leaves it, and goes down again when it returns. The
    // repeat steps only while it is down.
    QVERIFY(!up->isDown());
    // Two firings without a step show that the timer runs on while the pointer is off and merely
    // does nothing.
    QVERIFY(fired.wait(10'000));
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("0"));

    QTest::mouseMove(up, up->rect().center());
    QVERIFY(up->isDown());
    // No new press is needed: the next firing after the pointer's return steps again.
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("1"));

    // Moved off before the release, so that the release adds no step and the text keeps its 1.
    QTest::mouseMove(up, outside(up));
    QTest::mouseRelease(up, Qt::LeftButton, {}, outside(up));
    QCOMPARE(m_field->text(), QStringLiteral("1"));
    QVERIFY(!timer->isActive());
}

void tst_QtIntegerSpinField::focusSelection_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("selected");

    QTest::newRow("tab") << Qt::TabFocusReason << true;
    QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
    QTest::newRow("window activation") << Qt::ActiveWindowFocusReason << true;
    QTest::newRow("other, as from an arrow press") << Qt::OtherFocusReason << true;
    // A press on the text places the cursor, and selecting everything would undo that. The other
    // reasons in this table select the whole text.
    QTest::newRow("mouse press on the text") << Qt::MouseFocusReason << false;
}

void tst_QtIntegerSpinField::focusSelection()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selected);

    pasteOver(QStringLiteral("123"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    // Proves that a selection seen afterwards comes from the focus change and was not left over
    // from the paste.
    QVERIFY(!m_field->hasSelectedText());
    m_field->setFocus(reason);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), selected ? QStringLiteral("123") : QString());
}

void tst_QtIntegerSpinField::focusFromKeysAndMouse_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("selected");

    // The program's window has no label shortcut; the other ways of the focus coming from the
    // keyboard or a click are rows of the shared table (tests/widgets/rows), on that window.
    QTest::newRow("label shortcut") << int(LabelShortcut) << true;
    // The press on the text is over once handled: a later focus from an arrow selects again.
    QTest::newRow("arrow press after a click on the text") << int(ArrowAfterAClickOnText) << true;
}

void tst_QtIntegerSpinField::focusFromKeysAndMouse()
{
    QFETCH(int, way);
    QFETCH(bool, selected);

    pasteOver(QStringLiteral("123"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    if (way == LabelShortcut) {
        // Sent to the window and not to the field, which does not have the focus; the label's
        // shortcut then hands it over.
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
    } else {
        QTest::mouseClick(m_field, Qt::LeftButton, {}, QPoint(3, m_field->height() / 2));
        // The mouse focus must not select here. The field then loses the focus again, so that the
        // arrow press has to bring it back.
        QVERIFY(!m_field->hasSelectedText());
        m_window->other->setFocus(Qt::OtherFocusReason);
        // Released off the arrow, so that no step rewrites the text.
        QTest::mousePress(m_field->upButton(), Qt::LeftButton);
        QTest::mouseRelease(m_field->upButton(), Qt::LeftButton, {}, outside(m_field->upButton()));
    }
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), selected ? QStringLiteral("123") : QString());
}

void tst_QtIntegerSpinField::selectedAtWindowStart()
{
    // init() showed the window: the first field took the focus and selected its "0".
    QCOMPARE(m_field->selectedText(), QStringLiteral("0"));
}

void tst_QtIntegerSpinField::contextMenuKeepsTheSelection()
{
    pasteOver(QStringLiteral("12345"));
    QTest::keyClick(m_field, Qt::Key_End);
    // From the end, two steps left with Shift select "45". A part of the text is needed: with all
    // of it selected, a selection renewed by the returning focus could not be told apart.
    QTest::keyClick(m_field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_field->selectedText(), QStringLiteral("45"));

    // Installed after the keys and the paste, so the list holds just what the menu causes.
    FocusReasons reasons(m_field);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, m_field->rect().center(),
                            m_field->mapToGlobal(m_field->rect().center()));
    QApplication::sendEvent(m_field, &event);
    // The menu is open but does not block, so the test gets control back and can close it itself.
    QWidget *menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    menu->close();
    QTRY_VERIFY(m_field->hasFocus());
    // One loss and one return of the focus, both with the popup reason. That reason must not
    // select the whole text, or the user's part would be lost each time the menu closes.
    const QList<QPair<QEvent::Type, Qt::FocusReason>> expected {
        { QEvent::FocusOut, Qt::PopupFocusReason }, { QEvent::FocusIn, Qt::PopupFocusReason }
    };
    QCOMPARE(reasons.events, expected);
    QCOMPARE(m_field->selectedText(), QStringLiteral("45"));
    QCOMPARE(m_field->text(), QStringLiteral("12345"));
}

// Creates the full QApplication, which widgets, the clipboard and the popup menu need.
QTEST_MAIN(tst_QtIntegerSpinField)
#include "tst_integerspinfield.moc"
