#include "widgets/qt/QtApplication.h"
#include "widgets/qt/QtPeers.h"

#include "widgets/ApplicationText.h"
#include "widgets/qt/QtText.h"

#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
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

QtApplication::QtApplication(int &argc, char **argv)
    : QApplication(programNameOnly, programName(argc, argv))
{
    // The loop ends when the main window closes (see notify), never because some other window,
    // such as the error box, happened to be the last one visible.
    setQuitOnLastWindowClosed(false);
    installToolkitTranslation();
}

// What Qt itself writes into the window (a field's context menu, the error box's button, the
// names it gives assistive technology) comes in the desktop's languages, the first of them Qt
// has a catalogue for; without one it stays English. The window's own texts are German and
// are not translated.
void QtApplication::installToolkitTranslation()
{
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
    // A right-to-left catalogue would mirror the window; its German texts read left to right.
    setLayoutDirection(Qt::LeftToRight);
}

QtApplication::~QtApplication()
{
    while (!m_ownedForms.empty())
        m_ownedForms.pop_back();
}

void QtApplication::registerForm(QWidget *form)
{
    m_forms.push_back(form);
}

QWidget *QtApplication::mainForm() const
{
    return m_forms.empty() ? nullptr : m_forms.front();
}

int QtApplication::run()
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

QString QtApplication::title() const
{
    return titleFromExecutablePath(applicationFilePath());
}

QString QtApplication::titleFromExecutablePath(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return fromUtf16(ApplicationText::titleFromFileName(utf16(name), [](std::u16string_view text) {
        return toUtf16(QStringView(text).toString().toLower());
    }));
}

void QtApplication::callGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        showCurrentException();
    }
}

void QtApplication::showCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        showErrorBox(
            fromUtf16(ApplicationText::errorBoxText(ApplicationText::unknownErrorMessage())));
    }
}

void QtApplication::showException(const std::exception &error)
{
    showErrorBox(fromUtf16(ApplicationText::errorBoxText(ApplicationText::fromUtf8(error.what()))));
}

void QtApplication::showErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, activeWindow());
    box.exec();
}

QtApplication *QtApplication::instance()
{
    auto *application = qobject_cast<QtApplication *>(QCoreApplication::instance());
    if (!application)
        qFatal("QtApplication::instance(): the running QApplication is no QtApplication");
    return application;
}

// The last resort for errors that escape an event handler not called through callGuarded. Qt's
// own frames between that handler and here are unwound without their cleanups (a throwing key
// handler leaks some of Qt's bookkeeping), which is why form handlers are called through the
// guard, before Qt is on the way.
bool QtApplication::notify(QObject *receiver, QEvent *event)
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

Application::Application(int &argc, char **argv, const ApplicationIdentity &identity)
    : m_peer(std::make_unique<Peer>(argc, argv))
{
    if (identity.id != nullptr && *identity.id != '\0')
        QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.id));
    // XPM data Qt reads itself: from a resource file it would first probe every image plugin
    // for it, at a cost in start-up time and memory.
    if (identity.icon != nullptr)
        QApplication::setWindowIcon(QPixmap(identity.icon));
    setRunning(this);
}

Application::~Application()
{
    while (!m_forms.empty())
        m_forms.pop_back();
    setRunning(nullptr);
}

void Application::adoptForm(std::unique_ptr<Form> form)
{
    m_peer->application.registerForm(&form->peer().widget);
    m_forms.push_back(std::move(form));
}

int Application::run()
{
    return m_peer->application.run();
}

std::u16string Application::title() const
{
    return toUtf16(m_peer->application.title());
}

void Application::callGuarded(const std::function<void()> &handler)
{
    m_peer->application.callGuarded(handler);
}

Application::Peer &Application::peer() const
{
    return *m_peer;
}
