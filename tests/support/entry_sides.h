// The two entry windows as the window tests drive them: the main window's item that opens each, its
// registered name and open state, and how a shot's note is typed and committed in it.
#pragma once

#include <QAction>
#include <QString>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"

namespace vl::testing {

struct EntrySide {
    const char* item;
    const char* window;
    EntryWindowState Workspace::*state;
    std::function<void(QWidget*, int, const QString&)> typeNote;
    std::function<void(QWidget*)> commit;
};

inline void TypeText(QWidget* w, const QString& text) {
    for (QChar ch : text) QTest::keyClick(w, ch.toLatin1());
}

inline const EntrySide kShots{"objvnos", "vnos", &Workspace::shotEntry,
                              [](QWidget* w, int row, const QString& text) {
                                  auto* v = qobject_cast<Vnos*>(w);
                                  v->tabela->setFocus();
                                  v->SetCurrentCell(row, v->grid.map.red[entry::kNote]);
                                  TypeText(v->tabela, text);
                              },
                              [](QWidget* w) { qobject_cast<Vnos*>(w)->zakljucivnos->trigger(); }};
inline const EntrySide kCoordinates{"mnutocke", "vnostock", &Workspace::coordEntry,
                                    [](QWidget* w, int row, const QString& text) {
                                        auto* v = qobject_cast<Vnostock*>(w);
                                        v->tabela->setFocus();
                                        v->SetCurrentCell(row, v->red[entry::kCNote]);
                                        TypeText(v->tabela, text);
                                    },
                                    [](QWidget* w) { qobject_cast<Vnostock*>(w)->zakljucivnos->trigger(); }};

} // namespace vl::testing
