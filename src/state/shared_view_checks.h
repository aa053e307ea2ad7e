#pragma once
// Check items that the drawing windows (plan, profile, extended profile) share as one setting:
// switching one in any window switches it for all, and the survey computation reads it too.

namespace vl {

struct SharedViewChecks {
    // "Upoštevaj stikala": the per-shot switches are honoured (walls, visibility, colours, sizes).
    bool stikala = true;
};

} // namespace vl
