#include "widgets/qt/QtApplication.h"
#include "widgets/qt/QtFontconfigWarmUp.h"
#include "widgets/qt/QtPeers.h"

#include "widgets/qt/QtText.h"

#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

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

std::u16string QtApplication::fileNameOf(const QString &path)
{
    return toUtf16(path.mid(path.lastIndexOf(u'/') + 1));
}

std::u16string QtApplication::lowerCase(std::u16string_view text)
{
    return toUtf16(QStringView(text).toString().toLower());
}

// Form handlers are called through the guard before Qt is on the way; this is the last resort
// for any other handler. Qt's own frames between that handler and here are unwound without
// their cleanups (a throwing key handler leaks some of Qt's bookkeeping).
bool QtApplication::notify(QObject *receiver, QEvent *event)
{
    Application *application = Application::running();
    if (application == nullptr)
        return QApplication::notify(receiver, event);
    bool handled = false;
    application->callGuarded([&] {
        handled = QApplication::notify(receiver, event);
        if (event->type() == QEvent::Close && event->isAccepted()) {
            if (const auto *form = qobject_cast<const QtForm *>(receiver))
                application->formClosed(form->form());
        }
    });
    return handled;
}

void Application::startToolkit(int &argc, char **argv, const ApplicationIdentity &identity)
{
    {
        // fontconfig is read beside making the application, and has been read once it is made.
        const FontconfigWarmUp fontconfig;
        m_peer.reset(new Peer(argc, argv));
    }
    if (identity.id != nullptr && *identity.id != '\0')
        QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.id));
    // XPM data Qt reads itself: from a resource file it would first probe every image plugin
    // for it, at a cost in start-up time and memory.
    if (identity.icon != nullptr)
        QApplication::setWindowIcon(QPixmap(identity.icon));
}

void Application::StopToolkit::operator()(Peer *peer) const
{
    delete peer;
}

int Application::runLoop(Form &mainForm)
{
    QtForm &window = mainForm.peer().widget;
    // What a taskbar shows for the program, where it shows the icon text.
    window.setWindowIconText(fromUtf16(title()));
    window.show();
    // Without a window manager nothing else would activate the window; once it is active, Qt
    // gives the focus to the first control in tab order.
    window.activateWindow();
    return QApplication::exec();
}

void Application::quitLoop()
{
    QApplication::exit(0);
}

void Application::showStopBox(std::u16string_view caption, std::u16string_view text)
{
    QMessageBox box(QMessageBox::Critical, fromUtf16(caption), fromUtf16(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::u16string Application::executableFileName() const
{
    return QtApplication::fileNameOf(QCoreApplication::applicationFilePath());
}

std::u16string Application::lowerCase(std::u16string_view text)
{
    return QtApplication::lowerCase(text);
}
