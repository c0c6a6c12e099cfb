#include "tests/support/ApplicationTestMain.h"
#include "widgets/Form.h"
#include "widgets/IntegerSpinField.h"
#include "widgets/qt/QtPeers.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TestForm : public Form
{
public:
    TestForm() : Form("Form1")
    {
        field
            = add<IntegerSpinField>("Zahl_a", Bounds { 24, 80, 177, 43 }, Font { u"Tahoma", -27 });
        setBounds({ 192, 116, 471, 372 });
    }

    IntegerSpinField *field = nullptr;
};

// The desktop a row needs, as the variables a session sets; an empty value is one left unset.
bool environmentIs(const QString &language, const QString &lang)
{
    return qEnvironmentVariable("LANGUAGE") == language && qEnvironmentVariable("LANG") == lang
        && qEnvironmentVariableIsEmpty("LC_ALL") && qEnvironmentVariableIsEmpty("LC_MESSAGES");
}

} // namespace

// What Qt writes into the window itself comes in the desktop's language. The language comes
// from the process's environment, so each row runs in a process of its own: CTest starts this
// suite once a row, with the row's tag and environment (tests/widgets/CMakeLists.txt); a row run
// in another environment skips, which CTest counts as a failure.
class tst_ToolkitTranslation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldContextMenu_data();
    void fieldContextMenu();
    void windowStaysLeftToRight();

private:
    std::unique_ptr<TestForm> m_form;
    QtIntegerSpinField *m_field = nullptr;
};

void tst_ToolkitTranslation::init()
{
    QLocale::setDefault(QLocale::c());
    m_form = std::make_unique<TestForm>();
    m_field = widgetOf(*m_form->field);
    QWidget *window = widgetOf(*m_form);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void tst_ToolkitTranslation::cleanup()
{
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    m_form.reset();
}

void tst_ToolkitTranslation::fieldContextMenu_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("entries");

    // As Qt's German catalogue (qtbase_de.qm) has them, shortcuts included.
    QTest::newRow("german") << u"de"_s << u"de_DE.UTF-8"_s
                            << QStringList {
                                   u"&Rückgängig\tStrg+Z"_s,    u"Wieder&herstellen\tStrg+Y"_s,
                                   u"&Ausschneiden\tStrg+X"_s,  u"&Kopieren\tStrg+C"_s,
                                   u"Einf&ügen\tStrg+V"_s,      u"Löschen"_s,
                                   u"Alles auswählen\tStrg+A"_s
                               };
    const QStringList english { u"&Undo\tCtrl+Z"_s,     u"&Redo\tCtrl+Y"_s,  u"Cu&t\tCtrl+X"_s,
                                u"&Copy\tCtrl+C"_s,     u"&Paste\tCtrl+V"_s, u"Delete"_s,
                                u"Select All\tCtrl+A"_s };
    QTest::newRow("c") << QString() << u"C"_s << english;
    // Qt has no Swedish catalogue.
    QTest::newRow("no-catalogue") << u"sv"_s << u"sv_SE.UTF-8"_s << english;
    // The desktop's second choice, when Qt has nothing for the first.
    QTest::newRow("second-choice")
        << u"sv:fr"_s << u"sv_SE.UTF-8"_s
        << QStringList { u"&Annuler\tCtrl+Z"_s,         u"&Rétablir\tCtrl+Y"_s,
                         u"Co&uper\tCtrl+X"_s,          u"Cop&ier\tCtrl+C"_s,
                         u"Co&ller\tCtrl+V"_s,          u"Supprimer"_s,
                         u"Tout sélectionner\tCtrl+A"_s };
}

void tst_ToolkitTranslation::fieldContextMenu()
{
    QFETCH(QString, language);
    QFETCH(QString, lang);
    QFETCH(QStringList, entries);
    if (!environmentIs(language, lang))
        QSKIP("needs its own environment: run by CTest");

    // A right click as the window system delivers it, which is where Qt makes the menu event.
    QWidget *window = m_field->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      m_field->mapTo(window, m_field->rect().center()));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList shown;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            shown << action->text();
    }
    QCOMPARE(shown, entries);
}

// A right-to-left catalogue sets the application's direction; the window, German throughout,
// keeps its own.
void tst_ToolkitTranslation::windowStaysLeftToRight()
{
    if (!environmentIs(u"he"_s, u"he_IL.UTF-8"_s))
        QSKIP("needs its own environment: run by CTest");

    // The catalogue is loaded, and its direction change delivered.
    QCOMPARE(QApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"), u"RTL"_s);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_field->layoutDirection(), Qt::LeftToRight);
}

GGT_APPLICATION_TEST_MAIN(tst_ToolkitTranslation)

#include "tst_toolkittranslation.moc"
