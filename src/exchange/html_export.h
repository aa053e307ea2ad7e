#pragma once
// The web presentation of the current object: an OBJ model (scaled, north reversed, with passage
// outlines unless only the legs are asked for) and an HTML page beside it that shows the model in the
// ThreeD viewer applet. The dialog `html` asks for the applet's size and the scale.

#include <optional>
#include <string>

namespace vl {
struct Workspace;
}

namespace vl::exchange {

// What the dialog holds.
struct HtmlValues {
    std::string width = "300";  // `Text1`: applet width in pixels
    std::string height = "300"; // `Text2`: applet height in pixels
    std::string scale = "100%"; // `Text3`: scale in per cent
    bool legsOnly = false;      // `Check1` "Izvozi samo poligon"
};

struct HtmlChecked {
    int width = 0, height = 0;
    double scale = 1;
};

// Reads and checks the values. A refused value gives nullopt and `refusal` holds its message.
std::optional<HtmlChecked> CheckHtmlValues(const Workspace& ws, const HtmlValues& values,
                                           std::string* refusal);

// The scale box after an edit: a text whose last character (blanks aside) is not "%" gets its
// trailing blanks removed and "%" appended.
std::string ScaleTextAfterEdit(const std::string& text);

// The OBJ path of a chosen name: ".obj" appended unless it ends in ".obj" or ".OBJ", and every blank
// of the file's name (not of its folder) written as "_".
std::string HtmlObjPath(const std::string& chosen);

// The page: the model named by its OBJ file's name, the object's name as the heading; names escaped,
// attribute values quoted.
std::string HtmlPage(const std::string& objFileName, const std::string& objectName,
                     const HtmlChecked& values);

// OK of the dialog: checks the values (a message under "Izvoz" when one is refused), asks for the OBJ
// file's name, writes the model and then the page ("<stem>.html") beside it, each atomically, with a
// beep after each. Existing files are replaced without a question. True when both were written.
bool ExportHtml(Workspace& ws, const HtmlValues& values);

} // namespace vl::exchange
