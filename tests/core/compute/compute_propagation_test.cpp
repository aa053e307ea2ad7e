// Coordinate propagation, its report, the shift to the fixed station and tie evaluation.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "core/model/ties.h"
#include "support/object_snapshot.h"

namespace vl {
namespace {

using testing::ComputeFixture;
using testing::ShotRow;

// The shot step as the computation defines it, written out independently.
struct Step {
    double x, y, z;
};
Step Forward(double l, double a, double i, double d) {
    double v = (kComputePi * i) / 180, h = (kComputePi * ((90 - a) - d)) / 180;
    return {(l * std::cos(v)) * std::cos(h), l * std::sin(v), (l * std::cos(v)) * std::sin(h)};
}
Step Reverse(double l, double a, double i, double d) {
    double v = (kComputePi * (-i)) / 180, h = (kComputePi * ((270 - a) - d)) / 180;
    return {(l * std::cos(v)) * std::cos(h), l * std::sin(v), (l * std::cos(v)) * std::sin(h)};
}

TEST(ComputePropagation, SeedShotDirections) {
    struct Case {
        const char *az, *inc;
        double decl;
        double x, y, z;
    } cases[] = {
        {"90", "0", 0, 10, 0, 0},
        {"0", "0", 0, 0, 0, 10},
        {"180", "0", 0, 0, 0, -10},
        {"270", "0", 0, -10, 0, 0},
        {"0", "90", 0, 0, 10, 0},
        {"0", "-90", 0, 0, -10, 0},
        {"0", "0", 10, 10 * std::sin(10 * M_PI / 180), 0, 10 * std::cos(10 * M_PI / 180)},
        {"0", "0", -10, -10 * std::sin(10 * M_PI / 180), 0, 10 * std::cos(10 * M_PI / 180)},
        {"45", "30", 0, 10 * std::cos(M_PI / 6) * std::sqrt(0.5), 5,
         10 * std::cos(M_PI / 6) * std::sqrt(0.5)},
    };
    for (const auto& c : cases) {
        ComputeFixture f;
        f.SetShots({{"A", "B", "10", c.az, c.inc}});
        f.obj().declination = c.decl;
        f.Compute();
        const Shot& s = f.shot(1);
        EXPECT_EQ(s.endx1, 0);
        EXPECT_EQ(s.endy1, 0);
        EXPECT_EQ(s.endz1, 0);
        EXPECT_NEAR(s.endx2, c.x, 1e-12) << c.az << " " << c.inc << " " << c.decl;
        EXPECT_NEAR(s.endy2, c.y, 1e-12);
        EXPECT_NEAR(s.endz2, c.z, 1e-12);
    }
}

TEST(ComputePropagation, DeclinationBeyondTheSurveyRangeCountsAsZero) {
    // Turning a huge declination into radians overflows; the readers refuse such a value, and a
    // declination from elsewhere leaves no coordinate that is not finite.
    const std::vector<ShotRow> rows = {
        {"A", "B", "10", "45", "10"}, {"B", "C", "5", "300", "-20"}, {"C", "A", "12", "170", "5"}};
    ComputeFixture plain;
    plain.SetShots(rows);
    plain.Compute();
    for (double d : {1e308, -1e308, 1e13, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        ComputeFixture f;
        f.SetShots(rows);
        f.obj().declination = d;
        f.Compute();
        for (int k = 1; k <= 3; ++k) {
            const Shot &s = f.shot(k), &p = plain.shot(k);
            EXPECT_EQ(s.endx1, p.endx1) << d << " " << k;
            EXPECT_EQ(s.endy1, p.endy1) << d << " " << k;
            EXPECT_EQ(s.endz1, p.endz1) << d << " " << k;
            EXPECT_EQ(s.endx2, p.endx2) << d << " " << k;
            EXPECT_EQ(s.endy2, p.endy2) << d << " " << k;
            EXPECT_EQ(s.endz2, p.endz2) << d << " " << k;
        }
    }
}

TEST(ComputePropagation, RunWithoutValidationLeavesEveryCoordinateFinite) {
    // A run that keeps the statuses skips the validation: readings beyond the survey range count as 0.
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "45", "10"}, {"B", "C", "5", "300", "-20"}});
    f.Compute();
    f.shot(2).shotlength = "1e308";
    f.shot(2).shotazimuth = "1e308";
    f.shot(2).shotinclination = "-1e308";
    f.Compute({.keepStatuses = true});
    for (int k = 1; k <= 2; ++k)
        for (double v : {f.shot(k).endx1, f.shot(k).endy1, f.shot(k).endz1, f.shot(k).endx2, f.shot(k).endy2,
                         f.shot(k).endz2})
            EXPECT_TRUE(std::isfinite(v)) << k;
    EXPECT_EQ(f.shot(2).endx2, f.shot(2).endx1);
}

