// Vertical and near-vertical shots through the corrections that derive a shot's texts from its ends:
// no correction writes an inclination the computation then refuses, the shafts stay "90" and "-90",
// and the next ordinary computation places every shot just as the correction left it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "correction_fixture.h"

namespace vl::testing {
namespace {

// Two shafts, one down (shot 2) and one up (shot 5), between ordinary shots.
const std::vector<Row> kShafts = {{"A", "B", "10", "30", "-5"}, {"B", "C", "25", "0", "-90"},
                                  {"C", "D", "8", "120", "0"},  {"D", "E", "6", "200", "10"},
                                  {"E", "F", "12", "0", "90"},  {"F", "G", "5", "45", "0"}};

struct Ends {
    Vec3 from, to;
};

std::vector<Ends> EndsOf(CorrectionBench& b) {
    std::vector<Ends> out;
    for (int k = 1; k <= b.obj().shotcount(); ++k) out.push_back({b.End(k), b.End(-k)});
    return out;
}

// Every inclination text reads within -90..90 and every azimuth within -360..360; the next ordinary
// computation (with its validation) says nothing, leaves no shot out, and places the whole object
// exactly as the correction's own recompute left it.
void ExpectComputesAsLeft(CorrectionBench& b, const std::string& what) {
    SurveyObject& o = b.obj();
    for (int k = 1; k <= o.shotcount(); ++k) {
        const double inclination = text::NumericValue(o.shot(k).shotinclination);
        EXPECT_TRUE(inclination >= -90 && inclination <= 90)
            << what << " shot " << k << ": " << o.shot(k).shotinclination;
        const double azimuth = text::NumericValue(o.shot(k).shotazimuth);
        EXPECT_TRUE(azimuth >= -360 && azimuth <= 360)
            << what << " shot " << k << ": " << o.shot(k).shotazimuth;
    }
    const ObjectSnapshot corrected = Snapshot(o);
    const int shown = b.Messages();
    b.ws.store.currentobject = 1;
    ComputeObject(b.ws);
    EXPECT_EQ(b.Messages(), shown) << what << ": " << b.LastMessage();
    EXPECT_EQ(o.shotstatus.substr(0, static_cast<std::size_t>(o.shotcount())).find('0'), std::string::npos)
        << what << ": " << o.shotstatus;
    EXPECT_TRUE(corrected == Snapshot(o)) << what;
}

// Shots whose texts were exactly "90" or "-90" before still have them (but shot `except`).
void ExpectShaftsKept(const std::vector<std::string>& before, const SurveyObject& o, const std::string& what,
                      int except = 0) {
    for (int k = 1; k <= o.shotcount(); ++k) {
        const std::string& was = before[static_cast<std::size_t>(k - 1)];
        if ((was == "90" || was == "-90") && k != except) {
            EXPECT_EQ(o.shot(k).shotinclination, was) << what << " shot " << k;
        }
    }
}

std::vector<std::string> Inclinations(const SurveyObject& o) {
    std::vector<std::string> out;
    for (int k = 1; k <= o.shotcount(); ++k) out.push_back(o.shot(k).shotinclination);
    return out;
}

// The stretch keeps the plan and multiplies every height (relative to the fixed station) by |f|.
void ExpectStretched(CorrectionBench& b, const std::vector<Ends>& before, double f, const std::string& what) {
    const std::vector<Ends> after = EndsOf(b);
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (const auto& [was, is] :
             {std::pair{before[i].from, after[i].from}, std::pair{before[i].to, after[i].to}}) {
            const double tolerance = 1e-9 * (1 + std::fabs(was.x) + std::fabs(was.z) + std::fabs(f * was.y));
            EXPECT_NEAR(is.x, was.x, tolerance) << what << " shot " << i + 1;
            EXPECT_NEAR(is.z, was.z, tolerance) << what << " shot " << i + 1;
            EXPECT_NEAR(is.y, std::fabs(f) * was.y, tolerance) << what << " shot " << i + 1;
        }
    }
}

TEST(VerticalShots, StretchOfTheShaftSurvey) {
    for (const char* factor : {"0.1", "0.5", "2", "3.7", "5", "-2", "0.01", "40", "0"}) {
        SCOPED_TRACE(factor);
        CorrectionBench b;
        b.AddObject(kShafts, "0");
        ASSERT_EQ(b.Messages(), 0);
        const std::vector<Ends> before = EndsOf(b);
        b.ws.correction.ko3 = factor;
        ASSERT_EQ(b.Apply("objektrazteg"), CorrectionOutcome::kApplied);
        EXPECT_EQ(b.obj().shot(2).shotinclination, "-90");
        EXPECT_EQ(b.obj().shot(5).shotinclination, "90");
        const double f = text::NumericValue(factor);
        EXPECT_EQ(b.obj().shot(2).shotlength,
                  text::PlainNumber(std::fabs(f * (before[1].from.y - before[1].to.y))));
        ExpectStretched(b, before, f, factor);
        ExpectComputesAsLeft(b, factor);
    }
}

// Rows of one object: a lead shot of `lead` metres (far from the fixed station, the coordinates carry
// fewer decimals), then shots of the inclination `inclination` in every listed direction and length,
// each followed by a level shot.
std::vector<Row> SteepRows(const char* inclination, const char* lead) {
    std::vector<Row> rows = {{"P0", "P1", lead, "21", "-3"}};
    int n = 1;
    for (const char* azimuth : {"0", "45", "123.4", "270", "360"}) {
        for (const char* length : {"0.3", "7", "25", "333"}) {
            const std::string a = "P" + std::to_string(n), b = "P" + std::to_string(n + 1),
                              c = "P" + std::to_string(n + 2);
            rows.push_back({a, b, length, azimuth, inclination});
            rows.push_back({b, c, "4.25", "77", "0"});
            n += 2;
        }
    }
    return rows;
}

TEST(VerticalShots, StretchSweepOfVerticalAndNearVerticalShots) {
    for (const char* inclination : {"90", "-90", "89.9999999999999", "-89.9999999999999", "89.99999999999",
                                    "-89.999999999", "89.9", "-89.5"}) {
        for (const char* lead : {"13.7", "1500"}) {
            for (int tenths = 1; tenths <= 50; ++tenths) {
                const std::string factor = text::PlainNumber(tenths / 10.0);
                const std::string what = std::string(inclination) + " after " + lead + " m, factor " + factor;
                CorrectionBench b;
                b.AddObject(SteepRows(inclination, lead), "0");
                ASSERT_EQ(b.Messages(), 0) << what;
                const std::vector<Ends> before = EndsOf(b);
                const std::vector<std::string> texts = Inclinations(b.obj());
                b.ws.correction.ko3 = factor;
                ASSERT_EQ(b.Apply("objektrazteg"), CorrectionOutcome::kApplied) << what;
                ExpectShaftsKept(texts, b.obj(), what);
                ExpectStretched(b, before, tenths / 10.0, what);
                ExpectComputesAsLeft(b, what);
                if (HasFailure()) return;
            }
        }
    }
}

// The corrections that derive every moved shot from its new ends: a shaft whose ends stay above one
// another keeps "90" or "-90", whatever else the correction does to it.
TEST(VerticalShots, PointCorrectionsKeepShaftsVertical) {
    struct Case {
        const char* what;
        const char* station;
        Vec3 move; // from the station's place
        const char* lead;
        bool typedAside = false; // the goal's text holds the station's plan place only roughly
    } cases[] = {
        // A shaft much longer than before: its ends' lean, left as it was, counts for less.
        {"C straight down", "C", {0, -3, 0}, nullptr}, // the lower end of the down shaft
        {"C far down", "C", {0, -100, 0}, nullptr},
        {"F straight up", "F", {0, 7.5, 0}, nullptr}, // the upper end of the up shaft
        {"F far up", "F", {0, 60, 0}, nullptr},
        // Much shorter: the lean its ends had as a longer shaft is still no lean.
        {"C up", "C", {0, 20, 0}, nullptr},
        {"F down", "F", {0, -10, 0}, nullptr},
        {"D aside", "D", {1.25, 0.5, -2}, nullptr}, // both shafts only re-derived
        {"G far", "G", {-40, 3, 12}, nullptr},
        // Far from the fixed station the typed goal's 15 digits hold C's plan place only to about
        // 1e-11 m: the down shaft may lean by that much, the up shaft stays a shaft.
        {"C down, far away", "C", {0, -3, 0}, "1500", true},
        {"D aside, far away", "D", {1.25, 0.5, -2}, "2750.5"},
    };
    for (const Case& c : cases) {
        for (const char* percent : {"100", "50", "37"}) {
            const std::string what = std::string(c.what) + " " + percent;
            CorrectionBench b;
            std::vector<Row> rows = kShafts;
            if (c.lead) rows.insert(rows.begin(), {"Z", "A", c.lead, "300", "2"});
            b.AddObject(rows, "0");
            const std::vector<std::string> texts = Inclinations(b.obj());
            // The station's place: an end of the first shot that names it.
            int w = 0;
            for (int k = b.obj().shotcount(); k >= 1; --k) {
                if (b.obj().shot(k).shotfrom == c.station) w = k;
                if (b.obj().shot(k).shotto == c.station) w = -k;
            }
            ASSERT_NE(w, 0) << what;
            const Vec3 goal = b.End(w) + c.move;
            PointDialogData& korek = b.ws.correction.korek;
            korek.tocka = c.station;
            korek.nova[0] = text::PlainNumber(goal.x);
            korek.nova[1] = text::PlainNumber(goal.z);
            korek.nova[2] = text::PlainNumber(goal.y);
            b.ws.correction.mnuprocent = percent;
            ASSERT_EQ(b.Apply("novakoordinata"), CorrectionOutcome::kApplied) << what;
            // The shaft whose lower end was typed: down still, within the goal's rounding.
            const int typed = c.typedAside ? -w : 0;
            ExpectShaftsKept(texts, b.obj(), what, typed);
            if (typed) {
                EXPECT_LT(text::NumericValue(b.obj().shot(typed).shotinclination), -89.9999999999) << what;
            }
            ExpectComputesAsLeft(b, what);
        }
    }
}

TEST(VerticalShots, LoopClosingKeepsShaftsVertical) {
    // A ring of two shafts and two level shots whose down shaft is 0.3 m too long: the misclosure is
    // vertical, and the shafts that take shares of it stay shafts.
    const std::vector<Row> ring = {{"P", "Q", "10", "0", "90"},
                                   {"Q", "R", "10", "90", "0"},
                                   {"R", "S", "10.3", "0", "-90"},
                                   {"S", "P", "10", "270", "0"}};
    for (const char* word : {"zankaenakomerno", "zankadolzine", "zankakoti"}) {
        for (const char* percent : {"100", "50"}) {
            for (const char* lead : {"", "1500"}) {
                const std::string what = std::string(word) + " " + percent + " " + lead;
                CorrectionBench b;
                std::vector<Row> rows = ring;
                if (*lead) rows.insert(rows.begin(), {"Z", "P", lead, "300", "2"});
                b.AddObject(rows, "0");
                const std::vector<std::string> texts = Inclinations(b.obj());
                ASSERT_TRUE(b.SelectRingLoop(*lead ? 2 : 1, 4)) << what;
                b.ws.correction.mnuprocent = percent;
                ASSERT_EQ(b.Apply(word), CorrectionOutcome::kApplied) << what;
                ExpectShaftsKept(texts, b.obj(), what);
                ExpectComputesAsLeft(b, what);
            }
        }
    }
}

TEST(VerticalShots, SectionDeformationKeepsShaftsVertical) {
    // A shaft up from the fixed station and a level shot to P; the target lies above P, so the
    // shaft's share is vertical (100 m: the shaft grows to 60 m but for the angle weighting, which
    // leaves a shaft along the displacement as it is).
    for (const char* word : {"poligonenakomerno", "poligondolzine", "poligonkoti"}) {
        for (double above : {0.5, 100.0}) {
            SCOPED_TRACE(std::string(word) + " " + text::PlainNumber(above));
            CorrectionBench b;
            b.AddObject({{"F", "Q", "10", "0", "90"}, {"Q", "P", "10", "90", "0"}});
            const Vec3 g = b.End(-2) + Vec3{0, above, 0};
            b.AddObject({{"G", "H", "1", "0", "0"}});
            b.obj(2).fixx = text::PlainNumber(g.x);
            b.obj(2).fixy = text::PlainNumber(g.y);
            b.obj(2).fixz = text::PlainNumber(g.z);
            CorrectionSelection& sel = b.ws.correction;
            sel.repq = 1, sel.repw = -2, sel.glavaq = 2, sel.glavaw = 1;
            sel.izbrane = "11";
            sel.chainpaths = {{{{2, false}, {1, false}}, ChainEnd::kStationary}};
            sel.chainOrder = {0};
            ASSERT_EQ(b.Apply(word), CorrectionOutcome::kApplied);
            EXPECT_EQ(b.obj().shot(1).shotinclination, "90");
            ExpectComputesAsLeft(b, word);
        }
    }
}

} // namespace
} // namespace vl::testing
