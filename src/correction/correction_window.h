#pragma once
// The correction window's own rules that need no window: taking over the current object, the role
// reset after a served correction, clearing the selection, marking every misclosure, reading the typed
// values of its commands, and what the three point commands check and complete before they post
// their request. The Qt window (correction/ui/korekcija.*) calls these and draws.

#include <optional>
#include <string>
#include <vector>

#include "state/mailboxes.h"

namespace vl {

struct Workspace;
struct ObjectItem;

// Whether the point picker offers object `k` for `role`: the target may lie in any checked object; a
// point and a stationary point mark a shot end of the object under correction (the current object),
// so only that object is offered, and only while it is checked.
bool PickerOffersObject(const Workspace& ws, PickRole role, int k);
// The picker's object list for `role`: the objects it offers, in row order, each with its name.
std::vector<ObjectItem> PickerObjects(const Workspace& ws, PickRole role);

// Takes a confirmed pick of the signed shot end `end` (+s from-end, -s to-end) of object `object`: the
// target point, or an "i" or "s" mark on that shot end. A pick from an object the role does not offer
// marks nothing, so a shot end of one object never lands on the same-numbered shot of another.
// Returns whether the pick was taken.
bool ApplyPointPick(Workspace& ws, PickRole role, int object, int end);

// Masks of `n` characters "0" each.
void ResetCorrectionMasks(Workspace& ws, int n);

// Object switch: when the current object is another loading than the one the window holds, the
// window takes the current object (masks rebuilt with its fixed station stationary, roles cleared,
// tbok cleared). The window's object code follows a new code of the object it holds. `force` takes
// it also when it is the same (the first activation of a freshly loaded window, whose opener already
// wrote it). Returns true when it switched.
bool TakeCurrentObject(Workspace& ws, bool force = false);

// Role reset: the point to move and the target point of the current object become ordinary selected
// points; roles in other objects stay. Clears the "data changed" word.
void ResetCorrectionRoles(Workspace& ws);

// "Odstrani izbor": masks cleared to the current object's shot count and no target.
void ClearCorrectionSelection(Workspace& ws);

// "Pokaži vse diskrepance": every point mark removed, then both stations of every misclosure of the
// current object marked as selected points.
void ShowAllMisclosures(Workspace& ws);

// The value to store for a whole-object correction answer (every "," as "."), or nothing when the
// answer is empty, does not begin with a number, begins with the refused number or with one too
// large to be held.
std::optional<std::string> WholeObjectValue(std::string answer, double refused);
// The percentage to store (trimmed, "," as "."), or nothing when it is empty or outside 0..100 (a
// number too large to be held among them).
std::optional<std::string> PercentValue(std::string answer);
// A typed ruler length, zoom or direction: its leading number ("." point, blanks skipped), when > 0
// and not too large to be held.
std::optional<double> PositiveSetting(const std::string& answer);

// "Določi nove koordinate": finds the single selected point and fills the point dialog's hand-over
// (ws.correction.korek). Returns the message to show, or "" when the dialog is to be shown.
std::string PrepareNewCoordinates(Workspace& ws);
// "Premakni k tarčni točki": checks and completes the selection through coinciding ends. Returns the
// message to show, or "" when the request "tockeksidru" is to be posted.
std::string PrepareMoveToTarget(Workspace& ws);
// "Povpreči koordinate izbranih točk": completes the selection and counts the points. Returns the
// message to show, or "" when the request "povpreci" is to be posted.
std::string PrepareAverage(Workspace& ws);

} // namespace vl
