#pragma once

#include "widgets/qt/QtApplication.h"

#include <QAbstractButton>

// Binds a widget form's click handler, void Handler(QObject *Sender), to a Qt button: the handler
// is called through the application's guard with the button as its sender.
template<typename FormWidget>
void bindClick(QAbstractButton *button, FormWidget *form, void (FormWidget::*handler)(QObject *))
{
    QObject::connect(button, &QAbstractButton::clicked, form, [button, form, handler] {
        QtApplication::instance()->callGuarded([&] { (form->*handler)(button); });
    });
}
