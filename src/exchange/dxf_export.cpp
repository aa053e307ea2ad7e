/*
 * Turns one placed survey object into DXF text as pairs of code line and value line. ExportDxf
 * settles the object, target path and placement, then passes WriteDxf as a callback to
 * WriteExportFile, which supplies the sink. WriteDxf goes through the shots in number order and
 * builds its entities from Group, Num, Corner and Face, all appending to one buffer string. Faces
 * go on layer 0, legs on 1, points on 2, names on 3 and heights on 4, so a drawing can switch them
 * separately.
 */
#include "exchange/dxf_export.h"

#include "core/compute/placement.h"
#include "core/files/output_sink.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "exchange/shapefile_walk.h"

namespace vl::exchange {

namespace {

// Appends one group: the code right-aligned in three characters, then the value, each on its line.
void Group(std::string& b, std::string_view code, std::string_view value) {
    // The code goes out as passed, so callers do the padding themselves: "  0", " 10".
    b.append(code);
    b.append("\r\n");
    b.append(value);
    b.append("\r\n");
}

void Num(std::string& b, std::string_view code, double v) {
    Group(b, code, text::PlainNumber(v));
}

// A point in DXF order: 1x east, 2x north, 3x up.
void Corner(std::string& b, int i, const Point3& p) {
    // Indexed by corner number, unchecked: i must be 0 to 3. Corner 1 gives codes 11, 21 and 31.
    static const char* const x[] = {" 10", " 11", " 12", " 13"};
    static const char* const y[] = {" 20", " 21", " 22", " 23"};
    static const char* const z[] = {" 30", " 31", " 32", " 33"};
    Num(b, x[i], p.x);
    // Height and north change places here: the point (5, 120, 40) is written as 10 = 5, 20 = 40,
    // 30 = 120.
    Num(b, y[i], p.z);
    Num(b, z[i], p.y);
}

// The corners must come in order round the edge; two swapped neighbours would make the face cross
// itself.
void Face(std::string& b, const Point3& p1, const Point3& p2, const Point3& p3, const Point3& p4) {
    Group(b, "  0", "3DFACE");
    Group(b, "  8", "0");
    Group(b, " 62", "4");
    Corner(b, 0, p1);
    Corner(b, 1, p2);
    Corner(b, 2, p3);
    Corner(b, 3, p4);
}

} // namespace

void WriteDxf(const SurveyObject& o, const Placement& at, const DxfExportOptions& options, int decimals,
              files::ByteSink& out) {
    files::ChunkBuffer buffer(out);
    std::string& b = buffer.text;
    Group(b, "  0", "SECTION");
    Group(b, "  2", "ENTITIES");

    const double textHeight = options.TextHeight();
    const std::string height = text::PlainNumber(textHeight);

    // The station blocks come from the one station walk; it is run alongside the shot loop so that
    // each shot's blocks follow its own LINE and faces.
    std::vector<std::pair<int, bool>> ends;
    // The merge below needs these pairs in ascending shot order and for valid shots alone: a pair
    // whose shot is skipped would hold nextEnd there, and the stations after it would not be
    // written.
    ForEachStationEnd(o, [&ends](int k, bool fromEnd) { ends.emplace_back(k, fromEnd); });
    std::size_t nextEnd = 0;

    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        const ShotGeometry g = GeometryOf(s, at);
        const Point3 &from = g.from, &to = g.to;
        if (options.legs) {
            Group(b, "  0", "LINE");
            Group(b, "  8", "1");
            Group(b, " 62", "0");
            Corner(b, 0, from);
            Corner(b, 1, to);
        }
        if (options.walls) {
            // Neighbouring faces share an edge (c-b, a-c, d-a, b-d), so the four close into a
            // tube, open at both ends.
            Face(b, g.c1, g.c2, g.b2, g.b1);
            Face(b, g.a1, g.a2, g.c2, g.c1);
            Face(b, g.d1, g.d2, g.a2, g.a1);
            Face(b, g.b1, g.b2, g.d2, g.d1);
        }
        // Takes the pairs of this shot, none, one or two. With (1, from), (1, to), (2, to), shot 1
        // writes both its ends and shot 2 its far end.
        for (; nextEnd < ends.size() && ends[nextEnd].first == k; ++nextEnd) {
            const bool fromEnd = ends[nextEnd].second;
            const Point3& p = fromEnd ? from : to;
            if (options.points) {
                Group(b, "  0", "POINT");
                Group(b, "  8", "2");
                Group(b, " 62", "3");
                Corner(b, 0, p);
            }
            if (options.names) {
                Group(b, "  0", "TEXT");
                Group(b, "  8", "3");
                Group(b, " 62", "1");
                Corner(b, 0, p);
                Group(b, " 40", height);
                Group(b, "  1", text::Utf8ToCp1250(fromEnd ? s.shotfrom : s.shotto));
            }
            if (options.heights) {
                Group(b, "  0", "TEXT");
                Group(b, "  8", "4");
                Group(b, " 62", "5");
                Num(b, " 10", p.x);
                // Set one text height further south than the name, so the two labels don't
                // overlap: north 40 with height 2 gives 38.
                Num(b, " 20", p.z - textHeight);
                Num(b, " 30", p.y);
                Group(b, " 40", height);
                Group(b, "  1", text::PlainRoundedNumber(p.y, decimals));
            }
        }
        buffer.Pass();
    }
    Group(b, "  0", "ENDSEC");
    Group(b, "  0", "EOF");
}

bool ExportDxf(Workspace& ws, const DxfExportOptions& options) {
    const int cur = ws.store.currentobject;
    if (cur < 1 || cur > ws.store.objectcount()) return false;
    const auto target =
        AskExportTarget(ws, "AutoCAD Drawing interchange file (*.dxf)|*.dxf",
                        [](const std::string& p, int) { return WithExtension(p, ".dxf", {".dxf"}); });
    if (!target) return false;
    const std::string& path = target->path;
    // Offsets are computed for the whole store, then the current object's is picked.
    const Placement at = PlacementOf(ComputePlacementOffsets(ws.store), cur);
    const SurveyObject& o = ws.store.object(cur);
    const int decimals = ws.settings.decimals;
    // The callback runs before WriteExportFile returns, so capturing locals by reference holds.
    return WriteExportFile(ws, path, [&](files::ByteSink& out) {
        WriteDxf(o, at, options, decimals, out);
        return true;
    });
}

} // namespace vl::exchange
