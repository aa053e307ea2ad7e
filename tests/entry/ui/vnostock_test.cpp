// The coordinate-entry window: opening an object, its grids, "Potrdi" and "Shrani", editing a point
// and the closing question.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QtTest>
#include <cmath>
#include <set>

#include "core/compute/compute.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "entry/coord_fields.h"
#include "entry/ui/switch_menus.h"
#include "platform/qt/wheel_hook.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;
using namespace vl::entry;

// Every slot builds its own CoordEnv and opens the sample object before the coordinate window, so
// no state passes from one test to the next. The slots drive the window through its handlers,
// grids and menus, then compare it with the object in the store. Two values carry most of the
// checks: zakljucivnosTag, which is "!" while edits are uncommitted, and the workspace mailboxes,
// which are empty once their message is taken.
class VnostockTest : public QObject {
    Q_OBJECT
  private slots:
    void loadsConnectionsAndPointsOfTheComputedObject();
    void openAndConfirmChangesNoStoredField();
    void typedPointCoordinatesAreWhereTheObjectPutsTheStation();
    void refusedConfirmationKeepsTheMarkAndHandsNothingOver();
    void shraniSavesAndTheNextActivationDoesNotReload();
    void closingAsksOnlyWithUncommittedEdits();
    void switchMenusFollowTheRowAndResetKeepsEachFlipToken();
    void activationMailboxesAndWheel();
    void plainLetters();
};

namespace {
// Collects the stored texts of a shot so that one comparison covers them all; the sixteenth slot
// stays empty. Computed values such as endx2 are not included and need a check of their own.
std::array<std::string, 16> Fields(const Shot& s) {
    return {s.shotfrom,        s.shotto,   s.shotlength,   s.shotazimuth,
            s.shotinclination, s.left1,    s.right1,       s.up1,
            s.down1,           s.left2,    s.right2,       s.up2,
            s.down2,           s.shotnote, s.shotswitches, ""};
}

// The station's absolute position as the computed object holds it.
std::array<double, 3> Station(Workspace& ws, const std::string& name) {
    // Reads the current object at the time of the call, so the same name gives the old position
    // before a commit and the new one after it.
    const SurveyObject& o = ws.store.current();
    // Shot ends are held relative to the fixed station, so its coordinates are added back. The
    // result follows the columns of the points grid: the second value comes from endz and fixz,
    // the third from endy and fixy.
    const double x0 = text::NumericValue(o.fixx), y0 = text::NumericValue(o.fixy),
                 z0 = text::NumericValue(o.fixz);
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        // Shots are numbered from 1 but the status string from 0. A shot with status '0' was left
        // out of the computation, so its ends must not be taken as a position.
        if (o.shotstatus[static_cast<std::size_t>(k - 1)] == '0') continue;
        if (s.shotfrom == name) return {s.endx1 + x0, s.endz1 + z0, s.endy1 + y0};
        if (s.shotto == name) return {s.endx2 + x0, s.endz2 + z0, s.endy2 + y0};
    }
    // A station no computed shot reaches gives NaN. Every "difference < 1e-9" test on NaN is
    // false, so a missing station fails the check instead of passing unnoticed.
    return {NAN, NAN, NAN};
}
} // namespace

