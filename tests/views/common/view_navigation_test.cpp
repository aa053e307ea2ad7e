// View-state rules shared by the drawing windows: the zoom floor, the selection check and stepping,
// the manual misclosure move, and the measured path with its texts and file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/compute/compute.h"
#include "core/compute/measures.h"
#include "core/files/file_io.h"
#include "core/model/switches.h"
#include "core/model/ties.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/clipboard.h"
#include "platform/scripted.h"
#include "views/common/view_navigation.h"
#include "views/plan/plan_fixture.h"

namespace vl {
namespace {

using plantest::AddObject;

TEST(ZoomFloor, EveryWayInStaysAtOrAboveTheFloor) {
    EXPECT_DOUBLE_EQ(WheelZoom(100, 120), 112);
    EXPECT_DOUBLE_EQ(WheelZoom(100, -120), 88);
    // A delta of -1000 or less would give 0 or less: the floor instead, and the next notch leaves it.
    EXPECT_DOUBLE_EQ(WheelZoom(100, -1200), kZoomFloor);
    EXPECT_DOUBLE_EQ(WheelZoom(100, -1000), kZoomFloor);
    EXPECT_DOUBLE_EQ(WheelZoom(kZoomFloor, 120), kZoomFloor * 1.12);
    // A zoom drag of more than 1000 twips down in one move.
    EXPECT_DOUBLE_EQ(DragZoom(100, 0, 1500), kZoomFloor);
    EXPECT_DOUBLE_EQ(DragZoom(100, 1000, 0), 200);
    EXPECT_DOUBLE_EQ(KeyZoom(KeyZoom(100, true), false), 100);
    EXPECT_DOUBLE_EQ(KeyZoom(100, true), 110);
    // Panel and prompt answers.
    EXPECT_DOUBLE_EQ(ZoomWithFloor(0, 50), kZoomFloor);
    EXPECT_DOUBLE_EQ(ZoomWithFloor(-3, 50), kZoomFloor);
    EXPECT_DOUBLE_EQ(ZoomWithFloor(std::numeric_limits<double>::quiet_NaN(), 50), 50);
    EXPECT_DOUBLE_EQ(ZoomWithFloor(std::numeric_limits<double>::infinity(), 50), 50);
    // Shrinking step after step never reaches 0.
    double z = 100;
    for (int i = 0; i < 10000; ++i) z = KeyZoom(z, false);
    EXPECT_GE(z, kZoomFloor);
}

TEST(ZoomFloor, PagePreviewFitsTheTighterDirection) {
    // A wide window fits the page to its height, a tall one to its width.
    EXPECT_DOUBLE_EQ(PagePreviewZoom(12000, 9000, 210, 297, 1, 500, 7), 1000 * (9000 / 1.5) / (297 * 500));
    EXPECT_DOUBLE_EQ(PagePreviewZoom(3000, 9000, 210, 297, 1, 500, 7), 1000 * (3000 / 1.5) / (210 * 500));
    EXPECT_DOUBLE_EQ(PagePreviewZoom(3000, 9000, 210, 297, 1, 0, 7), 7);
    EXPECT_DOUBLE_EQ(PagePreviewZoom(0, 0, 210, 297, 1, 500, 7), kZoomFloor);
}

// Objects: 1 checked "202", 2 unchecked "22", 3 checked "12".
struct Three {
    Workspace ws;
    Three() {
        AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}, {"3", "4", 2, 0, 0, 3, 0, 0}});
        AddObject(ws, "BBBBB", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}});
        AddObject(ws, "CCCCC", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}});
        ws.store.object(1).shotstatus = "202";
        ws.store.object(2).drawobject = false;
        ws.store.object(3).shotstatus = "12";
    }
};

