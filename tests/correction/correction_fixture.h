#pragma once
// Workspaces for the correction-engine tests: objects built from shot rows and computed as the program
// computes them, and snapshots of everything a correction may touch.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_engine.h"
#include "correction/shot_rewrite.h"
#include "platform/scripted.h"

namespace vl::testing {

struct Row {
    std::string from, to, length, azimuth, inclination;
};

class CorrectionBench {
  public:
    CorrectionBench() { ws.prompter = &prompter; }

    // Appends an object with these shots, computes it and makes object 1 current.
    int AddObject(const std::vector<Row>& rows, const std::string& fix = "") {
        const int i = ws.store.objectcount() + 1;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), i, "Preserve");
        ws.store.EnsureShotFits(static_cast<int>(rows.size()));
        SurveyObject& o = ws.store.object(i);
        o.objectid = std::string("OBJ") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26);
        o.objectname = "Jama " + std::to_string(i);
        o.fixx = o.fixy = o.fixz = fix;
        o.SetShotCount(static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            Shot& s = o.shot(static_cast<int>(r + 1));
            s.shotfrom = rows[r].from;
            s.shotto = rows[r].to;
            s.shotlength = rows[r].length;
            s.shotazimuth = rows[r].azimuth;
            s.shotinclination = rows[r].inclination;
        }
        ws.store.currentobject = i;
        ComputeObject(ws);
        ws.store.currentobject = 1;
        return i;
    }

    SurveyObject& obj(int i = 1) { return ws.store.object(i); }
    Vec3 Vector(int k, int i = 1) { return ShotVector(obj(i).shot(k)); }
    Vec3 End(int w, int i = 1) { return EndPosition(obj(i), w); }

    CorrectionOutcome Apply(const std::string& word) { return ApplyCorrection(ws, word); }

    // For a ring of `count` shots first..first+count-1 of object 1, each from the previous shot's
    // to-station, and the last one back to the first one's from-station: finds the two ends that the
    // computation left apart and selects them and every shot of the walk between them. Returns false
    // when the ring has no misclosure.
    bool SelectRingLoop(int first, int count) {
        CorrectionSelection& sel = ws.correction;
        const int last = first + count - 1;
        for (int a = first; a <= last; ++a) {
            const int next = a == last ? first : a + 1;
            for (const TieEntry& e : TieList(obj(), a)) {
                if (e.other != next || e.thisEnd != '2' || e.otherEnd != '1' || e.status1 != 'b') continue;
                sel.repq = sel.glavaq = 1;
                sel.loopSteps.clear();
                if (next > a) {
                    // From the to-end of shot a backwards round the ring to the from-end of shot a + 1.
                    sel.repw = -a;
                    sel.glavaw = next;
                    for (int i = 0; i < count; ++i) sel.loopSteps.push_back({(a - first - i + count) % count + first, false});
                } else {
                    // The ring closes at its first station: from the from-end of the first shot forwards.
                    sel.repw = first;
                    sel.glavaw = -last;
                    for (int i = 0; i < count; ++i) sel.loopSteps.push_back({first + i, true});
                }
                return true;
            }
        }
        return false;
    }
    int Messages() const { return static_cast<int>(prompter.shown.size()); }
    std::string LastMessage() const { return prompter.shown.empty() ? "" : prompter.shown.back().text; }

    Workspace ws;
    ScriptedPrompter prompter;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, double tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Every field of every shot of an object, and the object's own computed values, as one comparable
// value: two snapshots are equal only when nothing at all changed.
struct ObjectSnapshot {
    std::vector<Shot> shots;
    std::string ukrep, shotstatus, stationuse;
    double glomin = 0, glomax = 0;
    std::vector<std::vector<TieEntry>> ties; // per shot
    bool operator==(const ObjectSnapshot& o) const {
        if (shots.size() != o.shots.size() || ties != o.ties || ukrep != o.ukrep || shotstatus != o.shotstatus ||
            stationuse != o.stationuse || !Same(glomin, o.glomin) || !Same(glomax, o.glomax))
            return false;
        for (std::size_t k = 0; k < shots.size(); ++k)
            if (!SameShot(shots[k], o.shots[k])) return false;
        return true;
    }
    static bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static bool SameShot(const Shot& a, const Shot& b) {
        for (int f = 1; f <= kRawShotFields; ++f)
            if (RawShotField(a, f) != RawShotField(b, f)) return false;
        const double da[] = {a.endx1, a.endy1, a.endz1, a.endx2, a.endy2, a.endz2, a.wallax1, a.wallay1,
                             a.wallaz1, a.wallbx1, a.walldz2, a.wallcy2};
        const double db[] = {b.endx1, b.endy1, b.endz1, b.endx2, b.endy2, b.endz2, b.wallax1, b.wallay1,
                             b.wallaz1, b.wallbx1, b.walldz2, b.wallcy2};
        for (std::size_t i = 0; i < std::size(da); ++i)
            if (!Same(da[i], db[i])) return false;
        return a.shotnote == b.shotnote && a.shotswitches == b.shotswitches && a.fromindex == b.fromindex &&
               a.toindex == b.toindex && a.shotties == b.shotties && a.drawflags == b.drawflags;
    }
};

inline ObjectSnapshot Snapshot(const SurveyObject& o) {
    ObjectSnapshot s{std::vector<Shot>(o.shots.begin() + 1, o.shots.end()), o.ukrep, o.shotstatus, o.stationuse,
                     o.glomin, o.glomax, {}};
    for (int k = 1; k <= o.shotcount(); ++k) s.ties.push_back(TieList(o, k));
    return s;
}

} // namespace vl::testing
