// The main window's commands given while a value is still being typed in a fixed-station box, with the
// program built as main() builds it. A menu takes the focus from the box when it opens; a shortcut or a
// toolbar button does not, and each must still act on the value the user sees. While an entry window
// edits the object the box refuses the value, and the attempt gives that one message.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "core/workspace.h"
#include "mainwindow/ui/main.h"

#include "support/entry_sides.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

const std::string kSampleName = "Jama pod Škrbino";
const std::string kRefusal = "V drugem oknu že urejate ta objekt. Najprej ga zaprite.";

bool ActivateMain(Main& m) {
    m.activateWindow();
    return QTest::qWaitForWindowActive(&m);
}

// 777 typed into the east box, the focus left in it.
void TypeEast(Main& m) {
    m.legaa->setFocus();
    m.legaa->selectAll();
    QTest::keyClicks(m.legaa, QStringLiteral("777"));
}

// A command as the user gives it with the focus in the box: its shortcut or its toolbar button.
using Route = std::function<void(Main&)>;

Route Shortcut(QKeyCombination key) {
    return [key](Main& m) { QTest::keyClick(m.legaa, key.key(), key.keyboardModifiers()); };
}

Route ToolbarClick(const char* key) {
    return [key](Main& m) {
        auto* action = m.Toolbar1->findChild<QAction*>(QString::fromLatin1(key));
        QVERIFY(action);
        QWidget* button = m.Toolbar1->widgetForAction(action);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

QByteArray FileBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

class MainCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void aCommandTakesTheValueBeingTyped();
    void aRefusedValueGivesOneMessagePerAttempt();
};

// The saved sample, 777 typed into the east box and not left, then a command by its shortcut, its toolbar
// button or the window's close box: the command acts on 777 as it would had the box been left.
void MainCommandsTest::aCommandTakesTheValueBeingTyped() {
    enum class Outcome { Saved, ShutdownAsked, NewObject };
    const struct {
        const char* what;
        Route give;
        Outcome outcome;
    } cases[] = {
        {"Ctrl+S", Shortcut(Qt::CTRL | Qt::Key_S), Outcome::Saved},
        {"toolbar save", ToolbarClick("gsave"), Outcome::Saved},
        {"Ctrl+Q", Shortcut(Qt::CTRL | Qt::Key_Q), Outcome::ShutdownAsked},
        {"close box", [](Main& m) { m.close(); }, Outcome::ShutdownAsked},
        {"Ctrl+N", Shortcut(Qt::CTRL | Qt::Key_N), Outcome::NewObject},
        {"toolbar new", ToolbarClick("gnew"), Outcome::NewObject},
    };
    for (const auto& c : cases) {
        vl::testing::ProgramWindows p;
        p.OpenSample();
        Main& m = *p.main;
        QVERIFY2(ActivateMain(m), c.what);
        const SurveyObject& o = p.ws.store.object(1);
        const std::string path = o.objectpath;
        QVERIFY2(!o.unsaved() && o.fixx == "0", c.what);
        TypeEast(m);
        p.prompter.shown.clear();
        if (c.outcome == Outcome::ShutdownAsked) p.prompter.answers = {kAnswerCancel};

        c.give(m);
        switch (c.outcome) {
        case Outcome::Saved:
            // The file holds what the box shows, and the object is saved.
            QVERIFY2(FileBytes(path).contains("\r\n@x 777\r\n"), c.what);
            QVERIFY2(o.fixx == "777" && !o.unsaved(), c.what);
            QVERIFY2(m.dato->text() == QString::fromStdString(path), c.what);
            QVERIFY2(p.prompter.shown.empty(), c.what);
            break;
        case Outcome::ShutdownAsked:
            // The object has an unsaved edit: the question names it, and "Cancel" keeps the value.
            QVERIFY2(p.prompter.shown.size() == 1, c.what);
            QVERIFY2(p.prompter.shown[0].text ==
                         "Objekt '" + kSampleName + "' ni shranjen.\r\n\r\nVseeno zaprem program?",
                     c.what);
            QVERIFY2(p.ws.store.objectcount() == 1 && m.isVisible(), c.what);
            QVERIFY2(o.fixx == "777" && o.unsaved(), c.what);
            QVERIFY2(m.dato->text() == QStringLiteral("*") + QString::fromStdString(path), c.what);
            break;
        case Outcome::NewObject:
            // The value is the sample's, typed before the new object became current; not the new one's.
            QVERIFY2(p.ws.store.objectcount() == 2 && p.ws.store.currentobject == 2, c.what);
            QVERIFY2(p.ws.store.object(1).fixx == "777" && p.ws.store.object(1).unsaved(), c.what);
            QVERIFY2(p.ws.store.object(2).fixx != "777", c.what);
            m.krog[1]->click();
            QVERIFY2(m.legaa->text() == QStringLiteral("777"), c.what);
            break;
        }
        QVERIFY2(m.legaa->text() == QStringLiteral("777"), c.what);
    }
}

// One entry window open on the sample, 777 typed into the east box and not left, then a command: the box
// refuses the value with one message, shows the stored value again, and the command does not run on (nor
// add its own refusal to) that attempt. Leaving the box afterwards says nothing more.
void MainCommandsTest::aRefusedValueGivesOneMessagePerAttempt() {
    using vl::testing::EntrySide;
    const struct {
        const char* what;
        const EntrySide* open;
        Route give;
    } cases[] = {
        {"F5 with the shot window open", &vl::testing::kShots, Shortcut(QKeyCombination(Qt::Key_F5))},
        {"F4 with the coordinate window open", &vl::testing::kCoordinates, Shortcut(QKeyCombination(Qt::Key_F4))},
        {"F4 with the shot window open", &vl::testing::kShots, Shortcut(QKeyCombination(Qt::Key_F4))},
        {"toolbar coordinates with the shot window open", &vl::testing::kShots, ToolbarClick("geditt")},
        {"Ctrl+S with the shot window open", &vl::testing::kShots, Shortcut(Qt::CTRL | Qt::Key_S)},
        {"toolbar save with the coordinate window open", &vl::testing::kCoordinates, ToolbarClick("gsave")},
    };
    for (const auto& c : cases) {
        vl::testing::ProgramWindows p;
        p.OpenSample();
        Main& m = *p.main;
        const SurveyObject& o = p.ws.store.object(1);
        const QByteArray before = FileBytes(o.objectpath);
        m.Item(c.open->item)->trigger();
        QVERIFY2(m.Window(c.open->window) && m.Window(c.open->window)->isVisible(), c.what);
        QVERIFY2(ActivateMain(m), c.what);
        TypeEast(m);
        p.prompter.shown.clear();

        c.give(m);
        // Leaving the box, as the message box's OK does on a desktop.
        if (ActivateMain(m)) m.legab->setFocus();
        QVERIFY2(p.prompter.shown.size() == 1, c.what);
        QVERIFY2(p.prompter.shown[0].text == kRefusal, c.what);
        QVERIFY2(m.legaa->text() == QStringLiteral("0") && o.fixx == "0" && !o.unsaved(), c.what);
        QVERIFY2(FileBytes(o.objectpath) == before, c.what);
        // The other entry window is not opened on the object.
        const bool otherOpen = c.open == &vl::testing::kShots ? p.ws.coordEntry.open : p.ws.shotEntry.open;
        QVERIFY2(!otherOpen, c.what);
    }
}

QTEST_MAIN(MainCommandsTest)
#include "main_commands_test.moc"
