// "Dodaj predpono" in the entry windows changes names and nothing else, driven in the program as main()
// joins its windows, on the sample survey: the grid's current cell and its selection stay where they
// were, and in the coordinate window the variants listed for the current point and the menu
// "Nesklenjenost" stay with that point, so a variant command run next acts on the point the user chose.
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

const std::string kPrefix = "P-";

struct Program : vl::testing::ProgramWindows {
    Program() { OpenSample(); }
    SurveyObject& object() { return ws.store.object(1); }
    void AddPrefix(EntryWindowBase* w, QAction* command) {
        Answer(kPrefix);
        w->activateWindow();
        command->trigger();
    }
    void Answer(const std::string& answer) { prompter.inputs.push_back(answer); }
};

using testing::ClickPointCell;
using testing::PointRow;

// What the coordinate window shows of every point and holds of every connection end.
struct Coordinates {
    QStringList points; // name, east, north, height of every row
    QStringList ends;   // the six end coordinates of every connection
};

Coordinates Read(Vnostock* v) {
    Coordinates out;
    for (int r = 0; r < v->model2->rowCount(); ++r)
        for (int c = 0; c <= 3; ++c) out.points << v->model2->index(r, c).data().toString();
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        for (int c = 0; c < 6; ++c) out.ends << QString::fromStdString(v->connections.End(r, c));
    return out;
}

// The variants grid as shown (label, east, north, height of every row) and the captions of the items
// of "Izberi varianto" that are shown.
QStringList Variants(Vnostock* v) {
    QStringList out;
    for (int r = 0; r < v->model3->rowCount(); ++r)
        for (int c = 0; c <= 3; ++c) out << v->model3->index(r, c).data().toString();
    out << QStringLiteral("|");
    for (int k = 1; k <= 9; ++k)
        if (v->dvar[static_cast<std::size_t>(k)]->isVisible())
            out << v->dvar[static_cast<std::size_t>(k)]->text();
    return out;
}

QModelIndexList Selected(QTableView* t) {
    QModelIndexList s = t->selectionModel()->selectedIndexes();
    std::sort(s.begin(), s.end());
    return s;
}

// The variant commands of "Nesklenjenost", and the double click on the variants grid.
using Command = vl::testing::VariantCommand;

void Run(Program& p, Vnostock* v, Command command) { vl::testing::RunVariantCommand(p.prompter, v, command); }

// What a run of the sequence leaves: the window's coordinates after the command and the shots "Potrdi"
// committed.
struct Outcome {
    Coordinates loaded; // before the command
    Coordinates shown;
    std::vector<std::string> shots;
    QStringList messages;
};

// F5, V4's north cell clicked (V4 lists two variants), the prefix added when `prefix` is set, the
// command, "Potrdi".
Outcome Sequence(Command command, bool prefix) {
    Outcome out;
    Program p;
    Vnostock* v = p.OpenCoordinatesActive();
    if (!v) {
        QTest::qFail("the coordinate window did not open", __FILE__, __LINE__);
        return out;
    }
    ClickPointCell(v, "V4", 2);
    if (v->model3->rowCount() != 2) QTest::qFail("V4 does not list two variants", __FILE__, __LINE__);
    if (prefix) p.AddPrefix(v, v->mnupredpona);
    out.loaded = Read(v);
    p.prompter.shown.clear();
    Run(p, v, command);
    out.shown = Read(v);
    for (const auto& m : p.prompter.shown) out.messages << QString::fromStdString(m.text);
    v->zakljucivnos->trigger();
    out.shots = vl::testing::ShotTexts(p.object());
    return out;
}

// The outcome of a run without the prefix as the prefix would make it: every name prefixed.
Outcome Prefixed(Outcome o) {
    const QString prefix = QString::fromStdString(kPrefix);
    for (Coordinates* c : {&o.loaded, &o.shown})
        for (int i = 0; i < c->points.size(); i += 4)
            if (!c->points[i].isEmpty()) c->points[i] = prefix + c->points[i];
    for (std::string& s : o.shots) {
        // from|to|length|azimuth|inclination
        const std::size_t bar = s.find('|');
        s = kPrefix + s.substr(0, bar + 1) + kPrefix + s.substr(bar + 1);
    }
    return o;
}

double Length(const std::string& shot) { // the third field of from|to|length|...
    const std::size_t a = shot.find('|'), b = shot.find('|', a + 1), c = shot.find('|', b + 1);
    return text::NumericValue(shot.substr(b + 1, c - b - 1));
}

} // namespace

class NamePrefixTest : public QObject {
    Q_OBJECT
  private slots:
    void theCurrentPointAndItsVariantsStay();
    void aVariantCommandActsOnThePointTheUserChose_data();
    void aVariantCommandActsOnThePointTheUserChose();
    void theShotGridKeepsItsCurrentCellAndSelection();
};

