// The coordinate-entry window's tools: clipboard blocks, relative coordinates and the fixed-station
// boxes, find, prefix, point order, the toolbar and the live views.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest/QtTest>

#include "core/files/project_commands.h"
#include "core/text/number.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;
using namespace vl::entry;

class VnostockToolsTest : public QObject {
    Q_OBJECT
  private slots:
    void copiedBlockPastesIntoAnotherObject();
    void pasteTakesAnyLineEndsAndReversedSelections();
    void wholePointGridPasteAsksAndRebuilds();
    void relativeCoordinatesAndFixedStationBoxes();
    void findPrefixAndPointOrder();
    void toolbarRowButtonsAndColumnGroups();
    void liveViewsFollowEveryEditInOneCycle();
};


void VnostockToolsTest::copiedBlockPastesIntoAnotherObject() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->SetSelection(1, 2, 3, 1);
    v->mnucopy->trigger();
    QCOMPARE(env.clipboard.Text(), std::string("V0\tV1\r\nV1\tV2\r\nV2\tV3\r\n"));
    // Whole rows of the points grid go out as name, east, north, height.
    v->tabela2->setFocus();
    v->SelectAllPoints();
    v->mnucopy->trigger();
    const std::string pointsText = env.clipboard.Text();
    QVERIFY(pointsText.starts_with(v->points.CellText(1, 0) + "\t" + v->points.CellText(1, 1) + "\t"));
    QCOMPARE(static_cast<int>(std::count(pointsText.begin(), pointsText.end(), '\n')), v->points.RowCount());
    QVERIFY(v->Form_Unload());
    delete env.host.vnostock.data();

    env.clipboard.SetText("V0\tV1\r\nV1\tV2\r\nV2\tV3\r\n");
    QVERIFY(ObjNew(env.ws));
    Vnostock* w = env.OpenCoordinates();
    QCOMPARE(w->connections.RowCount(), 1);
    w->tabela->setFocus();
    env.prompter.inputs.push_back(std::string("3"));
    w->mnustevilo->trigger();
    w->SetCurrentCell(1, 1);
    w->mnupaste->trigger();
    QCOMPARE(w->zakljucivnosTag, std::string("!"));
    QCOMPARE(w->connections.Text(3, kCTo), std::string("V3"));
    QCOMPARE(w->points.RowCount(), 4);
    QCOMPARE(w->points.CellText(1, 0), std::string("V0"));
    QCOMPARE(w->points.CellText(1, 4), std::string("+1"));
    QCOMPARE(w->RowSel(), 3);
    QCOMPARE(w->ColSel(), 2);
    // The names are all listed: "Potrdi" hands the three connections over.
    w->zakljucivnos_Click();
    QCOMPARE(env.ws.store.current().shotcount(), 3);
    QCOMPARE(env.ws.store.current().shot(2).shotfrom, std::string("V1"));
}

void VnostockToolsTest::pasteTakesAnyLineEndsAndReversedSelections() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    for (const char* text : {"A\tB\nC\tD\n", "A\tB\rC\tD", "A\tB\r\nC\tD\r\n"}) {
        env.clipboard.SetText(text);
        v->SetCurrentCell(5, 1);
        v->mnupaste->trigger();
        QCOMPARE(v->connections.Text(5, kCFrom), std::string("A"));
        QCOMPARE(v->connections.Text(6, kCFrom), std::string("C"));
        QCOMPARE(v->connections.Text(6, kCTo), std::string("D"));
        QCOMPARE(v->connections.Text(7, kCFrom), std::string("V3"));
    }
    // Three lines into the last row fill only that row.
    const int n = v->connections.RowCount();
    env.clipboard.SetText("X\r\nY\r\nZ\r\n");
    v->SetCurrentCell(n, 1);
    v->mnupaste->trigger();
    QCOMPARE(v->connections.RowCount(), n);
    QCOMPARE(v->connections.Text(n, kCFrom), std::string("X"));

    // Points grid, the moving corner above and left of the current cell.
    v->tabela2->setFocus();
    v->SetPointCell(3, 3);
    v->tabela2->selectionModel()->select(QItemSelection(v->model2->index(0, 1), v->model2->index(2, 3)),
                                         QItemSelectionModel::ClearAndSelect);
    QCOMPARE(v->Corner(v->tabela2), std::make_pair(1, 1));
    const std::string name = v->points.CellText(1, 0);
    env.clipboard.SetText("1,5\n");
    v->mnupaste->trigger();
    QCOMPARE(v->points.CellText(1, 1), std::string("1.5"));
    for (int r = 1; r <= v->connections.RowCount(); ++r) {
        if (v->connections.Text(r, kCFrom) == name) QCOMPARE(v->connections.End(r, 0), std::string("1.5"));
        if (v->connections.Text(r, kCTo) == name) QCOMPARE(v->connections.End(r, 3), std::string("1.5"));
    }
}

