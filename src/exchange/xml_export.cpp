/*
 * Builds the XML text of one object in memory: header values first, then a block for each shot
 * that ShotWritten lets through. Values pass through EscapeXmlText, while tag names and indents go
 * out as they stand.
 */
#include "exchange/xml_export.h"

#include <array>

#include "core/model/survey.h"
#include "exchange/compass.h"

namespace vl::exchange {

namespace {

// The numbers select the shot field for XmlShotField, and the order here is the order of the
// elements in the file.
constexpr std::array<std::pair<int, std::string_view>, 14> kShotElements = {{
    {1, "station1"}, {2, "station2"}, {3, "distance"}, {4, "direction"}, {5, "inclination"},
    {6, "up"}, {7, "down"}, {8, "left"}, {9, "right"}, {10, "up2"}, {11, "down2"}, {12, "left2"},
    {13, "right2"}, {14, "info"},
}};

// Field 14, the note, is read from the shot directly; the other numbers go to RawShotField.
const std::string& XmlShotField(const Shot& s, int field) { return field == 14 ? s.shotnote : RawShotField(s, field); }

} // namespace

std::string WriteXml(const SurveyObject& o) {
    std::string out;
    auto line = [&out](std::string_view s) {
        out += s;
        out += "\r\n";
    };
    auto element = [&line](std::string_view indent, std::string_view name, const std::string& value) {
        line(std::string(indent) + "<" + std::string(name) + ">" + EscapeXmlText(value) + "</" +
             std::string(name) + ">");
    };
    line("<?xml version='1.0' ?>");
    line("<file>");
    line("<source>Votlinarji cave file (.KVX)</source>");
    element(" ", "name", o.objectname);
    element(" ", "comment", o.objectcomment);
    element(" ", "id", o.objectid);
    // An object without a fixed station takes the from-station of its first written shot. With no
    // such shot the element is left out.
    std::string fixpoint = o.fixt;
    bool haveFix = !fixpoint.empty();
    for (int k = 1; k <= o.shotcount() && !haveFix; ++k)
        if (ShotWritten(o, k)) {
            fixpoint = o.shot(k).shotfrom;
            haveFix = true;
        }
    if (haveFix) element(" ", "fixpoint", fixpoint);
    element(" ", "at_x", o.fixx);
    element(" ", "at_y", o.fixy);
    element(" ", "at_z", o.fixz);
    element(" ", "discrepancy", o.ukrep);
    line(" <data>");
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (!ShotWritten(o, k)) continue;
        line("  <shot>");
        for (const auto& [field, name] : kShotElements) element("   ", name, XmlShotField(o.shot(k), field));
        line("  </shot>");
    }
    line(" </data>");
    line("</file>");
    return out;
}

} // namespace vl::exchange
