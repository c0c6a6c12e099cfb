/*
 * Keeps a control's name and a non-owning pointer to its toolkit peer, null until the derived kind
 * hands it over.
 */
#include "widgets/Control.h"

#include <algorithm>
#include <utility>

Control::Control(std::string name) : m_name(std::move(name)) { }

Control::~Control() = default;

const std::string &Control::name() const
{
    return m_name;
}

std::u16string Control::accessibleName() const
{
    // Names are ASCII: each character is its own UTF-16 code unit.
    std::u16string spoken(m_name.begin(), m_name.end());
    // Only the returned copy changes; name() keeps its underscores.
    std::replace(spoken.begin(), spoken.end(), u'_', u' ');
    return spoken;
}

Control::Peer *Control::controlPeer() const
{
    return m_controlPeer;
}

void Control::setControlPeer(Peer &peer)
{
    m_controlPeer = &peer;
}
