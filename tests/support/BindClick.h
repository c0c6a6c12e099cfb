#pragma once

#include "widgets/qt/QtApplication.h"

#include <QAbstractButton>

// For test forms made of plain Qt widgets: binds a click handler, void Handler(QObject *Sender),
// to a Qt button, called through the application's guard with the button as its sender, as
// the form library's push button calls its handler.
template<typename FormWidget>
void bindClick(QAbstractButton *button, FormWidget *form, void (FormWidget::*handler)(QObject *))
{
    QObject::connect(button, &QAbstractButton::clicked, form, [button, form, handler] {
        QtApplication::instance()->callGuarded([&] { (form->*handler)(button); });
    });
}
