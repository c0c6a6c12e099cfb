// The rows of tests/widgets/rows replayed against the program's window as Qt shows it, with
// QTest's key events sent to the widget that has the focus.
#include "ui/Unit1.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtPeers.h"

#include "tests/reference/ReferenceFieldText.h"
#include "tests/support/ApplicationTestMain.h"
#include "tests/support/BeepCounter.h"
#include "tests/widgets/rows/CaptionForm.h"
#include "tests/widgets/rows/FieldRows.h"
#include "tests/widgets/rows/FormKeyRows.h"
#include "tests/widgets/rows/TabOrderForm.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The length is passed explicitly, so text with a null character inside it is converted whole. The
// cast is needed because the string's size is unsigned and Qt's is signed.
QString toQString(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Each modifier bit is tested on its own, so Shift and Ctrl together give both Qt flags. The
// keypad flag has no counterpart here; replay adds it.
Qt::KeyboardModifiers toQt(unsigned modifiers)
{
    Qt::KeyboardModifiers qt;
    qt.setFlag(Qt::ShiftModifier, (modifiers & Rows::Shift) != 0);
    qt.setFlag(Qt::ControlModifier, (modifiers & Rows::Ctrl) != 0);
    qt.setFlag(Qt::AltModifier, (modifiers & Rows::Alt) != 0);
    qt.setFlag(Qt::MetaModifier, (modifiers & Rows::Meta) != 0);
    return qt;
}

// Character has no fixed Qt key: it leaves the switch, yields Key_unknown, and replay then works
// out the key from the character itself. There is no default branch, so a compiler can warn when a
// new key is added without a case.
Qt::Key toQt(Rows::Key key)
{
    switch (key) {
    case Rows::Key::Return:
        return Qt::Key_Return;
    case Rows::Key::KeypadEnter:
        return Qt::Key_Enter;
    case Rows::Key::Backspace:
        return Qt::Key_Backspace;
    case Rows::Key::Delete:
        return Qt::Key_Delete;
    case Rows::Key::Escape:
        return Qt::Key_Escape;
    case Rows::Key::Home:
        return Qt::Key_Home;
    case Rows::Key::End:
        return Qt::Key_End;
    case Rows::Key::Left:
        return Qt::Key_Left;
    case Rows::Key::Right:
        return Qt::Key_Right;
    case Rows::Key::Up:
        return Qt::Key_Up;
    case Rows::Key::Down:
        return Qt::Key_Down;
    case Rows::Key::Tab:
        return Qt::Key_Tab;
    case Rows::Key::Space:
        return Qt::Key_Space;
    case Rows::Key::Insert:
        return Qt::Key_Insert;
    case Rows::Key::Menu:
        return Qt::Key_Menu;
    case Rows::Key::Character:
        break;
    }
    return Qt::Key_unknown;
}

// Sends the input to whichever widget has the focus, as the keyboard does; a click or a press
// to the control of its name in the active window, where the mouse is.
void replay(const Rows::Input &input)
{
    // An input that names a control needs an active window, since the control is looked up there
    // by its object name. QVERIFY returns only from replay: the row is marked as failed, but the
    // calling test carries on.
    if (input.control != nullptr) {
        QWidget *window = QApplication::activeWindow();
        QVERIFY(window);
        auto *control = window->findChild<QWidget *>(QLatin1String(input.control));
        QVERIFY(control);
        if (input.kind == Rows::Input::Kind::Click) {
            // Three pixels from the left edge, at half height: in a field this is near the start
            // of the text, which focusSelection relies on when it checks the caret.
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, control->height() / 2));
        } else if (input.kind == Rows::Input::Kind::Focus) {
            control->setFocus(Qt::OtherFocusReason);
        } else {
            auto *field = qobject_cast<QtIntegerSpinField *>(control);
            QVERIFY(field);
            // The points are in the arrow button's own coordinates, and x() is its offset in its
            // parent. With the button at 80, the release is at -100, which is 20 pixels left of
            // the parent's edge.
            QToolButton *up = field->upButton();
            QTest::mousePress(up, Qt::LeftButton);
            // Released away from the arrow, so that no step rewrites the text.
            QTest::mouseRelease(up, Qt::LeftButton, {}, QPoint(-up->x() - 20, up->height() / 2));
        }
        return;
    }
    // Read anew for each input, because the input before it may have moved the focus.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (input.kind == Rows::Input::Kind::Type) {
        const QString text = toQString(input.text);
        // ASCII goes out as ordinary key clicks, and anything above it as an event that carries
        // the text. For "1" followed by a surrogate pair the size is 3: index 0 is a click, index
        // 1 takes two units with mid(1, 2), and the loop ends at 3. A high surrogate at the very
        // end is sent alone.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).unicode() < 0x80) {
                QTest::keyClick(focus, static_cast<char>(text.at(i).unicode()));
                continue;
            }
            // A surrogate pair is one character, in one event.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            // The loop's own increment covers one unit, so only the second half of a pair is
            // skipped here; without this it would be sent again as a character.
            i += length - 1;
        }
        return;
    }
    Qt::KeyboardModifiers modifiers = toQt(input.modifiers);
    Qt::Key key = toQt(input.key);
    // Qt's codes for Latin letters are those of the capitals, so u'v' becomes 0x56, which is
    // Key_V. Whether Shift is held is told by the modifiers alone.
    if (input.key == Rows::Key::Character)
        key = Qt::Key(QChar(input.character).toUpper().unicode());
    if (input.key == Rows::Key::KeypadEnter)
        modifiers |= Qt::KeypadModifier;
    // Qt turns Shift+Tab into Backtab, as a keyboard does.
    if (input.key == Rows::Key::Tab && (input.modifiers & Rows::Shift) != 0)
        key = Qt::Key_Backtab;
    QTest::keyClick(focus, key, modifiers);
}

