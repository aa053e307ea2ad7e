#pragma once
// The rotation script embedded in the interactive SVG document: it turns the model about the vertical
// axis at the middle of the view box by mouse drags and by the two arrow buttons, hides all but the
// legs while the model turns, and orders the shots by depth when the mouse button is released.

#include <string>

namespace vl::exchange {

// The script's lines, each ended by CR LF, from the value lines to "kvxLoad();". `width`, `height` and
// `pixel` are the view box's width and height and the pixel size; `filled` says whether passage
// outlines are polygons (colour in "fill") or polylines (colour in "stroke").
std::string Svg3dScript(double width, double height, double pixel, bool filled);

} // namespace vl::exchange
