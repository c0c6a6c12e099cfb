#include "ui/Unit1.h"

#include "core/GreatestCommonDivisor.h"
#include "widgets/Handlers.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/PushButton.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>

TForm1 *Form1 = nullptr;

namespace {

// The layout is measured in Tahoma drawn without kerning. Where the system has no Tahoma, the
// face the program carries stands in. Asking for the family costs little: the font database is
// read at the first text drawn anyway.
void ensureTahoma()
{
    static const bool available = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
        || QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/tahoma.ttf")) != -1;
    Q_UNUSED(available);
}

QFont tahoma(int pixelHeight)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    font.setKerning(false);
    return font;
}

template<typename Control>
Control *place(Control *control, const char *name, const QRect &geometry, int fontHeight)
{
    control->setObjectName(QLatin1String(name));
    control->setFont(tahoma(fontHeight));
    control->setGeometry(geometry);
    return control;
}

IntegerSpinField *spinField(QWidget *parent)
{
    auto *field = new IntegerSpinField(parent);
    field->setValue(0);
    return field;
}

QLabel *label(const QString &text, const char *name, const QPoint &position, QWidget *parent)
{
    auto *control = place(new QLabel(text, parent), name, QRect(position, QSize()), 27);
    Form::fitToText(control);
    return control;
}

} // namespace

TForm1::TForm1(QWidget *parent) : Form(parent)
{
    ensureTahoma();
    setWindowTitle(QStringLiteral("Form1"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setFont(tahoma(11));

    QWidget *client = clientArea();
    Label1 = label(QStringLiteral("größter gemeinsamer Teiler von:"), "Label1", { 40, 32 }, client);
    Zahl_a = place(spinField(client), "Zahl_a", { 24, 80, 177, 43 }, 27);
    Zahl_b = place(spinField(client), "Zahl_b", { 264, 80, 177, 43 }, 27);
    Label2 = label(QStringLiteral("und"), "Label2", { 208, 88 }, client);
    Button1 = place(new PushButton(QStringLiteral("Berechnen"), client), "Button1",
                    { 160, 144, 137, 41 }, 16);
    Ergebnis = place(spinField(client), "Ergebnis", { 136, 208, 193, 43 }, 27);
    Button2 = place(new PushButton(QStringLiteral("Schließen"), client), "Button2",
                    { 160, 264, 137, 41 }, 16);
    // What assistive technology calls the fields: their role, as in their names.
    Zahl_a->setAccessibleName(QStringLiteral("Zahl a"));
    Zahl_b->setAccessibleName(QStringLiteral("Zahl b"));
    Ergebnis->setAccessibleName(QStringLiteral("Ergebnis"));

    setTabOrder(Zahl_a, Zahl_b);
    setTabOrder(Zahl_b, Button1);
    setTabOrder(Button1, Ergebnis);
    setTabOrder(Ergebnis, Button2);

    bindClick(Button1, this, &TForm1::Button1Click);
    bindClick(Button2, this, &TForm1::Button2Click);

    setOuterGeometry({ 192, 116, 471, 372 });
}

void TForm1::Button1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    const std::int32_t b = Zahl_b->value();
    const std::int32_t a = Zahl_a->value();
    Ergebnis->setValue(GreatestCommonDivisor(a, b));
}

void TForm1::Button2Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    close();
}
