#include "widgets/web/WebLabel.h"

#include "widgets/web/WebText.h"

#include <cmath>

Label::Peer::Peer(const Label &label, const Bounds &designed, const Font &textFont,
                  std::u16string_view caption)
    : Control::Peer(label, uR"(<span class="ggt-label" id></span>)", designed, textFont),
      fontHeight(textFont.height)
{
    // One line, as it is; its size is the text's (the style sheet leaves width and height to
    // it): the advance width of the line, and the face's ascent and descent as its height.
    Web::setStyle(element, "width", Web::val(""));
    Web::setStyle(element, "height", Web::val(""));
    element.set("textContent", toJs(caption));
    // The height is measured once the face has loaded.
    const Web::val style = element["style"];
    Web::document()["fonts"]
        .call<Web::val>("load",
                        toJs(fromJs(style["fontSize"]) + u" " + fromJs(style["fontFamily"])))
        .call<void>("then", listener());
}

void Label::Peer::handleEvent(const std::string & /*type*/, const Web::val & /*event*/)
{
    // The height of a line is the face's ascent and descent, each a whole number of pixels, as
    // the desktop rounds them (the site's face carries its Windows metrics as these). Browsers
    // round them differently, and some upwards, so they are measured at a size where that
    // rounding is lost, and scaled.
    constexpr int measuredSize = 1000;
    static Web::val context = Web::val::null();
    if (context.isNull())
        context
            = Web::createElement("canvas", nullptr).call<Web::val>("getContext", Web::val("2d"));
    context.set("font", toJs(std::u16string(u"1000px ") + fromJs(element["style"]["fontFamily"])));
    const Web::val metrics = context.call<Web::val>("measureText", element["textContent"]);
    const Web::val ascent = metrics["fontBoundingBoxAscent"];
    const Web::val descent = metrics["fontBoundingBoxDescent"];
    if (!ascent.isNumber() || !descent.isNumber())
        return;
    const double size = std::abs(fontHeight);
    const long lineHeight = std::lround(ascent.as<double>() * size / measuredSize)
        + std::lround(descent.as<double>() * size / measuredSize);
    const Web::val height = Web::pixels(static_cast<int>(lineHeight));
    Web::setStyle(element, "lineHeight", height);
    Web::setStyle(element, "height", height);
}

Label::Label(std::string name, const Bounds &designed, const Font &font,
             std::u16string_view caption)
    : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this, designed, font, caption))
{
    setControlPeer(*m_peer);
}

Label::~Label() = default;

Label::Peer &Label::peer() const
{
    return *m_peer;
}
