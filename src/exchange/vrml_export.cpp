/*
 * Writes the chosen survey objects as a VRML 2.0 world, as plain text or through gzip. ExportVrml
 * asks for the path and opens the sink; WriteVrml selects the objects, has Prepare measure them
 * for the cameras, and sends the parts in file order through one Writer. Inside the program x is
 * east, y up and z north, while VRML looks along minus z, so north changes sign wherever a
 * coordinate is written. Legs, halls and boxes are written in an object's own coordinates, and a
 * Transform around them adds its placement.
 */
#include "exchange/vrml_export.h"

#include <cmath>

#include "core/compute/placement.h"
#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "state/graphic_settings.h"

namespace vl::exchange {

namespace {

using text::PlainNumber;

// Start value for the extremes, with the sign turned for the maximum, so that the first coordinate
// replaces both. This holds while coordinates stay within two thousand million.
constexpr double kExtentStart = 2000000000;

// Centre and size of the drawn survey, used to place the three viewpoints. `rh` is the radius seen
// from above, `r3` the radius in space. The defaults describe an empty world: centre at the origin
// and radius 1 with the margin of a tenth.
struct Scene {
    double cx = 0, cy = 0, cz = 0; // east, up, north
    double rh = 1.1, r3 = 1.1;
};

// Works in two passes, because distances can be measured only once the centre is known: the first
// finds the middle of the box around the wall points, the second the farthest shot end from it.
// Example: an end 30 east and 40 north of the centre at its height gives a radius of 50, stored as
// 55.
Scene Prepare(const SurveyStore& store, const std::vector<int>& objects, const PlacementOffsets& off) {
    double mx[3] = {-kExtentStart, -kExtentStart, -kExtentStart};
    double mn[3] = {kExtentStart, kExtentStart, kExtentStart};
    bool any = false;
    auto take = [&](int axis, double v) {
        if (v > mx[axis]) mx[axis] = v;
        if (v < mn[axis]) mn[axis] = v;
    };
    // Both passes go through this helper, so they see the same valid shots with the same
    // placements added.
    auto forEachShot = [&](auto&& f) {
        for (int i : objects) {
            const Placement at = PlacementOf(off, i);
            ForEachValidShot(store.object(i), [&](int, const Shot& s) { f(s, at); });
        }
    };
    forEachShot([&](const Shot& s, const Placement& at) {
        any = true;
        for (double v : {s.wallax1, s.wallax2, s.wallbx1, s.wallbx2}) take(0, v + at.x);
        for (double v : {s.wallcy1, s.wallcy2, s.walldy1, s.walldy2}) take(1, v + at.y);
        for (double v : {s.wallaz1, s.wallaz2, s.wallbz1, s.wallbz2}) take(2, v + at.z);
    });
    Scene sc;
    // Without a valid shot the extremes still hold their start values, so the defaults are
    // returned.
    if (!any) return sc;
    sc.cx = (mn[0] + mx[0]) / 2;
    sc.cy = (mn[1] + mx[1]) / 2;
    sc.cz = (mn[2] + mx[2]) / 2;
    // Starting at 1 keeps the cameras away from the centre when the survey is tiny or a single
    // point.
    double rh = 1, r3 = 1;
    forEachShot([&](const Shot& s, const Placement& at) {
        for (int end = 0; end < 2; ++end) {
            const double e = (end ? s.endx2 : s.endx1) + at.x - sc.cx;
            const double u = (end ? s.endy2 : s.endy1) + at.y - sc.cy;
            const double nn = (end ? s.endz2 : s.endz1) + at.z - sc.cz;
            rh = std::max(rh, std::sqrt(e * e + nn * nn));
            r3 = std::max(r3, std::sqrt(e * e + nn * nn + u * u));
        }
    });
    sc.rh = rh * 1.1;
    sc.r3 = r3 * 1.1;
    return sc;
}

class Writer {
  public:
    Writer(files::ByteSink& out, int decimals) : buffer_(out), decimals_(decimals) {}

    // All output passes here and gets CR LF, whatever the platform.
    void Line(std::string_view s) {
        buffer_.text.append(s);
        buffer_.text.append("\r\n");
        buffer_.Pass();
    }
    // A vertex rounded to the program's decimals, north negated after rounding.
    std::string Point(double x, double y, double z, const char* sep) const {
        return text::PlainRoundedNumber(x, decimals_) + " " + text::PlainRoundedNumber(y, decimals_) + " " +
               text::PlainRoundedNumber(-z, decimals_) + sep;
    }

