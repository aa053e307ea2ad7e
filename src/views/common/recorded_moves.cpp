/*
 * Keeps a misclosure move for later replay: the object stores just the tie kind and the shot
 * number, and Replay computes the measures from the object as it stands then, through
 * ManualMisclosureMove.
 */
#include "views/common/recorded_moves.h"

#include "core/workspace.h"
#include "mainwindow/input_replay.h"

namespace vl {

namespace {

class MisclosureMove final : public RecordedInput {
  public:
    MisclosureMove(MoveWhen when, int shot) : when_(when), shot_(shot) {}
    bool Replay(InputReplay& replay, int object) const override {
        const ManualMoveResult r = ManualMisclosureMove(replay.ws.store, object, shot_, when_);
        // Without a posted move nothing is written to the object.
        if (r.kind != ManualMoveResult::Posted) return false;
        WriteMeasures(replay, object, r.measures);
        return true;
    }

  private:
    MoveWhen when_;
    int shot_;
};

} // namespace

std::shared_ptr<const RecordedInput> MisclosureMoveInput(MoveWhen when, int shot) {
    return std::make_shared<const MisclosureMove>(when, shot);
}

} // namespace vl
