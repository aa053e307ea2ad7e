#include "layers/grid_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "views/output/page_mapping.h"

namespace vl::layers {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr Rgb kGrey{100, 100, 100};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kPdfGrey{77, 77, 77}; // "0.30 0.30 0.30" in the PDF's two-decimal colours
constexpr Rgb kSvgColumnGrey{10, 10, 10};

bool InGuard(CanvasPoint p) {
    return std::fabs(p.x) <= kGridGuard && std::fabs(p.y) <= kGridGuard;
}

bool Consistent(const GridSnapshot& g) {
    if (g.rows < 1 || g.cols < 1) return false;
    const std::size_t n = static_cast<std::size_t>(g.rows + 1) * static_cast<std::size_t>(g.cols + 1);
    const std::size_t stops = static_cast<std::size_t>(std::max(g.gridstoplast, 0)) + 1;
    return g.gridheight.size() >= n && g.gridstopred.size() >= stops && g.gridstopgreen.size() >= stops &&
           g.gridstopblue.size() >= stops && g.gridstepred.size() >= stops &&
           g.gridstepgreen.size() >= stops && g.gridstepblue.size() >= stops;
}

bool Empty(float h) {
    return h == kEmptyNode || !std::isfinite(h);
}

// An element the window would not show: all its points beyond one side of the window (with a pixel
// to spare for the pen).
bool OffWindow(const GridOutput& o, std::span<const CanvasPoint> pts) {
    if (o.kind != GridTarget::Window || !(o.width > 0 && o.height > 0)) return false;
    const double mx = o.tppx > 0 ? o.tppx : 1, my = o.tppy > 0 ? o.tppy : 1;
    auto all = [&](auto beyond) { return std::all_of(pts.begin(), pts.end(), beyond); };
    return all([&](CanvasPoint p) { return p.x < -mx; }) ||
           all([&](CanvasPoint p) { return p.x > o.width + mx; }) ||
           all([&](CanvasPoint p) { return p.y < -my; }) ||
           all([&](CanvasPoint p) { return p.y > o.height + my; });
}

// Pen width in the canvas's screen pixels for a width in printer pixels of the page.
double PrinterWidth(const GridOutput& o, double printerPixels) {
    return PrinterPixelPen(printerPixels, o.tppx);
}

Rgb TargetColour(const GridOutput& o, const GridColour& c) {
    return o.kind == GridTarget::Svg ? TruncatedColour(c) : RoundedColour(c);
}

CanvasPoint Place(const GridOutput& o, CanvasPoint p) {
    if (o.kind != GridTarget::Window) return p;
    const double tx = o.tppx > 0 ? o.tppx : 1, ty = o.tppy > 0 ? o.tppy : 1;
    return {NearestWhole(p.x / tx) * tx, NearestWhole(p.y / ty) * ty};
}

// Each line and face is an element of its own on the pages, whose forms the element's kind decides.
void LineOn(const GridOutput& o, CanvasElement e, const Pen& pen, CanvasPoint a, CanvasPoint b) {
    o.canvas->BeginElement(e);
    o.canvas->SetPen(pen);
    o.canvas->Line(Place(o, a), Place(o, b));
}

// Pen of a wire-frame column line (fixed grey) or row line (its colour) on one output. The SVG page
// writes the mesh's fixed width.
Pen WirePen(const GridOutput& o, bool column, const GridColour& colour) {
    Pen p;
    switch (o.kind) {
    case GridTarget::Window:
        p.colour = column ? kGrey : RoundedColour(colour);
        p.width = 1;
        break;
    case GridTarget::Printer:
        p.colour = column ? kBlack : RoundedColour(colour);
        p.width = PrinterWidth(o, column ? 1 : 2);
        break;
    case GridTarget::Pdf:
        p.colour = column ? kPdfGrey : RoundedColour(colour);
        p.width = 0; // the thinnest line the viewer draws
        break;
    case GridTarget::Svg:
        p.colour = column ? kSvgColumnGrey : TruncatedColour(colour);
        break;
    }
    return p;
}

// Pen of a face's outline: its own colour, or with edges the grey (black on the printer). The PDF
// and SVG pages write the outline's fixed width.
Pen FacePen(const GridOutput& o, bool edges, Rgb fill) {
    Pen p;
    p.colour = fill;
    switch (o.kind) {
    case GridTarget::Window:
        if (edges) p.colour = kGrey;
        p.width = 1;
        break;
    case GridTarget::Printer:
        if (edges) p.colour = kBlack;
        p.width = PrinterWidth(o, 1);
        break;
    case GridTarget::Pdf:
        if (edges) p.colour = kPdfGrey;
        break;
    case GridTarget::Svg:
        if (edges) p.colour = kGrey;
        break;
    }
    return p;
}

// `windowOutline` off: on the window a face without edges is only filled. Faces that tile the plan
// on whole pixels leave no seam, and the outline in the face's own colour would cost as much again
// as the fill; the profile keeps it, since a face seen edge-on is nothing but its outline.
// `e`: a grid face (its four corners) or a ground face (its five points, closed).
void FaceOn(const GridOutput& o, CanvasElement e, const GridColour& colour, bool edges,
            std::span<const CanvasPoint> pts, bool windowOutline = true) {
    const Rgb fill = TargetColour(o, colour);
    Pen pen = FacePen(o, edges, fill);
    if (o.kind == GridTarget::Window && !edges && !windowOutline) {
        // One pen for all of them: a pen that draws nothing has no colour to change.
        pen.style = LineStyle::None;
        pen.colour = kBlack;
    }
    o.canvas->BeginElement(e);
    o.canvas->SetPen(pen);
    o.canvas->SetFill({true, fill});
    CanvasPoint placed[5];
    const std::size_t n = std::min<std::size_t>(pts.size(), 5);
    for (std::size_t i = 0; i < n; ++i) placed[i] = Place(o, pts[i]);
    o.canvas->Polygon(std::span<const CanvasPoint>(placed, n));
}

// After a faces pass every output is given back the outline-only fill.
void EndFaces(std::span<const GridOutput> outputs) {
    for (const GridOutput& o : outputs) o.canvas->SetFill({});
}

// Whatever the pass drew last, what the outputs get after it is no element of the grid.
struct EndOfElements {
    std::span<const GridOutput> outputs;
    ~EndOfElements() {
        for (const GridOutput& o : outputs) o.canvas->BeginElement(CanvasElement::Other);
    }
};

struct Setup {
    GridColour base;
    int mode = 0;
    bool faces = false, edges = false, byHeight = false, bySlope = false;
    double contrast = 0;
};

Setup SetupOf(const GridDisplayOptions& opt) {
    Setup s;
    s.base = BaseColour(opt.colour);
    s.mode = opt.colouring >= 0 && opt.colouring <= 3 ? opt.colouring : 0;
    s.faces = opt.form != 0;
    s.edges = opt.drawEdges();
    s.byHeight = s.mode == 1 || s.mode == 3;
    s.bySlope = s.mode == 2 || s.mode == 3;
    s.contrast = s.faces ? opt.contrast / 2.0 : opt.contrast;
    return s;
}

// The window's share of a pass, gathered and drawn colour by colour: every change of colour costs
// the window a change of pen and brush, which outweighs drawing a short line or a small face. Only
// for elements that do not overlap (row lines, the plan's faces), so the picture is the same.
// A large grid is gathered in parts of whole rows or columns of at least kBatchElements elements,
// each drawn before the next is gathered, so that a repaint's memory stays bounded whatever the
// grid's size (a grid of 255 x 255 nodes is one part).
inline constexpr std::size_t kBatchElements = std::size_t{1} << 20;

struct ColourBatch {
    struct Item {
        std::uint32_t key;   // the window's colour, packed
        std::uint32_t index; // of the element's first point
    };
    std::vector<Item> items, scratch;
    std::vector<CanvasPoint> points; // `stride` points per element
    std::size_t stride = 2;