// Whether the field is to keep the input to itself: typing, and Enter, which it drops.
bool staysInTheField(const Rows::Input &input)
{
    // The modifiers are not looked at, so Enter with Shift held counts as well. Other keys, such
    // as Escape, may go on to the form without failing the row.
    return input.kind == Rows::Input::Kind::Type || input.key == Rows::Key::Return
        || input.key == Rows::Key::KeypadEnter;
}

// Records the keys that reach the form itself: a key a field passes on arrives here.
class KeysOnTheForm : public QObject
{
public:
    // Qt drops an event filter when the filter object is destroyed, so a recorder local to a test
    // stops listening when that test returns, before cleanup destroys the form.
    explicit KeysOnTheForm(QWidget *form) : m_form(form) { form->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::KeyPress) {
            // QTest presses the modifiers on their own first; those pass on.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt
                && key != Qt::Key_Meta)
                keys.append(key);
        }
        // The event is only observed: returning true would keep the key from the form and change
        // the behaviour under test.
        return false;
    }

private:
    QWidget *m_form;
};

// Shows the removal and disabled rows' form, active, with the focus on from.
void showWithFocusOn(TabOrderForm &form, const char *from)
{
    // The window must be active first, as QApplication reports a focus widget only for the active
    // window. A failed check leaves only this helper, so callers have to ask
    // QTest::currentTestFailed() before going on.
    QtForm *window = widgetOf(form);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget *focus = widgetOf(*form.button(from));
    focus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

// Tabs to the control of that name, as a user would.
void tabTo(const char *name)
{
    // No Tab is sent when the focus is already there. The limit of five turns a name that Tab
    // never reaches into a failed comparison instead of an endless loop.
    for (int round = 0; round < 5 && QApplication::focusWidget()->objectName() != name; ++round)
        replay(Rows::press(Rows::Key::Tab));
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(name));
}

// Ergebnis shows this before each row: any calculation writes a number over it.
const QString notCalculated = u"(nichts)"_s;

template<typename Row>
void addRows(const std::vector<Row> &rows)
{
    // The test data holds just the index into the row list, so the row types need not be known to
    // Qt's meta-type system. Rows outside the Qt lane are skipped but the numbering is kept: if
    // row 1 of three is left out, the data holds 0 and 2, and at() still finds the right row.
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if ((rows[i].lanes & Rows::QtLane) != 0)
            QTest::newRow(rows[i].name) << static_cast<int>(i);
    }
}

} // namespace

