// The correction window on the offscreen platform, opened from the plan on a small loop: selection by
// rectangle in each mode, the whole-object corrections through the dispatcher and the engine, undo
// and redo, keeping (object marked unsaved, recomputed) and discarding (object exactly as before).
#include <QAction>
#include <QLabel>
#include <QtTest>
#include <cstring>
#include <functional>
#include <algorithm>

#include "core/compute/compute.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/shot_rewrite.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/files/project_commands.h"
#include "correction/ui/dis.h"
#include "correction/ui/korek.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/correction_dialogs.h"
#include "correction/ui/kortocka.h"
#include "state/requests.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "views/plan/ui/tloris.h"

#include "correction_program.h"
#include "support/object_snapshot.h"

using namespace vl;

namespace {

constexpr const auto& kLoop = vl::testing::kSquareLoopRows;

using vl::testing::Snapshot;

struct Fixture {
    Workspace ws;
    ScriptedPrompter prompter;
    MemorySettingsStore settings;
    std::unique_ptr<Main> main;

    Fixture() {
        ws.prompter = &prompter;
        ws.settingsStore = &settings;
        settings.Set("sistem", "sumniki", "true");
        RunStartUp(ws, ".", "");
        main = std::make_unique<Main>(ws);
        Main& m = *main;
        m.RegisterWindow("tloris", [this](Main& mm) -> QWidget* {
            TlorisHost host;
            host.show = [&mm](const std::string& n) { return mm.ShowWindow(n); };
            host.has = [&mm](const std::string& n) { return n == "main" || mm.HasWindow(n); };
            return new Tloris(ws, nullptr, std::move(host));
        });
        RegisterCorrectionDialogs(ws, m);
        WindowHost::show(main.get());
        AddLoop();
        m.RefreshObjectList();
    }
    ~Fixture() {
        ws.correctionWindowTag = "finito";
        // The windows the main window opened are top-level windows of their own, which the program
        // keeps as long as its workspace (its event loop ends before the workspace goes). Here the
        // workspace ends with the test: its windows, their timers (the plan's deferred redraw) and
        // pending deferred deletes go first.
        for (const char* name : {"korekcija", "korek", "kortocka", "dis", "tloris"}) delete main->Window(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void AddLoop() {
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        SurveyObject& o = ws.store.object(1);
        o.objectid = "LOOPA";
        o.objectname = "Zanka";
        o.objectpath = "/tmp/zanka.kvx";
        o.fixt = "A";
        o.fixx = o.fixy = o.fixz = "0";
        o.drawobject = true;
        o.SetShotCount(static_cast<int>(std::size(kLoop)));
        for (std::size_t r = 0; r < std::size(kLoop); ++r) {
            Shot& s = o.shot(static_cast<int>(r + 1));
            s.shotfrom = kLoop[r].from, s.shotto = kLoop[r].to, s.shotlength = kLoop[r].length;
            s.shotazimuth = kLoop[r].azimuth, s.shotinclination = kLoop[r].inclination;
        }
        ws.store.currentobject = 1;
        ComputeObject(ws);
    }

    SurveyObject& obj() { return ws.store.object(1); }

    Korekcija* OpenFromPlan() {
        main->ShowWindow("tloris");
        auto* plan = dynamic_cast<Tloris*>(main->Window("tloris"));
        plan->Item("mnudef")->trigger();
        return dynamic_cast<Korekcija*>(main->Window("korekcija"));
    }

    // Drags a selection rectangle (Shift adds, Ctrl removes) around the projected from- or to-end of
    // shot k of the current object, or around everything when k is 0.
    void Rectangle(Korekcija& w, int k, bool fromEnd, bool add) {
        vl::testing::SelectAround(w, ws.store.currentobject, k, fromEnd, add);
    }
};

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class KorekcijaTest : public QObject {
    Q_OBJECT
  private slots:
    void opensFromThePlanWithTheFixedStationStationary();
    void rectangleSelectsInEachMode();
    void wholeObjectCorrectionsUndoRedoAndKeep();
    void discardRestoresTheObjectExactly();
    void refusedAnswersPostNothing();
    void newCoordinatesMoveTheStation();
    void pointsOntoTheTargetAndOntoTheirMean();
    void pickerMarksTheChosenStation();
    void misclosureMoveIsRecomputedMarkedAndSaved();
    void findTheOpenLoopCloseItAndUndo();
    void sectionAndShortestChainFromTheMenus();
    void redrawAfterAnotherObjectWasClosed();
    void openingAgainSettlesPendingChanges();
    void misclosureDialogReturnsToItsLatestOpener();
    void targetInAnotherObjectFollowsItWhenAnObjectCloses();
};

void KorekcijaTest::opensFromThePlanWithTheFixedStationStationary() {
    Fixture f;
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QString());
    // A is the from-station of shot 1 and the to-station of shot 4.
    QCOMPARE(QString::fromStdString(f.ws.correction.izbraneto), QStringLiteral("s0000"));
    QCOMPARE(QString::fromStdString(f.ws.correction.izbraneta), QStringLiteral("000s0"));
    QVERIFY(f.ws.mail.backups.corr.exists());
    QVERIFY(w->scene.built);
    QCOMPARE(static_cast<int>(w->scene.shots.size()), 5);
    QVERIFY(w->view.zoom > 1);
    QVERIFY(!w->picture().isNull());
    QCOMPARE(w->Panel(4), QStringLiteral("Korekcija: 100 %"));
}

void KorekcijaTest::rectangleSelectsInEachMode() {
    Fixture f;
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    CorrectionSelection& sel = f.ws.correction;
    // Seen from above, every station of the square has a place of its own on the screen.
    w->view.tilt = -90;
    w->RedrawCorrectionView();

    // Points: station C is the to-end of shot 2 and the from-end of shot 3.
    w->Button("tbtocke")->trigger();
    f.Rectangle(*w, 3, true, true);
    QCOMPARE(sel.izbraneto[2], 'i');
    QCOMPARE(sel.izbraneta[1], 'i');
    QCOMPARE(w->Panel(5), QStringLiteral("###"));
    // A second point (E) gives the distance between the two stations.
    f.Rectangle(*w, 5, false, true);
    const Shot& c = f.obj().shot(3);
    const Shot& e = f.obj().shot(5);
    const double d = std::sqrt((c.endx1 - e.endx2) * (c.endx1 - e.endx2) + (c.endy1 - e.endy2) * (c.endy1 - e.endy2) +
                               (c.endz1 - e.endz2) * (c.endz1 - e.endz2));
    QCOMPARE(w->Panel(5), QString::fromStdString("Razdalja: " + text::FixedNumber(d, 2) + " m"));
    f.Rectangle(*w, 5, false, false);
    QCOMPARE(sel.izbraneta[4], '0');

    // Stationary points.
    w->Button("tbsidro")->trigger();
    f.Rectangle(*w, 5, false, true);
    QCOMPARE(sel.izbraneta[4], 's');

    // Shots: everything, and the length readout sums them.
    w->Button("tbvizure")->trigger();
    f.Rectangle(*w, 0, true, true);
    QCOMPARE(QString::fromStdString(sel.izbrane), QStringLiteral("11111"));
    QCOMPARE(w->Panel(5), QStringLiteral("Dolžina: 45.2 m"));
    f.Rectangle(*w, 2, false, false); // C: shots 2 and 3 have an end there
    QCOMPARE(QString::fromStdString(sel.izbrane), QStringLiteral("10011"));

    // Target: the to-end of shot 5 (E); a target is never also a marked point.
    w->Button("tbglava")->trigger();
    f.Rectangle(*w, 5, false, true);
    QCOMPARE(sel.glavaq, 1);
    QCOMPARE(sel.glavaw, -5);
    QCOMPARE(sel.izbraneta[4], '0');
    f.Rectangle(*w, 5, false, false);
    QCOMPARE(sel.glavaq, 0);

    // "Odstrani izbor" clears every mask.
    w->Button("tbraz")->trigger();
    QCOMPARE(QString::fromStdString(sel.izbrane + sel.izbraneto + sel.izbraneta), QString(15, QChar('0')));
}

void KorekcijaTest::wholeObjectCorrectionsUndoRedoAndKeep() {
    Fixture f;
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    const double y2 = f.obj().shot(5).endy2;

    // Add 10 degrees to every azimuth.
    f.prompter.inputs.push_back(std::string("10"));
    w->Item("ko1")->trigger();
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));
    QCOMPARE(QString::fromStdString(f.obj().shot(2).shotazimuth), QStringLiteral("100"));
    QCOMPARE(QString::fromStdString(f.obj().shot(4).shotazimuth), QStringLiteral("281"));
    QVERIFY(w->Button("tbundo")->isEnabled());