TEST(Selection, CheckAndStepping) {
    Three t;
    const SurveyStore& s = t.ws.store;
    EXPECT_TRUE(SelectionValid(s, 1, 3));
    EXPECT_FALSE(SelectionValid(s, 1, 4));
    EXPECT_FALSE(SelectionValid(s, 0, 1));
    EXPECT_FALSE(SelectionValid(s, 4, 1));
    EXPECT_FALSE(SelectionValid(s, 2, 0));
    EXPECT_FALSE(HasDrawnShot(s, 4));

    struct Case {
        int o, k;
        bool forward;
        int wantO, wantK;
    };
    const Case cases[] = {
        {1, 1, true, 1, 3},  // the left-out shot 2 is skipped
        {1, 3, true, 3, 1},  // the unchecked object is never stepped into; a hidden shot counts
        {3, 2, true, 1, 1},  // past the last object: back to the first checked one
        {1, 3, false, 1, 1}, // previous valid shot
        {3, 1, false, 1, 3}, // back over the unchecked object 2
        {1, 1, false, 3, 2}, // before the first: the last valid shot of the last object
        {1, 9, true, 3, 1},  // a shot index beyond the object walks on to the next object
    };
    for (const Case& c : cases) {
        int o = c.o, k = c.k;
        StepShot(s, o, k, c.forward);
        EXPECT_EQ(o, c.wantO) << c.o << "," << c.k << (c.forward ? " down" : " up");
        EXPECT_EQ(k, c.wantK) << c.o << "," << c.k << (c.forward ? " down" : " up");
    }

    // Tab from the last object goes to object 1 whatever its state; Shift+Tab from 1 to the last.
    int o = 3, k = 2;
    StepObject(s, o, k, true);
    EXPECT_EQ(o, 1);
    EXPECT_EQ(k, 1);
    o = 1;
    StepObject(s, o, k, false);
    EXPECT_EQ(o, 3);
    EXPECT_EQ(k, 2);
    // Forward from 1 skips the unchecked object 2.
    o = 1;
    StepObject(s, o, k, true);
    EXPECT_EQ(o, 3);
    EXPECT_EQ(k, 1);
}

TEST(Selection, NoCheckedObjectKeepsTheSelection) {
    Three t;
    for (int i = 1; i <= 3; ++i) t.ws.store.object(i).drawobject = false;
    int o = 1, k = 1;
    StepShot(t.ws.store, o, k, true);
    EXPECT_EQ(o, 1);
    EXPECT_EQ(k, 1);
    Workspace empty;
    o = 0, k = 0;
    StepShot(empty.store, o, k, false);
    StepObject(empty.store, o, k, true);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(k, 0);
}

// Shot 2 (A2×A3) touches A1×A2 at its from-end (coinciding) and A5×A6 there too (a misclosure).
struct Loop {
    Workspace ws;
    Loop() {
        AddObject(ws, "LLLLL", {{"A1", "A2", 0, 0, 0, 5, 0, 0},
                                {"A2", "A3", 5, 0, 0, 5, 0, 5},
                                {"A5", "A6", 7, 0, 1, 9, 0, 1}});
        Shot& s = ws.store.object(1).shot(2);
        s.shotties = {{1, '1', '2', 'a', '+'}, {3, '1', '1', 'b', '-'}};
    }
    ManualMoveResult Move(const std::string& measures) {
        ws.store.object(1).ukrep = measures;
        return ManualMisclosureMove(ws.store, 1, 2);
    }
};

TEST(ManualMove, BuildsAndRemovesGroups) {
    Loop l;
    const std::string x = "\xC3\x97";
    const std::string g = "A2" + x + "A3|A5" + x + "A6";
    struct Case {
        std::string before, after;
    } cases[] = {
        {"", "{" + g + "}"},
        // The last group is another one: the new group is appended; misclosure entries stay.
        {"{A2" + x + "A3|A3" + x + "A4}_A2\\+\\A5", "{A2" + x + "A3|A3" + x + "A4}{" + g + "}_A2\\+\\A5"},
        // The last group is the old one: it is removed, and nothing is left.
        {"{A2" + x + "A3|A1" + x + "A2}", ""},
        {"{A2" + x + "A3|A1" + x + "A2}_A2\\\\", "_A2\\\\"},
        // No group yet: the new one alone.
        {"_A2\\\\", "{" + g + "}_A2\\\\"},
    };
    for (const Case& c : cases) {
        const ManualMoveResult r = l.Move(c.before);
        ASSERT_EQ(r.kind, ManualMoveResult::Posted) << c.before;
        EXPECT_EQ(r.measures, c.after) << c.before;
    }
}

