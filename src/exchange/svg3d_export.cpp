/*
 * Draws one survey object as SVG. WriteSvg3d fixes the frame with Measure, then walks the valid
 * shots, takes colours from ChooseColours and gives the elements consecutive ids, closing with the
 * id count, the controls and the text of Svg3dScript. That script finds elements by id and expects
 * the outline, leg, circle and label of a shot in this order, so a change of order here has to be
 * matched there. ExportSvg3d checks the object, asks for the path and runs WriteSvg3d on a plain
 * or gzip sink.
 */
#include "exchange/svg3d_export.h"

#include <cmath>
#include <optional>

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "exchange/shapefile_walk.h"
#include "exchange/svg3d_script.h"
#include "exchange/xml_export.h"
#include "state/graphic_settings.h"
#include "platform/prompter.h"

namespace vl::exchange {

namespace {

using text::PlainNumber;

constexpr double kExtentStart = 2000000000;

double R3(double v) {
    return text::RoundHalfEven(v, 3);
}

// Extents, centre and size in survey units; q is the document width in pixels, p the survey units
// one pixel covers. While any is false the extents are still start values and W is 0, so nothing
// may be scaled by them.
struct Frame {
    double minX = kExtentStart, maxX = -kExtentStart, minY = kExtentStart, maxY = -kExtentStart;
    double minZ = kExtentStart, maxZ = -kExtentStart;
    double cx = 0, cy = 0, cz = 0;
    double W = 0, H = 0, p = 0, q = 1;
    bool any = false;
};

// Two passes, since the radius in the second is taken about the centre found by the first.
Frame Measure(const SurveyObject& o, double q) {
    Frame f;
    f.q = q;
    const int n = ExportShotCount(o);
    auto take = [](double v, double& mn, double& mx) {
        if (v > mx) mx = v;
        if (v < mn) mn = v;
    };
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        f.any = true;
        for (double v : {s.wallax1, s.wallbx1, s.wallax2, s.wallbx2}) take(v, f.minX, f.maxX);
        for (double v : {s.wallaz1, s.wallbz1, s.wallaz2, s.wallbz2}) take(v, f.minZ, f.maxZ);
        for (double v : {s.wallcy1, s.walldy1, s.wallcy2, s.walldy2}) take(v, f.minY, f.maxY);
    }
    if (!f.any) return f;
    f.cx = (f.minX + f.maxX) / 2;
    f.cy = (f.minY + f.maxY) / 2;
    f.cz = (f.minZ + f.maxZ) / 2;
    double hY = f.maxY - f.minY;
    if (hY == 0) hY = 1;
    double R = 1;
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        // Distance in plan from the vertical axis through the centre. Turning about that axis
        // keeps it constant, so W has room for the leg ends at every angle.
        R = std::max(R, std::hypot(s.endx1 - f.cx, s.endz1 - f.cz));
        R = std::max(R, std::hypot(s.endx2 - f.cx, s.endz2 - f.cz));
    }
    // Keeps the picture at least as wide as it is high: with hY = 40 and leg ends within 5, R
    // becomes 20, m is 4, and W and H are both 48.
    if (R < hY / 2) R = hY / 2;
    // A tenth of the turning width on each side: R = 10 gives m = 2 and W = 24, and at q = 800 a
    // pixel covers 0.03 units.
    const double m = 0.1 * 2 * R;
    f.W = 2 * R + 2 * m;
    f.H = hY + 2 * m;
    f.p = R3(f.W / q);
    return f;
}

// Index into a ramp by a colouring mode; nullopt when the rule cannot be applied to this shot (a zero
// range, an index outside 0..30), which ends the choice of colours for that shot.
std::optional<int> Index(double v) {
    // Division by a zero range arrives here as infinity or NaN, and converting either to int is
    // undefined.
    if (!std::isfinite(v)) return std::nullopt;
    const double i = std::floor(v);
    if (i < 0 || i > 30) return std::nullopt;
    return static_cast<int>(i);
}

struct ShotColours {
    std::uint32_t leg, outline, station[2], label[2];
};

