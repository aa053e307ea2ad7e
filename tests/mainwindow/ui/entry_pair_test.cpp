// The two entry windows opened from the main window on one object, built as the program builds them:
// each commits every row it loaded, so the main window lets only one of them edit an object at a time.
#include <QAction>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"

#include "support/entry_sides.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

// The main window with both entry windows registered as main() registers them, on the sample survey.
struct Program : vl::testing::ProgramWindows {
    explicit Program(bool diacritics) : ProgramWindows(diacritics) { OpenSample(); }
    const SurveyObject& object() const { return ws.store.object(1); }
};

using vl::testing::EntrySide;
using vl::testing::kCoordinates;
using vl::testing::kShots;

} // namespace

class EntryPairTest : public QObject {
    Q_OBJECT
  private slots:
    void secondWindowOnTheSameObjectIsRefused();
    void f4InEveryViewGoesThroughTheMainWindow();
};

// Either window first: the other one is not opened on the object while the first edits it (the
// message says so, in plain letters too); once the first has committed and closed, the second opens
// and commits its own change without losing the first one's.
void EntryPairTest::secondWindowOnTheSameObjectIsRefused() {
    const struct {
        const EntrySide* first;
        const EntrySide* second;
        bool diacritics;
        const char* refusal;
    } orders[] = {
        {&kCoordinates, &kShots, true, "V drugem oknu že urejate ta objekt. Najprej ga zaprite."},
        {&kShots, &kCoordinates, false, "V drugem oknu ze urejate ta objekt. Najprej ga zaprite."},
    };
    for (const auto& order : orders) {
        Program p(order.diacritics);
        QCOMPARE(p.ws.store.objectcount(), 1);
        QVERIFY(p.object().shotcount() >= 8);
        const EntrySide& a = *order.first;
        const EntrySide& b = *order.second;

        p.main->Item(a.item)->trigger();
        QWidget* first = p.main->Window(a.window);
        QVERIFY(first && first->isVisible());
        QVERIFY((p.ws.*a.state).open);

        p.prompter.shown.clear();
        p.main->Item(b.item)->trigger();
        QCOMPARE(p.prompter.shown.size(), std::size_t(1));
        QCOMPARE(p.prompter.shown[0].text, std::string(order.refusal));
        QCOMPARE(p.prompter.shown[0].buttons, kOkOnly);
        QVERIFY(!(p.ws.*b.state).open);
        QWidget* refused = p.main->Window(b.window);
        QVERIFY(!refused || !refused->isVisible());
        // The window that edits the object keeps it.
        QVERIFY((p.ws.*a.state).open);
        QCOMPARE((p.ws.*a.state).klabel, p.object().objectid);

        // The first window commits shot 3's note and closes; then the second opens and commits
        // shot 8's note: both notes stand.
        a.typeNote(first, 3, QStringLiteral("prva"));
        a.commit(first);
        QCOMPARE(p.object().shot(3).shotnote, std::string("prva"));
        first->close();
        QVERIFY(!(p.ws.*a.state).open);

        p.prompter.shown.clear();
        p.main->Item(b.item)->trigger();
        QVERIFY(p.prompter.shown.empty());
        QWidget* second = p.main->Window(b.window);
        QVERIFY(second && second->isVisible());
        b.typeNote(second, 8, QStringLiteral("druga"));
        b.commit(second);
        QCOMPARE(p.object().shot(8).shotnote, std::string("druga"));
        QCOMPARE(p.object().shot(3).shotnote, std::string("prva"));

        // And the first is now refused while the second edits the object.
        p.prompter.shown.clear();
        p.main->Item(a.item)->trigger();
        QCOMPARE(p.prompter.shown.size(), std::size_t(1));
        QCOMPARE(p.prompter.shown[0].text, std::string(order.refusal));
        second->close();
    }
}

// F4 ("Urejanje vizur") in the plan, the profile and the extended profile runs the main window's
// command: on the current object, and refused while the coordinate window edits it.
void EntryPairTest::f4InEveryViewGoesThroughTheMainWindow() {
    for (const char* view : {"tloris", "profil", "iprofil"}) {
        Program p(true);
        const std::string id = p.object().objectid;
        QVERIFY(!id.empty());

        p.main->Item(kCoordinates.item)->trigger();
        QWidget* coordinates = p.main->Window(kCoordinates.window);
        QVERIFY(coordinates && coordinates->isVisible());

        QVERIFY(p.main->ShowWindow(view));
        QWidget* w = p.main->Window(view);
        QVERIFY(w && w->isVisible());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        p.prompter.shown.clear();
        QTest::keyClick(w, Qt::Key_F4);
        QCOMPARE(p.prompter.shown.size(), std::size_t(1));
        QCOMPARE(p.prompter.shown[0].text, std::string("V drugem oknu že urejate ta objekt. Najprej ga zaprite."));
        QVERIFY(!p.ws.shotEntry.open);
        QWidget* refused = p.main->Window(kShots.window);
        QVERIFY(!refused || !refused->isVisible());

        // Once the coordinate window is closed, F4 opens the shot window on the object.
        coordinates->close();
        QVERIFY(!p.ws.coordEntry.open);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        p.prompter.shown.clear();
        QTest::keyClick(w, Qt::Key_F4);
        QVERIFY(p.prompter.shown.empty());
        QWidget* shots = p.main->Window(kShots.window);
        QVERIFY(shots && shots->isVisible());
        QVERIFY(p.ws.shotEntry.open);
        QCOMPARE(p.ws.shotEntry.klabel, id);
        QVERIFY(shots->windowTitle().contains(QString::fromStdString(id)));
        shots->close();
    }
}

QTEST_MAIN(EntryPairTest)
#include "entry_pair_test.moc"