    // Lengths times 1,5 (a comma is a decimal point).
    f.prompter.inputs.push_back(std::string("1,5"));
    w->Item("ko2")->trigger();
    QCOMPARE(QString::fromStdString(f.ws.correction.ko2), QStringLiteral("1.5"));
    QCOMPARE(QString::fromStdString(f.obj().shot(1).shotlength), QStringLiteral("15"));
    QVERIFY(std::fabs(f.obj().shot(5).endy2 - 1.5 * y2) < 1e-9);

    // Undo brings back the lengths, redo the factor again.
    w->Toolbar1_ButtonClick("tbundo");
    QCOMPARE(QString::fromStdString(f.obj().shot(1).shotlength), QStringLiteral("10"));
    QVERIFY(!w->Button("tbundo")->isEnabled());
    QVERIFY(w->Button("tbredo")->isEnabled());
    w->Toolbar1_ButtonClick("tbundo"); // not available: nothing posted
    QCOMPARE(QString::fromStdString(f.obj().shot(1).shotlength), QStringLiteral("10"));
    w->Toolbar1_ButtonClick("tbredo");
    QCOMPARE(QString::fromStdString(f.obj().shot(1).shotlength), QStringLiteral("15"));

    // Leaving asks; Yes keeps: the object is marked unsaved and stays as corrected and computed.
    f.prompter.answers.push_back(kAnswerYes);
    w->close();
    FlushDeletes();
    QVERIFY(!f.main->Window("korekcija"));
    QVERIFY(!f.ws.prompter || !f.prompter.shown.empty());
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text), QStringLiteral("Potrdim spremembe?"));
    QCOMPARE(f.obj().objectpath.substr(0, 1), std::string("*"));
    QVERIFY(!f.ws.mail.backups.corr.exists());
    QCOMPARE(QString::fromStdString(f.obj().shot(1).shotlength), QStringLiteral("15"));
    // Recomputed from the corrected shots: shot 1 runs 15 m at azimuth 10.
    const Shot& s1 = f.obj().shot(1);
    QVERIFY(std::fabs(std::hypot(s1.endx2 - s1.endx1, s1.endz2 - s1.endz1) - 15) < 1e-9);
}

