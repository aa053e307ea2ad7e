// The coordinate window's commands that rebuild the points grid (the point orders, a new name typed or
// pasted into a connection, the row commands and "Potrdi" that settle such a name, the relative
// display), driven in the program as main() joins its windows, on the sample survey: the cursor stays
// on the point the user chose, the variants grid, its tool tip and "Nesklenjenost" show that point's
// variants, and a variant command run next resolves that point and no other. "Potrdi" then commits
// every shot that does not touch the point as it was measured.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/ui/vnostock.h"
#include "platform/clipboard.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"

using namespace vl;
using testing::ClickCell;
using testing::ClickPointCell;

namespace {

const std::string kChosen = "V4";  // two variants in the sample: the loop V1-V2-V3-V4-V5-V1
const std::string kNewName = "A0"; // sorts before every point of the sample

struct Program : vl::testing::ProgramWindows {
    MemoryClipboard clipboard;
    Program() {
        ws.clipboard = &clipboard;
        OpenSample();
    }
    void Answer(const std::string& answer) { prompter.inputs.push_back(answer); }
};

// The commands that rebuild the points grid.
enum class Rebuild {
    kSortGeneric, // "Sortiranje točk" -> "Generično"
    kSortText,    // "Sortiranje točk" -> "Tekstovno"
    kTypedRight,  // a new name typed into a connection's point cell, then Right
    kTypedEnter,  // ... then Enter
    kTypedInsert, // ... then "Vstavi vrstico"
    kTypedRemove, // ... then "Odstrani vrstice" (the row goes, its new point stays)
    kTypedPotrdi, // ... then "Potrdi"
    kPasted,      // a new name pasted into a connection's point cell
    kEastBox,     // 1000 typed into the fixed station's east box, the box left: every point moves east
    kRelative,    // ... then "Prikazuj relativne koordinate" ticked
};

// The variant commands of "Nesklenjenost", and the double click on the variants grid.
using Command = vl::testing::VariantCommand;

// The point cell of connection row 13 clicked, a row the sample does not have yet: "Število vrstic" 13
// first, in the connections grid.
void ClickNewConnection(Program& p, Vnostock* v) {
    v->tabela->setFocus();
    p.Answer("13");
    v->mnustevilo->trigger();
    ClickCell(v->tabela, v->model->index(12, v->red[entry::kCFrom]));
}

void RunRebuild(Program& p, Vnostock* v, Rebuild rebuild) {
    switch (rebuild) {
    case Rebuild::kSortGeneric:
        v->mnugenericno->trigger();
        return;
    case Rebuild::kSortText:
        v->mnutekstovno->trigger();
        return;
    case Rebuild::kPasted:
        ClickNewConnection(p, v);
        p.clipboard.SetText(kNewName + "\r\n");
        v->mnupaste->trigger();
        return;
    case Rebuild::kEastBox:
    case Rebuild::kRelative:
        v->fixx->setFocus();
        v->fixx->selectAll();
        QTest::keyClicks(v->fixx, QStringLiteral("1000"));
        QTest::keyClick(v->fixx, Qt::Key_Tab);
        QVERIFY(!v->fixx->hasFocus());
        if (rebuild == Rebuild::kRelative) {
            QTest::mouseClick(v->Check1, Qt::LeftButton);
            QVERIFY(v->Check1->isChecked());
        }
        return;
    default:
        break;
    }
    ClickNewConnection(p, v);
    QTest::keyClicks(v->tabela, QString::fromStdString(kNewName));
    switch (rebuild) {
    case Rebuild::kTypedRight:
        QTest::keyClick(v->tabela, Qt::Key_Right);
        break;
    case Rebuild::kTypedEnter:
        QTest::keyClick(v->tabela, Qt::Key_Return);
        break;
    case Rebuild::kTypedInsert:
        v->mnudodaj->trigger();
        break;
    case Rebuild::kTypedRemove:
        v->mnuodstrani->trigger();
        break;
    case Rebuild::kTypedPotrdi:
        v->zakljucivnos->trigger();
        break;
    default:
        break;
    }
    QVERIFY(v->points.Find(kNewName) != 0);
}

void RunCommand(Program& p, Vnostock* v, Command command) { vl::testing::RunVariantCommand(p.prompter, v, command); }

// The point in the points grid's current cell ("" when there is none).
std::string CurrentPoint(Vnostock* v) {
    const QModelIndex cur = v->tabela2->currentIndex();
    return cur.isValid() ? v->points.CellText(cur.row() + 1, 0) : std::string();
}

// The variants grid, its tool tip and "Nesklenjenost" show the variants of the current cell's point:
// the tool tip names it, every label is its name and a connection row, and "Izberi varianto", while
// shown, offers every variant row.
void VerifyVariantsOfCurrentPoint(Vnostock* v) {
    const std::string point = CurrentPoint(v);
    QVERIFY(!point.empty());
    QCOMPARE(v->tabela3->toolTip(), QString::fromStdString("Variante točke " + point));
    QCOMPARE(v->variantsShown(), v->model3->rowCount() >= 2);
    QCOMPARE(v->mnud->menuAction()->isVisible(), v->variantsShown());
    const QString label = QString::fromStdString(point + " (v.");
    for (int r = 0; r < v->model3->rowCount(); ++r) {
        QVERIFY2(v->model3->index(r, 0).data().toString().startsWith(label),
                 qPrintable(v->model3->index(r, 0).data().toString()));
        const QString caption =
            QStringList{v->model3->index(r, 1).data().toString(), v->model3->index(r, 2).data().toString(),
                        v->model3->index(r, 3).data().toString()}
                .join(QStringLiteral(" / "));
        if (v->variantsShown() && r < 9) QCOMPARE(v->dvar[static_cast<std::size_t>(r + 1)]->text(), caption);
    }
}

// Every end of the point in the connections: all agree once its variants are resolved.
std::vector<std::string> EndsOf(Vnostock* v, const std::string& point) {
    std::vector<std::string> out;
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        for (int side = 0; side < 2; ++side)
            if (v->connections.Text(r, side == 0 ? entry::kCFrom : entry::kCTo) == point) {
                std::string end;
                for (int c = 0; c < 3; ++c) end += v->connections.End(r, side * 3 + c) + "/";
                out.push_back(end);
            }
    return out;
}

double Length(const std::string& shot) { // the third field of from|to|length|...
    return text::NumericValue(QString::fromStdString(shot).section('|', 2, 2).toStdString());
}

} // namespace

