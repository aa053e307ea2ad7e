#pragma once
// The drawing area of a view window: shows the window's back-buffer picture as it stands; the window
// repaints the picture and calls update().

#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QWidget>

#include "platform/qt/window_host.h"
#include "views/output/ui/menu_bar_keys.h"

namespace vl {

// The size of a drawing area in twips, and the twips per pixel it was measured with.
struct TwipsSize {
    double tppx = 15, tppy = 15, width = 0, height = 0;
};
inline TwipsSize SizeInTwips(const QWidget* w) {
    TwipsSize t;
    t.tppx = t.tppy = PixelsToTwips(1);
    t.width = w->width() * t.tppx;
    t.height = w->height() * t.tppy;
    return t;
}

class PictureSurface : public QWidget {
  public:
    PictureSurface(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
    }

  private:
    const QImage& picture_;
};

// The drawing area of a view that is steered by keys, mouse and wheel: the picture with the owner's
// overlay (`PaintPath`) over it; events go to the owner's handlers with positions in twips, buttons
// as 1 left, 2 right, 4 middle and modifiers as a mask (1 Shift, 2 Ctrl, 4 Alt). Tab steps the
// owner's selection and never moves the focus. While the owner's menu bar has the keys instead, it
// shows which menu has them.
template <class Owner>
class ViewSurface : public PictureSurface {
  public:
    ViewSurface(Owner& owner, const QImage& picture) : PictureSurface(picture, &owner), owner_(owner) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        ShowKeyboardModeOf(owner.menuBar());
    }
    static int Mask(Qt::KeyboardModifiers m) {
        return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
    }
    static int Button(Qt::MouseButton b) {
        return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
    }
    static int Buttons(Qt::MouseButtons b) {
        return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        PictureSurface::paintEvent(e);
        QPainter p(this);
        owner_.PaintPath(p);
    }
    bool focusNextPrevChild(bool) override { return false; }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate && window()->focusWidget() != this) {
            // The picture takes the keys again whenever its window becomes active. When the menu bar's
            // keyboard mode (Alt pressed alone, a menu closed with Escape) is ended by another window's
            // activation, Qt leaves the window's focus on the menu bar, and every arrow would go there.
            setFocus(Qt::ActiveWindowFocusReason);
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                owner_.Form_KeyDown(Qt::Key_Tab, Mask(k->modifiers()) | (k->key() == Qt::Key_Backtab ? 1 : 0));
                return true;
            }
        }
        return PictureSurface::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override { owner_.Form_KeyDown(e->key(), Mask(e->modifiers())); }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (!e->isAutoRepeat()) owner_.Form_KeyUp();
    }
    void mousePressEvent(QMouseEvent* e) override {
        owner_.Form_MouseDown(Button(e->button()), Tx(e->position().x()), Ty(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        owner_.Form_MouseMove(Buttons(e->buttons()), Mask(e->modifiers()), Tx(e->position().x()),
                              Ty(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        owner_.Form_MouseUp(Button(e->button()), Tx(e->position().x()), Ty(e->position().y()));
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { owner_.Form_DblClick(); }
    void wheelEvent(QWheelEvent* e) override {
        owner_.MouseWheel(e->angleDelta().y());
        e->accept();
    }

  private:
    double Tx(double px) const { return px * owner_.view.tppx; }
    double Ty(double px) const { return px * owner_.view.tppy; }
    Owner& owner_;
};

} // namespace vl