TEST(ComputePropagation, PiIsTheProgramsValue) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "0", "0"}});
    f.Compute();
    // cos of the program's pi/2 is about 1.6e-15, not 0 and not cos(M_PI/2) = 6.1e-17.
    EXPECT_EQ(f.shot(1).endx2, 10 * std::cos(kComputePi * 90 / 180));
    EXPECT_GT(f.shot(1).endx2, 1.5e-14);
    EXPECT_LT(f.shot(1).endx2, 1.7e-14);
}

TEST(ComputePropagation, ReachedThroughToEndUsesTheReverseStep) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "12.3", "33.3", "-12"}, {"C", "B", "7.7", "101", "21"}});
    f.obj().declination = 2.5;
    f.Compute();
    const Shot& s1 = f.shot(1);
    const Shot& s2 = f.shot(2);
    Step fwd = Forward(12.3, 33.3, -12, 2.5);
    EXPECT_EQ(s1.endx2, fwd.x);
    EXPECT_EQ(s1.endz2, fwd.z);
    EXPECT_EQ(s2.endx2, s1.endx2);
    EXPECT_EQ(s2.endy2, s1.endy2);
    EXPECT_EQ(s2.endz2, s1.endz2);
    Step rev = Reverse(7.7, 101, 21, 2.5);
    EXPECT_EQ(s2.endx1, s1.endx2 + rev.x);
    EXPECT_EQ(s2.endy1, s1.endy2 + rev.y);
    EXPECT_EQ(s2.endz1, s1.endz2 + rev.z);
}

TEST(ComputePropagation, BreadthFirstDecidesWhereALoopMisses) {
    // Square loop A-B-C-D-A that does not close: D is reached from A (shot 4 backwards) and from C.
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "0", "0"},
                {"B", "C", "10", "90", "0"},
                {"C", "D", "10", "180", "0"},
                {"D", "A", "10.5", "270", "0"}});
    f.Compute();
    // Shot 4 is reached from shot 1 (common station A) before shot 3 is, so the miss is at D.
    EXPECT_EQ(f.shot(4).endx2, 0);
    EXPECT_EQ(f.shot(4).endz2, 0);
    EXPECT_EQ(TieList(f.obj(), 3)[1].status1, 'b');
    EXPECT_EQ(f.obj().ukrep, "_D\\\\");
    // Moving the fixed station shifts the result but not the place of the miss.
    f.obj().fixt = "C";
    f.Compute();
    EXPECT_EQ(f.shot(3).endx1, 0);
    EXPECT_EQ(f.shot(3).endz1, 0);
    EXPECT_EQ(f.obj().fixshot, -2);
    EXPECT_EQ(f.obj().ukrep, "_D\\\\");
}

