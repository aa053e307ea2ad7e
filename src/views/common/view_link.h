#pragma once
// The link between the drawing windows (plan, profile, extended profile) and the two entry windows
// (shot entry `vnos`, coordinate entry `vnostock`). Every window runs its side of the handshakes
// through these functions; none keeps a copy of the rules.
//
// Puppet link (a view drives another view), words in the driver's Tag:
//   driver: a view change  -> "poslji"; its Timer1 tick "poslji" -> "poslano" and shows the follower;
//   follower activation:    "poslano" -> "prejeto", takes the driver's view;
//   follower repaint end:   "prejeto" -> "ok", shows the driver again;
//   driver activation:      "ok" -> nothing rebuilt or drawn.
// Editor link (a view follows an entry window), the entry window's mark per view:
//   "" edited -> "+" commit under way -> "-" view shown (entry activation) -> "ok" view redrawn.
// Shared display marks: five marks of the views are one setting; "Točke" and "Oznake točk" are
// coupled inside the window that was clicked. "Upoštevaj stikala" is one setting of the workspace.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

struct EntryWindowState;
struct Workspace;

namespace link {

// Puppet-link words.
inline constexpr std::string_view kPoslji = "poslji";   // the driver's view changed
inline constexpr std::string_view kPoslano = "poslano"; // the follower has been shown
inline constexpr std::string_view kPrejeto = "prejeto"; // the follower took the driver's view
inline constexpr std::string_view kOk = "ok";           // the follower redrew; the driver was shown

// Editor puppet states.
inline constexpr std::string_view kEdited = "";
inline constexpr std::string_view kCommitting = "+";
inline constexpr std::string_view kShown = "-";
inline constexpr std::string_view kFollowed = "ok";

// ---- puppet link ----

// A view change that a follower should see: the driver's Tag becomes "poslji".
void Send(std::string& driverTag);
// The driver's Timer1 tick: with "poslji" and the link on (`klic` 1) the Tag becomes "poslano";
// true when the follower is to be shown.
bool DriverTick(std::string& driverTag, int klic);
// The follower's activation: the driver is open and has sent ("poslano"): its Tag becomes
// "prejeto"; true when the follower takes the driver's view.
bool TakeDriverView(bool driverOpen, std::string& driverTag);
// The follower took this driver's view in this activation (its Tag is "prejeto").
bool DriverWaits(bool driverOpen, const std::string& driverTag);
// The follower's repaint end: "prejeto" becomes "ok"; true when the driver is to be shown again.
bool HandBackToDriver(bool driverOpen, std::string& driverTag);
// The driver's activation after a follower redrew: true when the Tag is "ok" (nothing to rebuild
// or draw). With `clear` the word is taken out; otherwise it stays until the next pointer move.
bool FollowerHandedBack(std::string& driverTag, bool clear);

// ---- editor link ----

enum class LiveView { Plan, Profile, Extended };
std::string& EditorMark(EntryWindowState& entry, LiveView v);
const std::string& EditorMark(const EntryWindowState& entry, LiveView v);
// The view follows an open entry window that has shown it ("-"): the row it is to select, else
// nullopt.
std::optional<int> EditorRow(const EntryWindowState& entry, LiveView v);
// The view's repaint end: "-" becomes "ok"; true when the entry window is to be shown again.
bool HandBackToEditor(EntryWindowState& entry, LiveView v);
// The entry window's activation: every "+" becomes "-" and its view is shown, plan first, then the
// profile, then the extended profile (whose Tag is first set to "nalozi": rebuild from scratch).
// A view this program does not have cannot follow: its cycle ends at once with "ok".
void HandOffToViews(EntryWindowState& entry, std::string& extendedProfileTag,
                    const std::function<bool(const std::string& view)>& show);
// The live-view commit check: every checked view whose mark is "" gets "+" (extended profile,
// profile, plan); true when any mark is "+" afterwards (the entry window then commits).
bool WantCommit(EntryWindowState& entry, bool plan, bool profile, bool extended);
// A key, a box change or a switch token: every mark becomes "".
void ResetMarks(EntryWindowState& entry);
// All three marks are "": the entry window's activation may do its other work.
bool MarksIdle(const EntryWindowState& entry);

// ---- shared display marks ----

// "Fiksne točke", "Točke", "Oznake točk", "Poligon", "Prostori": one setting of every open view.
inline constexpr std::array<std::string_view, 5> kSharedMarks = {"mnufix", "mnutocke", "mnutekst", "mnuvizure",
                                                                 "mnustene"};
bool IsSharedMark(std::string_view name);
// The mark that follows a switched one inside the clicked window: "Točke" off takes "Oznake točk"
// off, "Oznake točk" on brings "Točke" on.
struct CoupledMark {
    std::string_view name;
    bool on = false;
};
std::optional<CoupledMark> Coupled(std::string_view name, bool on);

// ---- a follower's display marks ----

// Switching a link on hands the driver's "Fiksne točke", "Točke", "Oznake točk", "Poligon",
// "Provizorične cevi" and "Prostori" to the follower, which the driver loads hidden when it is not
// open, so that the follower is first shown with the driver's marks and not with its own defaults.
inline constexpr std::array<std::string_view, 6> kFollowerMarks = {"mnufix",    "mnutocke",  "mnutekst",
                                                                   "mnuvizure", "mnupasaze", "mnustene"};
// `driverMark` reads the driver's check of a mark (a mark the driver has no item for reads
// unchecked); `followerTakes` sets the follower's mark quietly (no coupling, no repaint).
void PassMarksToFollower(const std::function<bool(std::string_view name)>& driverMark,
                         const std::function<void(const std::string& name, bool on)>& followerTakes);

// ---- "Upoštevaj stikala" ----

// Switches "Upoštevaj stikala" for every drawing window and recomputes the wall points of every
// loaded object once (the computation obeys the setting while a drawing window is open). The views
// take the setting at their next build; no view state moves.
void SetSharedSwitches(Workspace& ws, bool on);

} // namespace link
} // namespace vl