  private:
    files::ChunkBuffer buffer_;
    int decimals_;
};

const char* const kShapeHead = "   appearance Appearance { material Material { } }";

// Needs at least two columns and two rows, since the spacing divides by one less; WriteVrml checks
// this first. Example: west 0, east 100 and 5 columns give a spacing of 25. The heights are used
// as they stand, with no object placement added.
void WriteGrid(Writer& w, const SurfaceGrid& g, bool transparent) {
    // The edge boxes are read as the number each text begins with, as the grid window reads them.
    const double west = text::NumericValue(g.west), east = text::NumericValue(g.east);
    const double north = text::NumericValue(g.north), south = text::NumericValue(g.south);
    const int nx = g.cols, nz = g.rows;
    const double xs = (east - west) / (nx - 1);
    const double zs = (north - south) / (nz - 1);
    w.Line("DEF tr Transform");
    w.Line("{");
    // VRML lays the rows out towards growing z, so the grid starts at minus north and runs to
    // minus south: the first row of cells is the northern edge.
    w.Line("translation " + PlainNumber(west) + " 0 " + PlainNumber(-north));
    w.Line(" children [");
    w.Line("Shape");
    w.Line("{");
    w.Line(" appearance Appearance");
    w.Line(" {");
    w.Line("  material Material");
    w.Line("  {");
    // The surface is slightly see-through when legs or passages are drawn as well, so that the
    // cave under it can be seen.
    w.Line(std::string("   diffuseColor 1 1 1 ambientIntensity 0.2 specularColor 0 0 0 emissiveColor 0 0 0 "
                       "shininess 0 transparency ") +
           (transparent ? "0.2" : "0"));
    w.Line("  }");
    w.Line(" }");
    w.Line(" geometry ElevationGrid");
    w.Line(" {");
    w.Line("  xDimension " + text::IntText(nx) + " zDimension " + text::IntText(nz) + " xSpacing " +
           PlainNumber(xs) + " zSpacing " + PlainNumber(zs) +
           " normalPerVertex TRUE ccw TRUE solid FALSE creaseAngle 1.57 height");
    w.Line("  [");
    for (int r = 0; r < nz; ++r) {
        std::string row;
        for (int c = 0; c < nx; ++c) {
            // The cells are stored row after row. The index is computed in size_t because the
            // product of two ints could overflow on a large grid.
            const std::string& cell = g.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(nx) +
                                              static_cast<std::size_t>(c)];
            // Heights are written as the numbers they read as (as the grid window reads them), so
            // that no cell text ("1,5", "]") can break the world; a cell without a number has no
            // height, and a node too large to be held has none either.
            const double h = text::NumericValue(cell);
            // A node cannot be left out, as the grid expects columns times rows heights; -1 stands
            // in for one that has none.
            row += text::IsNumber(cell) && std::isfinite(h) ? PlainNumber(h) : std::string("-1");
            row += ' ';
        }
        w.Line(row);
    }
    w.Line("  ]");
    w.Line(" }");
    w.Line("}");
    w.Line("]}");
}

void WriteLegs(Writer& w, const SurveyObject& o) {
    w.Line("  Shape {");
    w.Line(kShapeHead);
    w.Line("  geometry IndexedLineSet {");
    w.Line("  coord Coordinate { point [");
    // The first shot end of each station number, from-end before to-end, shots in order whatever
    // their status: one indexing pass.
    const int n = ExportShotCount(o);
    const std::size_t stations = o.stationuse.size();
    // Indexed by station number from 1; shot number 0 means not met yet, which is free because
    // shots count from 1. For shots 1-2 and 2-3, station 1 gets the from-end of shot 1, station 2
    // its to-end, and station 3 the to-end of shot 2. The from-end of shot 2 is passed over, as
    // station 2 is already taken.
    std::vector<std::pair<int, bool>> first(stations + 1, {0, false});
    for (int k = 1; k <= n; ++k) {
        const Shot& s = o.shot(k);
        for (auto [idx, from] : {std::pair{s.fromindex, true}, std::pair{s.toindex, false}})
            if (idx >= 1 && static_cast<std::size_t>(idx) <= stations &&
                first[static_cast<std::size_t>(idx)].first == 0)
                first[static_cast<std::size_t>(idx)] = {k, from};
    }
    for (std::size_t st = 1; st <= stations; ++st) {
        if (o.stationuse[st - 1] != '1' || first[st].first == 0) continue;
        const Shot& s = o.shot(first[st].first);
        w.Line(first[st].second ? w.Point(s.endx1, s.endy1, s.endz1, ",")
                                : w.Point(s.endx2, s.endy2, s.endz2, ","));
    }
    // Each point before this ends in a comma, so a filler point closes the list.
    w.Line("-1 -1 -1");
    w.Line("  ]}");
    w.Line("  coordIndex [");
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        // Each leg is a line of its own, ended by -1. Station numbers count from 1 and VRML
        // indexes from 0.
        w.Line(text::IntText(s.fromindex - 1) + ", " + text::IntText(s.toindex - 1) + ", -1,");
    }
    w.Line("-1, -1");
    w.Line("  ]}}");
}

