#pragma once
// What the correction window hands to the correction engine: the shots and points the user marked,
// the percentage, the whole-object values, the loop to close and the chains along which a section is
// bent. The window fills these; the engine only reads them. Shot numbers are plain ints with their
// direction, so every shot of a 65,025-shot object can be named.

#include <string>
#include <vector>

namespace vl {

// One step of a walk through the survey network: the shot it passes and in which direction.
struct WalkStep {
    int shot = 0;        // 1..shotcount of the object under correction
    bool forward = true; // from the shot's from-station to its to-station ("+"); else "-"
    bool operator==(const WalkStep&) const = default;
};

// How a walk of the chain list ends.
enum class ChainEnd {
    kTarget,     // "zzz": at the target point
    kStationary, // "sss": at a stationary point
    kDeadEnd,    // "xxx": at a dead end; never bent
};

// One walk of the chain list (`chainpaths`): it starts at the point to be moved.
struct Chain {
    std::vector<WalkStep> steps;
    ChainEnd end = ChainEnd::kDeadEnd;
    bool operator==(const Chain&) const = default;
};

// The new-coordinates dialog `korek` as the correction window fills it and the engine reads it. Rows
// are east, north, up (the dialog's order), which are the program's X, Z, Y.
struct PointDialogData {
    bool loaded = false;     // the dialog is open
    bool fill = false;       // `korek.Tag` "+": the next activation fills the boxes from the hand-over
    std::string tocka;       // the station's name
    double relative[3] = {}; // the point relative to the object's fixed station (Tags of yy, zz, xx)
    double offset[3] = {};   // the object's placement offset (Tags of y, z, x)
    // The boxes at OK: new and current coordinates as texts, and the relative switch `Check1`.
    std::string nova[3], stara[3];
    bool relativeShown = false;
};

struct CorrectionSelection {
    // Masks, one character per shot (shot k at index k - 1; a missing character counts as unmarked).
    std::string izbrane;   // '1': the shot may be adjusted
    std::string izbraneto; // mark of the from-end: 'i' selected point, 's' stationary point, '0' none
    std::string izbraneta; // the same for the to-end

    // Points as object index and signed shot end (+k from-end of shot k, -k its to-end).
    int repq = 0, repw = 0;     // point to be moved (start of an open loop); repq 0: none
    int glavaq = 0, glavaw = 0; // target point (end of an open loop); glavaq 0: none

    // Menu tags read as numbers: the percentage (`mnuprocent`, 0..100) and the values of the
    // whole-object corrections (`ko1` angle in degrees, `ko2` length factor, `ko3` vertical factor).
    std::string mnuprocent = "100";
    std::string ko1, ko2, ko3;

    // The loop to close (`mnuzanke`): the adjustable shots of one path around it, in walking order
    // from the point to be moved to the target point.
    std::vector<WalkStep> loopSteps;
    // The chain list (`chainpaths`), indexed 0..U, and the order in which the section deformation
    // takes its chains (`mnupoll`: indexes into chainpaths).
    std::vector<Chain> chainpaths;
    std::vector<int> chainOrder;

    // The new-coordinates dialog's hand-over.
    PointDialogData korek;

    // What "Najdi (naslednjo) zanko" keeps while the window stays loaded: where its scan of the
    // misclosures stopped (the shot whose tie list gave the loop last shown and that tie entry's
    // index, from 0; `resumeSet` false before the first use and after a failed one) and the loop it
    // showed last (empty before the first use).
    bool resumeSet = false;
    int resumeShot = 0, resumeEntry = 0;
    std::vector<int> lastLoop;

    // Whether shot k carries the mark `mark` in `mask`.
    static bool Marked(const std::string& mask, int k, char mark) {
        return k >= 1 && static_cast<std::size_t>(k) <= mask.size() && mask[static_cast<std::size_t>(k - 1)] == mark;
    }
};

} // namespace vl
