/*
 * Turns the valid shots of the current object into ESRI Shapefile sets, each a main file, its
 * index and a name table. ExportShapefiles asks its questions, computes the placement once for all
 * sets, fills three sinks per set through WriteShapefileSet and commits them together.
 * WriteShapefileSet walks the object twice with ForEachRecord, first to count records and find the
 * extents for the headers, then to write the records. The two walks must yield the same records in
 * the same order, and ContentBytes must match the bytes really written, or the headers and index
 * point to wrong places.
 */
#include "exchange/shapefile_export.h"

#include <array>
#include <memory>

#include "core/compute/placement.h"
#include "core/files/output_sink.h"
#include "core/files/project_commands.h"
#include "core/text/binary.h"
#include "core/text/codepage.h"
#include "core/workspace.h"
#include "exchange/export_file.h"

namespace vl::exchange {

using text::EncodeFloat64Bytes;
using text::EncodeInt32Bytes;

namespace {

// Keeps a width within the single byte that the table's field descriptor has for it.
constexpr int kMaxNameWidth = 254;
// Extents start inverted, minimum high and maximum low, so the first vertex replaces both; this
// holds for coordinates smaller in size than this value.
constexpr double kExtentStart = 2000000000;

struct Vertex {
    double x, y, z; // east, north, height (already placed)
};

// What distinguishes the sets: shape types, record sizes, parts and vertices per record.
struct SetLayout {
    int type2d, type3d;
    int parts, vertices;
};
// Indexed by the numeric value of ShapeSet, so the rows must stay in the order of that enum.
constexpr std::array<SetLayout, 3> kLayouts = {{
    {3, 13, 1, 2},  // lines
    {5, 15, 4, 20}, // shapes
    {1, 11, 0, 1},  // points
}};

// Content length in bytes (without the 8-byte record header).
int ContentBytes(const SetLayout& l, bool twoD) {
    // A point record has neither box nor parts: type 4 + x, y 16 = 20 bytes, and z and m add 16
    // more for 36.
    if (l.parts == 0) return twoD ? 20 : 36;
    // Type, box, part count, vertex count, part starts, then x and y. A line in 2-D takes 4 + 32 +
    // 4 + 4 + 4 + 32 = 80 bytes; in 3-D the Z and M blocks, each a range and one value per vertex,
    // add 2 × (16 + 16) for 144.
    int bytes = 4 + 32 + 4 + 4 + 4 * l.parts + 16 * l.vertices;
    if (!twoD) bytes += 2 * (16 + 8 * l.vertices);
    return bytes;
}

// The cut comes after the conversion, where one character is one byte, so it cannot split a
// character. Both the width measurement and the table rows go through here and so agree on the
// length.
std::string NameBytes(const std::string& utf8) {
    std::string b = text::Utf8ToCp1250(utf8);
    if (b.size() > static_cast<std::size_t>(kMaxNameWidth)) b.resize(kMaxNameWidth);
    return b;
}

// Calls f(vertices, name) for every record of the set, in record order.
template <class F> void ForEachRecord(const SurveyObject& o, const Placement& at, ShapeSet set, F&& f) {
    // Shapefile axes: X east, Y north, Z height.
    auto v = [](const Point3& p) { return Vertex{p.x, p.z, p.y}; };
    // Points follow the station walk instead of the shot walk, and each takes the name of its own
    // end; lines and shapes take the from-station's name.
    if (set == ShapeSet::kPoints) {
        ForEachStationEnd(o, [&](int k, bool fromEnd) {
            const Shot& s = o.shot(k);
            const ShotGeometry g = GeometryOf(s, at);
            const Vertex p = v(fromEnd ? g.from : g.to);
            f(&p, fromEnd ? s.shotfrom : s.shotto);
        });
        return;
    }
    ForEachValidShot(o, [&](int, const Shot& s) {
        const ShotGeometry g = GeometryOf(s, at);
        if (set == ShapeSet::kLines) {
            const Vertex p[2] = {v(g.from), v(g.to)};
            f(p, s.shotfrom);
            return;
        }
        // Four closed rings, the passage faces a-c, a-d, d-b and b-c, in the order written; no ring
        // is turned round to force a direction.
        Vertex p[20];
        // Each ring repeats its first corner to close, as in c1, c2, a2, a1, c1: five vertices,
        // and 20 for the four rings, as kLayouts states.
        int i = 0;
        for (const Point3* q : {&g.c1, &g.c2, &g.a2, &g.a1, &g.c1, &g.a1, &g.d1, &g.d2, &g.a2, &g.a1,
                                &g.d1, &g.d2, &g.b2, &g.b1, &g.d1, &g.b1, &g.c1, &g.c2, &g.b2, &g.b1})
            p[i++] = v(*q);
        f(p, s.shotfrom);
    });
}

// Running extents. Minimum and maximum are tested separately, because the first vertex has to set
// both.
struct Box {
    double xmin = kExtentStart, ymin = kExtentStart, zmin = kExtentStart;
    double xmax = -kExtentStart, ymax = -kExtentStart, zmax = -kExtentStart;
    void Add(const Vertex& p) {
        if (p.x < xmin) xmin = p.x;
        if (p.x > xmax) xmax = p.x;
        if (p.y < ymin) ymin = p.y;
        if (p.y > ymax) ymax = p.y;
        if (p.z < zmin) zmin = p.z;
        if (p.z > zmax) zmax = p.z;
    }
};

// The format mixes byte orders: file code, lengths, offsets and record numbers are big-endian,
// while the version, shape types, counts and part starts are little-endian.
void Be(std::string& b, std::int64_t v) {
    b += EncodeInt32Bytes(v, true);
}
void Le(std::string& b, std::int64_t v) {
    b += EncodeInt32Bytes(v, false);
}
void F64(std::string& b, double v) {
    b += EncodeFloat64Bytes(v);
}

// Builds the 100-byte header; `words` is the whole file length in 16-bit words. The M range copies
// the Z range only where the records' measures repeat the height.
std::string MainHeader(std::int64_t words, int type, const Box& box, bool twoD, bool mIsZ) {
    std::string h;
    Be(h, 9994);
    for (int i = 0; i < 5; ++i) Be(h, 0);
    Be(h, words);
    Le(h, 1000);
    Le(h, type);
    F64(h, box.xmin);
    F64(h, box.ymin);
    F64(h, box.xmax);
    F64(h, box.ymax);
    const double zmin = twoD ? 0 : box.zmin, zmax = twoD ? 0 : box.zmax;
    F64(h, zmin);
    F64(h, zmax);
    F64(h, mIsZ ? zmin : 0);
    F64(h, mIsZ ? zmax : 0);
    return h;
}

// The header length 65 is 32 fixed bytes, 32 for the one field descriptor and the closing byte 13.
// A record is one byte longer than the name, for the deletion mark in front.
std::string TableHeader(std::int64_t records, int width) {
    std::string h;
    h += static_cast<char>(3);
    h += static_cast<char>(111);
    h += static_cast<char>(1);
    h += static_cast<char>(1);
    Le(h, records);
    h += text::EncodeUInt16Bytes(65, false);
    h += text::EncodeUInt16Bytes(static_cast<std::uint32_t>(1 + width), false);
    h.append(20, '\0');
    // The field name fills its 11 bytes with zero bytes, as the dBASE layout has it: GDAL does not
    // find a name padded with blanks ("SELECT IME" fails).
    h += "IME";
    h.append(8, '\0');
    h += 'C';
    h.append(4, '\0');
    h += static_cast<char>(width);
    h.append(15, '\0');
    h += static_cast<char>(13);
    return h;
}

} // namespace

std::string ShapefileBasePath(const std::string& chosen) {
    std::string b = chosen;
    auto strip = [&b](std::string_view tail) {
        if (b.size() >= tail.size() && std::string_view(b).substr(b.size() - tail.size()) == tail)
            b.resize(b.size() - tail.size());
    };
    // The extension goes first to bare the suffix: "cave_lines.shp" becomes "cave", so choosing an
    // earlier export does not give "cave_lines_lines".
    strip(".shp");
    strip("_lines");
    strip("_shapes");
    strip("_points");
    return b;
}

const char* ShapeSetSuffix(ShapeSet set) {
    switch (set) {
    case ShapeSet::kLines:
        return "_lines";
    case ShapeSet::kShapes:
        return "_shapes";
    case ShapeSet::kPoints:
        break;
    }
    return "_points";
}

// Measures both ends of each valid shot whichever set is written, so the sets of one object share
// a width and no record's name exceeds it. Gives 0 without valid shots.
int ShapefileNameWidth(const SurveyObject& o) {
    std::size_t w = 0;
    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        w = std::max({w, NameBytes(s.shotfrom).size(), NameBytes(s.shotto).size()});
    }
    return static_cast<int>(w);
}