// Walks the packed record hall by hall and writes each as one face whose corners follow the order
// of the stored points.
void WriteHalls(Writer& w, const SurveyObject& o) {
    const std::string& rec = o.roomrecord;
    std::size_t p = 0;
    while (p < rec.size()) {
        // One hall: byte 1, the point count (not read), then three-byte points up to 0, 0, 0.
        const bool hall = static_cast<unsigned char>(rec[p]) == 1;
        // Skips the three-byte head. The loop below also stops when fewer than three bytes are
        // left, so a record cut short ends the walk without reading past its end.
        std::size_t q = p + 3;
        std::vector<std::pair<int, bool>> points;
        while (q + 3 <= rec.size() && !(rec[q] == 0 && rec[q + 1] == 0 && rec[q + 2] == 0)) {
            // The shot number is stored high byte first: bytes 1 and 44 give 1 * 256 + 44 = 300.
            // The casts matter because char may be signed, and a byte of 200 would then count as
            // -56.
            const int shot =
                static_cast<unsigned char>(rec[q]) * 256 + static_cast<unsigned char>(rec[q + 1]);
            points.emplace_back(shot, rec[q + 2] == '+');
            q += 3;
        }
        // Set before the test below, so an entry of another type is stepped over and the walk goes
        // on behind it.
        p = q + 3;
        if (!hall) continue;
        w.Line("  Shape {");
        w.Line(kShapeHead);
        w.Line("  geometry IndexedFaceSet {");
        w.Line("  coord Coordinate { point [");
        std::string index;
        int m = 0;
        for (auto [shot, from] : points) {
            if (shot < 1 || shot > o.shotcount()) continue; // a hall point names a shot of the object
            const Shot& s = o.shot(shot);
            w.Line(from ? w.Point(s.endx1, s.endy1, s.endz1, ",") : w.Point(s.endx2, s.endy2, s.endz2, ","));
            // `m` counts the points really written, so a skipped point leaves no gap between the
            // face's indexes and the point list.
            index += text::IntText(m++) + ", ";
        }
        w.Line("-1 -1 -1");
        w.Line("  ]}");
        w.Line("  coordIndex [");
        w.Line(index + " -1");
        w.Line("  ]");
        w.Line("  solid FALSE");
        w.Line(" }}");
    }
}

