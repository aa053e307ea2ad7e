// Section deformation: the point to be moved is pulled toward the target by bending the selected
// shots of the chains that lead from it to the target or to stationary points; afterwards a closing
// pass pulls back every stationary point that drifted in the recomputation.

#include <cmath>
#include <vector>

#include "core/compute/placement.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_engine.h"
#include "correction/engine_support.h"
#include "platform/prompter.h"
#include "services/messages.h"

namespace vl {

using namespace correction_detail;

namespace {

// For every shot, the positions in the chain order at which a bent chain passes it, in increasing
// order (one entry per step), so that the chains after a given one that share a shot are found
// without scanning them.
class ShotChainIndex {
  public:
    ShotChainIndex(const std::vector<const Chain*>& ordered, int shots)
        : start_(static_cast<std::size_t>(shots) + 2, 0) {
        for (const Chain* chain : ordered)
            for (const WalkStep& step : chain->steps) ++start_[static_cast<std::size_t>(step.shot) + 1];
        for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
        positions_.resize(start_.back());
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t pos = 0; pos < ordered.size(); ++pos)
            for (const WalkStep& step : ordered[pos]->steps)
                positions_[fill[static_cast<std::size_t>(step.shot)]++] = static_cast<int>(pos);
    }
    // Positions in the chain order that pass shot s.
    std::pair<const int*, const int*> Positions(int s) const {
        const int* base = positions_.data();
        return {base + start_[static_cast<std::size_t>(s)], base + start_[static_cast<std::size_t>(s) + 1]};
    }

  private:
    std::vector<std::size_t> start_;
    std::vector<int> positions_;
};

// The station at which a chain's walk ends: the to-end of its last shot walked forward, else its
// from-end.
Vec3 FarEnd(const SurveyObject& o, const Chain& chain) {
    const WalkStep& last = chain.steps.back();
    return EndPosition(o, last.forward ? -last.shot : last.shot);
}

// A private copy of the adjustable-shot mask, one flag per shot; left-out shots are never adjustable.
std::vector<char> AdjustableMask(const SurveyObject& o, const std::string& izbrane) {
    std::vector<char> mask(static_cast<std::size_t>(o.shotcount()) + 1, 0);
    for (int k = 1; k <= o.shotcount(); ++k)
        mask[static_cast<std::size_t>(k)] = CorrectionSelection::Marked(izbrane, k, '1') && IsPlaced(o, k);
    return mask;
}

} // namespace

