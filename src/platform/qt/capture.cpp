/*
 * Captures a window as a picture at its logical size, and turns 32-bit colour values into plain
 * RGB; the two jobs share no state. A colour's top byte picks its path: zero passes through, 0x80
 * is looked up as a system colour in the application's palette, and anything else gives -1. The
 * palette is read on each lookup, so the answer follows the palette in force at that moment.
 */
#include "platform/qt/capture.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vl {

QPixmap CaptureFormClient(QWidget* window) {
    if (!window) return {};
    QPixmap p = window->grab();
    // On a scaled screen the grab holds more pixels than the window's size: at ratio 2, a 400x300
    // window gives 800x600, which is scaled back to 400x300 below.
    p.setDevicePixelRatio(1.0);
    QSize size = window->size(); // client area in pixels, whatever the screen's scaling
    if (p.size() != size && !size.isEmpty())
        p = p.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return p;
}

namespace {

// Leaves `out` untouched and returns false for an index without a case, such as 25 or 31.
bool SystemColour(int index, QColor& out) {
    const QPalette pal = QApplication::palette();
    using R = QPalette::ColorRole;
    auto role = [&](R r, QPalette::ColorGroup g = QPalette::Active) {
        out = pal.color(g, r);
        return true;
    };
    switch (index) {
    case 0:
        return role(R::Mid); // scroll bar
    case 1:
        return role(R::Window); // desktop
    case 2:
        return role(R::Highlight); // active caption
    case 3:
        return role(R::Mid, QPalette::Inactive);
    case 4:
        return role(R::Window); // menu
    case 5:
        return role(R::Base); // window background
    case 6:
        return role(R::Shadow); // window frame
    case 7:
        return role(R::WindowText); // menu text
    case 8:
        return role(R::Text); // window text
    case 9:
        return role(R::HighlightedText); // caption text
    case 10:
        return role(R::Window); // active border
    case 11:
        return role(R::Window, QPalette::Inactive);
    case 12:
        return role(R::Dark); // application workspace
    case 13:
        return role(R::Highlight);
    case 14:
        return role(R::HighlightedText);
    case 15:
        return role(R::Button); // button face
    case 16:
        return role(R::Dark); // button shadow
    case 17:
        return role(R::PlaceholderText); // grey text
    case 18:
        return role(R::ButtonText);
    case 19:
        return role(R::WindowText, QPalette::Inactive);
    case 20:
        return role(R::Light); // button highlight
    case 21:
        return role(R::Shadow); // 3-D dark shadow
    case 22:
        return role(R::Midlight); // 3-D light
    case 23:
        return role(R::ToolTipText);
    case 24:
        return role(R::ToolTipBase);
    case 26:
        return role(R::Link); // hot-tracked item
    case 27:
        return role(R::Highlight); // caption gradients
    case 28:
        return role(R::Mid, QPalette::Inactive);
    case 29:
        return role(R::Highlight); // menu highlight
    case 30:
        return role(R::Window); // menu bar
    default:
        return false;
    }
}

} // namespace

void OleColorToRgb(std::int32_t colour, std::int32_t, std::int32_t& rgb) {
    std::uint32_t c = static_cast<std::uint32_t>(colour);
    std::uint32_t kind = c >> 24;
    if (kind == 0) {
        rgb = static_cast<std::int32_t>(c);
        return;
    }
    QColor q;
    // The two middle bytes must be zero: 0x8000000F gives index 15, the button face, while
    // 0x80000115 is refused.
    if (kind == 0x80 && (c & 0x00FFFF00u) == 0 && SystemColour(static_cast<int>(c & 0xFF), q)) {
        // Red goes in the lowest byte: red 240, green 16, blue 0 gives 0x0010F0.
        rgb = static_cast<std::int32_t>(static_cast<std::uint32_t>(q.red()) |
                                        (static_cast<std::uint32_t>(q.green()) << 8) |
                                        (static_cast<std::uint32_t>(q.blue()) << 16));
        return;
    }
    // A converted colour has a zero top byte, so -1 cannot be mistaken for one.
    rgb = -1;
}

std::int32_t OleColorToRgb(std::int32_t colour) {
    std::int32_t rgb = -1;
    OleColorToRgb(colour, 0, rgb);
    return rgb;
}

} // namespace vl
