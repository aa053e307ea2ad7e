#include "platform/qt/window_host.h"

#include "platform/qt/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vl {

namespace {
double DpiX() {
    static double dpi = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        double d = s ? s->logicalDotsPerInchX() : 96.0;
        return d > 0 ? d : 96.0;
    }();
    return dpi;
}
double DpiY() {
    static double dpi = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        double d = s ? s->logicalDotsPerInchY() : 96.0;
        return d > 0 ? d : 96.0;
    }();
    return dpi;
}
} // namespace

int Twips(double twips) {
    return static_cast<int>(std::lround(twips * DpiX() / 1440.0));
}
int TwipsY(double twips) {
    return static_cast<int>(std::lround(twips * DpiY() / 1440.0));
}
double PixelsToTwips(int pixels) {
    return pixels * 1440.0 / DpiX();
}

QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(Twips(left), TwipsY(top), Twips(width), TwipsY(height));
}

void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
    if (w) w->setGeometry(TwipsRect(left, top, width, height));
}

void ActivatedWindow::RunActivation() {
    if (running_) return;
    running_ = true;
    try {
        Form_Activate();
    } catch (...) {
        // A failing request ends its own activation only; the window stays usable.
    }
    running_ = false;
}

void ActivatedWindow::HandleActivationChange(bool active) {
    if (!active) {
        hostRan_ = false;
        Form_Deactivate();
        return;
    }
    if (hostRan_) {
        hostRan_ = false; // this activation is the one WindowHost::show has served already
        return;
    }
    RunActivation();
}

void WindowHost::show(QWidget* window) {
    if (!window) return;
    auto* a = dynamic_cast<ActivatedWindow*>(window);
    bool wasActive = window->isActiveWindow();
    // The designed geometry is checked against the screen once, before the first showing.
    if (window->isWindow() && !window->property("vlScreenFitted").toBool()) {
        window->setProperty("vlScreenFitted", true);
        KeepWindowInsideScreen(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (!a) return;
    // When the system activation has already arrived during show(), the handler ran from it.
    if (!wasActive && window->isActiveWindow() && !a->hostRan_) {
        // Activated synchronously: HandleActivationChange has run the handler.
        return;
    }
    a->hostRan_ = !window->isActiveWindow();
    a->RunActivation();
}

} // namespace vl
