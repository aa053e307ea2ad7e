#pragma once
// The one application font. The windows are laid out in twips, sizes that were made for a narrow
// dialog font with Arial's metrics; Debian's default sans font is much wider and cuts labels and
// numbers off. "Liberation Sans" (package fonts-liberation2) has Arial's metrics, and drawings that
// name "Arial" reach the same font through fontconfig.

#include <QFont>

namespace vl {

inline constexpr const char* kApplicationFontFamily = "Liberation Sans";
inline constexpr double kApplicationFontPointSize = 8;

// The application font: Liberation Sans at the windows' point size; where it is not installed,
// the system's sans font at that size.
QFont ApplicationFont();

// Makes ApplicationFont() the font of every window (start-up calls this once, before any window).
void SetApplicationFont();

} // namespace vl