void KorekcijaTest::discardRestoresTheObjectExactly() {
    Fixture f;
    const std::string before = Snapshot(f.obj());
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    f.prompter.inputs.push_back(std::string("2"));
    w->Item("ko3")->trigger();
    f.prompter.inputs.push_back(std::string("-3.5"));
    w->Item("ko1")->trigger();
    QVERIFY(Snapshot(f.obj()) != before);
    f.prompter.answers.push_back(kAnswerNo);
    w->close();
    FlushDeletes();
    QVERIFY(!f.main->Window("korekcija"));
    QVERIFY(Snapshot(f.obj()) == before);

    // Leaving before any correction asks nothing and changes nothing.
    w = f.OpenFromPlan();
    QVERIFY(w);
    const std::size_t shown = f.prompter.shown.size();
    w->close();
    FlushDeletes();
    QCOMPARE(f.prompter.shown.size(), shown);
    QVERIFY(Snapshot(f.obj()) == before);
}

void KorekcijaTest::refusedAnswersPostNothing() {
    Fixture f;
    const std::string before = Snapshot(f.obj());
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    // The refused number, an empty answer, a text without a number, a cancelled box.
    for (const char* answer : {"0", "", "abc"}) {
        f.prompter.inputs.push_back(std::string(answer));
        w->Item("ko1")->trigger();
    }
    f.prompter.inputs.push_back(std::string("1"));
    w->Item("ko2")->trigger();
    f.prompter.inputs.push_back(std::string("x"));
    w->Item("ko3")->trigger(); // would have flattened every height difference
    w->Item("ko2")->trigger(); // cancelled
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QString());
    QVERIFY(Snapshot(f.obj()) == before);

    // Percentage: 50 accepted, 150 and -5 refused, blanks trimmed.
    for (const char* answer : {" 75 ", "150", "-5"}) {
        f.prompter.inputs.push_back(std::string(answer));
        w->Item("mnuprocent")->trigger();
    }
    QCOMPARE(QString::fromStdString(f.ws.correction.mnuprocent), QStringLiteral("75"));
    QCOMPARE(w->Panel(4), QStringLiteral("Korekcija: 75 %"));
}

