// The five windows that follow each other, built as the program builds them: the main window with
// the plan, the profile, the extended profile and both entry windows in one workspace.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <filesystem>

#include "core/workspace.h"
#include "entry/shot_fields.h"
#include "entry/coord_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"
#include "layers/layer_state.h"

#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;

namespace {

// The program as main() puts it together, on the sample survey.
struct Program : vl::testing::ProgramWindows {
    Tloris* plan() { return Show<Tloris>("tloris"); }
    Profil* profile() { return Show<Profil>("profil"); }
    Iprofil* extended() { return Show<Iprofil>("iprofil"); }
};

QWidget* SurfaceOf(QWidget* w) {
    if (auto* t = qobject_cast<Tloris*>(w)) return t->surface();
    return w->findChild<QWidget*>(QStringLiteral("slika"));
}

// The window's own puppet word: the plan's and the profile's Tag, the extended profile's request word.
std::string& DriverTag(Workspace& ws, QWidget* w) {
    if (auto* t = qobject_cast<Tloris*>(w)) return t->view.tag;
    return ws.extendedProfileTag;
}
double Rotation(QWidget* w) {
    if (auto* t = qobject_cast<Tloris*>(w)) return t->view.obrat;
    return qobject_cast<Iprofil*>(w)->model.obrat;
}
int Repaints(QWidget* w) {
    if (auto* t = qobject_cast<Tloris*>(w)) return t->repaints;
    return qobject_cast<Iprofil*>(w)->repaints;
}
QAction* ItemOf(QWidget* w, const std::string& name) {
    if (auto* t = qobject_cast<Tloris*>(w)) return t->Item(name);
    return qobject_cast<Iprofil*>(w)->Item(name);
}
int Selected(QWidget* w) {
    if (auto* t = qobject_cast<Tloris*>(w)) return t->view.izbor;
    return qobject_cast<Iprofil*>(w)->model.izbor;
}

} // namespace

class LinkedViewsTest : public QObject {
    Q_OBJECT
  private slots:
    void viewsDriveTheirFollowers();
    void entryWindowsDriveEachView();
    void sharedMarksAndSwitches();
    void extendedProfileMarksAndFlipsTheSelectedShot();
    void extendedStatusPanels();
    void gridAloneAtGaussKruegerIsFitted();
    void followersAsTheUserSeesThem();
    void aClosedFollowerIsLoadedHiddenWithTheDriversMarks();
};

