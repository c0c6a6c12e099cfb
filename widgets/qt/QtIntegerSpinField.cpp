#include "widgets/qt/QtIntegerSpinField.h"
#include "widgets/qt/QtControl.h"
#include "widgets/qt/QtPeers.h"

#include "widgets/Beep.h"
#include "widgets/FieldText.h"
#include "widgets/qt/QtAccessibility.h"
#include "widgets/qt/QtText.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <limits>
#include <utility>

namespace {

// Combinations with Ctrl, Alt or Meta are commands (copy, paste, select all, undo), never
// typing. Ctrl and Alt together are typing again: some platforms report AltGr so.
bool isCommand(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

QtIntegerSpinField::QtIntegerSpinField(QWidget *parent)
    : QLineEdit(parent), m_repeatTimer(new QTimer(this))
{
    Accessibility::install();
    // No length limit: the line edit's default stops at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());

    m_upButton = createArrowButton(Qt::UpArrow, QStringLiteral("upButton"), +1);
    m_downButton = createArrowButton(Qt::DownArrow, QStringLiteral("downButton"), -1);
    setTextMargins(0, 0, ArrowButtonWidth, 0);

    m_repeatTimer->setObjectName(QStringLiteral("repeatTimer"));
    // A precise timer never fires early, so a held arrow waits its full delay.
    m_repeatTimer->setTimerType(Qt::PreciseTimer);
    connect(m_repeatTimer, &QTimer::timeout, this, &QtIntegerSpinField::repeatStep);

    setValue(0);
}

std::int32_t QtIntegerSpinField::value() const
{
    return FieldText::parseValue(utf16(text())).value_or(0);
}

void QtIntegerSpinField::setValue(std::int32_t value)
{
    setText(fromUtf16(FieldText::formatValue(value)));
}

void QtIntegerSpinField::step(int direction)
{
    setValue(FieldText::stepValue(value(), direction));
}

QToolButton *QtIntegerSpinField::upButton() const
{
    return m_upButton;
}

QToolButton *QtIntegerSpinField::downButton() const
{
    return m_downButton;
}

QToolButton *QtIntegerSpinField::createArrowButton(Qt::ArrowType arrow, const QString &name,
                                                   int direction)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAccessibleName(direction > 0 ? QStringLiteral("Aufwärts")
                                            : QStringLiteral("Abwärts"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setIconSize(QSize(7, 4));
    button->installEventFilter(this);
    // The button reports a click only for a release with the pointer still over it. That
    // release steps also after repeats: the step belongs to the release, and the repeats are
    // extra steps for holding the button, so a held press gives one step more than it
    // repeated, like a short one gives exactly one.
    connect(button, &QToolButton::clicked, this, [this, direction] { step(direction); });
    return button;
}

bool QtIntegerSpinField::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button == nullptr || (button != m_upButton && button != m_downButton))
        return QLineEdit::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // The application hands the focus to the field, as a mouse focus, before the press
        // reaches the arrow. A press on an arrow is no press on the text: select it all.
        if (std::exchange(m_mouseFocusPending, false))
            selectAll();
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (!hasFocus())
                setFocus(Qt::OtherFocusReason);
            m_heldButton = button;
            m_repeatTimer->start(RepeatDelayMs);
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_repeatTimer->stop();
            m_heldButton = nullptr;
        }
    } else if (event->type() == QEvent::Hide || event->type() == QEvent::EnabledChange) {
        m_repeatTimer->stop();
        m_heldButton = nullptr;
    }
    return QLineEdit::eventFilter(watched, event);
}

void QtIntegerSpinField::repeatStep()
{
    if (m_heldButton == nullptr) {
        m_repeatTimer->stop();
        return;
    }
    m_repeatTimer->setInterval(RepeatIntervalMs);
    // A held button whose pointer has wandered off is no longer down: it waits, and goes on
    // stepping once the pointer is back.
    if (m_heldButton->isDown())
        step(m_heldButton == m_upButton ? +1 : -1);
}