namespace {

Vec3 At(const SurveyObject& o, int w) {
    const Shot& s = o.shot(std::abs(w));
    return w > 0 ? Vec3{s.endx1, s.endy1, s.endz1} : Vec3{s.endx2, s.endy2, s.endz2};
}

bool Near(const Vec3& a, const Vec3& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

Korekcija* PlanView(Fixture& f) {
    Korekcija* w = f.OpenFromPlan();
    if (!w) return nullptr;
    w->view.tilt = -90;
    w->RedrawCorrectionView();
    return w;
}

} // namespace

void KorekcijaTest::newCoordinatesMoveTheStation() {
    Fixture f;
    Korekcija* w = PlanView(f);
    QVERIFY(w);
    const Vec3 e = At(f.obj(), -5), d = At(f.obj(), 5);
    w->Item("mnukordt")->trigger();
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text),
             QStringLiteral("Nobena točka ni izbrana. Najprej izberite točko."));
    f.Rectangle(*w, 5, false, true); // E
    w->Item("mnukordt")->trigger();
    auto* k = dynamic_cast<Korek*>(f.main->Window("korek"));
    QVERIFY(k);
    QCOMPARE(k->tocka->text(), QStringLiteral("E"));
    QCOMPARE(k->stara[0]->text(), QString::fromStdString(text::PlainRoundedNumber(e.x, 3)));
    QCOMPARE(k->stara[2]->text(), QString::fromStdString(text::PlainRoundedNumber(e.y, 3)));
    QCOMPARE(k->axis[1]->text(), QStringLiteral("Y: "));
    // One metre east by the shift box, the height typed with a comma.
    k->po[0]->setText(QStringLiteral("1"));
    k->po_LostFocus(0);
    // A number as documents print it is filed as the box is left: a dash in front is the minus, "."
    // between digit groups before the decimal comma marks the groups.
    for (const auto& [typed, filed] : {std::pair{"\u2014" "1.002,5", "-1002.5"}, {"\u2010" "2,5", "-2.5"}}) {
        k->nova[2]->setText(QString::fromUtf8(typed));
        k->nova_LostFocus(2);
        QCOMPARE(k->nova[2]->text(), QString::fromUtf8(filed));
    }
    k->nova[2]->setText(QStringLiteral("-2,5"));
    k->nova_LostFocus(2);
    QCOMPARE(k->nova[2]->text(), QStringLiteral("-2.5"));
    k->Command1_Click();
    FlushDeletes();
    QVERIFY(!f.main->Window("korek"));
    const Vec3 moved = At(f.obj(), -5);
    QVERIFY(std::fabs(moved.x - (text::NumericValue(text::PlainRoundedNumber(e.x, 3)) + 1)) < 1e-9);
    QVERIFY(std::fabs(moved.y + 2.5) < 1e-9);
    QVERIFY(Near(At(f.obj(), 5), d, 1e-9)); // D stays: the shot follows E
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));

    // OK with every shift box empty posts nothing.
    f.Rectangle(*w, 5, false, true);
    w->Item("mnukordt")->trigger();
    k = dynamic_cast<Korek*>(f.main->Window("korek"));
    QVERIFY(k);
    for (QLineEdit* b : k->po) b->clear();
    k->Command1_Click();
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text), QStringLiteral("Nobene spremembe ni vpisane."));
}

void KorekcijaTest::pointsOntoTheTargetAndOntoTheirMean() {
    Fixture f;
    Korekcija* w = PlanView(f);
    QVERIFY(w);
    // Onto the mean of C and E, hand-computed.
    f.Rectangle(*w, 3, true, true); // C
    w->Item("mnudef0")->trigger();
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text), QStringLiteral("Izbrani morata biti vsaj 2 točki."));
    QCOMPARE(f.ws.correction.izbraneta[1], 'i'); // completed through the coinciding end
    const Vec3 c = At(f.obj(), 3), e = At(f.obj(), -5);
    f.Rectangle(*w, 5, false, true); // E
    w->Item("mnudef0")->trigger();
    const Vec3 mean{(c.x + e.x) / 2, (c.y + e.y) / 2, (c.z + e.z) / 2};
    QVERIFY(Near(At(f.obj(), 3), mean, 1e-9));
    QVERIFY(Near(At(f.obj(), -2), mean, 1e-9));
    QVERIFY(Near(At(f.obj(), -5), mean, 1e-9));

    // Onto the target.
    w->Button("tbraz")->trigger();
    w->Item("mnudef00")->trigger();
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text), QStringLiteral("Tarčna točka ni izbrana!"));
    const Vec3 b = At(f.obj(), -1);
    w->Button("tbglava")->trigger();
    f.Rectangle(*w, 1, false, true); // B: the to-end of A-B and, last in order, the from-end of B-C
    QCOMPARE(f.ws.correction.glavaw, 2);
    w->Item("mnudef00")->trigger();
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text),
             QStringLiteral("Nobena točka, ki naj bi se jo premaknilo, ni izbrana!"));
    w->Button("tbtocke")->trigger();
    f.Rectangle(*w, 5, false, true); // E
    w->Item("mnudef00")->trigger();
    QVERIFY(Near(At(f.obj(), -5), b, 1e-9));
    // After the correction the target became an ordinary selected point.
    QCOMPARE(f.ws.correction.glavaq, 0);
    QCOMPARE(f.ws.correction.izbraneto[1], 'i');
}

