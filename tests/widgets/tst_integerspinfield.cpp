#include "widgets/qt/QtIntegerSpinField.h"

#include "tests/support/BeepCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// A window that records every key that reaches it: a key the field passes on arrives here.
class Window : public QWidget
{
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        field = new QtIntegerSpinField(this);
        field->setObjectName(QStringLiteral("field"));
        other = new QLineEdit(this);
        other->setObjectName(QStringLiteral("other"));
        label = new QLabel(QStringLiteral("&Feld"), this);
        label->setBuddy(field);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(label);
        resize(200, 120);
    }

    QtIntegerSpinField *field;
    QLineEdit *other;
    QLabel *label;
    QList<int> keysReceived;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // QTest presses the modifiers on their own first; the line edit passes those on.
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
            keysReceived.append(key);
    }
};

// Records the reasons of the focus events a widget receives.
class FocusReasons : public QObject
{
public:
    explicit FocusReasons(QWidget *widget) { widget->installEventFilter(this); }
    QList<QPair<QEvent::Type, Qt::FocusReason>> events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            events.append({ event->type(), static_cast<QFocusEvent *>(event)->reason() });
        return false;
    }
};

enum PasteWay { CtrlV, ShiftInsert, ContextMenu };
enum WriteWay { UpKey, DownKey, UpArrowClick, SetValue };
enum FocusWay { BacktabFromNext, TabRound, LabelShortcut, ClickOnText, ArrowAfterAClickOnText };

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
    void typing_data();
    void typing();
    void enterIsDroppedAndGoesNowhere_data();
    void enterIsDroppedAndGoesNowhere();
    void editingKeysKeepWorking_data();
    void editingKeysKeepWorking();
    void deleteCarryingItsTextStaysAKey();
    void inputMethodCommitIsFiltered();
    void combinationsAreNoTyping_data();
    void combinationsAreNoTyping();
    void commandsKeepWorking();
    void pasteIsNotFiltered_data();
    void pasteIsNotFiltered();
    void pasteWays_data();
    void pasteWays();
    void noLengthLimit();
    void stepKeys_data();
    void stepKeys();
    void typingGoesOnAfterAWrittenText_data();
    void typingGoesOnAfterAWrittenText();
    void arrowButtonsSitInsideTheRightEdge();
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
    void focusOutLeavesTextUnchanged_data();
    void focusOutLeavesTextUnchanged();

private:
    // Replaces the field's text the way a user can, whatever it holds: select all, paste.
    void pasteOver(const QString &text);

    std::unique_ptr<Window> m_window;
    std::unique_ptr<BeepCounter> m_beeps;
    QtIntegerSpinField *m_field = nullptr;
};

void tst_QtIntegerSpinField::init()
{
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
    m_beeps = std::make_unique<BeepCounter>();
    m_window = std::make_unique<Window>();
    m_field = m_window->field;
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(m_field->hasFocus());
}

void tst_QtIntegerSpinField::cleanup()
{
    m_window.reset();
    m_beeps.reset();
    QLocale::setDefault(QLocale::c());
}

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

void tst_QtIntegerSpinField::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("value");

    QTest::newRow("digits replace the selected text") << "C"
                                                      << "123"
                                                      << "123" << 0 << 123;
    QTest::newRow("signs pass") << "C"
                                << "-+-5"
                                << "-+-5" << 0 << 0;
    QTest::newRow("minus and digits") << "C"
                                      << "-42"
                                      << "-42" << 0 << -42;
    QTest::newRow("letter dropped with a beep") << "C"
                                                << "1a2"
                                                << "12" << 1 << 12;
    QTest::newRow("dropped characters leave the selection") << "C"
                                                            << "xy"
                                                            << "0" << 2 << 0;
    QTest::newRow("hex prefix and letters cannot be typed") << "C"
                                                            << "$2A"
                                                            << "2" << 2 << 2;
    QTest::newRow("space dropped") << "C"
                                   << " 7"
                                   << "7" << 1 << 7;
    QTest::newRow("point separates in C") << "C"
                                          << "12.5"
                                          << "12.5" << 0 << 0;
    QTest::newRow("comma dropped in C") << "C"
                                        << "12,5"
                                        << "125" << 1 << 125;
    QTest::newRow("comma separates in German") << "de_DE"
                                               << "12,5"
                                               << "12,5" << 0 << 0;
    QTest::newRow("point dropped in German") << "de_DE"
                                             << "12.5"
                                             << "125" << 1 << 125;
}

