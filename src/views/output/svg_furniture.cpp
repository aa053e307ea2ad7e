/*
 * Builds the SVG page's head and furniture by appending finished lines to a string. The running
 * offset stacks the parts: title and ruler take it by reference and move it down, while the
 * compass and the view direction take a copy and are placed below whatever came before. The head
 * has to be appended first, since it opens the svg element that the rest stands in.
 */
#include "views/output/svg_furniture.h"

#include <cmath>

#include "core/text/number.h"
#include "views/output/pdf_furniture.h"
#include "views/output/svg_canvas.h"

namespace vl {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr std::string_view kEol = "\r\n";

std::string N(double v) {
    return text::PlainNumber(v);
}

std::string C(Rgb c) {
    std::string s;
    AppendSvgColour(s, c);
    return s;
}

void Line(std::string& out, const std::string& s) {
    out += s;
    out += kEol;
}

} // namespace

void AppendSvgHead(std::string& out, int pw, int ph, double wpx, double hpx) {
    Line(out, "<?xml version='1.0'?>");
    // The view box is in millimetres and width and height in pixels, so their ratio is the display
    // scale: a 210 wide sheet shown 840 wide has 4 pixels per millimetre.
    Line(out, "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" + N(wpx) +
                  "' height='" + N(hpx) + "' viewBox='0 0 " + N(pw) + " " + N(ph) + "'>");
}

void AppendSvgTitle(std::string& out, double& offset, std::string_view title, double size, Rgb colour) {
    // From offset 0, size 14 first moves the offset to 4, puts the baseline at y 14 and returns
    // 14; size 10 or less puts it at 10 and returns 10.
    if (size > 10) offset += size - 10;
    std::string t(title);
    std::erase(t, '\'');
    Line(out, "<text x='10' y='" + N(offset + 10) + "' font-size='" + N(text::RoundHalfEven(size, 4)) + "' fill='" +
                  C(colour) + "'>" + SvgText(t) + "</text>");
    offset += 10;
}

bool AppendSvgRuler(std::string& out, double& offset, int type, int n, double rulerlength, double scale,
                    double unitfactor, std::string_view unitname, double labelSize, Rgb colour) {
    // Paper millimetres per ruler unit: scale 500 with factor 1 gives 2, so a rulerlength of 10
    // makes L 20.
    const double unit = 1000 / (scale / unitfactor);
    const double L = unit * rulerlength;
    // Written as negations so that NaN is refused too. Nothing has been appended yet and the
    // offset is unchanged.
    if (!(scale > 0) || !(unitfactor > 0) || !std::isfinite(L)) return false;
    const std::string c = C(colour);
    // With L 20 and n 4 the inner marks fall at 15, 20 and 25. The loops call this only when n is
    // at least 1, so n 0 never divides.
    auto x = [&](int i) { return 10 + (unit * (i * rulerlength)) / n; };
    const std::string y10 = N(offset + 10), y13 = N(offset + 13);
    Line(out, "<g style='stroke:" + c + "; stroke-width:0.3;'>");
    if (type == 1) {
        for (int i = 1; i <= n - 1; ++i)
            Line(out, "<line x1='" + N(x(i)) + "' y1='" + y10 + "' x2='" + N(x(i)) + "' y2='" + N(offset + 11) + "'/>");
    } else {
        // Blocks alternate from a filled one: with n 4, blocks 0 and 2 are filled and 1 and 3 only
        // outlined. Any type but 1 comes here.
        std::string f = c;
        for (int i = 0; i <= n - 1; ++i) {
            Line(out, "<rect fill='" + f + "' x='" + N(x(i)) + "' y='" + N(offset + 11) + "' width='" +
                          N((unit * rulerlength) / n) + "' height='2'/>");
            f = f == c ? "none" : c;
        }
    }
    Line(out, "<line x1='10' y1='" + y10 + "' x2='10' y2='" + y13 + "'/>");
    Line(out, "<line x1='" + N(10 + L) + "' y1='" + y10 + "' x2='" + N(10 + L) + "' y2='" + y13 + "'/>");
    Line(out, "</g>");
    // One millimetre thick and centred on offset + 11.5, the bar covers 11 to 12 and so meets the
    // lower ends of the inner ticks.
    if (type == 1)
        Line(out, "<line stroke='" + c + "' stroke-width='1' x1='10' y1='" + N(offset + 11.5) + "' x2='" + N(10 + L) +
                      "' y2='" + N(offset + 11.5) + "'/>");
    Line(out, "<text x='" + N(12 + L) + "' y='" + y13 + "' font-size='" + N(labelSize) + "' fill='" + c + "'>" +
                  SvgText(N(rulerlength) + " " + std::string(unitname)) + "</text>");
    offset += 10;
    return true;
}

