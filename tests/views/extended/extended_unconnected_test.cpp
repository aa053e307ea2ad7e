// The extended profile unfolds a survey from its first drawn shot, and a piece of the survey that no
// tie joins to the rest from its own first drawn shot, whatever the profile held before. So the same
// survey unfolds the same however often the profile is unfolded again (each F9 does), after rows above
// the piece come and go, and in a profile loaded afresh from a file of the survey; and a hidden shot
// ahead of the first drawn one unfolds as it always has, one step back from the drawn shot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "views/extended/extended_model.h"

namespace vl::extended {
namespace {

using Rows = std::vector<std::array<std::string, 5>>;

// A>B and B>C tied; Cq>X, X>Y and Y>Z a piece apart (Cq is C mistyped).
const Rows kTwoPieces = {{"A", "B", "10", "0", "0"},
                         {"B", "C", "10", "90", "-30"},
                         {"Cq", "X", "5", "45", "-20"},
                         {"X", "Y", "4", "10", "5"},
                         {"Y", "Z", "30", "100", "-40"}};

struct Profile {
    Workspace ws;
    ExtendedModel m;
    // `hidden`: shots hidden by their switch (drawn nowhere, still placed).
    Profile(const Rows& rows, const std::string& fixed, std::set<int> hidden = {})
        : hidden(std::move(hidden)) {
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        ws.store.currentobject = 1;
        SurveyObject& o = ws.store.object(1);
        o.objectid = "DVEJA";
        o.objectname = "Dva kosa";
        o.fixt = fixed;
        o.fixx = "100", o.fixy = "200", o.fixz = "300";
        Fill(rows);
        LoadExtendedProfile(ws, m);
    }
    void Fill(const Rows& rows) {
        SurveyObject& o = ws.store.object(1);
        ws.store.EnsureShotFits(static_cast<int>(rows.size()));
        o.SetShotCount(static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Shot& s = o.shot(static_cast<int>(i) + 1);
            s.shotfrom = rows[i][0], s.shotto = rows[i][1], s.shotlength = rows[i][2];
            s.shotazimuth = rows[i][3], s.shotinclination = rows[i][4];
            s.shotswitches = EmptySwitchRecord();
            if (hidden.count(static_cast<int>(i) + 1)) s.shotswitches[1] = 1;
        }
        ComputeObject(ws);
    }
    std::set<int> hidden;
    // Every shot's unfolded ends, the flips and the object's place in the profile.
    std::vector<double> Unfolded() const {
        const ObjectModel& om = m.object(1);
        std::vector<double> v{om.placex, om.placey, om.placez};
        for (int k = 1; k <= ws.store.object(1).shotcount(); ++k) {
            const UnfoldedShot& u = om.unfold[k];
            v.insert(v.end(), {om.preklop[k], u.p1.x, u.p1.y, u.p1.z, u.p2.x, u.p2.y, u.p2.z});
        }
        return v;
    }
};

// The steps of a shot as the profile draws it: level run and height of its length and inclination.
void ExpectShotSteps(const Profile& p, int k) {
    const Shot& s = p.ws.store.object(1).shot(k);
    const UnfoldedShot& u = p.m.object(1).unfold[k];
    const double len = std::stod(s.shotlength), inc = std::stod(s.shotinclination) * M_PI / 180;
    EXPECT_NEAR(std::hypot(u.p2.x - u.p1.x, u.p2.z - u.p1.z), len * std::cos(inc), 1e-9) << k;
    EXPECT_NEAR(u.p2.y - u.p1.y, len * std::sin(inc), 1e-9) << k;
}

TEST(ExtendedUnconnected, APieceApartUnfoldsFromItsOwnFirstShotWhateverCameBefore) {
    for (const char* fixed : {"C", "A", "X", "Z"}) {
        SCOPED_TRACE(fixed);
        Profile p(kTwoPieces, fixed);
        const std::vector<double> loaded = p.Unfolded();
        // Every shot of the piece apart has its own length in the profile, and the piece's ties close.
        for (int k = 1; k <= 5; ++k) ExpectShotSteps(p, k);
        const ObjectModel& om = p.m.object(1);
        EXPECT_EQ(om.unfold[3].p2, om.unfold[4].p1);
        EXPECT_EQ(om.unfold[4].p2, om.unfold[5].p1);
        // The piece lies as it does alone, started at its own first from-station...
        Profile alone(Rows(kTwoPieces.begin() + 2, kTwoPieces.end()), "Cq");
        for (int k = 3; k <= 5; ++k)
            for (char end : {'1', '2'}) {
                const Point3 a = alone.m.object(1).unfold[k - 2].end(end), b = om.unfold[k].end(end),
                             start = om.unfold[3].p1;
                EXPECT_NEAR(b.x - start.x, a.x, 1e-12) << k << end;
                EXPECT_NEAR(b.y - start.y, a.y, 1e-12) << k << end;
                EXPECT_NEAR(b.z - start.z, a.z, 1e-12) << k << end;
            }
        // ... and the fixed station, in whichever piece, stands at the profile's origin.
        const int fixedShot = std::string(fixed) == "C"   ? 2
                              : std::string(fixed) == "A" ? 1
                              : std::string(fixed) == "X" ? 3
                                                          : 5;
        const char fixedEnd = std::string(fixed) == "A" ? '1' : '2';
        EXPECT_EQ(om.unfold[fixedShot].end(fixedEnd), Point3{});
        // Unfolding again (each F9 does) moves nothing.
        for (int again = 1; again <= 3; ++again) {
            UnfoldExtendedProfile(p.ws, p.m, true);
            EXPECT_EQ(p.Unfolded(), loaded) << "unfolded again " << again;
        }
    }
}

// Every shot's unfolded ends, in shot order.
std::vector<double> Ends(const ObjectModel& om, int n) {
    std::vector<double> v;
    for (int k = 1; k <= n; ++k) {
        const UnfoldedShot& u = om.unfold[k];
        v.insert(v.end(), {u.p1.x, u.p1.y, u.p1.z, u.p2.x, u.p2.y, u.p2.z});
    }
    return v;
}

// A piece starts at its first drawn shot. In these chains a piece lies as it does with its rows
// reordered so that this shot comes first, all drawn; where a piece has no drawn shot at all, it
// still gets its place from its own shots, started at its first one.
TEST(ExtendedUnconnected, APieceStartsAtItsFirstDrawnShot) {
    struct Case {
        std::set<int> hidden;
        std::vector<int> order; // the rows of the all-drawn survey that unfolds the same
    };
    const Case cases[] = {
        {{1}, {2, 1, 3, 4, 5}},       // the first piece from B>C
        {{3}, {1, 2, 4, 3, 5}},       // the piece apart from X>Y
        {{1, 3, 4}, {2, 1, 5, 3, 4}}, // ... and from Y>Z
        {{3, 4, 5}, {1, 2, 3, 4, 5}}, // the piece apart is all hidden: from its first shot
        {{1, 2}, {1, 2, 3, 4, 5}},    // so is the first piece, walked after the piece apart
    };
    for (const char* fixed : {"X", "Z", "B"}) {
        for (const Case& c : cases) {
            std::string trace = std::string(fixed) + ", hidden";
            for (int h : c.hidden) trace += " " + std::to_string(h);
            SCOPED_TRACE(trace);
            Profile p(kTwoPieces, fixed, c.hidden);
            for (int h : c.hidden)
                ASSERT_EQ(p.ws.store.object(1).shotstatus[static_cast<std::size_t>(h) - 1], '1');
            Rows reordered;
            for (int k : c.order) reordered.push_back(kTwoPieces[static_cast<std::size_t>(k) - 1]);
            const Profile drawn(reordered, fixed);
            // The reordered profile's values, put back in the rows' own order.
            const std::vector<double> d = drawn.Unfolded();
            std::vector<double> expected(d.begin(), d.begin() + 3);
            for (int k = 1; k <= 5; ++k) {
                const auto at = std::find(c.order.begin(), c.order.end(), k) - c.order.begin();
                expected.insert(expected.end(), d.begin() + 3 + 7 * at, d.begin() + 3 + 7 * (at + 1));
            }
            EXPECT_EQ(p.Unfolded(), expected);
        }
    }
}

// The unfolding as the rule gives it, written out plainly (a walk over every pair of shots that name
// a station, nothing shared with the profile's code): each piece of the survey from its first drawn
// shot, or from its first valid shot where it has no drawn one; shots breadth-first, each reached from
// the first shot of the queue that names one of its stations, at the first pair of ends tried (from-
// from, from-to, to-from, to-to, seen from the lower-numbered shot); then the whole object moved so
// that the first valid shot naming the fixed station has it at the origin.
std::vector<double> PlainUnfolding(const Rows& rows, const std::string& status,
                                   const std::vector<double>& flips, const std::string& fixed,
                                   int* pieces = nullptr) {
    const int n = static_cast<int>(rows.size());
    std::vector<std::array<double, 6>> ends(static_cast<std::size_t>(n) + 1, std::array<double, 6>{});
    auto valid = [&](int k) { return status[static_cast<std::size_t>(k) - 1] != '0'; };
    auto station = [&](int k, int end) -> const std::string& {
        return rows[static_cast<std::size_t>(k) - 1][end - 1];
    };
    // From-end to to-end: the level run right (flip 90) or left (flip 270), the height up.
    auto step = [&](int k) {
        const auto& r = rows[static_cast<std::size_t>(k) - 1];
        const double len = std::stod(r[2]), inc = std::stod(r[4]) * M_PI / 180;
        const double turn = (90 - flips[static_cast<std::size_t>(k)]) * M_PI / 180;
        return std::array<double, 3>{len * std::cos(inc) * std::cos(turn), len * std::sin(inc),
                                     len * std::cos(inc) * std::sin(turn)};
    };
    std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
    auto walkFrom = [&](int s) {
        const auto st = step(s);
        ends[static_cast<std::size_t>(s)] = {0, 0, 0, st[0], st[1], st[2]};
        placed[static_cast<std::size_t>(s)] = 1;
        std::deque<int> queue{s};
        while (!queue.empty()) {
            const int c = queue.front();
            queue.pop_front();
            for (int o = 1; o <= n; ++o) {
                if (o == c || !valid(o) || placed[static_cast<std::size_t>(o)]) continue;
                const int lo = std::min(c, o), hi = std::max(c, o);
                int ec = 0, eo = 0;
                for (int a = 1; a <= 2 && !ec; ++a)
                    for (int b = 1; b <= 2 && !ec; ++b)
                        if (station(lo, a) == station(hi, b)) ec = c == lo ? a : b, eo = c == lo ? b : a;
                if (!ec) continue;
                auto& e = ends[static_cast<std::size_t>(o)];
                const auto& from = ends[static_cast<std::size_t>(c)];
                const auto so = step(o);
                for (int i = 0; i < 3; ++i) {
                    const double at = from[static_cast<std::size_t>(3 * (ec - 1) + i)];
                    e[static_cast<std::size_t>(i)] = eo == 1 ? at : at - so[static_cast<std::size_t>(i)];
                    e[static_cast<std::size_t>(3 + i)] = eo == 1 ? at + so[static_cast<std::size_t>(i)] : at;
                }
                placed[static_cast<std::size_t>(o)] = 1;
                queue.push_back(o);
            }
        }
    };
    for (bool first = true;; first = false) {
        // The first piece is the first drawn shot's; then the first valid shot not placed names the next.
        int k = 1;
        if (first)
            while (k <= n && status[static_cast<std::size_t>(k) - 1] != '2') ++k;
        else
            while (k <= n && (!valid(k) || placed[static_cast<std::size_t>(k)])) ++k;
        if (k > n) break;
        // The shots of k's piece: those joined to it through shared station names.
        std::vector<char> inPiece(static_cast<std::size_t>(n) + 1, 0);
        inPiece[static_cast<std::size_t>(k)] = 1;
        for (bool grew = true; grew;) {
            grew = false;
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b)
                    if (inPiece[static_cast<std::size_t>(a)] && !inPiece[static_cast<std::size_t>(b)] &&
                        valid(b) &&
                        (station(a, 1) == station(b, 1) || station(a, 1) == station(b, 2) ||
                         station(a, 2) == station(b, 1) || station(a, 2) == station(b, 2)))
                        inPiece[static_cast<std::size_t>(b)] = 1, grew = true;
        }
        int start = k;
        for (int s = n; s >= 1; --s)
            if (inPiece[static_cast<std::size_t>(s)] && status[static_cast<std::size_t>(s) - 1] == '2')
                start = s;
        walkFrom(start);
        if (pieces) ++*pieces;
    }
    std::array<double, 3> origin{};
    for (int k = 1; k <= n; ++k) {
        if (!valid(k) || (station(k, 1) != fixed && station(k, 2) != fixed)) continue;
        const int at = station(k, 1) == fixed ? 0 : 3;
        for (int i = 0; i < 3; ++i)
            origin[static_cast<std::size_t>(i)] =
                ends[static_cast<std::size_t>(k)][static_cast<std::size_t>(at + i)];
        break;
    }
    std::vector<double> v;
    for (int k = 1; k <= n; ++k)
        for (int i = 0; i < 6; ++i)
            v.push_back(ends[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] -
                        origin[static_cast<std::size_t>(i % 3)]);
    return v;
}

// Seeded random surveys, every other one tied by its station names throughout (but where a shot left
// out parts it) and the others with pieces apart, loops closing at random, shots hidden at random (the
// first ones often); each compared whole with the plain unfolding.
TEST(ExtendedUnconnected, RandomSurveysUnfoldEachPieceFromItsFirstDrawnShot) {
    int hiddenStarts = 0, piecesApart = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        const bool tied = seed % 2 == 0;
        std::mt19937 rng(seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto number = [&](int lo, int hi) {
            return std::to_string(uniform(lo * 100, hi * 100) / 100.0).substr(0, 6);
        };
        const int n = uniform(2, 14);
        std::vector<std::string> stations{"P1"};
        Rows rows;
        std::set<int> hidden;
        for (int k = 1; k <= n; ++k) {
            std::string from =
                stations[static_cast<std::size_t>(uniform(0, static_cast<int>(stations.size()) - 1))];
            if (!tied && k > 1 &&
                uniform(0, 3) == 0) { // a piece apart begins (a later shot may join it again)
                from = "Q" + std::to_string(k);
                stations.push_back(from);
            }
            std::string to;
            if (stations.size() > 2 && uniform(0, 2) == 0) { // a loop closes at a station named before
                do to = stations[static_cast<std::size_t>(uniform(0, static_cast<int>(stations.size()) - 1))];
                while (to == from);
            } else {
                to = "P" + std::to_string(k + 1);
                stations.push_back(to);
            }
            const bool leftOut = k > 1 && uniform(0, 11) == 0;
            rows.push_back({from, to, leftOut ? "" : number(1, 30), number(0, 359), number(-60, 60)});
            if (uniform(0, 2) == 0 || (k <= 2 && uniform(0, 1) == 0)) hidden.insert(k);
        }
        if (hidden.size() == rows.size()) hidden.erase(hidden.begin());
        // The fixed station: one of a placed shot's.
        std::vector<std::string> named;
        for (const auto& r : rows)
            if (!r[2].empty()) named.insert(named.end(), {r[0], r[1]});
        const std::string fixed =
            named[static_cast<std::size_t>(uniform(0, static_cast<int>(named.size()) - 1))];

        std::ostringstream trace;
        trace << "seed " << seed << ", fixed " << fixed << ", hidden";
        for (int h : hidden) trace << ' ' << h;
        for (const auto& r : rows)
            trace << "\n  " << r[0] << '>' << r[1] << ' ' << r[2] << '/' << r[3] << '/' << r[4];
        SCOPED_TRACE(trace.str());

        Profile p(rows, fixed, hidden);
        const SurveyObject& o = p.ws.store.object(1);
        const ObjectModel& om = p.m.object(1);
        if (o.shotstatus.find('2') == std::string::npos) continue;
        const std::string& status = o.shotstatus;
        hiddenStarts += status.find_first_not_of('0') != status.find('2');
        int pieces = 0;
        const std::vector<double> expected = PlainUnfolding(rows, status, om.preklop, fixed, &pieces);
        piecesApart += pieces > 1;
        const std::vector<double> unfolded = Ends(om, n);
        ASSERT_EQ(unfolded.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(unfolded[i], expected[i], 1e-9)
                << "shot " << i / 6 + 1 << (i % 6 < 3 ? " from" : " to") << "-end";
        // F9 again changes nothing.
        UnfoldExtendedProfile(p.ws, p.m, true);
        ASSERT_EQ(Ends(om, n), unfolded);
    }
    // The surveys hold what the rule is about.
    EXPECT_GT(hiddenStarts, 60);
    EXPECT_GT(piecesApart, 60);
}

// The loop that gave it away: a>b hidden, b>c and c>a closing the loop at a, c>d; fixed a. The walk
// starts at b>c (b at 0, c 10 ahead, every flip by its azimuth), reaches a>b back from b, c>a and c>d
// forward from c; then a, 10 behind b, is moved to the origin.
TEST(ExtendedUnconnected, AHiddenFirstShotInALoopUnfoldsFromTheFirstDrawnShot) {
    const Rows loop = {{"a", "b", "10", "0", "0"},
                       {"b", "c", "10", "120", "0"},
                       {"c", "a", "12", "250", "0"},
                       {"c", "d", "5", "90", "0"}};
    Profile p(loop, "a", {1});
    ASSERT_EQ(p.ws.store.object(1).shotstatus, "1222");
    ASSERT_EQ(p.m.object(1).preklop, (std::vector<double>{0, kFlipRight, kFlipRight, kFlipLeft, kFlipRight}));
    const std::vector<double> expected = {0,  0, 0, 10, 0, 0,  // a>b
                                          10, 0, 0, 20, 0, 0,  // b>c
                                          20, 0, 0, 8,  0, 0,  // c>a, 12 to the left
                                          20, 0, 0, 25, 0, 0}; // c>d
    const std::vector<double> unfolded = Ends(p.m.object(1), 4);
    ASSERT_EQ(unfolded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(unfolded[i], expected[i], 1e-9) << i;
}

TEST(ExtendedUnconnected, RowsAboveAPieceApartLeaveItAsAFreshProfileOfTheSurvey) {
    Rows inserted = kTwoPieces;
    inserted.insert(inserted.begin() + 2, {"C", "D", "7", "200", "10"});
    Profile p(kTwoPieces, "C");
    UnfoldExtendedProfile(p.ws, p.m, true);
    // A row inserted above the piece, then taken out again, each followed by the profile's reload.
    p.Fill(inserted);
    LoadExtendedProfile(p.ws, p.m);
    UnfoldExtendedProfile(p.ws, p.m, true);
    EXPECT_EQ(p.Unfolded(), Profile(inserted, "C").Unfolded());
    p.Fill(kTwoPieces);
    LoadExtendedProfile(p.ws, p.m);
    UnfoldExtendedProfile(p.ws, p.m, true);
    EXPECT_EQ(p.Unfolded(), Profile(kTwoPieces, "C").Unfolded());
}

} // namespace
} // namespace vl::extended
