#pragma once

#include "widgets/PushButton.h"

#include "widgets/win32/Win32Control.h"

#include <string_view>

// A BUTTON window, subclassed for the keys the form gives its buttons; the BN_CLICKED it sends
// the form comes back to it.
struct PushButton::Peer : Control::Peer
{
    Peer(PushButton &button, const Bounds &bounds, const Font &font, std::u16string_view caption);
    void makeWindow() override;

    bool notified(WORD notification) override;

    PushButton &button;
    // What a screen reader calls the button: its caption as shown, "&" and all.
    std::u16string accessibleName;
};
