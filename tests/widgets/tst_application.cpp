/*
 * Tests the application object, its forms and its error box with real Qt widgets in one process.
 * main() creates the Application, and QTest then runs the slots of TestApplication, which share
 * one form; being created first, it is the main window. run() blocks, so tests of it queue their
 * steps as zero timers beforehand, and these fire once the loop turns. Tests that expect an error
 * box set up an ExpectedMessageBox first. What happens when the application itself ends is watched
 * from outside, by starting this executable again as a probe.
 */
#include "tests/support/ErrorTextRows.h"
#include "tests/support/ModalBoxes.h"
#include "widgets/Application.h"
#include "widgets/ApplicationText.h"
#include "widgets/Form.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/PushButton.h"
#include "widgets/qt/QtPeers.h"
#include "widgets/qt/QtText.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Handler = std::function<void()>;
// Lets QTest store a Handler in a data column and fetch it again by type. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Handler)

namespace {

// Records the reason of the last focus a widget got.
class FocusReasonRecorder : public QObject
{
public:
    // NoFocusReason doubles as the sign that no focus has arrived, which checkStartState relies
    // on.
    Qt::FocusReason lastFocusReason = Qt::NoFocusReason;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            lastFocusReason = static_cast<QFocusEvent *>(event)->reason();
        // The event goes on to the widget, so recording does not change how the field reacts to
        // the focus.
        return false;
    }
};

// Refuses its window's close while refuse is set, as a form asking first would.
class CloseRefuser : public QObject
{
public:
    bool refuse = false;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !refuse)
            return false;
        // Returning true only keeps the event from the widget; a close event starts out accepted.
        // It is ignore() that tells Qt to leave the window open.
        event->ignore();
        return true;
    }
};

// Keeps the order of creation and the tab order apart on purpose, so a test can tell which of the
// two decides the first focus. Its handlers only note their sender, and one of them then throws.
class TestForm : public Form
{
public:
    TestForm()
        : Form("TestForm"),
          created(add<IntegerSpinField>("created", Bounds { 0, 0, 100, 30 }, font)),
          firstInTabOrder(
              add<IntegerSpinField>("firstInTabOrder", Bounds { 0, 40, 100, 30 }, font)),
          button1(add<PushButton>("button1", Bounds { 0, 80, 100, 30 }, font, u"Eins")),
          button2(add<PushButton>("button2", Bounds { 0, 120, 100, 30 }, font, u"Zwei")),
          failing(add<PushButton>("failing", Bounds { 0, 160, 100, 30 }, font, u"Fehler"))
    {
        setCaption(u"Form1");
        // The control created first is not the first one in tab order.
        setTabOrder({ firstInTabOrder, created, button1, button2, failing });
        button1->setOnClick(this, &TestForm::ButtonClick);
        button2->setOnClick(this, &TestForm::ButtonClick);
        failing->setOnClick(this, &TestForm::FailingClick);
        // The filters are members and are destroyed before the Form base. Qt drops a destroyed
        // filter from the object it watched, so nothing has to be removed by hand.
        widgetOf(*firstInTabOrder)->installEventFilter(&focusReasons);
        widgetOf(*this)->installEventFilter(&closing);
    }

    void ButtonClick(Control *Sender) { senders.append(Sender); }
    void FailingClick(Control *Sender)
    {
        // Noted before the throw, so that a test can see that the handler was really entered.
        senders.append(Sender);
        throw std::overflow_error("Ganzzahlüberlauf");
    }

    QWidget *window() const { return widgetOf(*this); }

    static constexpr Font font { u"Tahoma", -11 };
    // Members are initialised in the order of their declaration, whatever the constructor's list
    // says, so this one must stay first to be the control created first.
    IntegerSpinField *created;
    IntegerSpinField *firstInTabOrder;
    PushButton *button1;
    PushButton *button2;
    PushButton *failing;
    QList<Control *> senders;
    FocusReasonRecorder focusReasons;
    CloseRefuser closing;
};

// Throws out of its own event handler, behind Qt's back: no guard of ours is on the way.
class ThrowingObject : public QObject
{
public:
    // The first event type Qt leaves to programs. The next one, User + 1, is the harmless event
    // that shows the object still works after a throw.
    static constexpr QEvent::Type Throw = QEvent::User;
    int handled = 0;

