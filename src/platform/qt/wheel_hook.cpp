/*
 * Keeps one event filter on the application, whose guarded `form` pointer is the whole hook:
 * hooking and unhooking only reassign it, and the filter reads it as events arrive.
 */
#include "platform/qt/wheel_hook.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace vl {

namespace {
WheelHookFilter* Filter() {
    static QPointer<WheelHookFilter> filter;
    // The application owns the filter, so the guarded pointer turns null when the application is
    // destroyed; without an application callers get null.
    if (!filter && qApp) {
        filter = new WheelHookFilter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}
} // namespace

void HookMouseWheel(QWidget* form) {
    if (auto* f = Filter()) f->form = form;
}

void UnhookMouseWheel() {
    if (auto* f = Filter()) f->form = nullptr;
}

QWidget* HookedWheelWindow() {
    auto* f = Filter();
    return f ? f->form.data() : nullptr;
}

bool WheelHookFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !form) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // isAncestorOf stops at window boundaries, so a wheel over a dialog parented to the form does
    // not count.
    if (!target || (target != form && !form->isAncestorOf(target))) return false;
    auto* we = static_cast<QWheelEvent*>(event);
    // An ignored wheel event travels up to the parents and passes this filter again: one call per
    // event.
    if (haveLast_ && we->timestamp() == lastTimestamp_ && we->globalPosition() == lastPosition_ &&
        we->angleDelta() == lastDelta_ && we->timestamp() != 0)
        return false;
    // Recorded before MouseWheel runs, so a repeat arriving during that call is already
    // recognised.
    haveLast_ = true;
    lastTimestamp_ = we->timestamp();
    lastPosition_ = we->globalPosition();
    lastDelta_ = we->angleDelta();
    if (auto* w = dynamic_cast<WheelAware*>(form.data())) {
        // MouseWheel takes a reference, so it gets a local copy whose changes are dropped; a delta
        // of x 120, y 0 passes 120.
        int rotation = we->angleDelta().y();
        if (rotation == 0) rotation = we->angleDelta().x(); // a tilted wheel or a horizontal swipe
        if (rotation != 0) w->MouseWheel(rotation);
    }
    return false;
}

} // namespace vl
