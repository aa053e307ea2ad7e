#include "exchange/obj_export.h"

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "exchange/shapefile_walk.h"

namespace vl::exchange {

namespace {

void Vertex(std::string& b, const ObjModelOptions& opt, double x, double y, double z) {
    const double s = opt.scale;
    b += "v ";
    b += text::PlainRoundedNumber(s * x, 10);
    b += ' ';
    b += text::PlainRoundedNumber(s * y, 10);
    b += ' ';
    b += text::PlainRoundedNumber(s * (opt.reverseNorth ? -z : z), 10);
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
        const Shot& s = o.shot(k);
        Vertex(b, opt, s.endx1, s.endy1, s.endz1);
        Vertex(b, opt, s.endx2, s.endy2, s.endz2);
        if (opt.passages) {
            Vertex(b, opt, s.wallax1, s.wallay1, s.wallaz1);
            Vertex(b, opt, s.wallax2, s.wallay2, s.wallaz2);
            Vertex(b, opt, s.wallbx1, s.wallby1, s.wallbz1);
            Vertex(b, opt, s.wallbx2, s.wallby2, s.wallbz2);
            Vertex(b, opt, s.wallcx1, s.wallcy1, s.wallcz1);
            Vertex(b, opt, s.wallcx2, s.wallcy2, s.wallcz2);
            Vertex(b, opt, s.walldx1, s.walldy1, s.walldz1);
            Vertex(b, opt, s.walldx2, s.walldy2, s.walldz2);
        }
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
