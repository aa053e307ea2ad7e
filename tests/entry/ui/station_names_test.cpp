// A "_" in a station name, brought in where typing would refuse it: pasted into the shot grid, typed into
// the "Fiksna točka" box, into a link string of a coordinate box. The program holds the name as its
// project file does, with a blank, so the survey saved with "Shrani kot..." opens again as the same
// survey, placed where it was and without a word. An old fixed-record file's link to such a name finds
// its station when it is opened, as after saving.
#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/compute/placement.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "platform/clipboard.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

struct Program : vl::testing::ProgramWindows {
    MemoryClipboard clipboard;
    Program() { ws.clipboard = &clipboard; }
    std::string LastMessage() const { return prompter.shown.empty() ? std::string() : prompter.shown.back().text; }
    // Every shot's stations and computed ends.
    std::vector<std::tuple<std::string, std::string, double, double, double, double, double, double>>
    Shots(int i) {
        std::vector<std::tuple<std::string, std::string, double, double, double, double, double, double>> out;
        const SurveyObject& o = ws.store.object(i);
        for (int k = 1; k <= o.shotcount(); ++k) {
            const Shot& s = o.shot(k);
            out.emplace_back(s.shotfrom, s.shotto, s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2);
        }
        return out;
    }
    std::tuple<double, double, double> Placement(int i) {
        const PlacementOffsets p = ComputePlacementOffsets(ws);
        const auto at = static_cast<std::size_t>(i);
        return {p.x[at], p.y[at], p.z[at]};
    }
    // A new object's shot window with two rows, `rows` pasted into them from the first cell; null when
    // the window does not come up active.
    Vnos* PasteIntoANewObject(const char* rows) {
        main->Item("objnew")->trigger();
        main->Item("objvnos")->trigger();
        auto* v = qobject_cast<Vnos*>(main->Window("vnos"));
        if (!v) return nullptr;
        v->activateWindow();
        if (!QTest::qWaitForWindowActive(v)) return nullptr;
        prompter.inputs.push_back(std::string("2"));
        v->mnustevilo_Click();
        v->tabela->setFocus();
        v->SetCurrentCell(1, 1);
        clipboard.SetText(rows);
        v->mnupaste_Click();
        return v;
    }
    void SaveAsCloseAndOpen(const std::string& name) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        FileDialogResult save;
        save.paths = {path};
        save.filterIndex = 1;
        dialogs.results.push_back(save);
        main->Item("objsaveas")->trigger();
        const int before = ws.store.objectcount();
        main->Item("objclose")->trigger();
        QCOMPARE(ws.store.objectcount(), before - 1);
        FileDialogResult open;
        open.paths = {path};
        dialogs.results.push_back(open);
        main->Item("objopen")->trigger();
        QCOMPARE(ws.store.objectcount(), before);
    }
};

} // namespace

class StationNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void aPastedAndATypedUnderscoreOpenAgainWhereTheyWere();
    void aNameWithALowLineOrABlankAtAnEndLoadsAsItOpensAgain();
    void aLowLinePrefixKeepsTheRowConnected();
    void blanksAndLowLinesAtTheEndsOfATypedOrPastedNameAreDroppedAtOnce();
    void anOldFileLinkedToANameWithALowLineOpensWhereItOpensAgain();
};

