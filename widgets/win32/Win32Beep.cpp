/*
 * Rings the system's default sound without waiting for it to finish.
 */
#include "widgets/Beep.h"

#include "widgets/win32/Win32Api.h"

void SystemBeep::ringSystemBeep()
{
    MessageBeep(MB_OK);
}
