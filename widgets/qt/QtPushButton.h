#pragma once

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