    void Reserve(std::size_t n) {
        n = std::min(n, kBatchElements + 65536);
        items.reserve(n);
        points.reserve(n * stride);
    }
    bool Full() const { return items.size() >= kBatchElements; }
    void Add(const GridColour& c, std::span<const CanvasPoint> pts) {
        const Rgb k = RoundedColour(c);
        items.push_back({static_cast<std::uint32_t>(k.r | (k.g << 8) | (k.b << 16)),
                         static_cast<std::uint32_t>(points.size())});
        points.insert(points.end(), pts.begin(), pts.end());
    }
    // Stable order by colour: three passes of a byte each.
    void Sort() {
        scratch.resize(items.size());
        for (int shift = 0; shift < 24; shift += 8) {
            std::size_t count[257] = {};
            for (const Item& it : items) ++count[((it.key >> shift) & 0xFF) + 1];
            for (int i = 0; i < 256; ++i) count[i + 1] += count[i];
            for (const Item& it : items) scratch[count[(it.key >> shift) & 0xFF]++] = it;
            items.swap(scratch);
        }
    }
    // The elements colour by colour onto the window, each with its window colour in whole channels.
    // The window may take stretches of that order side by side (InParts), keeping the order.
    // The gathered part is forgotten afterwards, keeping its memory for the next.
    template <class Draw> void DrawOn(const GridOutput& window, Draw draw) {
        Sort();
        window.canvas->InParts(items.size(), [&](Canvas& canvas, std::size_t begin, std::size_t end) {
            GridOutput o = window;
            o.canvas = &canvas;
            for (std::size_t i = begin; i < end; ++i) {
                const Item& it = items[i];
                const GridColour c{static_cast<double>(it.key & 0xFF),
                                   static_cast<double>((it.key >> 8) & 0xFF),
                                   static_cast<double>(it.key >> 16)};
                draw(o, c, std::span<const CanvasPoint>(points.data() + it.index, stride));
            }
        });
        items.clear();
        points.clear();
    }
};

const GridOutput* WindowOf(std::span<const GridOutput> outputs) {
    for (const GridOutput& o : outputs)
        if (o.kind == GridTarget::Window && o.canvas) return &o;
    return nullptr;
}

// The four sides of the extent through the corner nodes (an empty corner at the lowest height), on the
// window only.
void DrawOutline(const GridSnapshot& g, const GridProjection& proj, double width,
                 std::span<const GridOutput> outputs) {
    const GridOutput* window = WindowOf(outputs);
    if (!window) return;
    auto corner = [&](int r, int c, double east, double north) {
        const float h = g.height(r, c);
        return proj(east, north, Empty(h) ? g.ranges.gggmin : h);
    };
    const CanvasPoint p1 = corner(1, 1, g.x1, g.y1), p2 = corner(1, g.cols, g.x2, g.y1);
    const CanvasPoint p3 = corner(g.rows, 1, g.x1, g.y2), p4 = corner(g.rows, g.cols, g.x2, g.y2);
    Pen pen;
    pen.colour = kBlack;
    pen.width = width;
    const std::pair<CanvasPoint, CanvasPoint> sides[] = {{p1, p2}, {p2, p4}, {p3, p4}, {p3, p1}};
    for (const auto& [a, b] : sides)
        if (InGuard(a) && InGuard(b)) LineOn(*window, CanvasElement::Other, pen, a, b);
}

// A walk over `count` steps onto the outputs: onto the window alone it may run in stretches side by
// side (InParts), each stretch drawing onto a canvas of its own in the walk's order; with a page
// drawn along it is one walk, so that the page gets its elements in order.
template <class Walk> void WalkInParts(std::span<const GridOutput> outputs, std::size_t count, Walk walk) {
    if (outputs.size() == 1 && outputs[0].kind == GridTarget::Window && outputs[0].canvas) {
        outputs[0].canvas->InParts(count, [&](Canvas& canvas, std::size_t begin, std::size_t end) {
            GridOutput o = outputs[0];
            o.canvas = &canvas;
            walk(std::span<const GridOutput>(&o, 1), begin, end);
        });
        return;
    }
    walk(outputs, 0, count);
}

void DrawWireFrame(const GridSnapshot& g, const Setup& s, const GridProjection& proj,
                   std::span<const GridOutput> outputs) {
    const GridColour none;
    // Column lines, fixed colours; step k is the segment below node row 1 + k % (rows - 1) of column
    // 1 + k / (rows - 1).
    const std::size_t perColumn = static_cast<std::size_t>(g.rows - 1);
    WalkInParts(outputs, static_cast<std::size_t>(g.cols) * perColumn,
                [&](std::span<const GridOutput> outs, std::size_t begin, std::size_t end) {
                    for (std::size_t k = begin; k < end;) {
                        const int c = 1 + static_cast<int>(k / perColumn);
                        int r = 1 + static_cast<int>(k % perColumn);
                        const double x = g.nodeX(c);
                        CanvasPoint a = proj(x, g.nodeY(r), g.height(r, c));
                        const std::size_t columnEnd = std::min(end, static_cast<std::size_t>(c) * perColumn);
                        for (; k < columnEnd; ++k, ++r) {
                            const CanvasPoint b = proj(x, g.nodeY(r + 1), g.height(r + 1, c));
                            if (!Empty(g.height(r, c)) && !Empty(g.height(r + 1, c)) && InGuard(a) &&
                                InGuard(b))
                                for (const GridOutput& o : outs)
                                    if (!OffWindow(o, std::array{a, b}))
                                        LineOn(o, CanvasElement::GridMesh, WirePen(o, true, none), a, b);
                            a = b;
                        }
                    }
                });
    // Row lines, coloured by the mode; the window's by colour after the walk.
    const GridOutput* window = WindowOf(outputs);
    ColourBatch batch;
    if (window) batch.Reserve(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.cols - 1));
    auto drawRows = [&] {
        batch.DrawOn(*window,
                     [&](const GridOutput& o, const GridColour& col, std::span<const CanvasPoint> ab) {
                         LineOn(o, CanvasElement::GridMesh, WirePen(o, false, col), ab[0], ab[1]);
                     });
    };
    for (int r = 1; r <= g.rows; ++r) {
        if (window && batch.Full()) drawRows();
        const double y = g.nodeY(r);
        double xa = g.nodeX(1);
        double ha = g.height(r, 1);
        CanvasPoint a = proj(xa, y, ha);
        for (int c = 1; c < g.cols; ++c) {
            const double xb = g.nodeX(c + 1);
            const double hb = g.height(r, c + 1);
            const CanvasPoint b = proj(xb, y, hb);
            if (!Empty(static_cast<float>(ha)) && !Empty(static_cast<float>(hb))) {
                GridColour col = s.byHeight ? StopColour(g, (ha + hb) / 2, g.ranges.ggmin) : s.base;
                if (s.bySlope) col = ShadeBySlope(col, s.contrast * (ha - hb), std::fabs(xa - xb));
                if (InGuard(a) && InGuard(b)) {
                    for (const GridOutput& o : outputs)
                        if (&o != window) LineOn(o, CanvasElement::GridMesh, WirePen(o, false, col), a, b);
                    if (window && !OffWindow(*window, std::array{a, b})) batch.Add(col, std::array{a, b});
                }
            }
            a = b;
            xa = xb;
            ha = hb;
        }
    }
    if (window) drawRows();
}

