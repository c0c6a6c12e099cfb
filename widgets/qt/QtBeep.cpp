/*
 * Sounds the system bell through Qt's static call, needing no widget.
 */
#include "widgets/Beep.h"

#include <QApplication>

void SystemBeep::ringSystemBeep()
{
    QApplication::beep();
}