void WriteShapefileSet(const SurveyObject& o, const Placement& at, ShapeSet set, bool twoD,
                       files::ByteSink& shp, files::ByteSink& shx, files::ByteSink& dbf) {
    const SetLayout& l = kLayouts[static_cast<std::size_t>(set)];
    const int width = ShapefileNameWidth(o);
    const int content = ContentBytes(l, twoD);
    const int type = twoD ? l.type2d : l.type3d;

    // Counting walk: the record count and the extents of the set.
    std::int64_t n = 0;
    Box all;
    ForEachRecord(o, at, set, [&](const Vertex* p, const std::string&) {
        ++n;
        for (int i = 0; i < l.vertices; ++i) all.Add(p[i]);
    });

    const std::int64_t recordBytes = 8 + content;
    const bool mIsZ = set != ShapeSet::kPoints;
    // Three 2-D lines give (100 + 88 × 3) / 2 = 182 words.
    std::string header = MainHeader((100 + recordBytes * n) / 2, type, all, twoD, mIsZ);
    shp.Write(header);
    // The index shares this header except for its length at byte 24, after the file code and five
    // zeros; its records are 8 bytes each.
    header.replace(24, 4, EncodeInt32Bytes((100 + 8 * n) / 2, true));
    shx.Write(header);
    dbf.Write(TableHeader(n, width));

    files::ChunkBuffer mainBuffer(shp), indexBuffer(shx), tableBuffer(dbf);
    std::string &main = mainBuffer.text, &index = indexBuffer.text, &table = tableBuffer.text;
    std::int64_t record = 0;
    // Byte position of the record in the main file, starting behind the header. The index holds it
    // in words: 50 for the first record, 94 for the second 2-D line.
    std::int64_t offset = 100;
    ForEachRecord(o, at, set, [&](const Vertex* p, const std::string& name) {
        ++record;
        Be(index, offset / 2);
        Be(index, content / 2);
        Be(main, record);
        Be(main, content / 2);
        Le(main, type);
        if (l.parts == 0) {
            F64(main, p[0].x);
            F64(main, p[0].y);
            if (!twoD) {
                F64(main, p[0].z);
                F64(main, 0);
            }
        } else {
            Box box;
            for (int i = 0; i < l.vertices; ++i) box.Add(p[i]);
            F64(main, box.xmin);
            F64(main, box.ymin);
            F64(main, box.xmax);
            F64(main, box.ymax);
            Le(main, l.parts);
            Le(main, l.vertices);
            // Index of each part's first vertex: 0 for a line; 0, 5, 10 and 15 for the rings.
            for (int i = 0; i < l.parts; ++i) Le(main, i * (l.vertices / l.parts));
            for (int i = 0; i < l.vertices; ++i) {
                F64(main, p[i].x);
                F64(main, p[i].y);
            }
            if (!twoD) {
                // Z then M; the measure of every vertex is its height.
                for (int pass = 0; pass < 2; ++pass) {
                    F64(main, box.zmin);
                    F64(main, box.zmax);
                    for (int i = 0; i < l.vertices; ++i) F64(main, p[i].z);
                }
            }
        }
        offset += recordBytes;
        std::string nb = NameBytes(name);
        // A blank deletion mark means the row is live; the name is then padded to the fixed width.
        table += ' ';
        table += nb;
        table.append(static_cast<std::size_t>(width) - std::min(nb.size(), static_cast<std::size_t>(width)),
                     ' ');
        mainBuffer.Pass();
        indexBuffer.Pass();
        tableBuffer.Pass();
    });
    table += static_cast<char>(26);
}

