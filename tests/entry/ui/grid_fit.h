#pragma once
// Fit checks of the entry windows' grids, beside the generic ones of support/text_fit.h.

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include "platform/qt/window_host.h"

namespace vl::test {

// Header sections whose caption is wider than the section (hidden groups, narrowed to a sliver, are
// left out).
inline QStringList CutHeaderTexts(QTableView* grid) {
    QStringList cut;
    QHeaderView* h = grid->horizontalHeader();
    const QFontMetrics fm(h->font());
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) <= Twips(30)) continue;
        const QString t = grid->model()->headerData(c, Qt::Horizontal).toString();
        const int need = fm.horizontalAdvance(t) + margin;
        if (need > h->sectionSize(c))
            cut << QStringLiteral("column %1 '%2' needs %3 px, has %4 px")
                       .arg(c)
                       .arg(t)
                       .arg(need)
                       .arg(h->sectionSize(c));
    }
    QHeaderView* v = grid->verticalHeader();
    if (v->isHidden()) return cut;
    const QString last = grid->model()->headerData(grid->model()->rowCount() - 1, Qt::Vertical).toString();
    const int need = QFontMetrics(v->font()).horizontalAdvance(last);
    if (need > v->width())
        cut << QStringLiteral("row header '%1' needs %2 px, has %3 px").arg(last).arg(need).arg(v->width());
    return cut;
}

// Cells of the first `rows` rows whose text is wider than their column (slivers left out).
inline QStringList CutCells(QTableView* grid, int rows) {
    QStringList cut;
    const QFontMetrics fm(grid->font());
    for (int r = 0; r < std::min(rows, grid->model()->rowCount()); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->columnWidth(c) <= Twips(30)) continue;
            const QString t = grid->model()->index(r, c).data().toString();
            const int need = fm.horizontalAdvance(t) + 6;
            if (need > grid->columnWidth(c))
                cut << QStringLiteral("%1 cell %2,%3 '%4' needs %5 px, has %6 px")
                           .arg(grid->objectName())
                           .arg(r + 1)
                           .arg(c)
                           .arg(t)
                           .arg(need)
                           .arg(grid->columnWidth(c));
        }
    return cut;
}

} // namespace vl::test
