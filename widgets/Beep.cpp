#include "widgets/Beep.h"

#include <QApplication>

#include <utility>

namespace Beep {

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
        QApplication::beep();
}

void setListenerForTesting(std::function<void()> listener)
{
    Beep::listener() = std::move(listener);
}

} // namespace Beep
