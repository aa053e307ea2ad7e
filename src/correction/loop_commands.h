#pragma once
// The correction window's orders on loops and sections, as far as they need no window: finding the
// next open loop, closing an open loop, deforming a section of the survey and selecting the shortest
// chain. They read and write the selection state (ws.correction) and say what the window must show
// or post; the Qt window (correction/ui/korekcija.*) shows the messages, posts the request with the
// operation word and redraws.

#include <string>
#include <string_view>

namespace vl {

struct Workspace;

// The operation word of the shortest-chain search: it selects shots and posts nothing.
inline constexpr std::string_view kNajkrajsa = "najkrajsa";

struct OrderResult {
    std::string message; // to show with the title "Korekcija" (OK only); "" for none
    bool post = false;   // post the correction request with the operation word
    bool cut = false;    // a loop or chain list stopped at its bound
};

// "Najdi (naslednjo) zanko": selects the shots of the next open loop after the one shown last and
// marks its two ends at the misclosure station as points to be moved. `hint` becomes the length of
// the selected shots ("" when the hint panel keeps its text).
OrderResult FindNextOpenLoop(Workspace& ws, std::string& hint);

// `CloseOpenLoop`: the two selected points become the point to be moved and the target; the loop
// joining them with the most selected shots gives the loop steps of the request. `word` is the
// operation word (the toolbar's tag), which a hand-over to the section deformation changes.
OrderResult CloseOpenLoop(Workspace& ws, std::string& word);

// `DeformPolygonSection`: resolves the point to be moved and the target, spreads the point marks over
// coinciding ends, searches the chains and orders them for the request; with "najkrajsa" it only
// selects the shots of the shortest chain to the target. Points on one station are handed to
// `CloseOpenLoop`.
OrderResult DeformPolygonSection(Workspace& ws, std::string& word);

// "Najdi najkrajšo verigo": selects the shortest chain from the point to the target, keeping the
// point marks and the point to be moved as they were. `hint` as above.
OrderResult SelectShortestChain(Workspace& ws, std::string& hint);

// The hint panel's "Dolžina: ..." for the selected shots of the current object, "" when their
// lengths add up to nothing.
std::string SelectedLengthHint(const Workspace& ws);

// The message shown when a loop or chain list stopped at its bound.
std::string ListCutMessage(const Workspace& ws);

} // namespace vl
