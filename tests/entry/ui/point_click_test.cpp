// A click into the coordinate window's points grid, driven in the program as main() joins its windows,
// on the sample survey: the click makes the cell under the pointer the current cell and the whole
// selection, whatever the click sets off (the variants listed or hidden, a new point name or the fixed
// station's shift settled as the focus leaves its box or cell), and keeps it while the button is held, so
// that a paste starts there and a typed value goes there; "Potrdi" then commits every shot from the
// coordinates so placed.
#include <QAction>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <array>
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
using testing::AllEnds;
using testing::ClickCell;
using testing::CompareEnds;
using testing::Ends;
using testing::EndsOf;
using testing::SetEveryEnd;

namespace {

constexpr int kSampleShots = 12;
const std::string kNewName = "A0"; // sorts before every point of the sample

struct Program : vl::testing::ProgramWindows {
    MemoryClipboard clipboard;
    Program() {
        ws.clipboard = &clipboard;
        OpenSample();
    }
};

// The length of shot `i` as committed.
double Length(const std::vector<std::string>& shots, std::size_t i) {
    return text::NumericValue(QString::fromStdString(shots[i]).section('|', 2, 2).toStdString());
}

// "Potrdi", then each shot of the sample: one whose ends did not change is committed as it was measured,
// one whose ends changed has the length of the straight line between its ends as the grid holds them.
void CommitAndCompareShots(Program& p, Vnostock* v, const std::vector<std::string>& loaded,
                           const Ends& before) {
    v->zakljucivnos->trigger();
    QVERIFY(v->zakljucivnosTag.empty());
    const Ends ends = AllEnds(v);
    const std::vector<std::string> shots = vl::testing::ShotTexts(p.ws.store.object(1));
    QVERIFY(shots.size() >= loaded.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (ends[i] == before[i]) {
            QCOMPARE(shots[i], loaded[i]);
            continue;
        }
        double squares = 0;
        for (int c = 0; c < 3; ++c) {
            const double d = text::NumericValue(ends[i][static_cast<std::size_t>(c + 3)]) -
                             text::NumericValue(ends[i][static_cast<std::size_t>(c)]);
            squares += d * d;
        }
        QVERIFY2(std::abs(Length(shots, i) - std::sqrt(squares)) < 1e-9, shots[i].c_str());
    }
}

std::string CurrentPoint(Vnostock* v) {
    const QModelIndex cur = v->tabela2->currentIndex();
    return cur.isValid() ? v->points.CellText(cur.row() + 1, 0) : std::string();
}

// The points grid's selection is the current cell alone.
void VerifySelectionIsTheCurrentCell(Vnostock* v) {
    const QModelIndexList selected = v->tabela2->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front(), v->tabela2->currentIndex());
}

} // namespace

class PointClickTest : public QObject {
    Q_OBJECT
  private slots:
    void aPasteStartsAtTheClickedCell_data();
    void aPasteStartsAtTheClickedCell();
    void theIssuedExampleCommitsAsTyped();
    void theButtonHeldKeepsTheClickedCell_data();
    void theButtonHeldKeepsTheClickedCell();
    void aClickLandsOnTheCellUnderThePointer_data();
    void aClickLandsOnTheCellUnderThePointer();
};

void PointClickTest::aPasteStartsAtTheClickedCell_data() {
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("extended");
    // V4 has two variants in the sample (the loop V1-V2-V3-V4-V5-V1), D1 one. The cell is clicked, or
    // clicked and the selection extended by Shift+Down to the cell below: the current cell stays V4's,
    // and as V4's variants are listed the selection comes back to V4's row.
    for (const char* point : {"V4", "D1"})
        for (const bool extended : {false, true})
            for (const auto& [columnName, column] : {std::pair{"east", 1}, {"north", 2}, {"height", 3}})
                for (const auto& [textName, text] :
                     {std::pair{"one cell", "12.5"}, {"cells", "12,5\t7\r\n8\t9\r\n"}}) {
                    if (extended && std::string(point) != "V4") continue;
                    QTest::addRow("%s %s%s, %s", point, columnName, extended ? " and Shift+Down" : "",
                                  textName)
                        << QString::fromLatin1(point) << column << QString::fromLatin1(text) << extended;
                }
}