// Cells column by column, rows within a column, each way ascending or descending; each node is
// projected once, the column two neighbouring pairs share being kept.
struct FaceOrder {
    bool colsDown = false, rowsDown = false;
    bool tiles = true; // the faces do not overlap (the plan): the window may take them by colour
};

void DrawFaces(const GridSnapshot& g, const Setup& s, const GridProjection& proj,
               std::span<const GridOutput> outputs, FaceOrder order) {
    const double d = std::fabs(g.nodeX(2) - g.nodeX(1));
    auto project = [&](std::vector<CanvasPoint>& col, int c) {
        const double x = g.nodeX(c);
        for (int r = 1; r <= g.rows; ++r)
            col[static_cast<std::size_t>(r)] = proj(x, g.nodeY(r), g.height(r, c));
    };
    const GridOutput* window = order.tiles ? WindowOf(outputs) : nullptr;
    ColourBatch batch;
    batch.stride = 4;
    if (window) batch.Reserve(static_cast<std::size_t>(g.rows - 1) * static_cast<std::size_t>(g.cols - 1));
    auto drawFaces = [&] {
        batch.DrawOn(*window,
                     [&](const GridOutput& o, const GridColour& col, std::span<const CanvasPoint> pts) {
                         FaceOn(o, CanvasElement::GridFace, col, s.edges, pts, false);
                     });
    };
    // Step k is cell 1 + k % (rows - 1) (counted from the far row when rows descend) of the
    // (k / (rows - 1))th column in the order of the walk.
    const std::size_t perColumn = static_cast<std::size_t>(g.rows - 1);
    auto walk = [&](std::span<const GridOutput> outs, std::size_t begin, std::size_t end) {
        std::vector<CanvasPoint> shared(static_cast<std::size_t>(g.rows) + 1), fresh(shared.size());
        bool projected = false;
        for (std::size_t k = begin; k < end;) {
            const int nth = static_cast<int>(k / perColumn);
            const int c = order.colsDown ? g.cols - 1 - nth : 1 + nth;
            if (window && batch.Full()) drawFaces();
            if (!projected) project(shared, order.colsDown ? c + 1 : c);
            projected = true;
            project(fresh, order.colsDown ? c : c + 1);
            const std::vector<CanvasPoint>& left = order.colsDown ? fresh : shared;
            const std::vector<CanvasPoint>& right = order.colsDown ? shared : fresh;
            const std::size_t columnEnd = std::min(end, static_cast<std::size_t>(nth + 1) * perColumn);
            for (; k < columnEnd; ++k) {
                const int step = 1 + static_cast<int>(k % perColumn);
                const int r = order.rowsDown ? g.rows - step : step;
                const double h1 = g.height(r, c), h2 = g.height(r, c + 1), h3 = g.height(r + 1, c + 1),
                             h4 = g.height(r + 1, c);
                if (Empty(static_cast<float>(h1)) || Empty(static_cast<float>(h2)) ||
                    Empty(static_cast<float>(h3)) || Empty(static_cast<float>(h4)))
                    continue;
                GridColour col = s.byHeight ? StopColour(g, (h1 + h2 + h3 + h4) / 4, g.ranges.gmin) : s.base;
                if (s.bySlope) col = ShadeBySlope(col, s.contrast * (h1 - h2), d);
                const std::size_t i = static_cast<std::size_t>(r);
                const CanvasPoint pts[4] = {left[i], right[i], right[i + 1], left[i + 1]};
                if (!std::all_of(std::begin(pts), std::end(pts), InGuard)) continue;
                for (const GridOutput& o : outs)
                    if (&o != window && !OffWindow(o, pts)) FaceOn(o, CanvasElement::GridFace, col, s.edges, pts);
                if (window && !OffWindow(*window, pts)) batch.Add(col, pts);
            }
            std::swap(shared, fresh);
        }
    };
    const std::size_t count = static_cast<std::size_t>(g.cols - 1) * perColumn;
    if (window)
        walk(outputs, 0, count); // gathered for the window, drawn colour by colour below
    else
        WalkInParts(outputs, count, walk);
    if (window) drawFaces();
    EndFaces(outputs);
}