// Replays the shared row tables against a real window, one fresh TForm1 for each data row. Every
// _data slot lists row indices, and the test of the same name looks its row up again, sends the
// inputs through replay and compares texts, focus and beeps. init leaves the focus on Zahl_a and a
// marker text in Ergebnis, and the tests depend on both. Captions, removal and disabled open a
// further form of their own, which then has to become the active window.
class tst_Rows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typing_data() { addRows(Rows::typingRows()); }
    void typing();
    void pasting_data() { addRows(Rows::pasteRows()); }
    void pasting();
    void stepping_data() { addRows(Rows::stepRows()); }
    void stepping();
    void tabOrder_data() { addRows(Rows::tabRows()); }
    void tabOrder();
    void buttonKeys_data() { addRows(Rows::buttonKeyRows()); }
    void buttonKeys();
    void focusSelection_data() { addRows(Rows::focusRows()); }
    void focusSelection();
    void focusOut_data() { addRows(Rows::focusOutRows()); }
    void focusOut();
    void captions_data() { addRows(Rows::captionRows()); }
    void captions();
    void removal_data() { addRows(Rows::removalRows()); }
    void removal();
    void disabled_data() { addRows(Rows::disabledRows()); }
    void disabled();

private:
    QtIntegerSpinField *field(const char *name) const
    {
        // Null when the window has no spin field of that name. focusSelection, which takes the
        // name from its row, checks for that.
        return widgetOf(*m_form)->findChild<QtIntegerSpinField *>(QLatin1String(name));
    }
    void checkNothingCalculated() const;
    // The form rows' start: the operands in the fields, nothing calculated.
    void enterOperands() const;
    void checkOperandsKept(bool calculated) const;

    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<BeepCounter> m_beeps;
};

void tst_Rows::init()
{
    // Default locale and clipboard belong to the whole process, so what an earlier row left there
    // would otherwise leak into this one.
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
    m_form = std::make_unique<TForm1>();
    QtForm *form = widgetOf(*m_form);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Typing, pasting and stepping send their keys without setting the focus first, so a row may
    // start only once Zahl_a has it.
    QTRY_COMPARE(QApplication::focusWidget(), field("Zahl_a"));
    field("Ergebnis")->setText(notCalculated);
    m_beeps = std::make_unique<BeepCounter>();
}

void tst_Rows::cleanup()
{
    // cleanup runs after a failed row too, so the counter, the form and the locale are put back
    // whatever the outcome.
    m_beeps.reset();
    m_form.reset();
    QLocale::setDefault(QLocale::c());
}

void tst_Rows::checkNothingCalculated() const
{
    QCOMPARE(field("Ergebnis")->text(), notCalculated);
}

void tst_Rows::typing()
{
    QFETCH(int, row);
    const Rows::TypingRow &typing = Rows::typingRows().at(static_cast<std::size_t>(row));

    // The window is already open when the locale changes, so the field meets the new separator
    // while in use. German writes the decimal separator as a comma.
    QLocale::setDefault(typing.separator == u',' ? QLocale(QLocale::German, QLocale::Germany)
                                                 : QLocale::c());
    QtIntegerSpinField *zahlA = field("Zahl_a");
    zahlA->setText(toQString(typing.before));
    // Decides whether the first typed character replaces the text or follows it: with "12" in the
    // field, an accepted 3 gives "3" when all is selected and "123" when the caret is at the end.
    if (typing.start == Rows::Start::AllSelected)
        zahlA->selectAll();
    else
        zahlA->end(false);
    QSignalSpy returnPressed(zahlA, &QLineEdit::returnPressed);
    QSignalSpy editingFinished(zahlA, &QLineEdit::editingFinished);
    KeysOnTheForm passedOn(widgetOf(*m_form));

    for (const Rows::Input &input : typing.input) {
        // Cleared before every input, so that a key which rightly went on to the form, sent
        // earlier in the row, is not held against a later one.
        passedOn.keys.clear();
        replay(input);
        if (staysInTheField(input))
            QVERIFY2(passedOn.keys.isEmpty(), "a key went on from the field to the form");
    }

    QCOMPARE(zahlA->text(), toQString(typing.after));
    QCOMPARE(m_beeps->count(), typing.beeps);
    // The expected value is worked out from the expected text by the reference, not by the field.
    // Text without a value has to read as 0.
    QCOMPARE(zahlA->value(), referenceFieldValue(typing.after).value_or(0));
    QCOMPARE(QApplication::focusWidget(), zahlA);
    // QLineEdit normally emits both signals on Enter, so counts of zero show that Enter was
    // dropped inside the field.
    QCOMPARE(returnPressed.count(), 0);
    QCOMPARE(editingFinished.count(), 0);
    checkNothingCalculated();
}

