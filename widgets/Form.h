#pragma once

#include "widgets/Control.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A top-level window whose controls sit at fixed pixel positions in its client area. It owns
// its controls; they live as long as the form. Its frame is resizable, with system menu,
// minimise and maximise boxes; when the window gets smaller than its controls need, scroll
// bars appear and the controls scroll. Closing the application's main form ends its run().
class Form : public Control
{
public:
    struct Peer;

    explicit Form(std::string name);
    ~Form() override;

    void setCaption(std::u16string_view caption);
    // The outer frame's position on the screen and its size, frame and title bar included.
    void setBounds(const Bounds &outer);
    // The face of push buttons, as the system draws them, behind the whole client area.
    void useButtonFaceColour();
    // The form's own font; each control here is given one of its own.
    void setFont(const Font &font);
    // The order in which Tab, Shift+Tab and a button's arrow keys move the focus, round from
    // the last control to the first; on showing, the focus goes to the first. The controls are
    // this form's own.
    void setTabOrder(std::initializer_list<Control *> order);
    const std::vector<Control *> &tabOrder() const;

    void close();

    // The toolkit's window behind the form.
    Peer &peer() const;

protected:
    // Creates a control on this form, owned by it.
    template<typename ControlType, typename... Arguments>
    ControlType *add(Arguments &&...arguments)
    {
        auto control = std::make_unique<ControlType>(*this, std::forward<Arguments>(arguments)...);
        ControlType *created = control.get();
        m_controls.push_back(std::move(control));
        return created;
    }

private:
    // The toolkit's part (widgets/<toolkit>/<Toolkit>Form.cpp): hands tabOrder() over where the
    // toolkit moves the focus itself; where the peer moves it, it reads tabOrder() then.
    void applyTabOrder();
    // Takes a control out of the tab order as its peer goes, so that the focus moving while
    // the controls are destroyed never reaches one that has gone.
    void forgetInTabOrder(const Control::Peer &peer);

    std::unique_ptr<Peer> m_peer;
    std::vector<Control *> m_tabOrder;
    std::vector<std::unique_ptr<Control>> m_controls;
};