// Starts from entry 0 of each ramp, then replaces leg, outline, stations and labels in that order.
// The first index that cannot be formed ends this: if the outline rule fails, the leg keeps its
// ramp colour while the rest stay at entry 0.
ShotColours ChooseColours(const SurveyObject& o, int k, const Frame& f, const Svg3dStyle& st) {
    ShotColours c{st.shotcolors[0],
                  st.modelcolors[0],
                  {st.pointcolors[0], st.pointcolors[0]},
                  {st.labelcolors[0], st.labelcolors[0]}};
    const Shot& s = o.shot(k);
    const double ym = (s.endy1 + s.endy2) / 2, zm = (s.endz1 + s.endz2) / 2;
    auto shotIndex = [&](const std::string& mode) -> std::optional<int> {
        // Counted down from the highest wall point: with maxY 100 and minY 40, a midpoint at 70
        // gives 30 / 60 * 30 = 15.
        if (mode == "globina") return Index((f.maxY - ym) / (f.maxY - f.minY) * 30);
        if (mode == "oddaljenost") return Index((f.maxZ - zm) / (f.maxZ - f.minZ) * 30);
        if (mode == "zaporedje") return Index(static_cast<double>(k) / o.shotcount() * 30);
        // The sign does not count: 45 and -45 degrees both give entry 15, and 90 gives 30.
        if (mode == "naklon") return Index(std::fabs(text::NumericValue(s.shotinclination)) / 3);
        return 0;
    };
    auto endIndex = [&](const std::string& mode, int end) -> std::optional<int> {
        if (mode == "globina") return Index((f.maxY - (end ? s.endy2 : s.endy1)) * 30 / (f.maxY - f.minY));
        // Goes by the middle of the shot, so both ends get the same entry.
        if (mode == "oddaljenost") return Index((f.maxZ - zm) / (f.maxZ - f.minZ) * 30);
        if (mode == "zaporedje")
            return Index(static_cast<double>(end ? s.toindex : s.fromindex) /
                         static_cast<double>(o.stationuse.size()) * 30);
        return 0;
    };
    auto i = shotIndex(st.shotmode);
    if (!i) return c;
    c.leg = st.shotcolors[static_cast<std::size_t>(*i)];
    if (!(i = shotIndex(st.modelmode))) return c;
    c.outline = st.modelcolors[static_cast<std::size_t>(*i)];
    for (int end = 0; end < 2; ++end) {
        if (!(i = endIndex(st.pointmode, end))) return c;
        c.station[end] = st.pointcolors[static_cast<std::size_t>(*i)];
    }
    for (int end = 0; end < 2; ++end) {
        if (!(i = endIndex(st.labelmode, end))) return c;
        c.label[end] = st.labelcolors[static_cast<std::size_t>(*i)];
    }
    return c;
}

} // namespace

Svg3dStyle Svg3dStyleFrom(const GraphicSettings& gs) {
    Svg3dStyle st;
    for (std::size_t i = 0; i < st.shotcolors.size(); ++i) {
        st.shotcolors[i] = static_cast<std::uint32_t>(gs.Resolve(gs.shotcolors[i]));
        st.modelcolors[i] = static_cast<std::uint32_t>(gs.Resolve(gs.modelcolors[i]));
        st.pointcolors[i] = static_cast<std::uint32_t>(gs.Resolve(gs.pointcolors[i]));
        st.labelcolors[i] = static_cast<std::uint32_t>(gs.Resolve(gs.labelcolors[i]));
    }
    st.shotwidth = gs.shotwidths[0];
    st.labelsize = gs.labelsizes[0];
    st.shotmode = ModeWord(gs.shotcolormode);
    st.modelmode = ModeWord(gs.modelcolormode);
    st.pointmode = ModeWord(gs.pointcolormode);
    st.labelmode = ModeWord(gs.labelcolormode);
    st.filled = gs.modelfilledbox;
    st.background = static_cast<std::uint32_t>(gs.Resolve(gs.backgroundcolor));
    return st;
}

// The lowest byte is red: 0xFF8040 gives rgb(64,128,255).
std::string ColourText(std::uint32_t rgb) {
    return "rgb(" + text::IntText(rgb & 0xFF) + "," + text::IntText((rgb >> 8) & 0xFF) + "," +
           text::IntText((rgb >> 16) & 0xFF) + ")";
}

