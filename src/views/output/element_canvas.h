#pragma once
// The common ground of the file-writing canvases (PDF, SVG): the drawing state, and the element in
// progress, assembled whole and handed on only when every number in it was finite. An element that
// cannot be placed is left out and the page is reported incomplete.

#include <string>

#include "core/files/output_sink.h"
#include "views/output/canvas.h"
#include "views/output/page_mapping.h"

namespace vl {

class PieceCanvas : public Canvas {
  public:
    PieceCanvas(files::ByteSink& out, const DeviceTransform& map) : out_(out), map_(map) { piece_.reserve(1024); }
    PieceCanvas(const PieceCanvas&) = delete;
    PieceCanvas& operator=(const PieceCanvas&) = delete;

    // False once an element has been left out.
    bool complete() const { return complete_; }

    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetFill(const Fill& fill) override { fill_ = fill; }
    void SetFont(const Font& font) override { font_ = font; }
    void Image(const RasterImage&, CanvasPoint, CanvasPoint) override {} // no picture form

  protected:
    // Hands the element in progress on (or leaves it out) and starts the next.
    void Commit() {
        if (pieceOk_) {
            out_.text += piece_;
            out_.Pass();
        } else {
            complete_ = false;
        }
        piece_.clear();
        pieceOk_ = true;
    }
    void FlushAll() {
        Commit();
        out_.Flush();
    }

    files::ChunkBuffer out_;
    DeviceTransform map_;
    CanvasElement element_ = CanvasElement::Other;
    std::string piece_; // the element in progress
    bool pieceOk_ = true;
    Pen pen_;
    Fill fill_;
    Font font_;

  private:
    bool complete_ = true;
};

} // namespace vl