TEST(ComputePropagation, FixedStationAsToStationGivesNegativeFixshot) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "90", "0"}, {"B", "C", "5", "0", "10"}});
    f.obj().fixt = "C";
    f.Compute();
    EXPECT_EQ(f.obj().fixshot, -2);
    EXPECT_EQ(f.shot(2).endx2, 0);
    EXPECT_EQ(f.shot(2).endy2, 0);
    EXPECT_EQ(f.shot(2).endz2, 0);
    EXPECT_NEAR(f.shot(1).endx1, -10, 1e-12);
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(ComputePropagation, UnconnectedShotsArePlacedFromTheirOwnFirstShot) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "0", "0"},
                {"Q", "R", "", "0", "0"},
                {"X", "Y", "1", "90", "0"},
                {"Y", "Z", "1", "0", "0"}});
    // Whatever they held before the computation says nothing of them.
    f.shot(3).endx1 = 7, f.shot(3).endx2 = 8;
    f.shot(4).endz2 = -3;
    f.Compute();
    const Step east = Forward(1, 90, 0, 0), north = Forward(1, 0, 0, 0);
    EXPECT_EQ((std::array{f.shot(3).endx1, f.shot(3).endy1, f.shot(3).endz1}), (std::array{0.0, 0.0, 0.0}));
    EXPECT_EQ((std::array{f.shot(3).endx2, f.shot(3).endy2, f.shot(3).endz2}), (std::array{east.x, east.y, east.z}));
    EXPECT_EQ((std::array{f.shot(4).endx2, f.shot(4).endy2, f.shot(4).endz2}),
              (std::array{east.x + north.x, east.y + north.y, east.z + north.z}));
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].text, "Vizura 3 ni povezana!\r\n");
    EXPECT_EQ(f.prompter.shown[0].title, "Jama - Pozor !");
}

// The object as a computation leaves it: the project file's text, every shot's ends to the bit, its
// draw flags and tie list with the statuses, the fixed shot and the height range.
std::string Whole(const SurveyObject& o) {
    std::string s = testing::ProjectText(o);
    auto bits = [&](double v) { testing::AppendBits(s, v); };
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& sh = o.shot(k);
        for (double v : {sh.endx1, sh.endy1, sh.endz1, sh.endx2, sh.endy2, sh.endz2}) bits(v);
        s += static_cast<char>(sh.drawflags);
        for (const TieEntry& e : TieList(o, k))
            s += std::to_string(e.other) + e.thisEnd + e.otherEnd + e.status1 + e.status2;
        s += '\n';
    }
    for (double v : {o.glomin, o.glomax}) bits(v);
    return s + std::to_string(o.fixshot) + o.shotstatus;
}

