#pragma once
// Windows inside the screen: a window whose designed position or size reaches beyond the screen's
// available area (the desktop less its panels) is moved inside it and, when the window may be
// resized, shrunk to it. WindowHost::show applies it to every window before its first showing.

#include <QRect>
#include <QSize>

class QWidget;

namespace vl {

// `frame` (a window's outer rectangle) inside `available`: when `mayShrink`, first made no larger
// than the available size (never below `minimum`), then moved by the least amount that brings it
// inside (its top-left corner wins where it still cannot fit).
QRect FitRectToAvailableArea(const QRect& frame, const QRect& available, bool mayShrink, QSize minimum = {});

// Applies the rule to a top-level window on the screen it opens on: a window whose minimum and
// maximum sizes differ is shrunk where needed; a fixed-size one is only moved. A window that fits
// is left exactly where it is (the system's placement of a window never moved stays untouched).
void KeepWindowInsideScreen(QWidget* window);

} // namespace vl