class PointRegridTest : public QObject {
    Q_OBJECT
  private slots:
    void aVariantCommandActsOnThePointTheUserChose_data();
    void aVariantCommandActsOnThePointTheUserChose();
    void theEditBoxKeepsWritingIntoItsPoint();
    void aConnectionThatLeavesThePointLeavesItsVariants();
};

void PointRegridTest::aVariantCommandActsOnThePointTheUserChose_data() {
    QTest::addColumn<int>("rebuild");
    QTest::addColumn<int>("command");
    const std::vector<std::pair<const char*, Rebuild>> rebuilds = {
        {"Generično", Rebuild::kSortGeneric},
        {"Tekstovno", Rebuild::kSortText},
        {"new name typed, Right", Rebuild::kTypedRight},
        {"new name typed, Enter", Rebuild::kTypedEnter},
        {"new name typed, Vstavi vrstico", Rebuild::kTypedInsert},
        {"new name typed, Odstrani vrstice", Rebuild::kTypedRemove},
        {"new name typed, Potrdi", Rebuild::kTypedPotrdi},
        {"new name pasted", Rebuild::kPasted},
        {"east box", Rebuild::kEastBox},
        {"relative coordinates", Rebuild::kRelative},
    };
    const std::vector<std::pair<const char*, Command>> commands = {
        {"Izberi varianto 2", Command::kChoose},
        {"Povpreči variante", Command::kMean},
        {"Utežno povpreči variante", Command::kWeightedMean},
        {"Vpiši pravilne koordinate", Command::kTyped},
        {"double click", Command::kDoubleClick},
    };
    for (const auto& [rebuildName, rebuild] : rebuilds)
        for (const auto& [commandName, command] : commands)
            QTest::addRow("%s; %s", rebuildName, commandName) << int(rebuild) << int(command);
}

// F5; V4's north cell clicked (two variants, "Nesklenjenost" shown); the rebuilding command: the cursor
// is still on V4's north cell and V4's variants are shown. The variant command resolves V4 (every end
// of V4 agrees) and touches no other point's end; "Potrdi" keeps every shot without V4 as measured:
// V2 -> V3 11.3 m, D1 -> D2 6.4 m.
void PointRegridTest::aVariantCommandActsOnThePointTheUserChose() {
    QFETCH(int, rebuild);
    QFETCH(int, command);
    Program p;
    const std::vector<std::string> loaded = vl::testing::ShotTexts(p.ws.store.object(1));
    QCOMPARE(loaded.size(), std::size_t{12});
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    ClickPointCell(v, kChosen, 2);
    QCOMPARE(v->model3->rowCount(), 2);

    RunRebuild(p, v, Rebuild(rebuild));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(CurrentPoint(v), kChosen);
    QCOMPARE(v->tabela2->currentIndex().column(), 2);
    QCOMPARE(v->model3->rowCount(), 2);
    VerifyVariantsOfCurrentPoint(v);
    if (QTest::currentTestFailed()) return;

    // The other points' ends, which no command on V4 may touch.
    std::vector<std::vector<std::string>> others;
    for (const entry::PointRow& pr : v->points.rows)
        if (pr.name != kChosen) others.push_back(EndsOf(v, pr.name));

    RunCommand(p, v, Command(command));
    QCOMPARE(CurrentPoint(v), kChosen);
    VerifyVariantsOfCurrentPoint(v);
    QVERIFY(!v->variantsShown());
    const std::vector<std::string> ends = EndsOf(v, kChosen);
    QCOMPARE(ends.size(), std::size_t{3}); // V3 -> V4, V4 -> V5, V4 -> D1
    for (const std::string& e : ends) QCOMPARE(e, ends.front());
    std::size_t k = 0;
    for (const entry::PointRow& pr : v->points.rows)
        if (pr.name != kChosen) QCOMPARE(EndsOf(v, pr.name), others[k++]);

    v->zakljucivnos->trigger();
    const std::vector<std::string> shots = vl::testing::ShotTexts(p.ws.store.object(1));
    QVERIFY(shots.size() >= loaded.size());
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (QString::fromStdString(loaded[i]).section('|', 0, 1).split('|').indexOf("V4") < 0)
            QCOMPARE(shots[i], loaded[i]);
    QCOMPARE(Length(shots[2]), 11.3);
    QCOMPARE(Length(shots[9]), 6.4);
}

