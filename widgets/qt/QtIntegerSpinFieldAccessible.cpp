/*
 * Answers assistive technology's questions about an integer spin field from the field itself: this
 * class keeps no text, value or selection of its own. Qt reaches the value, text and editing calls
 * through interface_cast(), and they read or change the field through field(). A change of text,
 * whether typed or made through these calls, goes back out as a value change event by the
 * connection made in the constructor. Text offsets are QString positions, and the end of a range
 * is exclusive.
 */
#include "widgets/qt/QtIntegerSpinFieldAccessible.h"

#include "widgets/qt/QtIntegerSpinField.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The ends of the 32-bit range are exact as doubles, so setCurrentValue() can clamp to them before
// it converts.
constexpr auto MinimumValue = std::numeric_limits<std::int32_t>::min();
constexpr auto MaximumValue = std::numeric_limits<std::int32_t>::max();

} // namespace

QtIntegerSpinFieldAccessible::QtIntegerSpinFieldAccessible(QtIntegerSpinField *field)
    : QAccessibleWidget(field, QAccessible::SpinBox)
{
    // A screen reader announces a changed value only when it is told.
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
        // The lambda holds the field and not this object, so it does not depend on how long Qt
        // keeps the interface; with the field as context, the connection ends with the field.
        QAccessibleValueChangeEvent event(field, field->value());
        QAccessible::updateAccessibility(&event);
    });
}

// The cast needs no check because the constructor accepts no other kind of widget.
QtIntegerSpinField *QtIntegerSpinFieldAccessible::field() const
{
    return static_cast<QtIntegerSpinField *>(widget());
}

void *QtIntegerSpinFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ValueInterface:
        // The caller turns the void pointer straight back into the interface it asked for. With
        // several bases each has its own address in the object, so the cast to the right base must
        // come before the conversion to void.
        return static_cast<QAccessibleValueInterface *>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface *>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QAccessible::State QtIntegerSpinFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->isReadOnly();
    state.readOnly = field()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString QtIntegerSpinFieldAccessible::text(QAccessible::Text type) const
{
    // The value as text is what stands in the field; currentValue() gives the number read from it.
    if (type == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(type);
}

void QtIntegerSpinFieldAccessible::setText(QAccessible::Text type, const QString &text)
{
    if (type == QAccessible::Value) {
        // QLineEdit's read-only mode stops the user's typing but not setText(), so the refusal has
        // to be made here.
        if (!field()->isReadOnly())
            field()->setText(text);
        return;
    }
    QAccessibleWidget::setText(type, text);
}

QStringList QtIntegerSpinFieldAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // The same condition as in doAction(), so the steps are offered just when they would be
    // carried out.
    if (field()->isEnabled() && !field()->isReadOnly())
        names << increaseAction() << decreaseAction();
    return names;
}

void QtIntegerSpinFieldAccessible::doAction(const QString &actionName)
{
    if (!field()->isEnabled() || field()->isReadOnly())
        return QAccessibleWidget::doAction(actionName);
    if (actionName == increaseAction())
        field()->step(+1);
    else if (actionName == decreaseAction())
        field()->step(-1);
    else
        QAccessibleWidget::doAction(actionName);
}

QVariant QtIntegerSpinFieldAccessible::currentValue() const
{
    return field()->value();
}

void QtIntegerSpinFieldAccessible::setCurrentValue(const QVariant &value)
{
    // The bridge may hand over a floating-point number; anything beyond the 32-bit range is
    // taken as its nearest end, the way a slider would.
    bool ok = false;
    // A variant that is no number clears ok. NaN needs its own test: it would pass through the
    // clamp, and converting it to an integer is undefined.
    const double number = value.toDouble(&ok);
    if (!ok || std::isnan(number) || field()->isReadOnly())
        return;
    // Halves round away from zero, so 2.5 sets 3 and -2.5 sets -3; 3000000000 sets 2147483647.
    // Clamping comes before the cast, which is undefined for a number out of range.
    const double clamped
        = std::clamp(std::round(number), double(MinimumValue), double(MaximumValue));
    field()->setValue(static_cast<std::int32_t>(clamped));
}

QVariant QtIntegerSpinFieldAccessible::maximumValue() const
{
    return MaximumValue;
}

QVariant QtIntegerSpinFieldAccessible::minimumValue() const
{
    return MinimumValue;
}

QVariant QtIntegerSpinFieldAccessible::minimumStepSize() const
{
    return 1;
}

