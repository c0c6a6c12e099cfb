#pragma once

#include "widgets/Application.h"

#include <QAbstractButton>

// Binds a form's click handler, void Handler(QObject *Sender), to a button: the handler is
// called through the application's guard with the button as its sender.
template<typename Form>
void bindClick(QAbstractButton *button, Form *form, void (Form::*handler)(QObject *))
{
    QObject::connect(button, &QAbstractButton::clicked, form, [button, form, handler] {
        Application::instance()->callGuarded([&] { (form->*handler)(button); });
    });
}
