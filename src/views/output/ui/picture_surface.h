#pragma once
// The drawing area of a view window: shows the window's back-buffer picture as it stands; the window
// repaints the picture and calls update().

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/qt/window_host.h"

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

} // namespace vl
