#pragma once
// A checkable item of a drawing window's display menu ("Pogled"), bound to one of the display
// checks: it starts from the check's value; a toggle stores the new value and reports the flag.

#include <QAction>
#include <QMenu>
#include <functional>
#include <map>
#include <string>

#include "views/plan/plan_view.h"

namespace vl {

inline QAction* AddViewCheck(QMenu* menu, QObject* owner, PlanChecks& checks,
                             std::map<std::string, QAction*>& items, const char* name, const char* caption,
                             bool PlanChecks::*flag, std::function<void(bool PlanChecks::*)> changed) {
    auto* a = new QAction(QString::fromUtf8(caption), owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(checks.*flag);
    menu->addAction(a);
    items[name] = a;
    QObject::connect(a, &QAction::toggled, owner, [&checks, flag, changed](bool on) {
        checks.*flag = on;
        changed(flag);
    });
    return a;
}

} // namespace vl
