#pragma once
// The On Station survey file (.cdi): key=value lines in Begin=/End= blocks; one survey section per
// object, the fixed stations after the folder, a surface grid and constant settings blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_frame.h"
#include "exchange/surface_grid.h"

namespace vl::exchange {

inline constexpr const char* kOnStationFilter = "On Station 3.0a (*.cdi)|*.cdi";

// The file of `objects` (rows of `store`); lengths and passage dimensions × `lengthfactor`. `grid`
// null (or with fewer than 2 node columns) writes the placeholder grid of 11 × 11 empty nodes.
std::string WriteOnStation(const SurveyStore& store, const std::vector<int>& objects, const std::string& folderName,
                           double lengthfactor, const SurfaceGrid* grid);

// Whether the file gives the object's fixed station an entry of its own (its location: east, north
// and height, plain numbers).
bool WritesFixedStation(const SurveyObject& object);

// A station name that the exported objects hold at different places. The file holds one station of
// each name: the reader fixes every survey holding a fixed name at the last location given and ties the
// surveys together at the names they share, so the objects would come back moved.
struct NameClash {
    struct Entry {
        int object = 0;       // row of the store
        std::string location; // "east north height", each rounded to three decimals
    };
    std::string station;        // the name as the file gives it back
    std::vector<Entry> entries; // every exported object holding it, in row order
};
// Two places of one name are one place when they differ by at most this much on every axis (a
// millimetre when the program counts in metres): far below what a survey measures, far above what the
// computation's rounding leaves between two objects tied by a link.
inline constexpr double kSamePlace = 0.001;
// The names that the objects `objects` (rows of `store`, computed) hold at different places, in order of
// first entry. An object holds the stations of the shots `WriteOnStation` writes, at their computed
// places through the object's placement, and its fixed station when the file gives it an entry, at its
// coordinates. A name held at one place (a shared fixed station, a link the program made) is no clash,
// and neither is a name of one object only.
std::vector<NameClash> OnStationNameClashes(const SurveyStore& store, const std::vector<int>& objects);

// What a value of the file is, for the question that names values the reader would not take back.
enum class OnStationValue {
    FolderName,    // the file's own name
    ObjectName,
    ObjectComment, // as the writer writes it (";" as ":", a line break as two backslashes)
    Station,       // a station of a shot line, a comment line or a wall line
    Note,
    Azimuth,
    Inclination,
    FixedStation,
    Grid,          // a corner or a height of the surface grid
    Number,        // a number the writer writes itself
};
// A value that `ReadOnStation` would not take back as `WriteOnStation` writes it: the value's line
// is read back by the reader's own line reading and splitting, and the value is the first of the
// line that does not come back (the ones after it are only moved or lost with it).
struct CutValue {
    int object = 0; // row of the store; 0 for a value of the file (its name, the grid)
    OnStationValue kind = OnStationValue::Number;
    std::string written;  // as the file writes it
    std::string readBack; // what the reader takes for it ("" when nothing)
};
// Every cut value of the file `WriteOnStation` writes with these arguments, each value once per object,
// in file order; none when the file reads back as it is written.
std::vector<CutValue> OnStationCutValues(const SurveyStore& store, const std::vector<int>& objects,
                                         const std::string& folderName, double lengthfactor,
                                         const SurfaceGrid* grid);

struct OnStationFile {
    ImportResult result;
    std::optional<SurfaceGrid> grid; // only when the file carries a height other than 0
};

// `lengthfactor` for metres; `adapt` and `unitfactor` give the factor of a survey in feet.
OnStationFile ReadOnStation(std::string_view bytes, double lengthfactor, bool adapt, double unitfactor);

} // namespace vl::exchange
