#pragma once

#include "widgets/Label.h"

#include "widgets/web/WebControl.h"

#include <string>
#include <string_view>

// A span with its text on one line, sized to it.
struct Label::Peer : Control::Peer
{
    Peer(const Label &label, const Bounds &designed, const Font &font, std::u16string_view caption);
    // The face has loaded: the label takes its height from it.
    void handleEvent(const std::string &type, const Web::val &event) override;

    int fontHeight = 0;
};
