// The extended profile reads its tie lists from the object's station groups and keeps only its own
// marks. These tests load the same surveys twice, once with the groups and once with the lists turned
// into per-shot copies (the representation the window used to copy whole), and check that the
// unfolding, the marks, the sections, the flips and the manual moves agree; and that the marks follow
// what a per-shot copy with the old remarking rule gives.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/measures.h"
#include "core/files/project_commands.h"
#include "core/model/ties.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/extended/flips.h"
#include "views/extended/manual_move.h"
#include "views/output/recording_canvas.h"

namespace vl::extended {
namespace {

using Build = std::function<void(Workspace&)>;

void OneObject(Workspace& ws, const std::vector<std::array<std::string, 5>>& rows, const std::string& ukrep = {}) {
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    ws.store.EnsureShotFits(static_cast<int>(rows.size()));
    SurveyObject& o = ws.store.object(1);
    o.objectid = "AAAAA";
    o.objectname = "Jama";
    o.SetShotCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Shot& s = o.shot(static_cast<int>(i) + 1);
        s.shotfrom = rows[i][0];
        s.shotto = rows[i][1];
        s.shotlength = rows[i][2];
        s.shotazimuth = rows[i][3];
        s.shotinclination = rows[i][4];
    }
    ComputeObject(ws);
    ws.store.object(1).ukrep = ukrep;
}

void Star(Workspace& ws) {
    std::vector<std::array<std::string, 5>> rows;
    for (int k = 1; k <= 9; ++k)
        rows.push_back({"A", "S" + std::to_string(k), std::to_string(5 + k), std::to_string(k * 40 % 360), std::to_string(k % 5 - 2)});
    rows.push_back({"S3", "T", "4", "10", "0"});
    OneObject(ws, rows);
}

// Every shot between A and B, every third measured backwards; with `same`, all ends meet.
void TwoStations(Workspace& ws, bool same, const std::string& ukrep = {}) {
    std::vector<std::array<std::string, 5>> rows;
    for (int k = 1; k <= 8; ++k) {
        const bool back = k % 3 == 0;
        rows.push_back({back ? "B" : "A", back ? "A" : "B", same ? "10" : "10." + std::to_string(k), back ? "225" : "45",
                        back ? "-5" : "5"});
    }
    rows.push_back({"B", "C", "6", "300", "2"});
    OneObject(ws, rows, ukrep);
}

// A square whose last side is too long, with a move of its misclosure and a manual group.
void Loop(Workspace& ws) {
    OneObject(ws,
              {{{"a", "b", "10", "0", "0"}},
               {{"b", "c", "10", "90", "0"}},
               {{"c", "d", "10", "180", "0"}},
               {{"d", "a", "12", "270", "0"}},
               {{"c", "e", "5", "100", "3"}}},
              "_a\\+\\c");
}

// Shot 2 joins X and Y, which shots from A reach with lengths that disagree: reached from Y, it
// misses shot 4 at Y before it misses shot 5 at X (by their numbers); a passage goes on from Y.
void Crossed(Workspace& ws, const std::string& ukrep) {
    OneObject(ws,
              {{{"O", "A", "5", "0", "0"}},
               {{"X", "Y", "10", "0", "0"}},
               {{"A", "Y", "8", "90", "0"}},
               {{"A", "Y", "9", "90", "0"}},
               {{"A", "X", "3", "0", "0"}},
               {{"Y", "Z", "4", "90", "0"}},
               {{"Z", "W", "3", "120", "2"}}},
              ukrep);
}

struct Loaded {
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    ExtendedModel m;
};

Loaded Load(const Build& build, bool perShot) {
    Loaded l;
    build(*l.ws);
    if (perShot)
        for (int o = 1; o <= l.ws->store.objectcount(); ++o) DetachTieLists(l.ws->store.object(o));
    LoadExtendedProfile(*l.ws, l.m);
    return l;
}

// The window's per-shot copy as it was made at load, and its remarking rule.
using Copy = std::vector<std::vector<std::vector<TieEntry>>>;

Copy CopyAtLoad(const Workspace& ws) {
    Copy c(static_cast<std::size_t>(ws.store.objectcount()) + 1);
    for (int o = 1; o <= ws.store.objectcount(); ++o) {
        const SurveyObject& obj = ws.store.object(o);
        c[o].resize(static_cast<std::size_t>(obj.shotcount()) + 1);
        if (!obj.drawable) continue;
        for (int k = 1; k <= obj.shotcount(); ++k) {
            c[o][k] = TieList(obj, k);
            for (TieEntry& e : c[o][k]) {
                if (e.status1 == 'a') e.status2 = '+';
                else if (e.status1 == 'b') e.status2 = '-';
            }
        }
    }
    return c;
}

void RemarkCopy(Copy& c, const ExtendedModel& m, int o, int s) {
    const ObjectModel& om = m.object(o);
    for (TieEntry& e : c[o][s]) {
        const int u = e.other;
        e.status2 = om.unfold[s].end(e.thisEnd) == om.unfold[u].end(e.otherEnd) ? '+' : '-';
        for (TieEntry& back : c[o][u]) {
            if (back.other == s && back.thisEnd == e.otherEnd && back.otherEnd == e.thisEnd) {
                back.status2 = e.status2;
                break;
            }
        }
    }
}

void ExpectSame(const Loaded& a, const Loaded& b, const std::string& what) {
    ASSERT_EQ(a.m.objectcount(), b.m.objectcount()) << what;
    for (int o = 1; o <= a.m.objectcount(); ++o) {
        const ObjectModel& x = a.m.object(o);
        const ObjectModel& y = b.m.object(o);
        ASSERT_EQ(x.shotcount(), y.shotcount()) << what;
        EXPECT_EQ(x.unfoldmeasures, y.unfoldmeasures) << what;
        EXPECT_EQ(x.ukrep, y.ukrep) << what;
        EXPECT_EQ(x.preklop, y.preklop) << what;
        EXPECT_EQ(x.placex, y.placex) << what;
        EXPECT_EQ(x.placey, y.placey) << what;
        EXPECT_EQ(x.placez, y.placez) << what;
        for (int k = 1; k <= x.shotcount(); ++k) {
            EXPECT_EQ(x.unfold[k].p1, y.unfold[k].p1) << what << " object " << o << " shot " << k;
            EXPECT_EQ(x.unfold[k].p2, y.unfold[k].p2) << what << " object " << o << " shot " << k;
            EXPECT_EQ(WindowTieList(*a.ws, a.m, o, k), WindowTieList(*b.ws, b.m, o, k)) << what << " shot " << k;
            EXPECT_EQ(HasApartTie(*a.ws, a.m, o, k), HasApartTie(*b.ws, b.m, o, k)) << what << " shot " << k;
        }
    }
}

void ExpectCopy(const Loaded& a, const Copy& c, const std::string& what) {
    for (int o = 1; o <= a.m.objectcount(); ++o)
        for (int k = 1; k <= a.m.object(o).shotcount(); ++k)
            EXPECT_EQ(WindowTieList(*a.ws, a.m, o, k), c[o][k]) << what << " object " << o << " shot " << k;
}

// The drawing with walls joined at the ends and misclosure links: the same calls in the same order.
void ExpectSameDrawing(Loaded& a, Loaded& b, const std::string& what) {
    RecordingCanvas ra, rb;
    for (auto [l, rc] : {std::pair{&a, &ra}, std::pair{&b, &rb}}) {
        l->ws->graphics.modeljoin = 1;
        l->ws->graphics.modelfilled = 1;
        for (int o = 1; o <= l->ws->store.objectcount(); ++o) {
            SurveyObject& obj = l->ws->store.object(o);
            obj.drawobject = true;
            for (int k = 1; k <= obj.shotcount(); ++k)
                if (obj.shot(k).up1.empty()) obj.shot(k).up1 = "1", obj.shot(k).down1 = "0.5";
        }
        ExtendedView v;
        v.width = 1600 * 15;
        v.height = 1000 * 15;
        v.checks.stene = true;
        v.checks.diskrepance = true;
        DrawExtendedProfile(*l->ws, l->m, v, *rc);
    }
    ASSERT_EQ(ra.ops().size(), rb.ops().size()) << what;
    int polygons = 0;
    for (std::size_t i = 0; i < ra.ops().size(); ++i) {
        const CanvasOp& x = ra.ops()[i];
        const CanvasOp& y = rb.ops()[i];
        ASSERT_EQ(x.kind, y.kind) << what << " call " << i;
        ASSERT_EQ(x.points.size(), y.points.size()) << what << " call " << i;
        for (std::size_t p = 0; p < x.points.size(); ++p) {
            EXPECT_EQ(x.points[p].x, y.points[p].x) << what << " call " << i;
            EXPECT_EQ(x.points[p].y, y.points[p].y) << what << " call " << i;
        }
        polygons += x.kind == CanvasOp::Kind::Polygon ? 1 : 0;
    }
    EXPECT_GT(polygons, 0) << what;
}

struct Case {
    std::string name;
    Build build;
    bool copyHolds; // no misclosure moves at load, so the copy made at load is the reference
};

std::vector<Case> Cases() {
    return {
        {"sample", [](Workspace& ws) { ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx"); }, false},
        {"star", Star, true},
        {"two stations", [](Workspace& ws) { TwoStations(ws, true); }, true},
        {"two stations apart", [](Workspace& ws) { TwoStations(ws, false); }, true},
        {"two stations moved", [](Workspace& ws) { TwoStations(ws, false, "_B\\+\\C"); }, false},
        {"loop", Loop, false},
        {"crossed, both ends moved", [](Workspace& ws) { Crossed(ws, "_X\\+\\W_Y\\-\\Z"); }, false},
    };
}

TEST(ExtendedTies, GroupsAndPerShotListsUnfoldAlike) {
    for (const Case& c : Cases()) {
        Loaded a = Load(c.build, false), b = Load(c.build, true);
        ASSERT_GE(a.ws->store.objectcount(), 1) << c.name;
        EXPECT_TRUE(a.ws->store.object(1).ties.built) << c.name;
        EXPECT_FALSE(b.ws->store.object(1).ties.built) << c.name;
        ExpectSame(a, b, c.name + " at load");
        ExpectSameDrawing(a, b, c.name + " drawn at load");
        if (c.copyHolds) ExpectCopy(a, CopyAtLoad(*a.ws), c.name + " at load");
    }
}

TEST(ExtendedTies, ManualMovesRemarkAsThePerShotCopy) {
    for (const Case& c : Cases()) {
        Loaded a = Load(c.build, false), b = Load(c.build, true);
        Copy copy = CopyAtLoad(*a.ws);
        const int o = a.m.obizbor;
        ASSERT_GE(o, 1) << c.name;
        int moved = 0;
        for (int s = 1; s <= a.m.object(o).shotcount(); ++s) {
            for (Loaded* l : {&a, &b}) l->m.izbor = s;
            const ExtendedMoveResult ra = ExtendedManualMove(*a.ws, a.m);
            const ExtendedMoveResult rb = ExtendedManualMove(*b.ws, b.m);
            ASSERT_EQ(ra.kind, rb.kind) << c.name << " shot " << s;
            EXPECT_EQ(ra.message, rb.message) << c.name << " shot " << s;
            if (ra.kind == ExtendedMoveResult::Moved) {
                ++moved;
                RemarkCopy(copy, a.m, o, s);
            }
            ExpectSame(a, b, c.name + " after moving shot " + std::to_string(s));
            if (c.copyHolds) ExpectCopy(a, copy, c.name + " after moving shot " + std::to_string(s));
        }
        EXPECT_GT(moved, 0) << c.name;
        ExpectSameDrawing(a, b, c.name + " drawn after the moves");
        // A fresh unfolding starts from the marks the moves left.
        for (Loaded* l : {&a, &b}) UnfoldExtendedProfile(*l->ws, l->m, true);
        ExpectSame(a, b, c.name + " unfolded again");
    }
}

TEST(ExtendedTies, SectionsAndFlipsAgree) {
    for (const Case& c : Cases()) {
        Loaded a = Load(c.build, false), b = Load(c.build, true);
        const int o = a.m.obizbor;
        int sections = 0;
        for (int s = 1; s <= a.m.object(o).shotcount(); ++s) {
            const std::vector<int> sa = SectionShots(*a.ws, a.m, o, s);
            EXPECT_EQ(sa, SectionShots(*b.ws, b.m, o, s)) << c.name << " shot " << s;
            sections += sa.size() > 1 ? 1 : 0;
        }
        EXPECT_GT(sections, 0) << c.name;
        for (FlipCommand f : {FlipCommand::FlipSection, FlipCommand::StraightenSection, FlipCommand::FlipShot}) {
            for (int s = 1; s <= a.m.object(o).shotcount(); s += 2) {
                for (Loaded* l : {&a, &b}) l->m.izbor = s;
                EXPECT_EQ(ApplyFlipCommand(*a.ws, a.m, f), ApplyFlipCommand(*b.ws, b.m, f)) << c.name;
                for (Loaded* l : {&a, &b}) UnfoldExtendedProfile(*l->ws, l->m, false);
                ExpectSame(a, b, c.name + " after flip of shot " + std::to_string(s));
            }
        }
    }
}

// The moves rebuilt at load name each station once, where a misclosing tie first names it: by
// shot, and within a shot in the order of its list, whichever end that puts first.
TEST(ExtendedTies, RebuiltMovesNameEachStationOnceInListOrder) {
    for (bool perShot : {false, true}) {
        Loaded l = Load([](Workspace& ws) { Crossed(ws, ""); }, perShot);
        int fromEnd = 0, toEnd = 0; // shot 2's misclosures, by its end
        for (const TieEntry& e : TieList(l.ws->store.object(1), 2)) {
            if (e.status1 != 'b') continue;
            (e.thisEnd == '1' ? fromEnd : toEnd) = e.other;
        }
        ASSERT_EQ(fromEnd, 5);
        ASSERT_EQ(toEnd, 4);
        EXPECT_EQ(l.m.object(1).unfoldmeasures, "_Y\\\\_X\\\\") << perShot;
    }
}

// The places Space walks as a scan finds them, each entry compared with every place found before
// it: what the look-ups must give, place for place.
MovePlaces ScannedPlaces(const Workspace& ws, const ExtendedModel& m, int o, int s) {
    MovePlaces r;
    const SurveyObject& obj = ws.store.object(o);
    const ObjectModel& om = m.object(o);
    const int n = std::min(obj.shotcount(), om.shotcount());
    const UnfoldedShot& self = om.unfold[s];
    const Point3 a = self.p1, b = self.p2;
    for (const TieEntry& e : WindowTieList(ws, m, o, s)) {
        if (e.other < 1 || e.other > n) continue;
        if (e.status2 == '+' && r.reference == 0) r.reference = e.other;
        const Point3 q = om.unfold[e.other].end(e.otherEnd);
        bool seen = false;
        for (const MovePlace& c : r.places) seen = seen || c.ends.end(c.matched) == q;
        if (seen) continue;
        MovePlace c;
        c.matched = e.thisEnd == '2' ? '2' : '1';
        c.shot = e.other;
        if (c.matched == '1')
            c.ends = {q, {(q.x - a.x) + b.x, (q.y - a.y) + b.y, (q.z - a.z) + b.z}};
        else
            c.ends = {{(q.x + a.x) - b.x, (q.y + a.y) - b.y, (q.z + a.z) - b.z}, q};
        r.places.push_back(c);
    }
    return r;
}

// The same places in the same order, ends bit for bit (so a -0 kept for a 0 shows).
void ExpectSamePlaces(const MovePlaces& got, const MovePlaces& want, const std::string& what) {
    EXPECT_EQ(got.reference, want.reference) << what;
    ASSERT_EQ(got.places.size(), want.places.size()) << what;
    for (std::size_t i = 0; i < got.places.size(); ++i) {
        const MovePlace& a = got.places[i];
        const MovePlace& b = want.places[i];
        EXPECT_EQ(a.shot, b.shot) << what << " place " << i;
        EXPECT_EQ(a.matched, b.matched) << what << " place " << i;
        EXPECT_EQ(std::memcmp(&a.ends, &b.ends, sizeof a.ends), 0) << what << " place " << i;
    }
}

// Every shot between A and B, every third measured backwards, the lengths taken in turn from five:
// many ends meet at each place, many places at each station.
void ManyOnTwoStations(Workspace& ws) {
    std::vector<std::array<std::string, 5>> rows;
    for (int k = 1; k <= 240; ++k) {
        const bool back = k % 3 == 0;
        rows.push_back({back ? "B" : "A", back ? "A" : "B", std::to_string(10 + k % 5), back ? "225" : "45",
                        back ? "-5" : "5"});
    }
    OneObject(ws, rows);
}

TEST(ExtendedTies, MovePlacesAsAScanFindsThem) {
    std::vector<Case> cases = Cases();
    cases.push_back({"many on two stations", ManyOnTwoStations, true});
    for (const Case& c : cases) {
        for (bool perShot : {false, true}) {
            Loaded l = Load(c.build, perShot);
            const int o = l.m.obizbor;
            std::size_t places = 0;
            for (int s = 1; s <= l.m.object(o).shotcount(); ++s) {
                const MovePlaces want = ScannedPlaces(*l.ws, l.m, o, s);
                bool apart = false;
                for (const TieEntry& e : WindowTieList(*l.ws, l.m, o, s)) apart = apart || e.status2 == '-';
                EXPECT_EQ(HasApartTie(*l.ws, l.m, o, s), apart) << c.name << " shot " << s;
                ExpectSamePlaces(ExtendedMoveCandidates(*l.ws, l.m, o, s), want,
                                 c.name + (perShot ? " per shot" : "") + " shot " + std::to_string(s));
                places += want.places.size();
            }
            EXPECT_GT(places, 0u) << c.name;
        }
    }
}

// Unfolded ends set by hand: ends that differ only by the sign of a zero, that hold a value that is
// not a number, that meet at one point from both ends of the selected shot; a list with the same
// entry twice, in reverse order, and a shot without entries.
TEST(ExtendedTies, MovePlacesAsAScanFindsThemAtPointsSetByHand) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Loaded l = Load([](Workspace& ws) { TwoStations(ws, false); }, true);
    ObjectModel& om = l.m.object(1);
    SurveyObject& obj = l.ws->store.object(1);
    om.unfold[2] = {{-0.0, 0, 0}, {5, 1, 0}};
    om.unfold[3] = {{5, 1, 0}, {0, 0, 0}};
    om.unfold[4] = {{0, nan, 0}, {5, 1, 0}};
    om.unfold[5] = {{0, nan, 0}, {10, 2, 0}};
    om.unfold[6] = {{10, 2, 0}, {0.0, 0, 0}};
    std::vector<TieEntry>& list = obj.shot(1).shotties;
    ASSERT_GT(list.size(), 4u);
    list.push_back(list[1]);
    list.push_back(list[0]);
    for (const bool reversed : {false, true}) {
        if (reversed) std::reverse(list.begin(), list.end());
        for (int s = 1; s <= om.shotcount(); ++s)
            ExpectSamePlaces(ExtendedMoveCandidates(*l.ws, l.m, 1, s), ScannedPlaces(*l.ws, l.m, 1, s),
                             std::string(reversed ? "reversed " : "") + "shot " + std::to_string(s));
    }
    obj.shot(1).shotties.clear();
    EXPECT_TRUE(ExtendedMoveCandidates(*l.ws, l.m, 1, 1).places.empty());
    l.m.obizbor = 1;
    l.m.izbor = 1;
    EXPECT_EQ(ExtendedManualMove(*l.ws, l.m).kind, ExtendedMoveResult::None);
}

// The shot c-a lies at 0.2 .. 0.9 along the profile; its c meets b-c's at 0.6, its a meets a-b's at
// 1.3. Laid by either end, the other end moves as far as the laid one: (0.6 - 0.2) + 0.9 is 1.3 and
// (1.3 + 0.2) - 0.9 is 0.6 to the last bit, so both ties close; the shot's vector added to the laid
// end (0.6 + 0.7000000000000001, 1.3 - 0.7000000000000001) would miss them in the last bit.
TEST(ExtendedTies, SpaceMovesTheOtherEndAsFarAsTheLaidEnd) {
    const std::string x = "\xC3\x97";
    for (const bool reversed : {false, true}) {
        Loaded l = Load(
            [](Workspace& ws) {
                OneObject(ws, {{{"a", "b", "10", "0", "0"}}, {{"b", "c", "10", "120", "0"}}, {{"c", "a", "10", "240", "0"}}});
            },
            true);
        ObjectModel& om = l.m.object(1);
        om.unfold[1] = {{1.3, 0, 0}, {4, 5, 0}};
        om.unfold[2] = {{4, 5, 0}, {0.6, 0, 0}};
        om.unfold[3] = {{0.2, 0, 0}, {0.9, 0, 0}};
        std::vector<TieEntry>& list = l.ws->store.object(1).shot(3).shotties;
        if (reversed) std::reverse(list.begin(), list.end());
        const std::vector<TieEntry> ties = WindowTieList(*l.ws, l.m, 1, 3);
        ASSERT_EQ(ties.size(), 2u);
        const std::string what = reversed ? "reversed" : "as kept";
        // Not on a place: the first entry's place is taken (laid by c when it names b-c, else by a).
        l.m.obizbor = 1;
        l.m.izbor = 3;
        ASSERT_EQ(ExtendedManualMove(*l.ws, l.m).kind, ExtendedMoveResult::Moved) << what;
        const bool byFrom = ties[0].thisEnd == '1';
        EXPECT_EQ(byFrom, ties[0].other == 2) << what;
        EXPECT_EQ(om.unfold[3].p1, (Point3{0.6, 0, 0})) << what << ": " << text::PlainNumber(om.unfold[3].p1.x);
        EXPECT_EQ(om.unfold[3].p2, (Point3{1.3, 0, 0})) << what << ": " << text::PlainNumber(om.unfold[3].p2.x);
        EXPECT_EQ(om.ukrep, "{c" + x + "a|" + (byFrom ? "b" + x + "c" : "a" + x + "b") + "}") << what;
        // Both ends meet: every tie between the shot and its neighbours is marked together.
        for (const TieEntry& t : WindowTieList(*l.ws, l.m, 1, 3)) EXPECT_EQ(t.status2, '+') << what << " " << t.other;
        for (const int nb : {1, 2})
            for (const TieEntry& t : WindowTieList(*l.ws, l.m, 1, nb))
                if (t.other == 3) EXPECT_EQ(t.status2, '+') << what << " from " << nb;
    }
}

// Each press from each place lays the shot on the place after the first one its from-end shows as
// (by the 15-digit text), on the first place after the last.
TEST(ExtendedTies, PressesWalkThePlacesInOrder) {
    Loaded l = Load(ManyOnTwoStations, false);
    ObjectModel& om = l.m.object(1);
    l.m.obizbor = 1;
    int walked = 0;
    for (const int s : {1, 2, 3, 31, 240}) {
        const MovePlaces places = ScannedPlaces(*l.ws, l.m, 1, s);
        l.m.izbor = s;
        for (std::size_t i = 0; i < places.places.size(); ++i) {
            // Laid on place i, the shot's vector may change in its last bit, and the places with it.
            om.unfold[s] = places.places[i].ends;
            const Point3 at = om.unfold[s].p1;
            const MovePlaces want = ScannedPlaces(*l.ws, l.m, 1, s);
            auto shows = [&](const MovePlace& c) {
                return text::PlainNumber(c.ends.p1.x) == text::PlainNumber(at.x) &&
                       text::PlainNumber(c.ends.p1.y) == text::PlainNumber(at.y) &&
                       text::PlainNumber(c.ends.p1.z) == text::PlainNumber(at.z);
            };
            std::size_t first = 0;
            while (first < want.places.size() && !shows(want.places[first])) ++first;
            EXPECT_LT(first, want.places.size()) << s << " " << i; // the shot lies on a place
            const MovePlace& next = want.places[first + 1 < want.places.size() ? first + 1 : 0];
            om.ukrep.clear();
            ASSERT_EQ(ExtendedManualMove(*l.ws, l.m).kind, ExtendedMoveResult::Moved) << s << " " << i;
            EXPECT_EQ(om.unfold[s].p1, next.ends.p1) << s << " " << i;
            EXPECT_EQ(om.unfold[s].p2, next.ends.p2) << s << " " << i;
            EXPECT_EQ(om.ukrep, "{" + ShotName(l.ws->store.object(1).shot(s)) + "|" +
                                    ShotName(l.ws->store.object(1).shot(next.shot)) + "}")
                << s << " " << i;
            ++walked;
        }
    }
    EXPECT_GT(walked, 20);
}

} // namespace
} // namespace vl::extended