void VnostockTest::loadsConnectionsAndPointsOfTheComputedObject() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    QVERIFY(o > 0);
    const SurveyObject& obj = env.ws.store.object(o);
    Vnostock* v = env.OpenCoordinates();
    QVERIFY(env.ws.coordEntry.open);
    QVERIFY(v->Tag.empty());
    QCOMPARE(v->connections.RowCount(), obj.shotcount());
    QCOMPARE(v->model->rowCount(), obj.shotcount());
    QCOMPARE(v->ime->text().toStdString(), obj.objectname);
    QCOMPARE(v->fixt->text().toStdString(), obj.fixt);
    QCOMPARE(v->model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tarča"));
    QCOMPARE(v->model2->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Točka"));
    QCOMPARE(v->Label13->text().toStdString(), env.ws.settings.kox);
    const int d = env.ws.settings.decimals;
    for (int k = 1; k <= obj.shotcount(); ++k) {
        const Shot& s = obj.shot(k);
        QCOMPARE(v->connections.Text(k, kCFrom), s.shotfrom);
        QCOMPARE(v->connections.Text(k, kCTo), s.shotto);
        QCOMPARE(v->connections.Text(k, kCNote), s.shotnote);
        // Column 0 is the row's own number, counted from 1 like the shots.
        QCOMPARE(v->connections.CellText(k, 0), text::IntText(k));
        // The grid holds this value rounded to the set decimals, ties to even. Both sides are
        // compared as numbers, so the way the text is written does not matter.
        if (!s.left1.empty())
            QCOMPARE(text::NumericValue(v->connections.Text(k, kCLeft1)),
                     text::RoundHalfEven(text::NumericValue(s.left1), d));
    }
    // One point per station, each at its computed position, sorted by name.
    std::set<std::string> stations;
    // The set counts a station shared by several shots once, and stations found only in left-out
    // shots not at all; that is the number of rows the points grid must have.
    for (int k = 1; k <= obj.shotcount(); ++k)
        if (obj.shotstatus[static_cast<std::size_t>(k - 1)] != '0') {
            stations.insert(obj.shot(k).shotfrom);
            stations.insert(obj.shot(k).shotto);
        }
    QCOMPARE(v->points.RowCount(), static_cast<int>(stations.size()));
    for (int r = 1; r <= v->points.RowCount(); ++r) {
        const std::string name = v->points.CellText(r, 0);
        // Requiring each name to be strictly less than the next proves the sort order and also
        // rules out a name listed twice.
        if (r > 1) QVERIFY(PointNameLess(v->points.CellText(r - 1, 0), name, kSortGeneric));
        const auto at = Station(env.ws, name);
        for (int c = 0; c < 3; ++c) {
            // The cell shows the position rounded to d decimals, while the row keeps the full
            // value beside it, checked to 1e-9. Grid rows count from 1 but the rows container from
            // 0, hence r - 1.
            QCOMPARE(v->points.CellText(r, c + 1), CoordDisplayText(at[c], d));
            QVERIFY(std::abs(CoordValue(v->points.rows[r - 1].full[c]) - at[c]) < 1e-9);
        }
    }
    // The hidden ends hold the unrounded computed coordinates.
    const auto v1 = Station(env.ws, obj.shot(1).shotto);
    // End indexes 3 to 5 are the target end of the connection, so they are compared with the
    // station named in shotto.
    for (int c = 0; c < 3; ++c) QVERIFY(std::abs(CoordValue(v->connections.End(1, 3 + c)) - v1[c]) < 1e-9);
    QVERIFY(v->zakljucivnosTag.empty());
}

// Confirms without any edit and expects every stored text back unchanged, although the grid shows
// some of them rounded. The shots added here are the ones a round trip through the grid could most
// easily alter or drop.
void VnostockTest::openAndConfirmChangesNoStoredField() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    {
        // A shot left out of the computation (its azimuth is out of range) between two stations other
        // shots reach, a shot not connected to the rest, a shot without a target, and a colour the
        // switch text writes as a digit.
        SurveyObject& obj = env.ws.store.object(o);
        const int n = obj.shotcount();
        obj.SetShotCount(n + 3);
        auto add = [&](int k, const char* from, const char* to, const char* len, const char* az,
                       const char* incl) {
            obj.shot(k) = Shot{};
            obj.shot(k).shotfrom = from;
            obj.shot(k).shotto = to;
            obj.shot(k).shotlength = len;
            obj.shot(k).shotazimuth = az;
            obj.shot(k).shotinclination = incl;
            // More decimals than the grid shows: at three decimals the cell holds 1.235, and
            // writing that back would lose the stored 1.23456.
            obj.shot(k).left1 = "1.23456";
        };
        add(n + 1, "V1", "V2", "5.123456", "400", "-3");
        add(n + 2, "Q1", "Q2", "2.5", "45", "10");
        add(n + 3, "V2", "", "2", "45", "0");
        std::string rec = EmptySwitchRecord();
        rec[0] = 1;
        rec[3] = 3; // leg colour 3: the switch text shows the digit
        obj.shot(2).shotswitches = rec;
        // The statuses and ends must match the added shots before the window reads the object and
        // before the copy for comparison is made.
        env.routines.ComputeObject(env.ws);
        // Index n is shot n + 1, the one with azimuth 400.
        QCOMPARE(obj.shotstatus[static_cast<std::size_t>(n)], '0');
    }
    // A copy, not a reference: the commit writes to the same stored object, and a reference would
    // only compare it with itself.
    const SurveyObject before = env.ws.store.object(o);
    Vnostock* v = env.OpenCoordinates();
    const int beeps = env.prompter.beeps;
    v->zakljucivnos_Click();
    QVERIFY(env.ws.mail.vnostock.empty());          // served by the main window
    QVERIFY(env.ws.mail.vnostockMnushrani.empty()); // "-" taken by the window shown again
    QVERIFY(env.prompter.beeps > beeps);            // not saved: the commit ends with a beep
    const SurveyObject& after = env.ws.store.object(o);
    QCOMPARE(after.shotcount(), before.shotcount());
    for (int k = 1; k <= before.shotcount(); ++k) {
        QCOMPARE(Fields(after.shot(k)), Fields(before.shot(k)));
        QCOMPARE(after.shot(k).endx2, before.shot(k).endx2);
    }
    QCOMPARE(after.objectname, before.objectname);
    QCOMPARE(after.fixt, before.fixt);
    QCOMPARE(after.fixx, before.fixx);
    QCOMPARE(after.fixy, before.fixy);
    QCOMPARE(after.fixz, before.fixz);
    QCOMPARE(after.roomlist, before.roomlist);
    QCOMPARE(after.shotstatus, before.shotstatus);
    // Confirming marks the object unsaved even though no field differs; the path is printed if the
    // check fails.
    QVERIFY2(after.unsaved(), after.objectpath.c_str());
}

