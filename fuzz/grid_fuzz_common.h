#pragma once
// Shared body of the grid-reader fuzz targets: a read from any bytes, and for an accepted grid what
// the window does next (the hand-off snapshot, every save form with its check, and reading the
// Surfer form back, which must give the same size), and that every node gives one height to every
// reader of the grid: the cell's text as the number reader takes it, the drawing, the VRML world,
// the On Station export, the tables the grid writer saves and every save read back; and that walking
// through the cells changes no text.

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/output_sink.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/onstation.h"
#include "exchange/vrml_export.h"
#include "layers/exchange_seams.h"
#include "layers/grid_readers.h"
#include "layers/grid_writer.h"
#include "layers/line_text.h"

namespace grid_fuzz {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// Two numbers as one height at the fifteen digits the exports write.
inline bool SameHeight(double a, double b) {
    return vl::text::PlainNumber(a) == vl::text::PlainNumber(b);
}

// The heights of the VRML world's ElevationGrid, row by row from the north ("-1" a node without one).
inline std::vector<std::string_view> VrmlHeights(const std::string& world) {
    std::vector<std::string_view> out;
    const std::size_t head = world.find("creaseAngle 1.57 height");
    if (head == std::string::npos) return out;
    const std::size_t open = world.find("  [\r\n", head), close = world.find("\r\n  ]", head);
    if (open == std::string::npos || close == std::string::npos) return out;
    for (std::string_view line : vl::layers::SplitAnyLines(std::string_view(world).substr(open + 5, close - open - 5)))
        for (std::string_view f : vl::layers::BlankFields(line)) out.push_back(f);
    return out;
}

// Every node of a grid read from a file: its text filed as a typed number is (so leaving its cell
// changes nothing), one number in every reading of it, and that number in the drawing, the VRML
// world, the On Station file read back, a delimited save, and each save read back.
inline void OneHeightPerNode(const vl::layers::GridStore& g) {
    using vl::layers::GridStore;
    namespace text = vl::text;
    GridStore walked = g;
    for (int r = 1; r <= g.rows(); ++r)
        for (int c = 1; c <= g.cols(); ++c) walked.LeaveCell(r, c);
    const auto snap = g.MakeSnapshot();
    text::NumberReadOptions comma;
    comma.commaIsPoint = true;
    for (int r = 1; r <= g.rows(); ++r)
        for (int c = 1; c <= g.cols(); ++c) {
            const std::string& t = g.cell(r, c);
            Check(walked.cell(r, c) == t, "walking through the cells changes no node");
            Check(vl::TrimmedNumberAsFiled(t) == t, "a node is filed as a typed number is");
            if (t.empty()) {
                Check(snap->height(r, c) == vl::layers::kEmptyNode, "an empty node is drawn as none");
                continue;
            }
            Check(text::IsNumber(t), "a node read from a file is a number");
            const double h = text::NumericValue(t);
            Check(text::NumericValue(t, comma) == h, "a node reads as one number with \",\" as the point");
            Check(GridStore::Value(t) == h, "the grid's own reading is the number reader's");
            if (std::fabs(h) <= FLT_MAX)
                Check(snap->height(r, c) == static_cast<float>(h), "the drawing takes the node's number");
        }

    const vl::exchange::SurfaceGrid ex = vl::layers::GridToExchange(g);
    static const vl::Workspace ws;
    // The VRML world's heights.
    {
        vl::exchange::ExportOptions options;
        options.scope = vl::exchange::ExportScope::CheckedObjects;
        vl::files::StringSink sink;
        vl::exchange::WriteVrml(ws, options, vl::exchange::VrmlStyle{}, 3, &ex, sink);
        const std::vector<std::string_view> heights = VrmlHeights(sink.bytes());
        Check(heights.size() == static_cast<std::size_t>(g.rows()) * static_cast<std::size_t>(g.cols()),
              "the VRML world holds every node");
        for (int r = 1; r <= g.rows(); ++r)
            for (int c = 1; c <= g.cols(); ++c) {
                const std::string& t = g.cell(r, c);
                const std::string_view v = heights[static_cast<std::size_t>(r - 1) * g.cols() + (c - 1)];
                if (t.empty())
                    Check(v == "-1", "VRML writes a node without a height as -1");
                else
                    Check(SameHeight(text::NumericValue(v), text::NumericValue(t)), "VRML takes the node's number");
            }
    }
    // The On Station file read back by the On Station import.
    {
        const std::string file = vl::exchange::WriteOnStation(ws.store, {}, "x", 1.0, &ex);
        const vl::exchange::OnStationFile back = vl::exchange::ReadOnStation(file, 1.0, false, 1.0);
        if (back.grid) {
            Check(back.grid->rows == g.rows() && back.grid->cols == g.cols(), "On Station keeps the node counts");
            for (int r = 1; r <= g.rows(); ++r)
                for (int c = 1; c <= g.cols(); ++c) {
                    const std::string& t = g.cell(r, c);
                    const std::string& v = back.grid->at(r - 1, c - 1);
                    if (t.empty())
                        Check(v.empty(), "On Station writes a node without a height as none");
                    else
                        Check(SameHeight(text::NumericValue(v), text::NumericValue(t)),
                              "On Station takes the node's number");
                }
        }
    }
    // The tab-delimited save, field by field, as the grid writer takes each node.
    {
        const std::string table = vl::layers::WriteGridText(g, 3);
        const std::vector<std::string_view> lines = vl::layers::SplitAnyLines(table);
        for (int r = 1; r <= g.rows(); ++r) {
            Check(static_cast<std::size_t>(r) <= lines.size(), "the table holds every row");
            std::vector<std::string_view> fields;
            vl::layers::SeparatedFields split(lines[static_cast<std::size_t>(r - 1)], "\t");
            for (std::string_view f; split.Next(f);) fields.push_back(f);
            Check(fields.size() == static_cast<std::size_t>(g.cols()), "the table holds every node");
            for (int c = 1; c <= g.cols(); ++c) {
                const std::string& t = g.cell(r, c);
                const std::string_view v = fields[static_cast<std::size_t>(c - 1)];
                if (t.empty())
                    Check(v == vl::layers::kGridEmptyNode, "the table writes a node without a height as 00");
                else
                    Check(text::NumericValue(v) == text::NumericValue(t), "the grid writer takes the node's number");
            }
        }
    }
}

// Each save the save's check lets through, read back by the reader of its form: every node with the
// height it had (at the decimals the reader rounds to; an XYZ list keeps the text), none without.
inline void SavesReadBack(const vl::layers::GridStore& g, const vl::layers::GridStore& start) {
    namespace text = vl::text;
    for (int form = 1; form <= 6; ++form) {
        if (vl::layers::CheckGridSave(g, form, 3)) continue;
        const vl::layers::GridReadResult back =
            vl::layers::ReadGridBytes(vl::layers::WriteGridText(g, form), vl::layers::GridOpenEntryOf(form), start, 3);
        Check(back.ok && back.grid.rows() == g.rows() && back.grid.cols() == g.cols(), "a save checked reads back");
        for (int r = 1; r <= g.rows(); ++r)
            for (int c = 1; c <= g.cols(); ++c) {
                const std::string& t = g.cell(r, c);
                const std::string& v = back.grid.cell(r, c);
                if (t.empty()) {
                    Check(v.empty(), "a node without a height reads back without one");
                    continue;
                }
                const double h = text::NumericValue(t);
                const double want = form == 2 ? h : text::NumericValue(vl::layers::RoundedText(h, 3));
                Check(!v.empty() && text::NumericValue(v) == want, "a save reads back with the node's height");
            }
    }
}

inline void ReadAndUse(std::string_view bytes, int entry) {
    vl::layers::GridStore start;
    start.SetMaxTableSize("40", 3); // small tables keep the fuzzer fast; cutting is exercised more
    const vl::layers::GridReadResult r = vl::layers::ReadGridBytes(bytes, entry, start, 3);
    if (!r.ok) {
        Check(!r.error.empty(), "a refused read names its reason");
        return;
    }
    Check(r.grid.AllHeld(), "an accepted grid holds no number too large to be held");
    const vl::layers::GridStore& g = r.grid;
    Check(g.rows() >= 2 && g.cols() >= 2 && g.rows() <= 40 && g.cols() <= 40, "grid size within bounds");
    const auto snap = g.MakeSnapshot();
    Check(snap->gridheight.size() == static_cast<std::size_t>(g.rows() + 1) * (g.cols() + 1), "snapshot size");
    OneHeightPerNode(g);
    // Every save form with the save's check, which opens the written file again.
    SavesReadBack(g, start);
    const vl::layers::GridReadResult back = vl::layers::ReadGridBytes(vl::layers::WriteGridText(g, 1), 1, start, 3);
    Check(back.ok && back.grid.rows() == g.rows() && back.grid.cols() == g.cols(), "Surfer text reads back");
}

} // namespace grid_fuzz
