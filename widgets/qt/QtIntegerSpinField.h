#pragma once

#include "widgets/ArrowRepeat.h"
#include "widgets/FocusSelection.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/qt/QtControl.h"

#include <QClipboard>
#include <QLineEdit>

class QToolButton;
class QTimer;

// The spin field as a line edit with two tool buttons for arrows (widgets/IntegerSpinField.h
// says what it does). Qt's events are read into the neutral rules here; value(), setValue()
// and step() are the neutral editor's.
class QtIntegerSpinField : public QLineEdit,
                           public IntegerSpinField::Editor,
                           private ArrowRepeat::Client
{
    Q_OBJECT

public:
    explicit QtIntegerSpinField(QWidget *parent = nullptr);
    // A field in font from the start: the line edit lays its text out as it is made, in the
    // font it has then, and a font engine opened for the parent's font alone would cost the
    // start time for text never shown in it.
    QtIntegerSpinField(const QFont &font, QWidget *parent);

    QToolButton *upButton() const;
    QToolButton *downButton() const;

    std::u16string readText() const override;
    void writeText(std::u16string_view text) override;
    void selectAllText() override;
    char16_t decimalSeparator() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void focusField() override;
    void stepField(int direction) override;
    void startRepeatTimer(int intervalMs) override;
    void stopRepeatTimer() override;
    void showArrowPushed(int direction, bool pushed) override;

    void setUp();
    QToolButton *createArrowButton(Qt::ArrowType arrow, const QString &name, int direction);
    void arrowMouseEvent(QToolButton *button, QEvent *event);
    void layoutArrowButtons();
    QString typedKept(const QString &text) const;
    // The line edit's own paste takes line breaks in as they are.
    void pasteFrom(QClipboard::Mode mode);

    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QTimer *m_repeatTimer = nullptr;
    ArrowRepeat m_repeat { *this };
    FocusSelection m_focusSelection;
};

struct IntegerSpinField::Peer : Control::Peer
{
    explicit Peer(QtIntegerSpinField *field) : Control::Peer { field }, widget(field) { }
    QtIntegerSpinField *widget;
};

inline QtIntegerSpinField *widgetOf(const IntegerSpinField &field)
{
    return field.peer().widget;
}