    bool event(QEvent *event) override
    {
        if (event->type() == Throw)
            throw std::runtime_error("Ausnahme im Ereignis");
        if (event->type() == QEvent::User + 1) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};

// run(), failed instead of hung when the main window never closes.
int runWithDeadline()
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        qWarning("run() still running after its deadline");
        // Ends the loop with 1, so that the caller's comparison with 0 fails.
        QApplication::exit(1);
    });
    // The timer is local and dies when this function returns, so it cannot fire into a later test.
    deadline.start(30s);
    return Application::instance().run();
}

// Started as a separate process: the application's own end, which the test process cannot
// live through. Prints what happens in order.
int lifecycleProbe(int argc, char **argv)
{
    Application application(argc, argv);
    TestForm *mainForm = nullptr;
    TestForm *secondForm = nullptr;
    application.createForm(mainForm);
    application.createForm(secondForm);
    QObject::connect(mainForm->window(), &QObject::destroyed,
                     [] { std::puts("main form destroyed"); });
    QObject::connect(secondForm->window(), &QObject::destroyed,
                     [] { std::puts("second form destroyed"); });
    if (application.mainForm() != mainForm)
        std::puts("the first form is not the main window");
    // Queued before run() but delivered only by its loop, so the close meets a running
    // application.
    QTimer::singleShot(0, mainForm->window(), [mainForm] { mainForm->close(); });
    const int result = application.run();
    std::printf("run returned %d\n", result);
    // Written out now, so this line is not lost if the destruction that follows should crash.
    std::fflush(stdout);
    // The forms go with the local application object, after this return. The two lines from the
    // destroyed signals therefore come after the one about run().
    return result;
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ModalBoxes::installWatchdog();
        // Has to be the first form created, since the first one becomes the main window for the
        // whole test run.
        Application::instance().createForm(m_form);
    }

    // QTest calls this before each test function and each of its data rows. It resets the state
    // the tests share: the default locale, the refusal to close and the recorded senders.
    void init()
    {
        QLocale::setDefault(QLocale::c());
        m_form->closing.refuse = false;
        m_form->senders.clear();
    }

    // The directory goes first, then everything from the first full stop, and then all but the
    // first character is lowered. "/opt/v1.2/MeinProgramm" thus keeps its name despite the full
    // stop in the directory, and "Archive.tar.gz" gives "Archive". In the last row the first
    // character takes two UTF-16 units, which must stay together while the rest becomes "bc".
    void titleFromExecutablePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("directory dropped") << u"/usr/bin/ggt"_s << u"ggt"_s;
        QTest::newRow("extension cut") << u"Project1.exe"_s << u"Project1"_s;
        QTest::newRow("rest lowered") << u"GGT"_s << u"Ggt"_s;
        QTest::newRow("cut at the first full stop") << u"Archive.tar.gz"_s << u"Archive"_s;
        QTest::newRow("first character kept lower") << u"archive.tar.gz"_s << u"archive"_s;
        QTest::newRow("non-ASCII lowered") << u"/opt/x/ÄBC.Def"_s << u"Äbc"_s;
        QTest::newRow("full stop in a directory only")
            << u"/opt/v1.2/MeinProgramm"_s << u"Meinprogramm"_s;
        QTest::newRow("leading full stop leaves nothing") << u"/home/u/.hidden"_s << QString();
        QTest::newRow("one character") << u"/bin/X"_s << u"X"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("first character outside the BMP kept whole")
            << u"/bin/\U0001D400BC"_s << u"\U0001D400bc"_s;
    }

    void titleFromExecutablePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        const std::u16string fileName = QtApplication::fileNameOf(path);
        QCOMPARE(fromUtf16(ApplicationText::titleFromFileName(fileName, QtApplication::lowerCase)),
                 title);
    }

    void titleComesFromTheExecutable()
    {
        // The executable is named Tst_Application.bin (see CMakeLists.txt).
        const QString title = fromUtf16(Application::instance().title());
        QCOMPARE(title, u"Tst_application"_s);
        // The derived title is the application's own and must not end up as Qt's display name.
        QVERIFY(QApplication::applicationDisplayName() != title);
    }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        for (const ErrorTextRow &row : errorTextRows)
            QTest::newRow(row.name) << fromUtf16(row.message) << fromUtf16(row.text);
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(fromUtf16(ApplicationText::errorBoxText(utf16(message))), text);
    }

    void callGuardedShowsTheErrorAndGoesOn_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QString>("text");
        QTest::newRow("standard exception, UTF-8 message")
            << Handler([] { throw std::overflow_error("Ganzzahlüberlauf"); })
            << u"Ganzzahlüberlauf."_s;
        QTest::newRow("message that already ends a sentence")
            << Handler([] { throw std::runtime_error("Halt!"); }) << u"Halt!"_s;
        // An int carries no message, so the general text for unknown errors is expected, with the
        // full stop added as for the others.
        QTest::newRow("no standard exception")
            << Handler([] { throw 42; })
            << fromUtf16(ApplicationText::unknownErrorMessage()) + u'.';
    }

    void callGuardedShowsTheErrorAndGoesOn()
    {
        QFETCH(Handler, handler);
        QFETCH(QString, text);
        Application &application = Application::instance();
        int calls = 0;
        {
            // Must exist before the call, because a modal box holds up callGuarded until it is
            // closed.
            ExpectedMessageBox box;
            application.callGuarded([&] {
                ++calls;
                handler();
                // Never reached, as each handler throws; calls stays at 1 and shows that the rest
                // of the guarded code was given up.
                ++calls;
            });
            QVERIFY(box.wasShown());
            QCOMPARE(box.text(), text);
            QCOMPARE(box.title(), fromUtf16(application.title()));
            QCOMPARE(box.icon(), QMessageBox::Critical);
            QCOMPARE(box.buttons(), QList { QMessageBox::Ok });
        }
        QCOMPARE(calls, 1);
        // A second call, outside the box's scope, shows that an earlier error leaves the guard
        // usable.
        application.callGuarded([&] { ++calls; });
        QCOMPARE(calls, 2);
    }

    void callGuardedWithoutErrorShowsNothing()
    {
        // The watchdog fails this test if a box appears.
        int calls = 0;
        Application::instance().callGuarded([&] { ++calls; });
        QCOMPARE(calls, 1);
    }

    void errorEscapingAnyEventHandlerIsShown()
    {
        ThrowingObject object;
        {
            ExpectedMessageBox box;
            QEvent event(ThrowingObject::Throw);
            // The exception does not come out of sendEvent; the event merely counts as not
            // handled, hence false.
            QVERIFY(!QCoreApplication::sendEvent(&object, &event));
            QVERIFY(box.wasShown());
            QCOMPARE(box.text(), u"Ausnahme im Ereignis."_s);
            QCOMPARE(box.icon(), QMessageBox::Critical);
        }
        QEvent next(static_cast<QEvent::Type>(ThrowingObject::Throw + 1));
        QVERIFY(QCoreApplication::sendEvent(&object, &next));
        QCOMPARE(object.handled, 1);
    }

    void clickRoutesTheSender()
    {
        m_form->window()->show();
        // Clicked against the order of creation, so that the recorded senders cannot match by
        // accident.
        QTest::mouseClick(widgetOf(*m_form->button2), Qt::LeftButton);
        QTest::mouseClick(widgetOf(*m_form->button1), Qt::LeftButton);
        QCOMPARE(m_form->senders, (QList<Control *> { m_form->button2, m_form->button1 }));
        m_form->window()->hide();
    }

    void boundHandlerErrorIsShownAndTheFormGoesOn()
    {
        m_form->window()->show();
        {
            ExpectedMessageBox box;
            QTest::mouseClick(widgetOf(*m_form->failing), Qt::LeftButton);
            QVERIFY(box.wasShown());
            QCOMPARE(box.text(), u"Ganzzahlüberlauf."_s);
            QCOMPARE(box.title(), fromUtf16(Application::instance().title()));
        }
        QTest::mouseClick(widgetOf(*m_form->button1), Qt::LeftButton);
        QCOMPARE(m_form->senders, (QList<Control *> { m_form->failing, m_form->button1 }));
        m_form->window()->hide();
    }

    void firstFormIsTheMainWindow()
    {
        TestForm *another = nullptr;
        // Not deleted here, because the application owns the forms it creates.
        Application::instance().createForm(another);
        QCOMPARE(Application::instance().mainForm(), m_form);
        QVERIFY(another != m_form);
    }

    void runShowsTheMainWindowWithFocusOnTheFirstControl()
    {
        // A form that was never shown has no focus widget yet; earlier tests gave this one one.
        if (QWidget *focused = m_form->window()->focusWidget())
            focused->clearFocus();
        QVERIFY(!m_form->window()->focusWidget());
        bool checked = false;
        // The lambda may hold checked by reference, because run() keeps this function's locals
        // alive until the loop ends.
        QTimer::singleShot(0, m_form->window(), [&] {
            checkStartState(checked);
            m_form->close();
        });
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(checked);
        QVERIFY(!m_form->window()->isVisible());
    }

    void runEndsWhenTheMainWindowCloses_data()
    {
        QTest::addColumn<Handler>("closeMainWindow");
        QTest::newRow("close()") << Handler([this] { m_form->close(); });
        // The handle is looked up when the lambda runs, since a widget has one only after its
        // native window was created.
        QTest::newRow("close request of the window system")
            << Handler([this] { m_form->window()->windowHandle()->close(); });
    }

    void runEndsWhenTheMainWindowCloses()
    {
        QFETCH(Handler, closeMainWindow);
        QTimer::singleShot(0, m_form->window(), closeMainWindow);
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(!m_form->window()->isVisible());
    }

    void refusedCloseKeepsRunning()
    {
        bool stillRunning = false;
        m_form->closing.refuse = true;
        QTimer::singleShot(0, m_form->window(), [&] {
            m_form->close();
            // A timer from within the first one needs another turn of the loop. If the refused
            // close had ended run(), it would not fire, and stillRunning would stay false.
            QTimer::singleShot(0, m_form->window(), [&] {
                stillRunning = m_form->window()->isVisible();
                // Without this the second close would be refused too, and only the deadline would
                // end the loop.
                m_form->closing.refuse = false;
                m_form->close();
            });
        });
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(stillRunning);
    }

    void closingAnotherFormKeepsRunning()
    {
        TestForm *another = nullptr;
        Application::instance().createForm(another);
        bool stillRunning = false;
        QTimer::singleShot(0, m_form->window(), [&] {
            another->window()->show();
            another->close();
            QTimer::singleShot(0, m_form->window(), [&] {
                // Both halves are needed: the other form really closed, and the main window stayed
                // open.
                stillRunning = !another->window()->isVisible() && m_form->window()->isVisible();
                m_form->close();
            });
        });
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(stillRunning);
    }

    void errorBoxDoesNotEndTheLoop()
    {
        bool shown = false;
        bool stillRunning = false;
        QTimer::singleShot(0, m_form->window(), [&] {
            ExpectedMessageBox box;
            Application::instance().callGuarded([] { throw std::overflow_error("Überlauf"); });
            shown = box.wasShown();
            // Fires only if the outer loop goes on after the box has closed, which is what this
            // test is about.
            QTimer::singleShot(0, m_form->window(), [&] {
                stillRunning = true;
                m_form->close();
            });
        });
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(shown);
        QVERIFY(stillRunning);
    }

    void applicationOwnsAndDestroysItsForms()
    {
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(), { u"--lifecycle-probe"_s });
        // The probe calls run() without a deadline of its own, so this wait is the limit if it
        // hangs.
        QVERIFY(probe.waitForFinished(60'000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        const QStringList lines
            = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Forms go in reverse order of creation. The comparison is exact, so the probe's extra
        // line about a wrong main window would fail here as well.
        QCOMPARE(lines,
                 (QStringList { u"run returned 0"_s, u"second form destroyed"_s,
                                u"main form destroyed"_s }));
    }

private:
    // A failed check returns from this function only, not from the test. The caller still closes
    // the form, so run() ends, and checked, left false, makes the test fail there too.
    void checkStartState(bool &checked)
    {
        QTRY_COMPARE(QApplication::activeWindow(), m_form->window());
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(widgetOf(*m_form->firstInTabOrder)));
        // A focus that did not come from the mouse: a field selects its text on it.
        QVERIFY(m_form->focusReasons.lastFocusReason != Qt::MouseFocusReason);
        QVERIFY(m_form->focusReasons.lastFocusReason != Qt::NoFocusReason);
        QCOMPARE(m_form->window()->windowTitle(), u"Form1"_s);
        checked = true;
    }

    TestForm *m_form = nullptr;
};

int main(int argc, char **argv)
{
    // Decided before any Application exists: the probe makes its own, and Qt allows one
    // application object at a time.
    if (argc > 1 && qstrcmp(argv[1], "--lifecycle-probe") == 0)
        return lifecycleProbe(argc, argv);
    Application application(argc, argv);
    // Declared after the application and so destroyed before it, while the form it points to still
    // exists.
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
