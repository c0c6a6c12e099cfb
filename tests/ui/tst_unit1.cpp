/*
 * Drives the TForm1 form through Qt Test the way a user would, with mouse clicks, keys and the
 * clipboard, and reads the outcome back from the widgets. init builds a new form for each test row
 * and cleanup destroys it, so no text, focus or window state passes between rows. The tests first
 * call showForm, because focus and key handling need an active window, and then fetch widgets by
 * object name through control. Expected geometry, fonts and captions come from the Layout tables,
 * while the calculation is checked with literal texts. schliessenEndsTheProgram differs: it leaves
 * m_form hidden and runs the global Form1 through Application's own event loop.
 */
#include "ui/Unit1.h"
#include "widgets/Application.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtPeers.h"
#include "widgets/qt/QtPushButton.h"

#include "tests/support/ApplicationTestMain.h"
#include "tests/support/ModalBoxes.h"
#include "tests/ui/DesignedLayout.h"

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// Qt Test finds the private slots by name. A slot ending in _data fills the table for the slot
// with the same stem, which then runs once per row, with init and cleanup around each run.
class tst_Unit1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void labelBaseline_data();
    void labelBaseline();
    void windowSettings();
    void outerSizeWithFrame();
    void outerSizeWithoutFrame();
    void buttonFace();
    void startFocus();
    void calculate_data();
    void calculate();
    void overflow_data();
    void overflow();
    void resultFieldIsOrdinary();
    void focusStaysOnButton();
    void autoScroll();
    void schliessenCloses();
    void schliessenEndsTheProgram();

private:
    // Finds a widget by object name and type together, at any depth below the form. It yields null
    // when either does not match, so a renamed control shows up here as a null pointer.
    template<typename T>
    T *control(const char *name) const
    {
        return form()->findChild<T *>(QLatin1String(name));
    }
    // The window behind the form under test.
    QtForm *form() const { return widgetOf(*m_form); }
    void showForm();
    static void enter(QtIntegerSpinField *field, const QString &text);

    // Holds the form for one row only. buttonFace replaces it midway, so pointers to its widgets
    // must not be kept across that assignment.
    std::unique_ptr<TForm1> m_form;
};

void tst_Unit1::init()
{
    // Set before the form is built, so that the number texts compared below do not depend on the
    // locale of the machine running the tests.
    QLocale::setDefault(QLocale::c());
    m_form = std::make_unique<TForm1>();
}

void tst_Unit1::cleanup()
{
    m_form.reset();
}

// Waits for activation, not merely for exposure: QApplication::focusWidget() is null while no
// window of the program is active, and startFocus and autoScroll read it directly.
void tst_Unit1::showForm()
{
    form()->show();
    QVERIFY(QTest::qWaitForWindowActive(form()));
}

// Letters and blanks are filtered from typing, so text holding them arrives the way a user
// would bring it: through the clipboard.
void tst_Unit1::enter(QtIntegerSpinField *field, const QString &text)
{
    // The click lands 10 pixels from the left edge, in the text part of the field and away from
    // its step buttons, so it gives focus without changing the value.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, field->height() / 2));
    // Selects the old text, so that what follows replaces it. Without this, 12 entered into a
    // fresh field would be joined to the 0 already there.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Digits and signs are typed, anything else is pasted: "-12" goes by keys, " 42" and "abc" by
    // the clipboard. all_of is true for an empty text, hence the separate isEmpty test, which
    // sends that case to the clipboard too.
    const bool typeable = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'-' || c == u'+'; });
    if (typeable && !text.isEmpty()) {
        QTest::keyClicks(field, text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // The field must hold the text unchanged at this point, even "2147483648", which is one more
    // than a 32-bit int can hold. Reading such text as 0 is a matter for the calculation, not for
    // the entry.
    QCOMPARE(field->text(), text);
}

void tst_Unit1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("text");

    // The labels size themselves to their text as Windows does, which gives the designed sizes:
    // Tahoma's Windows line at 27 px is 33 px high (ascent 27, descent 6). A field shows its
    // value, 0 at the start.
    for (const Layout::Control &control : Layout::controls) {
        // A control with a null text in the layout table is taken for a number field and is
        // expected to show "0". A new control without a caption would get the same expectation.
        QTest::newRow(control.name)
            << QString::fromLatin1(control.name) << designed(control.name) << control.pixelHeight
            << (control.text != nullptr ? QString::fromUtf16(control.text) : u"0"_s);
    }
}