// Types coordinates for two stations, commits, and looks up where the recomputed object puts them.
// The typed values cover a decimal comma ("-7,25" must become -7.25) and more digits than are
// displayed: 12.3456789 cut to three decimals would miss by about 0.0003, far beyond the 1e-9
// allowed.
void VnostockTest::typedPointCoordinatesAreWhereTheObjectPutsTheStation() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    const auto d2Before = Station(env.ws, "D2");
    const auto v3Before = Station(env.ws, "V3");
    Vnostock* v = env.OpenCoordinates();
    const struct {
        const char* name;
        const char* typed[3];
        double want[3];
    } cases[] = {
        {"S2", {"12.3456789", "-7,25", "-4.5"}, {12.3456789, -7.25, -4.5}},
        {"D3", {"40.125", "20", "3.875"}, {40.125, 20, 3.875}},
    };
    for (const auto& c : cases) {
        // Rows are looked up by name because the points are sorted; a result above 0 means the
        // name was found.
        const int r = v->points.Find(c.name);
        QVERIFY(r > 0);
        v->tabela2->setFocus();
        for (int col = 1; col <= 3; ++col) {
            v->SetPointCell(r, col);
            Type(v->tabela2, QString::fromUtf8(c.typed[col - 1]));
        }
    }
    // Typing alone sets the mark; the commit that succeeds below clears it.
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    v->zakljucivnos_Click();
    QVERIFY(v->zakljucivnosTag.empty());
    for (const auto& c : cases) {
        const auto at = Station(env.ws, c.name);
        for (int i = 0; i < 3; ++i) QVERIFY2(std::abs(at[i] - c.want[i]) < 1e-9, c.name);
    }
    // Stations that were not edited stay where they were.
    const auto d2 = Station(env.ws, "D2"), v3 = Station(env.ws, "V3");
    // Moving S2 and D3 must not drag other stations along, so D2 and V3 are compared with the
    // positions taken before the window opened.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(std::abs(d2[i] - d2Before[i]) < 1e-9);
        QVERIFY(std::abs(v3[i] - v3Before[i]) < 1e-9);
    }
}

