// Cells of the entry windows' grids clicked as the user clicks them.
#pragma once

#include <QModelIndex>
#include <QTableView>
#include <QtTest>
#include <string>

#include "entry/ui/vnostock.h"
#include "platform/scripted.h"

namespace vl::testing {

// Scrolled into view, then the left button on the cell's middle.
inline void ClickCell(QTableView* t, const QModelIndex& idx) {
    t->scrollTo(idx);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(idx).center());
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