void tst_QtIntegerSpinField::typing()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    QFETCH(int, value);

    QLocale::setDefault(QLocale(locale));
    QVERIFY(m_field->hasSelectedText());
    QTest::keyClicks(m_field, typed);
    QCOMPARE(m_field->text(), expected);
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(m_field->value(), value);
    QVERIFY(m_window->keysReceived.isEmpty());
}

void tst_QtIntegerSpinField::enterIsDroppedAndGoesNowhere_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("beeps");

    QTest::newRow("return") << Qt::Key_Return << Qt::KeyboardModifiers() << 1;
    QTest::newRow("keypad enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << 1;
    QTest::newRow("shift and return is still typing")
        << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
    QTest::newRow("ctrl and return is no typing: silent")
        << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
}

void tst_QtIntegerSpinField::enterIsDroppedAndGoesNowhere()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, beeps);

    QSignalSpy returnPressed(m_field, &QLineEdit::returnPressed);
    QSignalSpy editingFinished(m_field, &QLineEdit::editingFinished);
    QTest::keyClicks(m_field, "12");
    QTest::keyClick(m_field, key, modifiers);
    QCOMPARE(m_field->text(), QStringLiteral("12"));
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(returnPressed.count(), 0);
    QCOMPARE(editingFinished.count(), 0);
    QVERIFY(m_window->keysReceived.isEmpty());
}

void tst_QtIntegerSpinField::editingKeysKeepWorking_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_End);
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("backspace") << backspace << "123";

    QTestEventList del;
    del.addKeyClick(Qt::Key_Home);
    del.addKeyClick(Qt::Key_Delete);
    QTest::newRow("delete") << del << "234";

    QTestEventList cursor;
    cursor.addKeyClick(Qt::Key_Home);
    cursor.addKeyClick(Qt::Key_Right);
    cursor.addKeyClick(Qt::Key_Right);
    cursor.addKeyClick(Qt::Key_Left);
    cursor.addKeyClicks(QStringLiteral("9"));
    QTest::newRow("left and right move the cursor") << cursor << "19234";

    QTestEventList shiftSelect;
    shiftSelect.addKeyClick(Qt::Key_End);
    shiftSelect.addKeyClick(Qt::Key_Left, Qt::ShiftModifier);
    shiftSelect.addKeyClick(Qt::Key_Left, Qt::ShiftModifier);
    shiftSelect.addKeyClicks(QStringLiteral("0"));
    QTest::newRow("shift and arrows select") << shiftSelect << "120";

    QTestEventList escape;
    escape.addKeyClick(Qt::Key_Escape);
    QTest::newRow("escape is a control character: no beep") << escape << "1234";
}

void tst_QtIntegerSpinField::editingKeysKeepWorking()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);

    QTest::keyClicks(m_field, "1234");
    keys.simulate(m_field);
    QCOMPARE(m_field->text(), expected);
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::deleteCarryingItsTextStaysAKey()
{
    // Some platforms give Delete the text DEL, which no typed-character rule lets through.
    QTest::keyClicks(m_field, "1234");
    QTest::keyClick(m_field, Qt::Key_Home);
    QTest::sendKeyEvent(QTest::Click, m_field, Qt::Key_Delete, QStringLiteral("\x7f"),
                        Qt::NoModifier);
    QCOMPARE(m_field->text(), QStringLiteral("234"));
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::inputMethodCommitIsFiltered()
{
    QTest::keyClicks(m_field, "1");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("2a3"));
    QApplication::sendEvent(m_field, &commit);
    QCOMPARE(m_field->text(), QStringLiteral("123"));
    QCOMPARE(m_beeps->count(), 1);

    QInputMethodEvent clean;
    clean.setCommitString(QStringLiteral("45"));
    QApplication::sendEvent(m_field, &clean);
    QCOMPARE(m_field->text(), QStringLiteral("12345"));
    QCOMPARE(m_beeps->count(), 1);
}