void VnostockTest::refusedConfirmationKeepsTheMarkAndHandsNothingOver() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    const std::string firstTarget = env.ws.store.object(o).shot(1).shotto;
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    // red turns a field number into its present grid column. Columns can be reordered, so a fixed
    // column number could land in another field.
    v->SetCurrentCell(2, v->red[kCTo]);
    Type(v->tabela, QStringLiteral("Zz"));
    // A name is listed as a point when its cell is left; one written without a cell being left (a
    // name with markup stays text) is not.
    v->connections.SetText(3, kCTo, "<b>X</b>");
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    const int messages = static_cast<int>(env.prompter.shown.size());
    // "Potrdi" leaves the cell being typed in, as a move does: the typed name is listed, and the
    // first name still unlisted is reported.
    v->zakljucivnos_Click();
    QVERIFY(v->points.Find("Zz") > 0);
    // Exactly one message: Zz was listed when its cell was left, so only the name in row 3 is
    // still without coordinates.
    QCOMPARE(static_cast<int>(env.prompter.shown.size()), messages + 1);
    QCOMPARE(env.prompter.shown.back().text, std::string("Točka <b>X</b> nima definiranih koordinat!"));
    QCOMPARE(env.prompter.shown.back().title, std::string("Urejanje koordinat"));
    // A refused commit leaves the edits pending: the mark stays, and nothing is posted for the
    // main window to serve.
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QVERIFY(env.ws.mail.vnostock.empty());
    QCOMPARE(env.ws.store.object(o).shot(1).shotto, firstTarget);
    // Closing still asks; Cancel keeps the window.
    env.prompter.answers.push_back(kAnswerCancel);
    // False means the window refuses to close. The Cancel queued above is the answer to its
    // question.
    QVERIFY(!v->Form_Unload());
    QVERIFY(env.ws.coordEntry.open);
}

// Edits the header fields and a note, then saves through the menu. The numbers are typed with a
// decimal comma and stored with a point, so "100,5" becomes "100.5" both in the object and in the
// field.
void VnostockTest::shraniSavesAndTheNextActivationDoesNotReload() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->ime->setText(QStringLiteral("Preimenovana jama"));
    v->fixx->setText(QStringLiteral("100,5"));
    v->fixy->setText(QStringLiteral("20"));
    v->fixz->setText(QStringLiteral("-3,25"));
    v->connections.SetText(1, kCNote, "nova opomba");
    v->mnushrani_Click();
    const SurveyObject& obj = env.ws.store.object(o);
    QCOMPARE(obj.objectname, std::string("Preimenovana jama"));
    QCOMPARE(obj.fixx, std::string("100.5"));
    QCOMPARE(obj.fixz, std::string("-3.25"));
    QCOMPARE(obj.shot(1).shotnote, std::string("nova opomba"));
    QVERIFY(!obj.unsaved()); // saved to its file
    // The dispatcher showed the window again; its activation took the "-" and reloaded nothing.
    QVERIFY(env.host.shown >= 1);
    QVERIFY(env.ws.mail.vnostockMnushrani.empty());
    QCOMPARE(v->fixx->text(), QStringLiteral("100.5"));
    QCOMPARE(v->connections.Text(1, kCNote), std::string("nova opomba"));
}

