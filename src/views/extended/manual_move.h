#pragma once
// The space bar's manual misclosure move in the extended profile: the selected shot is laid on the
// next junction its tie list offers (in the unfolded frame), and the move is kept as a manual
// placement group of the object, which the main window merges into the object's measures string.

#include <string>
#include <vector>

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

// One place Space can lay the selected shot on: its unfolded ends there, the end laid on the other
// shot's end, and the other shot (whose name labels the group; made only for the place taken).
struct MovePlace {
    UnfoldedShot ends;
    char matched = '1';
    int shot = 0;
};

struct MovePlaces {
    std::vector<MovePlace> places; // in the order repeated presses walk them
    int reference = 0;             // the first shot an end of the selected shot meets ('+'), 0 when none
};

// The places of shot `s` of object `o`, from its entries in the window's tie list in order: each adds
// the place where the shot's end of the entry lies on the other shot's end, unless a place found
// before has its matched end exactly there. Empty when the selection names no shot.
MovePlaces ExtendedMoveCandidates(const Workspace& ws, const ExtendedModel& m, int o, int s);

// Moves shot `izbor` of object `obizbor`: its six unfolded ends, the object's groups (`ukrep`) and the
// marks of every tie of the shot. None when the selection names no shot or it has no candidate.
ExtendedMoveResult ExtendedManualMove(const Workspace& ws, ExtendedModel& m);

} // namespace extended
} // namespace vl
