#include "widgets/qt/QtIntegerSpinField.h"

#include "widgets/qt/QtAccessibility.h"
#include "widgets/qt/QtText.h"

#include "widgets/FieldText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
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
    setUp();
}

QtIntegerSpinField::QtIntegerSpinField(const QFont &font, QWidget *parent)
    : QLineEdit(nullptr), m_repeatTimer(new QTimer(this))
{
    // Made without a parent, the line edit has laid its text out in the application's font,
    // which every line edit opens at once anyway; it gets its own font before it joins the
    // parent, so the parent's font is never used for it.
    setFont(font);
    setParent(parent);
    setUp();
}

void QtIntegerSpinField::setUp()
{
    Accessibility::install();
    // The text stands at the left edge, as in the other platforms' edit boxes: left to itself
    // the line edit aligns it by the direction of its first letter, so that a text starting in
    // a right-to-left script would move to the right edge.
    setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    // No length limit: the line edit's default stops at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());

    m_upButton = createArrowButton(Qt::UpArrow, QStringLiteral("upButton"), +1);
    m_downButton = createArrowButton(Qt::DownArrow, QStringLiteral("downButton"), -1);
    setTextMargins(0, 0, IntegerSpinField::ArrowWidth, 0);

    m_repeatTimer->setObjectName(QStringLiteral("repeatTimer"));
    // A precise timer never fires early, so a held arrow waits its full delay.
    m_repeatTimer->setTimerType(Qt::PreciseTimer);
    connect(m_repeatTimer, &QTimer::timeout, this, [this] { m_repeat.timerFired(); });

    setValue(0);
}

std::u16string QtIntegerSpinField::readText() const
{
    return std::u16string(utf16(text()));
}

void QtIntegerSpinField::writeText(std::u16string_view text)
{
    // Setting the text leaves the cursor after it and deselects.
    setText(fromUtf16(text));
}

void QtIntegerSpinField::selectAllText()
{
    selectAll();
}

char16_t QtIntegerSpinField::decimalSeparator() const
{
    const QString separator = QLocale().decimalPoint();
    return separator.size() == 1 ? separator.front().unicode() : 0;
}

void QtIntegerSpinField::focusField()
{
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void QtIntegerSpinField::stepField(int direction)
{
    step(direction);
}

void QtIntegerSpinField::startRepeatTimer(int intervalMs)
{
    m_repeatTimer->start(intervalMs);
}

void QtIntegerSpinField::stopRepeatTimer()
{
    m_repeatTimer->stop();
}

void QtIntegerSpinField::showArrowPushed(int /*direction*/, bool /*pushed*/)
{
    // The tool button shows itself down while pressed with the pointer over it.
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
    button->setAccessibleName(
        fromUtf16(direction > 0 ? IntegerSpinField::UpArrowName : IntegerSpinField::DownArrowName));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setIconSize(QSize(7, 4));
    button->installEventFilter(this);
    return button;
}

bool QtIntegerSpinField::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button != nullptr && (button == m_upButton || button == m_downButton))
        arrowMouseEvent(button, event);
    return QLineEdit::eventFilter(watched, event);
}

void QtIntegerSpinField::arrowMouseEvent(QToolButton *button, QEvent *event)
{
    const int direction = button == m_upButton ? +1 : -1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The application hands the focus to the field, as a mouse focus, before the press
        // reaches the arrow.
        if (m_focusSelection.arrowPressed())
            selectAll();
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_repeat.press(direction);
        break;
    case QEvent::MouseMove:
        if (m_repeat.heldDirection() == direction) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_repeat.pointerMoved(button->rect().contains(mouse->position().toPoint()));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (const auto *mouse = static_cast<QMouseEvent *>(event);
            mouse->button() == Qt::LeftButton && m_repeat.heldDirection() == direction)
            m_repeat.release(button->rect().contains(mouse->position().toPoint()));
        break;
    case QEvent::Hide:
    case QEvent::EnabledChange:
        m_repeat.cancel();
        break;
    default:
        break;
    }
}

QString QtIntegerSpinField::typedKept(const QString &text) const
{
    return fromUtf16(typedCharactersKept(utf16(text)));
}

void QtIntegerSpinField::keyPressEvent(QKeyEvent *event)
{
    // The line edit would pass the arrow keys on to the window, and end the editing on Enter.
    switch (KeyNavigation::fieldKey(navigationKey(*event), modifiersOf(*event))) {
    case KeyNavigation::FieldAction::StepUp:
        step(+1);
        event->accept();
        return;
    case KeyNavigation::FieldAction::StepDown:
        step(-1);
        event->accept();
        return;
    case KeyNavigation::FieldAction::DropTyped:
        typedCharactersKept(u"\r");
        event->accept();
        return;
    case KeyNavigation::FieldAction::Swallow:
        event->accept();
        return;
    case KeyNavigation::FieldAction::EditBox:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        // Some platforms give Delete the text "\x7f": it is an editing key all the same.
        QLineEdit::keyPressEvent(event);
        return;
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
    const QString kept = typedKept(text);
    if (kept.size() == text.size()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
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
    const QString kept = typedKept(commit);
    if (kept.size() == commit.size()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void QtIntegerSpinField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    FocusSelection::Cause cause = FocusSelection::Cause::Other;
    if (event->reason() == Qt::MouseFocusReason)
        cause = FocusSelection::Cause::MousePress;
    else if (event->reason() == Qt::PopupFocusReason)
        cause = FocusSelection::Cause::BackFromPopup;
    if (m_focusSelection.focusReceived(cause))
        selectAll();
}

void QtIntegerSpinField::focusOutEvent(QFocusEvent *event)
{
    // The line edit only deselects here; with no validator it never rewrites the text.
    m_focusSelection.focusLost();
    QLineEdit::focusOutEvent(event);
}

void QtIntegerSpinField::mousePressEvent(QMouseEvent *event)
{
    m_focusSelection.textPressBegins();
    QLineEdit::mousePressEvent(event);
    m_focusSelection.textPressEnds();
}

void QtIntegerSpinField::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the system has one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void QtIntegerSpinField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        // The menu's Paste is the one entry the line edit joins to its paste slot, by name.
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void QtIntegerSpinField::pasteFrom(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty() && !hasSelectedText())
        return;
    insert(fromUtf16(FieldText::pastedText(utf16(text))));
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
    const int x = inside.right() + 1 - IntegerSpinField::ArrowWidth;
    m_upButton->setGeometry(x, inside.top(), IntegerSpinField::ArrowWidth, upHeight);
    m_downButton->setGeometry(x, inside.top() + upHeight, IntegerSpinField::ArrowWidth,
                              inside.height() - upHeight);
}

IntegerSpinField::IntegerSpinField(std::string name, const Bounds &bounds, const Font &font)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(new QtIntegerSpinField(toQFont(font), nullptr)))
{
    setControlPeer(*m_peer);
    place(m_peer->widget, this->name(), bounds, font);
    // What assistive technology calls the field: its role, as in its name ("Zahl a").
    m_peer->widget->setAccessibleName(fromUtf16(accessibleName()));
}

IntegerSpinField::~IntegerSpinField() = default;

IntegerSpinField::Editor &IntegerSpinField::editor() const
{
    return *m_peer->widget;
}

IntegerSpinField::Peer &IntegerSpinField::peer() const
{
    return *m_peer;
}