void StationNamesTest::aPastedAndATypedUnderscoreOpenAgainWhereTheyWere() {
    Program p;
    p.main->Item("objnew")->trigger();
    QCOMPARE(p.ws.store.objectcount(), 1);
    p.main->Item("objvnos")->trigger();
    auto* v = qobject_cast<Vnos*>(p.main->Window("vnos"));
    QVERIFY(v);
    v->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v));

    // Pasted into row 1: the grid shows the names as they will be stored and saved.
    v->tabela->setFocus();
    v->SetCurrentCell(1, 1);
    p.clipboard.SetText("a_1\ta_2\t10\t90\t0");
    v->mnupaste_Click();
    QCOMPARE(v->grid.CellText(1, 1), std::string("a 1"));
    QCOMPARE(v->grid.CellText(1, 2), std::string("a 2"));

    // Typed into "Fiksna točka" and X, confirmed with "Potrdi" while X still has the focus.
    v->fixt->setFocus();
    v->fixt->clear();
    QTest::keyClicks(v->fixt, QStringLiteral("a_2"));
    v->fixx->setFocus();
    v->fixx->clear();
    QTest::keyClicks(v->fixx, QStringLiteral("5400000"));
    p.prompter.shown.clear();
    v->zakljucivnos->trigger();
    QCOMPARE(QString::fromStdString(p.LastMessage()), QString());
    const SurveyObject& o = p.ws.store.object(1);
    QCOMPARE(o.fixt, std::string("a 2"));
    QCOMPARE(o.fixx, std::string("5400000"));
    QCOMPARE(v->fixt->text(), QStringLiteral("a 2"));
    const auto shots = p.Shots(1);
    QCOMPARE(std::get<0>(shots.at(0)), std::string("a 1"));
    QCOMPARE(std::get<1>(shots.at(0)), std::string("a 2"));
    const auto placement = p.Placement(1);
    QCOMPARE(std::get<0>(placement), 5400000.0);
    QVERIFY(v->close());

    p.SaveAsCloseAndOpen("a.kvx");
    QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
    QCOMPARE(p.ws.store.object(1).fixt, std::string("a 2"));
    QVERIFY(p.Shots(1) == shots);
    QVERIFY(p.Placement(1) == placement);

    // A second object tied to "a 1" by a link string typed into the main window's east box: the box
    // shows the station as the object holds it, and the tie holds after saving and opening again.
    p.main->Item("objnew")->trigger();
    QCOMPARE(p.ws.store.objectcount(), 2);
    SurveyObject& b = p.ws.store.object(2);
    b.fixt = "b";
    b.SetShotCount(1);
    std::tie(b.shot(1).shotfrom, b.shot(1).shotto, b.shot(1).shotlength) = std::tuple("b", "c", "5");
    b.shot(1).shotswitches = EmptySwitchRecord();
    p.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.main));
    QLineEdit* east = p.main->legaa;
    east->setFocus();
    east->selectAll();
    QTest::keyClicks(east, QString::fromStdString("@/" + p.ws.store.object(1).objectid + "/a_1"));
    p.main->legab->setFocus();
    QCOMPARE(p.ws.store.object(2).fixx, "@/" + p.ws.store.object(1).objectid + "/a 1");
    QCOMPARE(east->text().toStdString(), p.ws.store.object(2).fixx);
    const double tied = std::get<0>(p.Placement(2));
    QCOMPARE(tied, std::get<0>(placement) + std::get<2>(shots.at(0)));
    p.SaveAsCloseAndOpen("b.kvx");
    QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
    QCOMPARE(std::get<0>(p.Placement(2)), tied);
}