void tst_Unit1::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(QString, text);

    showForm();
    auto *widget = form()->findChild<QWidget *>(name);
    QVERIFY(widget);
    // Mapped to the form instead of read from geometry(), which is relative to the direct parent;
    // the form has a scroll area inside it, so the two need not agree.
    QCOMPARE(QRect(widget->mapTo(form(), QPoint(0, 0)), widget->size()), geometry);

    const QFont font = widget->font();
    QCOMPARE(QFontInfo(font).family(), QString::fromUtf16(Layout::control(qPrintable(name)).face));
    QCOMPARE(font.pixelSize(), pixelSize);
    QVERIFY(!font.kerning());
    QVERIFY(!font.bold());
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());

    // The widget's real type picks the checks. What is neither label nor button must be a number
    // field, so a control of another kind fails at the QVERIFY in the last branch.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        // The designed width must equal the advance of the text in this very font, so a
        // substituted font or a changed caption shows up here.
        QCOMPARE(QFontMetrics(font).horizontalAdvance(text), geometry.width());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else if (auto *button = qobject_cast<QtPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    } else {
        auto *field = qobject_cast<QtIntegerSpinField *>(widget);
        QVERIFY(field);
        QCOMPARE(field->text(), text);
        QVERIFY(!field->isReadOnly());
    }
}

void tst_Unit1::labelBaseline_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("baseline");

    // Where Windows puts it: Tahoma's Windows ascent at 27 px below the top. Qt's own line
    // would put it at 21 (the face's typographic ascent), in a label 27 px high.
    QTest::newRow("Label1") << u"Label1"_s << 27;
    QTest::newRow("Label2") << u"Label2"_s << 27;
}

// Read from the drawing: below the baseline only descenders are inked, so the ink of a row
// drops there to a small part of the fullest row's.
void tst_Unit1::labelBaseline()
{
    QFETCH(QString, name);
    QFETCH(int, baseline);

    showForm();
    auto *label = control<QLabel>(qPrintable(name));
    QVERIFY(label);
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The bottom right pixel stands for the background, which relies on no glyph reaching that
    // corner.
    const int background = qGray(image.pixel(image.width() - 1, image.height() - 1));
    QList<int> inkPerRow;
    for (int y = 0; y < image.height(); ++y) {
        // Counts the pixels that are more than 64 grey levels darker than the background, which
        // leaves out the faint edges of smoothed glyphs. With a background of 240, only greys
        // below 176 count.
        int ink = 0;
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < background - 64 ? 1 : 0;
        inkPerRow << ink;
    }
    const int fullest = *std::max_element(inkPerRow.begin(), inkPerRow.end());
    QVERIFY(fullest > 0);
    int lastFullRow = -1;
    for (int y = 0; y < inkPerRow.size(); ++y) {
        // A row counts as full from a quarter of the fullest row's ink. If the fullest has 40 dark
        // pixels, a row with 10 still counts and one with 9 does not, which drops rows holding
        // only descenders.
        if (inkPerRow[y] * 4 >= fullest)
            lastFullRow = y;
    }
    // Rows count from 0, so the baseline distance is one more than the last full row: row 26 gives
    // 27.
    QCOMPARE(lastFullRow + 1, baseline);
}

