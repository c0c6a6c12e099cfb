#pragma once

#include "widgets/Control.h"
#include "widgets/KeyNavigation.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

// What every control's widget shares: the Qt font for a layout's font, the name, place and
// font a control's widget is given, and the widget behind a control of any kind.

// Qt's control base: each kind's peer also holds its widget as its own class. The window owns
// the widget and takes it with it; a control removed before its form goes takes its widget.
struct Control::Peer
{
    explicit Peer(QWidget *widget) : controlWidget(widget), m_alive(widget) { }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    ~Peer() { delete m_alive.data(); }

    QWidget *controlWidget;

private:
    QPointer<QWidget> m_alive;
};

QFont toQFont(const Font &font);

class QKeyEvent;

// A key event in the neutral rules' terms. Tab and Space are Qt's own and come out as Other:
// the window moves the focus, a button clicks on release.
KeyNavigation::Key navigationKey(const QKeyEvent &event);
KeyNavigation::Modifiers modifiersOf(const QKeyEvent &event);

template<typename Widget>
Widget *place(Widget *widget, const std::string &name, const Bounds &bounds, const Font &font)
{
    widget->setObjectName(QString::fromStdString(name));
    widget->setFont(toQFont(font));
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return widget;
}