// The tab file of "Poljubna tekstovna datoteka" whose second shot ends at a name spelled with a "_" or a
// blank at an end, and whose third shot starts there: the name is loaded as the project file gives it
// back, "b", the station of the first shot. So x lies where it lies after "Shrani kot..." and "Odpri",
// the misclosure at b is there from the start, and opening adds no misclosure entry and says nothing.
void StationNamesTest::aNameWithALowLineOrABlankAtAnEndLoadsAsItOpensAgain() {
    for (const char* b : {"_b", "b_", " b", "b ", "_ b_"}) {
        Program p;
        const std::string file = std::string("@fix=a\r\n@x=0\r\n@y=0\r\n@z=0\r\na\tb\t10\t0\t0\r\na\t") + b +
                                 "\t10\t90\t0\r\n" + b + "\tx\t5\t0\t0\r\n";
        const std::string path = p.dir.filePath(QStringLiteral("cave.txt")).toStdString();
        std::ofstream(path, std::ios::binary) << file;
        FileDialogResult r;
        r.paths = {path};
        r.filterIndex = 1;
        p.dialogs.results.push_back(r);
        p.main->Item("objimany")->trigger();
        QCOMPARE(p.ws.store.objectcount(), 1);
        QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
        const SurveyObject& o = p.ws.store.object(1);
        QCOMPARE(o.shot(2).shotto, std::string("b"));
        QCOMPARE(o.shot(3).shotfrom, std::string("b"));
        // x: 5 north of the b that the first shot reaches, 10 north of a.
        const auto at = p.Placement(1);
        QCOMPARE(std::get<0>(at) + o.shot(3).endx2, 0.0);
        QCOMPARE(std::get<2>(at) + o.shot(3).endz2, 15.0);
        const std::string misclosures = o.ukrep;
        QVERIFY2(misclosures.find("_b\\") != std::string::npos, misclosures.c_str());
        const auto shots = p.Shots(1);

        p.SaveAsCloseAndOpen("cave.kvx");
        // The only word: "Shrani kot..." of an imported object asks about its code.
        QCOMPARE(p.prompter.shown.size(), std::size_t{1});
        QVERIFY2(p.prompter.shown[0].text.starts_with("Spremenili ste ime datoteke."),
                 p.LastMessage().c_str());
        QVERIFY(p.Shots(1) == shots);
        QVERIFY(p.Placement(1) == at);
        QCOMPARE(p.ws.store.object(1).ukrep, misclosures);
    }
}

// "Dodaj predpono" with "_" on the second row: the prefixed names are shown as the project file gives
// them back, the same names, so the row stays connected on "Potrdi" and after opening again.
void StationNamesTest::aLowLinePrefixKeepsTheRowConnected() {
    for (const char* prefix : {"_", " _ ", "__"}) {
        Program p;
        Vnos* v = p.PasteIntoANewObject("a\tb\t10\t0\t0\r\nb\tc\t10\t90\t0");
        QVERIFY(v);
        v->SetCurrentCell(2, 1);
        p.prompter.inputs.push_back(std::string(prefix));
        v->mnupredpona->trigger();
        QCOMPARE(v->grid.CellText(2, 1), std::string("b"));
        QCOMPARE(v->grid.CellText(2, 2), std::string("c"));
        p.prompter.shown.clear();
        v->zakljucivnos->trigger();
        QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
        const SurveyObject& o = p.ws.store.object(1);
        QCOMPARE(o.shot(2).shotfrom, std::string("b"));
        QCOMPARE(o.shotstatus, std::string("22"));
        const auto shots = p.Shots(1);
        QCOMPARE(std::get<3>(shots.at(1)), std::get<5>(shots.at(0))); // shot 2 starts where shot 1 ends
        QVERIFY(v->close());

        p.SaveAsCloseAndOpen("prefix.kvx");
        QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
        QVERIFY(p.Shots(1) == shots);
    }
}

