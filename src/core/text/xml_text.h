#pragma once
// Free text made fit for an XML, SVG or HTML document.

#include <string>
#include <string_view>

namespace vl::text {

// Text that can stand between two XML tags or inside a quoted attribute value: "&", "<" and ">" as
// entities, the Slovenian and German letters as plain letters ("č" -> "c", "đ" -> "dj", "ö" -> "oe",
// "ß" -> "ss"), "×" -> "*", "÷" -> "/". Characters XML cannot hold at all (control characters other
// than tab and line breaks, invalid UTF-8 bytes) are left out, so the document stays well-formed.
std::string EscapeXmlText(std::string_view text);

} // namespace vl::text
