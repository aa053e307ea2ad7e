// The extended-profile window's flip editor, offscreen: shots, sections and objects flipped by keys
// and menus, straightening, flips by limits, reset and undo; the flips land in the switch records on
// leaving the window and show in the shot-entry grid's switch column; choosing the shot; keys that
// pan, zoom, turn and step.
#include <QAction>
#include <QTemporaryDir>
#include <algorithm>
#include <QtTest>

#include "core/model/switches.h"
#include "core/workspace.h"
#include "entry/shot_grid.h"
#include "platform/qt/window_host.h"
#include "platform/clipboard.h"
#include "platform/scripted.h"
#include "core/files/file_io.h"
#include "views/extended/extended_fixture.h"
#include "views/extended/ui/iprofil.h"

namespace {

using vl::testing::XShot;
constexpr double R = 90, L = 270;

struct Env {
    vl::Workspace ws;
    vl::ScriptedPrompter prompter;
    vl::ScriptedFileDialogs dialogs;
    vl::MemoryClipboard clipboard;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
        // A-B, B-C, C-D, D-E eastwards, a branch C-F; object 2: one shot; object 3 unchecked.
        vl::testing::FillObject(ws, 1,
                                {{"A", "B", "10", "90"}, {"B", "C", "10", "90"}, {"C", "D", "10", "90"},
                                 {"D", "E", "10", "90"}, {"C", "F", "10", "90"}});
        vl::testing::FillObject(ws, 2, {{"P", "Q", "10", "90"}, {"Q", "S", "10", "90"}});
        vl::testing::FillObject(ws, 3, {{"X", "Y", "10", "90"}});
        ws.store.object(3).drawobject = false;
        ws.store.currentobject = 1;
    }
};

std::vector<double> Flips(const vl::Iprofil& w, int o) {
    const auto& p = w.model.object(o).preklop;
    return {p.begin() + 1, p.end()};
}

void Key(vl::Iprofil& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w.centralWidget(), k, m);
}

} // namespace

class IprofilFlipsTest : public QObject {
    Q_OBJECT
  private slots:
    void flipsByKeysAndMenusReachTheSwitches() {
        Env e;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.izbor = 3;
        w.Item("mnuizbor")->setChecked(true); // the arrows select and flip
        QVERIFY(!w.Item("mnuundo")->isEnabled());
        const double x4 = w.model.object(1).unfold[4].p2.x;

        Key(w, Qt::Key_Left); // as F9: the selected shot
        QCOMPARE(Flips(w, 1), (std::vector<double>{R, R, L, R, R}));
        QVERIFY(w.Item("mnuundo")->isEnabled());
        QVERIFY(w.model.flipsChanged);
        // The redraw unfolded the object again: D-E now starts 10 units further left; the release
        // then sends the view to a follower.
        QCOMPARE(e.ws.extendedProfileTag, std::string("poslji"));
        QCOMPARE(w.model.object(1).unfold[4].p2.x, x4 - 20);

        Key(w, Qt::Key_Right, Qt::ShiftModifier); // as F11: C-D and D-E
        QCOMPARE(Flips(w, 1), (std::vector<double>{R, R, R, L, R}));
        w.Item("mnuundo")->trigger();
        QCOMPARE(Flips(w, 1), (std::vector<double>{R, R, L, R, R}));
        QVERIFY(!w.Item("mnuundo")->isEnabled());

        Key(w, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier); // as F12: the whole object
        QCOMPARE(Flips(w, 1), (std::vector<double>{L, L, R, L, L}));
        Key(w, Qt::Key_Up, Qt::ShiftModifier); // straighten the section to C-D's direction
        QCOMPARE(Flips(w, 1), (std::vector<double>{L, L, R, R, L}));
        Key(w, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier); // straighten to shot 1's
        QCOMPARE(Flips(w, 1), (std::vector<double>{L, L, L, L, L}));
        w.Item("mnuprekla0")->trigger(); // F9 from the menu
        QCOMPARE(Flips(w, 1), (std::vector<double>{L, L, R, L, L}));
        QCOMPARE(w.Item("mnuprekla1")->shortcut(), QKeySequence(Qt::Key_F11));
        QCOMPARE(w.Item("mnuprekla5")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));

