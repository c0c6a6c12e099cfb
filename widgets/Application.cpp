#include "widgets/Application.h"

#include <cstdio>
#include <cstdlib>

namespace {

Application *running = nullptr;

} // namespace

Application &Application::instance()
{
    if (running == nullptr) {
        std::fputs("Application::instance(): no application is running\n", stderr);
        std::abort();
    }
    return *running;
}

void Application::setRunning(Application *application)
{
    running = application;
}

Form *Application::mainForm() const
{
    return m_forms.empty() ? nullptr : m_forms.front().get();
}
