/*
 * Runs the handshakes between windows over strings that the windows own. DriverTick,
 * TakeDriverView, HandBackToDriver and HandBackToEditor each accept one word, replace it with the
 * next and return true; called out of turn they change nothing and return false. The puppet link
 * keeps its word in the driver's tag, the editor link one mark per view in the entry window's
 * state. The remaining functions deal with display marks and the workspace's switch setting.
 */
#include "views/common/view_link.h"

#include <algorithm>

#include "core/compute/walls.h"
#include "core/workspace.h"

namespace vl::link {

void Send(std::string& driverTag) { driverTag = std::string(kPoslji); }

bool DriverTick(std::string& driverTag, int klic) {
    // With the link off the word stays "poslji", so the view change is still sent at the first
    // tick that has `klic` 1.
    if (driverTag != kPoslji || klic != 1) return false;
    driverTag = std::string(kPoslano);
    return true;
}

bool TakeDriverView(bool driverOpen, std::string& driverTag) {
    if (!driverOpen || driverTag != kPoslano) return false;
    driverTag = std::string(kPrejeto);
    return true;
}

bool DriverWaits(bool driverOpen, const std::string& driverTag) { return driverOpen && driverTag == kPrejeto; }

bool HandBackToDriver(bool driverOpen, std::string& driverTag) {
    if (!DriverWaits(driverOpen, driverTag)) return false;
    driverTag = std::string(kOk);
    return true;
}

bool FollowerHandedBack(std::string& driverTag, bool clear) {
    if (driverTag != kOk) return false;
    if (clear) driverTag.clear();
    return true;
}

std::string& EditorMark(EntryWindowState& entry, LiveView v) {
    switch (v) {
    case LiveView::Plan: return entry.puppetPlan;
    case LiveView::Profile: return entry.puppetProfile;
    case LiveView::Extended: break;
    }
    return entry.puppetExtended;
}

const std::string& EditorMark(const EntryWindowState& entry, LiveView v) {
    return EditorMark(const_cast<EntryWindowState&>(entry), v);
}

std::optional<int> EditorRow(const EntryWindowState& entry, LiveView v) {
    if (!entry.open || EditorMark(entry, v) != kShown) return std::nullopt;
    return entry.row;
}

bool HandBackToEditor(EntryWindowState& entry, LiveView v) {
    std::string& mark = EditorMark(entry, v);
    if (!entry.open || mark != kShown) return false;
    mark = std::string(kFollowed);
    return true;
}

void HandOffToViews(EntryWindowState& entry, std::string& extendedProfileTag,
                    const std::function<bool(const std::string& view)>& show) {
    const struct {
        LiveView v;
        const char* window;
    } order[] = {{LiveView::Plan, "tloris"}, {LiveView::Profile, "profil"}, {LiveView::Extended, "iprofil"}};
    for (const auto& o : order) {
        std::string& mark = EditorMark(entry, o.v);
        if (mark != kCommitting) continue;
        // Set before `show` runs, so that a view asking EditorRow while it is being shown already
        // finds "-".
        mark = std::string(kShown);
        if (o.v == LiveView::Extended) extendedProfileTag = "nalozi";
        if (!show(o.window)) mark = std::string(kFollowed);
    }
}

bool WantCommit(EntryWindowState& entry, bool plan, bool profile, bool extended) {
    // A mark at "-" or "ok" is left alone, so a cycle under way is not started again; ResetMarks
    // empties it for the next one.
    if (extended && entry.puppetExtended.empty()) entry.puppetExtended = std::string(kCommitting);
    if (profile && entry.puppetProfile.empty()) entry.puppetProfile = std::string(kCommitting);
    if (plan && entry.puppetPlan.empty()) entry.puppetPlan = std::string(kCommitting);
    return entry.puppetExtended == kCommitting || entry.puppetProfile == kCommitting ||
           entry.puppetPlan == kCommitting;
}

void ResetMarks(EntryWindowState& entry) {
    entry.puppetPlan.clear();
    entry.puppetProfile.clear();
    entry.puppetExtended.clear();
}

bool MarksIdle(const EntryWindowState& entry) {
    return entry.puppetPlan.empty() && entry.puppetProfile.empty() && entry.puppetExtended.empty();
}

bool IsSharedMark(std::string_view name) {
    return std::find(kSharedMarks.begin(), kSharedMarks.end(), name) != kSharedMarks.end();
}

std::optional<CoupledMark> Coupled(std::string_view name, bool on) {
    // Labels do not stay on without their points. Points switched on or labels switched off need
    // no partner, so they give nullopt.
    if (name == "mnutocke" && !on) return CoupledMark{"mnutekst", false};
    if (name == "mnutekst" && on) return CoupledMark{"mnutocke", true};
    return std::nullopt;
}

void PassMarksToFollower(const std::function<bool(std::string_view name)>& driverMark,
                         const std::function<void(const std::string& name, bool on)>& followerTakes) {
    // Unchecked marks are passed as well, so they also overwrite the follower's defaults.
    for (std::string_view n : kFollowerMarks) followerTakes(std::string(n), driverMark(n));
}

void SetSharedSwitches(Workspace& ws, bool on) {
    // Stored before the wall points are computed, because that computation obeys it.
    ws.viewChecks.stikala = on;
    std::vector<int> all;
    for (int i = 1; i <= ws.store.objectcount(); ++i) all.push_back(i);
    ComputePassageWallPoints(ws, all);
    // Every view builds its scene again with the new setting; a rebuild keeps the view's centre.
    ws.viewReload = "+++";
}

} // namespace vl::link