// A piece of the survey the walk does not reach (no tie to the first shot's piece) is walked from its
// own first shot as the first piece is: its places follow from the survey's data alone, whatever the
// shots held before, whatever rows stood above it, however often the object is computed; its fixed
// station, misclosure moves and manual placements act on it as on any piece.
TEST(ComputePropagation, APieceTheWalkDoesNotReachIsPlacedFromItsOwnShots) {
    // The rectangle whose walk meets itself at E, 0.4 apart.
    const std::vector<ShotRow> rectangle = {{"A", "B", "10", "0", "0"},   {"B", "C", "10", "0", "0"},
                                            {"C", "D", "10", "90", "0"},  {"D", "E", "10", "180", "0"},
                                            {"E", "F", "10", "180", "0"}, {"F", "A", "10.4", "270", "0"}};
    const std::vector<ShotRow> walked = {{"P", "Q", "10", "0", "0"}, {"Q", "R", "10", "90", "-30"}};
    struct Case {
        const char* name;
        std::string fixt, ukrep;
    } cases[] = {
        {"fixed station in the walked piece", "Q", ""},
        {"fixed station in the piece apart", "D", ""},
        {"misclosure move in the piece apart", "A", "_E\\-\\C"},
        {"manual placement in the piece apart", "A", "{E×F|D×E}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = [&](ComputeFixture& f, const std::vector<ShotRow>& rows) {
            f.SetShots(rows);
            f.obj().fixt = c.fixt;
            f.obj().fixx = f.obj().fixy = f.obj().fixz = "100";
            f.obj().ukrep = c.ukrep;
        };
        std::vector<ShotRow> rows = walked;
        rows.insert(rows.end(), rectangle.begin(), rectangle.end());
        ComputeFixture fresh;
        object(fresh, rows);
        fresh.Compute();
        const std::string expected = Whole(fresh.obj());

        // The rectangle alone: the piece apart has its shape, misclosure moves and placements.
        ComputeFixture alone;
        object(alone, rectangle);
        alone.obj().fixt = "A";
        alone.Compute();
        const Shot& seed = fresh.shot(3);
        for (int k = 1; k <= alone.obj().shotcount(); ++k) {
            const Shot& was = alone.shot(k);
            const Shot& s = fresh.shot(k + 2);
            const double got[6] = {s.endx1 - seed.endx1, s.endy1 - seed.endy1, s.endz1 - seed.endz1,
                                   s.endx2 - seed.endx1, s.endy2 - seed.endy1, s.endz2 - seed.endz1};
            const double want[6] = {was.endx1, was.endy1, was.endz1, was.endx2, was.endy2, was.endz2};
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "shot " << k + 2 << " value " << i;
        }
        // The fixed station stands at the origin, in whichever piece it lies.
        for (int k = 1; k <= fresh.obj().shotcount(); ++k) {
            const Shot& s = fresh.shot(k);
            if (s.shotfrom == c.fixt) {
                EXPECT_NEAR(std::hypot(s.endx1, s.endy1, s.endz1), 0, 1e-9) << k;
            }
            if (s.shotto == c.fixt) {
                EXPECT_NEAR(std::hypot(s.endx2, s.endy2, s.endz2), 0, 1e-9) << k;
            }
        }

        // Ends held before (a session's earlier places, or none after a load), computed again and again.
        ComputeFixture held;
        object(held, rows);
        for (int k = 1; k <= held.obj().shotcount(); ++k) {
            Shot& s = held.shot(k);
            s.endx1 = 3 * k, s.endy1 = -k, s.endz1 = 7, s.endx2 = 2, s.endy2 = k, s.endz2 = -5 * k;
        }
        for (int run = 0; run < 3; ++run) {
            held.Compute();
            EXPECT_EQ(Whole(held.obj()), expected) << "run " << run;
        }

        // A row inserted above the piece, computed, and deleted again.
        for (const std::ptrdiff_t at : {0, 1, 2}) {
            ComputeFixture shifted;
            std::vector<ShotRow> more = rows;
            more.insert(more.begin() + at, ShotRow{"S", "T", "4", "10", "5"});
            object(shifted, more);
            shifted.Compute();
            shifted.SetShots(rows);
            shifted.Compute();
            EXPECT_EQ(Whole(shifted.obj()), expected) << "row at " << at;
        }
    }
}

// A piece cut off by a mistyped tie name keeps the misclosure entry the user gave one of its stations,
// though its own walk meets the loop elsewhere, and once the name is mended the object is the one
// never cut off.
TEST(ComputePropagation, APieceApartKeepsItsMisclosureEntriesUntilItIsTiedAgain) {
    const std::vector<ShotRow> rows = {{"P", "Q", "10", "0", "0"},   {"Q", "A", "10", "90", "-30"},
                                       {"A", "B", "10", "0", "0"},   {"B", "C", "10", "0", "0"},
                                       {"C", "D", "10", "90", "0"},  {"D", "E", "10", "180", "0"},
                                       {"E", "F", "10", "180", "0"}, {"F", "A", "10.4", "270", "0"}};
    const std::string measures = "_D\\-\\C";
    ComputeFixture tied;
    tied.SetShots(rows);
    tied.obj().ukrep = measures;
    tied.Compute();
    ASSERT_EQ(tied.obj().ukrep, measures) << "D must misclose in the piece tied";

    ComputeFixture f;
    f.SetShots(rows);
    f.shot(2).shotto = "Ax";
    f.obj().ukrep = measures;
    // Walked from its own first shot, the cut-off rectangle meets itself at E rather than at D.
    const std::string cut = measures + "_E\\\\";
    f.Compute();
    EXPECT_EQ(f.obj().ukrep, cut);
    f.Compute();
    EXPECT_EQ(f.obj().ukrep, cut);
    f.shot(2).shotto = "A";
    f.Compute();
    EXPECT_EQ(Whole(f.obj()), Whole(tied.obj()));
}

