#include "core/compute/coordinate_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/scripted.h"

namespace vl {
namespace {

// The coordinate-entry window's grids as plain tables. The connections grid's columns are shuffled
// through the column map, as a custom table layout leaves them.
class TableGrid : public CoordinateGridSource {
  public:
    // Grid column of each logical field 1..12 (index 0 unused); column 0 is the grid's row header.
    std::array<int, 13> red{0, 3, 1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 2};
    std::vector<std::array<std::string, 13>> rows{1}; // row 0: title row
    std::vector<std::array<std::string, 6>> coords{1};

    int AddRow(const std::string& from, const std::string& to, std::array<std::string, 6> xyz,
               const std::string& switches = "", const std::string& note = "",
               const std::array<std::string, 8>& dims = {}) {
        std::array<std::string, 13> cells{};
        cells[static_cast<std::size_t>(red[kFrom])] = from;
        cells[static_cast<std::size_t>(red[kTo])] = to;
        for (int f = kLeft1; f <= kDown2; ++f)
            cells[static_cast<std::size_t>(red[static_cast<std::size_t>(f)])] =
                dims[static_cast<std::size_t>(f - kLeft1)];
        cells[static_cast<std::size_t>(red[kNote])] = note;
        cells[static_cast<std::size_t>(red[kSwitches])] = switches;
        rows.push_back(cells);
        coords.push_back(xyz);
        return static_cast<int>(rows.size()) - 1;
    }

