/*
 * Hands the toolkit-neutral beep on to Qt's static call.
 */
#include "widgets/Beep.h"

#include <QApplication>

void Beep::ringSystemBeep()
{
    QApplication::beep();
}
