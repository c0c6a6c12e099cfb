#pragma once

#include "widgets/IntegerSpinField.h"

#include <QLineEdit>

#include <cstdint>

class QToolButton;
class QTimer;

// A single-line edit box with a pair of small arrow buttons, up above down, inside its right
// edge. It holds a 32-bit value as text: reading never changes the text and reads anything
// that is no number as 0; writing sets the plain decimal text. No range applies, so steps wrap.
// Typed characters are filtered (a dropped one beeps); pasted text is not.
class QtIntegerSpinField : public QLineEdit
{
    Q_OBJECT

public:
    explicit QtIntegerSpinField(QWidget *parent = nullptr);

    std::int32_t value() const;
    void setValue(std::int32_t value);

    // Writes value() + direction, wrapping around; direction is +1 or -1.
    void step(int direction);

    QToolButton *upButton() const;
    QToolButton *downButton() const;

    // How long a held arrow button waits before it repeats, and then between repeats.
    static constexpr int RepeatDelayMs = IntegerSpinField::RepeatDelayMs;
    static constexpr int RepeatIntervalMs = IntegerSpinField::RepeatIntervalMs;

    static constexpr int ArrowButtonWidth = 15;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *createArrowButton(Qt::ArrowType arrow, const QString &name, int direction);
    void layoutArrowButtons();
    void repeatStep();
    QString typedCharactersKept(const QString &text) const;

    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QTimer *m_repeatTimer = nullptr;
    QToolButton *m_heldButton = nullptr;
    // Set while a mouse press has just given the focus and that press is still to be
    // delivered: to the text area it places the cursor, on an arrow it selects the text.
    bool m_mouseFocusPending = false;
};