// F5; the point's cell clicked (the focus in the connections grid until then); the clipboard pasted:
// the block starts at the clicked cell, every end of each point it covers takes its values in the
// coordinates covered, and every other end value (a second variant's among them) stays. "Potrdi" commits
// the shots from the ends so placed.
void PointClickTest::aPasteStartsAtTheClickedCell() {
    QFETCH(QString, point);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, extended);
    Program p;
    const std::vector<std::string> loaded = vl::testing::ShotTexts(p.ws.store.object(1));
    QCOMPARE(loaded.size(), std::size_t{kSampleShots});
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    QVERIFY(!v->tabela2->hasFocus());
    const std::string name = point.toStdString();
    const int row = v->points.Find(name);
    QVERIFY(row != 0);
    ClickCell(v->tabela2, v->model2->index(row - 1, column));
    if (extended) QTest::keyClick(v->tabela2, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(v->tabela2->hasFocus());
    QCOMPARE(CurrentPoint(v), name);
    QCOMPARE(v->tabela2->currentIndex().column(), column);
    QCOMPARE(v->variantsShown(), name == "V4");
    VerifySelectionIsTheCurrentCell(v);
    if (QTest::currentTestFailed()) return;

    const Ends before = AllEnds(v);
    Ends expected = before;
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size() && row + i <= v->points.RowCount(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < fields.size() && column + j <= 3; ++j)
            SetEveryEnd(v, expected, v->points.CellText(row + i, 0), column + j,
                        QString(fields[j]).replace(QLatin1Char(','), QLatin1Char('.')).toStdString());
    }

    p.clipboard.SetText(text.toStdString());
    QTest::keyClick(v->tabela2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QCOMPARE(CurrentPoint(v), name);
    CompareEnds(AllEnds(v), expected);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(v->points.CellText(row, column), QString(lines[0].split(QLatin1Char('\t'))[0])
                                                  .replace(QLatin1Char(','), QLatin1Char('.'))
                                                  .toStdString());
    CommitAndCompareShots(p, v, loaded, before);
}

// V4's north clicked, 12.5 pasted or typed, "Potrdi": either way V3 -> V4 is 26.46 m, V4 -> V5 15.48 m
// and V4 -> D1 18.42 m, and every shot without V4 is committed as measured. (The typed value carries the
// first variant's east and height to every end, the pasted one only its north: the lengths part beyond
// the centimetre.)
void PointClickTest::theIssuedExampleCommitsAsTyped() {
    for (const bool typed : {false, true}) {
        Program p;
        const std::vector<std::string> loaded = vl::testing::ShotTexts(p.ws.store.object(1));
        Vnostock* v = p.OpenCoordinatesActive();
        QVERIFY(v);
        ClickCell(v->tabela2, v->model2->index(v->points.Find("V4") - 1, 2));
        if (typed) {
            QTest::keyClicks(v->tabela2, QStringLiteral("12.5"));
        } else {
            p.clipboard.SetText("12.5");
            QTest::keyClick(v->tabela2, Qt::Key_V, Qt::ControlModifier);
        }
        v->zakljucivnos->trigger();
        const std::vector<std::string> shots = vl::testing::ShotTexts(p.ws.store.object(1));
        QCOMPARE(shots.size(), loaded.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const double centimetres = std::round(Length(shots, i) * 100);
            if (i == 3)
                QCOMPARE(centimetres, 2646.0); // V3 -> V4
            else if (i == 4)
                QCOMPARE(centimetres, 1548.0); // V4 -> V5
            else if (i == 8)
                QCOMPARE(centimetres, 1842.0); // V4 -> D1
            else
                QCOMPARE(shots[i], loaded[i]);
        }
    }
}

void PointClickTest::theButtonHeldKeepsTheClickedCell_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("point");
    // The click lists V4's variants (the grid moves down, V4 to its top), or hides them (D1 after V4:
    // the grid moves up).
    QTest::addRow("V4, its variants listed") << "" << "V4";
    QTest::addRow("D1 after V4, the variants hidden") << "V4" << "D1";
}

