/*
 * Delivers a click to the bound handler; without one it does nothing, as calling an empty
 * std::function throws.
 */
#include "widgets/PushButton.h"

#include "widgets/Application.h"

void PushButton::clicked()
{
    if (m_onClick)
        Application::instance().callGuarded([this] { m_onClick(this); });
}
