/*
 * Implements the application, form, label, button and spin field classes on Qt. Each object holds
 * a peer that leads to its Qt counterpart, and calls are passed on to it with text converted
 * between UTF-16 and QString. Controls are built as children of their form's client area, so the
 * form comes first and its window owns their widgets. Clicks travel the other way, from Qt's
 * signal to the button object.
 */
#include "widgets/qt/QtPeers.h"

#include "widgets/qt/QtText.h"

#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QPixmap>

namespace {

// A face the system lacks may be carried by the program, as a resource :/fonts/<face>.ttf in
// lower case. Asking for the family costs little: the font database is read at the first text
// drawn anyway.
void ensureFace(const QString &face)
{
    // The result of loading is not checked: if the face stays unknown, the QFont keeps its name
    // and Qt substitutes another when matching.
    if (!QFontDatabase::hasFamily(face))
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + face.toLower()
                                          + QStringLiteral(".ttf"));
}

// The sign of the height is dropped, so -13 and 13 both give 13 pixels. Qt refuses a pixel size of
// 0 and keeps the default size.
QFont toQFont(const Font &font)
{
    const QString face = fromUtf16(font.face);
    ensureFace(face);
    QFont qfont(face);
    // The layout is measured in character heights, without kerning.
    qfont.setPixelSize(font.height < 0 ? -font.height : font.height);
    qfont.setKerning(false);
    return qfont;
}

template<typename Widget>
Widget *place(Widget *widget, const std::string &name, const Bounds &bounds, const Font &font)
{
    widget->setObjectName(QString::fromStdString(name));
    widget->setFont(toQFont(font));
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return widget;
}

} // namespace

// Each kind keeps its widget in its own peer type, so the kind is found by casting. A new kind of
// control needs a branch here, or it ends at nullptr.
QWidget *widgetOf(const Control &control)
{
    if (const auto *field = dynamic_cast<const IntegerSpinField *>(&control))
        return field->peer().widget;
    if (const auto *button = dynamic_cast<const PushButton *>(&control))
        return button->peer().widget;
    if (const auto *label = dynamic_cast<const Label *>(&control))
        return label->peer().widget;
    if (const auto *form = dynamic_cast<const Form *>(&control))
        return &form->peer().widget;
    return nullptr;
}

Application::Application(int &argc, char **argv, const ApplicationIdentity &identity)
    : m_peer(std::make_unique<Peer>(argc, argv))
{
    // A null or empty id leaves Qt's own default in place.
    if (identity.id != nullptr && *identity.id != '\0')
        QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.id));
    // XPM data Qt reads itself: from a resource file it would first probe every image plugin
    // for it, at a cost in start-up time and memory.
    if (identity.icon != nullptr)
        QApplication::setWindowIcon(QPixmap(identity.icon));
    setRunning(this);
}

Application::~Application()
{
    // Forms go newest first, while m_peer still holds the Qt application that their widgets need.
    while (!m_forms.empty())
        m_forms.pop_back();
    setRunning(nullptr);
}

void Application::adoptForm(std::unique_ptr<Form> form)
{
    // Registered before the move below, which leaves form empty.
    m_peer->application.registerForm(&form->peer().widget);
    m_forms.push_back(std::move(form));
}

int Application::run()
{
    return m_peer->application.run();
}

std::u16string Application::title() const
{
    return toUtf16(m_peer->application.title());
}

void Application::callGuarded(const std::function<void()> &handler)
{
    m_peer->application.callGuarded(handler);
}

// The const covers only the pointer: a const object still hands out a peer that can be changed.
Application::Peer &Application::peer() const
{
    return *m_peer;
}

Form::Form(std::string name) : Control(std::move(name)), m_peer(std::make_unique<Peer>())
{
    // The parameter has been moved from by now, so the name is read back from the base class.
    m_peer->widget.setObjectName(QString::fromStdString(this->name()));
}

Form::~Form()
{
    // The window takes its controls' widgets with it; the controls go after it.
    m_peer.reset();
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
    // The two-argument setColor changes the active, inactive and disabled groups alike.
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    m_peer->widget.setPalette(colours);
}

void Form::setFont(const Font &font)
{
    m_peer->widget.setFont(toQFont(font));
}

// Links neighbours pairwise: for a, b, c it sets a before b, then b before c. An empty list or a
// single control links nothing. The pointers must not be null.
void Form::setTabOrder(std::initializer_list<Control *> order)
{
    QWidget *previous = nullptr;
    for (Control *control : order) {
        QWidget *widget = widgetOf(*control);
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

Label::Label(Form &owner, std::string name, const Bounds &designed, const Font &font,
             std::u16string_view caption)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(
          Peer { new QtLabel(fromUtf16(caption), owner.peer().widget.clientArea()) }))
{
    place(m_peer->widget, this->name(), designed, font);
    // Comes after place, whose setGeometry would overwrite a fitted size with the designed one.
    m_peer->widget->fitToText();
}

Label::~Label() = default;

Label::Peer &Label::peer() const
{
    return *m_peer;
}

PushButton::PushButton(Form &owner, std::string name, const Bounds &bounds, const Font &font,
                       std::u16string_view caption)
    : Control(std::move(name)),
      m_peer(std::make_unique<Peer>(
          Peer { new QtPushButton(fromUtf16(caption), owner.peer().widget.clientArea()) }))
{
    place(m_peer->widget, this->name(), bounds, font);
    // The lambda keeps this, so the PushButton must outlive its widget or at least its clicks. The
    // connection ends when the widget is destroyed.
    QObject::connect(m_peer->widget, &QAbstractButton::clicked, m_peer->widget,
                     [this] { clicked(); });
}

PushButton::~PushButton() = default;

PushButton::Peer &PushButton::peer() const
{
    return *m_peer;
}

IntegerSpinField::IntegerSpinField(Form &owner, std::string name, const Bounds &bounds,
                                   const Font &font)
    : Control(std::move(name)),
      m_peer(
          std::make_unique<Peer>(Peer { new QtIntegerSpinField(owner.peer().widget.clientArea()) }))
{
    // The object name keeps its underscores, as in "Zahl_a"; only the accessible name below has
    // them replaced.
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
