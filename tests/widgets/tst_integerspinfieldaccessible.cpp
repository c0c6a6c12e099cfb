/*
 * Edits the field through its accessible interfaces and reads the outcome from the widget, and
 * types or selects in the widget and reads the outcome from the interfaces. init() builds a shown
 * window with a new field, whose text starts as "0", before each test function or data row, and
 * cleanup() destroys both, so no row sees another's edits. Functions ending in _data() supply the
 * rows that the test of the same name fetches. The geometry tests rely on the window being on
 * screen and on the field size set in init().
 */
#include "widgets/qt/QtAccessibility.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtIntegerSpinFieldAccessible.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <memory>

// The field as assistive technology sees it, through the same interfaces the AT-SPI bridge
// calls: role, value, text, edits and actions.
class tst_IntegerSpinFieldAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void isANamedEditableSpinBox();
    void valueFollowsTheFieldsReadingRules_data();
    void valueFollowsTheFieldsReadingRules();
    void settingTheValueWritesIt_data();
    void settingTheValueWritesIt();
    void editsAreNotFiltered();
    void actionsStepAndWrap();
    void selectionAndCursorFollowTheField();
    void characterRectsMatchWhereTheTextIs();
    void characterRectsFollowTheScrolledText();

private:
    // Asks Qt again at each call. Qt keeps ownership of the result, so callers do not delete it,
    // and it is usable only while the field lives.
    QAccessibleInterface *accessible() const;

    // Owns the field through Qt's parent relation.
    std::unique_ptr<QWidget> m_window;
    // Not owning: it dangles between cleanup() and the next init().
    QtIntegerSpinField *m_field = nullptr;
};

void tst_IntegerSpinFieldAccessible::initTestCase()
{
    // Every field calls it again as it is made: further calls must leave the field's spin box
    // interface in place, which the tests below look at.
    Accessibility::install();
    Accessibility::install();
}

void tst_IntegerSpinFieldAccessible::init()
{
    // Keeps the machine's own locale from affecting how numbers are read and written.
    QLocale::setDefault(QLocale::c());
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    m_field = new QtIntegerSpinField(m_window.get());
    m_field->setGeometry(10, 10, 177, 43);
    m_field->setAccessibleName(QStringLiteral("Zahl a"));
    m_window->show();
    // The tests compare screen positions and send keys, so the window must be up first; if this
    // fails, Qt Test does not run the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_IntegerSpinFieldAccessible::cleanup()
{
    m_window.reset();
}

QAccessibleInterface *tst_IntegerSpinFieldAccessible::accessible() const
{
    return QAccessible::queryAccessibleInterface(m_field);
}

void tst_IntegerSpinFieldAccessible::isANamedEditableSpinBox()
{
    QAccessibleInterface *iface = accessible();
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Zahl a"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("0"));
    QVERIFY(iface->state().editable);
    QVERIFY(iface->state().focusable);
    QVERIFY(!iface->state().readOnly);
    QVERIFY(iface->valueInterface() != nullptr);
    QVERIFY(iface->textInterface() != nullptr);
    QVERIFY(iface->editableTextInterface() != nullptr);
    // Compared as 64-bit values, so a bound outside the int range would show up instead of being
    // cut to fit.
    QCOMPARE(iface->valueInterface()->minimumValue().toLongLong(), -2147483648LL);
    QCOMPARE(iface->valueInterface()->maximumValue().toLongLong(), 2147483647LL);

    // Read-only must both clear the state and block the write: the 5 sent below leaves the text at
    // "0".
    m_field->setReadOnly(true);
    QVERIFY(!iface->state().editable);
    iface->valueInterface()->setCurrentValue(5);
    QCOMPARE(m_field->text(), QStringLiteral("0"));
}

// The text stays as entered even when it is no number, so each row gives the text and the value
// read from it separately. "$2A" is 2 * 16 + 10 = 42.
void tst_IntegerSpinFieldAccessible::valueFollowsTheFieldsReadingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "-18" << -18;
    QTest::newRow("hexadecimal") << "$2A" << 42;
    QTest::newRow("no number reads as 0") << "abc" << 0;
    // Only a blank at the end spoils the number: editsAreNotFiltered() has " 7" read as 7.
    QTest::newRow("trailing blank reads as 0") << "42 " << 0;
}