// A name pasted into the shot grid with "_" and blanks at its ends is shown as it will be stored; the
// "Fiksna točka" box confirmed with "Potrdi" while still being typed in, and a link typed with blanks
// around it into the main window's east box, are stored as the project file gives them back. The
// survey opens again where it was.
void StationNamesTest::blanksAndLowLinesAtTheEndsOfATypedOrPastedNameAreDroppedAtOnce() {
    Program p;
    Vnos* v = p.PasteIntoANewObject(" a_\t_b \t10\t90\t0\r\nb\t c\t5\t0\t0");
    QVERIFY(v);
    QCOMPARE(v->grid.CellText(1, 1), std::string("a"));
    QCOMPARE(v->grid.CellText(1, 2), std::string("b"));
    QCOMPARE(v->grid.CellText(2, 2), std::string("c"));

    v->fixt->setFocus();
    v->fixt->clear();
    QTest::keyClicks(v->fixt, QStringLiteral("_b "));
    p.prompter.shown.clear();
    v->zakljucivnos->trigger();
    QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
    const SurveyObject& o = p.ws.store.object(1);
    QCOMPARE(o.fixt, std::string("b"));
    const auto shots = p.Shots(1);
    QCOMPARE(std::get<0>(shots.at(0)), std::string("a"));
    QCOMPARE(std::get<1>(shots.at(0)), std::string("b"));
    // The fixed station b lies at 0: a 10 west of it.
    QCOMPARE(std::get<0>(p.Placement(1)) + std::get<2>(shots.at(0)), -10.0);
    const auto placement = p.Placement(1);
    QVERIFY(v->close());

    // A second object tied to "b" by a link typed with "_" and blanks around it.
    p.main->Item("objnew")->trigger();
    QCOMPARE(p.ws.store.objectcount(), 2);
    SurveyObject& d = p.ws.store.object(2);
    d.fixt = "d";
    d.SetShotCount(1);
    std::tie(d.shot(1).shotfrom, d.shot(1).shotto, d.shot(1).shotlength) = std::tuple("d", "e", "5");
    d.shot(1).shotswitches = EmptySwitchRecord();
    p.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.main));
    QLineEdit* east = p.main->legaa;
    east->setFocus();
    east->selectAll();
    const std::string link = "@/" + p.ws.store.object(1).objectid + "/b";
    QTest::keyClicks(east, QString::fromStdString(" @/" + p.ws.store.object(1).objectid + "/_b_ "));
    p.main->legab->setFocus();
    QCOMPARE(p.ws.store.object(2).fixx, link);
    QCOMPARE(east->text().toStdString(), link);
    const double tied = std::get<0>(p.Placement(2));
    QCOMPARE(tied, std::get<0>(placement) + std::get<5>(shots.at(0))); // where b lies

    p.prompter.shown.clear();
    p.SaveAsCloseAndOpen("b.kvx");
    QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
    QCOMPARE(std::get<0>(p.Placement(2)), tied);
    QCOMPARE(p.ws.store.object(2).fixx, link);
}

// An old fixed-record file whose fixed station is tied by the link string "@/PARNT/_s" to the loaded
// object PARNT, opened with "Odpri": the link names s as the project file gives it back, so the object
// lies at s, without a word, and again after "Shrani kot..." and "Odpri".
void StationNamesTest::anOldFileLinkedToANameWithALowLineOpensWhereItOpensAgain() {
    Program p;
    for (const char* name : {"old_link_parent.kvx", "old_fixed_record_link.kvx"}) {
        FileDialogResult r;
        r.paths = {std::string(VOTLINARJI_TEST_DATA "/files/") + name};
        p.dialogs.results.push_back(r);
        p.main->Item("objopen")->trigger();
    }
    QCOMPARE(p.ws.store.objectcount(), 2);
    QVERIFY2(p.prompter.shown.empty(), p.LastMessage().c_str());
    const SurveyObject& parent = p.ws.store.object(1);
    QCOMPARE(parent.objectid, std::string("PARNT"));
    QCOMPARE(parent.shot(1).shotto, std::string("s"));
    QCOMPARE(p.ws.store.object(2).fixx, std::string("@/PARNT/s"));
    // At s, where the shot of PARNT ends.
    const auto s = p.Placement(1);
    const auto at = p.Placement(2);
    QCOMPARE(std::get<0>(at), std::get<0>(s) + parent.shot(1).endx2);
    QCOMPARE(std::get<1>(at), std::get<1>(s) + parent.shot(1).endy2);
    QCOMPARE(std::get<2>(at), std::get<2>(s) + parent.shot(1).endz2);

    p.SaveAsCloseAndOpen("stara.kvx");
    // The only word: "Shrani kot..." of the old file asks about its code.
    QCOMPARE(p.prompter.shown.size(), std::size_t{1});
    QVERIFY2(p.prompter.shown[0].text.starts_with("Spremenili ste ime datoteke."), p.LastMessage().c_str());
    QCOMPARE(p.ws.store.object(2).fixx, std::string("@/PARNT/s"));
    QVERIFY(p.Placement(2) == at);
}

QTEST_MAIN(StationNamesTest)
#include "station_names_test.moc"
