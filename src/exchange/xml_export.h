#pragma once
// The XML file of one object, and the escaping of free text for XML and SVG.

#include <string>
#include <string_view>

namespace vl {

struct SurveyObject;

namespace exchange {

// Text that can stand between two XML tags or inside a quoted attribute value: "&", "<" and ">" as
// entities, the Slovenian and German letters as plain letters ("č" -> "c", "đ" -> "dj", "ö" -> "oe",
// "ß" -> "ss"), "×" -> "*", "÷" -> "/". Characters XML cannot hold at all (control characters other
// than tab and line breaks, invalid UTF-8 bytes) are left out, so the document stays well-formed.
std::string EscapeXmlText(std::string_view text);

inline constexpr const char* kXmlSaveFilter = "Extensible Markup Language (*.xml)|*.xml";

// The document (UTF-8, lines ended by CR LF): the object's header values and every shot that the
// computation did not leave out.
std::string WriteXml(const SurveyObject& object);

} // namespace exchange
} // namespace vl
