/*
 * Rings either the installed listener or the toolkit's beep, choosing anew at each ring by whether
 * the stored listener is empty.
 */
#include "widgets/Beep.h"

#include <utility>

namespace SystemBeep {

namespace {

std::function<void()> &listener()
{
    static std::function<void()> instance;
    return instance;
}

} // namespace

void ring()
{
    if (const auto &testListener = listener())
        testListener();
    else
        ringSystemBeep();
}

void setListenerForTesting(std::function<void()> listener)
{
    SystemBeep::listener() = std::move(listener);
}

} // namespace SystemBeep
