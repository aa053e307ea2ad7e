#pragma once
// Station positions computed by Survex for outside checks: a survey written in Survex's .svx format
// is processed by `cavern` and read back with `survexport --pos`. Both programs come from the packages
// the setup script installs; a missing program is a failure, not a skip.

#include <map>
#include <string>
#include <vector>

namespace vl::testing {

struct SurvexPosition {
    double east = 0, north = 0, up = 0;
};

// Runs cavern on `svx` and returns every station's position divided by `scale` (Survex keeps
// positions in whole centimetres: a survey written `scale` times larger is read back that much more
// precisely). On failure returns an empty map and says why in `error`.
std::map<std::string, SurvexPosition> SurvexPositions(const std::string& svx, double scale, std::string& error);

// Runs cavern on `svx`, then Survex's `extend` with the .espec text `espec`, and returns the station
// positions of the extended elevation read back with `dump3d`: east is the unfolded distance, up the
// height (north is 0), each divided by `scale`. On failure returns an empty map and says why.
std::map<std::string, SurvexPosition> SurvexExtendedPositions(const std::string& svx, const std::string& espec,
                                                              double scale, std::string& error);

// A survey leg as Survex draws it in an elevation: its two ends in the drawing's plane (x to the
// right, y upwards), in the survey's units.
struct SurvexLeg {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Runs cavern on `svx`, exports the legs seen at `bearing` and `tilt` degrees with
// `survexport --dxf` and reads them back with `ogrinfo` (gdal-bin), each coordinate divided by
// `scale`. On failure returns nothing and says why in `error`.
std::vector<SurvexLeg> SurvexProjectedLegs(const std::string& svx, double bearing, double tilt, double scale,
                                           std::string& error);

} // namespace vl::testing