void LinkedViewsTest::viewsDriveTheirFollowers() {
    Program p;
    p.OpenSample();
    Tloris* plan = p.plan();
    Profil* profile = p.profile();
    Iprofil* ext = p.extended();
    QVERIFY(plan && profile && ext);
    struct Pair {
        QWidget* driver;
        QWidget* follower;
        const char* item;
        bool pan; // the horizontal pan is handed over too
    } pairs[] = {
        {plan, profile, "mnuklicprofil", true},
        {profile, plan, "mnuklictloris", true},
        {ext, plan, "mnuklictloris", false},
        {ext, profile, "mnuklicprofil", false},
    };
    for (const Pair& c : pairs) {
        const QString what = c.driver->objectName() + QStringLiteral(" -> ") + c.follower->objectName();
        WindowHost::show(c.driver);
        QVERIFY(QTest::qWaitForWindowActive(c.driver));
        ItemOf(c.driver, c.item)->trigger();
        QVERIFY2(ItemOf(c.driver, c.item)->isChecked(), qPrintable(what));
        // Switching the link on sends the view; the timer shows the follower, which hands back.
        QTRY_VERIFY2(DriverTag(p.ws, c.driver) != "poslji", qPrintable(what));
        const int before = Repaints(c.follower);
        const double followerDx = qobject_cast<Tloris*>(c.follower)->view.dx;
        // Turn the driver by keys (Alt+Left) and pan it (Ctrl+Right): the release sends the view.
        QWidget* s = SurfaceOf(c.driver);
        QTest::keyClick(s, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(s, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(s, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(DriverTag(p.ws, c.driver), std::string("poslji"));
        QTRY_VERIFY2(Repaints(c.follower) > before, qPrintable(what));
        // The follower took the driver's view and handed back: the plan and the profile take the
        // "ok" out on their activation, the extended profile keeps it until the pointer moves.
        const std::string back = c.driver == ext ? "ok" : "";
        QTRY_COMPARE(DriverTag(p.ws, c.driver), back);
        QCOMPARE(Rotation(c.follower), Rotation(c.driver));
        auto* f = qobject_cast<Tloris*>(c.follower);
        if (c.pan) QCOMPARE(f->view.dx, qobject_cast<Tloris*>(c.driver)->view.dx);
        else QCOMPARE(f->view.dx, followerDx); // the extended profile hands over no pan
        // The keyboard stays with the driver.
        QTRY_COMPARE(QApplication::activeWindow(), c.driver);
        ItemOf(c.driver, c.item)->trigger(); // link off
        QVERIFY(!ItemOf(c.driver, c.item)->isChecked());
        if (c.driver == ext) {
            QTest::mouseMove(s, QPoint(20, 20));
            p.ws.extendedProfileTag.clear();
        }
    }
    // Closing a driver ends its link: opened again, it drives nothing until a link is checked.
    ext->Item("mnuklictloris")->trigger();
    QVERIFY(ext->Timer1->isActive());
    ext->close();
    QVERIFY(!ext->Timer1->isActive());
    QCOMPARE(p.extended(), ext);
    QVERIFY(!ext->Item("mnuklictloris")->isChecked());
    QCOMPARE(ext->model.klic, 0);
}

void LinkedViewsTest::entryWindowsDriveEachView() {
    Program p;
    p.OpenSample();
    const char* const views[] = {"tloris", "profil", "iprofil"};
    const char* const items[] = {"mnutloris", "mnuprofil", "mnuiprofil"};
    for (const char* entry : {"vnos", "vnostock"}) {
        const bool shots = std::string(entry) == "vnos";
        p.main->Item(shots ? "objvnos" : "mnutocke")->trigger();
        QWidget* w = p.main->Window(entry);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* vnos = qobject_cast<Vnos*>(w);
        auto* vnostock = qobject_cast<Vnostock*>(w);
        QTableView* grid = shots ? vnos->tabela : vnostock->tabela;
        EntryWindowState& st = shots ? p.ws.shotEntry : p.ws.coordEntry;
        const int note = shots ? vnos->red[entry::kNote] : vnostock->red[entry::kCNote];
        for (int k = 0; k < 3; ++k) {
            QAction* item = w->findChild<QAction*>(QString::fromLatin1(items[k]));
            QVERIFY(item);
            item->trigger(); // checking commits at once and brings the view up
            QWidget* view = p.main->Window(views[k]);
            QVERIFY2(view, views[k]);
            const std::string& mark = k == 0 ? st.puppetPlan : k == 1 ? st.puppetProfile : st.puppetExtended;
            QCOMPARE(mark, std::string("ok"));
            QCOMPARE(Selected(view), shots ? vnos->Row() : vnostock->Row()); // also a view just opened
            for (int edit = 0; edit < 10; ++edit) {
                const int row = 2 + edit;
                grid->setFocus();
                if (shots) vnos->SetCurrentCell(row, note);
                else vnostock->SetCurrentCell(row, note);
                const int before = Repaints(view);
                QTest::keyClick(grid, Qt::Key_X);
                QCOMPARE(mark, std::string());
                QTest::keyClick(grid, Qt::Key_Down); // the next cell commits
                QVERIFY2(Repaints(view) > before, views[k]);
                QCOMPARE(mark, std::string("ok"));
                QCOMPARE(Selected(view), row + 1);
                QTRY_COMPARE(QApplication::activeWindow(), w);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            }
            item->trigger(); // off again
            QVERIFY(!item->isChecked());
        }
        if (shots) vnos->zakljucivnosTag.clear();
        else vnostock->zakljucivnosTag.clear();
        // One entry window edits an object at a time: the next opens once this one is closed.
        w->close();
        QVERIFY(!st.open);
    }
}

void LinkedViewsTest::sharedMarksAndSwitches() {
    Program p;
    p.OpenSample();
    Tloris* plan = p.plan();
    Profil* profile = p.profile();
    Iprofil* ext = p.extended();
    std::vector<QWidget*> all = {plan, profile, ext};
    for (QWidget* clicked : all) {
        // "Točke" off in one window reaches the others; only the clicked one loses its labels.
        for (QWidget* w : all) {
            ItemOf(w, "mnutocke")->setChecked(true);
            ItemOf(w, "mnutekst")->setChecked(true);
        }
        ItemOf(clicked, "mnutocke")->trigger();
        for (QWidget* w : all) {
            QVERIFY(!ItemOf(w, "mnutocke")->isChecked());
            QCOMPARE(ItemOf(w, "mnutekst")->isChecked(), w != clicked);
        }
        // "Oznake točk" on reaches the others and brings "Točke" back in the clicked window only.
        ItemOf(clicked, "mnutekst")->trigger();
        for (QWidget* w : all) {
            QVERIFY(ItemOf(w, "mnutekst")->isChecked());
            QCOMPARE(ItemOf(w, "mnutocke")->isChecked(), w == clicked);
        }
    }
    QCOMPARE(plan->view.checks.tocke, plan->Item("mnutocke")->isChecked());
    QCOMPARE(profile->view.checks.tekst, profile->Item("mnutekst")->isChecked());
    QCOMPARE(ext->view.checks.tocke, ext->Item("mnutocke")->isChecked());
    // "Upoštevaj stikala" switched in any window is the same in all three after their activation;
    // the plan's rotation centre and pan stay.
    WindowHost::show(plan);
    plan->view.dx = 3.25;
    const double cx = plan->scene.centrex, cz = plan->scene.centrez, dx = plan->view.dx, dy = plan->view.dy;
    for (QWidget* clicked : all) {
        WindowHost::show(clicked);
        const bool on = !ItemOf(clicked, "mnustikala")->isChecked();
        ItemOf(clicked, "mnustikala")->trigger();
        QCOMPARE(p.ws.viewChecks.stikala, on);
        for (QWidget* w : all) WindowHost::show(w);
        for (QWidget* w : all) QCOMPARE(ItemOf(w, "mnustikala")->isChecked(), on);
        QCOMPARE(plan->scene.centrex, cx);
        QCOMPARE(plan->scene.centrez, cz);
        QCOMPARE(plan->view.dx, dx);
        QCOMPARE(plan->view.dy, dy);
    }
}

void LinkedViewsTest::extendedProfileMarksAndFlipsTheSelectedShot() {
    Program p;
    p.OpenSample();
    Iprofil* ext = p.extended();
    QVERIFY(ext->Item("mnuizbor")->isChecked());
    QVERIFY(ext->view.checks.izbor);
    QVERIFY(ext->model.izbor >= 1);
    // The menus: the puppet items under "Orodja", the switches under "Nastavitve".
    auto menuOf = [&](const char* item) {
        for (QMenu* m : ext->findChildren<QMenu*>())
            if (m->actions().contains(ext->Item(item))) return m->title();
        return QString();
    };
    QCOMPARE(menuOf("mnuklictloris"), QStringLiteral("Orodja"));
    QCOMPARE(menuOf("mnuklicprofil"), QStringLiteral("Orodja"));
    QCOMPARE(menuOf("mnustikala"), QStringLiteral("Nastavitve"));
    const int o = ext->model.obizbor, k = ext->model.izbor;
    const double before = ext->model.object(o).preklop[k];
    QVERIFY(QTest::qWaitForWindowActive(ext));
    QTest::keyClick(ext, Qt::Key_F9);
    QVERIFY(ext->model.object(o).preklop[k] != before);
}

void LinkedViewsTest::extendedStatusPanels() {
    Program p;
    p.OpenSample();
    Iprofil* ext = p.extended();
    auto click = [&](int panel) { QTest::mouseClick(ext->Panel(panel), Qt::LeftButton); };
    // Panel 3: the vertical pan, "," read as the decimal point.
    p.prompter.inputs.push_back(std::string("12,5"));
    click(3);
    QCOMPARE(ext->model.pany, 12.5);
    // A cancelled prompt changes nothing.
    click(3);
    QCOMPARE(ext->model.pany, 12.5);
    // Panel 4: the drawing scale above 0 only.
    p.prompter.inputs.push_back(std::string("0"));
    click(4);
    QCOMPARE(ext->model.drawingscale, 500.0);
    p.prompter.inputs.push_back(std::string("250"));
    click(4);
    QCOMPARE(ext->model.drawingscale, 250.0);
    QCOMPARE(ext->Panel(4)->text(), QStringLiteral("Merilo 1: 250"));
    // Panel 5: the zoom, 0 accepted.
    p.prompter.inputs.push_back(std::string("0"));
    click(5);
    QCOMPARE(ext->model.zoom, 0.0);
    p.prompter.inputs.push_back(std::string("2,5"));
    click(5);
    QCOMPARE(ext->model.zoom, 2.5);
    QVERIFY(ext->Panel(5)->text().startsWith(QStringLiteral("Zoom: 2.5")));
    // Panels 1 and 2 switch fast move and path measuring.
    QVERIFY(ext->Item("mnuhitro")->isChecked());
    click(1);
    QVERIFY(!ext->Item("mnuhitro")->isChecked());
    QVERIFY(!ext->Panel(1)->isEnabled());
    click(1);
    QVERIFY(ext->Item("mnuhitro")->isChecked());
    click(2);
    QVERIFY(ext->Measuring());
    QVERIFY(ext->Panel(2)->isEnabled());
    click(2);
    QVERIFY(!ext->Measuring());
    // Panel 6 does nothing, and with one checked object it is disabled and empty.
    const std::size_t asked = p.prompter.inputs.size();
    click(6);
    QCOMPARE(p.prompter.inputs.size(), asked);
    QVERIFY(!ext->Panel(6)->isEnabled());
    QCOMPARE(ext->Panel(6)->text(), QString());
}

void LinkedViewsTest::gridAloneAtGaussKruegerIsFitted() {
    Program p;
    layers::GridStore& g = p.ws.layers.grid;
    g.ResizeTable(3, 3);
    g.x1 = "5400000", g.x2 = "5401000", g.y1 = "5100600", g.y2 = "5100000";
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) g.setCell(r, c, r == 2 ? "420" : "400");
    p.ws.layers.PublishGrid();
    Tloris* plan = p.plan();
    Profil* profile = p.profile();
    QCOMPARE(plan->scene.centrex, 5400500.0);
    QCOMPARE(plan->scene.centrez, 5100300.0);
    QCOMPARE(profile->scene.centrex, 5400500.0);
    QCOMPARE(profile->scene.centrey, 410.0);
    // The grid fills about half of each window, zoom rounded down: 1000 m across in the plan, 20 m
    // high in the profile.
    for (Tloris* w : {static_cast<Tloris*>(plan), static_cast<Tloris*>(profile)}) {
        QCOMPARE(w->view.dx, 0.0);
        QCOMPARE(w->view.dy, 0.0);
        QVERIFY(w->view.zoom > 0);
    }
    const double planZoom = std::min(plan->view.width / 2000, plan->view.height / 1200);
    QVERIFY(plan->view.zoom <= planZoom && plan->view.zoom > planZoom / 2);
    const double profileZoom = std::min(profile->view.width / 2000, profile->view.height / 40);
    QVERIFY(profile->view.zoom <= profileZoom && profile->view.zoom > profileZoom / 2);
    // Both corners of the grid lie inside the plan window.
    const CanvasPoint a = plan->ScreenOf({5400000, 5100600});
    const CanvasPoint b = plan->ScreenOf({5401000, 5100000});
    QVERIFY(a.x > 0 && a.y > 0 && b.x < plan->view.width && b.y < plan->view.height);
    QVERIFY(b.x - a.x > plan->view.width / 4);
}

// The two pictures a user sees: the profile turned with the plan, and the extended profile on the
// shot of the row just committed. With VOTLINARJI_SCREENSHOTS naming a folder (run under Xvfb on the
// xcb platform) the whole screen is saved there after each.
void LinkedViewsTest::followersAsTheUserSeesThem() {
    const QString shots = qEnvironmentVariable("VOTLINARJI_SCREENSHOTS");
    auto screenshot = [&](const char* name) {
        if (shots.isEmpty()) return;
        testing::Settle(); // the window system has shown and stacked what the program asked
        QCoreApplication::sendPostedEvents(); // and the windows have painted
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen->grabWindow(0).save(shots + QLatin1Char('/') + QLatin1String(name)));
    };
    Program p;
    p.OpenSample();
    p.main->move(0, 0);
    Tloris* plan = p.plan();
    Profil* profile = p.profile();
    plan->setGeometry(20, 40, 760, 620);
    profile->setGeometry(800, 40, 760, 620);
    WindowHost::show(plan);
    QVERIFY(QTest::qWaitForWindowExposed(plan));
    plan->Item("mnuklicprofil")->trigger();
    for (int i = 0; i < 8; ++i) plan->Form_KeyDown(Qt::Key_Left, 4); // Alt+Left held: 1 + 2 + ... + 8
    plan->Form_KeyUp();
    QCOMPARE(plan->view.obrat, 36.0);
    QTRY_COMPARE(profile->view.obrat, 36.0);
    screenshot("profile_follows_plan.png");
    plan->Item("mnuklicprofil")->trigger();

    // The extended profile follows the shot entry.
    p.main->Item("objvnos")->trigger();
    auto* vnos = qobject_cast<Vnos*>(p.main->Window("vnos"));
    QVERIFY(vnos);
    vnos->setGeometry(20, 40, 760, 620);
    Iprofil* ext = p.extended();
    ext->setGeometry(800, 40, 760, 620);
    WindowHost::show(vnos);
    QVERIFY(QTest::qWaitForWindowExposed(vnos));
    vnos->mnuiprofil->trigger();
    vnos->tabela->setFocus();
    vnos->SetCurrentCell(5, vnos->red[entry::kNote]);
    QTest::keyClick(vnos->tabela, Qt::Key_X);
    QTest::keyClick(vnos->tabela, Qt::Key_Down);
    QCOMPARE(p.ws.shotEntry.puppetExtended, std::string("ok"));
    QCOMPARE(ext->model.izbor, 6);
    QVERIFY(ext->view.checks.izbor);
    screenshot("extended_follows_vnos.png");
    vnos->zakljucivnosTag.clear();
}

// A follower that is not open when its link is switched on is loaded hidden and takes the driver's
// display marks at once; the timer then shows it with those marks, not with a new window's.
void LinkedViewsTest::aClosedFollowerIsLoadedHiddenWithTheDriversMarks() {
    struct Case {
        const char* driver;
        const char* follower;
        const char* item;
        bool openedBefore; // the follower was open once and has been closed
    } cases[] = {
        {"tloris", "profil", "mnuklicprofil", false},  {"tloris", "profil", "mnuklicprofil", true},
        {"profil", "tloris", "mnuklictloris", false},  {"profil", "tloris", "mnuklictloris", true},
        {"iprofil", "tloris", "mnuklictloris", false}, {"iprofil", "profil", "mnuklicprofil", true},
    };
    // The driver's marks, all but "Poligon" unlike those a window starts with.
    const struct {
        const char* name;
        bool PlanChecks::*flag;
        bool on;
    } marks[] = {{"mnufix", &PlanChecks::fix, false},
                 {"mnutocke", &PlanChecks::tocke, true},
                 {"mnutekst", &PlanChecks::tekst, false},
                 {"mnuvizure", &PlanChecks::vizure, true},
                 {"mnustene", &PlanChecks::stene, true}};
    for (const Case& c : cases) {
        const QString what = QString::fromLatin1(c.driver) + QStringLiteral(" -> ") + QString::fromLatin1(c.follower) +
                             (c.openedBefore ? QStringLiteral(" (closed)") : QString());
        Program p;
        p.OpenSample();
        if (c.openedBefore) {
            QWidget* was = p.Show<QWidget>(c.follower);
            QVERIFY2(was, qPrintable(what));
            was->close();
            QTRY_VERIFY2(!p.main->Window(c.follower), qPrintable(what));
        }
        QWidget* driver = p.Show<QWidget>(c.driver);
        QVERIFY2(driver, qPrintable(what));
        for (const auto& m : marks)
            if (ItemOf(driver, m.name)->isChecked() != m.on) ItemOf(driver, m.name)->trigger();
        for (const auto& m : marks) QCOMPARE(ItemOf(driver, m.name)->isChecked(), m.on);
        QVERIFY2(!p.main->Window(c.follower), qPrintable(what));

        ItemOf(driver, c.item)->trigger();
        QVERIFY2(ItemOf(driver, c.item)->isChecked(), qPrintable(what));
        auto* f = qobject_cast<Tloris*>(p.main->Window(c.follower));
        QVERIFY2(f, qPrintable(what)); // loaded ...
        QVERIFY2(!f->isVisible(), qPrintable(what)); // ... but not shown yet
        QVERIFY2(c.follower == std::string("profil") ? p.ws.mail.profil.open : p.ws.mail.tloris.open, qPrintable(what));
        auto sameMarks = [&] {
            for (const auto& m : marks) {
                const QString at = what + QLatin1Char(' ') + QString::fromLatin1(m.name);
                QVERIFY2(f->Item(m.name)->isChecked() == m.on, qPrintable(at));
                QVERIFY2(f->view.checks.*m.flag == m.on, qPrintable(at));
            }
        };
        sameMarks();
        if (QTest::currentTestFailed()) return;
        // The timer shows the follower, which draws with the driver's marks and hands back.
        QTRY_VERIFY2(f->isVisible(), qPrintable(what));
        QTRY_VERIFY2(f->repaints > 0, qPrintable(what));
        QTRY_VERIFY2(DriverTag(p.ws, driver) == "ok" || DriverTag(p.ws, driver).empty(), qPrintable(what));
        QCOMPARE(qobject_cast<Tloris*>(p.main->Window(c.follower)), f);
        sameMarks();
        if (QTest::currentTestFailed()) return;
        ItemOf(driver, c.item)->trigger(); // link off
    }
}

QTEST_MAIN(LinkedViewsTest)
#include "linked_views_test.moc"