// The point's north pressed, the pointer moved by two pixels with the button held, released: the grid has
// moved under the pointer meanwhile, and the cell pressed stays the current cell and the selection.
void PointClickTest::theButtonHeldKeepsTheClickedCell() {
    QFETCH(QString, before);
    QFETCH(QString, point);
    Program p;
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    if (!before.isEmpty()) ClickCell(v->tabela2, v->model2->index(v->points.Find(before.toStdString()) - 1, 2));
    const QModelIndex cell = v->model2->index(v->points.Find(point.toStdString()) - 1, 2);
    v->tabela2->scrollTo(cell);
    const QPoint pos = v->tabela2->visualRect(cell).center();
    const QRect grid = v->tabela2->geometry();
    const QPoint pointer = v->tabela2->viewport()->mapToGlobal(pos) + QPoint(2, 1);
    QTest::mousePress(v->tabela2->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(v->tabela2->geometry() != grid);
    const QPoint moved = v->tabela2->viewport()->mapFromGlobal(pointer); // the grid moved, not the pointer
    QTest::mouseMove(v->tabela2->viewport(), moved);
    QTest::mouseRelease(v->tabela2->viewport(), Qt::LeftButton, Qt::NoModifier, moved);
    QCOMPARE(CurrentPoint(v), point.toStdString());
    QCOMPARE(v->tabela2->currentIndex().column(), 2);
    VerifySelectionIsTheCurrentCell(v);
}

void PointClickTest::aClickLandsOnTheCellUnderThePointer_data() {
    QTest::addColumn<bool>("box");
    QTest::addColumn<int>("extraPoints");
    QTest::addColumn<QString>("scroll");
    QTest::addColumn<int>("visibleRow");
    // What the focus leaves: a new point name typed into a connection, or 1000 typed into the fixed
    // station's east box (every point shifts). The points grid scrolled to its top, to its end or a
    // quarter of the way down; the cell clicked in the n-th row seen whole.
    QTest::addRow("new name; sample, top, first row") << false << 0 << "top" << 0;
    QTest::addRow("new name; sample, top, third row") << false << 0 << "top" << 2;
    QTest::addRow("new name; sample, end, first row") << false << 0 << "end" << 0;
    QTest::addRow("new name; 33 points, top, first row") << false << 21 << "top" << 0;
    QTest::addRow("new name; 33 points, top, fourth row") << false << 21 << "top" << 3;
    QTest::addRow("new name; 33 points, a quarter down, first row") << false << 21 << "quarter" << 0;
    QTest::addRow("new name; 33 points, a quarter down, third row") << false << 21 << "quarter" << 2;
    QTest::addRow("new name; 33 points, end, second row") << false << 21 << "end" << 1;
    QTest::addRow("east box; 33 points, end, first row") << true << 21 << "end" << 0;
    QTest::addRow("east box; 33 points, end, third row") << true << 21 << "end" << 2;
}

// F5; V4's north clicked (its variants listed); with `extraPoints`, connections between as many new
// points pasted below the sample's. A connection row added and the new name A0 typed into its point cell,
// or 1000 typed into the east box, and not left. The points grid scrolled, a north cell clicked: the
// click lands on the cell that was under the pointer, 20 typed there and Enter: every end of that point
// takes the row's values, north 20, and no other end changes; "Potrdi" commits every shot without that
// point as measured.
void PointClickTest::aClickLandsOnTheCellUnderThePointer() {
    QFETCH(bool, box);
    QFETCH(int, extraPoints);
    QFETCH(QString, scroll);
    QFETCH(int, visibleRow);
    Program p;
    const std::vector<std::string> loaded = vl::testing::ShotTexts(p.ws.store.object(1));
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    ClickCell(v->tabela2, v->model2->index(v->points.Find("V4") - 1, 2));
    QVERIFY(v->variantsShown());

    int rows = kSampleShots;
    if (extraPoints > 0) {
        // X01 -> X02, X02 -> X03, ...: after the sample's points in either order.
        v->tabela->setFocus();
        rows += extraPoints - 1;
        p.prompter.inputs.push_back(std::to_string(rows));
        v->mnustevilo->trigger();
        std::string block;
        auto x = [](int k) { return QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0')).toStdString(); };
        for (int k = 1; k < extraPoints; ++k) block += x(k) + "\t" + x(k + 1) + "\r\n";
        ClickCell(v->tabela, v->model->index(kSampleShots, v->red[entry::kCFrom]));
        p.clipboard.SetText(block);
        v->mnupaste->trigger();
        QCOMPARE(v->points.RowCount(), kSampleShots + extraPoints);
    }
    QCOMPARE(CurrentPoint(v), std::string("V4"));
    if (box) {
        v->fixx->setFocus();
        v->fixx->selectAll();
        QTest::keyClicks(v->fixx, QStringLiteral("1000"));
        QVERIFY(v->fixx->hasFocus());
    } else {
        v->tabela->setFocus();
        p.prompter.inputs.push_back(std::to_string(rows + 1));
        v->mnustevilo->trigger();
        ClickCell(v->tabela, v->model->index(rows, v->red[entry::kCFrom]));
        QTest::keyClicks(v->tabela, QString::fromStdString(kNewName));
        QVERIFY(v->tabela->hasFocus());
        QCOMPARE(v->points.Find(kNewName), 0); // not settled yet
    }
    const std::string east = v->points.CellText(v->points.Find("V0"), 1);

    QScrollBar* bar = v->tabela2->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(scroll == "top" ? 0 : scroll == "end" ? bar->maximum() : bar->maximum() / 4);
    int top = v->tabela2->rowAt(0);
    if (v->tabela2->rowViewportPosition(top) < 0) ++top; // the first row seen whole
    const QModelIndex seen = v->model2->index(top + visibleRow, 2);
    const QRect rect = v->tabela2->visualRect(seen);
    QVERIFY(v->tabela2->viewport()->rect().contains(rect));
    const std::string target = v->points.CellText(seen.row() + 1, 0);

    QTest::mouseClick(v->tabela2->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    if (box)
        QVERIFY(v->points.CellText(v->points.Find("V0"), 1) != east); // every point shifted
    else
        QVERIFY(v->points.Find(kNewName) != 0);
    QVERIFY(v->tabela2->hasFocus());
    QCOMPARE(CurrentPoint(v), target);
    QCOMPARE(v->tabela2->currentIndex().column(), 2);
    VerifySelectionIsTheCurrentCell(v);
    if (QTest::currentTestFailed()) return;

    // Every end of the point takes the row's values: north as typed, east and height unrounded from
    // the point's first end.
    const Ends before = AllEnds(v);
    Ends expected = before;
    const auto ends = EndsOf(v, target);
    QVERIFY(!ends.empty());
    std::array<std::string, 3> first;
    for (std::size_t c = 0; c < 3; ++c) first[c] = before[ends.front().first][ends.front().second + c];
    first[1] = "20";
    for (int c = 1; c <= 3; ++c) SetEveryEnd(v, expected, target, c, first[static_cast<std::size_t>(c - 1)]);
    QTest::keyClicks(v->tabela2, QStringLiteral("20"));
    QTest::keyClick(v->tabela2, Qt::Key_Return);
    CompareEnds(AllEnds(v), expected);
    if (QTest::currentTestFailed()) return;
    if (!first[0].empty()) {
        CommitAndCompareShots(p, v, loaded, before);
        return;
    }
    // A point of the rows pasted has no place (its connections have no shot to give it one): the north
    // typed for it cannot stand, and the commit is refused naming it, rather than lose it.
    p.prompter.shown.clear();
    v->zakljucivnos->trigger();
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QCOMPARE(p.prompter.shown.size(), std::size_t{1});
    QVERIFY2(p.prompter.shown[0].text.find(" " + target + " ") != std::string::npos, p.prompter.shown[0].text.c_str());
    QVERIFY(vl::testing::ShotTexts(p.ws.store.object(1)) == loaded);
}

QTEST_MAIN(PointClickTest)
#include "point_click_test.moc"
