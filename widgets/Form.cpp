/*
 * Keeps a form's tab order in step with the controls it owns, and moves the focus by asking
 * KeyNavigation for an index into that order. The order holds plain pointers to objects that
 * m_controls owns, so a control leaves the order before it is destroyed. Each change of the order
 * made for a living form is handed on through applyTabOrder().
 */
#include "widgets/Form.h"

#include <algorithm>
#include <optional>

void Form::setTabOrder(std::initializer_list<Control *> order)
{
    m_tabOrder.assign(order.begin(), order.end());
    applyTabOrder();
}

const std::vector<Control *> &Form::tabOrder() const
{
    return m_tabOrder;
}

bool Form::moveFocus(KeyNavigation::Action direction)
{
    if (m_tabOrder.empty())
        return false;
    const auto focused = std::find_if(m_tabOrder.begin(), m_tabOrder.end(),
                                      [](const Control *control) { return control->hasFocus(); });
    std::optional<std::size_t> current;
    if (focused != m_tabOrder.end())
        current = static_cast<std::size_t>(focused - m_tabOrder.begin());
    const auto target = KeyNavigation::focusTarget(
        current, m_tabOrder.size(), direction,
        [this](std::size_t index) { return m_tabOrder[index]->canTakeFocus(); });
    if (target)
        m_tabOrder[*target]->takeFocus();
    // True even when no control could take the focus; only an empty order gives false.
    return true;
}

void Form::focusFirstInTabOrder()
{
    const auto first = KeyNavigation::focusTarget(
        std::nullopt, m_tabOrder.size(), KeyNavigation::Action::FocusNext,
        [this](std::size_t index) { return m_tabOrder[index]->canTakeFocus(); });
    if (first)
        m_tabOrder[*first]->takeFocus();
}

void Form::remove(Control *control)
{
    std::erase(m_tabOrder, control);
    applyTabOrder();
    // The control must still exist here; the erase_if below destroys it.
    releaseControl(*control);
    std::erase_if(m_controls, [control](const auto &owned) { return owned.get() == control; });
}

void Form::removeControls()
{
    m_tabOrder.clear();
    while (!m_controls.empty()) {
        releaseControl(*m_controls.back());
        m_controls.pop_back();
    }
}
