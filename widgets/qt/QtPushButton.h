#pragma once

#include "widgets/PushButton.h"
#include "widgets/qt/QtControl.h"

#include <QPushButton>

// A push button as a form uses it: Space, and Enter without Shift, Ctrl or Alt, click it; the
// arrow keys move the focus through the window's whole tab order, Right and Down forwards, Left
// and Up backwards. It is never a default button.
class QtPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QtPushButton(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

struct PushButton::Peer : Control::Peer
{
    explicit Peer(QtPushButton *button) : Control::Peer { button }, widget(button) { }
    QtPushButton *widget;
};

inline QtPushButton *widgetOf(const PushButton &button)
{
    return button.peer().widget;
}