void VnostockToolsTest::wholePointGridPasteAsksAndRebuilds() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    const int before = v->points.RowCount();
    v->tabela2->setFocus();
    v->SelectAllPoints();
    env.clipboard.SetText("V1\t1\t2\t3\r\nV1\t9\t9\t9\r\n\r\nNEW\t4\t5,5\t6\r\n");
    env.prompter.answers.push_back(kAnswerYes);
    v->mnupaste->trigger();
    QCOMPARE(env.prompter.shown.back().text, std::string("Želite na novo inicializirati tabelo točk?"));
    QCOMPARE(v->points.CellText(1, 0), std::string("V1"));
    QCOMPARE(v->points.CellText(2, 0), std::string("NEW"));
    QCOMPARE(v->points.CellText(2, 2), std::string("5.5"));
    QCOMPARE(v->points.RowCount(), before + 1); // every connected point came back
    QCOMPARE(v->connections.End(1, 3), std::string("1"));
    // No: an ordinary paste from row 1 (the names land in the east column).
    v->SelectAllPoints();
    env.clipboard.SetText("Q\t1\t2\t3\r\n");
    env.prompter.answers.push_back(kAnswerNo);
    v->mnupaste->trigger();
    QCOMPARE(v->points.CellText(1, 1), std::string("Q"));
    QCOMPARE(v->points.CellText(1, 3), std::string("2"));
}

void VnostockToolsTest::relativeCoordinatesAndFixedStationBoxes() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    {
        SurveyObject& obj = env.ws.store.object(o);
        obj.fixx = "100";
        obj.fixy = "50";
        obj.fixz = "200";
        env.routines.ComputeObject(env.ws);
    }
    Vnostock* v = env.OpenCoordinates();
    const int fixed = v->points.Find(v->fixt->text().toStdString());
    const int other = v->points.Find("V3");
    QCOMPARE(v->points.CellText(fixed, 1), std::string("100"));
    const std::string east = v->points.CellText(other, 1);
    v->Check1->click();
    QCOMPARE(v->points.CellText(fixed, 1), std::string("0"));
    QCOMPARE(v->points.CellText(fixed, 2), std::string("0"));
    QCOMPARE(v->points.CellText(fixed, 3), std::string("0"));
    QCOMPARE(v->points.CellText(other, 1), CoordDisplayText(CoordValue(east) - 100, 3));
    v->Check1->click();
    QCOMPARE(v->points.CellText(other, 1), east);
    QCOMPARE(v->points.CellText(fixed, 3), std::string("50"));
    // A new east typed into its box and left moves every east; the edit is an edit.
    v->zakljucivnosTag.clear();
    v->fixx->setFocus();
    v->fixx->selectAll();
    Type(v->fixx, QStringLiteral("1000,5"));
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    v->ime->setFocus();
    QCOMPARE(v->fixx->text(), QStringLiteral("1000.5"));
    QCOMPARE(v->points.CellText(fixed, 1), std::string("1000.5"));
    QCOMPARE(CoordValue(v->points.CellText(other, 1)), CoordValue(east) + 900.5);
    // The same shots are committed whatever the display.
    v->Check1->click();
    v->zakljucivnos_Click();
    const SurveyObject& obj = env.ws.store.object(o);
    QCOMPARE(obj.fixx, std::string("1000.5"));
    const Shot& s = obj.shot(4);
    QCOMPARE(s.shotlength, std::string("7.85")); // pristine: the stored text
    QVERIFY(std::abs(s.endx2 - s.endx1 -
                     (CoordValue(v->connections.End(4, 3)) - CoordValue(v->connections.End(4, 0)))) < 1e-9);
    // Closing after a box edit asks.
    v->fixt->setFocus();
    Type(v->fixt, QStringLiteral("x"));
    env.prompter.answers.push_back(kAnswerCancel);
    QVERIFY(!v->Form_Unload());
}

