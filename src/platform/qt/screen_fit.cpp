#include "platform/qt/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vl {

QRect FitRectToAvailableArea(const QRect& frame, const QRect& available, bool mayShrink, QSize minimum) {
    QRect r = frame;
    if (available.isEmpty()) return r;
    if (mayShrink) {
        r.setWidth(std::max(std::min(r.width(), available.width()), minimum.width()));
        r.setHeight(std::max(std::min(r.height(), available.height()), minimum.height()));
    }
    // Right and bottom edges first, so that the top-left corner stays on the screen when the
    // rectangle is larger than the area.
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

void KeepWindowInsideScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame around the client area: known once the window exists (on some systems only once it
    // has been shown with its decoration; until then the client area alone is kept inside).
    if (!window->testAttribute(Qt::WA_WState_Created)) (void)window->winId();
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const bool mayShrink = window->minimumSize() != window->maximumSize();
    const QSize minimum = window->minimumSize().grownBy(frame);
    const QRect fitted = FitRectToAvailableArea(outer, available, mayShrink, minimum);
    if (fitted == outer) return;
    const QRect client = fitted.marginsRemoved(frame);
    if (client.size() != inner.size()) window->resize(client.size());
    if (client.topLeft() != inner.topLeft()) window->move(fitted.topLeft());
}

} // namespace vl