QString QtIntegerSpinField::typedCharactersKept(const QString &text) const
{
    const QString separator = QLocale().decimalPoint();
    const char16_t decimalSeparator = separator.size() == 1 ? separator.front().unicode() : 0;
    QString kept;
    for (const QChar character : text) {
        if (FieldText::acceptsTypedCharacter(character.unicode(), decimalSeparator))
            kept += character;
    }
    return kept;
}

void QtIntegerSpinField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The line edit would pass these on to the window.
        step(event->key() == Qt::Key_Up ? +1 : -1);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is a typed character the field drops; it neither ends the editing nor reaches
        // the window.
        if (!isCommand(event))
            Beep::ring();
        event->accept();
        return;
    case Qt::Key_Delete:
        // Some platforms give Delete the text "\x7f": it is an editing key all the same.
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }

    const QString text = event->text();
    if (text.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isCommand(event)) {
        // A command acts through its key alone. The line edit would type the text it carries
        // (Alt+A comes with "a"), so it gets the key without it.
        QKeyEvent command(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), event->count(), event->device());
        QLineEdit::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    const QString kept = typedCharactersKept(text);
    if (kept.size() == text.size()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    Beep::ring();
    QString printable;
    for (const QChar character : kept) {
        if (character.isPrint())
            printable += character;
    }
    if (!printable.isEmpty())
        insert(printable);
    event->accept();
}

void QtIntegerSpinField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const QString kept = typedCharactersKept(commit);
    if (kept.size() == commit.size()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    Beep::ring();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void QtIntegerSpinField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        m_mouseFocusPending = true;
        break;
    case Qt::PopupFocusReason:
        // Back from the context menu: the focus never really left.
        break;
    default:
        selectAll();
        break;
    }
}

void QtIntegerSpinField::focusOutEvent(QFocusEvent *event)
{
    // The line edit only deselects here; with no validator it never rewrites the text.
    m_mouseFocusPending = false;
    QLineEdit::focusOutEvent(event);
}

void QtIntegerSpinField::mousePressEvent(QMouseEvent *event)
{
    // A press on the text places the cursor, also when it brought the focus.
    m_mouseFocusPending = false;
    QLineEdit::mousePressEvent(event);
}

void QtIntegerSpinField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layoutArrowButtons();
}

bool QtIntegerSpinField::event(QEvent *event)
{
    const bool result = QLineEdit::event(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        layoutArrowButtons();
    return result;
}

void QtIntegerSpinField::layoutArrowButtons()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect inside = rect().adjusted(frame, frame, -frame, -frame);
    const int upHeight = (inside.height() + 1) / 2;
    const int x = inside.right() + 1 - ArrowButtonWidth;
    m_upButton->setGeometry(x, inside.top(), ArrowButtonWidth, upHeight);
    m_downButton->setGeometry(x, inside.top() + upHeight, ArrowButtonWidth,
                              inside.height() - upHeight);
}

IntegerSpinField::IntegerSpinField(Form &owner, std::string name, const Bounds &bounds,
                                   const Font &font)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(new QtIntegerSpinField(owner.peer().widget.clientArea())))
{
    setControlPeer(*m_peer);
    place(m_peer->widget, this->name(), bounds, font);
    // What assistive technology calls the field: its role, as in its name ("Zahl a").
    m_peer->widget->setAccessibleName(QString::fromStdString(this->name()).replace(u'_', u' '));
}

IntegerSpinField::~IntegerSpinField() = default;

std::int32_t IntegerSpinField::value() const
{
    return m_peer->widget->value();
}

void IntegerSpinField::setValue(std::int32_t value)
{
    m_peer->widget->setValue(value);
}

IntegerSpinField::Peer &IntegerSpinField::peer() const
{
    return *m_peer;
}
