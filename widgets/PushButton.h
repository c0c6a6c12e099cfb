#pragma once

#include "widgets/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A push button as a form uses it: a click, by mouse, Space, or Enter without Shift, Ctrl or
// Alt, calls its click handler through the application's guard; the arrow keys move the focus
// through the form's whole tab order. It is never a default button.
class PushButton : public Control
{
public:
    struct Peer;

    PushButton(std::string name, const Bounds &bounds, const Font &font,
               std::u16string_view caption);
    ~PushButton() override;

    // Binds a form's handler, void Handler(Control *Sender); the button is its sender.
    template<typename FormType>
    void setOnClick(FormType *form, void (FormType::*handler)(Control *))
    {
        m_onClick = [form, handler](Control *sender) { (form->*handler)(sender); };
    }

    // What the toolkit calls when the button has been clicked.
    void clicked();

    Peer &peer() const;

private:
    std::unique_ptr<Peer> m_peer;
    std::function<void(Control *)> m_onClick;
};
