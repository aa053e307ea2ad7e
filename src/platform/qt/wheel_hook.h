#pragma once
// The mouse wheel of the active window: a window with a `MouseWheel` operation hooks itself on
// activation and unhooks on deactivation; an application event filter then calls its MouseWheel with
// the signed wheel distance (120 per notch, positive away from the user) for every wheel event
// aimed at that window. The event is not consumed: it gets its ordinary processing afterwards.
// One window is hooked at a time.

#include <QCloseEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

namespace vl {

// Implemented by the windows that take part (drawing windows, entry grids, correction window...).
class WheelAware {
  public:
    virtual ~WheelAware() = default;
    virtual void MouseWheel(int& Rotation) = 0;
};

// Installs the hook on `form` (which must be a WheelAware widget); replaces any hook before it.
void HookMouseWheel(QWidget* form);
// Forgets the hooked window; harmless when nothing is hooked.
void UnhookMouseWheel();
// The hooked window, or null.
QWidget* HookedWheelWindow();

// The close of a wheel-aware window: unless it is closing already, `unload()` (its Form_Unload)
// decides; a window that closes gives up the wheel.
template <class Unload> void CloseWheelWindow(QWidget* form, QCloseEvent* event, bool& closing, Unload&& unload) {
    if (closing || unload()) {
        closing = true;
        if (HookedWheelWindow() == form) UnhookMouseWheel();
        event->accept();
    } else {
        event->ignore();
    }
}

class WheelHookFilter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPointer<QWidget> form;

  private:
    quint64 lastTimestamp_ = 0;
    QPointF lastPosition_;
    QPoint lastDelta_;
    bool haveLast_ = false;
};

} // namespace vl
