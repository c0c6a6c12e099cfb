#include "tests/support/BindClick.h"
#include "tests/support/ModalBoxes.h"
#include "widgets/ApplicationText.h"
#include "widgets/qt/QtApplication.h"
#include "widgets/qt/QtText.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Handler = std::function<void()>;
Q_DECLARE_METATYPE(Handler)

namespace {

class FocusRecordingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    Qt::FocusReason lastFocusReason = Qt::NoFocusReason;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        lastFocusReason = event->reason();
        QLineEdit::focusInEvent(event);
    }
};

class TestForm : public QWidget
{
public:
    TestForm()
        : created(new FocusRecordingEdit(this)),
          firstInTabOrder(new FocusRecordingEdit(this)),
          button1(new QPushButton(u"Eins"_s, this)),
          button2(new QPushButton(u"Zwei"_s, this)),
          failing(new QPushButton(u"Fehler"_s, this))
    {
        setWindowTitle(u"Form1"_s);
        firstInTabOrder->move(0, 40);
        button1->move(0, 80);
        button2->move(0, 120);
        failing->move(0, 160);
        // The control created first is not the first one in tab order.
        QWidget::setTabOrder(firstInTabOrder, created);
        bindClick(button1, this, &TestForm::ButtonClick);
        bindClick(button2, this, &TestForm::ButtonClick);
        bindClick(failing, this, &TestForm::FailingClick);
    }

    void ButtonClick(QObject *Sender) { senders.append(Sender); }
    void FailingClick(QObject *Sender)
    {
        senders.append(Sender);
        throw std::overflow_error("Ganzzahlüberlauf");
    }

    FocusRecordingEdit *created;
    FocusRecordingEdit *firstInTabOrder;
    QPushButton *button1;
    QPushButton *button2;
    QPushButton *failing;
    QList<QObject *> senders;
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

// Throws out of its own event handler, behind Qt's back: no guard of ours is on the way.
class ThrowingObject : public QObject
{
public:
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
        QtApplication::exit(1);
    });
    deadline.start(30s);
    return QtApplication::instance()->run();
}