void tst_Unit1::windowSettings()
{
    showForm();
    QCOMPARE(form()->windowTitle(), u"Form1"_s);

    const Qt::WindowFlags flags = form()->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // Both minimums must stay below 200 for the form to be shrinkable; autoScroll resizes it to
    // 300 by 200.
    QVERIFY(form()->minimumWidth() < 200 && form()->minimumHeight() < 200);
    // QWIDGETSIZE_MAX in both directions is Qt's default and means that no maximum was set.
    QCOMPARE(form()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    QCOMPARE(form()->font().pixelSize(), 11);
    QCOMPARE(form()->font().family(), u"Tahoma"_s);
}

// Qt's offscreen platform draws a frame of 2 pixels a side; with its windowFrameMargins
// setting off (tst_unit1_frameless) it draws none.
void tst_Unit1::outerSizeWithFrame()
{
    showForm();
    const QMargins frame = form()->windowHandle()->frameMargins();
    // This test and outerSizeWithoutFrame ask the opposite question of the same margins, so on a
    // given platform one of them runs and the other is skipped.
    if (frame.isNull())
        QSKIP("The platform draws no frame");
    // Retried, because the frame geometry may settle only after the window has become active. The
    // next line then needs no retry.
    QTRY_COMPARE(form()->frameGeometry(), designedFrame());
    QCOMPARE(form()->geometry(), designedFrame().marginsRemoved(frame));
}

void tst_Unit1::outerSizeWithoutFrame()
{
    showForm();
    if (!form()->windowHandle()->frameMargins().isNull())
        QSKIP("The platform draws a frame");
    QCOMPARE(form()->frameGeometry(), designedFrame());
    QCOMPARE(form()->geometry(), designedFrame());
}

void tst_Unit1::buttonFace()
{
    // A button colour unlike the window colour shows which of the two fills the client area.
    const QPalette original = QApplication::palette();
    QPalette colours = original;
    const QColor face(200, 170, 90);
    colours.setColor(QPalette::Button, face);
    QApplication::setPalette(colours);
    // The form from init was built under the old palette, so a new one is made after the change.
    m_form = std::make_unique<TForm1>();
    showForm();
    const QImage image = form()->grab().toImage();
    // Put back before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the odd colour set for the tests that follow.
    QApplication::setPalette(original);

    QCOMPARE(image.pixelColor(4, 4), face);
    QCOMPARE(image.pixelColor(460, 360), face);
    QCOMPARE(image.pixelColor(220, 70), face);
}

void tst_Unit1::startFocus()
{
    showForm();
    auto *zahlA = control<QtIntegerSpinField>("Zahl_a");
    QCOMPARE(QApplication::focusWidget(), zahlA);
    // The starting 0 is selected, so the first digit typed replaces it.
    QCOMPARE(zahlA->selectedText(), u"0"_s);
}

void tst_Unit1::calculate_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");

    // A null text leaves the field as it starts.
    QTest::newRow("as started") << QString() << QString() << u"0"_s;
    // The expected signs follow from Euclid's method with C++ remainders, which take the sign of
    // the dividend. For 12 and -18: 12 % -18 = 12, -18 % 12 = -6, 12 % -6 = 0, leaving -6. For 18
    // and -12: 18 % -12 = 6, -12 % 6 = 0, leaving 6.
    QTest::newRow("12 and 18") << u"12"_s << u"18"_s << u"6"_s;
    QTest::newRow("negative a: sign of b") << u"-12"_s << u"18"_s << u"6"_s;
    QTest::newRow("negative b: sign of b") << u"12"_s << u"-18"_s << u"-6"_s;
    QTest::newRow("a passed first") << u"18"_s << u"-12"_s << u"6"_s;
    QTest::newRow("letters read as 0") << u"abc"_s << u"5"_s << u"5"_s;
    QTest::newRow("pasted blanks before the digits") << u" 42"_s << u"0"_s << u"42"_s;
    QTest::newRow("2147483648 in a reads as 0") << u"2147483648"_s << u"5"_s << u"5"_s;
    QTest::newRow("2147483648 in b reads as 0") << u"7"_s << u"2147483648"_s << u"7"_s;
    QTest::newRow("lowest and 0") << u"-2147483648"_s << u"0"_s << u"-2147483648"_s;
    QTest::newRow("highest and lowest") << u"2147483647"_s << u"-2147483648"_s << u"-1"_s;
    // Only opposite values tell a from b apart: the result takes the sign of b.
    QTest::newRow("6 and -6: a passed as a") << u"6"_s << u"-6"_s << u"-6"_s;
    QTest::newRow("-6 and 6: b passed as b") << u"-6"_s << u"6"_s << u"6"_s;
    QTest::newRow("highest and its negation")
        << u"2147483647"_s << u"-2147483647"_s << u"-2147483647"_s;
}

