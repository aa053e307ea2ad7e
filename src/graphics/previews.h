#pragma once
// The previews of the graphic-settings window: what a leg, a station point, a label, a misclosure
// line, the passage model and the ruler with its compass look like with the settings being edited.
// Drawn through the Canvas in window twips, so the window's QPainter target and the tests' recording
// canvas see the same calls.

#include "state/graphic_settings.h"
#include "views/output/canvas.h"

namespace vl {

// A colour as a canvas paints it: theme references resolved, channels split.
Rgb CanvasRgb(Colour c, const SystemColours& sys);

// The preview area (`pikado`) in window twips.
struct PreviewArea {
    double left = 360, top = 4920, width = 1320, height = 495;
    double tpp = 15; // twips per screen pixel
};

// Each draws one preview into the area; `colour` is the colour being edited (the base colour box),
// `size` the number in the size box. A size of 0 or less draws no leg, point or label.
void DrawLegPreview(Canvas& c, const PreviewArea& a, Rgb colour, double size);
void DrawPointPreview(Canvas& c, const PreviewArea& a, Rgb colour, double size);
void DrawLabelPreview(Canvas& c, const PreviewArea& a, Rgb colour, double size);
void DrawMisclosurePreview(Canvas& c, const PreviewArea& a, Rgb colour, int misclosurestyle);
// The passage-model box: filled in `colour` and, with `outlined`, bordered in `outlineColour`
// while `filled`; otherwise only outlined in `colour`; its outline in `linestyle`.
void DrawModelPreview(Canvas& c, const PreviewArea& a, Rgb colour, int linestyle, bool filled, bool outlined,
                      Rgb outlineColour);
// The ruler of `rulertype` with `segments` segments (0 or less: no inner ticks or boxes) and the
// compass of `compasstype`.
void DrawRulerCompassPreview(Canvas& c, const PreviewArea& a, Rgb colour, int rulertype, int segments,
                             int compasstype);

} // namespace vl
