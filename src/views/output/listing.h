#pragma once
// The printed listings of the entry windows: the shot listing of the shot-entry window and the
// coordinate listing of the coordinate-entry window, laid out in millimetres on a line printer
// (text at a position, line ends, new pages, a footer line and picture). The options are those of
// the listing print dialog; they live for the run and are shared by both callers.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/letters.h"

namespace vl {

struct ListingOptions {
    std::string width = "14"; // column width box, mm
    bool glava = true;        // header block
    bool koordinate = true;   // coordinate table (coordinate listing only)
    bool tocki = true;        // station and target (and, for shots, length, azimuth, inclination)
    bool ldgd = true;         // passage dimensions at the from-station
    bool ldgd2 = true;        // passage dimensions at the to-station
    bool opombe = true;       // notes
    bool opbreak = false;     // notes on a line of their own
    bool noga = true;         // footer
};

// The dialog's state for the run: its options, the caller ("vnos" or "vnostock") and the caption
// beside the station-and-target option, which names the caller's columns after the first print.
struct ListingPrintState {
    ListingOptions options;
    std::string tag;
    std::string tockiCaption = "Točka in tarča";
};

// The column width of a print: the leading number of the box (with "." as the point), held to
// 1..255 mm; a value outside the range rewrites the box to the bound, one inside keeps its text.
double ListingColumnWidth(std::string& box);

// The caption of the station-and-target option for a caller ("vnos": the shot columns).
std::string ListingTockiCaption(bool shotListing, const text::Letters& letters);

// What the listing is printed on: millimetres from the printable area's top-left corner.
class LinePrinter {
  public:
    virtual ~LinePrinter() = default;
    virtual void SetFont(double points, bool bold) = 0;
    virtual double LineHeightMm() const = 0; // of the current font
    virtual double PageHeightMm() const = 0; // of the printable area
    // Text with its top at y, starting at x.
    virtual void Text(double x, double y, std::string_view utf8) = 0;
    virtual void NewPage() = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // The footer picture scaled into the rectangle.
    virtual void Picture(double x, double y, double w, double h) = 0;
};

// The object header of the entry window as it stands, and the axis captions.
struct ListingHeader {
    std::string name, fixt, fixx, fixz, fixy;
    std::string comment; // the object row's comment, lines joined by CR LF ("" without a row)
    std::string kox, koy, koz;
};

// The grid of the calling window, read by logical field (the window's column map is applied by
// `text`); headings by field.
struct ListingGrid {
    int rows = 0;                                        // grid rows 1..rows
    std::function<std::string(int r, int k)> text;       // field k of row r
    std::function<std::string(int k)> heading;           // caption of field k
};

// The points of the coordinate listing and the connections' end coordinates.
struct ListingPoints {
    int rows = 0;
    std::function<std::string(int p)> name;              // point of row p (1..rows)
    std::function<std::string(int c, int j)> end;        // connection c, end column j 0..5
    int decimals = 0;
};

// Prints the shot listing (`points` null) or the coordinate listing.
void PrintListing(const ListingOptions& options, double widthMm, const ListingHeader& header,
                  const ListingGrid& grid, const ListingPoints* points, const text::Letters& letters,
                  LinePrinter& printer);

// One coordinate variant of a point: its three number texts and the connections that give them.
struct CoordinateVariant {
    std::string east, north, height;
    std::string shots; // connection numbers joined by ", "
};
// The variants of every point, in the points' order, found through an index of the connections'
// station and target names (one pass over the connections, not one per point).
std::vector<std::vector<CoordinateVariant>> CollectCoordinateVariants(const ListingGrid& connections,
                                                                     const ListingPoints& points);

} // namespace vl
