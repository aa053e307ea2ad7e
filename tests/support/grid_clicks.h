// Cells of the entry windows' grids clicked as the user clicks them.
#pragma once

#include <QModelIndex>
#include <QTableView>
#include <QtTest>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "entry/coord_fields.h"
#include "entry/ui/vnostock.h"
#include "platform/scripted.h"

namespace vl::testing {

// Scrolled into view, then the left button on the cell's middle.
inline void ClickCell(QTableView* t, const QModelIndex& idx) {
    t->scrollTo(idx);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(idx).center());
}

// The end coordinates of every connection of the coordinate window: from-end east, north, height, then
// the to-end's.
using Ends = std::vector<std::array<std::string, 6>>;

inline Ends AllEnds(const Vnostock* v) {
    Ends out;
    for (int r = 1; r <= v->connections.RowCount(); ++r) {
        std::array<std::string, 6> e;
        for (int c = 0; c < 6; ++c) e[static_cast<std::size_t>(c)] = v->connections.End(r, c);
        out.push_back(e);
    }
    return out;
}

// Where `point` meets the connections, in their order (a from-end before a to-end): {index into Ends,
// the end's first value (0 from-end, 3 to-end)}.
inline std::vector<std::pair<std::size_t, std::size_t>> EndsOf(const Vnostock* v, const std::string& point) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        for (int side = 0; side < 2; ++side)
            if (v->connections.Text(r, side == 0 ? entry::kCFrom : entry::kCTo) == point)
                out.emplace_back(static_cast<std::size_t>(r - 1), static_cast<std::size_t>(side * 3));
    return out;
}

// Coordinate `col` (1 east, 2 north, 3 height) of every end of `point` becomes `text`.
inline void SetEveryEnd(const Vnostock* v, Ends& ends, const std::string& point, int col, const std::string& text) {
    for (const auto& [r, base] : EndsOf(v, point)) ends[r][base + static_cast<std::size_t>(col - 1)] = text;
}

inline void CompareEnds(const Ends& actual, const Ends& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t r = 0; r < actual.size(); ++r)
        for (std::size_t c = 0; c < 6; ++c)
            QVERIFY2(actual[r][c] == expected[r][c],
                     qPrintable(QStringLiteral("connection %1, end value %2: %3, expected %4")
                                    .arg(r + 1)
                                    .arg(c)
                                    .arg(QString::fromStdString(actual[r][c]),
                                         QString::fromStdString(expected[r][c]))));
}

// The model row of a point of the coordinate window's points grid (-1 when there is none).
inline int PointRow(Vnostock* v, const std::string& name) {
    return v->points.Find(name) - 1;
}

// A point's cell in the coordinate window's points grid clicked, the grid having the focus first (as
// after a click into it): the cell becomes the current one and the point's variants are listed.
inline QModelIndex ClickPointCell(Vnostock* v, const std::string& name, int column) {
    const QModelIndex cell = v->model2->index(PointRow(v, name), column);
    v->tabela2->setFocus();
    ClickCell(v->tabela2, cell);
    return cell;
}

// The variant commands of "Nesklenjenost" in the coordinate window, and the double click on its
// variants grid; the typed coordinates are 12,5/-30/4 and the double click's question is answered "Da".
enum class VariantCommand { kChoose, kMean, kWeightedMean, kTyped, kDoubleClick };

inline void RunVariantCommand(ScriptedPrompter& prompter, Vnostock* v, VariantCommand command) {
    switch (command) {
    case VariantCommand::kChoose:
        v->dvar[2]->trigger();
        break;
    case VariantCommand::kMean:
        v->mnudpovp->trigger();
        break;
    case VariantCommand::kWeightedMean:
        v->mnudutez->trigger();
        break;
    case VariantCommand::kTyped:
        prompter.inputs.push_back("12,5/-30/4");
        v->mnudvpis->trigger();
        break;
    case VariantCommand::kDoubleClick: {
        prompter.answers.push_back(kAnswerYes);
        prompter.inputs.push_back("12,5/-30/4");
        const QModelIndex cell = v->model3->index(0, 1);
        QTest::mouseDClick(v->tabela3->viewport(), Qt::LeftButton, Qt::NoModifier,
                           v->tabela3->visualRect(cell).center());
        break;
    }
    }
}

} // namespace vl::testing
