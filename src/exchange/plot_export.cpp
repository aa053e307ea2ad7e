#include "exchange/plot_export.h"

#include "core/files/output_sink.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "exchange/shapefile_walk.h"

namespace vl::exchange {

namespace {

constexpr const char* kGap = "   ";

// A coordinate: rounded to 10 decimals, a blank before a value that is not negative.
std::string Coordinate(double v) {
    std::string t = text::PlainRoundedNumber(v, 10);
    return t[0] == '-' ? t : " " + t;
}

// A passage dimension as typed: its leading number ("" or no number reads 0), not rounded. One beyond
// the survey range (too large to be held among them) is none, as the walls take it and as the
// computation's validation reports it.
std::string Dimension(const std::string& typed) {
    // Read as the walls read it: blanks inside the number skipped.
    return text::SpacedNumber(UsableSurveyValue(text::NumericValue(typed)));
}

void Position(std::string& b, double north, double east, double up, int station) {
    b += Coordinate(north);
    b += kGap;
    b += Coordinate(east);
    b += kGap;
    b += Coordinate(up);
    b += kGap;
    b += 'S';
    b += text::IntText(station);
}

} // namespace

void WritePlot(const SurveyObject& o, files::ByteSink& out) {
    files::ChunkBuffer buffer(out);
    std::string& b = buffer.text;
    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        b += "M";
        b += kGap;
        Position(b, s.endz1, s.endx1, s.endy1, s.fromindex);
        b += "   P   ";
        for (const std::string* d : {&s.left1, &s.right1, &s.up1, &s.down1}) {
            b += Dimension(*d);
            b += kGap;
        }
        b += "\r\nD";
        b += kGap;
        Position(b, s.endz2, s.endx2, s.endy2, s.toindex);
        b += "   P   0   0   0   0\r\n";
        buffer.Pass();
    }
}

bool ExportPlot(Workspace& ws) {
    const int cur = ws.store.currentobject;
    if (cur < 1 || cur > ws.store.objectcount()) return false;
    const auto target = AskExportTarget(ws, "CaveX Viever (*.plt)|*.plt", [](const std::string& p, int) {
        return WithExtension(p, ".plt", {".plt"});
    });
    if (!target) return false;
    const std::string& path = target->path;
    const SurveyObject& o = ws.store.object(cur);
    return WriteExportFile(ws, path, [&o](files::ByteSink& out) {
        WritePlot(o, out);
        return true;
    });
}

} // namespace vl::exchange
