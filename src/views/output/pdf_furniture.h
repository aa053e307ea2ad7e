#pragma once
// The page furniture of the view PDFs, at fixed places from the page's top-left corner in PDF
// points: the title, the ruler and the compass, and the millimetre grid beneath everything. Each
// appends its operator lines to `out`. `pageHeight` is the page's height in points (595, 842 or
// 1190); every y is the page height minus a distance from the top edge.

#include <string>
#include <string_view>

#include "views/output/canvas.h"

namespace vl {

inline constexpr double kPdfGridPointsPerMm = 1190.0 / 420.0;

// Title at (15, H - 35), in the title's size and colour.
void AppendPdfTitle(std::string& out, double pageHeight, std::string_view utf8Title, double sizePt, Rgb colour);

// Ruler of `rulerlength` program units at 1:scale, from x = 15 at y0 = H - 57: type 1 a line with
// end ticks and `segments` - 1 inner ticks, type 2 a frame with alternate filled blocks. Fewer
// than one segment draws the bar and the label only. The label reads the length and the unit name.
// False when the length on paper is not a finite number (unit factor or scale not positive).
bool AppendPdfRuler(std::string& out, double pageHeight, int type, int segments, double rulerlength, double scale,
                    double unitfactor, std::string_view unitname, Rgb colour);

// Compass circle round (43.935, H - 101.75) and, by type, the needle with its dot (1), the arrowed
// diameter (2) or the half-filled arrowhead (3) around (44, H - 102), pointing north at a rotation
// of `obrat` degrees clockwise from up.
void AppendPdfCompass(std::string& out, double pageHeight, int type, double obrat, Rgb colour);

// The profile's view direction and tilt in place of the compass: "Smer pogleda: " with the whole
// part of 360 - obrat at (15, H - 82) and "Naklon pogleda: " with the whole part of the tilt at
// (15, H - 96), each followed by the degree sign, in 8-point type.
void AppendPdfViewDirection(std::string& out, double pageHeight, double obrat, double tilt, Rgb colour);

// The whole degrees the view-direction texts show: the largest whole number not above 360 - obrat,
// and not above the tilt.
double ViewDirectionDegrees(double obrat);
double ViewTiltDegrees(double tilt);

// Millimetre grid of a page `widthMm` x `heightMm`: vertical then horizontal light-grey lines from
// 1 mm off the page edge every `stepMm` (held to 1..210) millimetres. Each line is handed to
// `line` as one piece.
template <typename Sink>
void AppendPdfMillimetreGrid(double widthMm, double heightMm, double stepMm, Sink&& line);

// One grid line from (x1, y1) to (x2, y2) in points.
std::string PdfGridLine(double x1, double y1, double x2, double y2);

template <typename Sink>
void AppendPdfMillimetreGrid(double widthMm, double heightMm, double stepMm, Sink&& line) {
    const double s = !(stepMm >= 1) ? 1 : stepMm > 210 ? 210 : stepMm;
    const double k = kPdfGridPointsPerMm;
    for (int i = 0;; ++i) {
        const double x = 1 + i * s;
        if (x > widthMm) break;
        line(PdfGridLine(k * x, k * heightMm, k * x, 0));
    }
    for (int i = 0;; ++i) {
        const double y = 1 + i * s;
        if (y > heightMm) break;
        line(PdfGridLine(0, k * y, k * widthMm, k * y));
    }
}

} // namespace vl