void QtIntegerSpinFieldAccessible::selection(int selectionIndex, int *startOffset,
                                             int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has one selection at most, at index 0. Without one selectionStart() is -1, so
    // the empty range 0 to 0 is reported instead. With "23" selected in "12345" the offsets are 1
    // and 3.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int QtIntegerSpinFieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void QtIntegerSpinFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // There is room for one selection only, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void QtIntegerSpinFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void QtIntegerSpinFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // QLineEdit wants a length in place of an end: offsets 1 and 3 become start 1, length 2.
    field()->setSelection(startOffset, endOffset - startOffset);
}

int QtIntegerSpinFieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void QtIntegerSpinFieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString QtIntegerSpinFieldAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range must stop here: from 3 to 2 the length would be -1, which mid() takes as
    // everything up to the end.
    if (startOffset > endOffset)
        return {};
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int QtIntegerSpinFieldAccessible::characterCount() const
{
    return int(field()->text().size());
}

QRect QtIntegerSpinFieldAccessible::characterRect(int offset) const
{
    const QString text = field()->text();
    // The position after the last character has no rectangle. Past this test offset + 1 is still a
    // valid cursor position in the layout.
    if (offset < 0 || offset >= text.size())
        return {};
    // The text laid out as the line edit lays it out, in one line.
    QTextLayout layout(text, field()->font());
    QTextOption textOption;
    textOption.setTextDirection(field()->layoutDirection());
    textOption.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(textOption);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const auto cursorX = [&line](int position) { return qRound(line.cursorToX(position)); };

    // A text wider than the field is scrolled to keep the cursor in view, and the line edit
    // tells where only by its cursor's rectangle, centred on the cursor line. Every character
    // lies at its distance in the layout from that line.
    const QRectF cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    // With the cursor line centred at 40 in the field and at 30 in the layout, origin is 10, and a
    // character from 14 to 21 in the layout lies from 24 to 31 in the field.
    const int origin = qRound(cursor.center().x()) - cursorX(field()->cursorPosition());
    // In right-to-left text the position after a character lies to its left, hence the smaller and
    // the larger of the two edges.
    const int left = origin + std::min(cursorX(offset), cursorX(offset + 1));
    const int right = origin + std::max(cursorX(offset), cursorX(offset + 1));

    // Vertically the text is centred in the style's text area.
    QStyleOptionFrame option;
    // QLineEdit's own initStyleOption() is protected, so the parts needed are filled in by hand.
    option.initFrom(field());
    option.lineWidth = field()->hasFrame()
        ? field()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field())
        : 0;
    const QRect area = field()
                           ->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field())
                           .marginsRemoved(field()->textMargins());
    const QFontMetrics metrics = field()->fontMetrics();
    // The added 1 puts an odd spare pixel above the text: an area 20 high and a font 15 high leave
    // 3 above and 2 below.
    const int y = area.y() + (area.height() - metrics.height() + 1) / 2;
    const QRect local(left, y, right - left, metrics.height());
    // Accessibility rectangles are in screen coordinates.
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int QtIntegerSpinFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local))
        return -1;
    // This is the cursor position nearest the point, so right of the text it equals
    // characterCount().
    return field()->cursorPositionAt(local);
}

void QtIntegerSpinFieldAccessible::scrollToSubstring(int startIndex, int /*endIndex*/)
{
    // The line edit scrolls to keep its cursor in view, so moving the cursor is what scrolls; the
    // user's cursor moves with it.
    field()->setCursorPosition(startIndex);
}

QString QtIntegerSpinFieldAccessible::attributes(int /*offset*/, int *startOffset,
                                                 int *endOffset) const
{
    // Plain text: one run without attributes.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void QtIntegerSpinFieldAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting is replacing with nothing, and inserting is replacing an empty range, so
    // replaceText() makes the checks for all three.
    replaceText(startOffset, endOffset, QString());
}

void QtIntegerSpinFieldAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void QtIntegerSpinFieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const QString old = field()->text();
    // A range that does not fit the text is ignored whole, not cut to fit.
    if (field()->isReadOnly() || startOffset < 0 || startOffset > endOffset
        || endOffset > old.size())
        return;
    field()->setText(QString(old).replace(startOffset, endOffset - startOffset, text));
    // setText() leaves the cursor at the end, so it is put back behind the new part: replacing 1
    // to 3 of "1234" with "9" gives "194" with the cursor at 2.
    field()->setCursorPosition(int(startOffset + text.size()));
}