void tst_QtIntegerSpinField::combinationsAreNoTyping_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    QTest::newRow("alt and a letter")
        << Qt::Key_A << Qt::KeyboardModifiers(Qt::AltModifier) << "12" << 0;
    QTest::newRow("alt and a digit")
        << Qt::Key_5 << Qt::KeyboardModifiers(Qt::AltModifier) << "12" << 0;
    QTest::newRow("meta and a letter")
        << Qt::Key_A << Qt::KeyboardModifiers(Qt::MetaModifier) << "12" << 0;
    QTest::newRow("ctrl and a digit")
        << Qt::Key_5 << Qt::KeyboardModifiers(Qt::ControlModifier) << "12" << 0;
    QTest::newRow("ctrl and alt as altgr type a digit")
        << Qt::Key_5 << (Qt::ControlModifier | Qt::AltModifier) << "125" << 0;
    QTest::newRow("ctrl and alt as altgr: a letter is dropped")
        << Qt::Key_Q << (Qt::ControlModifier | Qt::AltModifier) << "12" << 1;
}

void tst_QtIntegerSpinField::combinationsAreNoTyping()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    QFETCH(int, beeps);

    QTest::keyClicks(m_field, "12");
    QTest::keyClick(m_field, key, modifiers);
    QCOMPARE(m_field->text(), expected);
    QCOMPARE(m_beeps->count(), beeps);
}

void tst_QtIntegerSpinField::commandsKeepWorking()
{
    QTest::keyClicks(m_field, "1234");
    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_field->selectedText(), QStringLiteral("1234"));
    QTest::keyClick(m_field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));

    QTest::keyClick(m_field, Qt::Key_End);
    QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_field->text(), QStringLiteral("12341234"));
    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_field->text(), QStringLiteral("1234"));

    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_field->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::pasteIsNotFiltered_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("value");

    QTest::newRow("leading space") << " 42" << 42;
    QTest::newRow("trailing space") << "42 " << 0;
    QTest::newRow("dollar hex") << "$2A" << 42;
    QTest::newRow("0x hex") << "0x2A" << 42;
    QTest::newRow("letter kept, reads 0") << "4a" << 0;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("above the largest") << "2147483648" << 0;
    QTest::newRow("smallest") << "-2147483648" << -2147483647 - 1;
}

void tst_QtIntegerSpinField::pasteIsNotFiltered()
{
    QFETCH(QString, pasted);
    QFETCH(int, value);

    pasteOver(pasted);
    QCOMPARE(m_field->value(), value);
    QCOMPARE(m_field->text(), pasted); // reading never changes the text
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::pasteWays_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("ctrl+v") << int(CtrlV);
    QTest::newRow("shift+insert") << int(ShiftInsert);
    QTest::newRow("context menu") << int(ContextMenu);
}