bool WriteSvg3d(const SurveyObject& o, const SvgExportOptions& opt, const Svg3dStyle& st,
                files::ByteSink& out) {
    const double q = opt.Width();
    const Frame f = Measure(o, q);
    if (!f.any) return false;
    const std::string p = PlainNumber(f.p);
    const std::string Wr = PlainNumber(R3(f.W)), Hr = PlainNumber(R3(f.H));

    files::ChunkBuffer buffer(out);
    std::string& b = buffer.text;
    b += "<?xml version='1.0'?>\r\n";
    // The onload handler puts kvxLoop on window because the script's timer calls it there by name.
    // The height is q scaled by H / W, which keeps the proportions of the viewBox.
    b += "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
         "onload='SVGDocument=evt.getTarget().getOwnerDocument();window.kvxLoop=kvxLoop;' "
         "onmousedown='kvxDown(evt)' onmouseup='kvxUp(evt)' onmousemove='kvxMove(evt)' width='" +
         PlainNumber(q) + "' height='" + PlainNumber(f.H * q / f.W) + "' viewBox='0 0 " + Wr + " " + Hr +
         "'>\r\n";
    // Comes first so that everything else is painted over it. The script walks ids from 1, so id 0
    // does not turn.
    b += "<polygon id='0' fill='" + ColourText(st.background) + "' points='0,0 " + Wr + ",0 " + Wr + "," +
         Hr + " 0," + Hr + "'/>\r\n";

    // Moves the survey's centre to the middle of the picture: with cx = 100 and W = 24, X = 103
    // becomes 15. Below, y is reversed because SVG y grows downwards, and z is counted from the
    // centre because the script turns about z = 0.
    auto x = [&f](double X) { return text::PlainRoundedNumber((X + f.W / 2) - f.cx, 3); };
    auto y = [&f](double Y) { return text::PlainRoundedNumber((f.cy + f.H / 2) - Y, 3); };
    auto z = [&f](double Z) { return text::PlainRoundedNumber(Z - f.cz, 3); };
    const std::string legWidth = PlainNumber(st.shotwidth * f.p);
    const std::string radius = PlainNumber(2 * f.p);
    const std::string fontSize = PlainNumber(st.labelsize * f.p);

    long long id = 1;
    std::vector<char> given(o.stationuse.size() + 1, 0);
    const int n = static_cast<int>(o.shotstatus.size());
    const int last = ExportShotCount(o);
    for (int k = 1; k <= last; ++k) {
        // A skipped shot uses no id, so the ids have no gaps; the script looks up each number
        // below the count and reads that element at once.
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        const ShotColours c = ChooseColours(o, k, f, st);
        if (opt.passages) {
            // The eight section corners, each written once and used where the walk passes it.
            struct Corner {
                std::string xy, z;
            };
            const ShotGeometry g = GeometryOf(s);
            auto corner = [&](const Point3& q) { return Corner{x(q.x) + "," + y(q.y), z(q.z)}; };
            const Corner a1 = corner(g.a1), b1 = corner(g.b1), c1 = corner(g.c1), d1 = corner(g.d1);
            const Corner a2 = corner(g.a2), b2 = corner(g.b2), c2 = corner(g.c2), d2 = corner(g.d2);
            std::string pts, zs;
            // One stroke of 15 segments along all 12 edges of the box. The edges c2-b2, b1-c1 and
            // d1-a1 are passed twice, as a single line cannot cover a box without repeats.
            for (const Corner* w :
                 {&a2, &c2, &b2, &d2, &a2, &a1, &c1, &c2, &b2, &b1, &c1, &b1, &d1, &a1, &d1, &d2}) {
                // Separators stand only between items: the script splits both lists at blanks and
                // pairs them by position.
                if (!pts.empty()) {
                    pts += ' ';
                    zs += ' ';
                }
                pts += w->xy;
                zs += w->z;
            }
            if (st.filled)
                b += "<polygon id='" + text::IntText(id) + "' stroke-width='" + p + "' fill='" +
                     ColourText(c.outline) + "' points='" + pts + "' zpoints='" + zs + "'/>\r\n";
            else
                b += "<polyline id='" + text::IntText(id) + "' stroke='" + ColourText(c.outline) +
                     "' stroke-width='" + p + "' fill='none' points='" + pts + "' zpoints='" + zs + "'/>\r\n";
            ++id;
        }
        // With legs switched off the line is still written, but hidden: the script sorts the lines
        // by depth and orders outlines, circles and labels after them.
        b += "<line id='" + text::IntText(id) + "' stroke='" + ColourText(c.leg) + "' stroke-width='" +
             legWidth + "' fill='none' display='" + (opt.legs ? "" : "none") + "' x1='" + x(s.endx1) +
             "' y1='" + y(s.endy1) + "' x2='" + x(s.endx2) + "' y2='" + y(s.endy2) + "' z1='" + z(s.endz1) +
             "' z2='" + z(s.endz2) + "'/>\r\n";
        ++id;
        // The shot gives its from-station, unless that was given already or this is the last shot.
        const bool fromGiven = s.fromindex >= 1 && static_cast<std::size_t>(s.fromindex) < given.size() &&
                               given[static_cast<std::size_t>(s.fromindex)];
        // One end for each shot, so circles and labels match the legs in number, which the script
        // tests before it reorders them. For shots 1-2, 1-3 and 3-4 the marks go to 1, then 3,
        // then 4.
        const int end = (fromGiven || k == n) ? 1 : 0;
        const int station = end ? s.toindex : s.fromindex;
        const double X = end ? s.endx2 : s.endx1, Y = end ? s.endy2 : s.endy1, Z = end ? s.endz2 : s.endz1;
        if (opt.stations) {
            b += "<circle id='" + text::IntText(id) + "' r='" + radius + "' fill='" +
                 ColourText(c.station[end]) + "' cx='" + x(X) + "' cy='" + y(Y) + "' cz='" + z(Z) + "'/>\r\n";
            ++id;
        } else if (opt.names) {
            // An empty group keeps each label at its leg's id + 2, where the script looks for it.
            b += "<g id='" + text::IntText(id) + "'/>\r\n";
            ++id;
        }
        if (opt.names) {
            b += "<text id='" + text::IntText(id) + "' font-size='" + fontSize + "' fill='" +
                 ColourText(c.label[end]) + "' x='" + x(X) + "' y='" + y(Y) + "' z='" + z(Z) + "'>" +
                 EscapeXmlText(end ? s.shotto : s.shotfrom) + "</text>\r\n";
            ++id;
        }
        if (station >= 1 && static_cast<std::size_t>(station) < given.size())
            given[static_cast<std::size_t>(station)] = 1;
        buffer.Pass();
    }
    // The count is one past the last id: a single shot with outline, leg, circle and label uses 1
    // to 4 and writes 5, where the script's loop stops.
    b += "<text id='end' elements='" + text::IntText(id) + "'/>\r\n";
    // Ten pixels in user units, so the controls keep their screen size for a large or small
    // survey: W = 24 and q = 800 give 0.3.
    const double u = R3(10 * f.W / q);
    auto U = [u](double k) { return PlainNumber(k * u); };
    const std::string widget =
        "' stroke='rgb(50,50,50)' stroke-width='" + p + "' fill='rgb(220,220,180)' points='";
    // Pressing starts kvxLoop; the event then reaches the root's kvxDown, which does nothing while
    // kvxAkcija is 255. Releasing sets another value, which ends the loop, and the root's kvxUp
    // redraws.
    b += "<polygon id='+' onmousedown='kvxClick(-10)' onmouseup='kvxAkcija=254" + widget + U(1) + "," +
         U(1.75) + " " + U(2.5) + "," + U(1) + " " + U(2.5) + "," + U(2.5) + "'/>\r\n";
    b += "<polygon id='-' onmousedown='kvxClick(10)' onmouseup='kvxAkcija=254" + widget + U(6) + "," + U(1) +
         " " + U(7.5) + "," + U(1.75) + " " + U(6) + "," + U(2.5) + "'/>\r\n";
    b += "<polygon stroke='rgb(50,50,50)' stroke-width='" + p + "' fill='rgb(250,250,255)' points='" +
         U(2.75) + "," + U(1) + " " + U(5.75) + "," + U(1) + " " + U(5.75) + "," + U(2.5) + " " + U(2.75) +
         "," + U(2.5) + "'/>\r\n";
    // The 0 has to be there: kvxDraw writes the angle into this existing text node.
    b += "<text id='dir' font-size='" + U(1.2) + "' fill='rgb(50,50,50)' x='" + U(3.25) + "' y='" + U(2.2) +
         "'>0</text>\r\n";
    // Placed after the elements because the script calls kvxLoad as soon as it runs, and that
    // looks them up by id.
    b += "<script type='text/ecmascript'>\r\n";
    b += Svg3dScript(f.W, f.H, f.p, st.filled);
    b += "</script>\r\n</svg>\r\n";
    buffer.Flush();
    return true;
}

