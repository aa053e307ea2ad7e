#pragma once
// Whether a PDF file another writer produced (the printer's "Print to File") reached the disc whole.
// A writer that meets a full disc or a file-size limit half way may report nothing; what it leaves
// then is cut short, or misses a piece, and this check tells so from the bytes alone.

#include <string_view>

namespace vl {

// True when `bytes` are a whole PDF file: "%PDF-" at the start; at the end "startxref", the offset
// of the cross-reference section and "%%EOF" (blank lines after it allowed); a cross-reference table
// there whose every object in use begins ("n 0 obj") where the table says it does, so that a piece
// lost anywhere before the table moves an object away from its entry; and after the table only the
// trailer's dictionary, whose /Size is the table's. A cross-reference stream (compressed, not read
// here) is taken when an object stands where "startxref" points.
bool IsWholePdf(std::string_view bytes);

} // namespace vl
