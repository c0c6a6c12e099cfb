#pragma once

#include "widgets/win32/Win32Application.h"
#include "widgets/win32/Win32Control.h"
#include "widgets/win32/Win32Form.h"
#include "widgets/win32/Win32IntegerSpinField.h"
#include "widgets/win32/Win32Label.h"
#include "widgets/win32/Win32PushButton.h"

#include <commctrl.h>

// The windows behind the form library's objects. A form owns its window, and the window its
// controls' windows, as Win32 parents do; a control's peer holds its window and its font, and
// is told by the form to lay itself out anew whenever the pixel density changes. Calls go one
// way: the form hands each control what it needs of it (Win32::Parent), and no control's part
// knows the form's; this header only gathers them.