CorrectionOutcome DeformSection(Workspace& ws, Weighting weighting) {
    const int c = ws.store.currentobject;
    SurveyObject& o = ws.store.object(c);
    const CorrectionSelection& sel = ws.correction;
    const double p = PercentageFactor(ws);
    const int shots = o.shotcount();

    // Everything the selections name must exist before anything is computed.
    for (const Chain& chain : sel.chainpaths)
        for (const WalkStep& step : chain.steps)
            if (step.shot < 1 || step.shot > shots) return Refuse(ws, kMsgBadSelection);
    std::vector<const Chain*> ordered; // the bent chains, in the chain order
    std::vector<int> orderedIndex;
    for (int k : sel.chainOrder) {
        if (k < 0 || k >= static_cast<int>(sel.chainpaths.size())) return Refuse(ws, kMsgBadSelection);
        const Chain& chain = sel.chainpaths[static_cast<std::size_t>(k)];
        if (chain.end == ChainEnd::kDeadEnd) continue;
        ordered.push_back(&chain);
        orderedIndex.push_back(k);
    }

    // The displacement between absolute positions: the target may lie in another object.
    Vec3 d;
    if (PointsChosen(sel)) {
        if (!PointsExist(ws, sel)) return Refuse(ws, kMsgBadSelection);
        const PlacementOffsets vez = ComputePlacementOffsets(ws);
        auto absolute = [&](int q, int w) {
            const std::size_t i = static_cast<std::size_t>(q);
            return EndPosition(ws.store.object(q), w) + Vec3{vez.x[i], vez.y[i], vez.z[i]};
        };
        d = absolute(sel.glavaq, sel.glavaw) - absolute(sel.repq, sel.repw);
    }

    // Remaining displacement of every chain, and where every chain ends before anything changes.
    std::vector<Vec3> remaining(sel.chainpaths.size(), d);
    std::vector<Vec3> farEnd(sel.chainpaths.size());
    for (std::size_t k = 0; k < sel.chainpaths.size(); ++k)
        if (!sel.chainpaths[k].steps.empty()) farEnd[k] = FarEnd(o, sel.chainpaths[k]);

    std::vector<char> mainMask = AdjustableMask(o, sel.izbrane);
    std::vector<char> closingMask = mainMask;
    const ShotChainIndex index(ordered, shots);

    // Main pass, computed in full before any shot is written. The shot vectors are those of the last
    // computation; a shot is bent at most once, for the first chain in the order that passes it.
    StagedShots staged;
    int usedChains = 0;
    std::vector<std::pair<const WalkStep*, double>> adjustable; // steps of one chain and their weights
    for (std::size_t pos = 0; pos < ordered.size(); ++pos) {
        const Chain& chain = *ordered[pos];
        const Vec3 r = remaining[static_cast<std::size_t>(orderedIndex[pos])];
        adjustable.clear();
        for (const WalkStep& step : chain.steps)
            if (mainMask[static_cast<std::size_t>(step.shot)]) adjustable.emplace_back(&step, 0.0);
        if (adjustable.empty()) continue;
        ++usedChains;

        // Weights of this chain's adjustable shots; their shares add up to p * r.
        const double n = static_cast<double>(adjustable.size());
        double sum = n;
        const double dr = r.Length();
        for (auto& [step, w] : adjustable) {
            if (weighting == Weighting::kEven)
                w = 1;
            else if (weighting == Weighting::kByLength)
                w = text::NumericValue(o.shot(step->shot).shotlength);
            else
                w = AcrossWeight(ShotVector(o.shot(step->shot)), r, dr);
        }
        if (weighting != Weighting::kEven) {
            sum = 0;
            for (const auto& aw : adjustable) sum += aw.second;
            // With nothing left to move, every share is zero whatever the weights.
            const bool nothingToMove = weighting == Weighting::kByAngle && dr == 0;
            if (nothingToMove) {
                sum = 1;
            } else if (sum == 0 || !std::isfinite(sum)) {
                return Refuse(ws, weighting == Weighting::kByLength
                                      ? "Izbrane vizure verige nimajo dolžine, zato napake ni mogoče "
                                        "porazdeliti glede na dolžino vizur."
                                      : "Vse izbrane vizure verige ležijo v smeri premika, zato ga ni "
                                        "mogoče izvesti s koti vizur.");
            }
        }

        for (const auto& [step, w] : adjustable) {
            const int s = step->shot;
            if (!mainMask[static_cast<std::size_t>(s)]) continue; // a shot passed twice by one walk
            const Vec3 a = weighting == Weighting::kEven ? (r * p) / n : ((r * p) * w) / sum;
            const Vec3 v = ShotVector(o.shot(s));
            staged.Add(s, step->forward ? v - a : v + a);
            // Later chains through this shot have that much less to move.
            auto [first, last] = index.Positions(s);
            for (const int* it = first; it != last; ++it)
                if (static_cast<std::size_t>(*it) > pos)
                    remaining[static_cast<std::size_t>(orderedIndex[static_cast<std::size_t>(*it)])] =
                        remaining[static_cast<std::size_t>(orderedIndex[static_cast<std::size_t>(*it)])] - a;
            mainMask[static_cast<std::size_t>(s)] = 0;
            if (chain.end == ChainEnd::kTarget) closingMask[static_cast<std::size_t>(s)] = 0;
        }
    }
    if (!staged.AllFinite()) return Refuse(ws, kMsgNotComputable);
    staged.Write(o);

    if (usedChains == 0)
        ShowMessage(ws, "", "Med obema točkama ni nobene izbrane vizure!", kOkOnly);
    Recompute(ws);

    // Closing pass: a stationary point that the recomputation moved is pulled back by its whole drift,
    // spread evenly over the chain's shots that are still adjustable.
    StagedShots closing;
    for (std::size_t k = 0; k < sel.chainpaths.size(); ++k) {
        const Chain& chain = sel.chainpaths[k];
        if (chain.end != ChainEnd::kStationary || chain.steps.empty()) continue;
        const Vec3 now = FarEnd(o, chain);
        if (now == farEnd[k]) continue;
        const Vec3 drift = farEnd[k] - now;
        int m = 0;
        for (const WalkStep& step : chain.steps)
            if (closingMask[static_cast<std::size_t>(step.shot)]) ++m;
        if (m == 0) continue;
        const Vec3 share = drift / m;
        for (const WalkStep& step : chain.steps) {
            const int s = step.shot;
            if (!closingMask[static_cast<std::size_t>(s)]) continue;
            const Vec3 v = ShotVector(o.shot(s));
            closing.Add(s, step.forward ? v + share : v - share);
            closingMask[static_cast<std::size_t>(s)] = 0;
        }
    }
    if (closing.empty()) return CorrectionOutcome::kApplied;
    if (!closing.AllFinite()) {
        // The main pass is written and recomputed; only the pull-back is dropped.
        Refuse(ws, kMsgNotComputable);
        return CorrectionOutcome::kApplied;
    }
    closing.Write(o);
    Recompute(ws);
    return CorrectionOutcome::kApplied;
}

} // namespace vl