// Points 9 and 10 named in connection row 13 (9 before 10 in the generic order); 9's east cell clicked,
// the edit box clicked; "Tekstovno" puts 10 before 9; 5 typed into the edit box: it goes into 9's east
// cell, where the box was opened, and "Potrdi" carries it to 9's end, not to 10's.
void PointRegridTest::theEditBoxKeepsWritingIntoItsPoint() {
    Program p;
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    ClickNewConnection(p, v);
    QTest::keyClicks(v->tabela, QStringLiteral("9"));
    QTest::keyClick(v->tabela, Qt::Key_Right);
    QTest::keyClicks(v->tabela, QStringLiteral("10"));
    QTest::keyClick(v->tabela, Qt::Key_Right);
    QCOMPARE(v->points.Find("9"), 1);
    QCOMPARE(v->points.Find("10"), 2);
    ClickPointCell(v, "9", 1);
    QTest::mouseClick(v->pisi, Qt::LeftButton);
    QVERIFY(v->pisi->hasFocus());

    v->mnutekstovno->trigger();
    QCOMPARE(v->points.Find("10"), 1);
    QCOMPARE(CurrentPoint(v), std::string("9"));
    QTest::keyClicks(v->pisi, QStringLiteral("5"));
    QCOMPARE(v->points.CellText(v->points.Find("9"), 1), std::string("5"));
    QCOMPARE(v->points.CellText(v->points.Find("10"), 1), std::string());

    v->zakljucivnos->trigger();
    QCOMPARE(v->connections.End(13, 0), std::string("5")); // 9 is row 13's point
    QCOMPARE(v->connections.End(13, 3), std::string());    // 10 its target
}

// V4's north cell clicked: variant 1 is the end of V3 -> V4, variant 2 the ends of V4 -> V5 and
// V4 -> D1. Connection row 9 (V4 -> D1) made D4 -> D1 by typing, the variants grid clicked: the
// variants are V4's as the connections now have them, and 7 typed into variant 2's north goes into
// V4 -> V5 only. D1 to D4 no longer hang on V4: they make a piece of the survey of their own, which
// the computation places from its own first shot; D4 shows one place in every end of it, and
// "Potrdi" commits D3 -> D4 as measured.
void PointRegridTest::aConnectionThatLeavesThePointLeavesItsVariants() {
    Program p;
    const std::vector<std::string> loaded = vl::testing::ShotTexts(p.ws.store.object(1));
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    ClickPointCell(v, kChosen, 2);
    QCOMPARE(v->model3->rowCount(), 2);
    QCOMPARE(v->variants[1].ends, std::string(";+5;+9"));
    const std::vector<std::string> d4 = EndsOf(v, "D4");

    v->tabela->setFocus();
    ClickCell(v->tabela, v->model->index(8, v->red[entry::kCFrom]));
    QTest::keyClicks(v->tabela, QStringLiteral("D4"));
    v->tabela3->setFocus();
    QCOMPARE(v->model3->rowCount(), 2);
    VerifyVariantsOfCurrentPoint(v);
    QCOMPARE(v->variants[1].ends, std::string(";+5"));
    ClickCell(v->tabela3, v->model3->index(1, 2));
    QTest::keyClicks(v->tabela3, QStringLiteral("7"));
    v->tabela2->setFocus();

    QCOMPARE(v->connections.End(5, 1), std::string("7"));
    const std::vector<std::string> placed = EndsOf(v, "D4");
    QCOMPARE(placed.size(), d4.size() + 1);
    QCOMPARE(placed, std::vector<std::string>(placed.size(), placed.front()));
    QVERIFY(placed.front() != d4.front());
    v->zakljucivnos->trigger();
    const std::vector<std::string> shots = vl::testing::ShotTexts(p.ws.store.object(1));
    QCOMPARE(shots[11], loaded[11]);
    QCOMPARE(QString::fromStdString(shots[8]).section('|', 0, 1), QStringLiteral("D4|D1"));
}

QTEST_MAIN(PointRegridTest)
#include "point_regrid_test.moc"
