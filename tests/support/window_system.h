// What a user does through the window system, for the window tests that run on the offscreen
// platform and on an X server with a window manager (tests/support/on_x_server): moving to a window,
// waiting until the window system has settled, answering the real boxes the program opens. On a
// window manager the focus moves some milliseconds after a request, so every step waits for it.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <vector>

#include "platform/qt/ibox.h"
#include "platform/qt/window_host.h"

namespace vl::testing {

// Counts the window system's activation reports, to know when it has settled.
struct ActivationReports : QObject {
    int count = 0;
    ActivationReports() { qApp->installEventFilter(this); }
    ~ActivationReports() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow())
            ++count;
        return false;
    }
};

// Lets the window system deliver what it still holds: returns once no activation has been reported
// for a while.
inline void Settle() {
    ActivationReports reports;
    QElapsedTimer quiet, all;
    quiet.start();
    all.start();
    int seen = 0;
    while (quiet.elapsed() < 400 && all.elapsed() < 5000) {
        QTest::qWait(20);
        if (reports.count != seen) {
            seen = reports.count;
            quiet.restart();
        }
    }
}

// After a box closes, a window manager gives the focus back to the window under it; the offscreen
// platform gives it to no window, so the test does what the window manager does.
inline void FocusComesBack(QWidget* w) {
    if (!w->isActiveWindow()) w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    Settle();
}

// Makes `w` the active window as the user does (a click on it): through the window system.
inline bool UserActivates(QWidget* w) {
    w->activateWindow();
    const bool active = QTest::qWaitForWindowActive(w);
    Settle();
    return active && w->isActiveWindow();
}

// The window system asks to close `w` without making it active first, as a task bar's "Close" or a
// window list does: the close event Qt delivers for such a request (spontaneous), sent to the window,
// which Qt hides when it accepts, and deletes where the window asks for that (WA_DeleteOnClose).
inline void WindowSystemCloses(QWidget* w) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(w, &close); // sendEvent would make it the program's own
    if (!close.isAccepted()) return;
    if (w->isVisible()) w->hide();
    if (w->testAttribute(Qt::WA_DeleteOnClose)) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->deleteLater();
    }
}

// The window manager keeps every window the program asks for while this lives (a minimised window it
// does not raise, one that takes no focus): the program's requests reach no window system, on every
// platform. A window shown for the first time is mapped all the same.
struct KeptRequests {
    std::vector<QPointer<QWidget>> asked;
    KeptRequests() {
        WindowHost::SetRequester([this](QWidget* w) { asked.push_back(w); });
    }
    ~KeptRequests() { WindowHost::SetRequester(nullptr); }
    KeptRequests(const KeptRequests&) = delete;
    KeptRequests& operator=(const KeptRequests&) = delete;
};

// Answers the next modal box once it is open: the input box with `text`; a message box with the
// button captioned `text`, or with OK when `text` is empty; a colour dialog with the colour it shows.
inline void AnswerNextBox(const QString& text) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        if (auto* box = qobject_cast<Ibox*>(m)) {
            box->Text1->setText(text);
            box->Command1->click();
        } else if (auto* msg = qobject_cast<QMessageBox*>(m)) {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* b : msg->buttons())
                if (!text.isEmpty() && b->text() == text) button = b;
            if (button)
                button->click();
            else
                msg->accept();
        } else if (auto* colours = qobject_cast<QColorDialog*>(m)) {
            colours->accept();
        } else {
            return;
        }
        timer->deleteLater();
        timer->stop();
    });
    timer->start();
}

} // namespace vl::testing