void tst_Rows::pasting()
{
    QFETCH(int, row);
    const Rows::PasteRow &paste = Rows::pasteRows().at(static_cast<std::size_t>(row));

    QtIntegerSpinField *zahlA = field("Zahl_a");
    // The paste is to replace the whole text. Without the selection left by init, the clipboard
    // would be inserted into the old text and the expected result would not match.
    QVERIFY(zahlA->hasSelectedText());
    QGuiApplication::clipboard()->setText(toQString(paste.clipboard));
    switch (paste.way) {
    case Rows::PasteWay::CtrlV:
        replay(Rows::press(u'v', Rows::Ctrl));
        break;
    case Rows::PasteWay::ShiftInsert:
        replay(Rows::press(Rows::Key::Insert, Rows::Shift));
        break;
    case Rows::PasteWay::ContextMenu: {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, zahlA->rect().center(),
                                zahlA->mapToGlobal(zahlA->rect().center()));
        // sendEvent delivers the event before it returns, so the menu has to be open as a popup by
        // the next line.
        QApplication::sendEvent(zahlA, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *pasteAction = nullptr;
        for (QAction *action : menu->actions()) {
            // Compared by its beginning because QLineEdit puts the shortcut after the caption in
            // the same text.
            if (action->text().startsWith(QLatin1String("&Paste")))
                pasteAction = action;
        }
        QVERIFY(pasteAction);
        pasteAction->trigger();
        // Triggering the action from code does not close the menu, and an open popup would go on
        // taking input.
        menu->close();
        break;
    }
    }

    QCOMPARE(zahlA->text(), toQString(paste.text));
    QCOMPARE(zahlA->value(), paste.value);
    QCOMPARE(m_beeps->count(), 0);
    checkNothingCalculated();
}

void tst_Rows::stepping()
{
    QFETCH(int, row);
    const Rows::StepRow &step = Rows::stepRows().at(static_cast<std::size_t>(row));

    QtIntegerSpinField *zahlA = field("Zahl_a");
    zahlA->setText(toQString(step.before));
    KeysOnTheForm passedOn(widgetOf(*m_form));
    replay(step.key);
    QVERIFY2(passedOn.keys.isEmpty(), "the arrow key went on from the field to the form");
    QCOMPARE(zahlA->text(), toQString(step.after));
    QCOMPARE(QApplication::focusWidget(), zahlA);
    // Stepping must be silent for every row, whereas typing rows each state their own number of
    // beeps.
    QCOMPARE(m_beeps->count(), 0);
    checkNothingCalculated();
}

void tst_Rows::enterOperands() const
{
    field("Zahl_a")->setText(u"12"_s);
    field("Zahl_b")->setText(u"-18"_s);
}

void tst_Rows::checkOperandsKept(bool calculated) const
{
    QCOMPARE(field("Zahl_a")->text(), u"12"_s);
    QCOMPARE(field("Zahl_b")->text(), u"-18"_s);
    // For 12 and -18 the largest common divisor is 6, and the window is expected to show it with a
    // minus sign. The marker text staying in place means that no calculation ran.
    QCOMPARE(field("Ergebnis")->text(), calculated ? u"-6"_s : notCalculated);
    QCOMPARE(m_beeps->count(), 0);
    QVERIFY(widgetOf(*m_form)->isVisible());
}

void tst_Rows::tabOrder()
{
    QFETCH(int, row);
    const Rows::TabRow &tab = Rows::tabRows().at(static_cast<std::size_t>(row));

    enterOperands();
    for (const char *expected : tab.visited) {
        replay(Rows::press(Rows::Key::Tab, tab.modifiers));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(expected));
    }
    // Passing over the buttons with Tab must not set off a calculation.
    checkOperandsKept(false);
}

void tst_Rows::buttonKeys()
{
    QFETCH(int, row);
    const Rows::ButtonKeyRow &key = Rows::buttonKeyRows().at(static_cast<std::size_t>(row));

    enterOperands();
    // The operands are already in place, so a key that calculates shows -6 and any other leaves
    // the marker.
    tabTo(key.from);
    replay(key.key);
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(key.focus));
    checkOperandsKept(key.calculates);
}