TEST(ManualMove, FromEndOnNoCandidateTakesTheFirst) {
    Loop l;
    l.ws.store.object(1).shot(2).endx1 = 4.5; // lies on neither candidate
    const ManualMoveResult r = l.Move("");
    ASSERT_EQ(r.kind, ManualMoveResult::Posted);
    EXPECT_EQ(r.measures, "{A2\xC3\x97" "A3|A1\xC3\x97" "A2}");
}

TEST(ManualMove, RefusedOrNothingToDo) {
    for (const char* bad : {"A_5", "A{5", "A}5", "A|5"}) {
        Loop l;
        l.ws.store.object(1).shot(3).shotfrom = bad;
        const ManualMoveResult r = l.Move("{x|y}");
        EXPECT_EQ(r.kind, ManualMoveResult::Refused) << bad;
        EXPECT_NE(r.message.find(bad), std::string::npos);
    }
    Loop l;
    EXPECT_EQ(ManualMisclosureMove(l.ws.store, 1, 1).kind, ManualMoveResult::None); // no misclosure
    EXPECT_EQ(ManualMisclosureMove(l.ws.store, 1, 4).kind, ManualMoveResult::None); // no such shot
    EXPECT_EQ(ManualMisclosureMove(l.ws.store, 2, 1).kind, ManualMoveResult::None); // no such object
    DetachTieLists(l.ws.store.object(1));
    l.ws.store.object(1).shot(2).shotties.push_back({99, '2', '1', 'b', '-'});      // stale index
    EXPECT_EQ(l.Move("").kind, ManualMoveResult::Posted);
}

// The plan moves a shot only off a loop misclosure ("b-"); the profile off any tie whose ends lie
// apart, such as the one a move has just left ("a-"), which takes the move back.
TEST(ManualMove, WhenTheCallerSays) {
    const std::string x = "\xC3\x97";
    struct Case {
        TieEntry apart;
        MoveWhen when;
        ManualMoveResult::Kind kind;
    } cases[] = {
        {{3, '1', '1', 'b', '-'}, MoveWhen::LoopMisclosure, ManualMoveResult::Posted},
        {{3, '1', '1', 'b', '-'}, MoveWhen::EndsApart, ManualMoveResult::Posted},
        {{3, '1', '1', 'a', '-'}, MoveWhen::LoopMisclosure, ManualMoveResult::None},
        {{3, '1', '1', 'a', '-'}, MoveWhen::EndsApart, ManualMoveResult::Posted},
        {{3, '1', '1', ' ', '-'}, MoveWhen::EndsApart, ManualMoveResult::Posted},
        {{3, '1', '1', 'b', '+'}, MoveWhen::EndsApart, ManualMoveResult::None},
    };
    for (const Case& c : cases) {
        Loop l;
        l.ws.store.object(1).shot(2).shotties[1] = c.apart;
        l.ws.store.object(1).ukrep = "{A2" + x + "A3|A1" + x + "A2}";
        const ManualMoveResult r = ManualMisclosureMove(l.ws.store, 1, 2, c.when);
        EXPECT_EQ(r.kind, c.kind) << c.apart.status1 << c.apart.status2 << static_cast<int>(c.when);
        if (r.kind == ManualMoveResult::Posted) EXPECT_EQ(r.measures, ""); // the last move taken back
    }
}