TEST(ComputePropagation, ReportTexts) {
    struct Case {
        const char* name;
        std::vector<ShotRow> rows;
        std::string fixt;
        std::string text; // "" for no box
    } cases[] = {
        {"clean", {{"A", "B", "1", "0", "0"}, {"B", "C", "1", "0", "0"}}, "B", ""},
        {"missing_fixed", {{"A", "B", "1", "0", "0"}}, "Z", "Fiksna točka Z ne obstaja!\r\n"},
        {"fixed_on_left_out_shot_only",
         {{"A", "B", "1", "0", "0"}, {"B", "Z", "", "0", "0"}},
         "Z",
         "Fiksna točka Z ne obstaja!\r\n"},
        {"all_three",
         {{"A", "B", "-1", "0", "0"}, {"B", "C", "1", "0", "0"}, {"X", "Y", "1", "0", "0"}},
         "Z",
         "Vizura 3 ni povezana!\r\n\r\nDolžina vizure 1 je negativna !!!\r\n\r\nFiksna točka Z ne obstaja!"},
        {"validation_and_unconnected",
         {{"A", "B", "-1", "0", "0"}, {"X", "Y", "1", "0", "0"}},
         "A",
         "Vizura 2 ni povezana!\r\n\r\nDolžina vizure 1 je negativna !!!\r\n"},
    };
    for (const auto& c : cases) {
        ComputeFixture f;
        f.SetShots(c.rows);
        f.obj().fixt = c.fixt;
        f.Compute();
        if (c.text.empty()) {
            EXPECT_TRUE(f.prompter.shown.empty()) << c.name;
        } else {
            ASSERT_EQ(f.prompter.shown.size(), 1u) << c.name;
            EXPECT_EQ(f.prompter.shown[0].text, c.text) << c.name;
        }
    }
}

TEST(ComputePropagation, MissingFixedStationKeepsFixshotAndDoesNotShift) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "90", "0"}, {"B", "C", "10", "90", "0"}});
    f.obj().fixt = "B";
    f.Compute();
    EXPECT_EQ(f.obj().fixshot, -1);
    f.obj().fixt = "nowhere";
    f.Compute();
    EXPECT_EQ(f.obj().fixshot, -1);
    EXPECT_EQ(f.shot(1).endx1, 0); // relative to the start of the propagation
}

TEST(ComputePropagation, KeepStatusesSkipsValidationButRecomputes) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "90", "0"}, {"B", "C", "10", "90", "0"}, {"C", "D", "10", "90", "0"}});
    f.Compute();
    std::string statuses = f.obj().shotstatus;
    f.shot(2).shotazimuth = "400"; // would be left out by a normal run
    f.shot(3).shotlength = "20";
    f.shot(3).shotswitches = ""; // not padded in this run
    f.prompter.shown.clear();
    f.Compute(ComputeOptions{true});
    EXPECT_EQ(f.obj().shotstatus, statuses);
    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(f.shot(3).shotswitches, "");
    EXPECT_NEAR(f.shot(3).endx2, 10 + 10 * std::cos(kComputePi * -310 / 180) + 20, 1e-9);
    EXPECT_EQ(TieList(f.obj(), 3).size(), 1u);
    EXPECT_EQ(TieList(f.obj(), 3)[0].status1, 'a');
    // A normal run afterwards leaves shot 2 out again.
    f.Compute();
    EXPECT_EQ(f.obj().shotstatus, "202");
}

TEST(ComputePropagation, KeepStatusesWithoutValidShotLeavesRowOut) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "", "90", "0"}});
    f.Compute(ComputeOptions{true});
    EXPECT_FALSE(f.obj().drawable);
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(ComputePropagation, TwoRunsGiveTheSameResult) {
    ComputeFixture f;
    f.SetShots({{"1", "2", "5", "10", "3"},
                {"2", "3", "5", "100", "-3"},
                {"3", "1", "5", "250", "0"},
                {"2", "4", "7", "45", "0"},
                {"4", "*", "2", "0", "0"}});
    f.obj().ukrep = "{1×2|2×3}";
    f.Compute();
    SurveyObject first = f.obj();
    f.Compute();
    const SurveyObject& second = f.obj();
    EXPECT_EQ(first.ukrep, second.ukrep);
    EXPECT_EQ(first.shotstatus, second.shotstatus);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(TieList(first, k), TieList(second, k));
        EXPECT_EQ(first.shot(k).endx1, second.shot(k).endx1);
        EXPECT_EQ(first.shot(k).endz2, second.shot(k).endz2);
        EXPECT_EQ(first.shot(k).drawflags, second.shot(k).drawflags);
    }
}