void KorekcijaTest::pickerMarksTheChosenStation() {
    Fixture f;
    Korekcija* w = PlanView(f);
    QVERIFY(w);
    w->Item("mnuizborcilj")->trigger();
    auto* p = dynamic_cast<Kortocka*>(f.main->Window("kortocka"));
    QVERIFY(p);
    QCOMPARE(p->label->text(), QStringLiteral("Tarčna točka"));
    QCOMPARE(p->objekti1->count(), 1);
    QVERIFY(p->tocke1->count() >= 5);
    const auto found = p->tocke1->findItems(QStringLiteral("E"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    p->tocke1->setCurrentItem(found[0]);
    QCOMPARE(p->cx->text(), QString::fromStdString(text::PlainRoundedNumber(f.obj().shot(5).endx2, 3)));
    p->Command2_Click();
    FlushDeletes();
    QCOMPARE(f.ws.correction.glavaq, 1);
    QCOMPARE(f.ws.correction.glavaw, -5);
    QVERIFY(!f.main->Window("kortocka"));
    // A picked point keeps the state of applied corrections: leaving still asks.
    f.prompter.inputs.push_back(std::string("5"));
    w->Item("ko1")->trigger();
    w->Item("mnuizborstart")->trigger();
    p = dynamic_cast<Kortocka*>(f.main->Window("kortocka"));
    QVERIFY(p);
    p->Command2_Click();
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));
    QVERIFY(f.ws.correction.izbraneto.find('i') != std::string::npos ||
            f.ws.correction.izbraneta.find('i') != std::string::npos);
    f.prompter.answers.push_back(kAnswerNo);
    w->close();
    FlushDeletes();
}

void KorekcijaTest::misclosureMoveIsRecomputedMarkedAndSaved() {
    Fixture f;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("zanka.kvx")).toStdString();
    f.obj().objectpath = path;
    Korekcija* w = PlanView(f);
    QVERIFY(w);
    w->Item("mnuukrep")->trigger();
    auto* d = dynamic_cast<Dis*>(f.main->Window("dis"));
    QVERIFY(d);
    QCOMPARE(QString::fromStdString(d->caller), QString());
    QCOMPARE(d->rows->rowCount(), 1);
    QCOMPARE(d->rows->item(0, 0)->text(), QStringLiteral("D"));
    // A character the measures string cannot carry is refused.
    d->rows->item(0, 1)->setText(QStringLiteral("B_1"));
    QCOMPARE(d->rows->item(0, 1)->text(), QString());
    QVERIFY(QString::fromStdString(f.prompter.shown.back().text).startsWith(QStringLiteral("Znaki")));
    // The misclosure moves on to B.
    d->rows->item(0, 1)->setText(QStringLiteral("B"));
    d->rows->item(0, 2)->setCheckState(Qt::Unchecked);
    // Another activation keeps the edit.
    d->Form_Activate();
    QCOMPARE(d->rows->item(0, 1)->text(), QStringLiteral("B"));
    const Vec3 cBefore = At(f.obj(), -2);
    d->Command2_Click();
    QTRY_VERIFY(!f.main->Window("dis"));
    QCOMPARE(QString::fromStdString(f.obj().ukrep).left(8), QStringLiteral("_D\\-\\B"));
    QVERIFY(!f.obj().unsaved()); // kept or discarded with the other corrections
    QVERIFY(!Near(At(f.obj(), -2), cBefore, 1e-6)); // the stretch up to B was shifted
    const std::string ukrep = f.obj().ukrep;

    // Kept, saved and opened again: the move is still there.
    f.prompter.answers.push_back(kAnswerYes);
    w->close();
    FlushDeletes();
    QCOMPARE(f.obj().objectpath.substr(0, 1), std::string("*"));
    QCOMPARE(ObjSave(f.ws), SaveOutcome::Saved);
    ObjOpen(f.ws, path);
    QCOMPARE(f.ws.store.objectcount(), 2);
    QCOMPARE(QString::fromStdString(f.ws.store.object(2).ukrep), QString::fromStdString(ukrep));
}

namespace {

// Opens the fixture with one misclosed loop (A0-A1-A2-A3-A0 and a side shot A1-A4) as object 2, the
// current object.
void OpenLoopFixture(Fixture& f, const QTemporaryDir& dir) {
    const QString to = dir.filePath(QStringLiteral("zanka.kvx"));
    QFile::copy(QStringLiteral(VOTLINARJI_TEST_DATA "/correction/zanka.kvx"), to);
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ObjOpen(f.ws, to.toStdString());
    f.main->RefreshObjectList();
}

// The distance between the two ends of the misclosure of a ring, by its tie entry of status "b-".
double LargestMisclosure(const SurveyObject& o) {
    double worst = 0;
    for (int k = 1; k <= o.shotcount(); ++k)
        for (const TieEntry& e : TieList(o, k)) {
            const Vec3 a = EndPosition(o, e.thisEnd == '1' ? k : -k);
            const Vec3 b = EndPosition(o, e.otherEnd == '1' ? e.other : -e.other);
            worst = std::max(worst, (a - b).Length());
        }
    return worst;
}

} // namespace