void VnostockTest::closingAsksOnlyWithUncommittedEdits() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    {
        Vnostock* v = env.OpenCoordinates();
        const int asked = static_cast<int>(env.prompter.shown.size());
        // With no edits pending the window closes without a question, so the count of shown
        // messages stays the same.
        QVERIFY(v->Form_Unload());
        QCOMPARE(static_cast<int>(env.prompter.shown.size()), asked);
        QVERIFY(!env.ws.coordEntry.open);
        // Closing writes the window's layout to the settings, where the next window finds it.
        QCOMPARE(env.settings.Get("okno", "vnostock-wdth", ""), std::string("10005"));
        QCOMPARE(env.settings.Get("tstolpci", "slider-value", ""), std::string("3855"));
        QCOMPARE(env.settings.Get("decimalke", "vnostock", ""), std::string("3"));
        QCOMPARE(env.settings.Get("tstolpci", "vidni-sklop3", ""), std::string("+"));
        // Deleting the window clears the host's QPointer, so the next open cannot reuse it and has
        // to read the stored column positions.
        delete env.host.vnostock.data();
    }
    // Stored positions 12..1 reverse the columns; a set that only sums to 78 is refused.
    for (int k = 1; k <= kCoordFields; ++k)
        env.settings.Set("tstolpci", CoordKeyStem(k) + "-poz", text::IntText(kCoordFields + 1 - k));
    // The positions were stored as kCoordFields + 1 - k, so with 12 fields the first goes to
    // column 12 and the last to column 1.
    Vnostock* v = env.OpenCoordinates();
    QCOMPARE(v->red[kCFrom], 12);
    QCOMPARE(v->model->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Točka"));
    // CellText takes the column on screen, while Text takes the field number; only the former
    // shows that the data moved together with its header.
    QCOMPARE(v->connections.CellText(1, 12), env.ws.store.current().shot(1).shotfrom);
    v->tabela->setFocus();
    Type(v->tabela, QStringLiteral("x"));
    // Typing left an uncommitted edit, so this close does ask; OK lets it go on, where Cancel
    // would keep the window open.
    env.prompter.answers.push_back(kAnswerOk);
    QVERIFY(v->Form_Unload());
    QVERIFY(!env.ws.coordEntry.open);
}

void VnostockTest::switchMenusFollowTheRowAndResetKeepsEachFlipToken() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->SetCurrentCell(1, v->red[kCSwitches]);
    // The switch menu is enabled only while the current cell is in the switches column; the end of
    // this test checks the opposite case.
    QVERIFY(v->mnus()->isEnabled());
    v->stikala->List_Click(kStVizBarva, 3); // "Modra"
    QCOMPARE(v->connections.Text(1, kCSwitches), std::string("barvavizure=modra; "));
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    v->connections.SetText(2, kCSwitches, "preklop=levo; nevidno; preklop=desno; ");
    // Moving to the row makes the menu read its switch text, so the "nevidno" entry shows as
    // checked.
    v->SetCurrentCell(2, v->red[kCSwitches]);
    QVERIFY(v->stikala->stToggles[kStNevidna]->isChecked());
    // Cleared by hand so that the "!" found below can only come from the reset.
    v->zakljucivnosTag.clear();
    v->stikala->reset->trigger();
    // The reset works on all rows, not just the current one: row 1 is emptied while the cell is in
    // row 2. In row 2 "nevidno" goes and both "preklop" tokens stay, in their order.
    QCOMPARE(v->connections.Text(1, kCSwitches), std::string());
    QCOMPARE(v->connections.Text(2, kCSwitches), std::string("preklop=levo; preklop=desno; "));
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QVERIFY(!v->stikala->stToggles[kStNevidna]->isChecked());
    v->zakljucivnos_Click();
    // Each flip token reads back on its own: the later one wins.
    QCOMPARE(SwitchValue(env.ws.store.object(o).shot(2).shotswitches, 3), 2);
    v->SetCurrentCell(2, v->red[kCFrom]);
    QVERIFY(!v->mnus()->isEnabled());
}

