#pragma once
// Writes a one-page view PDF front to back through a sink: the template head with the page's media
// box, the content stream as its producers stream it, then the stream's end, its length (object 7),
// the cross-reference table and the trailer. Lengths and offsets come from counting the bytes
// written, so nothing of the document is held whole in memory.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/files/output_sink.h"
#include "views/output/pdf_template.h"

namespace vl {

class PdfDocumentWriter {
  public:
    // Writes the head at once.
    PdfDocumentWriter(files::ByteSink& out, const PdfTemplate& t, PdfPageSize page);
    PdfDocumentWriter(const PdfDocumentWriter&) = delete;
    PdfDocumentWriter& operator=(const PdfDocumentWriter&) = delete;

    // Where the content stream goes; producers append here (buffering as they like, flushed before
    // Finish).
    files::ByteSink& content() { return content_; }
    std::size_t streamLength() const { return content_.count; }
    // Writes everything after the stream. False when a write failed.
    bool Finish();

  private:
    struct Counting : files::ByteSink {
        explicit Counting(files::ByteSink& o) : out(o) {}
        void Write(std::string_view bytes) override {
            count += bytes.size();
            out.Write(bytes);
        }
        bool ok() const override { return out.ok(); }
        files::ByteSink& out;
        std::size_t count = 0;
    };

    files::ByteSink& out_;
    std::string pdf2_;
    std::size_t streamStart_ = 0;
    Counting content_;
};

} // namespace vl