void KorekcijaTest::findTheOpenLoopCloseItAndUndo() {
    Fixture f;
    QTemporaryDir dir;
    OpenLoopFixture(f, dir);
    QCOMPARE(f.ws.store.objectcount(), 2);
    QCOMPARE(f.ws.store.currentobject, 2);
    SurveyObject& o = f.ws.store.object(2);
    QCOMPARE(QString::fromStdString(o.objectid), QStringLiteral("ZANKA"));
    const std::string before = Snapshot(o);
    const double gap = LargestMisclosure(o);
    QVERIFY(gap > 0.1);

    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    QVERIFY(w->Item("mnumagiczanka")->isEnabled());
    QVERIFY(w->Button("tbmagiczanka")->isEnabled());
    // The toolbar button finds the loop: its four shots, and its two ends at the misclosure.
    w->Button("tbmagiczanka")->trigger();
    const CorrectionSelection& sel = f.ws.correction;
    QCOMPARE(QString::fromStdString(sel.izbrane), QStringLiteral("11110"));
    const std::string points = sel.izbraneto + sel.izbraneta;
    QCOMPARE(static_cast<int>(std::count(points.begin(), points.end(), 'i')), 2);
    QCOMPARE(w->Panel(5), QStringLiteral("Dolžina: 40.3 m"));
    QVERIFY(f.prompter.shown.empty());

    // "Zapri odprto zanko", by shot length: the dispatcher serves the request with the engine.
    w->Item("mnudef2")->trigger();
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));
    QVERIFY(f.prompter.shown.empty());
    QVERIFY(LargestMisclosure(o) < 1e-9 * 40.3);
    QVERIFY(Snapshot(o) != before);
    QVERIFY(w->Button("tbundo")->isEnabled());
    // The closed loop is no longer open: the search moves on and finds none.
    w->Button("tbmagiczanka")->trigger();
    QCOMPARE(static_cast<int>(f.prompter.shown.size()), 1);
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text), QStringLiteral("V objektu ni odprtih zank."));
    f.prompter.shown.clear();

    // Undo puts back the object exactly as it was opened.
    w->Toolbar1_ButtonClick("tbundo");
    QVERIFY(Snapshot(o) == before);
    QCOMPARE(LargestMisclosure(o), gap);

    // Leaving without keeping: nothing of the object changed.
    f.prompter.answers.push_back(kAnswerNo);
    w->close();
    FlushDeletes();
    QVERIFY(Snapshot(f.ws.store.object(2)) == before);
}

void KorekcijaTest::sectionAndShortestChainFromTheMenus() {
    Fixture f;
    QTemporaryDir dir;
    OpenLoopFixture(f, dir);
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    SurveyObject& o = f.ws.store.object(2);
    CorrectionSelection& sel = f.ws.correction;

    // No point: the deformation says what is missing and posts nothing.
    sel.izbraneto.assign(5, '0');
    sel.izbraneta.assign(5, '0');
    w->Item("mnupol1")->trigger();
    QCOMPARE(QString::fromStdString(f.prompter.shown.back().text),
             QStringLiteral("Izberite eno točko prijemališča ter tarčno točko."));
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QString());

    // A4 (to-end of the side shot 5) is pulled to a target next to it, A0, along the shortest way.
    sel.izbraneta[4] = 'i';
    sel.glavaq = 2;
    sel.glavaw = 1;
    w->Item("mnuverigamin")->trigger();
    QCOMPARE(QString::fromStdString(sel.izbrane), QStringLiteral("10001"));
    QCOMPARE(w->Panel(5), QStringLiteral("Dolžina: 14 m"));
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QString());

    // Bending that section by equal shares moves A4 onto A0.
    w->Item("mnupol1")->trigger();
    QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));
    const Vec3 a4 = EndPosition(o, -5), a0 = EndPosition(o, 1);
    QVERIFY((a4 - a0).Length() < 1e-9);
}

// With the correction open on one object, closing another object (not the last) in the main window
// leaves the window's scene naming objects and shots that are gone; a resize before the window is
// activated again redraws from the objects that are loaded now.
void KorekcijaTest::redrawAfterAnotherObjectWasClosed() {
    Fixture f;
    QTemporaryDir dir;
    OpenLoopFixture(f, dir); // object 2, current
    Korekcija* w = f.OpenFromPlan();
    QVERIFY(w);
    QVERIFY(std::any_of(w->scene.shots.begin(), w->scene.shots.end(), [](const auto& s) { return s.object == 2; }));
    // Object 1 is closed in the main window; ZANKA becomes object 1.
    f.ws.store.currentobject = 1;
    f.main->Item("objclose")->trigger();
    QCOMPARE(f.ws.store.objectcount(), 1);
    QCOMPARE(QString::fromStdString(f.ws.store.object(1).objectid), QStringLiteral("ZANKA"));
    QCOMPARE(f.main->Window("korekcija"), static_cast<QWidget*>(w));
    const QImage before = w->picture().copy();
    w->resize(w->width() + 40, w->height() + 30);
    QCoreApplication::processEvents();
    QVERIFY(w->picture().size() != before.size());
    QVERIFY(!w->scene.shots.empty());
    for (const CorrectionSceneShot& s : w->scene.shots) {
        QCOMPARE(s.object, 1);
        QVERIFY(s.shot >= 1 && s.shot <= f.ws.store.object(1).shotcount());
    }
    // A rectangle over the whole window before any activation selects the shots of the object now
    // current.
    w->Button("tbvizure")->trigger();
    f.Rectangle(*w, 0, true, true);
    QCOMPARE(static_cast<int>(std::count(f.ws.correction.izbrane.begin(), f.ws.correction.izbrane.end(), '1')),
             f.ws.store.object(1).shotcount());
}

