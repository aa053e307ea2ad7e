// The extended profile's flip editor.

#include "views/extended/flips.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/text/number.h"
#include "core/workspace.h"

namespace vl::extended {
namespace {

double Toggled(double flip) { return flip == kFlipRight ? kFlipLeft : kFlipRight; }

// F9 and F12 turn a shot without a flip left; the section and undo turn it right.
double ToggledLeftFirst(double flip) { return flip == kFlipLeft ? kFlipRight : kFlipLeft; }

int Shots(const Workspace& ws, const ExtendedModel& m, int o) {
    return std::min(ws.store.object(o).shotcount(), m.object(o).shotcount());
}

// Objects the bulk commands change: the checked ones, the same set the write-back writes.
bool Bulk(const Workspace& ws, const ExtendedModel& m, int o) {
    const SurveyObject& obj = ws.store.object(o);
    return o <= m.objectcount() && obj.drawable && obj.drawobject;
}

UndoRecord Snapshot(const ExtendedModel& m, int o, UndoRecord::Kind kind) {
    UndoRecord r;
    r.kind = kind;
    r.object = o;
    const auto& flips = m.object(o).preklop;
    r.snapshot.assign(flips.size(), false);
    for (std::size_t k = 1; k < flips.size(); ++k) r.snapshot[k] = flips[k] == kFlipRight;
    return r;
}

bool SelectionUsable(const Workspace& ws, const ExtendedModel& m) {
    const int o = m.obizbor;
    if (o < 1 || o > ws.store.objectcount() || o > m.objectcount()) return false;
    if (ws.store.object(o).shotstatus.find('2') == std::string::npos) return false;
    return m.izbor >= 1 && m.izbor <= Shots(ws, m, o);
}

// Notes a command of the user's for the next write-back (FlipSteps), with the undo record it finds.
void NoteStep(const Workspace& ws, ExtendedModel& m, FlipStep::Kind kind, int command = 0, std::string text = {}) {
    if (m.steps.steps.empty()) m.steps.undo = m.undo;
    FlipStep step;
    step.kind = kind;
    step.command = command;
    step.text = std::move(text);
    if (m.obizbor >= 1 && m.obizbor <= ws.store.objectcount()) step.object = ws.store.object(m.obizbor).loadnumber;
    step.shot = m.izbor;
    m.steps.steps.push_back(std::move(step));
}

// Notes shots first..last of object o as flipped by the user since the remembered limits; nothing
// while no limits are remembered, or for an object they were not given for (nothing is then applied
// again over the user's flips).
void MarkUserFlipped(const Workspace& ws, ExtendedModel& m, int o, int first, int last) {
    if (m.flipLimits.empty() || o < 1 || o > ws.store.objectcount()) return;
    const SurveyObject& obj = ws.store.object(o);
    const auto it = m.flippedSinceLimits.find(obj.loadnumber);
    if (it == m.flippedSinceLimits.end()) return;
    std::vector<char>& marks = it->second;
    marks.resize(static_cast<std::size_t>(obj.shotcount()) + 1, 0);
    for (int k = std::max(first, 1); k <= std::min(last, obj.shotcount()); ++k) marks[static_cast<std::size_t>(k)] = 1;
}

void MarkChanged(Workspace& ws, ExtendedModel& m) {
    m.flipsChanged = true;
    m.unfoldReady = true;
    ws.extendedProfileTag = "+";
}

} // namespace

std::vector<int> SectionShots(const Workspace& ws, const ExtendedModel& m, int o, int s) {
    const SurveyObject& obj = ws.store.object(o);
    const ObjectModel& om = m.object(o);
    const int n = Shots(ws, m, o);
    if (s < 1 || s > n) return {};
    std::string root = obj.fixt;
    if (root.empty()) {
        const std::size_t p = obj.shotstatus.find('2');
        if (p != std::string::npos && static_cast<int>(p) + 1 <= n) root = obj.shot(static_cast<int>(p) + 1).shotfrom;
    }
    auto touches = [&](int k) { return obj.shot(k).shotfrom == root || obj.shot(k).shotto == root; };

    // Per side (0 from-end, 1 to-end) a list of chains; chain 0 is the shot itself.
    std::vector<std::vector<int>> side[2] = {{{s}}, {{s}}};
    bool reached[2] = {obj.shot(s).shotfrom == root, obj.shot(s).shotto == root};
    std::vector<char> visited(static_cast<std::size_t>(n) + 1, 0);
    visited[s] = 1;
    auto followable = [&](const TieEntry& e) { return e.status2 == '+' && e.other >= 1 && e.other <= n && !visited[e.other]; };

    std::vector<TieEntry> list;
    WindowTieListInto(obj, om, s, list);
    for (const TieEntry& e : list) {
        if (!followable(e)) continue;
        const int i = e.thisEnd == '1' ? 0 : 1;
        if (touches(e.other)) {
            reached[i] = true;
            continue;
        }
        side[i].push_back({e.other});
        visited[e.other] = 1;
    }
    for (int i = 0; i < 2; ++i) {
        if (reached[i]) continue;
        auto& chains = side[i];
        bool stop = false;
        // Each chain grows from its last shot; further branches start chains of their own, taken in turn.
        for (std::size_t c = 1; c < chains.size() && !stop; ++c) {
            for (int found = 1; found > 0 && !stop;) {
                found = 0;
                const int last = chains[c].back();
                WindowTieListInto(obj, om, last, list);
                for (const TieEntry& e : list) {
                    if (!followable(e)) continue;
                    if (touches(e.other)) {
                        reached[i] = true;
                        stop = true;
                        break;
                    }
                    if (found == 0) chains[c].push_back(e.other);
                    else chains.push_back({e.other});
                    visited[e.other] = 1;
                    ++found;
                }
            }
        }
    }
    int pick = -1;
    if (reached[0]) pick = 1;      // the from-end side leads home: what hangs beyond the to-end
    else if (reached[1]) pick = 0; // only the to-end side leads home: what hangs beyond the from-end
    std::vector<int> shots;
    if (pick < 0) return shots;
    for (const auto& chain : side[pick]) shots.insert(shots.end(), chain.begin(), chain.end());
    return shots;
}

bool ApplyFlipCommand(Workspace& ws, ExtendedModel& m, FlipCommand c) {
    if (!SelectionUsable(ws, m)) return false;
    const int o = m.obizbor;
    const int s = m.izbor;
    auto& flips = m.object(o).preklop;
    const int n = Shots(ws, m, o);
    NoteStep(ws, m, FlipStep::Command, static_cast<int>(c));
    MarkChanged(ws, m);
    switch (c) {
    case FlipCommand::FlipShot:
        m.undo = UndoRecord{UndoRecord::Shot, o, s, {}};
        flips[s] = ToggledLeftFirst(flips[s]);
        MarkUserFlipped(ws, m, o, s, s);
        break;
    case FlipCommand::FlipObject:
        m.undo = UndoRecord{UndoRecord::Object, o, 0, {}};
        for (int k = 1; k <= n; ++k) flips[k] = ToggledLeftFirst(flips[k]);
        MarkUserFlipped(ws, m, o, 1, n);
        break;
    case FlipCommand::StraightenObject: {
        m.undo = Snapshot(m, o, UndoRecord::Snapshot);
        const double d = flips[1] == kFlipLeft ? kFlipLeft : kFlipRight;
        for (int k = 1; k <= n; ++k) flips[k] = d;
        MarkUserFlipped(ws, m, o, 1, n);
        break;
    }
    case FlipCommand::FlipSection:
    case FlipCommand::StraightenSection: {
        const bool flip = c == FlipCommand::FlipSection;
        m.undo = Snapshot(m, o, flip ? UndoRecord::Section : UndoRecord::Snapshot);
        const double d = flips[s] == kFlipLeft ? kFlipLeft : kFlipRight;
        for (int k : SectionShots(ws, m, o, s)) {
            flips[k] = flip ? Toggled(flips[k]) : d;
            MarkUserFlipped(ws, m, o, k, k);
        }
        break;
    }
    }
    return true;
}

LimitsResult FlipByLimits(Workspace& ws, ExtendedModel& m, const std::string& answer, bool reapply) {
    if (answer.empty()) return LimitsResult::Empty;
    enum { Left, Right, Limits } how = Limits;
    double a = 0, b = 0;
    std::string remembered = answer;
    if (answer == "L" || answer == "l") {
        how = Left;
    } else if (answer == "D" || answer == "d" || answer == "R" || answer == "r") {
        how = Right;
    } else {
        std::replace(remembered.begin(), remembered.end(), '\\', '/');
        const std::size_t slash = remembered.find('/');
        if (slash == std::string::npos || remembered.find('/', slash + 1) != std::string::npos)
            return LimitsResult::Malformed;
        a = text::NumericValue(std::string_view(remembered).substr(0, slash));
        b = text::NumericValue(std::string_view(remembered).substr(slash + 1));
        if (!std::isfinite(a) || !std::isfinite(b)) return LimitsResult::Malformed;
        // Whole turns off, as many as it takes (a loop of single turns would never end on 1e300).
        if (a < 0) {
            a = std::fmod(a, 360);
            if (a < 0) a += 360;
        }
        if (b >= 360) b = std::fmod(b, 360);
    }
    if (!reapply) {
        NoteStep(ws, m, FlipStep::Limits, 0, answer);
        if (m.obizbor >= 1 && m.obizbor <= m.objectcount()) m.undo = Snapshot(m, m.obizbor, UndoRecord::Snapshot);
        MarkChanged(ws, m);
        // New limits decide every shot again; the user's flips from here on are noted anew. They are
        // given for the objects checked now, as these loadings: an object loaded later brings flips of
        // its own, and one checked later keeps those it had.
        m.flippedSinceLimits.clear();
        const int loaded = std::min(ws.store.objectcount(), m.objectcount());
        for (int o = 1; o <= loaded; ++o)
            if (ws.store.object(o).drawobject) m.flippedSinceLimits.try_emplace(ws.store.object(o).loadnumber);
    }
    m.flipLimits = remembered;
    const int count = std::min(ws.store.objectcount(), m.objectcount());
    for (int o = 1; o <= count; ++o) {
        if (!Bulk(ws, m, o)) continue;
        const SurveyObject& obj = ws.store.object(o);
        auto& flips = m.object(o).preklop;
        const int n = Shots(ws, m, o);
        // Applied again, the limits decide only the loadings they were given for, and leave the shots
        // the user flipped after them as the user did.
        const std::vector<char>* mine = nullptr;
        if (reapply) {
            const auto it = m.flippedSinceLimits.find(obj.loadnumber);
            if (it == m.flippedSinceLimits.end()) continue;
            mine = &it->second;
        }
        for (int k = 1; k <= n; ++k) {
            if (mine && k < static_cast<int>(mine->size()) && (*mine)[k]) continue;
            const double was = flips[k];
            if (how != Limits) {
                flips[k] = how == Left ? kFlipLeft : kFlipRight;
            } else {
                const double az = text::NumericValue(obj.shot(k).shotazimuth);
                const bool right = a == b ? az == a : (a <= az && az < b);
                flips[k] = right ? kFlipRight : kFlipLeft;
            }
            // A flip the limits decide anew at a reload (a shot whose azimuth changed elsewhere) is
            // written into the shot at the next write-back, as the limits' first application is: what
            // is drawn is what the object saves and shows again once opened.
            if (reapply && !(flips[k] == was)) m.flipsChanged = true;
        }
    }
    return LimitsResult::Applied;
}

void ResetFlips(Workspace& ws, ExtendedModel& m) {
    NoteStep(ws, m, FlipStep::Reset);
    if (m.obizbor >= 1 && m.obizbor <= m.objectcount()) m.undo = Snapshot(m, m.obizbor, UndoRecord::Snapshot);
    MarkChanged(ws, m);
    // Back at the starting state, nothing chosen before is applied again at a reload.
    m.flipLimits.clear();
    m.flippedSinceLimits.clear();
    const int count = std::min(ws.store.objectcount(), m.objectcount());
    for (int o = 1; o <= count; ++o) {
        if (!Bulk(ws, m, o)) continue;
        const SurveyObject& obj = ws.store.object(o);
        auto& flips = m.object(o).preklop;
        const int n = Shots(ws, m, o);
        for (int k = 1; k <= n; ++k) flips[k] = InitialFlip(obj.shot(k), flips[k]);
    }
}

void UndoFlips(Workspace& ws, ExtendedModel& m) {
    NoteStep(ws, m, FlipStep::Undo);
    const UndoRecord r = std::move(m.undo);
    m.undo = UndoRecord{};
    ws.extendedProfileTag = "+";
    const int o = r.object;
    if (r.empty() || o < 1 || o > m.objectcount() || o > ws.store.objectcount()) return;
    auto& flips = m.object(o).preklop;
    const int n = Shots(ws, m, o);
    int first = 1, last = n;
    switch (r.kind) {
    case UndoRecord::Shot:
        if (r.shot < 1 || r.shot > n) return;
        flips[r.shot] = Toggled(flips[r.shot]);
        first = last = r.shot;
        break;
    case UndoRecord::Object:
        for (int k = 1; k <= n; ++k) flips[k] = Toggled(flips[k]);
        break;
    default:
        // A snapshot that no longer matches the object's shots changes nothing.
        if (static_cast<int>(r.snapshot.size()) - 1 != ws.store.object(o).shotcount()) return;
        for (int k = 1; k <= n; ++k) flips[k] = r.snapshot[k] ? kFlipRight : kFlipLeft;
        break;
    }
    // What the undo set is the user's edit like a command's: written back when the window is left,
    // and left as it is by a reload.
    m.flipsChanged = true;
    MarkUserFlipped(ws, m, o, first, last);
}

} // namespace vl::extended