int ExportShapefiles(Workspace& ws, const ShapefileExportOptions& options) {
    const int cur = ws.store.currentobject;
    if (cur < 1 || cur > ws.store.objectcount()) return 0;
    const std::string chosen = AskExportPath(ws, "ESRI Shapefile (*.shp)|*.shp");
    if (chosen.empty()) return 0;
    const std::string base = ShapefileBasePath(chosen);
    std::vector<ShapeSet> sets;
    if (options.lines) sets.push_back(ShapeSet::kLines);
    if (options.shapes) sets.push_back(ShapeSet::kShapes);
    if (options.points) sets.push_back(ShapeSet::kPoints);
    // Every question before anything is written.
    for (ShapeSet set : sets)
        if (!ConfirmOverwrite(ws, base + ShapeSetSuffix(set) + ".shp")) return 0;

    BusyPointer busy(ws);
    const Placement at = PlacementOf(ComputePlacementOffsets(ws.store), cur);
    const SurveyObject& o = ws.store.object(cur);
    // Owns the sinks until the commit and the error report are done; `all` only borrows them.
    std::vector<std::unique_ptr<files::AtomicFileSink>> sinks;
    for (ShapeSet set : sets) {
        const std::string stem = base + ShapeSetSuffix(set);
        auto shp = std::make_unique<files::AtomicFileSink>(stem + ".shp");
        auto shx = std::make_unique<files::AtomicFileSink>(stem + ".shx");
        auto dbf = std::make_unique<files::AtomicFileSink>(stem + ".dbf");
        WriteShapefileSet(o, at, set, !options.threeD, *shp, *shx, *dbf);
        sinks.push_back(std::move(shp));
        sinks.push_back(std::move(shx));
        sinks.push_back(std::move(dbf));
    }
    std::vector<files::AtomicFileSink*> all;
    for (auto& s : sinks) all.push_back(s.get());
    const bool written = files::CommitAll(all);
    // A rename that failed part-way has still replaced the files before it.
    for (const files::AtomicFileSink* s : all)
        if (s->committed()) NoteFileWritten(ws, s->path());
    if (!written) {
        // Reports the first file with an error of its own, passing over sinks marked "abandoned";
        // if there is none, the base path stands in.
        for (auto& s : sinks) {
            if (!s->ok() && s->error() != "abandoned") {
                ExportFailed(ws, s->path());
                return 0;
            }
        }
        ExportFailed(ws, base + ".shp");
        return 0;
    }
    for (std::size_t i = 0; i < sets.size(); ++i) ExportDone(ws);
    return static_cast<int>(sets.size());
}

} // namespace vl::exchange
