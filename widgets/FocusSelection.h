#pragma once

// When a spin field selects its whole text on receiving the focus, the same for every toolkit.
// It does so whenever the focus comes, except from a mouse press on its text area: that press
// places the caret. A press on an arrow is no press on the text. Losing the focus leaves the
// text as it is. The toolkit reports its focus and mouse events in these terms and selects the
// text when told; toolkits tell a mouse focus from the press that brought it in either order.
class FocusSelection
{
public:
    enum class Cause {
        // Keys, the program, the window's activation, an arrow's press.
        Other,
        // A mouse press whose target the toolkit tells only when it delivers the press.
        MousePress,
        // The return from the field's own context menu: the focus never really left.
        BackFromPopup,
    };

    // The field receives the focus; true when its whole text is to be selected now.
    bool focusReceived(Cause cause);
    // Around the toolkit's handling of a mouse press on the text area, which may give the
    // focus itself.
    void textPressBegins();
    void textPressEnds();
    // A mouse press on an arrow; true when the text is to be selected now.
    bool arrowPressed();
    void focusLost();

private:
    // A mouse press gave the focus and has not been delivered yet.
    bool m_mouseFocusPending = false;
    // A press on the text is being handled.
    bool m_pressingText = false;
};
