#pragma once

#include "widgets/web/WebApplication.h"
#include "widgets/web/WebControl.h"
#include "widgets/web/WebForm.h"
#include "widgets/web/WebIntegerSpinField.h"
#include "widgets/web/WebLabel.h"
#include "widgets/web/WebPushButton.h"

// The elements behind the form library's objects. The page is the desktop: a form is a window
// on it, an element with its own frame and caption bar, and its controls are elements in its
// client area. A peer holds its element and removes it when it goes; the form puts it into its
// client area, and no control's part knows the form's. This header only gathers them.
