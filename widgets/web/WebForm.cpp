#include "widgets/web/WebPeers.h"

#include "widgets/web/WebText.h"

#include <algorithm>

using Web::val;

namespace {

val boxButton(const char *className, const char16_t *name, const char16_t *symbol)
{
    // The caption bar's boxes are the window's, not its controls: the pointer's alone.
    val box = Web::createElement("button", className);
    box.set("type", val("button"));
    box.set("tabIndex", val(-1));
    box.call<void>("setAttribute", val("aria-label"), toJs(name));
    box.set("textContent", toJs(symbol));
    return box;
}

} // namespace

Form::Peer::Peer(Form &form)
    : owner(form),
      frame(Web::createElement("div", "ggt-window")),
      captionBar(Web::createElement("div", "ggt-caption")),
      captionText(Web::createElement("span", "ggt-caption-text")),
      maximiseBox(boxButton("ggt-maximise", u"Maximieren", u"□")),
      closeBox(boxButton("ggt-close", u"Fenster schließen", u"×")),
      client(Web::createElement("div", "ggt-client"))
{
    frame.set("id", val(form.name()));
    frame.set("hidden", val(true));
    frame.call<void>("setAttribute", val("role"), val("group"));
    captionText.set("id", val(form.name() + "-caption"));
    frame.call<void>("setAttribute", val("aria-labelledby"), captionText["id"]);
    captionBar.call<void>("append", captionText, maximiseBox, closeBox);
    frame.call<void>("append", captionBar, client);
    Web::document()["body"].call<void>("append", frame);
    listen(captionBar,
           { "pointerdown", "pointermove", "pointerup", "lostpointercapture", "dblclick" });
    listen(closeBox, { "click" });
    listen(maximiseBox, { "click" });
}

Form::Peer::~Peer()
{
    frame.call<void>("remove");
}

void Form::Peer::handleEvent(const std::string &type, const val &event)
{
    const val target = event["target"];
    if (type == "click") {
        if (target.strictlyEquals(closeBox))
            owner.close();
        else
            toggleMaximised();
        return;
    }
    if (type == "dblclick") {
        if (target.strictlyEquals(captionBar) || target.strictlyEquals(captionText))
            toggleMaximised();
        return;
    }
    // Dragging the caption bar moves the window, as a window manager does.
    if (type == "pointerdown") {
        if (maximised || event["button"].as<int>() != 0 || target.strictlyEquals(closeBox)
            || target.strictlyEquals(maximiseBox))
            return;
        moving = true;
        grabX = event["clientX"].as<int>() - outer.left;
        grabY = event["clientY"].as<int>() - outer.top;
        captionBar.call<void>("setPointerCapture", event["pointerId"]);
        event.call<void>("preventDefault");
    } else if (type == "pointermove" && moving) {
        outer.left = event["clientX"].as<int>() - grabX;
        // The caption bar stays on the page, where the pointer can take hold of it again.
        outer.top = std::max(0, event["clientY"].as<int>() - grabY);
        Web::setStyle(frame, "left", Web::pixels(outer.left));
        Web::setStyle(frame, "top", Web::pixels(outer.top));
    } else if (type == "pointerup" || type == "lostpointercapture") {
        moving = false;
    }
}

void Form::Peer::toggleMaximised()
{
    // Maximised, the window fills the page; there is no taskbar to minimise it to.
    maximised = !maximised;
    frame["classList"].call<void>("toggle", val("ggt-maximised"), val(maximised));
}

void Form::Peer::forget(Web::ControlElement &control)
{
    std::erase(controls, &control);
    std::erase(tabOrder, &control);
}

bool Form::Peer::isMainForm() const
{
    const Application *application = Web::guardingApplication();
    return application != nullptr && application->mainForm() == &owner;
}

void Form::Peer::show()
{
    frame.set("hidden", val(false));
    focusFirst();
}

void Form::Peer::focusFirst()
{
    if (!tabOrder.empty())
        tabOrder.front()->focusElement().call<void>("focus");
}

bool Form::Peer::moveFocus(KeyNavigation::Action direction)
{
    if (tabOrder.empty())
        return false;
    const val focus = Web::document()["activeElement"];
    const auto found
        = std::find_if(tabOrder.begin(), tabOrder.end(), [&focus](const Web::ControlElement *c) {
              return c->focusElement().strictlyEquals(focus);
          });
    std::size_t index = 0;
    if (found != tabOrder.end())
        index = static_cast<std::size_t>(found - tabOrder.begin());
    else if (direction == KeyNavigation::Action::FocusNext)
        index = tabOrder.size() - 1;
    index = KeyNavigation::nextInTabOrder(index, tabOrder.size(), direction);
    tabOrder[index]->focusElement().call<void>("focus");
    return true;
}

Form::Form(std::string name) : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this)) { }

// The controls go first, each with its element, while the form's frame is still there.
Form::~Form() = default;

void Form::setCaption(std::u16string_view caption)
{
    m_peer->captionText.set("textContent", toJs(caption));
}

void Form::setBounds(const Bounds &outer)
{
    m_peer->outer = outer;
    Web::place(m_peer->frame, outer);
}

void Form::useButtonFaceColour()
{
    m_peer->frame["classList"].call<void>("add", val("ggt-button-face"));
}

void Form::setFont(const Font &font)
{
    Web::setFont(m_peer->client, font);
}

void Form::setTabOrder(std::initializer_list<Control *> order)
{
    m_peer->tabOrder.clear();
    for (const Control *control : order) {
        if (const auto *field = dynamic_cast<const IntegerSpinField *>(control))
            m_peer->tabOrder.push_back(&field->peer());
        else if (const auto *button = dynamic_cast<const PushButton *>(control))
            m_peer->tabOrder.push_back(&button->peer());
        else if (const auto *label = dynamic_cast<const Label *>(control))
            m_peer->tabOrder.push_back(&label->peer());
    }
}

void Form::close()
{
    m_peer->frame.set("hidden", val(true));
    if (m_peer->isMainForm())
        Web::guardingApplication()->peer().end();
}

Form::Peer &Form::peer() const
{
    return *m_peer;
}
