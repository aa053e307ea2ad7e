#include "exchange/obj_export.h"

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "exchange/shapefile_walk.h"

namespace vl::exchange {

namespace {

// The plain number with its 0 before the point (".5" -> "0.5", "-.25" -> "-0.25").
void Number(std::string& b, double v) {
    const std::string t = text::PlainRoundedNumber(v, 10);
    const std::size_t point = t[0] == '-' ? 1 : 0;
    if (t.size() > point && t[point] == '.') {
        b.append(t, 0, point);
        b += '0';
        b.append(t, point);
    } else {
        b += t;
    }
}

// Point3 holds east, up, north (the program's x, y, z).
void Vertex(std::string& b, const ObjModelOptions& opt, const Point3& p) {
    const double s = opt.scale;
    b += "v ";
    Number(b, s * p.x);
    b += ' ';
    Number(b, s * p.y);
    b += ' ';
    const double z = -s * p.z;
    Number(b, z == 0 ? 0.0 : z); // no "-0"
    b += "\r\n";
}

void Line(std::string& b, long long first, long long second) {
    b += "l ";
    b += text::IntText(first);
    b += ' ';
    b += text::IntText(second);
    b += "\r\n";
}

} // namespace

void WriteObj(const SurveyObject& o, const ObjModelOptions& opt, files::ByteSink& out) {
    files::ChunkBuffer buffer(out);
    std::string& b = buffer.text;
    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const ShotGeometry g = GeometryOf(o.shot(k));
        Vertex(b, opt, g.from);
        Vertex(b, opt, g.to);
        if (opt.passages)
            for (const Point3* p : {&g.a1, &g.a2, &g.b1, &g.b2, &g.c1, &g.c2, &g.d1, &g.d2})
                Vertex(b, opt, *p);
        buffer.Pass();
    }
    // Vertices b+1 .. b+10 of a shot: stations, then a1 a2 b1 b2 c1 c2 d1 d2. The leg, the four
    // lengthwise corners, and each end's section as the closed outline a, c, b, d.
    static const int kEdges[13][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {3, 7}, {7, 5},
                                      {5, 9}, {9, 3}, {4, 8}, {8, 6}, {6, 10}, {10, 4}};
    const int perShot = opt.passages ? 10 : 2;
    long long base = 0;
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        if (opt.passages) {
            for (const auto& e : kEdges) Line(b, base + e[0], base + e[1]);
        } else {
            Line(b, base + 1, base + 2);
        }
        base += perShot;
        buffer.Pass();
    }
}

bool ExportObj(Workspace& ws) {
    const int cur = ws.store.currentobject;
    if (cur < 1 || cur > ws.store.objectcount()) return false;
    const auto target = AskExportTarget(ws, "Object file (*.obj)|*.obj", [](const std::string& p, int) {
        return WithExtension(p, ".obj", {".obj", ".OBJ"});
    });
    if (!target) return false;
    const std::string& path = target->path;
    const SurveyObject& o = ws.store.object(cur);
    return WriteExportFile(ws, path, [&o](files::ByteSink& out) {
        WriteObj(o, ObjModelOptions{}, out);
        return true;
    });
}

} // namespace vl::exchange