void tst_QtIntegerSpinField::pasteWays()
{
    QFETCH(int, way);

    QGuiApplication::clipboard()->setText(QStringLiteral("x1 y"));
    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    if (way == CtrlV) {
        QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == ShiftInsert) {
        QTest::keyClick(m_field, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, m_field->rect().center(),
                                m_field->mapToGlobal(m_field->rect().center()));
        QApplication::sendEvent(m_field, &event);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        }
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    }
    QCOMPARE(m_field->text(), QStringLiteral("x1 y"));
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::noLengthLimit()
{
    const QString longText(100'000, u'7');
    pasteOver(longText);
    QCOMPARE(m_field->text().size(), 100'000);
    QTest::keyClick(m_field, Qt::Key_End);
    QTest::keyClicks(m_field, "1");
    QCOMPARE(m_field->text().size(), 100'001);
    QCOMPARE(m_field->value(), 0);
}

void tst_QtIntegerSpinField::stepKeys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("after");

    QTest::newRow("up") << "0" << Qt::Key_Up << "1";
    QTest::newRow("down") << "0" << Qt::Key_Down << "-1";
    QTest::newRow("up wraps from the largest") << "2147483647" << Qt::Key_Up << "-2147483648";
    QTest::newRow("down wraps from the smallest") << "-2147483648" << Qt::Key_Down << "2147483647";
    QTest::newRow("text with no value steps up from 0") << "abc" << Qt::Key_Up << "1";
    QTest::newRow("text with no value steps down from 0") << "abc" << Qt::Key_Down << "-1";
    QTest::newRow("out of range steps from 0") << "2147483648" << Qt::Key_Up << "1";
    QTest::newRow("hex is written back as decimal") << "$FF" << Qt::Key_Up << "256";
    QTest::newRow("leading blanks go") << "  5" << Qt::Key_Down << "4";
}

void tst_QtIntegerSpinField::stepKeys()
{
    QFETCH(QString, before);
    QFETCH(Qt::Key, key);
    QFETCH(QString, after);

    pasteOver(before);
    QTest::keyClick(m_field, key);
    QCOMPARE(m_field->text(), after);
    QVERIFY(m_window->keysReceived.isEmpty());
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_beeps->count(), 0);
}

void tst_QtIntegerSpinField::typingGoesOnAfterAWrittenText_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("typedAfter");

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
    QCOMPARE(up->focusPolicy(), Qt::NoFocus);
    QCOMPARE(down->focusPolicy(), Qt::NoFocus);

    QVERIFY(up->isVisible());
    QVERIFY(down->isVisible());
    QCOMPARE(up->x(), down->x());
    QVERIFY(up->geometry().bottom() < down->geometry().top());
    QVERIFY(up->height() > 0 && down->height() > 0);
    QVERIFY(m_field->rect().contains(up->geometry()));
    QVERIFY(m_field->rect().contains(down->geometry()));
    QVERIFY(up->geometry().right() >= m_field->width() - 5);

    // The text ends to the left of the arrows, however long it is.
    pasteOver(QString(50, u'8'));
    QTest::keyClick(m_field, Qt::Key_End);
    m_field->repaint(); // the line edit scrolls its text while painting
    const QRect cursor = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(
        cursor.center().x() < up->x(),
        qPrintable(
            QStringLiteral("cursor at %1, arrows at %2").arg(cursor.center().x()).arg(up->x())));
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
    QCOMPARE(m_field->text(), before);

    QTest::mouseRelease(arrow, Qt::LeftButton, {},
                        releaseOver ? arrow->rect().center() : outside(arrow));
    QCOMPARE(m_field->text(), after);
    QVERIFY(m_field->hasFocus());
    QVERIFY(!arrow->hasFocus());
}

void tst_QtIntegerSpinField::arrowPressThatBringsTheFocusSelects()
{
    // A real press: the application gives the field a mouse focus first.
    pasteOver(QStringLiteral("17"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    QTest::mousePress(m_field->upButton(), Qt::LeftButton);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), QStringLiteral("17"));
    QTest::mouseRelease(m_field->upButton(), Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("18"));

    // A press on the text area after that places the cursor as usual.
    m_window->other->setFocus(Qt::OtherFocusReason);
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
    QVERIFY(!m_field->hasSelectedText());
    QTest::mouseRelease(m_field->upButton(), Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("18"));
}

void tst_QtIntegerSpinField::heldArrowRepeats()
{
    auto *timer = m_field->findChild<QTimer *>(QStringLiteral("repeatTimer"));
    QVERIFY(timer);
    QToolButton *up = m_field->upButton();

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
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("1"));
    // The clock started before the press, so the first step cannot be stamped before 400 ms.
    QVERIFY2(stamps.at(0) >= 400, qPrintable(QString::number(stamps.at(0))));
    QCOMPARE(timer->interval(), 100);

    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("2"));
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
    QTest::mouseRelease(m_field->downButton(), Qt::LeftButton, {}, outside(m_field->downButton()));
    QCOMPARE(m_field->text(), QStringLiteral("2"));
    QVERIFY(!timer->isActive());
}

