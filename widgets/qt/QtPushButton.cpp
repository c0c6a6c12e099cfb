#include "widgets/qt/QtPushButton.h"
#include "widgets/qt/QtControl.h"
#include "widgets/qt/QtPeers.h"
#include "widgets/qt/QtText.h"

#include "widgets/KeyNavigation.h"

#include <QKeyEvent>

QtPushButton::QtPushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

namespace {

KeyNavigation::Key navigationKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyNavigation::Key::Enter;
    case Qt::Key_Right:
        return KeyNavigation::Key::Right;
    case Qt::Key_Down:
        return KeyNavigation::Key::Down;
    case Qt::Key_Left:
        return KeyNavigation::Key::Left;
    case Qt::Key_Up:
        return KeyNavigation::Key::Up;
    default:
        // Tab and Space are Qt's own: the window moves the focus, the button clicks on release.
        return KeyNavigation::Key::Other;
    }
}

} // namespace

void QtPushButton::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers();
    const KeyNavigation::Modifiers modifiers { (held & Qt::ShiftModifier) != 0,
                                               (held & Qt::ControlModifier) != 0,
                                               (held & Qt::AltModifier) != 0 };
    const KeyNavigation::Action action
        = KeyNavigation::buttonKey(navigationKey(event->key()), modifiers);
    switch (action) {
    case KeyNavigation::Action::Click:
        // QPushButton leaves Enter to a dialog's default button; a form's focused button takes it.
        click();
        return;
    case KeyNavigation::Action::FocusNext:
    case KeyNavigation::Action::FocusPrevious:
        // QAbstractButton would move only among sibling buttons.
        focusNextPrevChild(action == KeyNavigation::Action::FocusNext);
        return;
    case KeyNavigation::Action::None:
        break;
    }
    QPushButton::keyPressEvent(event);
}

PushButton::PushButton(Form &owner, std::string name, const Bounds &bounds, const Font &font,
                       std::u16string_view caption)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(
          new QtPushButton(fromUtf16(KeyNavigation::captionWithoutAccelerators(caption)),
                           owner.peer().widget.clientArea())))
{
    setControlPeer(*m_peer);
    place(m_peer->widget, this->name(), bounds, font);
    QObject::connect(m_peer->widget, &QAbstractButton::clicked, m_peer->widget,
                     [this] { clicked(); });
}

PushButton::~PushButton() = default;

PushButton::Peer &PushButton::peer() const
{
    return *m_peer;
}
