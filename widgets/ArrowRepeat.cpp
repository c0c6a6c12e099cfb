#include "widgets/ArrowRepeat.h"

void ArrowRepeat::press(int direction)
{
    if (m_held != 0)
        end();
    m_client.focusField();
    m_held = direction;
    m_over = true;
    m_timerMs = DelayMs;
    m_client.startRepeatTimer(DelayMs);
    m_client.showArrowPushed(direction, true);
}

void ArrowRepeat::pointerMoved(bool overArrow)
{
    if (m_held == 0 || overArrow == m_over)
        return;
    m_over = overArrow;
    m_client.showArrowPushed(m_held, overArrow);
}

void ArrowRepeat::release(bool overArrow)
{
    if (m_held == 0)
        return;
    const int direction = m_held;
    end();
    // The step belongs to the release; the repeats before it are extra steps for holding the
    // arrow, so a held press gives one step more than it repeated, as a short one gives one.
    if (overArrow)
        m_client.stepField(direction);
}

void ArrowRepeat::timerFired()
{
    if (m_held == 0) {
        // A tick already on its way when the hold ended.
        m_client.stopRepeatTimer();
        return;
    }
    if (m_timerMs != IntervalMs) {
        m_timerMs = IntervalMs;
        m_client.startRepeatTimer(IntervalMs);
    }
    if (m_over)
        m_client.stepField(m_held);
}

void ArrowRepeat::cancel()
{
    if (m_held != 0)
        end();
}

void ArrowRepeat::end()
{
    const int direction = m_held;
    const bool wasPushed = m_over;
    m_held = 0;
    m_over = false;
    m_timerMs = 0;
    m_client.stopRepeatTimer();
    if (wasPushed)
        m_client.showArrowPushed(direction, false);
}