void DrawGrid(const GridSnapshot& g, const GridDisplayOptions& opt, const GridProjection& proj, double zoom,
              bool fastOutline, double outlineWidth, FaceOrder order, std::span<const GridOutput> outputs) {
    if (zoom == 0 || !Consistent(g)) return;
    const EndOfElements end{outputs};
    if (fastOutline) {
        DrawOutline(g, proj, outlineWidth, outputs);
        return;
    }
    // A single node row or column has no spacing: nothing to draw.
    if (g.rows < 2 || g.cols < 2) return;
    const Setup s = SetupOf(opt);
    if (s.faces)
        DrawFaces(g, s, proj, outputs, order);
    else
        DrawWireFrame(g, s, proj, outputs);
}

} // namespace

GridColour BaseColour(std::uint32_t packed) {
    return {static_cast<double>(packed & 0xFF), static_cast<double>((packed >> 8) & 0xFF),
            static_cast<double>((packed >> 16) & 0xFF)};
}

Rgb RoundedColour(const GridColour& c) {
    auto ch = [](double v) { return static_cast<int>(NearestWhole(v >= 0 ? std::min(v, 255.0) : 0.0)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

Rgb TruncatedColour(const GridColour& c) {
    auto ch = [](double v) { return static_cast<int>(std::clamp(std::floor(v), 0.0, 255.0)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

GridColour StopColour(const GridSnapshot& g, double h, double base) {
    const int last = std::max(g.gridstoplast, 0);
    const double range = g.ranges.gggmax - g.ranges.gggmin + 0.1;
    double t = range != 0 ? last * (h - base) / range : 0;
    if (!std::isfinite(t)) t = 0;
    t = std::clamp(t, 0.0, static_cast<double>(last));
    const int i = std::clamp(static_cast<int>(std::floor(t)), 0, last);
    const double f = t - i;
    const auto k = static_cast<std::size_t>(i);
    return {g.gridstopred[k] + g.gridstepred[k] * f, g.gridstopgreen[k] + g.gridstepgreen[k] * f,
            g.gridstopblue[k] + g.gridstepblue[k] * f};
}

GridColour ShadeBySlope(GridColour c, double s, double d) {
    if (!std::isfinite(s) || !std::isfinite(d)) return c;
    if (s >= 0) {
        if (d + s == 0) return c;
        const double f = d / (d + s);
        return {c.r * f, c.g * f, c.b * f};
    }
    const double q = 1 + d / (s - d);
    return {c.r + q * (255 - c.r), c.g + q * (255 - c.g), c.b + q * (255 - c.b)};
}

GridProjection PlanGridProjection(double zoom, double obrat, double dx, double dy, double centreEast,
                                  double centreNorth, double halfw, double halfh) {
    const double t = obrat * kPi / 180;
    GridProjection p;
    p.ce = centreEast;
    p.cn = centreNorth;
    p.xu = zoom * std::cos(t);
    p.xv = -zoom * std::sin(t);
    p.x0 = halfw + zoom * dx;
    p.yu = zoom * std::sin(t);
    p.yv = zoom * std::cos(t);
    p.y0 = halfh + zoom * dy;
    return p;
}

GridProjection ProfileGridProjection(double zoom, double obrat, double tilt, double dx, double dy,
                                     double centreEast, double centreHeight, double centreNorth, double halfw,
                                     double halfh) {
    const double t = obrat * kPi / 180, k = tilt * kPi / 180;
    GridProjection p;
    p.ce = centreEast;
    p.cn = centreNorth;
    p.ch = centreHeight;
    p.xu = zoom * std::cos(t);
    p.xv = -zoom * std::sin(t);
    p.x0 = halfw + zoom * dx;
    p.yu = -zoom * std::sin(t) * std::sin(k);
    p.yv = -zoom * std::cos(t) * std::sin(k);
    p.yw = zoom * std::cos(k);
    p.y0 = halfh + zoom * dy;
    return p;
}

void DrawGridPlan(const GridSnapshot& g, const GridDisplayOptions& opt, const GridProjection& proj,
                  double zoom, bool fastOutline, std::span<const GridOutput> outputs) {
    DrawGrid(g, opt, proj, zoom, fastOutline, 1, {}, outputs);
}

void DrawGridProfile(const GridSnapshot& g, const GridDisplayOptions& opt, const GridProjection& proj,
                     double zoom, double obrat, double tilt, bool fastOutline,
                     std::span<const GridOutput> outputs) {
    FaceOrder order;
    order.tiles = false;
    order.colsDown = obrat > 180;
    order.rowsDown = obrat > 90 && obrat <= 270;
    DrawGrid(g, opt, proj, zoom, fastOutline, tilt > 0 ? 2 : 1, order, outputs);
}

bool GroundHeight(const GridSnapshot& g, double east, double north, double& height) {
    if (!Consistent(g)) return false;
    double c = 1, r = 1;
    if (g.cols > 1) {
        if (g.x2 == g.x1) return false;
        c = 1 + (east - g.x1) * (g.cols - 1) / (g.x2 - g.x1);
    }
    if (g.rows > 1) {
        if (g.y2 == g.y1) return false;
        r = 1 + (north - g.y1) * (g.rows - 1) / (g.y2 - g.y1);
    }
    if (!(c >= 1 && c <= g.cols && r >= 1 && r <= g.rows)) return false;
    const int i = static_cast<int>(std::floor(c)), j = static_cast<int>(std::floor(r));
    const bool nextCol = i < g.cols, nextRow = j < g.rows;
    if (Empty(g.height(j, i)) || (nextRow && Empty(g.height(j + 1, i))) ||
        (nextCol && Empty(g.height(j, i + 1))) || (nextRow && nextCol && Empty(g.height(j + 1, i + 1))))
        return false;
    auto along = [&](int row) {
        const double h0 = g.height(row, i);
        return nextCol ? h0 + (c - i) * (g.height(row, i + 1) - h0) : h0;
    };
    const double a = along(j);
    const double b = nextRow ? along(j + 1) : a;
    height = a + (r - j) * (b - a);
    return std::isfinite(height);
}

void DrawGround(const GridSnapshot& g, const GridDisplayOptions& opt, const GroundView& view,
                std::span<const GroundShotEnds> shots, bool highlight, std::span<const GridOutput> outputs) {
    if (!Consistent(g)) return;
    const EndOfElements end{outputs};
    const Setup s = SetupOf(opt);
    // The base level of the faces; kept within the guard so that no device coordinate overflows.
    const double base =
        std::clamp(view.halfh + view.zoom * (view.pany - g.ranges.gggmin), -kGridGuard, kGridGuard);
    bool found = false;
    CanvasPoint selA, selB;
    auto linePen = [](const GridOutput& o, Rgb colour) {
        Pen p;
        p.colour = colour;
        // The SVG page writes the ground line's fixed width.
        p.width = o.kind == GridTarget::Window    ? 1
                  : o.kind == GridTarget::Printer ? PrinterWidth(o, 1)
                                                  : 0;
        return p;
    };
    for (const GroundShotEnds& sh : shots) {
        double h1 = 0, h2 = 0;
        if (!GroundHeight(g, sh.east1, sh.north1, h1) || !GroundHeight(g, sh.east2, sh.north2, h2)) continue;
        const CanvasPoint a{sh.x1, view.halfh + view.zoom * (view.pany - h1)};
        const CanvasPoint b{sh.x2, view.halfh + view.zoom * (view.pany - h2)};
        if (!InGuard(a) || !InGuard(b)) continue;
        GridColour col = s.byHeight ? StopColour(g, (h1 + h2) / 2, g.ranges.gggmin) : s.base;
        if (s.bySlope) {
            // Ground climbing towards the to-end is darker, falling ground lighter. A rise equal to the
            // run is shaded like any other; only a level segment of no width stays as it is.
            const double rise = s.contrast * (a.y - b.y), run = std::fabs(a.x - b.x);
            col = ShadeBySlope(col, rise, run);
        }
        if (sh.selected) {
            found = true;
            selA = a;
            selB = b;
        }
        if (s.faces) {
            const CanvasPoint pts[5] = {a, b, {b.x, base}, {a.x, base}, a};
            for (const GridOutput& o : outputs) FaceOn(o, CanvasElement::GroundFace, col, s.edges, pts);
        } else {
            for (const GridOutput& o : outputs)
                LineOn(o, CanvasElement::GroundLine, linePen(o, TargetColour(o, col)), a, b);
        }
    }
    if (s.faces) EndFaces(outputs);
    if (found && highlight)
        for (const GridOutput& o : outputs)
            LineOn(o, CanvasElement::GroundLine, linePen(o, Rgb{255, 255, 0}), selA, selB);
}

} // namespace vl::layers
