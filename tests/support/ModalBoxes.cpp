/*
 * An event filter on the application notices a modal window as it is shown and queues a look at
 * it, which runs in that window's own event loop. A message box goes to the oldest expectation
 * that has taken none yet and is copied before it is closed; any other modal window is closed and
 * fails the running test. Expectations join a shared list when constructed and leave it when
 * destroyed, so their scope decides which boxes a test allows. The list has no lock and relies on
 * everything running in the GUI thread.
 */
#include "tests/support/ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// The expectations alive now, oldest first; each takes one box.
QList<ExpectedMessageBox *> &armed()
{
    static QList<ExpectedMessageBox *> expectations;
    return expectations;
}

QString describe(const QWidget *window)
{
    if (const auto *box = qobject_cast<const QMessageBox *>(window))
        return QStringLiteral("message box \"%1\": %2").arg(box->windowTitle(), box->text());
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
}

void closeWindow(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        // Null for a box without an OK button, such as a Yes/No question, which is then rejected
        // below.
        if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
            ok->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

class Watchdog : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->isModal()) {
                // A modal window starts its event loop only after it is shown: closing it any
                // earlier would leave that loop running forever. A zero timer fires inside it.
                QTimer::singleShot(0, this,
                                   [window = QPointer<QWidget>(widget)] { handle(window); });
            }
        }
        // The filter only watches; true would keep the show event from the window.
        return false;
    }

private:
    static void handle(QWidget *window)
    {
        // The window may have been destroyed or hidden between its show event and this call.
        if (!window || !window->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            for (ExpectedMessageBox *expectation : armed()) {
                // An expectation that has taken its box stays in the list until destroyed, so it
                // is passed over.
                if (!expectation->wasShown()) {
                    expectation->capture(box);
                    closeWindow(box);
                    return;
                }
            }
        }
        const QString description = describe(window);
        closeWindow(window);
        QTest::qFail(qPrintable(QStringLiteral("a modal window appeared that no "
                                               "ExpectedMessageBox waits for: %1")
                                    .arg(description)),
                     __FILE__, __LINE__);
    }
};

} // namespace

void ModalBoxes::installWatchdog()
{
    // The application owns the watchdog, so the pointer turns null with it and a later application
    // gets a new one.
    static QPointer<Watchdog> watchdog;
    if (watchdog)
        return;
    watchdog = new Watchdog(qApp);
    qApp->installEventFilter(watchdog);
}

ExpectedMessageBox::ExpectedMessageBox()
{
    ModalBoxes::installWatchdog();
    armed().append(this);
}

ExpectedMessageBox::~ExpectedMessageBox()
{
    armed().removeOne(this);
}

void ExpectedMessageBox::capture(QMessageBox *box)
{
    m_shown = true;
    m_text = box->text();
    m_title = box->windowTitle();
    m_icon = box->icon();
    const QList<QAbstractButton *> boxButtons = box->buttons();
    for (QAbstractButton *button : boxButtons)
        m_buttons.append(box->standardButton(button));
}
