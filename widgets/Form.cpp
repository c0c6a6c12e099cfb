/*
 * Keeps the tab order as non-owning pointers and drops a control's entry as its peer goes.
 */
#include "widgets/Form.h"

#include <algorithm>

void Form::setTabOrder(std::initializer_list<Control *> order)
{
    m_tabOrder.assign(order.begin(), order.end());
    applyTabOrder();
}

const std::vector<Control *> &Form::tabOrder() const
{
    return m_tabOrder;
}

void Form::forgetInTabOrder(const Control::Peer &peer)
{
    // Dereferences every listed control, so each must still exist here.
    std::erase_if(m_tabOrder,
                  [&peer](const Control *control) { return control->controlPeer() == &peer; });
}
