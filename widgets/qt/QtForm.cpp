#include "widgets/qt/QtForm.h"
#include "widgets/qt/QtControl.h"
#include "widgets/qt/QtPeers.h"
#include "widgets/qt/QtText.h"

#include "widgets/qt/QtAccessibility.h"

#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Scrolls only by its scroll bars and by the focus moving: keys belong to the controls, and a
// key a control leaves alone must not scroll the form.
class ScrollBox : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // The client area has no layout and so no size hint, and then neither has the box.
    // QScrollArea would reach the same by bounding the client's hint with multiples of the
    // box's line height, which opens a font engine for the form's font, in which no text of
    // the window is drawn.
    QSize sizeHint() const override
    {
        const QSize client = widget() != nullptr ? widget()->sizeHint() : QSize(0, 0);
        if (client.isValid() || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
            || horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return client + QSize(frame, frame);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

// Needs at least the space its controls cover, so that the scroll box shows scroll bars as soon
// as the window gets smaller than that, and fills the viewport otherwise.
class ClientArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void childEvent(QChildEvent *event) override
    {
        if (event->added() && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
        QWidget::childEvent(event);
        updateExtent();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateExtent();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void updateExtent()
    {
        QRect covered;
        for (const QObject *child : children()) {
            if (const auto *control = qobject_cast<const QWidget *>(child);
                control && !control->isHidden())
                covered |= control->geometry();
        }
        setMinimumSize(qMax(0, covered.right() + 1), qMax(0, covered.bottom() + 1));
    }
};

} // namespace

QtForm::QtForm(Form &form, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_form(form),
      m_scrollBox(new ScrollBox(this)),
      m_client(new ClientArea)
{
    Accessibility::install();
    m_scrollBox->setObjectName(QStringLiteral("scrollBox"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setFocusPolicy(Qt::NoFocus);
    m_scrollBox->setWidgetResizable(true);
    m_scrollBox->setBackgroundRole(QPalette::Window);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_scrollBox->setWidget(m_client);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_scrollBox);
}

Form &QtForm::form() const
{
    return m_form;
}

QWidget *QtForm::clientArea() const
{
    return m_client;
}

void QtForm::setOuterGeometry(const QRect &outer)
{
    m_outerSize = outer.size();
    m_frameFitted = false;
    // A window's position is its frame's; its size is that of its client area.
    move(outer.topLeft());
    resize(outer.size());
    fitClientToFrame();
}

bool QtForm::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        fitClientToFrame();
        break;
    default:
        break;
    }
    return result;
}

bool QtForm::focusNextPrevChild(bool next)
{
    return m_form.moveFocus(next ? KeyNavigation::Action::FocusNext
                                 : KeyNavigation::Action::FocusPrevious)
        || QWidget::focusNextPrevChild(next);
}

void QtForm::fitClientToFrame()
{
    if (m_frameFitted || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    m_frameFitted = true;
    resize(m_outerSize - frame);
}

Form::Form(std::string name) : Control(std::move(name)), m_peer(std::make_unique<Peer>(*this))
{
    m_peer->widget.setObjectName(QString::fromStdString(this->name()));
}

Form::~Form()
{
    // The window takes its controls' widgets with it; the controls go after it.
    m_peer.reset();
    removeControls();
}

void Form::setCaption(std::u16string_view caption)
{
    m_peer->widget.setWindowTitle(fromUtf16(caption));
}

void Form::setBounds(const Bounds &outer)
{
    m_peer->widget.setOuterGeometry({ outer.left, outer.top, outer.width, outer.height });
}

void Form::useButtonFaceColour()
{
    QPalette colours = m_peer->widget.palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    m_peer->widget.setPalette(colours);
}

void Form::setFont(const Font &font)
{
    m_peer->widget.setFont(toQFont(font));
}

// The control's widget, made on its own, joins the client area as the window's child, and is
// shown with it. The window lets go of nothing: a control that goes takes its widget along.
void Form::adoptControl(Control &control)
{
    if (Control::Peer *made = control.controlPeer()) {
        made->controlWidget->setParent(m_peer->widget.clientArea());
        made->controlWidget->show();
    }
}

void Form::releaseControl(Control & /*control*/) { }

void Form::applyTabOrder()
{
    // The form walks its tab order itself (QtForm::focusNextPrevChild); Qt's chain of the
    // window's widgets follows it too, for what Qt focuses on its own, as the window is shown.
    QWidget *previous = nullptr;
    for (const Control *control : m_tabOrder) {
        const Control::Peer *peer = control->controlPeer();
        if (peer == nullptr)
            continue;
        QWidget *widget = peer->controlWidget;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Form::close()
{
    m_peer->widget.close();
}

Form::Peer &Form::peer() const
{
    return *m_peer;
}
