/*
 * Turns furniture settings into PDF operator text. The helper Lines wraps the string being
 * written: it puts number operands before their operator and remembers in ok whether one could not
 * be written. Because y runs upwards, places are given as H minus a distance from the top edge.
 * The ruler alone reads ok: it builds a separate piece and appends it whole or not at all, while
 * the title, compass and view direction append straight to the caller's string.
 */
#include "views/output/pdf_furniture.h"

#include <cmath>

#include "core/text/number.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_canvas.h"

namespace vl {

namespace {

constexpr double kPi = 3.14159265358979;

double Rad(double degrees) {
    return degrees * kPi / 180;
}

struct Lines {
    std::string& out;
    bool ok = true;
    void Line(std::string_view s) { AppendPdfLine(out, s); }
    // Operands in PDF number form, then the operator.
    void Op(std::initializer_list<double> operands, std::string_view op) {
        for (double v : operands) {
            // One number that cannot be written clears ok for good, yet the loop runs on, so a
            // caller needs to test ok only once, after its last operator.
            if (!text::AppendPdfNumber(out, v)) ok = false;
            out += ' ';
        }
        AppendPdfLine(out, op);
    }
    void Fixed3(std::initializer_list<double> operands, std::string_view op) {
        for (double v : operands) {
            out += text::FixedNumber(v, 3);
            out += ' ';
        }
        AppendPdfLine(out, op);
    }
    // The fixed part is the unit matrix, so text stands upright and unscaled, with its baseline
    // starting at (x, y).
    void TextMatrix(double x, double y) {
        out += "1.000 0.000 0.000 1.000 ";
        Op({x, y}, "Tm");
    }
};

} // namespace

void AppendPdfTitle(std::string& out, double H, std::string_view utf8Title, double sizePt, Rgb colour) {
    Lines l{out};
    l.Line("BT");
    l.TextMatrix(15, H - 35);
    out += "/F1 ";
    l.Op({sizePt}, "Tf");
    AppendPdfColour(out, colour, "rg");
    // PdfStringText returns the text without its enclosing parentheses and escapes those inside
    // it, so the outer pair is written here and with the operator.
    out += '(';
    out += PdfStringText(utf8Title);
    l.Line(")Tj");
    l.Line("ET");
}

bool AppendPdfRuler(std::string& out, double H, int type, int n, double rulerlength, double scale, double unitfactor,
                    std::string_view unitname, Rgb colour) {
    // 1000 / (scale / unitfactor) is the paper millimetres for one unit: at 1:500 with factor 1 it
    // is 2, so a ruler of 10 units is 20 mm long before the conversion to points.
    const double L = (kPdfPointsPerMm * rulerlength) * (1000 / (scale / unitfactor));
    // The negated comparisons also refuse NaN, which a plain <= 0 test would let through.
    if (!(unitfactor > 0) || !(scale > 0) || !std::isfinite(L)) return false;
    std::string piece;
    Lines l{piece};
    const double y0 = H - 57, X = 15 + L;
    // End of segment j: with L = 100 and n = 4, x(1) is 40 and x(4) is 115, the bar's end. For n
    // below 1 neither loop runs, so the division by n is never reached.
    auto x = [&](int j) { return 15 + (L * j) / n; };
    if (type == 1) {
        for (int j = 1; j <= n - 1; ++j) {
            AppendPdfColour(piece, colour, "RG");
            l.Line("0.216 w");
            l.Line("[ ] 0 d");
            l.Op({x(j), y0}, "m");
            l.Op({x(j), y0 + 5}, "l");
            l.Line("s");
        }
    } else {
        // Every second segment is filled, starting with the first: n = 5 fills 1, 3 and 5. The
        // blocks hang from y0 down to y0 - 5, inside the frame stroked below.
        for (int j = 1; j <= n; j += 2) {
            AppendPdfColour(piece, colour, "RG");
            l.Line("0.000 w");
            l.Line("[ ] 0 d");
            l.Line("0 j");
            l.Line("0 j");
            AppendPdfColour(piece, colour, "rg");
            l.Op({x(j - 1), y0}, "m");
            l.Op({x(j), y0}, "l");
            l.Op({x(j), y0 - 5}, "l");
            l.Op({x(j - 1), y0 - 5}, "l");
            l.Op({x(j - 1), y0}, "l");
            l.Line("h");
            l.Line("f*");
        }
    }
    AppendPdfColour(piece, colour, "RG");
    l.Line("1 w");
    l.Line("[ ] 0 d");
    if (type == 1) {
        l.Op({15, y0}, "m");
        l.Op({15, y0 - 5}, "l");
    } else {
        l.Op({15, y0 - 5}, "m");
    }
    l.Op({15, y0 + 5}, "l");
    l.Op({15, y0}, "l");
    l.Op({X, y0}, "l");
    l.Op({X, y0 + 5}, "l");
    l.Op({X, y0 - 5}, "l");
    // The operator s closes the path before stroking. Type 1 returns to the bar first, so the
    // closing line only retraces it; type 2 ends at y0 - 5, where it also began, so the closing
    // line becomes the frame's lower edge.
    if (type == 1) l.Op({X, y0}, "l");
    l.Line("s");
    l.Line("BT");
    l.TextMatrix(16, H - 51);
    l.Line("/F1 8. Tf");
    AppendPdfColour(piece, colour, "rg");
    piece += '(';
    piece += PdfStringText(text::PlainNumber(rulerlength) + " " + std::string(unitname));
    l.Line(")Tj");
    l.Line("ET");
    if (!l.ok) return false;
    out += piece;
    return true;
}

void AppendPdfCompass(std::string& out, double H, int type, double o, Rgb colour) {
    Lines l{out};
    const double yc = H - 102;
    // The circle: radius 29.055 round (43.935, H - 101.75), counter-clockwise from the top.
    const double cx = 43.935, cy = H - 101.75, r = 29.055, k = 16.003;
    AppendPdfColour(out, colour, "RG");
    l.Line("0.5 w");
    l.Line("[ ] 0 d");
    l.Line("0 J");
    l.Line("0 j");
    l.Line("0.000 0.000 0.000 rg");
    l.Fixed3({cx, cy + r}, "m");
    // Control points lie k from the arc ends; k / r is about 0.551, close to the ratio that makes
    // a cubic quarter arc look round.
    l.Fixed3({cx - k, cy + r, cx - r, cy + k, cx - r, cy}, "c");
    l.Fixed3({cx - r, cy - k, cx - k, cy - r, cx, cy - r}, "c");
    l.Fixed3({cx + k, cy - r, cx + r, cy - k, cx + r, cy}, "c");
    l.Fixed3({cx + r, cy + k, cx + k, cy + r, cx, cy + r}, "c");
    l.Line("h");
    l.Line("s");
    if (type == 1) {
        // These angles reduce to 44 + 28.4 sin(o) and yc + 28.4 cos(o): o = 0 points straight up,
        // o = 90 gives (72.4, yc), to the right.
        const double xt = 44 - 28.4 * std::cos(Rad(270 - o)), yt = yc - 28.4 * std::sin(Rad(270 + o));
        AppendPdfColour(out, colour, "RG");
        l.Line("0.5 w");
        l.Line("[ ] 0 d");
        l.Op({44, yc}, "m");
        l.Op({xt, yt}, "l");
        l.Line("s");
        l.Line("0.000 0.000 0.000 RG");
        l.Line("0.000 w");
        l.Line("[ ] 0 d");
        l.Line("1. 0. 0. rg");
        // Replaces the red set just before, so the dot is filled in the compass colour.
        AppendPdfColour(out, colour, "rg");
        const double dr = 1.44, dk = 0.72;
        l.Op({xt, yt + dr}, "m");
        l.Op({xt + dk, yt + dr, xt + dr, yt + dk, xt + dr, yt}, "c");
        l.Op({xt + dr, yt - dk, xt + dk, yt - dr, xt, yt - dr}, "c");
        l.Op({xt - dk, yt - dr, xt - dr, yt - dk, xt - dr, yt}, "c");
        l.Op({xt - dr, yt + dk, xt - dk, yt + dr, xt, yt + dr}, "c");
        l.Line("h");
        l.Line("f*");
    } else if (type == 2) {
        // (xa, ya) is the south end, diametrically opposite the north tip (xt, yt).
        const double xa = 44 - 28.4 * std::cos(Rad(90 - o)), ya = yc - 28.4 * std::sin(Rad(o + 90));
        const double xt = 44 - 28.4 * std::cos(Rad(270 - o)), yt = yc - 28.4 * std::sin(Rad(o + 270));
        AppendPdfColour(out, colour, "RG");
        l.Line("1 w");
        l.Line("[ ] 0 d");
        l.Op({xt, yt}, "m");
        l.Op({xa, ya}, "l");
        l.Op({xt, yt}, "m");
        // The barbs run back from the tip at 20 degrees to either side of the shaft; at o = 0 they
        // end 3.42 left and right of it and 9.40 below.
        l.Op({xt + 10 * std::cos(Rad(o + 110)), yt - 10 * std::sin(Rad(o + 110))}, "l");
        l.Op({xt, yt}, "m");
        l.Op({xt + 10 * std::cos(Rad(o + 70)), yt - 10 * std::sin(Rad(o + 70))}, "l");
        l.Line("s");
    } else if (type == 3) {
        const double tx = 44 + 28.4 * std::cos(Rad(90 - o)), ty = yc + 28.4 * std::sin(Rad(o + 90));
        const double nx = 44 - 20 * std::cos(Rad(90 - o)), ny = yc - 20 * std::sin(Rad(o + 90));
        // The rear corners lie on the same 28.4 radius as the tip, 30 degrees either side of
        // south: at o = 0 they are (29.8, yc - 24.6) and (58.2, yc - 24.6). The notch (nx, ny) is
        // only 20 from the centre, which gives the concave back. The left half is filled, the
        // right one only outlined.
        const double lx = 44 - 28.4 * std::cos(Rad(60 - o)), ly = yc - 28.4 * std::sin(Rad(o + 120));
        const double rx = 44 - 28.4 * std::cos(Rad(120 - o)), ry = yc - 28.4 * std::sin(Rad(o + 60));
        l.Line("0.000 0.000 0.000 RG");
        l.Line("0.000 w");
        l.Line("[ ] 0 d");
        l.Line("0 j");
        l.Line("0 j");
        AppendPdfColour(out, colour, "rg");
        l.Op({tx, ty}, "m");
        l.Op({nx, ny}, "l");
        l.Op({lx, ly}, "l");
        l.Op({tx, ty}, "l");
        l.Line("h");
        l.Line("f*");
        AppendPdfColour(out, colour, "RG");
        l.Line("1 w");
        l.Line("[ ] 0 d");
        l.Op({tx, ty}, "m");
        l.Op({nx, ny}, "l");
        l.Op({rx, ry}, "l");
        l.Op({tx, ty}, "l");
        l.Line("s");
    }
}

double ViewDirectionDegrees(double obrat) {
    // A rotation of 0 reads 360, not 0; 30.5 reads 329.
    return std::floor(360 - obrat);
}

double ViewTiltDegrees(double tilt) {
    // Rounds downwards for negative tilts too: -12.3 reads -13.
    return std::floor(tilt);
}

void AppendPdfViewDirection(std::string& out, double H, double obrat, double tilt, Rgb colour) {
    Lines l{out};
    auto text = [&](double y, const std::string& words) {
        l.Line("BT");
        l.TextMatrix(15, y);
        l.Line("/F1 8. Tf");
        AppendPdfColour(out, colour, "rg");
        out += '(';
        // The two bytes are the degree sign in UTF-8, which PdfStringText converts along with the
        // words.
        out += PdfStringText(words + "\xC2\xB0");
        l.Line(")Tj");
        l.Line("ET");
    };
    // Lookup before :: skips variables, so text::PlainNumber still finds the namespace although
    // the lambda has the same name.
    text(H - 82, "Smer pogleda: " + text::PlainNumber(ViewDirectionDegrees(obrat)));
    text(H - 96, "Naklon pogleda: " + text::PlainNumber(ViewTiltDegrees(tilt)));
}

std::string PdfGridLine(double x1, double y1, double x2, double y2) {
    std::string s = "0.78 0.78 0.78 RG\r\n0.12 w\r\n[ ] 0 d\r\n";
    Lines l{s};
    l.Op({x1, y1}, "m");
    l.Op({x2, y2}, "l");
    l.Line("s");
    return s;
}

} // namespace vl