void VnostockTest::activationMailboxesAndWheel() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    // This note is only in the grid, not in the store. A reload would bring back the stored note,
    // so finding this text later proves that none happened.
    v->connections.SetText(1, kCNote, "moja opomba");
    // A waiting view holds back every other mailbox; "main" would reload, and does not.
    env.ws.coordEntry.puppetPlan = "ok";
    env.ws.mail.vnostockMnushrani = "-";
    v->Tag = "main";
    v->Form_Activate();
    QCOMPARE(env.ws.mail.vnostockMnushrani, std::string("-"));
    QCOMPARE(v->connections.Text(1, kCNote), std::string("moja opomba"));
    // Idle views: the served commit's "-" is taken and nothing else is done.
    env.ws.coordEntry.puppetPlan.clear();
    v->Form_Activate();
    QVERIFY(env.ws.mail.vnostockMnushrani.empty());
    // One activation handles one message: taking the "-" ends it, and the "main" tag is left as it
    // was.
    QCOMPARE(v->Tag, std::string("main"));
    // The print dialog's return is taken; new axis captions reach the labels and headers.
    v->Tag = "psetup";
    env.ws.settings.kox = "E: ";
    v->Form_Activate();
    QVERIFY(v->Tag.empty());
    QCOMPARE(v->Label13->text(), QStringLiteral("E: "));
    QCOMPARE(v->model2->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("E: "));
    QCOMPARE(v->connections.Text(1, kCNote), std::string("moja opomba"));
    QCOMPARE(HookedWheelWindow(), static_cast<QWidget*>(v));

    // The wheel scrolls the grid that has the focus by one row per call.
    env.prompter.inputs.push_back(std::string("300"));
    v->tabela->setFocus();
    v->mnustevilo->trigger();
    // The range must exceed two rows, or the two steps down would stop at the end and prove
    // nothing.
    QVERIFY(v->tabela->verticalScrollBar()->maximum() > 2);
    int up = 120, down = -120, none = 0;
    // At the top already, so a step up leaves the position at 0.
    v->MouseWheel(up);
    QCOMPARE(v->tabela->verticalScrollBar()->value(), 0);
    v->MouseWheel(down);
    v->MouseWheel(down);
    QCOMPARE(v->tabela->verticalScrollBar()->value(), 2);
    // A zero turn must not move the grid: from row 2 only the step up that follows counts, giving
    // 1.
    v->MouseWheel(none);
    v->MouseWheel(up);
    QCOMPARE(v->tabela->verticalScrollBar()->value(), 1);
    // With the focus in a text field neither grid has it, so the wheel leaves the position at 1.
    v->ime->setFocus();
    v->MouseWheel(down);
    QCOMPARE(v->tabela->verticalScrollBar()->value(), 1);
}

void VnostockTest::plainLetters() {
    CoordEnv env;
    // The replacement letters are set before the window opens, and its captions, tooltips and
    // points header must come out with them: "Število" becomes "Stevilo".
    env.ws.letters.lettersh = "s";
    env.ws.letters.letterch = "c";
    env.ws.letters.letterzh = "z";
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    QCOMPARE(v->mnustevilo->text(), QStringLiteral("Stevilo vrstic"));
    QCOMPARE(v->mnusort->title(), QStringLiteral("Sortiranje tock"));
    QCOMPARE(v->Label12->text(), QStringLiteral("Fiksna tocka"));
    QCOMPARE(v->ToolbarButton(QStringLiteral("grazdalja"))->toolTip(),
             QStringLiteral("Razdalja med tockami"));
    QCOMPARE(v->model2->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tocka"));
    // The grid headers keep their letters.
    QCOMPARE(v->model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tarča"));
}

// Supplies main, which creates the application object the widgets need and runs the private slots
// as tests.
QTEST_MAIN(VnostockTest)
#include "vnostock_test.moc"
