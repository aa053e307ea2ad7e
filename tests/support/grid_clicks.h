// Cells of the entry windows' grids clicked as the user clicks them.
#pragma once

#include <QModelIndex>
#include <QTableView>
#include <QtTest>
#include <string>

#include "entry/ui/vnostock.h"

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

} // namespace vl::testing
