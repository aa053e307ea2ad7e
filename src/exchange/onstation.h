#pragma once
// The On Station survey file (.cdi): key=value lines in Begin=/End= blocks; one survey section per
// object, the fixed stations after the folder, a surface grid and constant settings blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_frame.h"
#include "exchange/surface_grid.h"

namespace vl {

struct Workspace;

namespace exchange {

inline constexpr const char* kOnStationFilter = "On Station 3.0a (*.cdi)|*.cdi";

// The file of `objects` (rows of `store`); lengths and passage dimensions × `lengthfactor`. `grid`
// null (or with fewer than 2 node columns) writes the placeholder grid of 11 × 11 empty nodes.
std::string WriteOnStation(const SurveyStore& store, const std::vector<int>& objects, const std::string& folderName,
                           double lengthfactor, const SurfaceGrid* grid);

// Whether the file gives the object's fixed station an entry of its own (its location: east, north
// and height, plain numbers).
bool WritesFixedStation(const SurveyObject& object);

struct OnStationFile {
    ImportResult result;
    std::optional<SurfaceGrid> grid; // only when the file carries a height other than 0
};

// `lengthfactor` for metres; `adapt` and `unitfactor` give the factor of a survey in feet.
OnStationFile ReadOnStation(std::string_view bytes, double lengthfactor, bool adapt, double unitfactor);

// Two places of one station are one place when they differ by at most this much on every axis (a
// millimetre when the program counts in metres): far below what a survey measures, far above what the
// file's fifteen digits and the computation's rounding leave between an object and its copy read back.
inline constexpr double kSamePlace = 0.001;

// What the file would give back differently from the objects it was written from.
enum class ReadBackKind {
    Unreadable,  // the import would refuse the whole file; `readBack` is its message
    ObjectCount, // the number of objects
    // Places: the stations of an object that would lie elsewhere (`count` of them; `station` is the one
    // moved farthest, `written` and `readBack` its places "east north height", `distance` how far), and
    // those that would not come back at all (`count`; `station` the first of them).
    Moved,
    Lost,
    // Values of an object.
    ObjectName,
    ObjectComment, // compared in the writer's own spelling: ";" as ":", a line break as two backslashes
    Declination,
    ShotCount,
    // Values of a shot (`shot`); station names compared as the program files them ("_" as a blank).
    From,
    To,
    Length,
    Azimuth,
    Inclination,
    Note,
    Up, // passage dimensions at the from-station
    Down,
    Left,
    Right,
    Up2, // at the to-station, which the file does not carry
    Down2,
    Left2,
    Right2,
    // The surface grid: lost as a whole, its node counts ("rows x columns"), an edge, a height (`row`,
    // `column` from 1, north-west first).
    GridLost,
    GridNodes,
    GridSouth,
    GridWest,
    GridNorth,
    GridEast,
    GridHeight,
};

struct ReadBackDifference {
    ReadBackKind kind = ReadBackKind::Unreadable;
    int object = 0; // row of the store; 0 for the file and its grid
    int shot = 0;   // shot of the object, for a shot's value
    std::string written;  // as the object holds it
    std::string readBack; // as the file would give it back ("" for nothing)
    std::string station;  // Moved, Lost
    int count = 0;        // Moved, Lost
    double distance = 0;  // Moved
    int row = 0, column = 0; // GridHeight
};

// The file `bytes` that WriteOnStation made of `objects` (rows of `ws.store`, lengths × `lengthfactor`,
// with `grid` or none) read back as "Uvozi" reads it: the import's reader with the answer to its unit
// question that brings the lengths back, its refusals (named with `path`), its tying of the surveys and
// the computation of each, then placed as the views place objects. Compared with the objects as `ws`
// holds them (computed, placed through their links), station by station and value by value: every
// difference, the weightiest first (the file's, the places of each object, the names and numbers, the
// notes, the passage dimensions at the from-stations, those at the to-stations, the grid), each kind in
// file order. None when the file comes back as the same survey.
std::vector<ReadBackDifference> OnStationReadBack(const Workspace& ws, const std::vector<int>& objects,
                                                  std::string_view bytes, double lengthfactor,
                                                  const SurfaceGrid* grid, const std::string& path);

} // namespace exchange
} // namespace vl
