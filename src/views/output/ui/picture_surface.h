#pragma once
// The drawing area of a view window: shows the window's back-buffer picture as it stands; the window
// repaints the picture and calls update().

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace vl {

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
