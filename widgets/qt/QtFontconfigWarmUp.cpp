#include "widgets/qt/QtFontconfigWarmUp.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <clocale>

namespace {

bool launchedWithStartupNotification()
{
    return qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID")
        || qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN");
}

} // namespace

FontconfigWarmUp::FontconfigWarmUp()
{
    if (launchedWithStartupNotification())
        return;
    // What QCoreApplication sets as it starts, set before the thread reads the locale.
    std::setlocale(LC_ALL, "");
    m_reading = std::thread([] { FcInit(); });
}

FontconfigWarmUp::~FontconfigWarmUp()
{
    if (m_reading.joinable())
        m_reading.join();
}