        // Leaving the window writes the flips into switch position 3; the shot-entry grid shows them.
        w.Form_Deactivate();
        QVERIFY(!w.model.flipsChanged);
        const vl::SurveyObject& o = e.ws.store.object(1);
        const int want[] = {1, 1, 2, 1, 1};
        for (int k = 1; k <= 5; ++k) QCOMPARE(vl::SwitchValue(o.shot(k).shotswitches, vl::kSwFlip), want[k - 1]);
        QVERIFY(o.unsaved());
        vl::entry::ShotGrid grid;
        grid.Load(o, 3);
        QVERIFY(QString::fromStdString(grid.CellText(1, vl::entry::kSwitches)).contains(QStringLiteral("preklop=levo")));
        QVERIFY(QString::fromStdString(grid.CellText(3, vl::entry::kSwitches)).contains(QStringLiteral("preklop=desno")));
        // Every checked object's flips are written; the unchecked object keeps records without one.
        QCOMPARE(vl::SwitchValue(e.ws.store.object(2).shot(1).shotswitches, vl::kSwFlip), 2);
        QCOMPARE(vl::SwitchValue(e.ws.store.object(3).shot(1).shotswitches, vl::kSwFlip), 255);
    }

    void limitsResetAndUndoThroughTheMenus() {
        Env e;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.izbor = 1;
        // Cancelled, then malformed: nothing changes, no mark, no undo; the message says why.
        w.Item("mnuos")->trigger();
        e.prompter.inputs.push_back(std::string("10/20/30"));
        w.Item("mnuos")->trigger();
        QCOMPARE(QString::fromStdString(e.prompter.shown.back().text), QStringLiteral("Napačna oblika podatka!"));
        QVERIFY(!w.model.flipsChanged);
        QVERIFY(!w.Item("mnuundo")->isEnabled());
        // "L": every checked object left, unfolded again at once.
        e.prompter.inputs.push_back(std::string("L"));
        w.Item("mnuos")->trigger();
        QCOMPARE(Flips(w, 1), (std::vector<double>(5, L)));
        QCOMPARE(Flips(w, 2), (std::vector<double>(2, L)));
        QCOMPARE(Flips(w, 3), std::vector<double>{R});
        QVERIFY(w.model.object(2).unfold[2].p2.x < w.model.object(2).unfold[1].p1.x);
        QVERIFY(w.Item("mnuundo")->isEnabled());
        w.Item("mnuundo")->trigger();
        QCOMPARE(Flips(w, 1), (std::vector<double>(5, R)));
        QCOMPARE(Flips(w, 2), (std::vector<double>(2, L)));
        // Reset answered No changes nothing; Yes returns to the azimuth rule and can be undone.
        e.prompter.answers.push_back(vl::kAnswerNo);
        w.Item("mnukonf")->trigger();
        QCOMPARE(Flips(w, 2), (std::vector<double>(2, L)));
        e.prompter.answers.push_back(vl::kAnswerYes);
        w.Item("mnukonf")->trigger();
        QCOMPARE(Flips(w, 2), (std::vector<double>(2, R)));
        QVERIFY(w.model.flipsChanged);
        // Back at the starting state, the choice is forgotten: a reload of the data applies nothing of
        // it again.
        e.ws.extendedProfileTag = "nalozi";
        w.Form_Activate();
        QCOMPARE(Flips(w, 1), (std::vector<double>(5, R)));
        QCOMPARE(Flips(w, 2), (std::vector<double>(2, R)));
        QVERIFY(!w.Item("mnuundo")->isEnabled());
        // A choice given again is applied again by a reload.
        e.prompter.inputs.push_back(std::string("L"));
        w.Item("mnuos")->trigger();
        e.ws.extendedProfileTag = "nalozi";
        w.Form_Activate();
        QCOMPARE(Flips(w, 1), (std::vector<double>(5, L)));
    }

    void choosingTheShotAndThePlacementMode() {
        Env e;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.izbor = 1;
        // Each answer in turn; out-of-range and unreadable answers keep the shot chosen before.
        const struct {
            const char* answer;
            int izbor;
        } numbers[] = {{"4", 4},   {"2.7", 2}, {"3,9", 3}, {" 5", 5},  {"5.5", 5},
                       {"0.5", 5}, {"-1", 5},  {"abc", 5}, {"12abc", 5}};
        for (const auto& n : numbers) {
            e.prompter.inputs.push_back(std::string(n.answer));
            w.Item("mnuskoci")->trigger();
            QCOMPARE(w.model.izbor, n.izbor);
        }
        w.Item("mnuskoci")->trigger(); // cancelled
        QCOMPARE(w.model.izbor, 5);
        // By station: from-stations first, then to-stations, then the other checked objects. A name
        // typed with "_" or blanks at its ends is read as the names are held: " C_" is C, "_" nothing.
        w.model.izbor = 1;
        const struct {
            const char* name;
            int obizbor, izbor;
        } stations[] = {{"C", 1, 3}, {"E", 1, 4},   {"S", 2, 2},  {"Y", 2, 2}, {"", 2, 2},
                        {"s", 2, 2}, {" C_", 1, 2}, {"_S", 2, 2}, {"_ ", 2, 2}};
        for (const auto& s : stations) {
            e.prompter.inputs.push_back(std::string(s.name));
            w.Item("mnuskocitocka")->trigger();
            QCOMPARE(w.model.obizbor, s.obizbor);
            QCOMPARE(w.model.izbor, s.izbor);
        }
        QCOMPARE(w.PanelText(3), QStringLiteral("Q - S"));
        // Typed settings: a number above 0, else nothing changes.
        e.prompter.inputs.push_back(std::string("25,5"));
        w.Item("setzoom")->trigger();
        QCOMPARE(w.model.zoom, 25.5);
        e.prompter.inputs.push_back(std::string("0"));
        w.Item("setzoom")->trigger();
        QCOMPARE(w.model.zoom, 25.5);
        e.prompter.inputs.push_back(std::string("20,5"));
        w.Item("setravnilo")->trigger();
        QCOMPARE(w.model.rulerlength, 20.0);
        e.prompter.inputs.push_back(std::string("400"));
        w.Item("setsmer")->trigger();
        QCOMPARE(w.model.obrat, 400.0); // kept as typed
        // Point filter: exactly one item checked.
        w.Item("mnusfilter2")->trigger();
        QCOMPARE(w.view.checks.pointfilter, 2);
        QVERIFY(!w.Item("mnusfilter0")->isChecked() && w.Item("mnusfilter2")->isChecked());
        w.Item("mnusfilter2")->trigger();
        QVERIFY(w.Item("mnusfilter2")->isChecked());
        // Placement modes are exclusive.
        w.Item("mnuroc1")->trigger();
        QVERIFY(w.Item("mnuroc1")->isChecked() && !w.Item("mnuroc2")->isChecked());
        QVERIFY(!w.model.leverCosine);
        w.Item("mnuroc2")->trigger();
        QVERIFY(!w.Item("mnuroc1")->isChecked() && w.Item("mnuroc2")->isChecked());
    }

    // "Izberi vizuro" reads the shot number as every number the user types: blanks inside it skipped,
    // whatever space a document set between its digits. "1 1" is shot 11, not shot 1.
    void aShotNumberTypedWithBlanksInsideIsOneNumber() {
        Env e;
        std::vector<XShot> rows;
        for (int k = 1; k <= 12; ++k)
            rows.push_back({"T" + std::to_string(k - 1), "T" + std::to_string(k), "10", "90"});
        vl::testing::FillObject(e.ws, 1, rows);
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.izbor = 1;
        // Each answer in turn; one beyond the last shot keeps the shot chosen before.
        const struct {
            const char* answer;
            int izbor;
        } numbers[] = {{"1 1", 11}, {"1\u00A00", 10}, {" 1\u202F2 ", 12}, {"1 3", 12}, {"1  1,5", 11}};
        for (const auto& n : numbers) {
            e.prompter.inputs.push_back(std::string(n.answer));
            w.Item("mnuskoci")->trigger();
            QVERIFY2(w.model.izbor == n.izbor, n.answer);
        }
        QCOMPARE(w.PanelText(3), QStringLiteral("T10 - T11"));
    }

    void keysPanZoomTurnAndStep() {
        Env e;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.izbor = 1;
        w.model.zoom = 100;
        w.Item("mnuizbor")->setChecked(false); // the arrows pan
        // Held keys accelerate by one step; a release starts again at 15 twips.
        const double x0 = w.model.panx;
        w.Form_KeyDown(Qt::Key_Right, 0);
        w.Form_KeyDown(Qt::Key_Right, 0);
        QCOMPARE(w.model.panx, x0 + (15.0 + 30.0) / 100);
        w.Form_KeyUp();
        w.Form_KeyDown(Qt::Key_Left, 2);
        QCOMPARE(w.model.panx, x0 + 30.0 / 100);
        w.Form_KeyUp();
        w.Form_KeyDown(Qt::Key_Up, 6);
        w.Form_KeyDown(Qt::Key_Up, 6);
        QCOMPARE(w.model.zoom, 121.0);
        w.Form_KeyDown(Qt::Key_Down, 6);
        QCOMPARE(w.PanelText(5), QStringLiteral("Zoom: 110"));
        // View direction: 359 + 2 gives 1; 0 - 1 gives 359.
        w.model.obrat = 359;
        w.keystep = 2;
        w.Form_KeyDown(Qt::Key_Left, 4);
        QCOMPARE(w.model.obrat, 1.0);
        w.model.obrat = 0;
        w.keystep = 1;
        w.Form_KeyDown(Qt::Key_Right, 4);
        QCOMPARE(w.model.obrat, 359.0);
        QCOMPARE(w.PanelText(6), QStringLiteral("Pogled v smer: 359"));
        // Stepping: Up from the first shot of the first checked object goes to the last of the last.
        w.Item("mnuizbor")->setChecked(true);
        Key(w, Qt::Key_Up);
        QCOMPARE(w.model.obizbor, 2);
        QCOMPARE(w.model.izbor, 2);
        Key(w, Qt::Key_Down);
        QCOMPARE(w.model.obizbor, 1);
        QCOMPARE(w.model.izbor, 1);
        // Tab skips the unchecked object 3 and wraps to object 1; Shift+Tab goes back to object 2's last.
        Key(w, Qt::Key_Tab);
        QCOMPARE(w.model.obizbor, 2);
        Key(w, Qt::Key_Tab);
        QCOMPARE(w.model.obizbor, 1);
        QCOMPARE(w.model.izbor, 1);
        Key(w, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w.model.obizbor, 2);
        QCOMPARE(w.model.izbor, 2);
        // With only the selected object checked and drawn, Tab keeps the selection.
        e.ws.store.object(1).drawobject = false;
        Key(w, Qt::Key_Tab);
        QCOMPARE(w.model.obizbor, 2);
        // An object without a drawn shot ignores every key.
        e.ws.store.object(2).shotstatus = "11";
        const std::vector<double> before = Flips(w, 2);
        Key(w, Qt::Key_Left);
        QCOMPARE(Flips(w, 2), before);
    }

    void mouseDragsDoubleClickAndWheel() {
        Env e;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.zoom = 100;
        w.model.panx = w.model.pany = 0;
        QTRY_VERIFY(!w.Timer2->isActive()); // the redraw after showing has come
        // Left drag of 150 twips to the right: 1.5 units at zoom 100.
        w.Form_MouseDown(1, 3000, 3000);
        w.Form_MouseMove(1, 0, 3150, 3000);
        w.Form_MouseUp(1, 3150, 3000);
        QCOMPARE(w.model.panx, 1.5);
        QCOMPARE(w.mousemode, 0);
        // Right drag of 10 pixels to the right from 5 turns to 355; back again to 5.
        const double px = w.view.tppx;
        w.model.obrat = 5;
        w.Form_MouseDown(2, 3000, 3000);
        w.Form_MouseMove(2, 0, 3000 + 10 * px, 3000);
        QCOMPARE(w.model.obrat, 355.0);
        w.Form_MouseMove(2, 0, 3000, 3000);
        QCOMPARE(w.model.obrat, 5.0);
        w.Form_MouseUp(2, 3000, 3000);
        // Left then also right: a zoom drag; 100 twips upward multiply by 1.1.
        w.Form_MouseDown(1, 3000, 3000);
        w.Form_MouseMove(3, 0, 3000, 2900);
        QCOMPARE(w.model.zoom, 110.0);
        // More than 1000 twips down: held at the floor, never 0.
        w.Form_MouseMove(3, 0, 3000, 5000);
        QVERIFY(w.model.zoom > 0 && w.model.zoom < 0.001);
        w.Form_MouseUp(1, 3000, 5000);
        // The height under the pointer.
        w.model.zoom = 100;
        w.model.pany = 0;
        w.Form_MouseMove(0, 0, 3000, w.view.height / 2 - 1250);
        QVERIFY2(w.PanelText(3).startsWith(QStringLiteral("Z: 12.5")) && w.PanelText(3).endsWith(QStringLiteral(" m")),
                 qPrintable(w.PanelText(3)));
        // The wheel: one notch forward zooms by 1.12.
        w.MouseWheel(120);
        QCOMPARE(w.model.zoom, 112.0);
        // Double click: direction 0, the selected object's placement in the centre.
        w.model.obrat = 77;
        w.Form_DblClick();
        QCOMPARE(w.model.obrat, 0.0);
        QCOMPARE(w.model.panx, -w.model.object(1).placex);
        QCOMPARE(w.model.pany, w.model.object(1).placey);
        QCOMPARE(w.PanelText(6), QStringLiteral("Pogled v smer: 0"));
    }

    void spaceMovesTheMisclosureAndPostsTheGroups() {
        vl::Workspace ws;
        vl::ScriptedPrompter prompter;
        ws.prompter = &prompter;
        vl::testing::FillObject(ws, 1, {{"A", "B", "10", "90"}, {"B", "C", "10", "90"}, {"A", "C", "19", "90"}},
                                {{2, 3}});
        vl::Iprofil w(ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.obizbor = 1;
        w.model.izbor = 1;
        w.Item("mnuizbor")->setChecked(true);
        Key(w, Qt::Key_Space); // A-B meets everything: nothing to move
        QVERIFY(ws.mail.iprofil.empty());
        w.model.izbor = 3;
        w.Item("mnuizbor")->setChecked(false);
        Key(w, Qt::Key_Space); // only while the selected shot is marked
        QVERIFY(ws.mail.iprofil.empty());
        w.Item("mnuizbor")->setChecked(true);
        Key(w, Qt::Key_Space);
        QCOMPARE(QString::fromStdString(ws.mail.iprofil), QStringLiteral("rocniukrep"));
        QCOMPARE(ws.mail.iprofilObizbor, 1);
        QCOMPARE(QString::fromStdString(ws.mail.iprofilUkrep), QString::fromUtf8("{A×C|B×C}"));
    }

    void pathMeasuredInProfileCoordinates() {
        Env e;
        e.ws.settings.decimals = 0;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model.zoom = 100;
        w.model.panx = w.model.pany = 0;
        QVERIFY(!w.Item("mnurazdaljecopy")->isEnabled());
        w.Item("mnurazdalje")->trigger();
        QVERIFY(w.Measuring() && w.Item("mnurazdaljecopy")->isEnabled());
        // Eleven vertices 0.4 units apart: ten segments of 0.4 are 4 units, not 0 (no rounding per segment).
        const double cx = w.view.width / 2, cy = w.view.height / 2;
        for (int i = 0; i <= 10; ++i) {
            w.Form_MouseDown(2, cx + 40 * i, cy);
            w.Form_MouseUp(2, cx + 40 * i, cy);
        }
        QCOMPARE(w.path.size(), 11);
        QCOMPARE(w.path.completed(), 4.0);
        QCOMPARE(w.PathLabel(), QStringLiteral("4 m"));
        // The vertices lie in the profile: a zoom change keeps the lengths and the records.
        w.MouseWheel(120); // no zoom while a path is being measured
        QCOMPARE(w.model.zoom, 100.0);
        w.model.zoom = 250;
        QCOMPARE(w.path.completed(), 4.0);
        QCOMPARE(QString::fromStdString(w.path.Record(10, 0)), QStringLiteral("4\t0"));
        w.Item("mnurazdaljezadnja")->trigger();
        QCOMPARE(w.path.size(), 10);
        w.Item("mnurazdaljecopy")->trigger();
        QVERIFY(QString::fromStdString(e.clipboard.Text()).startsWith(QStringLiteral("0\t0\r\n0\t0\r\n1\t0")));
        // Saved to the chosen file, exactly as named.
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("pot")).toStdString();
        e.dialogs.results.push_back({{file}, 1});
        w.Item("mnurazdaljeshrani")->trigger();
        const std::optional<std::string> read = vl::files::ReadWholeFile(file);
        QVERIFY(read.has_value());
        const std::string& saved = *read;
        QCOMPARE(std::count(saved.begin(), saved.end(), '\n'), 10L);
        // A double click removes the path; switching measuring off and on starts empty too.
        w.Form_DblClick();
        QVERIFY(w.path.empty());
        w.Form_MouseUp(2, cx, cy);
        w.Item("mnurazdalje")->trigger();
        w.Item("mnurazdalje")->trigger();
        QVERIFY(w.path.empty());
    }
};

QTEST_MAIN(IprofilFlipsTest)
#include "iprofil_flips_test.moc"
