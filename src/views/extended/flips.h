#pragma once
// The extended profile's flip editor: flipping and straightening one shot, the section beyond it or
// the whole selected object; flipping every checked object by direction limits; the reset to the
// azimuth rule; the one-level undo. Every command changes only the model's flips; the window then
// redraws, which unfolds the selected object again ("+" in the request word), and leaving the window
// writes the flips into the switch records (`WriteFlipsToSwitches`).

#include <string>
#include <vector>

#include "views/extended/extended_model.h"

namespace vl {

struct Workspace;

namespace extended {

// The five entries of the "Preklopi" menu that act on the selection (their menu indices).
enum class FlipCommand {
    FlipShot = 0,          // "Preklopi vizuro" (F9)
    FlipSection = 1,       // "Preklopi odsek" (F11)
    FlipObject = 2,        // "Preklopi objekt" (F12)
    StraightenSection = 4, // "Izravnaj odsek" (Shift+F11)
    StraightenObject = 5,  // "Izravnaj objekt" (Shift+F12)
};

// Runs one command on the selected shot of the selected object: records the undo record, changes
// the flips, sets the flips-changed mark, the unfold-ready flag and the request word "+"; while limits
// are remembered, the shots it set are noted as the user's (a reload leaves them). False (and
// nothing changed) when the selected object has no drawn shot or the selection names no shot.
bool ApplyFlipCommand(Workspace& ws, ExtendedModel& m, FlipCommand c);

// The section of shot `s` of object `o`: the shots beyond it as seen from the root station (the fixed
// station, or the from-station of the first drawn shot), reached through tie ends that lie together
// in the unfolded profile ("+"), every branch included. The shot itself comes first; empty when
// neither side of the shot reaches the root station.
std::vector<int> SectionShots(const Workspace& ws, const ExtendedModel& m, int o, int s);

// "Preklopi po izbiri": "L"/"l" turns every shot of every checked object left, "D"/"d"/"R"/"r"
// right; "a/b" (or "a\b") gives 90 to azimuths a <= az < b (az == a when a == b) and 270 to the
// rest, after a negative a and a b of 360 or more are brought into 0..360 by whole turns.
enum class LimitsResult {
    Empty,     // nothing asked for: nothing changes
    Malformed, // not a letter and not two limits, or a limit that is no finite number: nothing changes
    Applied,
};
// `reapply` is the load's re-application of the remembered text: no undo record, no mark, no request
// word, only the objects loaded as they were when the text was given (the same loadings) and checked
// then, and there the shots the user flipped since the text was given keep their flips. Otherwise an
// applied answer records the selected object (kind 4), remembers the text with the loadings of the
// checked objects (the user's flips from here on are noted anew), sets the flips-changed mark and the
// request word "+".
LimitsResult FlipByLimits(Workspace& ws, ExtendedModel& m, const std::string& answer, bool reapply);

// "Ponastavi preklope" (after the user said Yes): every shot of every checked object back to the
// azimuth rule and its own flip switch; the selected object recorded for undo first. The remembered
// limits are forgotten: back at the starting state, a reload applies nothing chosen before.
void ResetFlips(Workspace& ws, ExtendedModel& m);

// "Undo": takes back the last command on its object (a record that no longer fits the object changes
// nothing), empties the record and writes the request word "+". What it takes back is the user's edit
// as a command is: it sets the flips-changed mark (the write-back then stores it) and, while limits
// are remembered, notes the shots it set as the user's.
void UndoFlips(Workspace& ws, ExtendedModel& m);

} // namespace extended
} // namespace vl
