#include "widgets/web/WebPeers.h"

#include "widgets/web/WebText.h"

Label::Peer::Peer(Form &owner, const Label &label, const Bounds &designed, const Font &textFont,
                  std::u16string_view caption)
    : ControlElement(owner.peer(), label, "span", "ggt-label", designed, textFont)
{
    // One line, as it is; its size is the text's (the style sheet leaves width and height to
    // it): the advance width of the line, and the face's ascent and descent as its height.
    Web::setStyle(element, "width", Web::val(""));
    Web::setStyle(element, "height", Web::val(""));
    element.set("textContent", toJs(caption));
}

void Label::Peer::handleEvent(const std::string & /*type*/, const Web::val & /*event*/) { }

Label::Label(Form &owner, std::string name, const Bounds &designed, const Font &font,
             std::u16string_view caption)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(owner, *this, designed, font, caption))
{ }

Label::~Label() = default;

Label::Peer &Label::peer() const
{
    return *m_peer;
}
