#include "correction/correction_engine.h"

#include <algorithm>
#include <cmath>

#include "core/compute/compute.h"
#include "core/model/survey_range.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "platform/prompter.h"
#include "correction/engine_support.h"
#include "services/messages.h"

namespace vl {
namespace correction_detail {

const char* const kMsgBadSelection =
    "Izbrane vizure ali točke ne pripadajo objektu. Korekcija ni bila izvedena.";
const char* const kMsgNotComputable = "Korekcije ni mogoče izračunati. Podatki niso bili spremenjeni.";

double DeclinationOf(const SurveyObject& o) {
    return std::isfinite(o.declination) ? o.declination : 0;
}

double PercentageFactor(const Workspace& ws) {
    return text::NumericValue(ws.correction.mnuprocent) / 100;
}

CorrectionOutcome Refuse(Workspace& ws, const std::string& text) {
    ShowMessage(ws, "Korekcija", text, kOkOnly | kIconExclamation);
    return CorrectionOutcome::kRefused;
}

bool PointsChosen(const CorrectionSelection& sel) {
    return sel.repw != 0 && sel.glavaw != 0;
}

bool PointsExist(const Workspace& ws, const CorrectionSelection& sel) {
    auto exists = [&](int q, int w) {
        return q >= 1 && q <= ws.store.objectcount() && IsShotEnd(ws.store.object(q), w);
    };
    return exists(sel.repq, sel.repw) && exists(sel.glavaq, sel.glavaw);
}

void Recompute(Workspace& ws) {
    ComputeOptions options;
    options.keepStatuses = true;
    ComputeObject(ws, options);
}

bool StagedShots::AllFinite() const {
    return std::all_of(shots_.begin(), shots_.end(), [](const auto& s) {
        // The squared length must stay finite too, and the length within the survey range: beyond it
        // the validation refuses the length, and the shot would drop out of the survey.
        const double squared = s.second.Dot(s.second);
        return s.second.Finite() && std::isfinite(squared) && WithinSurveyRange(std::sqrt(squared));
    });
}

void StagedShots::Write(SurveyObject& o) const {
    const double declination = DeclinationOf(o);
    for (const auto& [k, v] : shots_) RewriteShot(o.shot(k), v, declination);
}

double AcrossWeight(const Vec3& v, const Vec3& r, double d) {
    const double length = v.Length();
    if (length == 0 || d == 0) return 0;
    // Rounding can carry the cosine of a shot along r just past +-1.
    const double c = std::clamp(r.Dot(v) / (d * length), -1.0, 1.0);
    double theta = 0;
    if (c != 1 && c != -1) theta = std::atan(-c / std::sqrt(1 - c * c)) + 2 * std::atan(1.0);
    return std::fabs(length * std::sin(theta));
}

} // namespace correction_detail

using namespace correction_detail;

namespace {

// Reads a whole-object value the way the window stores it: every "," taken as ".". A number too large
// to be held reads as an infinity, so that the correction is refused as not computable.
// The number an answer gives, as a typed number is filed ("1.015,5" is 1015.5, "—15" is -15).
double TagValue(std::string tag) {
    return text::NumericValue(TypedNumberAsFiled(std::move(tag)));
}

} // namespace

namespace {

// Rewrites one text field of every placed shot whose field is not empty with `change` applied to its
// number; refused, with nothing written, when any new value lies beyond the survey range (too large
// to be held among them): the validation would refuse it, and the shot would drop out of the survey.
template <typename Change>
CorrectionOutcome RewriteField(Workspace& ws, std::string Shot::*field, Change change) {
    SurveyObject& o = ws.store.current();
    std::vector<std::pair<int, double>> staged;
    for (int k = 1; k <= o.shotcount(); ++k) {
        const std::string& value = o.shot(k).*field;
        // A shot left out of the computation, or one without this value, keeps its text.
        if (!IsPlaced(o, k) || value.empty()) continue;
        const double v = change(text::NumericValue(value));
        if (!WithinSurveyRange(v)) return Refuse(ws, kMsgNotComputable);
        staged.emplace_back(k, v);
    }
    for (const auto& [k, v] : staged) o.shot(k).*field = text::PlainNumber(v);
    Recompute(ws);
    return CorrectionOutcome::kApplied;
}

// An azimuth turned by `degrees`. A sum above 360 loses its whole turns (365.5 becomes 5.5, 720
// becomes 0), a sum below 0 gains them (-5 becomes 355, -360 and -720 become 360), and a sum from 0
// to 360 keeps its value (exactly 360 stays 360). Which side of 0..360 the sum lies on therefore
// decides whether a whole number of turns is written 0 or 360.
double TurnedAzimuth(double azimuth, double degrees) {
    // Added as it is, a turn much larger than the azimuth carries away the azimuth's digits
    // (1e11 + 0.3 keeps only about 5 decimals). Such a turn first gives up its surplus whole turns,
    // which fmod does exactly; it keeps enough of them (at least |azimuth| + 720 degrees) that the
    // sum stays above 360, or below 0, as the sum with the whole turn did. A turn within that bound
    // is added as it is.
    const double kept = std::fabs(azimuth) + 720;
    if (std::fabs(degrees) > kept + 360) {
        const double rest = std::fmod(degrees, 360.0); // exact, with the sign of the turn
        const double turns = std::ceil((kept - std::fabs(rest)) / 360);
        degrees = rest + std::copysign(360 * turns, degrees);
    }
    double a = azimuth + degrees;
    if (a > 360) a -= 360 * std::floor(a / 360);
    if (a < 0) a = (a - 360 * std::trunc(a / 360)) + 360;
    return a;
}

} // namespace

CorrectionOutcome CorrectAzimuths(Workspace& ws, double degrees) {
    // No direction needs a turn beyond the survey range, and added to an azimuth a number such as
    // 1e308 leaves none of its digits.
    if (!WithinSurveyRange(degrees)) return Refuse(ws, kMsgNotComputable);
    return RewriteField(ws, &Shot::shotazimuth,
                        [degrees](double azimuth) { return TurnedAzimuth(azimuth, degrees); });
}

CorrectionOutcome CorrectLengths(Workspace& ws, double factor) {
    return RewriteField(ws, &Shot::shotlength, [factor](double length) { return length * factor; });
}

CorrectionOutcome StretchVertically(Workspace& ws, double factor) {
    SurveyObject& o = ws.store.current();
    std::vector<std::pair<int, std::pair<double, double>>> staged; // length, inclination
    for (int k = 1; k <= o.shotcount(); ++k) {
        // A left-out shot has no coordinates of its own to stretch.
        if (!IsPlaced(o, k)) continue;
        const Shot& s = o.shot(k);
        const double v = factor * (s.endy1 - s.endy2);
        // Whether the ends lie above one another is read from the computed ends, before the stretch:
        // the plan stays, so a shaft stays a shaft however its height changes.
        const double h = HorizontalDistance(ShotVector(s), PlanRounding(s));
        const double length = std::sqrt(v * v + h * h);
        // The height keeps its sign; ends at one height, and ends that coincide, count as downwards.
        const double steepness = InclinationDegrees(std::fabs(v), h);
        const double inclination = s.endy1 < s.endy2 ? steepness : -steepness;
        if (!WithinSurveyRange(length) || !std::isfinite(inclination)) return Refuse(ws, kMsgNotComputable);
        staged.push_back({k, {length, inclination}});
    }
    for (const auto& [k, li] : staged) {
        o.shot(k).shotlength = text::PlainNumber(li.first);
        o.shot(k).shotinclination = text::PlainNumber(li.second);
    }
    Recompute(ws);
    return CorrectionOutcome::kApplied;
}

CorrectionOutcome ApplyCorrection(Workspace& ws, const std::string& word) {
    const int c = ws.store.currentobject;
    if (c < 1 || c > ws.store.objectcount()) return CorrectionOutcome::kUnknown;
    const CorrectionSelection& sel = ws.correction;
    if (word == req::kObjektsmeri) return CorrectAzimuths(ws, TagValue(sel.ko1));
    if (word == req::kObjektdolzine) return CorrectLengths(ws, TagValue(sel.ko2));
    if (word == req::kObjektrazteg) return StretchVertically(ws, TagValue(sel.ko3));
    if (word == req::kPovpreci) return MovePointsToMean(ws);
    if (word == req::kTockeksidru) return MovePointsToTarget(ws);
    if (word == req::kNovakoordinata) return MovePointToCoordinates(ws);
    if (word == req::kZankaenakomerno) return CloseLoop(ws, Weighting::kEven);
    if (word == req::kZankadolzine) return CloseLoop(ws, Weighting::kByLength);
    if (word == req::kZankakoti) return CloseLoop(ws, Weighting::kByAngle);
    if (word == req::kPoligonenakomerno) return DeformSection(ws, Weighting::kEven);
    if (word == req::kPoligondolzine) return DeformSection(ws, Weighting::kByLength);
    if (word == req::kPoligonkoti) return DeformSection(ws, Weighting::kByAngle);
    return CorrectionOutcome::kUnknown;
}

bool ProgramCorrectionEngine::ApplyCorrection(Workspace& ws, const std::string& operation) {
    return vl::ApplyCorrection(ws, operation) == CorrectionOutcome::kApplied;
}

} // namespace vl
