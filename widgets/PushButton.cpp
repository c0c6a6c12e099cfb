#include "widgets/PushButton.h"

#include <QKeyEvent>

PushButton::PushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool shiftCtrlOrAlt
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // QPushButton leaves Enter to a dialog's default button; a form's focused button takes it.
        if (!shiftCtrlOrAlt) {
            click();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
        // QAbstractButton would move only among sibling buttons.
        focusNextPrevChild(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
        return;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}
