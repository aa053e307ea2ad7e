/*
 * Casts a style number to LineStyle only after checking its range.
 */
#include "views/output/canvas.h"

namespace vl {

LineStyle LineStyleFromCode(int code) {
    if (code < 0 || code > 6) return LineStyle::Solid;
    return static_cast<LineStyle>(code);
}

} // namespace vl