// Draws each valid shot as a closed box of eight corners and six faces. With `join`, it also adds
// four-sided sleeves from this shot to shots tied to its second end.
void WriteBoxes(Writer& w, const SurveyObject& o, bool join) {
    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        const ShotGeometry g = GeometryOf(s);
        w.Line("  Shape {");
        w.Line(kShapeHead);
        w.Line("  geometry IndexedFaceSet {");
        w.Line("  coord Coordinate { point [");
        // This order fixes the numbers in the face lists: a, c, b, d go round the passage, 0 to 3
        // at the first end and 4 to 7 at the second. Changing it would twist the faces.
        for (const Point3* p : {&g.a1, &g.c1, &g.b1, &g.d1, &g.a2, &g.c2, &g.b2, &g.d2})
            w.Line(w.Point(p->x, p->y, p->z, ","));
        // Points and faces are gathered apart because the file wants all points before the first
        // index, while each tie yields both.
        std::string joinPoints, joinFaces;
        if (join) {
            // The box itself uses points 0 to 7, so the first sleeve starts at 8, the second at 16
            // and so on.
            int base = 8;
            auto part = [](const Point3& p1, const Point3& p2) {
                // A sleeve starts inside the box, seven tenths of the way to the second end:
                // corners at x 0 and 10 give 7.
                return Point3{p1.x + 0.7 * (p2.x - p1.x), p1.y + 0.7 * (p2.y - p1.y),
                              p1.z + 0.7 * (p2.z - p1.z)};
            };
            const Point3 ap = part(g.a1, g.a2), bp = part(g.b1, g.b2), cp = part(g.c1, g.c2),
                         dp = part(g.d1, g.d2);
            for (const TieEntry& t : TieList(o, k)) {
                // Only a tie from this shot's second end to the other's first end gets a sleeve; a
                // tie seen from the opposite side is passed over.
                if (t.thisEnd != '2' || t.status2 != '+' || t.otherEnd != '1') continue;
                if (t.other < 1 || t.other > o.shotcount()) continue;
                const ShotGeometry c = GeometryOf(o.shot(t.other));
                // The sleeve's corners come as d, c, a, b, unlike the box's own order, and the
                // table below is written for that: {3, 7, 5, 1} joins b to b and c to c.
                for (const Point3* p : {&dp, &cp, &ap, &bp, &c.d1, &c.c1, &c.a1, &c.b1})
                    joinPoints += w.Point(p->x, p->y, p->z, ", ");
                const int f[4][4] = {{3, 7, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}, {0, 4, 7, 3}};
                for (const auto& face : f) {
                    for (int v : face) joinFaces += text::IntText(base + v) + ", ";
                    joinFaces += "-1, ";
                }
                base += 8;
            }
        }
        w.Line(joinPoints);
        w.Line("-1 -1 -1");
        w.Line("  ]}");
        w.Line("  coordIndex [");
        for (const char* face : {"0, 1, 2, 3, -1,", "4, 5, 6, 7, -1,", "0, 1, 5, 4, -1,", "1, 2, 6, 5, -1,",
                                 "2, 3, 7, 6, -1,", "3, 0, 4, 7, -1,"})
            w.Line(face);
        w.Line(joinFaces);
        w.Line("-1, -1");
        w.Line("  ]");
        w.Line("  solid FALSE");
        w.Line(" }}");
    }
}

std::string Channel(std::uint32_t rgb, int shift) {
    // Takes one byte of the colour and scales it to 0 to 1 as VRML wants: 255 gives 1, and 128
    // gives 0.5 after rounding. WriteVrml asks for shifts 0, 8 and 16, so red is the lowest byte.
    return text::PlainRoundedNumber(static_cast<double>((rgb >> shift) & 0xFF) / 255.0, 2);
}

} // namespace

VrmlStyle VrmlStyleFrom(const GraphicSettings& gs) {
    return VrmlStyle{static_cast<std::uint32_t>(gs.Resolve(gs.backgroundcolor)), gs.modeljoin == 1};
}

// Returns object numbers from 1, in store order. The list may be empty; the world then still gets
// its background, lights and viewpoints around the origin.
std::vector<int> VrmlObjects(const SurveyStore& store, ExportScope scope) {
    std::vector<int> out;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& o = store.object(i);
        if ((scope == ExportScope::CurrentObject && i == store.currentobject) ||
            (scope == ExportScope::CheckedObjects && o.drawobject) ||
            (scope == ExportScope::AllObjects && o.drawable))
            out.push_back(i);
    }
    return out;
}