void tst_IntegerSpinFieldAccessible::valueFollowsTheFieldsReadingRules()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The end offset is exclusive: 0 to 1 covers the single "0" a new field holds.
    accessible()->editableTextInterface()->replaceText(0, 1, text);
    QCOMPARE(m_field->text(), text);
    QCOMPARE(accessible()->valueInterface()->currentValue().toInt(), value);
    // The accessible value text is what the field shows, "$2A" and not "42".
    QCOMPARE(accessible()->text(QAccessible::Value), text);
    QCOMPARE(accessible()->textInterface()->characterCount(), text.size());
    QCOMPARE(accessible()->textInterface()->text(0, int(text.size())), text);
}

void tst_IntegerSpinFieldAccessible::settingTheValueWritesIt_data()
{
    // A QVariant column lets the rows pass an integer, a double or a string, as a caller of
    // setCurrentValue() may.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QVariant(12) << "12";
    QTest::newRow("lowest") << QVariant(-2147483648.0) << "-2147483648";
    QTest::newRow("fraction rounds") << QVariant(12.6) << "13";
    // Converting 1e12 straight to int would be undefined, so the row needs the value limited
    // before it is converted.
    QTest::newRow("beyond the range takes its end") << QVariant(1e12) << "2147483647";
    QTest::newRow("below the range takes its end") << QVariant(-1e12) << "-2147483648";
    // The expected "0" is the text of a new field, left untouched.
    QTest::newRow("no number changes nothing") << QVariant(QStringLiteral("x")) << "0";
}

void tst_IntegerSpinFieldAccessible::settingTheValueWritesIt()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    accessible()->valueInterface()->setCurrentValue(value);
    QCOMPARE(m_field->text(), text);
}

void tst_IntegerSpinFieldAccessible::editsAreNotFiltered()
{
    QAccessibleEditableTextInterface *edit = accessible()->editableTextInterface();
    // Puts the cursor behind the initial "0", so the typed digits follow it and the leading zero
    // stays.
    QTest::keyClick(m_field, Qt::Key_End);
    QTest::keyClicks(m_field, "12");
    QCOMPARE(m_field->text(), QStringLiteral("012"));

    edit->insertText(0, QStringLiteral("x"));
    QCOMPARE(m_field->text(), QStringLiteral("x012"));
    // Removes offsets 0 and 1, the "x" and the "0".
    edit->deleteText(0, 2);
    QCOMPARE(m_field->text(), QStringLiteral("12"));
    // All 32 bits set read as the signed value -1, not as a number too large.
    edit->replaceText(0, 2, QStringLiteral("$FFFFFFFF"));
    QCOMPARE(accessible()->valueInterface()->currentValue().toInt(), -1);
    // The start, 5, lies within the nine characters and only the end does not; the edit is dropped
    // whole, not shortened to fit.
    edit->replaceText(5, 99, QStringLiteral("1")); // beyond the text: refused
    QCOMPARE(m_field->text(), QStringLiteral("$FFFFFFFF"));
    accessible()->setText(QAccessible::Value, QStringLiteral(" 7"));
    QCOMPARE(m_field->value(), 7);
}

void tst_IntegerSpinFieldAccessible::actionsStepAndWrap()
{
    QAccessibleActionInterface *actions = accessible()->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));

    // Starts at the highest value, so one step up must wrap to the lowest and one step down must
    // wrap back.
    accessible()->valueInterface()->setCurrentValue(2147483647);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(m_field->text(), QStringLiteral("-2147483648"));
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(m_field->text(), QStringLiteral("2147483647"));
}

