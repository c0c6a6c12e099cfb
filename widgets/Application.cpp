/*
 * Keeps the toolkit-independent rules of the program's life: which application is running, who
 * owns the forms, when the loop ends and how escaped errors are shown. Construction starts the
 * toolkit, forms are then adopted, and run() hands the first of them to the toolkit's loop.
 */
#include "widgets/Application.h"

#include "widgets/ApplicationText.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

Application *current = nullptr;

} // namespace

Application::Application(int &argc, char **argv, const ApplicationIdentity &identity)
{
    startToolkit(argc, argv, identity);
    // Set after the toolkit has started, so instance() aborts if it is called during the start.
    setRunning(this);
}

Application::~Application()
{
    // Popping from the back fixes the reverse order of destruction, which std::vector's own
    // destructor does not promise. The peer, a member, goes only after this body, when no form is
    // left.
    while (!m_forms.empty())
        m_forms.pop_back();
    // After keepAfterRun() another application is the running one and must stay registered.
    if (current == this)
        setRunning(nullptr);
}

Application &Application::instance()
{
    if (current == nullptr) {
        std::fputs("Application::instance(): no application is running\n", stderr);
        std::abort();
    }
    return *current;
}

Application *Application::running()
{
    return current;
}

void Application::setRunning(Application *application)
{
    current = application;
}

Application *Application::keepAfterRun()
{
    auto *kept = new Application();
    // The move leaves this object without peer or forms, so its destructor does not stop the
    // toolkit.
    kept->m_peer = std::move(m_peer);
    kept->m_forms = std::move(m_forms);
    setRunning(kept);
    return kept;
}

void Application::adoptForm(std::unique_ptr<Form> form)
{
    m_forms.push_back(std::move(form));
}

Form *Application::mainForm() const
{
    return m_forms.empty() ? nullptr : m_forms.front().get();
}

int Application::run()
{
    Form *form = mainForm();
    return form != nullptr ? runLoop(*form) : 0;
}

void Application::formClosed(const Form &form)
{
    if (&form == mainForm())
        quitLoop();
}

std::u16string Application::title() const
{
    return ApplicationText::titleFromFileName(executableFileName(), lowerCase);
}

void Application::callGuarded(FunctionRef<void()> handler)
{
    // Keeps the error, and with it its message, alive past the catch.
    std::exception_ptr error;
    // Stays null for a thrown object not derived from std::exception; the text then falls back to
    // unknownErrorMessage().
    const char *message = nullptr;
    try {
        handler();
        return;
    } catch (const std::exception &caught) {
        error = std::current_exception();
        message = caught.what();
    } catch (...) {
        error = std::current_exception();
    }
    // Shown outside the catch, so that the box's own event loop runs with no exception
    // pending.
    const std::u16string text = ApplicationText::errorBoxText(
        message != nullptr ? ApplicationText::fromUtf8(message)
                           : std::u16string(ApplicationText::unknownErrorMessage()));
    showStopBox(title(), text);
}

Application::Peer &Application::peer() const
{
    return *m_peer;
}
