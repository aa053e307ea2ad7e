#pragma once
// The misclosure moves of the plan and the profile (the space bar) as a correction's backups keep
// them (state/recorded_input.h): the move, made again on the object as it then stands, so that the
// measures string it gives is that object's.

#include <memory>

#include "state/recorded_input.h"
#include "views/common/view_navigation.h"

namespace vl {

// The space bar on shot `shot` in a view that moves on ties of the kind `when`.
std::shared_ptr<const RecordedInput> MisclosureMoveInput(MoveWhen when, int shot);

} // namespace vl