void tst_Unit1::calculate()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, result);

    showForm();
    auto *zahlA = control<QtIntegerSpinField>("Zahl_a");
    auto *zahlB = control<QtIntegerSpinField>("Zahl_b");
    // isNull, not isEmpty: only a row's QString() means that the field is left untouched.
    if (!a.isNull())
        enter(zahlA, a);
    if (!b.isNull())
        enter(zahlB, b);

    QTest::mouseClick(control<QtPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(control<QtIntegerSpinField>("Ergebnis")->text(), result);
    // The inputs keep their text, also where it was read as 0.
    QCOMPARE(zahlA->text(), a.isNull() ? u"0"_s : a);
    QCOMPARE(zahlB->text(), b.isNull() ? u"0"_s : b);
}

void tst_Unit1::overflow_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    // The lowest int divided by -1 has no int result. With a = -2147483648 and b = -1 this is the
    // first division; with the two swapped, -1 % -2147483648 gives -1 and the second division
    // meets the same pair.
    QTest::newRow("at the first step") << u"-2147483648"_s << u"-1"_s;
    QTest::newRow("at the second step") << u"-1"_s << u"-2147483648"_s;
}

void tst_Unit1::overflow()
{
    QFETCH(QString, a);
    QFETCH(QString, b);

    showForm();
    auto *zahlA = control<QtIntegerSpinField>("Zahl_a");
    auto *zahlB = control<QtIntegerSpinField>("Zahl_b");
    auto *button1 = control<QtPushButton>("Button1");
    auto *ergebnis = control<QtIntegerSpinField>("Ergebnis");
    // A successful calculation first puts 6 into the result, a value distinct from the starting 0,
    // so that the check after the error can tell an untouched field from a reset one.
    enter(zahlA, u"12"_s);
    enter(zahlB, u"18"_s);
    QTest::mouseClick(button1, Qt::LeftButton);
    QCOMPARE(ergebnis->text(), u"6"_s);

    enter(zahlA, a);
    enter(zahlB, b);
    {
        // Created before the click, because the click's handler runs inside mouseClick and the box
        // appears before that call returns.
        ExpectedMessageBox box;
        QTest::mouseClick(button1, Qt::LeftButton);
        QVERIFY(box.wasShown());
        QCOMPARE(box.text(), u"Ganzzahlüberlauf."_s);
        QCOMPARE(box.title(), u"tst_unit1"_s);
        QCOMPARE(box.icon(), QMessageBox::Critical);
        QCOMPARE(box.buttons(), QList<QMessageBox::StandardButton> { QMessageBox::Ok });
    }
    QCOMPARE(ergebnis->text(), u"6"_s);
    QVERIFY(form()->isVisible());

    // The program must go on working after the error. The expected -6 differs from the 6 still
    // shown, so a click that did nothing would not pass.
    enter(zahlB, u"-18"_s);
    enter(zahlA, u"12"_s);
    QTest::mouseClick(button1, Qt::LeftButton);
    QCOMPARE(ergebnis->text(), u"-6"_s);
}

