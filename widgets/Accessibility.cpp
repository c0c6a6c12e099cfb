#include "widgets/Accessibility.h"

#include "widgets/Form.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/IntegerSpinFieldAccessible.h"

#include <QAccessibleWidget>

namespace {

// Qt asks once for each class of an object, from the most derived one up.
QAccessibleInterface *createAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("IntegerSpinField")) {
        if (auto *field = qobject_cast<IntegerSpinField *>(object))
            return new IntegerSpinFieldAccessible(field);
    } else if (className == QLatin1String("Form")) {
        // A plain widget would be a mere filler; a screen reader announces windows.
        if (auto *form = qobject_cast<Form *>(object))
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
