#include "widgets/web/WebPushButton.h"

#include "widgets/web/WebText.h"

PushButton::Peer::Peer(PushButton &owner, const Bounds &bounds, const Font &textFont,
                       std::u16string_view caption)
    // A plain button, in no form: nothing on the page is a default button.
    : Control::Peer(owner, uR"(<button type="button" class="ggt-button" id></button>)", bounds,
                    textFont),
      button(owner)
{
    element.set("textContent", toJs(caption));
    listen(element, { "click", "keydown" });
}

void PushButton::Peer::handleEvent(const std::string &type, const Web::val &event)
{
    // A click by the pointer or by Space (the browser's own, on release).
    if (type == "click") {
        button.clicked();
        return;
    }
    // The arrow keys move the focus through the form's tab order, Enter clicks, Tab moves on;
    // the browser's own Enter, which clicks with any modifier, is not wanted.
    const KeyNavigation::Key key = Web::navigationKey(event);
    const KeyNavigation::Action action = KeyNavigation::buttonKey(key, Web::modifiers(event));
    if (key == KeyNavigation::Key::Enter || action != KeyNavigation::Action::None)
        event.call<void>("preventDefault");
    if (action == KeyNavigation::Action::Click)
        button.clicked();
    else if (action != KeyNavigation::Action::None)
        form->moveFocus(action);
}

PushButton::PushButton(std::string name, const Bounds &bounds, const Font &font,
                       std::u16string_view caption)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this, bounds, font, caption))
{
    setControlPeer(*m_peer);
}

PushButton::~PushButton() = default;

PushButton::Peer &PushButton::peer() const
{
    return *m_peer;
}
