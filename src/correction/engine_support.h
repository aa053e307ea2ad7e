#pragma once
// Pieces the correction operations share: reading the selections, refusing, staging new shot vectors
// and the recompute that ends every operation.

#include <string>
#include <utility>
#include <vector>

#include "correction/correction_engine.h"
#include "correction/shot_rewrite.h"

namespace vl {

struct CorrectionSelection;
struct SurveyObject;
struct Workspace;

namespace correction_detail {

// The object's declination, 0 when it is not a number.
double DeclinationOf(const SurveyObject& o);
// The percentage factor p: the number in the percentage tag divided by 100.
double PercentageFactor(const Workspace& ws);
// Shows why a correction cannot be made (title "Korekcija") and returns kRefused.
CorrectionOutcome Refuse(Workspace& ws, const std::string& text);
// Whether the point to be moved and the target point are both chosen (a signed end 0 means not).
bool PointsChosen(const CorrectionSelection& sel);
// Whether both chosen points name an end of a shot of a loaded object.
bool PointsExist(const Workspace& ws, const CorrectionSelection& sel);
// Recomputes the current object from its shot texts, keeping the statuses and station numbers of the
// last ordinary computation.
void Recompute(Workspace& ws);

// New vectors for shots of the current object, collected before anything is written.
class StagedShots {
  public:
    void Add(int shot, const Vec3& v) { shots_.emplace_back(shot, v); }
    bool empty() const { return shots_.empty(); }
    // True when every staged vector is finite, its length lies within the survey range, and its texts
    // can be written.
    bool AllFinite() const;
    // Writes every staged vector by the shot rewrite rule, in the order staged.
    void Write(SurveyObject& o) const;

  private:
    std::vector<std::pair<int, Vec3>> shots_;
};

// The angle weight of a shot vector v against a displacement r of length d > 0: the length of the
// part of v across r, |L sin θ|, with the cosine held to [-1, 1]; 0 for a zero vector.
double AcrossWeight(const Vec3& v, const Vec3& r, double d);

// The messages of refused corrections.
extern const char* const kMsgBadSelection;
extern const char* const kMsgNotComputable;

} // namespace correction_detail
} // namespace vl
