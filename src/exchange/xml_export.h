#pragma once
// The XML file of one object, and the escaping of free text for XML and SVG.

#include <string>
#include <string_view>

#include "core/text/xml_text.h"

namespace vl {

struct SurveyObject;

namespace exchange {

// The escaping of free text (core/text/xml_text.h), as the exporters have always called it.
using text::EscapeXmlText;

inline constexpr const char* kXmlSaveFilter = "Extensible Markup Language (*.xml)|*.xml";

// The document (UTF-8, lines ended by CR LF): the object's header values and every shot that the
// computation did not leave out.
std::string WriteXml(const SurveyObject& object);

} // namespace exchange
} // namespace vl
