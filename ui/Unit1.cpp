/*
 * Builds a window that takes two whole numbers and shows their greatest common divisor. The
 * constructor creates the controls, sets their tab order and connects the two buttons; a click
 * then reads both input fields and writes the third.
 */
#include "ui/Unit1.h"

#include "core/GreatestCommonDivisor.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/Label.h"
#include "widgets/PushButton.h"

TForm1 *Form1 = nullptr;

namespace {

// Character heights in pixels, as a negative font height gives them.
constexpr Font tahoma(int height)
{
    return { u"Tahoma", height };
}

} // namespace

TForm1::TForm1() : Form("Form1")
{
    setBounds({ 192, 116, 471, 372 });
    setCaption(u"Form1");
    useButtonFaceColour();
    setFont(tahoma(-11));

    Label1 = add<Label>("Label1", Bounds { 40, 32, 391, 33 }, tahoma(-27),
                        u"größter gemeinsamer Teiler von:");
    Zahl_a = add<IntegerSpinField>("Zahl_a", Bounds { 24, 80, 177, 43 }, tahoma(-27));
    Zahl_b = add<IntegerSpinField>("Zahl_b", Bounds { 264, 80, 177, 43 }, tahoma(-27));
    Label2 = add<Label>("Label2", Bounds { 208, 88, 45, 33 }, tahoma(-27), u"und");
    Button1 = add<PushButton>("Button1", Bounds { 160, 144, 137, 41 }, tahoma(-16), u"Berechnen");
    Ergebnis = add<IntegerSpinField>("Ergebnis", Bounds { 136, 208, 193, 43 }, tahoma(-27));
    Button2 = add<PushButton>("Button2", Bounds { 160, 264, 137, 41 }, tahoma(-16), u"Schließen");

    // Zahl_a comes first, so it has the focus when Application shows this as the main form.
    setTabOrder({ Zahl_a, Zahl_b, Button1, Ergebnis, Button2 });
    Button1->setOnClick(this, &TForm1::Button1Click);
    Button2->setOnClick(this, &TForm1::Button2Click);
}

void TForm1::Button1Click(Control * /*Sender*/)
{
    const std::int32_t b = Zahl_b->value();
    const std::int32_t a = Zahl_a->value();
    // The result is written only once the calculation has returned, so an error thrown by it
    // leaves the old value in Ergebnis.
    Ergebnis->setValue(GreatestCommonDivisor(a, b));
}

void TForm1::Button2Click(Control * /*Sender*/)
{
    // If this is the main form, its closing also ends Application::run().
    close();
}
