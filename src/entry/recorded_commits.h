#pragma once
// The entry windows' commits as a correction's backups keep them (state/recorded_input.h): the header
// boxes and what the user wrote into the grid since it took the object's shots or last committed them,
// in the grid's own terms. Made again, the commit reads the grid a window opened on the object as it
// then stands would hold with the same writing, through the commit's own code.

#include <memory>
#include <string>

#include "core/compute/coordinate_grid.h"
#include "entry/coord_commit.h"
#include "entry/coord_grid.h"
#include "entry/shot_grid.h"
#include "state/recorded_input.h"

namespace vl {
class EntryGrid;
struct SurveyObject;
} // namespace vl

namespace vl::entry {

// What the commit reads of a shot grid: each cell's text once written, else the value the shot holds;
// the switch record unchanged while its cell is untouched.
std::string CommitField(const ShotGrid& grid, int row, int k);
const std::string* CommitSwitchRecord(const ShotGrid& grid, int row);

// The commit of a shot-entry window whose header boxes `header` reads and whose rows `grid` holds,
// about to be made into `object`.
std::shared_ptr<const RecordedInput> RecordShotEntry(const ShotGrid& grid, const EntryGrid& header,
                                                     const SurveyObject& object);
// The commit of a coordinate-entry window, its connections (and the points attached) in `grid`.
std::shared_ptr<const RecordedInput> RecordCoordinateEntry(const ConnectionGrid& grid, const EntryGrid& header,
                                                           const SurveyObject& object);

} // namespace vl::entry