// The candidate places as a scan finds them, each entry compared with every place found before it:
// what the look-ups must give, place for place.
MoveCandidates ScannedCandidates(const SurveyObject& o, int shot, const std::vector<TieEntry>& ties) {
    MoveCandidates r;
    const Shot& s = o.shot(shot);
    const double v[3] = {s.endx2 - s.endx1, s.endy2 - s.endy1, s.endz2 - s.endz1};
    for (const char end : {'1', '2'}) {
        for (const TieEntry& t : ties) {
            if (t.thisEnd != end || t.other < 1 || t.other > o.shotcount()) continue;
            const Shot& k = o.shot(t.other);
            const bool one = t.otherEnd == '1';
            const double q[3] = {one ? k.endx1 : k.endx2, one ? k.endy1 : k.endy2, one ? k.endz1 : k.endz2};
            if (t.status2 == '+' && r.home == 0) r.home = t.other;
            bool seen = false;
            for (const MoveCandidate& c : r.places) {
                const double* p = end == '1' ? c.from : c.to;
                seen = seen || (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]);
            }
            if (seen) continue;
            MoveCandidate c;
            for (int i = 0; i < 3; ++i) {
                c.from[i] = end == '1' ? q[i] : q[i] - v[i];
                c.to[i] = end == '1' ? q[i] + v[i] : q[i];
            }
            c.shot = t.other;
            r.places.push_back(c);
        }
    }
    return r;
}

// The same places in the same order, coordinates bit for bit (so a -0 kept for a 0 shows).
void ExpectSamePlaces(const MoveCandidates& got, const MoveCandidates& want, const std::string& what) {
    EXPECT_EQ(got.home, want.home) << what;
    ASSERT_EQ(got.places.size(), want.places.size()) << what;
    for (std::size_t i = 0; i < got.places.size(); ++i) {
        EXPECT_EQ(got.places[i].shot, want.places[i].shot) << what << " place " << i;
        EXPECT_EQ(std::memcmp(got.places[i].from, want.places[i].from, sizeof want.places[i].from), 0)
            << what << " place " << i;
        EXPECT_EQ(std::memcmp(got.places[i].to, want.places[i].to, sizeof want.places[i].to), 0)
            << what << " place " << i;
    }
}

// `shots` shots between A and B, every third measured backwards, their lengths taken in turn from
// five, so that many ends meet at each place and many places at each station.
void TwoStations(Workspace& ws, int shots) {
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    ws.store.EnsureShotFits(shots);
    SurveyObject& o = ws.store.object(1);
    o.objectid = "TTTTT";
    o.objectname = "Dve";
    o.SetShotCount(shots);
    for (int k = 1; k <= shots; ++k) {
        Shot& s = o.shot(k);
        const bool back = k % 3 == 0;
        s.shotfrom = back ? "B" : "A";
        s.shotto = back ? "A" : "B";
        s.shotlength = std::to_string(10 + k % 5);
        s.shotazimuth = back ? "225" : "45";
        s.shotinclination = back ? "-5" : "5";
        s.shotswitches = EmptySwitchRecord();
    }
    ComputeObject(ws);
}

TEST(ManualMove, CandidatesAsAScanFindsThemOnTwoStations) {
    Workspace ws;
    TwoStations(ws, 240);
    const SurveyObject& o = ws.store.object(1);
    ASSERT_TRUE(o.ties.built);
    std::size_t most = 0;
    for (int s = 1; s <= o.shotcount(); ++s) {
        const std::vector<TieEntry> ties = TieList(o, s);
        const MoveCandidates want = ScannedCandidates(o, s, ties);
        ExpectSamePlaces(ManualMoveCandidates(o, s, ties), want, "shot " + std::to_string(s));
        most = std::max(most, want.places.size());
        EXPECT_LT(want.places.size(), ties.size()) << s; // ends meet at each place
    }
    EXPECT_GT(most, 4u);
}

