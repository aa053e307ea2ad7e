#pragma once
// The two walks of the correction window through the shot network of one object: the loop path list
// (every walk of distinct shots from one shot end that returns to its starting station or gets
// stuck) and the chain list (every walk from the point to be moved to the target station or to a
// stationary point). Both are depth first: a walk follows the first continuation it finds at every
// station, and the other continuations met on the way wait at the end of the list.
//
// Paths are sequences of shot numbers, membership is one flag per shot, and a duplicate is an exact
// sub-sequence, so any shot number of a 65,025-shot object works. The lists grow with the number of
// loops of the network faster than any fixed size, so they are bounded by counts (never by time,
// so that a result does not depend on the machine): once the bound is reached the walk stops, the
// walks still unfinished are dropped and the list says it was cut.

#include <cstddef>
#include <vector>

#include "state/correction_selection.h"

namespace vl {

struct SurveyObject;
struct Workspace;

// How far a list may grow: paths in the list, and shot entries summed over all its paths (each
// waiting walk holds a copy of the walk it branched from, so the paths alone do not bound memory).
struct PathBounds {
    std::size_t paths = 100000;
    std::size_t entries = 10000000;
};

// How a loop path ends.
enum class LoopEnd {
    kClosed,   // "zz": the last shot ends at the starting station
    kDeadEnd,  // "xx": the walk cannot be continued
    kRemoved,  // a complete loop equal to an earlier one (emptied by the clean-up)
    kCut,      // never finished: the list reached its bound first
};

struct LoopPath {
    std::vector<int> shots; // in walking order; the first is the shot of the starting end
    LoopEnd end = LoopEnd::kDeadEnd;
    bool operator==(const LoopPath&) const = default;
};

struct LoopPathList {
    std::vector<LoopPath> paths;
    bool cut = false; // the bound was reached: only the paths found until then are listed
};

// `EnumerateLoopPaths`: every walk of distinct drawn shots ("2" in the shot status) of object `o`
// from the signed shot end `start` (+k from-end of shot k, -k its to-end): the walk leaves through
// the shot's other end and ends when it reaches the starting station again or gets stuck. A start
// of 0 or outside the object gives an empty list.
LoopPathList EnumerateLoopPaths(const SurveyObject& o, int start, const PathBounds& bounds = {});

// `FindChainBetweenPoints`: rebuilds `chains` with every walk of object `repq` from the point to be
// moved (`repq`, `repw`) to the station of the target (`glavaq`, `glavaw`; only a target in the same
// object can be reached) or to a stationary point ("s" in `izbraneto`/`izbraneta`). When any of the
// four is 0 (or names nothing) the list is left as it is and false is returned. `cut` tells whether
// the bound was reached. Chains removed as duplicates are left empty in their places, and walks cut
// off unfinished count as dead ends, so that every index into the list stays valid.
bool FindChainBetweenPoints(const Workspace& ws, int repq, int repw, int glavaq, int glavaw,
                            std::vector<Chain>& chains, bool& cut, const PathBounds& bounds = {});

// The order in which the section deformation takes the complete chains (those that end at the target
// or at a stationary point): shortest first, equal lengths by index; then the first one that reaches
// the target (or, when none does, the first that reaches a stationary point) is moved to the front.
std::vector<int> ChainIndexList(const std::vector<Chain>& chains);

} // namespace vl