// Opening a correction again while the open one has applied changes asks first, on every way of
// opening it: Yes keeps the changes and marks the object unsaved, No restores the object from the old
// backup, Cancel opens nothing. Either way the new backup holds what the object is once settled.
void KorekcijaTest::openingAgainSettlesPendingChanges() {
    const std::function<void(Fixture&)> paths[] = {
        [](Fixture& f) { f.main->Item("objcorr")->trigger(); },
        [](Fixture& f) { f.main->Toolbar1_ButtonClick(QStringLiteral("gcorr")); },
        [](Fixture& f) { f.OpenFromPlan(); }};
    for (int way = 0; way < 3; ++way)
        for (int answer : {kAnswerYes, kAnswerNo, kAnswerCancel}) {
            Fixture f;
            const std::string original = Snapshot(f.obj());
            Korekcija* w = f.OpenFromPlan();
            QVERIFY(w);
            f.prompter.inputs.push_back(std::string("10"));
            w->Item("ko1")->trigger();
            QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));
            const std::string corrected = Snapshot(f.obj());
            QVERIFY(corrected != original);
            const std::size_t asked = f.prompter.shown.size();
            f.prompter.answers.push_back(answer);
            paths[way](f);
            FlushDeletes();
            QVERIFY(f.prompter.shown.size() > asked);
            QCOMPARE(QString::fromStdString(f.prompter.shown[asked].text), QStringLiteral("Potrdim spremembe?"));
            auto* now = dynamic_cast<Korekcija*>(f.main->Window("korekcija"));
            QVERIFY(now);
            if (answer == kAnswerCancel) {
                // Nothing opened: the same window, still with its changes pending.
                QCOMPARE(now, w);
                QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QStringLiteral("ok"));
                QVERIFY(Snapshot(f.obj()) == corrected);
                QVERIFY(!f.obj().unsaved());
                // Leaving without keeping still brings back the object as it was opened.
                f.prompter.answers.push_back(kAnswerNo);
                w->close();
                FlushDeletes();
                QVERIFY(Snapshot(f.obj()) == original);
                continue;
            }
            QVERIFY(now != w);
            QCOMPARE(QString::fromStdString(f.ws.correctionWindowTag), QString());
            if (answer == kAnswerYes) {
                QVERIFY(f.obj().unsaved());
                QCOMPARE(f.obj().shot(2).shotazimuth, std::string("100"));
            } else {
                QVERIFY(!f.obj().unsaved());
                QCOMPARE(f.obj().shot(2).shotazimuth, std::string("90"));
            }
            const std::string settled = Snapshot(f.obj());
            // The new correction's backup is the settled object: a change and a discard return to it.
            f.prompter.inputs.push_back(std::string("2"));
            now->Item("ko3")->trigger();
            QVERIFY(Snapshot(f.obj()) != settled);
            f.prompter.answers.push_back(kAnswerNo);
            now->close();
            FlushDeletes();
            QVERIFY(Snapshot(f.obj()) == settled);
        }
}

// The misclosure dialog opened from the plan and, while it is still open, again from the main
// window: OK returns to the main window (the latest opener), not to the plan.
void KorekcijaTest::misclosureDialogReturnsToItsLatestOpener() {
    Fixture f;
    f.main->ShowWindow("tloris");
    auto* plan = dynamic_cast<Tloris*>(f.main->Window("tloris"));
    QVERIFY(plan);
    QVERIFY(QTest::qWaitForWindowActive(plan));
    plan->Item("mnudis")->trigger();
    auto* d = dynamic_cast<Dis*>(f.main->Window("dis"));
    QVERIFY(d);
    QCOMPARE(QString::fromStdString(d->caller), QStringLiteral("tloris"));
    // The user's own return to the dialog keeps the caller.
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->Form_Activate();
    QCOMPARE(QString::fromStdString(d->caller), QStringLiteral("tloris"));
    // Opened again from the main window.
    WindowHost::show(f.main.get());
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.main->Item("mnudis")->trigger();
    QCOMPARE(f.main->Window("dis"), static_cast<QWidget*>(d)); // the same dialog
    QCOMPARE(QString::fromStdString(d->caller), QStringLiteral("main"));
    // And from the plan once more: back to the plan.
    WindowHost::show(plan);
    QVERIFY(QTest::qWaitForWindowActive(plan));
    plan->Item("mnudis")->trigger();
    QCOMPARE(QString::fromStdString(d->caller), QStringLiteral("tloris"));
    QVERIFY(QTest::qWaitForWindowActive(d));
    // "Prekliči" returns to the plan, which becomes the active window.
    d->Command1_Click();
    QTRY_VERIFY(!f.main->Window("dis"));
    QTRY_VERIFY(plan->isActiveWindow());
    plan->close();
    FlushDeletes();
}

