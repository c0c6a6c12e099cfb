#pragma once

#include "widgets/Control.h"
#include "widgets/KeyNavigation.h"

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
    // Moves the focus from the control of the tab order that has it to the next one, or the
    // previous, that can take it, round from the last to the first; with none of them focused,
    // to the first or the last that can. Returns false when the order is empty.
    bool moveFocus(KeyNavigation::Action direction);
    // Gives the focus to the first control of the tab order that can take it.
    void focusFirstInTabOrder();

    void close();

    // The toolkit's window behind the form.
    Peer &peer() const;

protected:
    // Creates a control on this form, owned by it.
    template<typename ControlType, typename... Arguments>
    ControlType *add(Arguments &&...arguments)
    {
        auto control = std::make_unique<ControlType>(std::forward<Arguments>(arguments)...);
        ControlType *created = control.get();
        m_controls.push_back(std::move(control));
        adoptControl(*created);
        return created;
    }
    // Destroys a control of this form before the form goes. It leaves the tab order first, so
    // that the focus, moving as the control's window goes, never reaches it.
    void remove(Control *control);

private:
    // The toolkit's part (widgets/<toolkit>/<Toolkit>Form.cpp): the form's window takes the new
    // control's peer among its own and hands it what it needs of the form, its window, pixel
    // density and scroll position, as it does again whenever those change. Calls go one way,
    // from the form to its controls: a control's peer knows nothing of the form's.
    void adoptControl(Control &control);
    // The toolkit's part: the form's window lets go of the control's peer, which goes next.
    void releaseControl(Control &control);
    // The toolkit's part (widgets/<toolkit>/<Toolkit>Form.cpp): hands tabOrder() over where the
    // toolkit moves the focus itself; where the peer moves it, it reads tabOrder() then.
    void applyTabOrder();
    // Takes every control out of the tab order, then destroys them, the last made first; each
    // toolkit's ~Form calls it where its controls are to go.
    void removeControls();

    std::unique_ptr<Peer> m_peer;
    std::vector<Control *> m_tabOrder;
    std::vector<std::unique_ptr<Control>> m_controls;
};