// F5; V4's north cell clicked (two variants, "Nesklenjenost" shown); "Uredi" -> "Dodaj predpono" P-:
// the current cell is still the point's north cell, now P-V4's, with the same selection; the variants grid
// lists the same variants under the prefixed labels, and the menu offers the same captions.
// "Povpreči variante" then writes the mean into P-V4's ends, and "Potrdi" keeps the shots from D1
// as measured: V4 -> D1 9.7 m, D1 -> D2 6.4 m.
void NamePrefixTest::theCurrentPointAndItsVariantsStay() {
    Program p;
    const std::vector<std::string> loaded = vl::testing::ShotTexts(p.object());
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    const QModelIndex cell = ClickPointCell(v, "V4", 2);
    QCOMPARE(v->tabela2->currentIndex(), cell);
    QCOMPARE(v->model3->rowCount(), 2);
    QVERIFY(v->variantsShown() && v->mnud->menuAction()->isVisible());
    const QStringList variants = Variants(v);
    QVERIFY(variants[0].startsWith(QStringLiteral("V4 (v.")));
    double misclosure = 0;
    for (int c = 1; c <= 3; ++c)
        misclosure += std::pow(variants[c].toDouble() - variants[4 + c].toDouble(), 2);
    misclosure = std::sqrt(misclosure);
    QVERIFY(misclosure > 0 && misclosure < 0.1);
    const QModelIndexList selected = Selected(v->tabela2);
    const Coordinates before = Read(v);
    const QString d1 = before.points.mid(PointRow(v, "D1") * 4 + 1, 3).join('/');

    p.AddPrefix(v, v->mnupredpona);
    QCOMPARE(v->tabela2->currentIndex(), cell);
    QCOMPARE(Selected(v->tabela2), selected);
    QCOMPARE(v->model2->index(cell.row(), 0).data().toString(), QStringLiteral("P-V4"));
    QVERIFY(v->variantsShown() && v->mnud->menuAction()->isVisible());
    QStringList prefixed = variants;
    for (int i = 0; i < 8; i += 4) prefixed[i] = QString::fromStdString(kPrefix) + prefixed[i];
    QCOMPARE(Variants(v), prefixed);
    QCOMPARE(v->tabela3->toolTip(), QStringLiteral("Variante točke P-V4"));
    // Only the names changed.
    const Coordinates after = Read(v);
    QCOMPARE(after.ends, before.ends);
    for (int i = 0; i < after.points.size(); ++i)
        QCOMPARE(after.points[i], i % 4 == 0 ? "P-" + before.points[i] : before.points[i]);

    v->mnudpovp->trigger();
    QCOMPARE(v->tabela2->currentIndex(), cell);
    QVERIFY(!v->variantsShown() && !v->mnud->menuAction()->isVisible());
    QCOMPARE(Read(v).points.mid(PointRow(v, "P-D1") * 4 + 1, 3).join('/'), d1);
    v->zakljucivnos->trigger();
    const std::vector<std::string> shots = vl::testing::ShotTexts(p.object());
    QCOMPARE(shots.size(), std::size_t{12});
    QCOMPARE(QString::fromStdString(shots[8]).section('|', 0, 1), QStringLiteral("P-V4|P-D1"));
    QCOMPARE(QString::fromStdString(shots[9]).section('|', 0, 1), QStringLiteral("P-D1|P-D2"));
    // The mean moves V4 by half the distance between its variants (and the rounding of the listed
    // values), and with it the shot's near end; D1 stays.
    QVERIFY2(std::abs(Length(shots[8]) - 9.7) <= misclosure / 2 + 1e-3, shots[8].c_str());
    // D1 -> D2 keeps its measured texts.
    QCOMPARE(QString::fromStdString(shots[9]).section('|', 2),
             QString::fromStdString(loaded[9]).section('|', 2));
    QCOMPARE(Length(loaded[9]), 6.4);
}

// Each variant command run after the prefix does what it does without the prefix, to the point the
// user chose: the window's coordinates and the shots "Potrdi" commits are those of the same sequence
// without the prefix, with every name prefixed.
void NamePrefixTest::aVariantCommandActsOnThePointTheUserChose_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Izberi varianto 2") << int(Command::kChoose);
    QTest::newRow("Povpreči variante") << int(Command::kMean);
    QTest::newRow("Utežno povpreči variante") << int(Command::kWeightedMean);
    QTest::newRow("Vpiši pravilne koordinate") << int(Command::kTyped);
    QTest::newRow("double click on the variants grid") << int(Command::kDoubleClick);
}

void NamePrefixTest::aVariantCommandActsOnThePointTheUserChose() {
    QFETCH(int, command);
    const Outcome plain = Sequence(Command(command), false);
    if (QTest::currentTestFailed()) return;
    const Outcome prefixed = Sequence(Command(command), true);
    if (QTest::currentTestFailed()) return;
    const Outcome expected = Prefixed(plain);
    // The command resolved V4's variants: its ends moved.
    QVERIFY(plain.shown.ends != plain.loaded.ends);
    QCOMPARE(prefixed.loaded.points, expected.loaded.points);
    QCOMPARE(prefixed.messages, expected.messages);
    QCOMPARE(prefixed.shown.points, expected.shown.points);
    QCOMPARE(prefixed.shown.ends, expected.shown.ends);
    QVERIFY(prefixed.shots == expected.shots);
}

// The shot entry window: rows 3 to 5 selected from the current cell in row 5, the prefix added:
// the names of those rows are prefixed, and the current cell and the selection stay.
void NamePrefixTest::theShotGridKeepsItsCurrentCellAndSelection() {
    Program p;
    p.main->Item("objvnos")->trigger();
    auto* v = qobject_cast<Vnos*>(p.main->Window("vnos"));
    QVERIFY(v);
    v->tabela->setFocus();
    v->SetSelection(5, 2, 3, 3);
    const QModelIndex current = v->tabela->currentIndex();
    const QModelIndexList selected = Selected(v->tabela);
    p.AddPrefix(v, v->mnupredpona);
    QCOMPARE(v->grid.Text(3, entry::kFrom), std::string("P-V2"));
    QCOMPARE(v->grid.Text(5, entry::kTo), std::string("P-V5"));
    QCOMPARE(v->grid.Text(6, entry::kFrom), std::string("V5"));
    QCOMPARE(v->tabela->currentIndex(), current);
    QCOMPARE(Selected(v->tabela), selected);
    QCOMPARE(v->Row(), 5);
    QCOMPARE(v->RowSel(), 3);
}

QTEST_MAIN(NamePrefixTest)
#include "name_prefix_test.moc"
