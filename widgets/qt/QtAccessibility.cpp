#include "widgets/qt/QtAccessibility.h"

#include "widgets/qt/QtForm.h"
#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtIntegerSpinFieldAccessible.h"

#include <QAccessibleWidget>

namespace {

// Qt asks once for each class of an object, from the most derived one up.
QAccessibleInterface *createAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QtIntegerSpinField")) {
        if (auto *field = qobject_cast<QtIntegerSpinField *>(object))
            return new QtIntegerSpinFieldAccessible(field);
    } else if (className == QLatin1String("QtForm")) {
        // A plain widget would be a mere filler; a screen reader announces windows.
        if (auto *form = qobject_cast<QtForm *>(object))
            return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace Accessibility