void VnostockToolsTest::findPrefixAndPointOrder() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->SetCurrentCell(2, 1);
    env.prompter.inputs.push_back(std::string("v3"));
    v->mnunajdi->trigger();
    QCOMPARE(v->Row(), 3);
    QCOMPARE(v->Col(), 2); // the target V3 of row 3 (V2 -> V3)
    env.prompter.inputs.push_back(std::string("v3"));
    v->mnunajdi->trigger();
    QCOMPARE(v->Row(), 4); // V3 -> V4 in row 4
    QCOMPARE(v->Col(), 1);
    QCOMPARE(v->mnunajdiTag, std::string("v3"));
    env.prompter.inputs.push_back(std::string("nothing like it"));
    v->mnunajdi->trigger();
    QCOMPARE(v->Row(), 4);
    // A block is searched from its top-left cell, that cell included.
    v->SetSelection(3, 1, 5, 2);
    env.prompter.inputs.push_back(std::string("V2"));
    v->mnunajdi->trigger();
    QCOMPARE(v->Row(), 3);
    QCOMPARE(v->Col(), 1);

    // Prefix: names everywhere, blanks trimmed, the fixed station's box with them (the survey stays tied
    // to its fixed station), nothing else.
    v->zakljucivnosTag.clear();
    env.prompter.inputs.push_back(std::string("   "));
    v->mnupredpona->trigger();
    QVERIFY(v->zakljucivnosTag.empty());
    env.prompter.inputs.push_back(std::string(" P- "));
    const std::string fixt = v->fixt->text().toStdString();
    v->mnupredpona->trigger();
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QCOMPARE(v->connections.Text(1, kCFrom), std::string("P-V0"));
    QCOMPARE(v->points.CellText(1, 0).substr(0, 2), std::string("P-"));
    QCOMPARE(v->fixt->text().toStdString(), "P-" + fixt);
    QVERIFY(v->points.Find("P-V3") > 0);

    // Point orders: generic puts 9 before 10, text puts 10 before 9 and ignores case. The cursor stays
    // on the point it was on, in its column.
    v->points.rows = {{"a2", {}, {}, ""}, {"10", {}, {}, ""}, {"A10", {}, {}, ""}, {"9", {}, {}, ""}};
    v->points.Touch();
    v->SetPointCell(4, 2);
    v->mnutekstovno->trigger();
    QVERIFY(v->mnutekstovno->isChecked() && !v->mnugenericno->isChecked());
    std::vector<std::string> names;
    for (int r = 1; r <= 4; ++r) names.push_back(v->points.CellText(r, 0));
    QCOMPARE(names, (std::vector<std::string>{"10", "9", "A10", "a2"}));
    QCOMPARE(v->Row2(), 2);
    QCOMPARE(v->Col2(), 2);
    v->mnugenericno->trigger();
    QCOMPARE(v->pointsortmode, int(kSortGeneric));
    QCOMPARE(v->points.CellText(1, 0), std::string("9"));
    QCOMPARE(v->points.CellText(2, 0), std::string("10"));
    QCOMPARE(v->Row2(), 1);
    QCOMPARE(v->Col2(), 2);
}