void AppendSvgCompass(std::string& out, double offset, int type, double o, Rgb colour) {
    const std::string c = C(colour);
    // The point at distance r from the ring's centre, phi in degrees clockwise from straight up,
    // as y grows downwards: phi 0 with r 10 gives (20, offset + 10) and phi 90 gives (30, offset +
    // 20).
    auto P = [&](double phi, double r) {
        return std::pair{20 + r * std::cos(kPi * (90 - phi) / 180), offset + 20 - r * std::sin(kPi * (phi + 90) / 180)};
    };
    auto xy = [&](std::pair<double, double> p) { return N(p.first) + "," + N(p.second); };
    Line(out, "<circle r='10' stroke='" + c + "' stroke-width='0.5' fill='none' cx='20' cy='" + N(offset + 20) + "'/>");
    const auto tip = P(o, 10);
    const std::string needle = "<line stroke='" + c + "' stroke-width='0.5' x1='20' y1='" + N(offset + 20) +
                               "' x2='" + N(tip.first) + "' y2='" + N(tip.second) + "' />";
    // Type 1 ends the needle in a dot, 2 in an arrowhead with barbs 10 degrees to either side, and
    // 3 draws two triangles sharing the edge from tail to tip, one filled. Any other type leaves
    // the bare ring.
    if (type == 1) {
        Line(out, needle);
        Line(out, "<circle r='1' fill='" + c + "' stroke='" + c + "' stroke-width='0.3' cx='" + N(tip.first) +
                      "' cy='" + N(tip.second) + "'/>");
    } else if (type == 2) {
        Line(out, needle);
        Line(out, "<polyline stroke='" + c + "' stroke-width='0.5' fill='none' points='" + xy(P(o + 10, 7)) + " " +
                      xy(tip) + " " + xy(P(o - 10, 7)) + "' />");
    } else if (type == 3) {
        const std::string a = xy(P(o + 180, 6)), b = xy(tip);
        Line(out, "<polygon stroke='" + c + "' stroke-width='0.5' fill='" + c + "' points='" + a + " " + b + " " +
                      xy(P(o + 150, 10)) + "' />");
        Line(out, "<polygon stroke='" + c + "' stroke-width='0.5' fill='none' points='" + a + " " + b + " " +
                      xy(P(o - 150, 10)) + "' />");
    }
}

void AppendSvgViewDirection(std::string& out, double offset, double obrat, double tilt, double size, Rgb colour) {
    // Begins with the quote that closes the y attribute, so both lines must append it directly
    // after their y value.
    const std::string tail = "' font-size='" + N(size) + "' fill='" + C(colour) + "'>";
    Line(out, "<text x='10' y='" + N(offset + 15) + tail + "Smer pogleda: " + N(ViewDirectionDegrees(obrat)) + "</text>");
    Line(out, "<text x='10' y='" + N(offset + 25) + tail + "Naklon pogleda: " + N(ViewTiltDegrees(tilt)) + "</text>");
}

} // namespace vl
