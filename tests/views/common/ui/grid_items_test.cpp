// The surface grid's items in the three drawing windows, built as the program builds them: "Naloži
// mrežo površja" carries a tick while the grid window is loaded, and "Mreža površja" is offered only
// then. Loading and unloading the grid window set the items of every open drawing window; each
// ordinary activation mirrors the grid's open flag into them, switching the grid on again after a
// user's untick.
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "layers/ui/mreza.h"
#include "platform/prompter.h"
#include "support/ground_grid.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

struct View {
    const char* name;
    QWidget* window;
    PlanChecks* checks;
};

QAction* ItemOf(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// "Naloži mrežo površja" and "Mreža površja" of every view: ticked (and the latter enabled and drawn)
// while `loaded`, else without ticks and "Mreža površja" disabled.
bool ItemsShow(const std::vector<View>& views, bool loaded, const char* when) {
    for (const View& v : views) {
        QAction* load = ItemOf(v.window, "mnumreza");
        QAction* show = ItemOf(v.window, "mnumre");
        const QString where =
            QStringLiteral("%1, %2").arg(QString::fromLatin1(v.name), QString::fromLatin1(when));
        if (!load || !show) {
            qWarning("%s: no grid items", qPrintable(where));
            return false;
        }
        const bool ok = (load->isCheckable() || !loaded) && load->isChecked() == loaded &&
                        show->isEnabled() == loaded && show->isChecked() == loaded && v.checks->mre == loaded;
        if (!ok) {
            qWarning("%s: load %s%s, show %s %s, drawn %d", qPrintable(where),
                     load->isCheckable() ? "" : "not checkable ", load->isChecked() ? "ticked" : "unticked",
                     show->isEnabled() ? "enabled" : "disabled", show->isChecked() ? "ticked" : "unticked",
                     v.checks->mre);
            return false;
        }
    }
    return true;
}

} // namespace

class GridItemsTest : public QObject {
    Q_OBJECT
  private slots:
    void gridItemsFollowTheGridWindow() {
        testing::ProgramWindows pw;
        pw.OpenSample();
        Tloris* plan = pw.Show<Tloris>("tloris");
        Profil* profile = pw.Show<Profil>("profil");
        Iprofil* extended = pw.Show<Iprofil>("iprofil");
        QVERIFY(plan && profile && extended);
        const std::vector<View> views = {{"tloris", plan, &plan->view.checks},
                                         {"profil", profile, &profile->view.checks},
                                         {"iprofil", extended, &extended->view.checks}};
        QVERIFY(ItemsShow(views, false, "before a grid"));

        // The plan's item loads the grid window; the open views take the grid at once.
        ItemOf(plan, "mnumreza")->trigger();
        QPointer<Mreza> grid = qobject_cast<Mreza*>(pw.main->Window("mreza"));
        QVERIFY(grid);
        QVERIFY(pw.ws.gridOpen);
        QVERIFY(ItemsShow(views, true, "grid window loaded"));
        testing::PublishGround(pw.ws);
        grid->RefreshAll();
        grid->Command1_Click(); // OK: hidden, still loaded

        // Each activation mirrors the open flag; a click on the ticked item shows the window and keeps
        // the tick.
        for (const View& v : views) WindowHost::show(v.window);
        QVERIFY(ItemsShow(views, true, "activated"));
        ItemOf(profile, "mnumreza")->trigger();
        QVERIFY(grid->isVisible());
        QVERIFY(ItemsShow(views, true, "shown again"));
        grid->Command1_Click();

        // The user switches the grid off in every view; it stays off until the view's next ordinary
        // activation, which switches it on again while the grid is loaded.
        for (const View& v : views) {
            ItemOf(v.window, "mnumre")->trigger();
            QVERIFY2(!ItemOf(v.window, "mnumre")->isChecked() && !v.checks->mre, v.name);
        }
        for (const View& v : views) WindowHost::show(v.window);
        QVERIFY(ItemsShow(views, true, "activated after an untick"));
        ItemOf(extended, "mnumreza")->trigger();
        QVERIFY(grid->isVisible());

        // "Zapri" answered No keeps everything; Yes unloads the window and takes the items of every
        // open view with it, before any of them is activated again.
        const std::size_t asked = pw.prompter.shown.size();
        pw.prompter.answers.push_back(kAnswerNo);
        grid->Command2->click();
        QVERIFY(grid && grid->isVisible());
        QCOMPARE(pw.prompter.shown.size(), asked + 1);
        QCOMPARE(pw.prompter.shown.back().text, std::string("Zaprem mrežo?"));
        QVERIFY(ItemsShow(views, true, "close refused"));
        pw.prompter.answers.push_back(kAnswerYes);
        grid->Command2->click();
        QTRY_VERIFY(!grid || !grid->isVisible());
        QVERIFY(!pw.ws.gridOpen);
        QVERIFY(ItemsShow(views, false, "grid window unloaded"));
        for (const View& v : views) WindowHost::show(v.window);
        QVERIFY(ItemsShow(views, false, "activated after the unload"));
    }
};

QTEST_MAIN(GridItemsTest)
#include "grid_items_test.moc"
