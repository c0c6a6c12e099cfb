#pragma once

#include "widgets/Form.h"

#include <QRect>
#include <QSize>
#include <QWidget>

class QScrollArea;

// A top-level window whose controls sit at fixed pixel positions in its client area. When the
// window is made smaller than its controls need, scroll bars appear and the controls scroll.
class QtForm : public QWidget
{
    Q_OBJECT

public:
    explicit QtForm(Form &form, QWidget *parent = nullptr);

    // The form this is the window of.
    Form &form() const;

    // The parent of the form's controls; positions in it are client-area positions.
    QWidget *clientArea() const;

    // Places the window by its outer frame: the frame's top-left corner, and its size frame and
    // title bar included. The frame is known only once the window system has drawn it; until then,
    // and where it draws none, the client area gets the whole size.
    void setOuterGeometry(const QRect &outer);

protected:
    bool event(QEvent *event) override;
    // Tab, Shift+Tab and a button's arrow keys come here from the focused control: the form's
    // own walk through its tab order.
    bool focusNextPrevChild(bool next) override;

private:
    void fitClientToFrame();

    Form &m_form;
    QScrollArea *m_scrollBox;
    QWidget *m_client;
    QSize m_outerSize;
    bool m_frameFitted = true;
};

struct Form::Peer
{
    explicit Peer(Form &form) : widget(form) { }
    QtForm widget;
};

// The window behind a form.
inline QtForm *widgetOf(const Form &form)
{
    return &form.peer().widget;
}
