#pragma once

#include "widgets/Form.h"

class IntegerSpinField;
class PushButton;
class QLabel;

class TForm1 : public Form
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    QLabel *Label1;
    IntegerSpinField *Zahl_a;
    IntegerSpinField *Zahl_b;
    QLabel *Label2;
    PushButton *Button1;
    IntegerSpinField *Ergebnis;
    PushButton *Button2;

    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
};

extern TForm1 *Form1;