void VnostockToolsTest::toolbarRowButtonsAndColumnGroups() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    const int n = v->connections.RowCount();
    // The row buttons do nothing while another control has the focus.
    v->ime->setFocus();
    v->Toolbar1_ButtonClick(QStringLiteral("gdelete"));
    QCOMPARE(v->connections.RowCount(), n);
    QVERIFY(!v->ToolbarButton(QStringLiteral("ginsert"))->isEnabled());
    v->tabela->setFocus();
    QVERIFY(v->ToolbarButton(QStringLiteral("ginsert"))->isEnabled());
    v->SetSelection(2, 4, 3, 4);
    v->Toolbar1_ButtonClick(QStringLiteral("gdelete"));
    QCOMPARE(v->connections.RowCount(), n - 2);
    QCOMPARE(v->Col(), 4); // the button keeps the column
    v->Toolbar1_ButtonClick(QStringLiteral("ginsert"));
    QCOMPARE(v->connections.RowCount(), n - 1);
    // Column groups: hidden at 30 twips, shown again at 1000.
    const int note = v->red[kCNote];
    v->mnusklop_Click(4);
    QVERIFY(!v->mnusklop[4]->isChecked());
    QCOMPARE(v->tabela->columnWidth(note), Twips(30));
    v->mnusklop_Click(4);
    QCOMPARE(v->tabela->columnWidth(note), Twips(1000));
}

void VnostockToolsTest::liveViewsFollowEveryEditInOneCycle() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    // The real plan and profile, found by their names.
    Tloris plan(env.ws);
    Profil profile(env.ws);
    QTRY_VERIFY(!plan.Timer2->isActive() && !profile.Timer2->isActive());
    const int planDrawn = plan.repaints, profileDrawn = profile.repaints;
    Vnostock* v = env.OpenCoordinates();
    const int activations = env.main.activations;
    v->mnutloris->trigger(); // checking commits at once; the plan follows
    QCOMPARE(env.main.activations, activations + 1);
    QCOMPARE(plan.repaints, planDrawn + 1);
    QCOMPARE(profile.repaints, profileDrawn);
    QCOMPARE(env.ws.coordEntry.puppetPlan, std::string("ok"));
    // Moving without a key commits nothing.
    v->tabela->setFocus();
    v->SetCurrentCell(3, 1);
    QCOMPARE(env.main.activations, activations + 1);
    // Two views: one commit after an edit, the plan shown first, then the profile.
    // An arrow key counts as an edit: the cell it enters commits.
    QTest::keyClick(v->tabela, Qt::Key_Right);
    QCOMPARE(env.main.activations, activations + 2);
    QCOMPARE(env.ws.coordEntry.puppetPlan, std::string("ok"));
    v->mnuprofil->setChecked(true);
    const int planBefore = plan.repaints, profileBefore = profile.repaints;
    Type(v->tabela, QStringLiteral("7"));
    v->SetCurrentCell(4, v->red[kCNote]);
    QCOMPARE(env.main.activations, activations + 3);
    QCOMPARE(plan.repaints, planBefore + 1);
    QCOMPARE(profile.repaints, profileBefore + 1);
    QCOMPARE(plan.view.izbor, 4);
    QCOMPARE(profile.view.izbor, 4);
    QCOMPARE(env.ws.coordEntry.puppetPlan, std::string("ok"));
    QCOMPARE(env.ws.coordEntry.puppetProfile, std::string("ok"));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(v));
    QCOMPARE(env.ws.store.object(o).shot(3).shotto, std::string("7")); // typed into the target of row 3
    QVERIFY(env.ws.mail.vnostockMnushrani.empty() || env.ws.mail.vnostockMnushrani == "-");
}

QTEST_MAIN(VnostockToolsTest)
#include "vnostock_tools_test.moc"
