#pragma once

#include "widgets/Control.h"

#include <memory>
#include <string>
#include <string_view>

// A line of text on a form. It sizes itself to its text as Windows does: its advance width, and
// the height of the face's Windows ascent and descent, with the text on the baseline that
// ascent gives. The designed size gives way to that.
class Label : public Control
{
public:
    struct Peer;

    Label(std::string name, const Bounds &designed, const Font &font, std::u16string_view caption);
    ~Label() override;

    Peer &peer() const;

private:
    std::unique_ptr<Peer> m_peer;
};