// Each press from each place takes the place after the first one the shot's from-end shows as
// (by the 15-digit text), the first place after the last, with the shot's name and the other's.
TEST(ManualMove, PressesWalkThePlacesInOrder) {
    Workspace ws;
    TwoStations(ws, 60);
    SurveyObject& o = ws.store.object(1);
    o.ukrep.clear(); // the move alone in the measures string
    int walked = 0;
    for (const int s : {1, 2, 3, 31, 60}) {
        const MoveCandidates places = ScannedCandidates(o, s, TieList(o, s));
        const Shot kept = o.shot(s);
        for (std::size_t i = 0; i < places.places.size(); ++i) {
            // Laid on place i, the shot's vector may change in its last bit, and the places with it.
            const MoveCandidate& at = places.places[i];
            Shot& shot = o.shot(s);
            shot.endx1 = at.from[0], shot.endy1 = at.from[1], shot.endz1 = at.from[2];
            shot.endx2 = at.to[0], shot.endy2 = at.to[1], shot.endz2 = at.to[2];
            const MoveCandidates want = ScannedCandidates(o, s, TieList(o, s));
            std::size_t first = 0;
            auto shows = [&](const MoveCandidate& c) {
                return text::PlainNumber(c.from[0]) == text::PlainNumber(shot.endx1) &&
                       text::PlainNumber(c.from[1]) == text::PlainNumber(shot.endy1) &&
                       text::PlainNumber(c.from[2]) == text::PlainNumber(shot.endz1);
            };
            while (first < want.places.size() && !shows(want.places[first])) ++first;
            EXPECT_LT(first, want.places.size()) << s << " " << i; // the shot lies on a place
            const MoveCandidate& next = want.places[first + 1 < want.places.size() ? first + 1 : 0];
            const ManualMoveResult r = ManualMisclosureMove(ws.store, 1, s, MoveWhen::EndsApart);
            ASSERT_EQ(r.kind, ManualMoveResult::Posted) << s << " " << i;
            EXPECT_EQ(r.measures, "{" + ShotName(shot) + "|" + ShotName(o.shot(next.shot)) + "}")
                << s << " " << i;
            ++walked;
        }
        o.shot(s) = kept;
    }
    EXPECT_GT(walked, 20);
}

// Lists made by hand: entries in any order, the same end named twice, places that differ only by
// the sign of a zero or hold a coordinate that is not a number, a to-end entry on a place a from-end
// entry made, entries that name no shot or no end, the coinciding entry at the to-end only, and a
// shot without entries.
TEST(ManualMove, CandidatesAsAScanFindsThemInListsMadeByHand) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Workspace ws;
    AddObject(ws, "HHHHH",
              {{"S1", "S2", 0, 0, 0, 3, 0, 4},
               {"A1", "A2", 0, 0, 0, 1, 1, 1},
               {"B1", "B2", -0.0, 0, 0, 3, 0, 4},
               {"C1", "C2", 0, nan, 0, 3, 0, 4},
               {"D1", "D2", 0, nan, 0, 5, 5, 5},
               {"E1", "E2", 3, 0, 4, 6, 0, 8},
               {"F1", "F2", 2, 2, 2, 3, 0, 4},
               {"G1", "G2", 9, 9, 9, 9, 9, 9}});
    SurveyObject& o = ws.store.object(1);
    const std::vector<TieEntry> full = {
        {5, '2', '1', 'b', '-'}, {2, '1', '1', 'b', '-'}, {3, '1', '1', 'b', '-'}, {4, '1', '1', 'b', '-'},
        {5, '1', '1', 'b', '-'}, {2, '1', '1', 'b', '-'}, {7, '2', '2', 'b', '-'}, {6, '1', '1', 'b', '-'},
        {2, '2', '2', 'b', '-'}, {6, '2', '1', 'a', '+'}, {0, '1', '1', 'a', '+'}, {99, '2', '1', 'a', '+'},
        {7, '3', '1', 'a', '+'}, {3, '2', '1', 'b', '-'}, {8, '1', '2', 'a', '+'}, {8, '2', '1', 'b', '-'},
        {4, '2', '1', 'b', '-'}, {5, '2', '1', 'b', '-'},
    };
    const struct Case {
        const char* name;
        std::vector<TieEntry> ties;
    } cases[] = {
        {"all entries", full},
        {"backwards", {full.rbegin(), full.rend()}},
        {"to-end entries only", {full[0], full[6], full[8], full[9], full[13], full[15], full[16]}},
        {"no entries", {}},
    };
    for (const Case& c : cases) {
        const MoveCandidates want = ScannedCandidates(o, 1, c.ties);
        ExpectSamePlaces(ManualMoveCandidates(o, 1, c.ties), want, c.name);
        if (c.ties.empty()) {
            EXPECT_TRUE(want.places.empty());
        }
    }
    std::size_t named = 0;
    for (const TieEntry& t : full)
        named += t.other >= 1 && t.other <= o.shotcount() && t.thisEnd != '3' ? 1 : 0;
    EXPECT_LT(ScannedCandidates(o, 1, full).places.size(), named); // some entries add nothing
    // A shot without entries has nothing to move to.
    DetachTieLists(o);
    o.shot(1).shotties.clear();
    EXPECT_EQ(ManualMisclosureMove(ws.store, 1, 1, MoveWhen::EndsApart).kind, ManualMoveResult::None);
}

