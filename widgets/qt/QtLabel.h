#pragma once

#include "widgets/Label.h"
#include "widgets/qt/QtControl.h"

#include <QLabel>

#include <optional>

// A single line of text as Windows sets it: the line is as high as the face's Windows ascent
// and descent (usWinAscent and usWinDescent of its OS/2 table, scaled to the character height
// and rounded each), and the text sits on the baseline that ascent gives. Qt would lay the line
// out by the face's typographic metrics where the face asks for those (USE_TYPO_METRICS), as the
// carried Tahoma does: a lower line, with the text higher in it.
class QtLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QtLabel(const QString &text, QWidget *parent = nullptr);

    struct LineMetrics
    {
        int ascent = 0;
        int descent = 0;
    };

    // The Windows line of font's face, at font's pixel size; Qt's own line where the face has
    // no OS/2 table.
    static LineMetrics windowsLineMetrics(const QFont &font);

    // Sizes the label to its text: its advance width, and the height of the Windows line.
    void fitToText();

    // Where the text's baseline lies, in pixels below the label's top.
    int baseline() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Read from the face when first asked, for the font the label has then: a label is made
    // in its parent's font and given its own just after, and opening a face for the first
    // would cost the start a font engine nothing else uses.
    const LineMetrics &line() const;

    mutable std::optional<LineMetrics> m_line;
};

struct Label::Peer : Control::Peer
{
    explicit Peer(QtLabel *label) : Control::Peer { label }, widget(label) { }
    QtLabel *widget;
};

inline QtLabel *widgetOf(const Label &label)
{
    return label.peer().widget;
}
