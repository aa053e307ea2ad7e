// Loop closing: the listed shots of a path around an open loop take shares of the misclosure between
// its two ends, so that the recomputed loop closes by the chosen percentage.

#include <cmath>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_engine.h"
#include "correction/engine_support.h"

namespace vl {

using namespace correction_detail;

CorrectionOutcome CloseLoop(Workspace& ws, Weighting weighting) {
    const int c = ws.store.currentobject;
    SurveyObject& o = ws.store.object(c);
    const CorrectionSelection& sel = ws.correction;
    const double p = PercentageFactor(ws);

    // The misclosure runs from the point to be moved to the end point; both lie in this object, so no
    // placement offset enters. A point not chosen (end 0) leaves it at zero.
    Vec3 m;
    if (PointsChosen(sel)) {
        if (!PointsExist(ws, sel)) return Refuse(ws, kMsgBadSelection);
        m = EndPosition(ws.store.object(sel.glavaq), sel.glavaw) - EndPosition(ws.store.object(sel.repq), sel.repw);
    }

    // Shots left out of the last computation have no vector and are not rewritten.
    std::vector<WalkStep> steps;
    steps.reserve(sel.loopSteps.size());
    for (const WalkStep& step : sel.loopSteps) {
        if (step.shot < 1 || step.shot > o.shotcount()) return Refuse(ws, kMsgBadSelection);
        if (IsPlaced(o, step.shot)) steps.push_back(step);
    }
    if (steps.empty())
        return Refuse(ws, "V zanki ni izbrana nobena vizura, ki naj bi bila prilagojena.");

    // Weights, all known before the first shot is written. They add up to 1.
    const std::size_t n = steps.size();
    std::vector<double> weight(n, 1.0 / static_cast<double>(n));
    if (weighting == Weighting::kByLength) {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            weight[i] = text::NumericValue(o.shot(steps[i].shot).shotlength);
            sum += weight[i];
        }
        if (sum == 0 || !std::isfinite(sum))
            return Refuse(ws, "Izbrane vizure zanke nimajo dolžine, zato napake ni mogoče porazdeliti "
                              "glede na dolžino vizur.");
        for (double& w : weight) w /= sum;
    } else if (weighting == Weighting::kByAngle) {
        const double d = m.Length();
        if (d == 0) {
            // Nothing to spread: every shot keeps its vector.
            std::fill(weight.begin(), weight.end(), 0.0);
        } else {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                weight[i] = AcrossWeight(ShotVector(o.shot(steps[i].shot)), m, d);
                sum += weight[i];
            }
            if (sum == 0 || !std::isfinite(sum))
                return Refuse(ws, "Vse izbrane vizure zanke ležijo v smeri napake, zato je ni mogoče "
                                  "popraviti s koti vizur.");
            for (double& w : weight) w /= sum;
        }
    }

    // Each shot moves by its own share: against the misclosure when walked forward, along it when
    // walked backward, so that the walk from the point to be moved changes by -p * m in all.
    StagedShots staged;
    for (std::size_t i = 0; i < n; ++i) {
        const double s = steps[i].forward ? 1 : -1;
        staged.Add(steps[i].shot, ShotVector(o.shot(steps[i].shot)) - m * (s * p * weight[i]));
    }
    if (!staged.AllFinite()) return Refuse(ws, kMsgNotComputable);
    staged.Write(o);
    Recompute(ws);
    return CorrectionOutcome::kApplied;
}

} // namespace vl