void tst_IntegerSpinFieldAccessible::selectionAndCursorFollowTheField()
{
    QAccessibleTextInterface *text = accessible()->textInterface();
    accessible()->valueInterface()->setCurrentValue(12345);
    m_field->setFocus(Qt::TabFocusReason);
    m_field->selectAll();
    // Starting from -1 makes the comparisons fail if selection() writes nothing.
    int start = -1;
    int end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 5);

    // Selects offsets 1 and 2, the "23" of "12345". Typing 9 then replaces them, giving "1945"
    // with the cursor behind the 9, at 2.
    text->setSelection(0, 1, 3);
    QCOMPARE(m_field->selectedText(), QStringLiteral("23"));
    QTest::keyClick(m_field, Qt::Key_9);
    QCOMPARE(m_field->text(), QStringLiteral("1945"));
    QCOMPARE(text->cursorPosition(), 2);
    QCOMPARE(text->selectionCount(), 0);

    // Offset 4 is the end of "1945", so the next key appends.
    text->setCursorPosition(4);
    QTest::keyClick(m_field, Qt::Key_0);
    QCOMPARE(m_field->text(), QStringLiteral("19450"));
}

void tst_IntegerSpinFieldAccessible::characterRectsMatchWhereTheTextIs()
{
    QAccessibleTextInterface *text = accessible()->textInterface();
    // The lowest int has the longest decimal text, eleven characters with its sign, and all of
    // them must fit inside the field.
    accessible()->valueInterface()->setCurrentValue(std::numeric_limits<int>::min());
    // Character rectangles are in screen coordinates, so the field's own rectangle is mapped to
    // them too.
    const QRect field(m_field->mapToGlobal(QPoint(0, 0)), m_field->size());
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect rect = text->characterRect(offset);
        QVERIFY2(field.contains(rect), qPrintable(QString::number(offset)));
        // A point just inside a character's left edge lies before it.
        QCOMPARE(text->offsetAtPoint(rect.topLeft() + QPoint(1, rect.height() / 2)), offset);
    }
    // The offset just past the last character is a valid cursor position but has no character,
    // hence the empty rectangle.
    QCOMPARE(text->characterRect(text->characterCount()), QRect());
    QCOMPARE(text->offsetAtPoint(field.bottomRight() + QPoint(5, 5)), -1);
}

void tst_IntegerSpinFieldAccessible::characterRectsFollowTheScrolledText()
{
    QAccessibleTextInterface *text = accessible()->textInterface();
    // Sixty digits are far wider than the field, so with the cursor at the end the beginning is
    // scrolled out of view.
    const int count = 60;
    m_field->setText(QString(count, u'8'));
    m_field->setCursorPosition(count);
    m_field->repaint(); // the line edit scrolls its text while painting
    // Where the line edit draws its cursor, in screen coordinates: the cursor's rectangle is
    // centred on it.
    const auto cursorLine = [this] {
        const QRectF cursor = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        return qRound(m_field->mapToGlobal(QPointF(cursor.center().x(), 0)).x());
    };
    // With the cursor behind the last character, this is the right edge of the text on screen.
    const int atEnd = cursorLine();

    // The text's share of the field ends where the up button begins.
    const QRect visible(m_field->mapToGlobal(QPoint(0, 0)),
                        QSize(m_field->upButton()->x(), m_field->height()));
    const QRect last = text->characterRect(count - 1);
    QVERIFY2(visible.contains(last),
             qPrintable(QStringLiteral("last character at x %1, the field's text ends at %2")
                            .arg(last.x())
                            .arg(visible.right())));
    // Uses x + width because QRect::right() is one pixel less.
    QCOMPARE(last.x() + last.width(), atEnd);
    // The cursor moved within the view leaves the text where it is.
    m_field->setCursorPosition(count - 1);
    m_field->repaint();
    // One position back, the cursor must stand on the left edge of the last character.
    QCOMPARE(cursorLine(), last.x());
    m_field->setCursorPosition(count);
    m_field->repaint();
    QCOMPARE(cursorLine(), atEnd);

    // Every character reported in view is the one the line edit has at that point.
    int inView = 0;
    for (int offset = 0; offset < count; ++offset) {
        const QRect rect = text->characterRect(offset);
        // Characters scrolled out of view have no point in the field to ask about.
        if (!visible.contains(rect))
            continue;
        ++inView;
        QCOMPARE(text->offsetAtPoint(rect.topLeft() + QPoint(1, rect.height() / 2)), offset);
    }
    // Keeps the loop from passing without having compared anything.
    QVERIFY2(inView >= 10, qPrintable(QString::number(inView)));
}

// Supplies main() with the application object. The .moc is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(tst_IntegerSpinFieldAccessible)
#include "tst_integerspinfieldaccessible.moc"
