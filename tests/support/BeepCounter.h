#pragma once

#include "widgets/Beep.h"

// Counts the beeps rung while it lives, instead of sounding them.
class BeepCounter
{
public:
    BeepCounter()
    {
        SystemBeep::setListenerForTesting([this] { ++m_count; });
    }
    ~BeepCounter() { SystemBeep::setListenerForTesting({}); }
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;

    int count() const { return m_count; }

private:
    int m_count = 0;
};
