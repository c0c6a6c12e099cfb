#pragma once

#include "widgets/qt/QtApplication.h"
#include "widgets/qt/QtControl.h"
#include "widgets/qt/QtForm.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtLabel.h"
#include "widgets/qt/QtPushButton.h"

// The Qt objects behind the form library's, each kind's peer in its own header. A form owns its
// window, and the window its controls' widgets, as Qt parents do; the controls only point at
// theirs, and take them along only when they go before their form.
