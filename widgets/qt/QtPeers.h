#pragma once

#include "widgets/Application.h"
#include "widgets/Form.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/Label.h"
#include "widgets/PushButton.h"
#include "widgets/qt/QtApplication.h"
#include "widgets/qt/QtControl.h"
#include "widgets/qt/QtForm.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtLabel.h"
#include "widgets/qt/QtPushButton.h"

// The Qt objects behind the form library's. A form owns its window, and the window its
// controls' widgets, as Qt parents do; the controls only point at theirs.

struct Application::Peer
{
    Peer(int &argc, char **argv) : application(argc, argv) { }
    QtApplication application;
};

struct Form::Peer
{
    explicit Peer(Form &form) : widget(form) { }
    QtForm widget;
};

struct Label::Peer : Control::Peer
{
    explicit Peer(QtLabel *label) : Control::Peer { label }, widget(label) { }
    QtLabel *widget;
};

struct PushButton::Peer : Control::Peer
{
    explicit Peer(QtPushButton *button) : Control::Peer { button }, widget(button) { }
    QtPushButton *widget;
};

struct IntegerSpinField::Peer : Control::Peer
{
    explicit Peer(QtIntegerSpinField *field) : Control::Peer { field }, widget(field) { }
    QtIntegerSpinField *widget;
};

// The widget behind a control of a known kind.
inline QtForm *widgetOf(const Form &form)
{
    return &form.peer().widget;
}

inline QtLabel *widgetOf(const Label &label)
{
    return label.peer().widget;
}

inline QtPushButton *widgetOf(const PushButton &button)
{
    return button.peer().widget;
}

inline QtIntegerSpinField *widgetOf(const IntegerSpinField &field)
{
    return field.peer().widget;
}
