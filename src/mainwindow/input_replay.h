#pragma once
// Making the user's recorded inputs again when a correction backup is restored (see
// state/recorded_input.h), and the commits' writing that both the dispatcher and the replays run: one
// piece of code for each kind of change, whichever of the two makes it.

#include <memory>
#include <string>

#include "state/geometry_backup.h"
#include "state/recorded_input.h"

namespace vl {

struct Workspace;
class SurveyRoutines;
class EntryGrid;
class CoordinateGridSource;

// What a replay may call on: the workspace and the survey routines the dispatcher runs.
class InputReplay {
  public:
    InputReplay(Workspace& ws, SurveyRoutines& routines) : ws(ws), routines(routines) {}
    Workspace& ws;
    SurveyRoutines& routines;

    // Makes object `o` the current one for the routines (they act on the current object), and gives
    // the current object back when it goes.
    class Current {
      public:
        Current(Workspace& ws, int o);
        ~Current();
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;

      private:
        Workspace& ws_;
        int was_;
    };
    void ComputeObject(int o);

    // What a window keeps from one of its recorded inputs to its next one, kept likewise from the
    // replay of one to the next within a restore: the extended profile's model keeps its undo
    // record across its write-backs, so that an Undo made again takes back what the replayed
    // command before it did.
    class Kept {
      public:
        virtual ~Kept() = default;
    };
    std::shared_ptr<Kept> extendedProfile;
};

// The shot-entry commit's writing into the current object: the header boxes, one shot per grid row
// (blank rows included), the switch records, then the computation and the room list.
void WriteShotEntry(Workspace& ws, SurveyRoutines& routines, const EntryGrid& grid);
// The coordinate-entry commit's writing into the current object: the header boxes, the connections
// as shots derived from their ends (ApplyCoordinateGrid), then the room list.
void WriteCoordinateEntry(Workspace& ws, SurveyRoutines& routines, const EntryGrid& header,
                          const CoordinateGridSource& grid);
// A new measures string for object `o` (a misclosure move), and the object computed with it.
void WriteMeasures(InputReplay& replay, int o, std::string measures);

// The measures string the misclosure-move dialog gave: made again as that string.
std::shared_ptr<const RecordedInput> MeasuresInput(std::string measures);

// The object-list boxes of the main window that an entry window's header also holds.
enum class ObjectHeaderField { kName, kFixx, kFixy, kFixz };
// Writes `value` into that field of object `o` as the user typed it there, recorded into the
// correction's backups of the object like any change of the user's.
void EditObjectHeader(Workspace& ws, int o, ObjectHeaderField field, std::string value);

// Restores backup `b` into object `o` and makes the inputs recorded in it again, in order; the object
// is then computed (or, when no input was recorded, given its walls). False when it restores nothing.
bool RestoreWithInputs(InputReplay& replay, const GeometryBackup& b, int o);

} // namespace vl
