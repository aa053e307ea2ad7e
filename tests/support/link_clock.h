// The views' link timers (a driver shows its follower at its next tick, every 350 ms) on a test's own
// clock: on the real clock a tick falls wherever a slower or busier run puts it, so a test that must
// have the link show a window at a given point of the user's gesture ticks it there itself.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace vl::testing {

inline constexpr int kLinkTickNever = 24 * 3600 * 1000;

// The timer goes on running as the view has it, but its next tick is a day away.
inline void KeepOffTheRealClock(QTimer* t) {
    if (t && t->interval() != kLinkTickNever) t->setInterval(kLinkTickNever);
}

// The timer's tick, now (where the view has it running); then it is kept off the real clock again.
// True when it ticked.
inline bool TickNow(QTimer* t) {
    if (!t || !t->isActive()) return false;
    bool fired = false;
    const QMetaObject::Connection once = QObject::connect(t, &QTimer::timeout, t, [t, &fired] {
        fired = true;
        t->setInterval(kLinkTickNever);
    });
    t->setInterval(0);
    // A timer of no interval is due at the next pass of the event loop: a few passes, each of which
    // may be taken by other events first.
    for (int i = 0; i < 100 && !fired; ++i) QCoreApplication::processEvents();
    QObject::disconnect(once);
    t->setInterval(kLinkTickNever);
    return fired;
}

} // namespace vl::testing
