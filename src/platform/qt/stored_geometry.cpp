#include "platform/qt/stored_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "platform/qt/window_host.h"
#include "platform/settings_store.h"

namespace vl {

namespace {

QRect AvailableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

int AvailableTwips(bool vertical) {
    const QRect area = AvailableArea();
    // The size set is the inside of the window: the window manager's frame (borders of up to eight
    // pixels, a title bar of up to thirty-two) must fit as well.
    if (area.isEmpty()) return 1'000'000'000;
    const int pixels = std::max(1, vertical ? area.height() - 40 : area.width() - 16);
    auto toPixels = [vertical](double twips) { return vertical ? TwipsY(twips) : Twips(twips); };
    // Pixels per 100 inches give the ratio to better than a hundredth of a pixel per inch; the last
    // steps make sure the result converts back to no more than the area.
    const int per100Inches = toPixels(144000);
    if (per100Inches <= 0) return 1'000'000'000;
    int twips = static_cast<int>(std::floor(pixels * 144000.0 / per100Inches));
    while (twips > 1 && toPixels(twips) > pixels) --twips;
    return std::max(twips, 1);
}

int StoredWindowTwips(const SettingsStore* settings, const std::string& section, const std::string& key,
                      int defaultTwips, bool vertical, int minTwips) {
    double v = defaultTwips;
    if (settings) {
        text::NumberReadOptions o;
        o.skipInnerBlanks = false;
        v = text::RoundHalfEven(
            text::NumericValue(settings->Get(section, key, std::to_string(defaultTwips)), o), 0);
    }
    const int most = std::max(minTwips, AvailableTwips(vertical));
    if (!(v >= minTwips)) return minTwips; // NaN too
    return v >= most ? most : static_cast<int>(v);
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen) return;
    const QRect s = screen->geometry(), area = screen->availableGeometry();
    int x = s.x() + s.width() / 2 - window->width() / 2;
    int y = s.y() + s.height() / 2 - window->height() / 2;
    // Moved onto the available area (off a panel), as far as the window fits in it.
    x = std::max(area.x(), std::min(x, area.x() + area.width() - window->width()));
    y = std::max(area.y(), std::min(y, area.y() + area.height() - window->height()));
    window->move(x, y);
}

} // namespace vl
