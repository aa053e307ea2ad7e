#pragma once
// The loop-closure correction engine: rewrites the lengths, azimuths and inclinations of shots of the
// object under correction so that its recomputed stations take the places the user asked for.
//
// Every operation first works out all new shot values, checks that each can be computed (no zero
// divisor, no point or shot outside the object, every value finite) and only then writes them and
// recomputes the object. A correction that cannot be computed is refused with a message and changes
// nothing. Shots the last computation left out are never rewritten.

#include <string>

#include "mainwindow/dispatcher.h"

namespace vl {

struct Workspace;

// How an operation ended.
enum class CorrectionOutcome {
    kApplied, // shots rewritten (possibly none) and the object recomputed
    kRefused, // the correction cannot be computed: a message was shown, nothing changed
    kUnknown, // not an operation of this engine: nothing changed
};

// `ApplyCorrection`: runs the operation `word` on ws.store.currentobject with the selections of
// ws.correction.
CorrectionOutcome ApplyCorrection(Workspace& ws, const std::string& word);

// The operations, each on the current object and ending with its recompute (the recompute that keeps
// the shot statuses and station numbers of the last ordinary computation).
CorrectionOutcome CorrectAzimuths(Workspace& ws, double degrees);   // "objektsmeri"
CorrectionOutcome CorrectLengths(Workspace& ws, double factor);     // "objektdolzine"
CorrectionOutcome StretchVertically(Workspace& ws, double factor);  // "objektrazteg"

// The point corrections, each moving ends the share p (the percentage) of their way.
CorrectionOutcome MovePointToCoordinates(Workspace& ws); // "novakoordinata": the dialog's station
CorrectionOutcome MovePointsToTarget(Workspace& ws);     // "tockeksidru": the selected ends
CorrectionOutcome MovePointsToMean(Workspace& ws);       // "povpreci": the selected ends

enum class Weighting {
    kEven,     // "...enakomerno": equal shares
    kByLength, // "...dolzine": by recorded shot length
    kByAngle,  // "...koti": by the part of each shot across the displacement
};
CorrectionOutcome CloseLoop(Workspace& ws, Weighting weighting);        // "zanka..."
CorrectionOutcome DeformSection(Workspace& ws, Weighting weighting);    // "poligon..."

// The engine as the dispatcher calls it.
class ProgramCorrectionEngine : public CorrectionEngine {
  public:
    bool ApplyCorrection(Workspace& ws, const std::string& operation) override;
};

} // namespace vl