// Tie evaluation: statuses and the order in which misclosure stations are found.
TEST(ComputeTieEvaluation, RepeatedShotWithDifferentReadings) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "0", "0"}, {"A", "B", "10.2", "0", "0"}});
    f.Compute();
    const auto& l1 = TieList(f.obj(), 1);
    ASSERT_EQ(l1.size(), 2u);
    EXPECT_EQ(std::string() + l1[0].status1 + l1[0].status2, "a+");
    EXPECT_EQ(std::string() + l1[1].status1 + l1[1].status2, "b-");
    const auto& l2 = TieList(f.obj(), 2);
    EXPECT_EQ(std::string() + l2[0].status1 + l2[0].status2, "a+");
    EXPECT_EQ(std::string() + l2[1].status1 + l2[1].status2, "b-");
    EXPECT_EQ(f.obj().ukrep, "_B\\\\");
}

TEST(ComputeTieEvaluation, IdenticalRepeatCloses) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "33", "4"}, {"A", "B", "10", "33", "4"}});
    f.Compute();
    for (int k = 1; k <= 2; ++k)
        for (const auto& e : TieList(f.obj(), k)) EXPECT_EQ(std::string() + e.status1 + e.status2, "a+");
    EXPECT_EQ(f.obj().ukrep, "");
}

// Bad input never crashes and never leaves a non-finite coordinate.
TEST(ComputeBadInput, RandomGarbageStaysFinite) {
    unsigned seed = 99;
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % m;
    };
    const char* values[] = {"",    "abc", "1E300", "-1E300", "1e308", "-5",  "nan", "inf", "1e-400", "12.5.3",
                            "  7", "3,5", "+",     "-",      ".",     "1D5", "360", "90",  "-90",    "0"};
    const char* names[] = {"",   "A",    "B",   "C", "*", "1", "2", "05",
                           "_x", "a\\b", "c,d", "{", "}", "|", "×", "A"};
    for (int round = 0; round < 200; ++round) {
        ComputeFixture f;
        std::vector<ShotRow> rows;
        int n = 1 + static_cast<int>(rnd(25));
        for (int i = 0; i < n; ++i)
            rows.push_back(
                {names[rnd(16)], names[rnd(16)], values[rnd(20)], values[rnd(20)], values[rnd(20)]});
        f.SetShots(rows);
        f.obj().fixt = names[rnd(16)];
        f.obj().ukrep = rnd(2) ? "{A×B|B×C}_A\\+\\C_B\\-\\A,C" : "";
        f.Compute();
        for (int k = 1; k <= n; ++k) {
            const Shot& s = f.shot(k);
            for (double v : {s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2})
                ASSERT_TRUE(std::isfinite(v)) << round;
        }
        EXPECT_TRUE(std::isfinite(f.obj().glomin));
        EXPECT_TRUE(std::isfinite(f.obj().glomax));
    }
}

TEST(ComputeBadInput, NonFiniteDeclinationReadsAsZero) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "10", "90", "0"}});
    f.obj().declination = std::nan("");
    f.Compute();
    EXPECT_NEAR(f.shot(1).endx2, 10, 1e-12);
}

TEST(ComputeBadInput, CurrentObjectOutOfRangeDoesNothing) {
    ComputeFixture f;
    f.ws.store.currentobject = 5;
    f.Compute();
    f.ws.store.currentobject = 0;
    f.Compute();
    EXPECT_TRUE(f.prompter.shown.empty());
}

} // namespace
} // namespace vl
