#pragma once
// The space bar's manual misclosure move in the extended profile: the selected shot is laid on the
// next junction its tie list offers (in the unfolded frame), and the move is kept as a manual
// placement group of the object, which the main window merges into the object's measures string.

#include <string>

#include "views/extended/extended_model.h"

namespace vl {

struct Workspace;

namespace extended {

// The selected shot has a tie whose ends lie apart in the extended profile ('-').
bool HasApartTie(const Workspace& ws, const ExtendedModel& m, int o, int s);

struct ExtendedMoveResult {
    enum Kind { None, Refused, Moved } kind = None;
    std::string message; // Refused: why the group cannot be written
};

// Moves shot `izbor` of object `obizbor`: its six unfolded ends, the object's groups (`ukrep`) and the
// marks of every tie of the shot. None when the selection names no shot or it has no candidate.
ExtendedMoveResult ExtendedManualMove(const Workspace& ws, ExtendedModel& m);

} // namespace extended
} // namespace vl