// The place the shot lies on is found by the text the program shows, also where the values differ
// below the 15th digit, are zeros of either sign, or are not finite (shown as "0").
TEST(ManualMove, ShownPointComparesByTheText) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zeros and the smallest values; values alike to 15 digits, and not; values the 15 digits round
    // up a place; values that are not finite.
    const double values[] = {0.0,
                             -0.0,
                             5e-324,
                             -5e-324,
                             1e-300,
                             1.0000000000000002e-300,
                             0.30000000000000004,
                             0.3,
                             0.30000000000001,
                             0.3333333333333333,
                             0.333333333333333,
                             123456.7890123454,
                             123456.7890123456,
                             5.5,
                             5.499999999999999,
                             99999.99999999999,
                             100000,
                             -2.5,
                             2.5,
                             1e300,
                             -1e300,
                             inf,
                             -inf,
                             nan};
    int same = 0;
    for (double a : values) {
        const ShownPoint p(a, 1, a);
        for (double b : values) {
            const bool want = text::PlainNumber(a) == text::PlainNumber(b);
            EXPECT_EQ(p.Shows(b, 1, b), want) << a << " " << b;
            EXPECT_FALSE(p.Shows(b, 2, b)) << a << " " << b;
            same += want && a != b ? 1 : 0;
        }
    }
    EXPECT_GT(same, 10);
}

TEST(MeasuredPath, LengthsRecordsAndTexts) {
    MeasuredPath p;
    p.Add({0, 0}, 3);
    EXPECT_EQ(p.completed(), 0);
    EXPECT_EQ(p.RunningLength({3, 4}, 3), 5);
    EXPECT_EQ(p.ClipboardText(3), "0\t0");
    EXPECT_EQ(p.FileText(3), "0\t0\r\n");
    p.Add({3, 4}, 3);
    p.Add({3, 4.25}, 3);
    EXPECT_DOUBLE_EQ(p.completed(), 5.25);
    EXPECT_EQ(p.ClipboardText(3), "0\t0\r\n3\t4\r\n3\t4.25");
    EXPECT_EQ(p.FileText(3), "0\t0\r\n3\t4\r\n3\t4.25\r\n");
    p.RemoveLast(3);
    EXPECT_DOUBLE_EQ(p.completed(), 5);
    p.RemoveLast(3);
    p.RemoveLast(3);
    EXPECT_TRUE(p.empty());
    p.RemoveLast(3); // on an empty path: nothing, length 0
    EXPECT_EQ(p.completed(), 0);

    // Gauss-Krüger magnitudes keep their millimetres.
    p.Add({5432100.123, 5123456.789}, 3);
    p.Add({5432103.123, 5123460.789}, 3);
    EXPECT_DOUBLE_EQ(p.completed(), 5);
    EXPECT_EQ(p.Record(0, 3), "5432100.123\t5123456.789");
}

