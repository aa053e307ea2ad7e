/*
 * The head goes out at construction, content_ counts the stream bytes as they pass, and Finish
 * turns that count into the tail's offsets.
 */
#include "views/output/pdf_document.h"

namespace vl {

PdfDocumentWriter::PdfDocumentWriter(files::ByteSink& out, const PdfTemplate& t, PdfPageSize page)
    : out_(out), pdf2_(t.pdf2), content_(out) {
    const std::string head = PdfHead(t.pdf1, page);
    out_.Write(head);
    streamStart_ = head.size();
}

bool PdfDocumentWriter::Finish() {
    out_.Write(PdfTail(pdf2_, streamStart_, content_.count));
    return out_.ok();
}

} // namespace vl
