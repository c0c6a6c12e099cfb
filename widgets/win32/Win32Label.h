#pragma once

#include "widgets/Label.h"

#include "widgets/win32/Win32Control.h"

#include <string>
#include <string_view>

// A STATIC window, sized to its text in its own font; the form answers its colours.
struct Label::Peer : Control::Peer
{
    Peer(const Bounds &designed, const Font &font, std::u16string_view caption);
    void makeWindow() override;
    Bounds placement(int dpi) override;

    std::u16string caption;
    // The text's size in the font made for measuredDpi.
    struct
    {
        int cx = 0;
        int cy = 0;
    } measured;
    int measuredDpi = 0;
};
