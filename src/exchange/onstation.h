#pragma once
// The On Station survey file (.cdi): key=value lines in Begin=/End= blocks; one survey section per
// object, the fixed stations after the folder, a surface grid and constant settings blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/project_format.h"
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

// What the file would give back differently from the objects it was written from. The objects are
// compared as the project file holds them (files::ObjectValue, files::ShotValue): every value it keeps
// of an object and of each of its shots, less the spellings the writer declares.
enum class ReadBackKind {
    Unreadable,  // the import would refuse the whole file; `readBack` is its message
    ObjectCount, // the number of objects
    // Places: the stations of an object that would lie elsewhere (`count` of them; `station` is the one
    // moved farthest, `written` and `readBack` its places "east north height", `distance` how far), and
    // those that would not come back at all (`count`; `station` the first of them).
    Moved,
    Lost,
    LeftOut,   // a shot the computation leaves out, which the file does not carry (`shot`)
    ShotCount, // the shots the file carries against those it gives back
    // A value of the object (`objectValue`): its name, its comment (in the writer's spelling: ";" as
    // ":", a line break as two backslashes), its declination, and what the file has no place for (the
    // measures string, the room list, the colour). The identification code is the program's own: an
    // import gives every object one of its own, so a code is compared only through the links that name
    // it.
    Object,
    // The fixed station: its name (as the program files names) and its place, the coordinates (as
    // numbers) or a link (by the exported object it names and the station). `written` and `readBack`
    // read "name east north height" or "name @/object name/station".
    FixedStation,
    // A value of a shot (`shotValue`): station names as the program files them ("_" as a blank),
    // lengths and passage dimensions as numbers, azimuths and inclinations without blanks at their
    // ends, switch records as switch texts (an unset record as the empty one), anything else as the
    // project file would hold it.
    Shot,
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
    files::ObjectValue objectValue = files::ObjectValue::Name; // Object
    files::ShotValue shotValue = files::ShotValue::From;       // Shot
    int object = 0; // row of the store; 0 for the file and its grid
    int shot = 0;   // shot of the object, for a shot's value or a shot left out
    std::string written;  // as the object holds it
    std::string readBack; // as the file would give it back ("" for nothing)
    std::string station;  // Moved, Lost
    int count = 0;        // Moved, Lost
    double distance = 0;  // Moved
    int row = 0, column = 0; // GridHeight
};

// How much a difference weighs: the question names the weightiest first (the file, the places, the
// shots, the names and numbers, the notes, what the file has no place for, the passage dimensions at
// the from-stations, those at the to-stations, the grid).
int ReadBackWeight(const ReadBackDifference& difference);

// How an export's file carries the objects it was written from, for its read-back: what the comparison
// takes as the file's own spelling and what it leaves out as no part of the file.
struct ReadBackFormat {
    // Every shot is written; otherwise only those ShotWritten takes, each other one named as left out.
    bool everyShot = false;
    // The comment is written as it stands; otherwise in the On Station spelling (";" as ":", a line
    // break as two backslashes).
    bool commentAsItStands = false;
    // The file carries the survey alone (the name, comment, declination, fixed station and every
    // shot's cells): the measures, the room list, the colour and the switch records are not compared.
    bool surveyOnly = false;
    // A link in the fixed station is written as it stands and names an object of the program, loaded
    // or not: compared as the code and station it names, and every station's place taken in its
    // object's own frame (the copy is computed without the object the link names).
    bool linksAsWritten = false;
};
inline constexpr ReadBackFormat kOnStationFormat{};
inline constexpr ReadBackFormat kDelimitedFormat{true, true, true, true};

// The file that an export made of `objects` (rows of `ws.store`), as its import entry read it
// (`imported`), taken in as "Uvozi" takes it: the import's refusals (named with `path`), its tying of
// the surveys and the computation of each, then placed as the views place objects. Compared with the
// objects as `ws` holds them, station by station and value by value, as `format` carries them: every
// difference, the weightiest first (ReadBackWeight), each weight in file order. None when the file
// comes back as the same survey.
std::vector<ReadBackDifference> ImportReadBack(const Workspace& ws, const std::vector<int>& objects,
                                               ImportResult imported, const ReadBackFormat& format,
                                               const std::string& path);

// The file `bytes` that WriteOnStation made of `objects` (rows of `ws.store`, lengths × `lengthfactor`,
// with `grid` or none) read back as "Uvozi" reads it: the import's reader with the answer to its unit
// question that brings the lengths back, its refusals (named with `path`), its tying of the surveys and
// the computation of each, then placed as the views place objects. Compared with the objects as `ws`
// holds them (computed, placed through their links), station by station and value by value, the shots
// the file leaves out included: every difference, the weightiest first (ReadBackWeight), each weight in
// file order. None when the file comes back as the same survey.
std::vector<ReadBackDifference> OnStationReadBack(const Workspace& ws, const std::vector<int>& objects,
                                                  std::string_view bytes, double lengthfactor,
                                                  const SurfaceGrid* grid, const std::string& path);

} // namespace exchange
} // namespace vl
