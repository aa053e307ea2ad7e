#pragma once
// The extended profile's changes of an object as a correction's backups keep them
// (state/recorded_input.h). Its flips, written into the switch records when the window is left, are
// kept as the commands that gave them: made again, a fresh model of the object as it then stands takes
// the records' flips (and the azimuth rule where a record has none), the same commands flip the shots
// the user flipped, and the write-back writes the result. Its misclosure move (the space bar) is kept
// as the move on the selected shot.

#include <cstdint>
#include <memory>

#include "state/recorded_input.h"
#include "views/extended/extended_model.h"

namespace vl::extended {

std::shared_ptr<const RecordedInput> FlipStepsInput(const FlipSteps& steps);
// The space bar on shot `shot` of the selected object.
std::shared_ptr<const RecordedInput> ExtendedMoveInput(int shot);

} // namespace vl::extended
