#include "widgets/Control.h"

#include <utility>

Control::Control(std::string name) : m_name(std::move(name)) { }

Control::~Control() = default;

const std::string &Control::name() const
{
    return m_name;
}

Control::Peer *Control::controlPeer() const
{
    return m_controlPeer;
}

void Control::setControlPeer(Peer &peer)
{
    m_controlPeer = &peer;
}