void tst_Rows::focusSelection()
{
    QFETCH(int, row);
    const Rows::FocusRow &focus = Rows::focusRows().at(static_cast<std::size_t>(row));

    QtIntegerSpinField *focused = field(focus.field);
    QVERIFY(focused);
    focused->setText(u"1234"_s);
    tabTo(focus.from);
    QCOMPARE(focused->text(), u"1234"_s);
    // Makes sure that a selection found after the way back was made by that way, and is not left
    // over from before.
    QVERIFY(!focused->hasSelectedText());
    for (const Rows::Input &input : focus.way)
        replay(input);
    QCOMPARE(QApplication::focusWidget(), focused);
    if (focus.selected) {
        QCOMPARE(focused->selectedText(), u"1234"_s);
    } else {
        QVERIFY(!focused->hasSelectedText());
        // setText puts the caret behind the last character, at 4 for "1234", so a smaller position
        // shows that the press moved it.
        QVERIFY2(focused->cursorPosition() < 4, "the caret where the press was");
    }
}

void tst_Rows::focusOut()
{
    QFETCH(int, row);
    const Rows::FocusOutRow &focusOut = Rows::focusOutRows().at(static_cast<std::size_t>(row));

    QtIntegerSpinField *zahlA = field("Zahl_a");
    zahlA->setText(toQString(focusOut.text));
    replay(Rows::press(Rows::Key::Tab));
    QCOMPARE(QApplication::focusWidget(), field("Zahl_b"));
    // Leaving the field must not tidy, complete or clear what it holds.
    QCOMPARE(zahlA->text(), toQString(focusOut.text));
    checkNothingCalculated();
}

void tst_Rows::captions()
{
    QFETCH(int, row);
    const Rows::CaptionRow &caption = Rows::captionRows().at(static_cast<std::size_t>(row));

    CaptionForm form(caption.caption);
    QtForm *window = widgetOf(form);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QtPushButton *button = widgetOf(*form.button);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    // The text as the button shows it, and as a screen reader reads it, marks taken out.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    // Qt takes a single ampersand in a button's text as a shortcut mark and removes it from the
    // accessible name. A caption "A&B" is therefore read back whole only if the button was given
    // "A&&B".
    QCOMPARE(accessible->text(QAccessible::Name), toQString(caption.caption));
    replay(caption.key);
    // No character of the caption may act as a shortcut, so the row's key must not click the
    // button.
    QCOMPARE(form.clicks, 0);
    QCOMPARE(QApplication::focusWidget(), button);
}

void tst_Rows::removal()
{
    QFETCH(int, row);
    const Rows::RemovalRow &removal = Rows::removalRows().at(static_cast<std::size_t>(row));

    TabOrderForm form;
    showWithFocusOn(form, removal.from);
    if (QTest::currentTestFailed())
        return;
    QtForm *window = widgetOf(form);
    PushButton *eins = form.eins;
    PushButton *drei = form.drei;
    form.removeZwei();
    QCOMPARE(form.tabOrder(), (std::vector<Control *> { eins, drei }));
    // Checked without returning to the event loop, so the widget must have left the window by the
    // time removeZwei returns, not at some later deletion.
    QVERIFY(!window->findChild<QWidget *>(u"Zwei"_s));
    replay(removal.key);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(removal.focus));
}

void tst_Rows::disabled()
{
    QFETCH(int, row);
    const Rows::DisabledRow &disabled = Rows::disabledRows().at(static_cast<std::size_t>(row));

    TabOrderForm form;
    showWithFocusOn(form, disabled.from);
    if (QTest::currentTestFailed())
        return;
    // Disabled at the Qt widget and not through the form, after the focus has been placed.
    widgetOf(*form.zwei)->setEnabled(false);
    replay(disabled.key);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(disabled.focus));
    // A disabled control keeps its place in the tab order: all three are still listed, and only
    // the focus passes it by.
    QCOMPARE(form.tabOrder().size(), std::size_t { 3 });
}

GGT_APPLICATION_TEST_MAIN(tst_Rows)

#include "tst_rows.moc"
