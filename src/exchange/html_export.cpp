/*
 * Turns the dialog's texts into an OBJ model of the current object and an HTML page that loads it.
 * ExportHtml checks the values before it asks for a path, then writes the model, and the page only
 * once the model is written. The page names the model by file name alone, so the two must share a
 * folder, and one checked scale goes into both.
 */
#include "exchange/html_export.h"

#include <cmath>
#include <filesystem>

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "exchange/obj_export.h"
#include "exchange/xml_export.h"
#include "services/messages.h"

namespace vl::exchange {

namespace {

// The number a text begins with ("." as the point, blanks inside it skipped); nullopt when it lies
// beyond a double.
std::optional<double> Leading(const std::string& text) {
    const double v = text::NumericValue(text);
    // A number too large for a double comes back infinite; turned away here, it never reaches the
    // casts to int.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Names in the page: markup escaped, and quotes too, as the model's name stands in an attribute.
std::string PageText(std::string_view s) {
    std::string out;
    // Quotes are replaced after the escaping, so the "&" of "&quot;" is not escaped a second time.
    for (char c : EscapeXmlText(s)) {
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

} // namespace

std::optional<HtmlChecked> CheckHtmlValues(const Workspace& ws, const HtmlValues& v, std::string* refusal) {
    const auto& l = ws.letters;
    HtmlChecked c;
    auto fail = [refusal](std::string text) -> std::optional<HtmlChecked> {
        if (refusal) *refusal = std::move(text);
        return std::nullopt;
    };
    const auto w = Leading(v.width);
    // The bounds apply to whole pixels: "2000.9" passes as 2000, while "-0.5" floors to -1 and is
    // refused. Zero is accepted.
    if (!w || std::floor(*w) < 0 || std::floor(*w) > 2000)
        return fail("Vnesite " + l.lettersh + "irino med 0 in 2000 piksli!");
    const auto h = Leading(v.height);
    if (!h || std::floor(*h) < 0 || std::floor(*h) > 3000)
        return fail("Vnesite vi" + l.lettersh + "ino med 0 in 3000 piksli!");
    const auto s = Leading(v.scale);
    // "150%" gives 150 and so a factor of 1.5; only a factor above 0 passes.
    if (!s || *s / 100 <= 0) return fail("Vnesite faktor ve" + l.letterch + "ji od 0!");
    c.width = static_cast<int>(std::floor(*w));
    c.height = static_cast<int>(std::floor(*h));
    c.scale = *s / 100;
    return c;
}

std::string ScaleTextAfterEdit(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // The text goes back untouched here, blanks included: "50% " stays as it is, while "50 "
    // becomes "50%".
    if (!t.empty() && t.back() == '%') return text;
    return t + "%";
}

std::string HtmlObjPath(const std::string& chosen) {
    // The extension comes first: "my cave" becomes "my cave.obj", then "my_cave.obj". An ending
    // such as ".Obj" is not among the accepted ones and gets ".obj" added.
    std::filesystem::path p(WithExtension(chosen, ".obj", {".obj", ".OBJ"}));
    std::string name = p.filename().string();
    for (char& c : name)
        if (c == ' ') c = '_';
    return (p.parent_path() / name).string();
}

std::string HtmlPage(const std::string& objFileName, const std::string& objectName, const HtmlChecked& v) {
    // Drops the last four characters without looking at them, so the name must come with its
    // extension: "cave.obj" gives "cave".
    std::string model = objFileName.size() >= 4 ? objFileName.substr(0, objFileName.size() - 4) : objFileName;
    const std::string lines[] = {
        "<html>",
        "",
        " <head>",
        "  <title>3D Model: " + PageText(model) + "</title>",
        " </head>",
        "",
        " <body>",
        "  <h1>" + PageText(objectName) + "</h1>",
        "  <hr>",
        "   <applet code=\"ThreeD.class\" width=\"" + text::IntText(v.width) + "\" height=\"" +
            text::IntText(v.height) + "\">",
        "    <param name=\"model\" value=\"" + PageText(objFileName) + "\">",
        "    <param name=\"scale\" value=\"" + text::PlainNumber(v.scale) + "\">",
        "    Your browser understands the &lt;APPLET&gt; tag but isn't running the applet, for some reason.",
        "   </applet>",
        " </body>",
        "",
        "</html>",
    };
    std::string page;
    for (const std::string& line : lines) page += line + "\r\n";
    return page;
}

bool ExportHtml(Workspace& ws, const HtmlValues& values) {
    std::string refusal;
    const auto checked = CheckHtmlValues(ws, values, &refusal);
    if (!checked) {
        ShowMessage(ws, "Izvoz", refusal, 0);
        return false;
    }
    const int cur = ws.store.currentobject;
    // Without a current object the export ends silently, before the save dialog.
    if (cur < 1 || cur > ws.store.objectcount()) return false;
    const std::string chosen = AskExportPath(ws, "Object file (*.obj)|*.obj");
    if (chosen.empty()) return false;
    const std::string objPath = HtmlObjPath(chosen);
    const SurveyObject& o = ws.store.object(cur);
    const ObjModelOptions model{checked->scale, !values.legsOnly};
    if (!WriteExportFile(ws, objPath, [&](files::ByteSink& out) {
            WriteObj(o, model, out);
            return true;
        }))
        return false;
    // HtmlObjPath guarantees a four-character ending, so "cave.obj" becomes "cave.html".
    const std::string pagePath = objPath.substr(0, objPath.size() - 4) + ".html";
    const std::string page =
        HtmlPage(std::filesystem::path(objPath).filename().string(), o.objectname, *checked);
    return WriteExportFile(ws, pagePath, [&](files::ByteSink& out) {
        out.Write(page);
        return true;
    });
}

} // namespace vl::exchange
