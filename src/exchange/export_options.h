#pragma once
// The options of the exports that ask before they write (Compass, On Station, Shapefile, DXF,
// interactive SVG, VRML), as the export-options dialog `izvozi` hands them over, and the two-call
// export request that carries them.
//
// The request: an exporter's menu item runs its handler twice. The first run finds no request open,
// writes its kind into ws.mail.izvozi and shows the dialog. The dialog's OK copies the options the
// user set into ws.exchange.exportOptions (so that nothing the dialog does afterwards can change
// them), its "Prekliči" writes "xxx"; both set ws.mail.objexp to "+" and show the main window, whose
// dispatcher runs the exporter a second time. The second run finds its own kind, takes the options,
// closes the request and writes; finding another kind it only closes the request.

#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct Workspace;
class SurveyStore;

namespace exchange {

enum class ExportKind { Compass, OnStation, Shapefile, Autocad, Svg, Vrml };

// The request words "compass", "onstation", "shapefile", "autocad", "svg", "vrml".
std::string_view ExportKindWord(ExportKind kind);
// The kind of a request word; false when the word names none.
bool ExportKindFromWord(std::string_view word, ExportKind& kind);

// Which objects an export writes (the dialog's `Option1` index).
enum class ExportScope { CurrentObject = 0, CheckedObjects = 1, AllObjects = 2 };

// Shapefile: which files are written (`Check1` .. `Check3`) and the shape types (`Option3`).
struct ShapefileExportOptions {
    bool lines = true;  // shot lines, file ending "_lines"
    bool shapes = true; // passage polygons, "_shapes"
    bool points = true; // stations, "_points"
    bool threeD = false;
    // Four characters, "+" for each file written in the order lines, shapes, points; the fourth
    // (the labels table) is always "-": the dialog never offers it.
    std::string LayerString() const;
};

// DXF: what is drawn (`Check5`, `Check6`, `Check9`, `Check7`, `Check8`) and the text height (`Text1`).
struct DxfExportOptions {
    bool points = true;  // POINT, layer "2"
    bool names = true;   // station names, TEXT, layer "3"
    bool heights = true; // heights, TEXT, layer "4"
    bool legs = true;    // survey legs, LINE, layer "1"
    bool walls = true;   // passage walls, 3DFACE, layer "0"
    std::string textHeightText = "1";
    // The leading number of the text ("," read as "."), 1 when it is 0 or less, 1023 above 1023.
    double TextHeight() const;
};

// Interactive SVG: the layers (`Check1` .. `Check4`), the window width (`Text2`), compression.
struct SvgExportOptions {
    bool legs = true;
    bool passages = true;
    bool stations = true;
    bool names = true;
    std::string widthText = "360";
    bool compress = false;
    // The leading number of the text ("," read as "."), 1 when below 1, 1024 when above 1024.
    double Width() const;
};

// VRML: the layers (`Check7`, `Check8`, `Check11`) and compression. The dialog shows the survey
// legs unticked each time it opens for VRML.
struct VrmlExportOptions {
    bool legs = false;
    bool passages = true;
    bool surfaceGrid = true; // when a grid is loaded
    bool compress = false;
};

// Everything the dialog asks, for every kind; an exporter reads the part of its own kind.
struct ExportOptions {
    ExportScope scope = ExportScope::CurrentObject; // Compass, On Station, VRML
    bool adaptLengths = false; // `Option2(1)`: lengths converted to the target program's unit
    ShapefileExportOptions shapefile;
    DxfExportOptions dxf;
    SvgExportOptions svg;
    VrmlExportOptions vrml;

    // Length factor of the Compass export: 1, or unitfactor × 3.28083989501312 (values in feet).
    double CompassLengthFactor(double unitfactor) const;
    // Length factor of the On Station export: 1, or unitfactor (values in metres).
    double OnStationLengthFactor(double unitfactor) const;
};

// The options as the dialog shows them when it opens for `kind` (the form's defaults plus what
// its activation sets: the first scope option, the 2D type, the VRML legs unticked).
ExportOptions DefaultExportOptions(ExportKind kind);

// The objects an export with `scope` writes, in the order of the object list: the current object
// (none when there is none), every checked object, or every loaded object.
std::vector<int> ObjectsInScope(const SurveyStore& store, ExportScope scope);

// What an exporter's menu handler does on this run of the request.
enum class ExportStep {
    AskOptions, // first run: the kind is written into the request; show the dialog
    Write,      // second run: the request is closed; write with ws.exchange.exportOptions
    Abandon,    // another kind or a cancelled request: the request is closed; do nothing more
};
ExportStep BeginExportRun(Workspace& ws, ExportKind kind);

// The dialog's answers. OK keeps `options` as the ones the second run reads.
void AnswerExportOk(Workspace& ws, const ExportOptions& options);
void AnswerExportCancel(Workspace& ws);

} // namespace exchange
} // namespace vl
