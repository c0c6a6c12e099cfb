#include "widgets/Application.h"

#include <QEvent>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace {

// The program takes no command-line arguments: Qt is shown the program's name alone, so none
// of its own options (-style, -stylesheet, -qwindowtitle, ...) can change the window or make
// it read a file. The count must outlive the application.
int programNameOnly = 1;
char fallbackName[] = "ggt";
char *fallbackArguments[] = { fallbackName, nullptr };

char **programName(int argc, char **argv)
{
    return argc > 0 && argv != nullptr && argv[0] != nullptr ? argv : fallbackArguments;
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(programNameOnly, programName(argc, argv))
{
    // The loop ends when the main window closes (see notify), never because some other window,
    // such as the error box, happened to be the last one visible.
    setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
    while (!m_forms.empty())
        m_forms.pop_back();
}

void Application::adoptForm(std::unique_ptr<QWidget> form)
{
    m_forms.push_back(std::move(form));
}

QWidget *Application::mainForm() const
{
    return m_forms.empty() ? nullptr : m_forms.front().get();
}

int Application::run()
{
    QWidget *form = mainForm();
    if (!form)
        return 0;
    // What a taskbar shows for the program, where it shows the icon text.
    form->setWindowIconText(title());
    form->show();
    // Without a window manager nothing else would activate the window; once it is active, Qt
    // gives the focus to the first control in tab order.
    form->activateWindow();
    return exec();
}

QString Application::title() const
{
    return titleFromExecutablePath(applicationFilePath());
}

QString Application::titleFromExecutablePath(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype stop = name.indexOf(u'.');
    if (stop >= 0)
        name.truncate(stop);
    if (name.isEmpty())
        return name;
    const qsizetype firstLength = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

QString Application::errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString Application::unknownErrorMessage()
{
    return QStringLiteral("Unbekannter Fehler");
}

void Application::callGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        showCurrentException();
    }
}

void Application::showCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        showErrorBox(errorBoxText(unknownErrorMessage()));
    }
}

void Application::showException(const std::exception &error)
{
    showErrorBox(errorBoxText(QString::fromUtf8(error.what())));
}

void Application::showErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, activeWindow());
    box.exec();
}

Application *Application::instance()
{
    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    if (!application)
        qFatal("Application::instance(): the running QApplication is no Application");
    return application;
}

// The last resort for errors that escape an event handler not called through callGuarded. Qt's
// own frames between that handler and here are unwound without their cleanups (a throwing key
// handler leaks some of Qt's bookkeeping), which is why form handlers are called through the
// guard, before Qt is on the way.
bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        const bool handled = QApplication::notify(receiver, event);
        if (event->type() == QEvent::Close && event->isAccepted() && receiver == mainForm())
            exit(0);
        return handled;
    } catch (...) {
        showCurrentException();
    }
    return false;
}
