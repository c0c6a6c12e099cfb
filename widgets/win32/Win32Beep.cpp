/*
 * Plays the system's default sound without waiting for it to end.
 */
#include "widgets/Beep.h"

#include "widgets/win32/Win32Api.h"

void Beep::ringSystemBeep()
{
    MessageBeep(MB_OK);
}
