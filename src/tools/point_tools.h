#pragma once
// The computations of the point tools: the object and station lists from which the user picks
// stations, the distance, bearing and differences between two stations (`dalja`), and the plane
// through three stations with its dip direction and dip angle (`enacbe`). They read computed
// coordinates and change no survey data.

#include <string>
#include <vector>

namespace vl {

struct SurveyObject;
class SurveyStore;

// One item of an object list: the object's name, and its index as the item data.
struct ObjectItem {
    std::string text;
    int object = 0;
};
// The checked objects, in object order.
std::vector<ObjectItem> PointToolObjects(const SurveyStore& store);

// One item of a station list: a station name (with "  /vizura " and a shot number where a
// misclosure gives the station more than one position) and the signed shot end it stands for.
struct StationItem {
    std::string text;
    int end = 0; // +s from-end of shot s, -s its to-end; never 0
};
// `FillStationList`: every station of the object once, at its first shot end, plus one item for each
// end that meets it with a misclosure; sorted by text (letter case ignored, then exact text).
std::vector<StationItem> BuildStationList(const SurveyObject& o);

// A point in the tools' frame: east, north and height.
struct ToolPoint {
    double east = 0, north = 0, height = 0;
};
// The position of a signed shot end of object o, plus the object's placement offset.
ToolPoint StationPoint(const SurveyObject& o, int end, double offsetEast, double offsetUp, double offsetNorth);

// `ComputeDistanceAndBearing`: results between point 1 and point 2.
struct DistanceResult {
    double distance = 0;   // slope distance
    double bearing = 0;    // degrees clockwise from north, 0 .. <360
    double height = 0;     // |height difference|
    double horizontal = 0; // horizontal distance
};
DistanceResult ComputeDistanceAndBearing(const ToolPoint& a, const ToolPoint& b);

// Texts of a shown value: rounded to `decimals` places (halves to even) and written as plain number text.
std::string ToolNumber(double v, int decimals);

// `ComputePlaneThroughThreePoints`: from the texts of the nine coordinate boxes (east, north, height
// of points 1, 2, 3), the texts of the equation, the dip direction and the dip angle.
struct PlaneTexts {
    std::string equation, dipDirection, dipAngle;
};
PlaneTexts ComputePlaneThroughThreePoints(const std::string (&boxes)[3][3], int decimals,
                                          const std::string& lettersh);

} // namespace vl