bool ExportSvg3d(Workspace& ws, const SvgExportOptions& options, const Svg3dStyle& style) {
    const int cur = ws.store.currentobject;
    if (cur < 1 || cur > ws.store.objectcount()) return false;
    const SurveyObject& o = ws.store.object(cur);
    bool any = false;
    // Checked before the save dialog, so no path is asked for an object that cannot be written.
    for (int k = 1; k <= ExportShotCount(o) && !any; ++k) any = IsValidShot(o, k);
    if (!any) {
        if (ws.prompter)
            ws.prompter->MessageBox("Objekt nima nobene veljavne vizure, zato ga ni mogo" +
                                        ws.letters.letterch + "e izvoziti.",
                                    kOkOnly | kIconExclamation);
        return false;
    }
    std::string path = AskExportPath(ws, "Scalable vector graphics (*.svg)|*.svg");
    if (path.empty()) return false;
    path = WithExtension(path, ".svg", {".svg"});
    // Compressed, the document goes to the same name ending in ".svgz".
    if (options.compress) path += "z";
    if (!ConfirmOverwrite(ws, path)) return false;
    return WriteExportFile(ws, path, [&](files::ByteSink& file) {
        if (!options.compress) return WriteSvg3d(o, options, style, file);
        files::GzipSink gz(file);
        // Close runs only after a complete document and its result counts, since a gzip stream
        // ends with a checksum and length that follow the last data.
        return WriteSvg3d(o, options, style, gz) && gz.Close();
    });
}

} // namespace vl::exchange
