/*
 * Declares the calculator's form; forward declarations are enough for the controls, because the
 * class holds only pointers to them.
 */
#pragma once

#include "widgets/Form.h"

class IntegerSpinField;
class Label;
class PushButton;

class TForm1 : public Form
{
public:
    TForm1();

    Label *Label1;
    IntegerSpinField *Zahl_a;
    IntegerSpinField *Zahl_b;
    Label *Label2;
    PushButton *Button1;
    IntegerSpinField *Ergebnis;
    PushButton *Button2;

    void Button1Click(Control *Sender);
    void Button2Click(Control *Sender);
};

extern TForm1 *Form1;