    int Rows() const override { return static_cast<int>(rows.size()); }
    int Column(int field) const override { return red[static_cast<std::size_t>(field)]; }
    std::string Cell(int row, int column) const override {
        if (row < 0 || row >= Rows() || column < 0 || column >= 13) return {};
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    std::string CoordinateCell(int row, int column) const override {
        if (row < 0 || row >= Rows() || column < 0 || column >= 6) return {};
        return coords[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
};

class CoordinateGridTest : public ::testing::Test {
  protected:
    void SetUp() override { ws.prompter = &prompter; }

    // Makes a new current object sized for the grid, as the dispatcher does before the commit.
    SurveyObject& NewObject(const TableGrid& grid, const std::string& fixt = "", double declination = 0) {
        const int k = ws.store.objectcount() + 1;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), k, "Preserve");
        ws.store.currentobject = k;
        SurveyObject& o = ws.store.object(k);
        o.objectname = "Test";
        o.objectid = "ABCDE";
        o.fixt = fixt;
        o.fixx = o.fixy = o.fixz = "0";
        o.declination = declination;
        o.SetShotCount(grid.Rows() - 1);
        return o;
    }
    SurveyObject& Current() { return ws.store.current(); }

    Workspace ws;
    ScriptedPrompter prompter;
};

std::string T(double v) {
    return text::PlainNumber(v);
}

TEST_F(CoordinateGridTest, DerivedLengthsAndAngles) {
    // Coordinates (east, up, north) of the two stations; the grid holds east, north, up.
    struct Case {
        double x1, y1, z1, x2, y2, z2, declination;
        const char *length, *inclination, *azimuth;
    } cases[] = {
        {0, 0, 0, 1, 1, 1, 0, "1.73205080756888", "35.2643896827547", "45"},
        {0, 0, 0, 3, 0, 4, 0, "5", "0", "36.869897645844"},
        {0, 0, 0, 2, 0, 0, 0, "2", "0", "90"},   // due east
        {0, 0, 0, -2, 0, 0, 0, "2", "0", "270"}, // due west
        {0, 0, 0, 0, 0, 2, 0, "2", "0", "0"},    // due north
        {0, 0, 0, 0, 0, -2, 0, "2", "0", "180"}, // due south
        {0, 0, 0, 0, 5, 0, 0, "5", "90", "0"},
        {0, 0, 0, 0, -5, 0, 0, "5", "-90", "0"},
        {1, 1, 1, 1, 1, 1, 0, "0", "90", "0"}, // both points equal
        {0, 0, 0, 0, 0, 3, 2, "3", "0", "-2"}, // declination 2, due north
        {0, 0, 0, 3, 0, 0, 2, "3", "0", "88"}, // declination 2, due east
        {0, 0, 0, -1, 0, 1, 0, "1.4142135623731", "0", "315"},
    };
    for (const Case& c : cases) {
        TableGrid grid;
        grid.AddRow("A", "B", {T(c.x1), T(c.z1), T(c.y1), T(c.x2), T(c.z2), T(c.y2)});
        NewObject(grid, "A", c.declination);
        ApplyCoordinateGrid(ws, grid);
        const Shot& s = Current().shot(1);
        const std::string what = std::string("case ") + std::to_string(&c - cases);
        EXPECT_EQ(s.shotlength, c.length) << what;
        EXPECT_EQ(s.shotinclination, c.inclination) << what;
        EXPECT_EQ(s.shotazimuth, c.azimuth) << what;
    }
}

TEST_F(CoordinateGridTest, AzimuthOutsideTheValidRangeIsBroughtBackByATurn) {
    // Declination -5 (west): a leg at true bearing 358 would be stored as 363, which the validation
    // refuses; it is stored as 3 and the computation still places the to-station where it was.
    const double bearing = 358 * 3.14159265358979 / 180;
    const double x = 10 * std::sin(bearing), z = 10 * std::cos(bearing);
    TableGrid grid;
    grid.AddRow("A", "B", {"0", "0", "0", T(x), T(z), "1"});
    NewObject(grid, "A", -5);
    ApplyCoordinateGrid(ws, grid);
    const Shot& s = Current().shot(1);
    EXPECT_NEAR(text::NumericValue(s.shotazimuth), 3, 1e-9);
    EXPECT_EQ(Current().shotstatus, "2");
    EXPECT_NEAR(s.endx2, x, 1e-9);
    EXPECT_NEAR(s.endz2, z, 1e-9);
    EXPECT_NEAR(s.endy2, 1, 1e-9);
}

TEST_F(CoordinateGridTest, CopiesEveryCellThroughTheColumnMap) {
    TableGrid grid;
    grid.AddRow("A1", "A2", {"0", "0", "0", "1", "0", "0"}, "", "Blato čez vse; \"x\"",
                {"1", "2", "3", "4", "5,5", "6", "abc", "-8"});
    NewObject(grid, "A1");
    ApplyCoordinateGrid(ws, grid);
    const Shot& s = Current().shot(1);
    EXPECT_EQ(s.shotfrom, "A1");
    EXPECT_EQ(s.shotto, "A2");
    EXPECT_EQ(s.left1, "1");
    EXPECT_EQ(s.right1, "2");
    EXPECT_EQ(s.up1, "3");
    EXPECT_EQ(s.down1, "4");
    EXPECT_EQ(s.left2, "5,5");
    EXPECT_EQ(s.right2, "6");
    EXPECT_EQ(s.up2, "abc");
    EXPECT_EQ(s.down2, "-8");
    EXPECT_EQ(s.shotnote, "Blato čez vse; \"x\"");
}

TEST_F(CoordinateGridTest, SwitchCellsAreEncodedAndEmptyCellsClearTheRecord) {
    TableGrid grid;
    grid.AddRow("A", "B", {"0", "0", "0", "1", "0", "0"}, "barvavizure=rdeca; prerez=romboid");
    grid.AddRow("B", "C", {"1", "0", "0", "2", "0", "0"}, "");
    SurveyObject& o = NewObject(grid, "A");
    o.shot(2).shotswitches = ParseSwitchText("nevidno");
    ApplyCoordinateGrid(ws, grid);
    EXPECT_EQ(Current().shot(1).shotswitches, ParseSwitchText("barvavizure=rdeca; prerez=romboid"));
    EXPECT_NE(Current().shot(1).shotswitches, EmptySwitchRecord());
    EXPECT_EQ(Current().shot(2).shotswitches, EmptySwitchRecord());
}

TEST_F(CoordinateGridTest, RowsWithoutTwoDifferentStationsKeepTheirAngles) {
    TableGrid grid;
    grid.AddRow("A", "B", {"0", "0", "0", "3", "4", "0"});
    grid.AddRow("B", "", {"3", "4", "0", "3", "4", "2"});  // no to-station
    grid.AddRow("B", "B", {"3", "4", "0", "6", "8", "0"}); // same station at both ends
    SurveyObject& o = NewObject(grid, "A");
    for (int k : {2, 3}) {
        o.shot(k).shotazimuth = "123";
        o.shot(k).shotinclination = "-7";
    }
    ApplyCoordinateGrid(ws, grid);
    for (int k : {2, 3}) {
        EXPECT_EQ(Current().shot(k).shotazimuth, "123") << k;
        EXPECT_EQ(Current().shot(k).shotinclination, "-7") << k;
    }
    EXPECT_EQ(Current().shot(2).shotlength, "2");
    EXPECT_EQ(Current().shot(3).shotlength, "5");
}

TEST_F(CoordinateGridTest, CommaAndPointReadTheSameAndEmptyCellsReadZero) {
    TableGrid grid;
    grid.AddRow("A", "B", {"", "", "", "12,5", "", ""});
    grid.AddRow("A", "C", {"0", "0", "0", "12.5", "0", "0"});
    grid.AddRow("A", "D", {" 1,5 ", "x", "", "4 ", "3", ""});
    NewObject(grid, "A");
    ApplyCoordinateGrid(ws, grid);
    EXPECT_EQ(Current().shot(1).shotlength, "12.5");
    EXPECT_EQ(Current().shot(1).shotazimuth, "90");
    EXPECT_EQ(Current().shot(2).shotlength, "12.5");
    // (1.5, 0, 0) to (4, 0, 3): dx 2.5, dz 3.
    EXPECT_EQ(Current().shot(3).shotlength, T(std::sqrt(2.5 * 2.5 + 9.0)));
}

TEST_F(CoordinateGridTest, EmptyFixedStationTakesTheFirstNamedFromStation) {
    {
        TableGrid grid;
        grid.AddRow("", "X", {"0", "0", "0", "1", "0", "0"});
        grid.AddRow("P", "Q", {"0", "0", "0", "1", "0", "0"});
        grid.AddRow("Q", "R", {"1", "0", "0", "2", "0", "0"});
        NewObject(grid, "");
        ApplyCoordinateGrid(ws, grid);
        EXPECT_EQ(Current().fixt, "P");
    }
    {
        TableGrid grid;
        grid.AddRow("P", "Q", {"0", "0", "0", "1", "0", "0"});
        NewObject(grid, "Q");
        ApplyCoordinateGrid(ws, grid);
        EXPECT_EQ(Current().fixt, "Q");
    }
}

TEST_F(CoordinateGridTest, CapacityGrowsAtTheFirstRowBeyondIt) {
    // Another object already holds 200 shots; its values must survive the growth.
    TableGrid other;
    for (int i = 1; i <= 200; ++i)
        other.AddRow("S" + std::to_string(i), "S" + std::to_string(i + 1),
                     {T(i), "0", "0", T(i + 1), "0", "0"});
    NewObject(other, "S1");
    ApplyCoordinateGrid(ws, other);
    const std::string note200 = "zadnja";
    ws.store.object(1).shot(200).shotnote = note200;

    TableGrid grid;
    for (int i = 1; i <= 300; ++i)
        grid.AddRow("T" + std::to_string(i), "T" + std::to_string(i + 1),
                    {"0", T(i), "0", "0", T(i + 1), "0"});
    ASSERT_EQ(ws.store.shotcapacity(), kInitialShotCapacity);
    // The dispatcher sizes the object only up to the capacity; the copy takes every row of the grid.
    NewObject(grid, "T1").SetShotCount(kInitialShotCapacity);
    ApplyCoordinateGrid(ws, grid);
    EXPECT_EQ(ws.store.shotcapacity(), 357);
    ASSERT_EQ(Current().shotcount(), 300);
    EXPECT_EQ(Current().shot(300).shotfrom, "T300");
    EXPECT_EQ(Current().shot(300).shotazimuth, "0");
    EXPECT_EQ(ws.store.object(1).shotcount(), 200);
    EXPECT_EQ(ws.store.object(1).shot(200).shotnote, note200);
    EXPECT_EQ(ws.store.object(1).shot(200).shotto, "S201");
}

TEST_F(CoordinateGridTest, NoCurrentObjectChangesNothing) {
    TableGrid grid;
    grid.AddRow("A", "B", {"0", "0", "0", "1", "0", "0"});
    ws.store.currentobject = 0;
    ApplyCoordinateGrid(ws, grid);
    EXPECT_EQ(ws.store.objectcount(), 0);
}

// Coordinates -> shots -> computation -> the same coordinates, relative to the fixed station.
TEST_F(CoordinateGridTest, RoundTripThroughTheComputation) {
    std::mt19937 rng(7);
    auto coordinate = [&rng](double scale) {
        return (static_cast<double>(rng() % 2000001) / 1000000.0 - 1) * scale;
    };
    for (double declination : {0.0, 3.75, -12.5}) {
        // A network of stations: a tree with extra loop closures, vertical legs and legs in every
        // direction, at Gauss-Krüger-like magnitudes.
        const int stations = 60;
        std::vector<std::array<double, 3>> pos(stations); // east, up, north
        pos[0] = {412345.678, 512.25, 87654.321};
        for (int s = 1; s < stations; ++s) {
            const auto& p = pos[static_cast<std::size_t>(rng() % static_cast<unsigned>(s))];
            if (s % 9 == 0)
                pos[s] = {p[0], p[1] + coordinate(30), p[2]}; // vertical
            else
                pos[s] = {p[0] + coordinate(50), p[1] + coordinate(20), p[2] + coordinate(50)};
        }
        TableGrid grid;
        auto name = [](int s) { return "T" + std::to_string(s); };
        std::vector<std::pair<int, int>> legs;
        for (int s = 1; s < stations; ++s) {
            // The parent is the station this one was built from: find the nearest earlier station
            // on the stored vertical or by construction, simply by taking the closest one.
            int best = 0;
            double bestDist = 1e300;
            for (int t = 0; t < s; ++t) {
                const double d =
                    std::hypot(pos[s][0] - pos[t][0], pos[s][1] - pos[t][1], pos[s][2] - pos[t][2]);
                if (d < bestDist) bestDist = d, best = t;
            }
            legs.push_back({best, s});
        }
        for (int extra = 0; extra < 10; ++extra) {
            int a = static_cast<int>(rng() % stations), b = static_cast<int>(rng() % stations);
            if (a != b) legs.push_back({a, b});
        }
        for (auto [a, b] : legs) {
            const auto& p = pos[static_cast<std::size_t>(a)];
            const auto& q = pos[static_cast<std::size_t>(b)];
            grid.AddRow(name(a), name(b), {T(p[0]), T(p[2]), T(p[1]), T(q[0]), T(q[2]), T(q[1])});
        }
        NewObject(grid, "", declination);
        ApplyCoordinateGrid(ws, grid);
        ASSERT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;

        const SurveyObject& o = Current();
        EXPECT_EQ(o.fixt, name(legs[0].first));
        const auto& fix = pos[static_cast<std::size_t>(legs[0].first)];
        const double tol = 1e-9 * 100; // relative to the extent of the network
        for (int k = 1; k <= o.shotcount(); ++k) {
            const Shot& s = o.shot(k);
            const auto& p = pos[static_cast<std::size_t>(legs[static_cast<std::size_t>(k - 1)].first)];
            const auto& q = pos[static_cast<std::size_t>(legs[static_cast<std::size_t>(k - 1)].second)];
            EXPECT_NEAR(s.endx1, p[0] - fix[0], tol) << k;
            EXPECT_NEAR(s.endy1, p[1] - fix[1], tol) << k;
            EXPECT_NEAR(s.endz1, p[2] - fix[2], tol) << k;
            EXPECT_NEAR(s.endx2, q[0] - fix[0], tol) << k;
            EXPECT_NEAR(s.endy2, q[1] - fix[1], tol) << k;
            EXPECT_NEAR(s.endz2, q[2] - fix[2], tol) << k;
        }
    }
}

// A connection whose ends lie nearly above one another: the arc tangent reaches the true right angle,
// which the computation's pi turns into a hair more than 90 degrees. The commit writes an inclination
// within -90..90 (one the computation takes), the azimuth within -360..360.
TEST(CoordinateGrid, SteepConnectionsGiveInclinationsTheComputationTakes) {
    for (double across : {1e-17, 1e-16, 3e-16, 1e-15, 0.0})
        for (double rise : {10.0, -10.0, 250.0, -1234.5})
            for (double along : {0.0, 1.0}) {
                Shot s;
                s.shotfrom = "A", s.shotto = "B";
                s.endx1 = 3, s.endy1 = 7, s.endz1 = 5;
                s.endx2 = 3 + across * along, s.endy2 = 7 + rise, s.endz2 = 5 + across * (1 - along);
                DeriveShotFromEnds(s, 0);
                const double inclination = text::NumericValue(s.shotinclination);
                const double azimuth = text::NumericValue(s.shotazimuth);
                EXPECT_GE(inclination, -90) << s.shotinclination;
                EXPECT_LE(inclination, 90) << s.shotinclination;
                EXPECT_GE(azimuth, -360) << s.shotazimuth;
                EXPECT_LE(azimuth, 360) << s.shotazimuth;
                if (across <= 1e-16) EXPECT_EQ(s.shotinclination, rise < 0 ? "-90" : "90") << across;
            }
}

} // namespace
} // namespace vl