TEST(MeasuredPath, SumRoundedAtEveryStepOrOnceAfterRemoval) {
    MeasuredPath p;
    for (int i = 0; i <= 4; ++i) p.Add({0.4 * i, 0}, 0);
    EXPECT_EQ(p.completed(), 0); // 0.4 rounds to 0 at every addition
    p.RemoveLast(0);
    EXPECT_EQ(p.completed(), 1); // 1.2 rounded once
}

TEST(MeasuredPath, EvenOddInside) {
    const std::vector<PathVertex> sq = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        double x, z;
        bool in;
    } cases[] = {{5, 5, true}, {5, 0, true}, {0, 5, true}, {5, 10, false}, {10, 5, false},
                 {0, 0, true}, {10, 0, false}, {11, 5, false}, {-1, 5, false}};
    for (const Case& c : cases) EXPECT_EQ(InsidePath(sq, c.x, c.z), c.in) << c.x << "," << c.z;
    EXPECT_FALSE(InsidePath({{0, 0}, {10, 10}}, 5, 5));
}

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemoryClipboard clipboard;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
    }
};

TEST(MeasuredPath, CopyAndSave) {
    Env e;
    MeasuredPath p;
    CopyPath(e.ws, p);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(e.prompter.shown.back().title, "Merjenje");
    EXPECT_EQ(e.prompter.shown.back().text, "Pot začnete meriti s pritiskom na desni miškin gumb.");
    SavePath(e.ws, p);
    EXPECT_TRUE(e.dialogs.titles.empty()); // no dialog for an empty path

    p.Add({1.5, 2}, 3);
    p.Add({4.5, 6}, 3);
    p.Add({4.5, 7}, 3);
    CopyPath(e.ws, p);
    EXPECT_EQ(e.clipboard.Text(), "1.5\t2\r\n4.5\t6\r\n4.5\t7");
    EXPECT_EQ(e.prompter.shown.back().text, "Podatki so skopirani na odložišče.");

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vl_path_save_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "pot").string(); // no extension is added
    e.dialogs.results.push_back({{file}, 1});
    SavePath(e.ws, p);
    EXPECT_EQ(files::ReadWholeFile(file).value_or(""), "1.5\t2\r\n4.5\t6\r\n4.5\t7\r\n");
    EXPECT_EQ(e.prompter.beeps, 1);

    // Overwrite: Cancel keeps the old file; OK replaces it.
    p.RemoveLast(3);
    e.dialogs.results.push_back({{file}, 1});
    e.prompter.answers.push_back(kAnswerCancel);
    SavePath(e.ws, p);
    EXPECT_EQ(e.prompter.shown.back().title, "Datoteka");
    EXPECT_EQ(files::ReadWholeFile(file).value_or(""), "1.5\t2\r\n4.5\t6\r\n4.5\t7\r\n");
    e.dialogs.results.push_back({{file}, 1});
    e.prompter.answers.push_back(kAnswerOk);
    SavePath(e.ws, p);
    EXPECT_EQ(files::ReadWholeFile(file).value_or(""), "1.5\t2\r\n4.5\t6\r\n");
    EXPECT_EQ(e.prompter.beeps, 2);

    // A folder that does not exist: a message, no beep, nothing reported as saved.
    const std::size_t before = e.prompter.shown.size();
    e.dialogs.results.push_back({{(dir / "no" / "pot").string()}, 1});
    SavePath(e.ws, p);
    EXPECT_EQ(e.prompter.shown.size(), before + 1);
    EXPECT_EQ(e.prompter.beeps, 2);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vl
