// The floor for ggt's start-up: a bare Qt Widgets window of the same size with one label,
// started and closed the same way.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(471, 372);
    QLabel label(QStringLiteral("größter gemeinsamer Teiler von:"), &window);
    label.move(40, 32);
    window.show();
    return QApplication::exec();
}
