#include "widgets/win32/Win32PushButton.h"

#include "widgets/win32/Win32Accessible.h"
#include "widgets/win32/Win32Text.h"

#include <commctrl.h>

namespace {

// The button's keys before its own: the arrow keys move the focus through the form's tab
// order, Enter clicks, Tab moves on. Space is the button's own: it clicks on release.
LRESULT buttonHandler(Control::Peer &control, HWND window, UINT message, WPARAM wParam,
                      LPARAM lParam)
{
    auto &peer = static_cast<PushButton::Peer &>(control);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const KeyNavigation::Action action
            = KeyNavigation::buttonKey(Win32::navigationKey(wParam), Win32::heldModifiers());
        if (action == KeyNavigation::Action::Click) {
            peer.button.clicked();
            return 0;
        }
        if (action != KeyNavigation::Action::None && peer.form->moveFocus(action))
            return 0;
        break;
    }
    case WM_CHAR:
        // The character of a key handled above; the button would beep for some.
        if (wParam == L'\t' || wParam == L'\r')
            return 0;
        break;
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        peer.parent.bringIntoView(window);
        return result;
    }
    case WM_GETOBJECT:
        if (const auto object
            = Win32::accessibleObject(window, wParam, lParam,
                                      { peer.accessibleName, Win32::Accessible::Role::PushButton }))
            return *object;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

PushButton::Peer::Peer(PushButton &owner, const Bounds &bounds, const Font &textFont,
                       std::u16string_view caption)
    : Control::Peer(bounds, textFont), button(owner), accessibleName(caption)
{ }

void PushButton::Peer::makeWindow()
{
    // Never a default button: there is none on the form.
    attach(create(0, L"BUTTON",
                  toWide(KeyNavigation::captionWithoutAccelerators(accessibleName)).c_str(),
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON));
    Win32::subclass(*this, buttonHandler);
}

bool PushButton::Peer::notified(WORD notification)
{
    // A click by the mouse or by Space, which the button tells its parent of.
    if (notification != BN_CLICKED)
        return false;
    button.clicked();
    return true;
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
