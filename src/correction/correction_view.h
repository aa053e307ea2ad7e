#pragma once
// The correction window's three-dimensional view: its view state, the scene it draws from, the
// projection of a station onto the window, the picture (full, or reduced while the view is dragged),
// the first fit of the view and the selection by a rectangle.
//
// The scene holds the absolute end coordinates of every drawn shot of the checked objects; it is
// rebuilt when the survey data may have changed (every activation of the window), not on a turn, a
// tilt, a zoom or a pan, which only change the projection. Selections are read from the Workspace at
// each repaint, so a selection change needs no rebuild either.

#include <string>
#include <utility>
#include <vector>

#include "core/compute/placement.h"
#include "views/output/canvas.h"

namespace vl {

struct Workspace;

// View state: zoom in screen twips per length unit, angles in degrees, pans in length units.
struct CorrectionViewState {
    double zoom = 100;
    double rotation = 0;
    double tilt = 0; // kept within [-90, 90] by the mouse
    double hpan = 0, vpan = 0;
    double ruler = 10;
    int dragButton = 0; // 0 none, 1 pan, 2 turn and tilt, 4 zoom
    // View centre: absolute east, up, north drawn in the middle of the window before panning.
    double ce = 0, cu = 0, cn = 0;
    // Outer width and height of the window in twips, and screen twips per pixel.
    double width = 0, height = 0;
    double tppx = 15, tppy = 15;
    // Top of the picture's furniture (ruler, compass) below the toolbar, twips.
    double top = 450;

    // "Pogled" switches and the three navigation switches.
    bool tocke = true, oznake = true, vizure = true, diskrep = true, ravnilo = true, kompas = true;
    bool vrtenje = true, nagibanje = true, hitro = true;
};

// A projected end further out than this (twips, either axis) drops the whole shot from the picture.
inline constexpr double kCorrectionClip = 200000;

// One drawn shot: its object and number and both ends in absolute coordinates (east, up, north).
struct CorrectionSceneShot {
    int object = 0, shot = 0;
    double e1 = 0, u1 = 0, n1 = 0, e2 = 0, u2 = 0, n2 = 0;
    unsigned char drawflags = 0;
    bool hasMisclosure = false; // its tie list holds a misclosure entry
};

struct CorrectionScene {
    bool built = false;
    PlacementOffsets vez; // placement offset of every object, 0..objectcount
    std::vector<CorrectionSceneShot> shots; // checked objects, shots with status '2', in survey order
    // The objects the scene was built from (code and shot count, 1..objectcount): a scene whose
    // objects have since been closed, opened or resized names objects and shots that are gone.
    std::vector<std::pair<std::string, int>> objects;
};

// Builds the scene from the store and computes the offsets.
void BuildCorrectionScene(const Workspace& ws, CorrectionScene& scene);
// True when the scene was built from the objects that are loaded now (same codes, same shot counts).
bool CorrectionSceneCurrent(const Workspace& ws, const CorrectionScene& scene);

// The view centre: the current object's offset when it is checked, else the mean offset of the checked
// objects, else the origin.
void SetCorrectionViewCentre(const Workspace& ws, const CorrectionScene& scene, CorrectionViewState& view);

// The first fit: pans and zoom that show every drawn shot; the zoom rounded down to a round value.
// Returns false (pans and zoom unchanged) when no shot is drawn.
bool FitCorrectionView(const CorrectionScene& scene, CorrectionViewState& view);
// The rounding of a fitted zoom (0.57 -> 0.5, 7.8 -> 7, 57 -> 50, 180 -> 150).
double RoundFittedZoom(double zoom);

// Projection of absolute coordinates onto the window, in twips from the top-left corner of the
// drawing area (y downwards).
class CorrectionProjector {
  public:
    explicit CorrectionProjector(const CorrectionViewState& v);
    CanvasPoint operator()(double e, double u, double n) const {
        e -= ce_;
        n -= cn_;
        u -= cu_;
        const double h = e * cr_ + n * sr_;
        const double f = e * sr_ - n * cr_;
        return {zoom_ * (hpan_ + h) + w2_, zoom_ * (vpan_ - u * ct_ - f * st_) + h2_};
    }

  private:
    double cr_, sr_, ct_, st_, zoom_, hpan_, vpan_, w2_, h2_, ce_, cu_, cn_;
};

// The whole picture onto `canvas` (canvas units: twips of the drawing area). The background is the
// target's; the caller clears it.
void DrawCorrectionView(const Workspace& ws, const CorrectionViewState& view, const CorrectionScene& scene,
                        Canvas& canvas);

// Selection modes of the toolbar's button group.
enum class CorrectionSelectMode { kPoints, kShots, kTarget, kStationary };

struct SelectionRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// Applies a rectangle (add or remove) in `mode` to the selections of ws.correction and returns the
// readout of the status bar's fifth panel. Ends on the border are outside.
std::string ApplyRectangleSelection(Workspace& ws, const CorrectionViewState& view, const CorrectionScene& scene,
                                    const SelectionRect& r, bool add, CorrectionSelectMode mode);

// The selection hint of the fifth panel.
std::string SelectionHint(const Workspace& ws);

// The recorded lengths of the shots of the current object that may be adjusted ("1" in `izbrane`),
// added up; 0 without a current object.
double SelectedShotsLength(const Workspace& ws);

} // namespace vl