// Started as a separate process: the application's own end, which the test process cannot
// live through. Prints what happens in order.
int lifecycleProbe(int argc, char **argv)
{
    QtApplication application(argc, argv);
    TestForm *mainForm = nullptr;
    TestForm *secondForm = nullptr;
    application.createForm(mainForm);
    application.createForm(secondForm);
    QObject::connect(mainForm, &QObject::destroyed, [] { std::puts("main form destroyed"); });
    QObject::connect(secondForm, &QObject::destroyed, [] { std::puts("second form destroyed"); });
    if (application.mainForm() != mainForm)
        std::puts("the first form is not the main window");
    QTimer::singleShot(0, mainForm, [mainForm] { mainForm->close(); });
    const int result = application.run();
    std::printf("run returned %d\n", result);
    std::fflush(stdout);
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
        QtApplication::instance()->createForm(m_form);
    }

    void init()
    {
        QLocale::setDefault(QLocale::c());
        m_form->refuseClose = false;
        m_form->senders.clear();
    }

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
        QCOMPARE(QtApplication::titleFromExecutablePath(path), title);
    }

    void titleComesFromTheExecutable()
    {
        // The executable is named Tst_Application.bin (see CMakeLists.txt).
        QCOMPARE(QtApplication::instance()->title(), u"Tst_application"_s);
        QVERIFY(QtApplication::applicationDisplayName() != QtApplication::instance()->title());
    }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << u"Ganzzahlüberlauf"_s << u"Ganzzahlüberlauf."_s;
        QTest::newRow("digit") << u"Fehler 5"_s << u"Fehler 5."_s;
        QTest::newRow("slash, just after the full stop") << u"a/b/"_s << u"a/b/."_s;
        QTest::newRow("question mark") << u"Warum?"_s << u"Warum?."_s;
        QTest::newRow("closing parenthesis") << u"(Fehler)"_s << u"(Fehler)"_s;
        QTest::newRow("full stop itself") << u"Fehler."_s << u"Fehler."_s;
        QTest::newRow("hyphen, just before the full stop") << u"Fehler -"_s << u"Fehler -"_s;
        QTest::newRow("comma") << u"Fehler,"_s << u"Fehler,"_s;
        QTest::newRow("exclamation mark") << u"Fehler!"_s << u"Fehler!"_s;
        QTest::newRow("trailing blank") << u"Fehler "_s << u"Fehler "_s;
        QTest::newRow("non-ASCII last") << u"Maß"_s << u"Maß."_s;
        QTest::newRow("empty stays empty") << QString() << QString();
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
        QTest::newRow("no standard exception")
            << Handler([] { throw 42; })
            << fromUtf16(ApplicationText::unknownErrorMessage()) + u'.';
    }

    void callGuardedShowsTheErrorAndGoesOn()
    {
        QFETCH(Handler, handler);
        QFETCH(QString, text);
        QtApplication *application = QtApplication::instance();
        int calls = 0;
        {
            ExpectedMessageBox box;
            application->callGuarded([&] {
                ++calls;
                handler();
                ++calls;
            });
            QVERIFY(box.wasShown());
            QCOMPARE(box.text(), text);
            QCOMPARE(box.title(), application->title());
            QCOMPARE(box.icon(), QMessageBox::Critical);
            QCOMPARE(box.buttons(), QList { QMessageBox::Ok });
        }
        QCOMPARE(calls, 1);
        application->callGuarded([&] { ++calls; });
        QCOMPARE(calls, 2);
    }

    void callGuardedWithoutErrorShowsNothing()
    {
        // The watchdog fails this test if a box appears.
        int calls = 0;
        QtApplication::instance()->callGuarded([&] { ++calls; });
        QCOMPARE(calls, 1);
    }

    void errorEscapingAnyEventHandlerIsShown()
    {
        ThrowingObject object;
        {
            ExpectedMessageBox box;
            QEvent event(ThrowingObject::Throw);
            QVERIFY(!QCoreApplication::sendEvent(&object, &event));
            QVERIFY(box.wasShown());
            QCOMPARE(box.text(), u"Ausnahme im Ereignis."_s);
            QCOMPARE(box.icon(), QMessageBox::Critical);
        }
        QEvent next(static_cast<QEvent::Type>(ThrowingObject::Throw + 1));
        QVERIFY(QCoreApplication::sendEvent(&object, &next));
        QCOMPARE(object.handled, 1);
    }

    void bindClickRoutesTheSender()
    {
        m_form->show();
        QTest::mouseClick(m_form->button2, Qt::LeftButton);
        QTest::mouseClick(m_form->button1, Qt::LeftButton);
        QCOMPARE(m_form->senders, (QList<QObject *> { m_form->button2, m_form->button1 }));
        m_form->hide();
    }

    void boundHandlerErrorIsShownAndTheFormGoesOn()
    {
        m_form->show();
        {
            ExpectedMessageBox box;
            QTest::mouseClick(m_form->failing, Qt::LeftButton);
            QVERIFY(box.wasShown());
            QCOMPARE(box.text(), u"Ganzzahlüberlauf."_s);
            QCOMPARE(box.title(), QtApplication::instance()->title());
        }
        QTest::mouseClick(m_form->button1, Qt::LeftButton);
        QCOMPARE(m_form->senders, (QList<QObject *> { m_form->failing, m_form->button1 }));
        m_form->hide();
    }

    void firstFormIsTheMainWindow()
    {
        TestForm *another = nullptr;
        QtApplication::instance()->createForm(another);
        QCOMPARE(QtApplication::instance()->mainForm(), m_form);
        QVERIFY(another != m_form);
    }

    void runShowsTheMainWindowWithFocusOnTheFirstControl()
    {
        // A form that was never shown has no focus widget yet; earlier tests gave this one one.
        if (QWidget *focused = m_form->focusWidget())
            focused->clearFocus();
        QVERIFY(!m_form->focusWidget());
        bool checked = false;
        QTimer::singleShot(0, m_form, [&] {
            checkStartState(checked);
            m_form->close();
        });
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(checked);
        QVERIFY(!m_form->isVisible());
    }

    void runEndsWhenTheMainWindowCloses_data()
    {
        QTest::addColumn<Handler>("closeMainWindow");
        QTest::newRow("close()") << Handler([this] { m_form->close(); });
        QTest::newRow("close request of the window system")
            << Handler([this] { m_form->windowHandle()->close(); });
    }

    void runEndsWhenTheMainWindowCloses()
    {
        QFETCH(Handler, closeMainWindow);
        QTimer::singleShot(0, m_form, closeMainWindow);
        QCOMPARE(runWithDeadline(), 0);
        QVERIFY(!m_form->isVisible());
    }

    void refusedCloseKeepsRunning()
    {
        bool stillRunning = false;
        m_form->refuseClose = true;
        QTimer::singleShot(0, m_form, [&] {
            m_form->close();
            QTimer::singleShot(0, m_form, [&] {
                stillRunning = m_form->isVisible();
                m_form->refuseClose = false;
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
        QTimer::singleShot(0, m_form, [&] {
            ExpectedMessageBox box;
            QtApplication::instance()->callGuarded([] { throw std::overflow_error("Überlauf"); });
            shown = box.wasShown();
            QTimer::singleShot(0, m_form, [&] {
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
        QVERIFY(probe.waitForFinished(60'000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        const QStringList lines
            = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 (QStringList { u"run returned 0"_s, u"second form destroyed"_s,
                                u"main form destroyed"_s }));
    }

private:
    void checkStartState(bool &checked)
    {
        QTRY_COMPARE(QApplication::activeWindow(), m_form);
        QTRY_COMPARE(QApplication::focusWidget(), m_form->firstInTabOrder);
        // A focus that did not come from the mouse: a field selects its text on it.
        QVERIFY(m_form->firstInTabOrder->lastFocusReason != Qt::MouseFocusReason);
        QVERIFY(m_form->firstInTabOrder->lastFocusReason != Qt::NoFocusReason);
        QCOMPARE(m_form->windowTitle(), u"Form1"_s);
        checked = true;
    }

    TestForm *m_form = nullptr;
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--lifecycle-probe") == 0)
        return lifecycleProbe(argc, argv);
    QtApplication application(argc, argv);
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
