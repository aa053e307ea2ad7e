#pragma once
// The fixed frame of the one-page view PDF: the head (`pdf1`: catalogue, information, page tree,
// page, font and the head of the content stream, up to "stream" and its line end) and the tail
// (`pdf2`: cross-reference table, trailer and "startxref"). Built once at start-up; writers patch
// copies. The font declares an encoding whose differences give the Windows-1250 letters their
// glyphs, so that bytes written in Windows-1250 print as themselves. Offsets are computed from the
// head as built, never written in by hand.

#include <cstddef>
#include <string>
#include <string_view>

namespace vl {

struct PdfTemplate {
    std::string pdf1; // head, ends with "stream" CR LF
    std::string pdf2; // tail, ends with "startxref" CR LF; the entry of object 7 is zero
};

PdfTemplate BuildPdfTemplate();

// Page size in PDF points for the page setup's paper and orientation.
struct PdfPageSize {
    int width = 595, height = 842;
};
PdfPageSize PdfPageFor(bool a3, bool landscape);

// A copy of the head with the media box of `page`. The head keeps its length.
std::string PdfHead(const std::string& pdf1, PdfPageSize page);

// Everything after the content stream: stream end, object 7 (the stream length), the patched
// cross-reference table and trailer, the offset of the table and "%%EOF" with a single CR.
// `streamStart` is the byte offset of the stream's first byte (the head's length) and
// `streamLength` the number of bytes of the stream.
std::string PdfTail(const std::string& pdf2, std::size_t streamStart, std::size_t streamLength);

// Whole document: patched head, the stream bytes (Windows-1250) and the tail.
std::string AssemblePdf(const PdfTemplate& t, PdfPageSize page, std::string_view stream);

} // namespace vl
