#pragma once
// The view SVG's head and page furniture, in page millimetres from the sheet's top-left corner:
// the title, the ruler and the compass stacked downwards by the furniture offset.

#include <string>
#include <string_view>

#include "views/output/canvas.h"

namespace vl {

// The XML declaration and the svg start tag: the sheet of `pageWmm` x `pageHmm` millimetres as the
// view box, shown `widthPx` x `heightPx` pixels large.
void AppendSvgHead(std::string& out, int pageWmm, int pageHmm, double widthPx, double heightPx);
inline constexpr std::string_view kSvgTail = "</svg>\r\n";

// Title at x 10; a size above 10 points moves it (and what follows) down by the excess. The
// offset grows by the title's room.
void AppendSvgTitle(std::string& out, double& offset, std::string_view utf8Title, double size, Rgb colour);
// Ruler of type 1 (ticks and bar) or 2 (alternate filled blocks) from x 10; fewer than one segment
// draws only the end ticks (and the bar); the label reads the length and the unit name. False when
// the length on paper is not finite (nothing written). The offset grows by 10.
bool AppendSvgRuler(std::string& out, double& offset, int type, int segments, double rulerlength, double scale,
                    double unitfactor, std::string_view unitname, double labelSize, Rgb colour);
// Compass ring round (20, offset + 20) and the needle of the type, turned by `obrat` degrees.
void AppendSvgCompass(std::string& out, double offset, int type, double obrat, Rgb colour);

// The profile's view direction and tilt in place of the compass: "Smer pogleda: " with the whole
// part of 360 - obrat at y = offset + 15 and "Naklon pogleda: " with the whole part of the tilt at
// offset + 25, at x 10, in the ruler label's size.
void AppendSvgViewDirection(std::string& out, double offset, double obrat, double tilt, double labelSize, Rgb colour);

} // namespace vl
