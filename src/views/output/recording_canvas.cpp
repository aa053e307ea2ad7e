/*
 * Turns each drawing call into a CanvasOp holding its arguments and a copy of the pen, fill and
 * font in force, appended to ops_ in call order. Setting a style records nothing by itself; it
 * only changes what the next op copies. Replay walks the list and issues the same calls on another
 * canvas.
 */
#include "views/output/recording_canvas.h"

namespace vl {

// Fields that belong to other kinds keep their defaults, so a reader of an op must look at its
// kind first.
CanvasOp RecordingCanvas::Start(CanvasOp::Kind kind) const {
    CanvasOp op;
    op.kind = kind;
    op.pen = pen_;
    op.fill = fill_;
    op.font = font_;
    return op;
}

void RecordingCanvas::Line(CanvasPoint a, CanvasPoint b) {
    CanvasOp op = Start(CanvasOp::Kind::Line);
    op.points = {a, b};
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Polyline(std::span<const CanvasPoint> points) {
    CanvasOp op = Start(CanvasOp::Kind::Polyline);
    // Copied, since a span does not own its points and the caller may reuse them before Replay.
    op.points.assign(points.begin(), points.end());
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Polygon(std::span<const CanvasPoint> points) {
    CanvasOp op = Start(CanvasOp::Kind::Polygon);
    op.points.assign(points.begin(), points.end());
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Ellipse(CanvasPoint centre, double rx, double ry) {
    CanvasOp op = Start(CanvasOp::Kind::Ellipse);
    op.points = {centre};
    op.rx = rx;
    op.ry = ry;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Text(CanvasPoint topLeft, std::string_view utf8) {
    CanvasOp op = Start(CanvasOp::Kind::Text);
    op.points = {topLeft};
    op.text = std::string(utf8);
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) {
    CanvasOp op = Start(CanvasOp::Kind::Image);
    op.points = {topLeft, bottomRight};
    op.image = &image;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                                CanvasPoint bottomRight) {
    // Same kind as a whole image, so OfKind(Image) returns both; only `part` tells Replay which
    // call to make.
    CanvasOp op = Start(CanvasOp::Kind::Image);
    op.points = {topLeft, bottomRight};
    op.image = &image;
    op.part = true;
    op.source = source;
    ops_.push_back(std::move(op));
}

// The pointers lead into ops_ itself: a further drawing call may move the vector's storage and
// Clear destroys the ops, so use them before either.
std::vector<const CanvasOp*> RecordingCanvas::OfKind(CanvasOp::Kind kind) const {
    std::vector<const CanvasOp*> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

void RecordingCanvas::Replay(Canvas& target) const {
    for (const CanvasOp& op : ops_) {
        // Set for every op, even when unchanged, so the target's earlier state has no effect; it
        // is left with the last op's styles.
        target.SetPen(op.pen);
        target.SetFill(op.fill);
        target.SetFont(op.font);
        switch (op.kind) {
        case CanvasOp::Kind::Line:
            target.Line(op.points[0], op.points[1]);
            break;
        case CanvasOp::Kind::Polyline:
            target.Polyline(op.points);
            break;
        case CanvasOp::Kind::Polygon:
            target.Polygon(op.points);
            break;
        case CanvasOp::Kind::Ellipse:
            target.Ellipse(op.points[0], op.rx, op.ry);
            break;
        case CanvasOp::Kind::Text:
            target.Text(op.points[0], op.text);
            break;
        case CanvasOp::Kind::Image:
            if (op.image && op.part) target.ImagePart(*op.image, op.source, op.points[0], op.points[1]);
            else if (op.image) target.Image(*op.image, op.points[0], op.points[1]);
            break;
        }
    }
}

} // namespace vl
