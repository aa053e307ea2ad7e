#include "views/extended/recorded_flips.h"

#include <optional>
#include <string>
#include <utility>

#include "core/compute/measures.h"
#include "core/workspace.h"
#include "mainwindow/input_replay.h"
#include "views/extended/flips.h"
#include "views/extended/manual_move.h"

namespace vl::extended {

namespace {

// A model of every object as the window loads it, made without touching what the window holds (its
// open flag and request word stay): with the remembered limits, the loadings they were given for and
// the shots the user flipped since them, as the window's load had them.
class ScratchModel {
  public:
    ScratchModel(Workspace& ws, std::string limits = {}, UserFlippedShots flipped = {})
        : ws_(ws), open_(ws.extendedProfileOpen), tag_(ws.extendedProfileTag) {
        m.flipLimits = std::move(limits);
        m.flippedSinceLimits = std::move(flipped);
        LoadExtendedProfileAsNumbered(ws, m);
    }
    ~ScratchModel() {
        ws_.extendedProfileOpen = open_;
        ws_.extendedProfileTag = tag_;
    }
    ScratchModel(const ScratchModel&) = delete;
    ScratchModel& operator=(const ScratchModel&) = delete;
    ExtendedModel m;

  private:
    Workspace& ws_;
    bool open_;
    std::string tag_;
};

// The unfolding the window's redraw makes after a command: every object after a bulk change, the
// selected one after a command that asks for it ("+").
void RedrawAfter(Workspace& ws, ExtendedModel& m, bool bulk) {
    if (bulk && m.unfoldReady) {
        UnfoldExtendedProfile(ws, m, true);
        MarkConnectedObjects(ws, m);
        ws.extendedProfileTag.clear();
    }
    if (m.unfoldReady && !ws.extendedProfileTag.empty() && ws.extendedProfileTag[0] == '+')
        UnfoldExtendedProfile(ws, m, false);
    ws.extendedProfileTag.clear();
}

// The window's undo record as the replay of its commands left it for the next one.
struct KeptUndo {
    std::optional<UndoRecord> undo;
};

class FlipCommands final : public RecordedInput {
  public:
    explicit FlipCommands(FlipSteps steps) : steps_(std::move(steps)) {}
    bool Replay(InputReplay& replay, int object) const override {
        Workspace& ws = replay.ws;
        ScratchModel scratch(ws, steps_.loaded ? steps_.limits : std::string(),
                             steps_.loaded ? steps_.flipped : UserFlippedShots{});
        ExtendedModel& m = scratch.m;
        // Not loaded since its last write-back, the window went on with the undo record its commands
        // before had left: the one the replay of those commands left, where they were made again
        // (numbers taken from the object as the user had it then would be another state's).
        if (!steps_.loaded) {
            const KeptUndo& kept = replay.Kept<KeptUndo>();
            m.undo = kept.undo ? *kept.undo : steps_.undo;
        }
        for (const FlipStep& step : steps_.steps) {
            m.obizbor = ws.store.FindObjectByLoadNumber(step.object);
            m.izbor = step.shot;
            switch (step.kind) {
            case FlipStep::Command:
                if (ApplyFlipCommand(ws, m, static_cast<FlipCommand>(step.command))) RedrawAfter(ws, m, false);
                break;
            case FlipStep::Limits:
                if (FlipByLimits(ws, m, step.text, false) == LimitsResult::Applied) RedrawAfter(ws, m, true);
                break;
            case FlipStep::Reset:
                ResetFlips(ws, m);
                RedrawAfter(ws, m, true);
                break;
            case FlipStep::Undo:
                UndoFlips(ws, m);
                RedrawAfter(ws, m, false);
                break;
            }
        }
        if (object <= m.objectcount()) WriteObjectFlips(ws.store.object(object), m.object(object));
        replay.Kept<KeptUndo>().undo = m.undo;
        return false;
    }

  private:
    FlipSteps steps_;
};

class ExtendedMove final : public RecordedInput {
  public:
    explicit ExtendedMove(int shot) : shot_(shot) {}
    bool Replay(InputReplay& replay, int object) const override {
        Workspace& ws = replay.ws;
        std::string groups;
        {
            // The records hold the flips the window had when the move was made.
            ScratchModel scratch(ws);
            ExtendedModel& m = scratch.m;
            m.obizbor = object;
            m.izbor = shot_;
            if (object > m.objectcount() || !HasApartTie(ws, m, object, shot_)) return false;
            if (ExtendedManualMove(ws, m).kind != ExtendedMoveResult::Moved) return false;
            groups = m.object(object).ukrep;
        }
        WriteMeasures(replay, object, MeasuresWithGroups(ws.store.object(object).ukrep, groups));
        return true;
    }

  private:
    int shot_;
};

} // namespace

std::shared_ptr<const RecordedInput> FlipStepsInput(const FlipSteps& steps) {
    return std::make_shared<const FlipCommands>(steps);
}

std::shared_ptr<const RecordedInput> ExtendedMoveInput(int shot) {
    return std::make_shared<const ExtendedMove>(shot);
}

} // namespace vl::extended
