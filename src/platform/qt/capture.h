#pragma once
// Window capture and colour conversion.

#include <QPixmap>
#include <cstdint>

class QWidget;

namespace vl {

// The window's whole client area as the screen shows it, in pixels (device pixels at ratio 1).
QPixmap CaptureFormClient(QWidget* window);

// A toolkit colour (RGB with red in the lowest byte, or a system-colour reference: highest bit set
// and the system colour's index in the lowest byte) to a plain RGB value with red in the lowest
// byte; -1 when the colour cannot be translated. System colours come from the application palette.
// `palette` is accepted for the callers' sake; only the default palette (0) exists here.
void OleColorToRgb(std::int32_t colour, std::int32_t palette, std::int32_t& rgb);
std::int32_t OleColorToRgb(std::int32_t colour);

} // namespace vl
