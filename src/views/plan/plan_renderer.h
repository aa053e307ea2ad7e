#pragma once
// The plan's one repaint: background, page frame, then every hall and shot of the draw order with
// its style, then the page frame's edges. Every target draws through the same loop: the window
// canvas always (screen twips, whole pixels), and a page canvas while printing (paper millimetres
// through the page mapping, unrounded).

#include <functional>
#include <string>
#include <vector>

#include "state/graphic_settings.h"
#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_elements.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
struct PageSetup;
struct ShotStyle;

// What another view changes in the plan's one draw loop (the profile, views/profile/): the tilted
// projection, the shape of a shot's passage, the furniture in place of the compass and the view
// named in the printed title. The records, styling, stations, labels, links, halls, fixed points,
// targets, page preview and ruler stay the plan's.
struct ViewVariant {
    ViewKind kind = ViewKind::Plan;
    bool tilted =
        false;       // project with PlanProjection::Tilt(tilt); the scene's distance range is the caller's
    double tilt = 0; // degrees; fast drawing draws legs 3 pixels wide while it is above 0
    // Polygons of a shot's passage in screen twips, through the target's mapper, into the last
    // argument (null: the plan's).
    std::function<void(const PlanItem&, const ShotStyle&, const PlanMapper&, PassagePolygons&)> passage;
    // Drawn below the ruler in place of the compass (null: the compass).
    std::function<void(Canvas&, const FurnitureTarget&, double top)> indicator;
    // How the ruler's labels write their numbers (the plan's: all plain).
    RulerLabelForm rulerLabels;
};

struct PlanFrame {
    double halfw = 0, halfh = 0;         // view centre on screen, twips
    double pagehalfw = 0, pagehalfh = 0; // half page on screen, twips (0 without page preview)
};

// The screen frame of a repaint: the window's centre and, with page preview on and zoom above 0,
// the page of the page setup at 1:scale.
PlanFrame PlanFrameOf(const Workspace& ws, const PlanViewState& view);

// The page mapping's frame for printing this view on a printer of `printerDpi` dots per inch.
PageFrame PrintPageFrame(const Workspace& ws, const PlanViewState& view, double printerDpi);

// Whether a shown element is coloured or sized by "oddaljenost" (the range then follows the view).
bool PlanUsesDistance(const Workspace& ws, const PlanViewState& view);

// A rectangle filled in one colour, without outline (backgrounds, page preview, margin boxes).
void FillRect(Canvas& c, double x1, double y1, double x2, double y2, Rgb colour);
// Station point on the window: an ellipse on a two-pixel box with the point's size as pen width,
// then its label with its top-left corner at the station.
void DrawStation(Canvas& c, double x, double y, double tppx, double tppy, Rgb pointColour, double size,
                 const std::string& label, Rgb labelColour, double labelSize);

// Station point on the page (canvas units: screen twips, `mmPerTwip` paper millimetres per twip): a
// filled round dot of radius size x `radiusMmPerSize` millimetres (by default 5 x size printer pixels
// at 600 dpi across), then its label at the station.
void DrawPageStation(Canvas& c, CanvasPoint p, double mmPerTwip, Rgb pointColour, double size,
                     const std::string& label, Rgb labelColour, double labelSize,
                     double radiusMmPerSize = 25.4 / 240);

// Page preview on the window: the page whose top-left corner lies at `corner` (screen twips, `mm`
// twips to the paper millimetre), drawn before the survey as a cyan page with the white drawing area
// of the page setup, or after it (`edges`) as the inverted outline of the page and the drawing area.
void DrawPagePreview(Canvas& window, const PageSetup& setup, CanvasPoint corner, double mm, bool edges);

// The end of a printed page: white masks over the page outside the page setup's drawing area, then,
// when `title` is on, the drawing's title at 5 mm, 5 mm. `onPage` maps page millimetres.
void DrawPageMasksAndTitle(Canvas& page, const FurnitureTarget& onPage, const Workspace& ws, bool title,
                           ViewKind kind);

// Where the page targets differ. The printer draws the furniture on the page itself and sizes dots
// and names for a 600-dpi printer; the PDF export writes its furniture before the drawing, makes a
// dot 0.96 x size points across and sets an object's name 8 points below its station (the PDF
// canvas sets every text on its baseline at the point given).
struct PageRules {
    bool furniture = true;                   // ruler, compass, margin masks and title on the page
    double dotRadiusMmPerSize = 25.4 / 240;  // dot radius per unit of point size, paper mm
    double nameRiseMmPerPt = 6 * 25.4 / 600; // object name above its station, per point of its size
    double nameDropMm = 0;                   // object name below its station, fixed
    bool nameAtEachEnd = true;               // the name at each end on the fixed station (else once)
    bool linkWidthFromLeg = false;           // misclosure links as wide as the shot's leg
    bool hallOnPixels = false;               // hall corners on the window's whole pixels
    double labelScale = 1; // station labels at this share of their size (extended SVG: half)
    // The extended profile's wall corners as the files place them: each corner on a whole twip
    // (halves to even) as it is computed, and a join turning back (above 90 or below -90 degrees)
    // into a normally placed continuing shot measured from this shot's to-station.
    bool fileWallCorners = false;
};
// The PDF page's and the SVG page's rules.
PageRules PdfPageRules();
PageRules SvgPageRules();

// Draws the plan onto `window` (canvas units: screen twips) and, when `page` is given (printing),
// onto the page as well: the page canvas takes the same screen twips and maps them to paper through
// the page mapping (views/output/page_mapping.h), unrounded. Recomputes the distance range when a
// shown element uses it. Nothing goes to the page when zoom is not positive.
void DrawPlanView(const Workspace& ws, const PlanViewState& view, PlanScene& scene, Canvas& window,
                  Canvas* page = nullptr, const ViewVariant* variant = nullptr, const PageRules& rules = {});

} // namespace vl
