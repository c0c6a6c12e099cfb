#pragma once

#include "widgets/PushButton.h"

#include "widgets/web/WebControl.h"

#include <string>
#include <string_view>

// A button element that is no form's: nothing on the page is a default button.
struct PushButton::Peer : Control::Peer
{
    Peer(PushButton &button, const Bounds &bounds, const Font &font, std::u16string_view caption);
    void handleEvent(const std::string &type, const Web::val &event) override;

    PushButton &button;
};
