#pragma once

#include <string>
#include <string_view>

// A position and size in pixels at 96 pixels per inch: a control's within its form's client
// area, a form's on the screen.
struct Bounds
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A typeface by family and character height. A negative height is the height of the characters
// alone, in pixels at 96 pixels per inch, as the layout gives it (-27 for 27 pixels); the
// toolkit scales it with the layout.
struct Font
{
    std::u16string_view face;
    int height = 0;
};

// Something a form is made of, and what an event handler receives as its sender. It carries
// the name it is known by; the toolkit's object for it carries the same name.
class Control
{
public:
    // The toolkit's part of a control on a form, as the form reaches it whatever the control's
    // kind: each toolkit defines it as its control base (widgets/<toolkit>/<Toolkit>Control.h),
    // and each kind's own peer derives from it.
    struct Peer;

    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control();

    const std::string &name() const;
    // What assistive technology calls the control: its name, with spaces for underscores
    // ("Zahl_a" is "Zahl a").
    std::u16string accessibleName() const;

    // The control's toolkit part; nullptr for a form, whose window is Form::peer().
    Peer *controlPeer() const;

    // What the form's tab walk asks of a control, the toolkit's part
    // (widgets/<toolkit>/<Toolkit>Control.cpp): whether it has the focus, whether it can take
    // it (it is shown and enabled), and giving it the focus.
    bool hasFocus() const;
    bool canTakeFocus() const;
    void takeFocus();

protected:
    explicit Control(std::string name);
    // Each kind of control hands its peer over once it has made it.
    void setControlPeer(Peer &peer);

private:
    std::string m_name;
    Peer *m_controlPeer = nullptr;
};
