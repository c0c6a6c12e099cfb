#include "widgets/win32/Win32Label.h"

#include "widgets/win32/Win32Text.h"

Label::Peer::Peer(const Bounds &bounds, const Font &textFont, std::u16string_view text)
    : Control::Peer(bounds, textFont), caption(text)
{ }

void Label::Peer::makeWindow()
{
    // One line, drawn as it is: no word wrap, no "&" taken for an accelerator mark.
    attach(create(0, L"STATIC", toWide(caption).c_str(),
                  WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX));
}

Bounds Label::Peer::placement(int dpi)
{
    const Bounds designedPixels = Control::Peer::placement(dpi);
    // The label's size is its text's: the advance width of the line and the font's height,
    // measured once for each font.
    if (measuredDpi != dpi) {
        SIZE size {};
        TEXTMETRICW metrics {};
        {
            const Win32::WindowContext context(nullptr);
            const Win32::Selection selected(context.get(), font.get());
            const std::wstring text = toWide(caption);
            GetTextExtentPoint32W(context.get(), text.c_str(), static_cast<int>(text.size()),
                                  &size);
            GetTextMetricsW(context.get(), &metrics);
        }
        measured = { static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight) };
        measuredDpi = dpi;
    }
    return { designedPixels.left, designedPixels.top, measured.cx, measured.cy };
}

Label::Label(std::string name, const Bounds &designed, const Font &font,
             std::u16string_view caption)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(designed, font, caption))
{
    setControlPeer(*m_peer);
}

Label::~Label() = default;

Label::Peer &Label::peer() const
{
    return *m_peer;
}
