#pragma once
// A change the user commits into an object while the correction window holds backups of it, kept as
// the user made it: an entry window's commit as the cells and coordinates typed (by row, after the rows
// inserted and deleted), a variant chosen as the choice, a misclosure move as the move, the extended
// profile's flips as its commands. Restoring a backup (Undo, Redo, discarding) writes the geometry it
// took and then makes every input recorded since again, in order, through the code the window's commit
// or command runs, so that whatever that code derives (a shot from a typed coordinate, a flip from an
// azimuth, a measures string from a move) is derived afresh from the restored object. Nothing decides
// field by field what was the user's: the object after an undo is the one the user's inputs alone give.

#include <memory>
#include <vector>

namespace vl {

class InputReplay; // what a replay may call on (mainwindow/input_replay.h)

class RecordedInput {
  public:
    virtual ~RecordedInput() = default;
    // Makes the input again on object `object` (1..objectcount). Returns true when it computed the
    // object afterwards (a commit computes; a flip written into a switch record does not).
    virtual bool Replay(InputReplay& replay, int object) const = 0;
};

using RecordedInputs = std::vector<std::shared_ptr<const RecordedInput>>;

} // namespace vl
