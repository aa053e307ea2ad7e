// A piece of the survey that no tie joins to the rest is unfolded as the computation places it: from
// its own first valid shot, whatever the profile held before. So the same survey unfolds the same
// however often the profile is unfolded again (each F9 does), after rows above the piece come and go,
// and in a profile loaded afresh from a file of the survey.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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
    // `hidden`: a shot hidden by its switch (drawn nowhere, still placed).
    Profile(const Rows& rows, const std::string& fixed, int hidden = 0) : hidden(hidden) {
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
            if (static_cast<int>(i) + 1 == hidden) s.shotswitches[1] = 1;
        }
        ComputeObject(ws);
    }
    int hidden = 0;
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

// A hidden shot is placed where it lies when drawn: the walk starts at the computation's first valid
// shot, so a hidden first shot moves neither piece.
TEST(ExtendedUnconnected, AHiddenFirstShotMovesNoPiece) {
    for (const char* fixed : {"X", "Z", "B"}) {
        for (int hidden : {1, 3}) {
            SCOPED_TRACE(std::string(fixed) + " hidden " + std::to_string(hidden));
            Profile p(kTwoPieces, fixed, hidden);
            ASSERT_EQ(p.ws.store.object(1).shotstatus[static_cast<std::size_t>(hidden) - 1], '1');
            EXPECT_EQ(p.Unfolded(), Profile(kTwoPieces, fixed).Unfolded());
        }
    }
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
