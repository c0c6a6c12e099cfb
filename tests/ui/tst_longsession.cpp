#include "core/GreatestCommonDivisor.h"
#include "tests/support/ApplicationTestMain.h"
#include "tests/support/ModalBoxes.h"
#include "ui/Unit1.h"
#include "widgets/Application.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtPeers.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <malloc.h>

#include <cstdint>

using namespace Qt::StringLiterals;

// The field's text rules are built into this suite with basic-block tracing
// (-fsanitize-coverage=trace-pc): every block they run calls this. The count is the work done,
// independent of how fast or busy the machine is.
namespace {
std::uint64_t fieldTextBlocks = 0;
}
// The name is the compiler's, hence reserved.
extern "C" void __sanitizer_cov_trace_pc() // NOLINT(bugprone-reserved-identifier)
{
    ++fieldTextBlocks;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool FreedMemoryIsKept = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool FreedMemoryIsKept = true;
#else
constexpr bool FreedMemoryIsKept = false;
#endif
#else
constexpr bool FreedMemoryIsKept = false;
#endif

// Resident memory in KiB, once the allocator has handed back to the system what it holds
// free: the figure then follows what the program keeps, not what malloc caches.
qint64 residentKiB()
{
    malloc_trim(0);
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

std::int32_t wrapped(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

class tst_LongSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void manyCommandsKeepWorkingAndMemoryFlat();
    void readingPastedTextIsLinearInItsLength();

private:
    void type(QtIntegerSpinField *field, const QString &text);
    void paste(QtIntegerSpinField *field, const QString &text);
    void calculate();
    QString stepOnce(int count);

    TForm1 *m_form = nullptr;
    QWidget *m_window = nullptr;
    QtIntegerSpinField *m_zahlA = nullptr;
    QtIntegerSpinField *m_zahlB = nullptr;
    QtIntegerSpinField *m_ergebnis = nullptr;
    QAbstractButton *m_button1 = nullptr;
    std::int32_t m_a = 0;
    std::int32_t m_b = 0;
};

void tst_LongSession::initTestCase()
{
    Application::instance().createForm(m_form);
    m_window = widgetOf(*m_form);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_zahlA = m_window->findChild<QtIntegerSpinField *>(u"Zahl_a"_s);
    m_zahlB = m_window->findChild<QtIntegerSpinField *>(u"Zahl_b"_s);
    m_ergebnis = m_window->findChild<QtIntegerSpinField *>(u"Ergebnis"_s);
    m_button1 = m_window->findChild<QAbstractButton *>(u"Button1"_s);
    QVERIFY(m_zahlA && m_zahlB && m_ergebnis && m_button1);
}

void tst_LongSession::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_LongSession::cleanup()
{
    QGuiApplication::clipboard()->clear();
}

void tst_LongSession::type(QtIntegerSpinField *field, const QString &text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void tst_LongSession::paste(QtIntegerSpinField *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

void tst_LongSession::calculate()
{
    QTest::mouseClick(m_button1, Qt::LeftButton);
}

// One step, by key in Zahl_a or by arrow button in Zahl_b, up or down. Returns what went wrong.
QString tst_LongSession::stepOnce(int count)
{
    const int direction = (count / 3) % 2 == 0 ? +1 : -1;
    QtIntegerSpinField *field = count % 2 == 0 ? m_zahlA : m_zahlB;
    std::int32_t &value = count % 2 == 0 ? m_a : m_b;
    if (field == m_zahlA)
        QTest::keyClick(field, direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    else
        QTest::mouseClick(direction > 0 ? field->upButton() : field->downButton(), Qt::LeftButton);
    value = wrapped(std::int64_t { value } + direction);
    if (field->text() != QString::number(value))
        return u"step %1 left %2, expected %3"_s.arg(count).arg(field->text()).arg(value);
    return {};
}

void tst_LongSession::manyCommandsKeepWorkingAndMemoryFlat()
{
    constexpr int Commands = 100'000;
    constexpr int Pastes = 10;
    constexpr qint64 AllowedGrowthKiB = 1024;
    const qsizetype MiB = qsizetype { 1 } << 20;

    QRandomGenerator random(20261222);
    qint64 afterThousandKiB = -1;
    int steps = 0;
    int boxes = 0;
    int pastes = 0;

    for (int command = 0; command < Commands; ++command) {
        if (command % 100 == 0) {
            // Drawing is Qt's alone (none of our widgets paints itself) yet takes five sixths
            // of the time: the window draws in the first hundred commands of every thousand.
            m_window->setUpdatesEnabled(command % 1000 == 0);
            // The overflow: the box appears, Ergebnis keeps its text, the session goes on.
            const QString before = m_ergebnis->text();
            type(m_zahlA, u"-2147483648"_s);
            type(m_zahlB, u"-1"_s);
            ExpectedMessageBox box;
            calculate();
            if (!box.wasShown())
                QFAIL(qPrintable(u"no box at command %1"_s.arg(command)));
            if (m_ergebnis->text() != before)
                QFAIL(qPrintable(u"Ergebnis changed at the overflow at command %1"_s.arg(command)));
            ++boxes;
            m_a = static_cast<std::int32_t>(random.bounded(-1'000'000'000, 1'000'000'000));
            m_b = static_cast<std::int32_t>(random.bounded(-1'000'000'000, 1'000'000'000));
            type(m_zahlA, QString::number(m_a));
            type(m_zahlB, QString::number(m_b));
        } else if (command % (Commands / Pastes) == 550) {
            // A mebibyte of text that is no number, all of which must be read to know it: blanks,
            // zeros, then a letter. It counts as 0, so the result is Zahl_b's value.
            QString text = QString(MiB / 2, u' ') + QString(MiB / 2, u'0') + u'z';
            paste(m_zahlA, text);
            calculate();
            if (m_zahlA->text().size() != text.size())
                QFAIL(qPrintable(
                    u"paste %1 kept %2 characters"_s.arg(pastes).arg(m_zahlA->text().size())));
            if (m_ergebnis->text() != QString::number(GreatestCommonDivisor(0, m_b)))
                QFAIL(qPrintable(
                    u"the pasted text did not read as 0 at command %1: %2"_s.arg(command).arg(
                        m_ergebnis->text())));
            ++pastes;
            m_a = 0;
        } else {
            const QString failure = stepOnce(steps++);
            if (!failure.isEmpty())
                QFAIL(qPrintable(failure));
            calculate();
            const QString expected = QString::number(GreatestCommonDivisor(m_a, m_b));
            if (m_ergebnis->text() != expected)
                QFAIL(qPrintable(u"command %1 (%2, %3) gave %4, expected %5"_s.arg(command)
                                     .arg(m_a)
                                     .arg(m_b)
                                     .arg(m_ergebnis->text(), expected)));
        }
        if (command == 999)
            afterThousandKiB = residentKiB();
    }
    m_window->setUpdatesEnabled(true);
    // The steps the pastes and boxes took from the commands, made up at the end.
    while (steps < Commands) {
        const QString failure = stepOnce(steps++);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }

    const qint64 afterRunKiB = residentKiB();
    qInfo("%d commands, %d steps, %d error boxes, %d pastes of 1 MiB; resident memory after "
          "1000 commands %lld KiB, after the run %lld KiB, growth %lld KiB",
          Commands, steps, boxes, pastes, afterThousandKiB, afterRunKiB,
          afterRunKiB - afterThousandKiB);
    QCOMPARE(boxes, Commands / 100);
    QVERIFY(afterThousandKiB > 0 && afterRunKiB > 0);
    if (FreedMemoryIsKept)
        QSKIP("AddressSanitizer holds freed memory in quarantine: resident memory grows by design");
    QVERIFY2(afterRunKiB - afterThousandKiB <= AllowedGrowthKiB,
             qPrintable(u"resident memory grew by %1 KiB"_s.arg(afterRunKiB - afterThousandKiB)));
}

void tst_LongSession::readingPastedTextIsLinearInItsLength()
{
    // Calculate reads both fields; only Zahl_a's length changes between the two runs.
    const qsizetype MiB = qsizetype { 1 } << 20;
    std::uint64_t blocks[2] = {};
    for (int run = 0; run < 2; ++run) {
        const qsizetype length = (run + 1) * MiB;
        paste(m_zahlA, QString(length / 2, u' ') + QString(length / 2, u'0') + u'z');
        type(m_zahlB, u"6"_s);
        fieldTextBlocks = 0;
        calculate();
        blocks[run] = fieldTextBlocks;
        QCOMPARE(m_ergebnis->text(), u"6"_s);
    }
    const std::uint64_t one = blocks[0];
    const std::uint64_t two = blocks[1];
    qInfo("reading 1 MiB took %llu blocks of the text rules, 2 MiB %llu",
          static_cast<unsigned long long>(one), static_cast<unsigned long long>(two));
    // At least one block per character: the whole text was examined.
    QVERIFY2(one >= std::uint64_t(MiB), qPrintable(u"%1 blocks for 1 MiB"_s.arg(one)));
    // Twice the text, twice the work, within 1 %; a reading in n log n time would need 5 % more,
    // a quadratic one four times as much.
    QVERIFY2(two <= 2 * one + one / 100,
             qPrintable(u"1 MiB: %1 blocks, 2 MiB: %2"_s.arg(one).arg(two)));
}

GGT_APPLICATION_TEST_MAIN(tst_LongSession)

#include "tst_longsession.moc"
