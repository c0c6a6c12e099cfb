/*
 * Two flags carry a mouse press across events, so focus and press may come in either order.
 */
#include "widgets/FocusSelection.h"

#include <utility>

bool FocusSelection::focusReceived(Cause cause)
{
    if (m_pressingText || cause == Cause::BackFromPopup)
        return false;
    // Undecided yet: textPressBegins() drops the pending selection, arrowPressed() claims it once.
    if (cause == Cause::MousePress) {
        m_mouseFocusPending = true;
        return false;
    }
    return true;
}

void FocusSelection::textPressBegins()
{
    m_pressingText = true;
    m_mouseFocusPending = false;
}

void FocusSelection::textPressEnds()
{
    m_pressingText = false;
}

bool FocusSelection::arrowPressed()
{
    return std::exchange(m_mouseFocusPending, false);
}

void FocusSelection::focusLost()
{
    m_mouseFocusPending = false;
}
