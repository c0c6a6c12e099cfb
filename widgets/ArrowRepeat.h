#pragma once

// The press-hold-release machine of a spin field's arrow buttons, the same for every toolkit.
// The toolkit feeds it its mouse and timer events, already read as these calls, and does what
// the machine asks of its client; how many windows the arrows are is the toolkit's affair.
//
// A left press on an arrow (the second press of a double-click too) first moves the focus into
// the field and holds the arrow. The step belongs to the release with the pointer still over
// the arrow. Held, the arrow repeats the step, first DelayMs after the press and then every
// IntervalMs; with the pointer off the arrow the repeats pause, and go on once it is back. The
// release, a loss of the mouse capture, hiding or disabling end the hold.
class ArrowRepeat
{
public:
    static constexpr int DelayMs = 400;
    static constexpr int IntervalMs = 100;

    // Up is +1, down is -1.
    class Client
    {
    public:
        // Gives the field the focus, unless it has it already.
        virtual void focusField() = 0;
        virtual void stepField(int direction) = 0;
        // Starts the repeat timer, firing every intervalMs until stopped; a running one is
        // replaced. The toolkit calls timerFired() for each tick.
        virtual void startRepeatTimer(int intervalMs) = 0;
        virtual void stopRepeatTimer() = 0;
        // The arrow looks pushed while held with the pointer over it.
        virtual void showArrowPushed(int direction, bool pushed) = 0;

    protected:
        ~Client() = default;
    };

    explicit ArrowRepeat(Client &client) : m_client(client) { }

    void press(int direction);
    // The pointer moves while the arrow is held: over it or off it.
    void pointerMoved(bool overArrow);
    void release(bool overArrow);
    void timerFired();
    // The hold ends without a step: capture lost, arrow hidden or disabled.
    void cancel();

    // The arrow held, 0 for none.
    int heldDirection() const { return m_held; }
    bool isPushed(int direction) const { return m_held == direction && m_over; }
    // The running timer's interval, 0 while none runs.
    int timerIntervalMs() const { return m_timerMs; }

private:
    void end();

    Client &m_client;
    int m_held = 0;
    bool m_over = false;
    int m_timerMs = 0;
};
