/*
 * Opens the reference windows by name, reusing one that is already visible; the names must equal
 * the object names set in the constructors, or each call would create another window.
 */
#include "help/ui/reference_windows.h"

#include <QApplication>

#include "help/ui/help.h"
#include "help/ui/kontrole.h"
#include "help/ui/predstavitev.h"
#include "platform/qt/window_host.h"

namespace vl {

// A new window has no parent and is not yet shown; it frees itself on close. An unknown name gives
// null.
QWidget* FindOrCreateReferenceWindow(Workspace& ws, const std::string& name) {
    const QString objectName = QString::fromStdString(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible() && // a closed one waits for its deletion
            (qobject_cast<Help*>(w) || qobject_cast<Kontrole*>(w) || qobject_cast<Predstavitev*>(w)))
            return w;
    if (name == "help") return new Help(ws);
    if (name == "kontrole") return new Kontrole(ws);
    if (name == "predstavitev") return new Predstavitev(ws);
    return nullptr;
}

QWidget* ShowReferenceWindow(Workspace& ws, const std::string& name) {
    QWidget* w = FindOrCreateReferenceWindow(ws, name);
    if (w) WindowHost::show(w);
    return w;
}

} // namespace vl