void tst_Unit1::resultFieldIsOrdinary()
{
    showForm();
    auto *ergebnis = control<QtIntegerSpinField>("Ergebnis");
    // The result field takes typing and steps like the inputs: 99, up to 100, down to 99. The
    // calculation then overwrites what the user left there.
    enter(ergebnis, u"99"_s);
    QTest::keyClick(ergebnis, Qt::Key_Up);
    QCOMPARE(ergebnis->text(), u"100"_s);
    QTest::mouseClick(ergebnis->downButton(), Qt::LeftButton);
    QCOMPARE(ergebnis->text(), u"99"_s);

    enter(control<QtIntegerSpinField>("Zahl_a"), u"12"_s);
    enter(control<QtIntegerSpinField>("Zahl_b"), u"18"_s);
    QTest::mouseClick(control<QtPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(ergebnis->text(), u"6"_s);
}

void tst_Unit1::focusStaysOnButton()
{
    showForm();
    auto *button1 = control<QtPushButton>("Button1");
    QTest::mouseClick(button1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), button1);
    // Space presses the focused button a second time, so the focus is checked after a click by
    // keyboard as well as by mouse.
    QTest::keyClick(button1, Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), button1);
}

void tst_Unit1::autoScroll()
{
    showForm();
    auto *box = form()->findChild<QScrollArea *>();
    QVERIFY(box);
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    QVERIFY(!box->verticalScrollBar()->isVisible());

    form()->resize(300, 200);
    // The scroll bars appear once the resize has been laid out, so the first check retries; the
    // second reads the state already reached.
    QTRY_VERIFY(box->horizontalScrollBar()->isVisible());
    QVERIFY(box->verticalScrollBar()->isVisible());

    // The focus moving to a control out of sight scrolls it into view.
    auto *button2 = control<QtPushButton>("Button2");
    // Each Tab goes to whichever widget has the focus at that moment, so the loop follows the real
    // tab order and ends only on reaching Button2.
    while (QApplication::focusWidget() != button2)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QRect visible = box->viewport()->rect();
    QVERIFY(
        visible.contains(QRect(button2->mapTo(box->viewport(), QPoint(0, 0)), button2->size())));
    // Button2 lies at y = 264, below the bottom of a window 200 high, so it can be in view only if
    // the area has scrolled down.
    QVERIFY(box->verticalScrollBar()->value() > 0);

    // The scroll bars take no focus: Tab goes on to the first field.
    QTest::keyClick(button2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Zahl_a"_s);

    form()->resize(designedFrame().size());
    QTRY_VERIFY(!box->verticalScrollBar()->isVisible());
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    // The original positions are back, which also shows that the scroll offset has returned to
    // zero.
    QCOMPARE(button2->mapTo(form(), QPoint(0, 0)), QPoint(160, 264));
    QCOMPARE(control<QtIntegerSpinField>("Zahl_b")->mapTo(form(), QPoint(0, 0)), QPoint(264, 80));
}

void tst_Unit1::schliessenCloses()
{
    showForm();
    QTest::mouseClick(control<QtPushButton>("Button2"), Qt::LeftButton);
    QVERIFY(!form()->isVisible());
}

void tst_Unit1::schliessenEndsTheProgram()
{
    Application &application = Application::instance();
    application.createForm(Form1);
    QtForm *window = widgetOf(*Form1);
    // Queued now but fired only once run() is processing events. The window is the timer's context
    // object, so the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [] {
        QVERIFY(QTest::qWaitForWindowActive(widgetOf(*Form1)));
        QTest::mouseClick(widgetOf(*Form1->Button2), Qt::LeftButton);
    });
    // Should the window stay open, the loop is ended with a code that fails the comparison.
    QTimer::singleShot(20000, window, [] { QApplication::exit(3); });
    QCOMPARE(application.run(), 0);
    QVERIFY(!window->isVisible());
}

GGT_APPLICATION_TEST_MAIN(tst_Unit1)

#include "tst_unit1.moc"