namespace {
// Objects 2 to n: copies of the loop with codes and load numbers of their own, their fixed stations
// 100 m apart to the east, all drawn. Object 1 stays current.
void AddLoopCopies(Fixture& f, int n) {
    for (int i = 2; i <= n; ++i) {
        f.ws.store.ResizeObjectArrays(f.ws.store.shotcapacity(), i, "Preserve");
        SurveyObject& o = f.ws.store.object(i);
        const std::uint64_t loadnumber = o.loadnumber; // the row's own, as the store gave it
        o = f.ws.store.object(1);
        o.loadnumber = loadnumber;
        o.objectid = std::string("LOOP") + static_cast<char>('A' + i - 1);
        o.objectname = "Zanka " + std::to_string(i);
        o.objectpath.clear();
        o.fixx = std::to_string(100 * (i - 1));
        f.ws.store.currentobject = i;
        ComputeObject(f.ws);
    }
    f.ws.store.currentobject = 1;
    f.main->RefreshObjectList();
}
} // namespace

// The correction window on the second of four objects, its target picked on a station of the third;
// the first object is closed in the main window. The target still names the same station of the same
// object (now the second), and "Premakni k tarčni točki" moves the point there.
void KorekcijaTest::targetInAnotherObjectFollowsItWhenAnObjectCloses() {
    Fixture f;
    AddLoopCopies(f, 4);
    f.ws.store.currentobject = 2;
    f.main->RefreshObjectList();
    Korekcija* w = PlanView(f);
    QVERIFY(w);
    QCOMPARE(QString::fromStdString(f.ws.mail.korekcija.okvir), QStringLiteral("LOOPB"));

    // The target: station C of the third object, through the point picker.
    w->Item("mnuizborcilj")->trigger();
    auto* p = dynamic_cast<Kortocka*>(f.main->Window("kortocka"));
    QVERIFY(p);
    QListWidgetItem* third = nullptr;
    for (int r = 0; r < p->objekti1->count(); ++r)
        if (p->objekti1->item(r)->data(Qt::UserRole).toInt() == 3) third = p->objekti1->item(r);
    QVERIFY(third);
    p->objekti1->setCurrentItem(third);
    p->objekti1_Click();
    const auto found = p->tocke1->findItems(QStringLiteral("C"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    p->tocke1->setCurrentItem(found[0]);
    p->Command2_Click();
    FlushDeletes();
    QCOMPARE(f.ws.correction.glavaq, 3);
    const int end = f.ws.correction.glavaw;
    QVERIFY(end != 0);

    // The first object is closed; the corrected object and the target's object each move up a row.
    f.ws.store.currentobject = 1;
    f.main->Item("objclose")->trigger();
    QCOMPARE(f.ws.store.objectcount(), 3);
    QCOMPARE(QString::fromStdString(f.ws.store.object(1).objectid), QStringLiteral("LOOPB"));
    QCOMPARE(QString::fromStdString(f.ws.store.object(2).objectid), QStringLiteral("LOOPC"));
    QCOMPARE(f.ws.correction.glavaq, 2);
    QCOMPARE(f.ws.correction.glavaw, end);

    // Back in the correction window: E is moved onto the target, 100 m east of the corrected
    // object's fixed station.
    WindowHost::show(w);
    QCOMPARE(f.ws.correction.glavaq, 2);
    w->Button("tbtocke")->trigger();
    f.Rectangle(*w, 5, false, true); // E
    QCOMPARE(f.ws.correction.izbraneta[4], 'i');
    f.prompter.shown.clear();
    w->Item("mnudef00")->trigger();
    QVERIFY(f.prompter.shown.empty());
    const Vec3 target = At(f.ws.store.object(2), end);
    QVERIFY(Near(At(f.ws.store.object(1), -5), Vec3{target.x + 100, target.y, target.z}, 1e-9));

    // A target in the object that is closed is dropped, not handed to the object after it.
    f.ws.correction.glavaq = 3;
    f.ws.correction.glavaw = end;
    f.ws.store.currentobject = 3;
    f.main->Item("objclose")->trigger();
    QCOMPARE(f.ws.store.objectcount(), 2);
    QCOMPARE(f.ws.correction.glavaq, 0);
    QCOMPARE(f.ws.correction.glavaw, 0);
    f.prompter.answers.push_back(kAnswerNo);
    w->close();
    FlushDeletes();
}

QTEST_MAIN(KorekcijaTest)
#include "korekcija_test.moc"