// Writes the whole world to `out` and opens or closes nothing, so the caller can pass a file or a
// gzip sink. `decimals` rounds the vertices only; translations and camera positions are written
// with PlainNumber.
void WriteVrml(const Workspace& ws, const ExportOptions& options, const VrmlStyle& style, int decimals,
               const SurfaceGrid* grid, files::ByteSink& out) {
    const SurveyStore& store = ws.store;
    const PlacementOffsets off = ComputePlacementOffsets(store);
    const VrmlExportOptions& opt = options.vrml;
    const std::vector<int> objects = VrmlObjects(store, options.scope);
    const Scene sc = Prepare(store, objects, off);
    Writer w(out, decimals);
    // VRML requires this header as the very first line of the file.
    w.Line("#VRML V2.0 utf8");
    w.Line("Background { skyColor [" + Channel(style.background, 0) + " " + Channel(style.background, 8) +
           " " + Channel(style.background, 16) + "] }");
    w.Line("WorldInfo {title \"Votlinarji 3D pogled\" info \"Votlinarji 3D pogled\"}");
    // The viewer's own headlight is off, so the world depends on the two lights written at the
    // end.
    w.Line("NavigationInfo {headlight FALSE speed 30 type [\"EXAMINE\" \"FLY\" \"WALK\" \"NONE\"]}");
    // The shared appearance stands in a shape of its own: VRML 2.0 allows no bare Appearance at the top
    // level of a world, and viewers refuse or warn about one.
    w.Line("Shape { appearance DEF DWM Appearance { material Material {ambientIntensity 0 transparency 0.2 "
           "diffuseColor 1 1 1 specularColor 0.2 0 0 shininess 0 }} }");
    if (opt.surfaceGrid && grid && grid->cols >= 2 && grid->rows >= 2 &&
        grid->cells.size() >= static_cast<std::size_t>(grid->cols) * static_cast<std::size_t>(grid->rows))
        WriteGrid(w, *grid, opt.legs || opt.passages);

    for (int i : objects) {
        const SurveyObject& o = store.object(i);
        const Placement at = PlacementOf(off, i);
        w.Line("DEF tr Transform");
        w.Line("{");
        // Sign and order match Writer::Point, so own coordinates plus this shift give the placed
        // position that Prepare measured.
        w.Line("translation " + PlainNumber(at.x) + " " + PlainNumber(at.y) + " " + PlainNumber(-at.z));
        w.Line(" children [");
        if (opt.legs) WriteLegs(w, o);
        if (opt.passages) {
            WriteHalls(w, o);
            WriteBoxes(w, o, style.join);
        }
        w.Line("]}");
    }
    // The first viewpoint in a world is the one a viewer opens with. It stands south of the centre
    // and looks north from twice the radius: a radius of 50 is kept as 55, the distance is 110,
    // and a view of 1 radian shows about 60 to each side there.
    w.Line("DEF front-view Viewpoint { position " + PlainNumber(sc.cx) + " " + PlainNumber(sc.cy) + " " +
           PlainNumber(2 * sc.r3 - sc.cz) +
           " orientation 1 0 0 0 fieldOfView 1.0 description \"front-view\" jump FALSE }");
    // Stands to the west; the quarter turn about the vertical axis makes it look east.
    w.Line("DEF side-view Viewpoint { position " + PlainNumber(sc.cx - 2 * sc.r3) + " " + PlainNumber(sc.cy) +
           " " + PlainNumber(-sc.cz) +
           " orientation 0 -1 0 1.57 fieldOfView 1.0 description \"side-view\" jump FALSE }");
    // Looks straight down with north at the top of the picture. The flat radius is enough here, as
    // seen from above height does not widen the survey.
    w.Line("DEF top-view Viewpoint { position " + PlainNumber(sc.cx) + " " + PlainNumber(sc.cy + 2 * sc.rh) +
           " " + PlainNumber(-sc.cz) +
           " orientation 1 0 0 -1.57 fieldOfView 1.0 description \"top-view\" jump FALSE }");
    w.Line("DEF light1 DirectionalLight { ambientIntensity 1 color 1 1 1 direction 0 -1 0 intensity 0.25 on "
           "TRUE}");
    w.Line("DEF light2 DirectionalLight { ambientIntensity 1 color 1 1 1 direction 1 -0.5 1 intensity 0.7 on "
           "TRUE}");
}

// Returns false with nothing written when no target was chosen; otherwise the result is that of
// WriteExportFile. The name is asked for as .vrml whether or not the content is compressed.
bool ExportVrml(Workspace& ws, const ExportOptions& options, const VrmlStyle& style,
                const SurfaceGrid* grid) {
    const auto target =
        AskExportTarget(ws, "Virtual Reality Modelling Language (*.vrml)|*.vrml",
                        [](const std::string& p, int) { return WithExtension(p, ".vrml", {".vrml"}); });
    if (!target) return false;
    const std::string& path = target->path;
    const int decimals = ws.settings.decimals;
    return WriteExportFile(ws, path, [&](files::ByteSink& file) {
        if (!options.vrml.compress) {
            WriteVrml(ws, options, style, decimals, grid, file);
            return true;
        }
        files::GzipSink gz(file);
        WriteVrml(ws, options, style, decimals, grid, gz);
        // Closing finishes the gzip stream, so it has to follow the last line, and a failure there
        // makes the export fail.
        return gz.Close();
    });
}

} // namespace vl::exchange
