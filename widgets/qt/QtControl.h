#pragma once

#include "widgets/Control.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <string>

// What every control's widget shares: the Qt font for a layout's font, the name, place and
// font a control's widget is given, and the widget behind a control of any kind.

// Qt's control base: each kind's peer also holds its widget as its own class.
struct Control::Peer
{
    QWidget *controlWidget;
};

QFont toQFont(const Font &font);

template<typename Widget>
Widget *place(Widget *widget, const std::string &name, const Bounds &bounds, const Font &font)
{
    widget->setObjectName(QString::fromStdString(name));
    widget->setFont(toQFont(font));
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return widget;
}
