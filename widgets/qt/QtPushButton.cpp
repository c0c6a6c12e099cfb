/*
 * Turns key presses into clicks or focus moves by KeyNavigation's rules, and passes the widget's
 * clicks on to the form library's button. A click made by key takes the same signal as one made by
 * mouse, so both end in the control's clicked().
 */
#include "widgets/qt/QtPushButton.h"

#include "widgets/qt/QtText.h"

#include "widgets/KeyNavigation.h"

#include <QKeyEvent>

QtPushButton::QtPushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    // Inside a QDialog a push button is auto-default unless told otherwise.
    setAutoDefault(false);
    setDefault(false);
}

void QtPushButton::keyPressEvent(QKeyEvent *event)
{
    const KeyNavigation::Action action
        = KeyNavigation::buttonKey(navigationKey(*event), modifiersOf(*event));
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

PushButton::PushButton(std::string name, const Bounds &bounds, const Font &font,
                       std::u16string_view caption)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(
          new QtPushButton(fromUtf16(KeyNavigation::captionWithoutAccelerators(caption)))))
{
    setControlPeer(*m_peer);
    // The parameter was moved into the base class, so the name is read back from the control.
    place(m_peer->widget, this->name(), bounds, font);
    // The lambda calls the control's clicked(), not the widget's signal. With the widget as
    // context, the connection ends when the widget goes.
    QObject::connect(m_peer->widget, &QAbstractButton::clicked, m_peer->widget,
                     [this] { clicked(); });
}

PushButton::~PushButton() = default;

PushButton::Peer &PushButton::peer() const
{
    return *m_peer;
}