void tst_QtIntegerSpinField::secondPressOfADoubleClickRepeats()
{
    auto *timer = m_field->findChild<QTimer *>(QStringLiteral("repeatTimer"));
    QVERIFY(timer);
    QToolButton *up = m_field->upButton();

    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(m_field->text(), QStringLiteral("1"));

    // The window system reports a second press soon after the first as a double-click, and
    // not as a press: held, it repeats all the same.
    QElapsedTimer clock;
    clock.start();
    QMouseEvent second(QEvent::MouseButtonDblClick, up->rect().center(),
                       up->mapToGlobal(up->rect().center()), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(up, &second);
    QVERIFY(up->isDown());
    QCOMPARE(m_field->text(), QStringLiteral("1"));
    QList<qint64> stamps;
    connect(timer, &QTimer::timeout, this, [&] { stamps.append(clock.elapsed()); });
    QTRY_COMPARE_WITH_TIMEOUT(m_field->text(), QStringLiteral("2"), 10'000);
    QVERIFY2(stamps.at(0) >= 400, qPrintable(QString::number(stamps.at(0))));

    QTest::mouseRelease(up, Qt::LeftButton);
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
    QVERIFY(!up->isDown());
    QVERIFY(fired.wait(10'000));
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("0"));

    QTest::mouseMove(up, up->rect().center());
    QVERIFY(up->isDown());
    QVERIFY(fired.wait(10'000));
    QCOMPARE(m_field->text(), QStringLiteral("1"));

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
    QTest::newRow("mouse press on the text") << Qt::MouseFocusReason << false;
}

void tst_QtIntegerSpinField::focusSelection()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selected);

    pasteOver(QStringLiteral("123"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!m_field->hasSelectedText());
    m_field->setFocus(reason);
    QVERIFY(m_field->hasFocus());
    QCOMPARE(m_field->selectedText(), selected ? QStringLiteral("123") : QString());
}

void tst_QtIntegerSpinField::focusFromKeysAndMouse_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("selected");

    QTest::newRow("backtab from the next field") << int(BacktabFromNext) << true;
    QTest::newRow("tab round the window") << int(TabRound) << true;
    QTest::newRow("label shortcut") << int(LabelShortcut) << true;
    QTest::newRow("click on the text") << int(ClickOnText) << false;
    // The press on the text is over once handled: a later focus from an arrow selects again.
    QTest::newRow("arrow press after a click on the text") << int(ArrowAfterAClickOnText) << true;
}

void tst_QtIntegerSpinField::focusFromKeysAndMouse()
{
    QFETCH(int, way);
    QFETCH(bool, selected);

    pasteOver(QStringLiteral("123"));
    m_window->other->setFocus(Qt::OtherFocusReason);
    switch (way) {
    case BacktabFromNext:
        QTest::keyClick(m_window->other, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case TabRound:
        QTest::keyClick(m_window->other, Qt::Key_Tab);
        break;
    case LabelShortcut:
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
        break;
    case ArrowAfterAClickOnText:
        QTest::mouseClick(m_field, Qt::LeftButton, {}, QPoint(3, m_field->height() / 2));
        QVERIFY(!m_field->hasSelectedText());
        m_window->other->setFocus(Qt::OtherFocusReason);
        // Released off the arrow, so that no step rewrites the text.
        QTest::mousePress(m_field->upButton(), Qt::LeftButton);
        QTest::mouseRelease(m_field->upButton(), Qt::LeftButton, {}, outside(m_field->upButton()));
        break;
    default:
        QTest::mouseClick(m_field, Qt::LeftButton, {}, QPoint(3, m_field->height() / 2));
        break;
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
    QTest::keyClick(m_field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_field->selectedText(), QStringLiteral("45"));

    FocusReasons reasons(m_field);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, m_field->rect().center(),
                            m_field->mapToGlobal(m_field->rect().center()));
    QApplication::sendEvent(m_field, &event);
    QWidget *menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    menu->close();
    QTRY_VERIFY(m_field->hasFocus());
    const QList<QPair<QEvent::Type, Qt::FocusReason>> expected {
        { QEvent::FocusOut, Qt::PopupFocusReason }, { QEvent::FocusIn, Qt::PopupFocusReason }
    };
    QCOMPARE(reasons.events, expected);
    QCOMPARE(m_field->selectedText(), QStringLiteral("45"));
    QCOMPARE(m_field->text(), QStringLiteral("12345"));
}

void tst_QtIntegerSpinField::focusOutLeavesTextUnchanged_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("letters") << "abc";
    QTest::newRow("leading blank") << " 42";
    QTest::newRow("empty") << "";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("out of range") << "2147483648";
    QTest::newRow("hex") << "$2A";
    QTest::newRow("leading zeros") << "007";
}

void tst_QtIntegerSpinField::focusOutLeavesTextUnchanged()
{
    QFETCH(QString, text);

    pasteOver(text);
    QTest::keyClick(m_field, Qt::Key_Tab);
    QVERIFY(!m_field->hasFocus());
    QCOMPARE(m_field->text(), text);
}

QTEST_MAIN(tst_QtIntegerSpinField)
#include "tst_integerspinfield.moc"
