// The point tools' computations: station lists, distance and bearing, and the plane through three
// points, against hand-worked values and hand-built surveys.

#include <gtest/gtest.h>

#include <cmath>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "tools/point_tools.h"
#include "tools/tool_survey.h"

namespace vl {
namespace {

using testing::ToolRow;
using Survey = testing::ToolSurvey;

std::vector<std::pair<std::string, int>> Items(const std::vector<StationItem>& list) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& i : list) out.emplace_back(i.text, i.end);
    return out;
}

using Items_t = std::vector<std::pair<std::string, int>>;

TEST(StationList, EveryStationOnceAtItsFirstEndSorted) {
    Survey s;
    s.Add("AAAAA", {{"b", "A", "5", "0", "0"}, {"A", "c", "5", "90", "0"}, {"c", "B", "5", "180", "0"},
                    {"B", "d", "5", "270", "0"}, {"c", "10", "2", "45", "0"}, {"c", "9", "2", "45", "0"}});
    const auto items = BuildStationList(s.ws.store.object(1));
    // Letter case is ignored in the order (the exact text decides between "B" and "b"); names made
    // of digits sort as text.
    EXPECT_EQ(Items(items),
              (Items_t{{"10", -5}, {"9", -6}, {"A", -1}, {"B", -3}, {"b", 1}, {"c", -2}, {"d", -4}}));
}

TEST(StationList, AThreeShotLoopWithAMisclosureListsItsExtraItems) {
    Survey s;
    s.Add("AAAAA", {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "120", "0"}, {"C", "A", "10.5", "240", "0"}});
    const SurveyObject& o = s.ws.store.object(1);
    // The computation leaves the loop open at C, between the to-end of shot 2 and the from-end of shot 3.
    EXPECT_EQ(Items(BuildStationList(o)),
              (Items_t{{"A", 1}, {"B", -1}, {"C  /vizura 2", -2}, {"C  /vizura 3", 3}}));
}

TEST(StationList, MisclosureTiesAsTheTieListHoldsThem) {
    // A tie list as the computation would leave it if the misclosure joined the from-end of shot 1 and the
    // to-end of shot 3. Entries that name no shot of the object are skipped.
    SurveyObject o;
    o.SetShotCount(3);
    const char* names[][2] = {{"A", "B"}, {"B", "C"}, {"C", "A"}};
    const int index[][2] = {{1, 2}, {2, 3}, {3, 1}};
    for (int k = 1; k <= 3; ++k) {
        o.shot(k).shotfrom = names[k - 1][0], o.shot(k).shotto = names[k - 1][1];
        o.shot(k).fromindex = index[k - 1][0], o.shot(k).toindex = index[k - 1][1];
    }
    o.shotstatus = "222";
    o.stationuse = "111";
    o.shot(1).shotties = {{2, '2', '1', 'a', '+'}, {3, '1', '2', 'b', '-'}, {9, '1', '1', 'b', '-'}};
    o.shot(2).shotties = {{1, '1', '2', 'a', '+'}, {3, '2', '1', 'a', '+'}};
    o.shot(3).shotties = {{1, '2', '1', 'b', '-'}, {2, '1', '2', 'a', '+'}, {0, '2', '1', 'b', '-'}};
    EXPECT_EQ(Items(BuildStationList(o)),
              (Items_t{{"A  /vizura 1", 1}, {"A  /vizura 3", -3}, {"B", -1}, {"C", -2}}));
    // Left-out shots add nothing; a station number beyond the station count is not listed.
    o.shotstatus = "202";
    o.shot(3).fromindex = 7;
    EXPECT_EQ(Items(BuildStationList(o)), (Items_t{{"A  /vizura 1", 1}, {"A  /vizura 3", -3}, {"B", -1}}));
    o.stationuse.clear();
    EXPECT_TRUE(BuildStationList(o).empty());
}

TEST(DistanceTool, WorkedValues) {
    struct Case {
        ToolPoint b;
        int decimals;
        const char *bearing, *distance, *height, *horizontal;
    };
    const Case cases[] = {
        {{3, 4, 0}, 5, "36.86985", "5", "0", "5"},
        {{3, 4, 0}, 2, "36.87", "5", "0", "5"},
        {{2, 0, 0}, 3, "90", "2", "0", "2"},
        {{-2, 0, 0}, 3, "270", "2", "0", "2"},
        {{1, 1, 0}, 5, "44.99996", "1.41421", "0", "1.41421"},
        {{1, 1, 0}, 3, "45", "1.414", "0", "1.414"},
        {{0.0001, 100, 0}, 3, "360", "100", "0", "100"},
        {{0.0001, 100, 0}, 5, "359.99998", "100", "0", "100"},
        {{-0.0001, 100, 0}, 3, "0", "100", "0", "100"},
        {{0, 7, 0}, 3, "0", "7", "0", "7"},
        {{0, -7, 0}, 3, "180", "7", "0", "7"},
        {{0, 0, -6}, 3, "0", "6", "6", "0"},  // straight below: positive height difference
        {{0, 0, 0}, 3, "0", "0", "0", "0"},   // the same station twice
        {{0.15, 0.2, 0}, 3, "36.87", ".25", "0", ".25"},
        {{0.15, 0.2, 0}, 0, "37", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bearing) + " " + std::to_string(c.decimals));
        const DistanceResult r = ComputeDistanceAndBearing({0, 0, 0}, c.b);
        EXPECT_EQ(ToolNumber(r.bearing, c.decimals), c.bearing);
        EXPECT_EQ(ToolNumber(r.distance, c.decimals), c.distance);
        EXPECT_EQ(ToolNumber(r.height, c.decimals), c.height);
        EXPECT_EQ(ToolNumber(r.horizontal, c.decimals), c.horizontal);
    }
    EXPECT_EQ(ToolNumber(ComputeDistanceAndBearing({0, 0, 0}, {-0.0001, 100, 0}).bearing, 5), text::PlainNumber(0.00002));
}

TEST(DistanceTool, BetweenStationsOfTwoLinkedObjects) {
    Survey s;
    s.Add("AAAAA", {{"A0", "A1", "10", "90", "0"}, {"A1", "A2", "5", "0", "30"}}, "100");
    // Object 2's fixed station lies on A2 of object 1.
    s.Add("BBBBB", {{"B0", "B1", "4", "180", "-90"}}, "@/AAAAA/A2");
    const PlacementOffsets off = ComputePlacementOffsets(s.ws);
    const ToolPoint a = StationPoint(s.ws.store.object(1), 1, off.x[1], off.y[1], off.z[1]);  // A0
    const ToolPoint b = StationPoint(s.ws.store.object(2), -1, off.x[2], off.y[2], off.z[2]); // B1
    EXPECT_NEAR(a.east, 100, 1e-12);
    EXPECT_NEAR(a.height, 100, 1e-12);
    // A2 lies 10 east, 5 cos 30 north and 5 sin 30 up of A0; B1 4 below A2.
    EXPECT_NEAR(b.east, 110, 1e-9);
    EXPECT_NEAR(b.north, 100 + 5 * std::cos(kComputePi / 6), 1e-9);
    EXPECT_NEAR(b.height, 100 + 2.5 - 4, 1e-9);
    const DistanceResult r = ComputeDistanceAndBearing(a, b);
    const double dn = 5 * std::cos(kComputePi / 6);
    EXPECT_NEAR(r.distance, std::sqrt(100 + dn * dn + 1.5 * 1.5), 1e-9);
    EXPECT_NEAR(r.height, 1.5, 1e-9);
    EXPECT_NEAR(r.horizontal, std::sqrt(100 + dn * dn), 1e-9);
    EXPECT_EQ(ToolNumber(r.bearing, 3), ToolNumber(90 - std::atan(dn / 10) * 180 / 3.14159, 3));
}

TEST(PlaneTool, WorkedValues) {
    struct Case {
        const char* name;
        std::string boxes[3][3];
        int decimals;
        const char *equation, *direction, *angle;
    };
    const Case cases[] = {
        {"tilted", {{"0", "0", "0"}, {"0", "1", "0"}, {"1", "0", "-1"}}, 3, " x   +   z   =   0", "90", "45"},
        {"tilted, 5 decimals", {{"0", "0", "0"}, {"0", "1", "0"}, {"1", "0", "-1"}}, 5, " x   +   z   =   0", "90",
         "44.99996"},
        {"level at 100", {{"0", "0", "100"}, {"1", "0", "100"}, {"0", "1", "100"}}, 3, " z   +   -100   =   0", "###",
         "#ravna površina#"},
        {"level at 0", {{"0", "0", "0"}, {"1", "0", "0"}, {"0", "1", "0"}}, 3, " z   =   0", "###", "#ravna površina#"},
        {"vertical", {{"0", "0", "0"}, {"0", "0", "1"}, {"1", "0", "0"}}, 3, " y   =   0", "###", "#vertikala#"},
        {"one line", {{"0", "0", "0"}, {"1", "1", "1"}, {"2", "2", "2"}}, 3, "#ni ravnina#", "", ""},
        {"two equal points", {{"5", "5", "5"}, {"5", "5", "5"}, {"2", "2", "2"}}, 3, "#ni ravnina#", "", ""},
        {"whole, reduced", {{"0", "0", "0"}, {"2", "0", "2"}, {"0", "2", "0"}}, 3, " x   +   -z   =   0", "270", "45"},
        {"not whole", {{"0", "0", "0"}, {"0.5", "0", "0.5"}, {"0", "0.3", "0.0001"}}, 3,
         ".15 x   +   0 y   +   -.15 z   =   0", "269.981", "45"},
        {"empty box", {{"0", "0", "0"}, {"0", " ", "0"}, {"1", "0", "-1"}}, 3, "", "", ""},
        // Gauss-Krueger coordinates: the constant is far beyond 32 bits and still reduced.
        {"Gauss-Krueger", {{"500000", "5000000", "300"}, {"500100", "5000000", "300"}, {"500000", "5000100", "400"}}, 3,
         " -y   +   z   +   4999700   =   0", "180", "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaneTexts t = ComputePlaneThroughThreePoints(c.boxes, c.decimals, "š");
        EXPECT_EQ(t.equation, c.equation);
        EXPECT_EQ(t.dipDirection, c.direction);
        EXPECT_EQ(t.dipAngle, c.angle);
    }
    const std::string boxes[3][3] = {{"0", "0", "100"}, {"1", "0", "100"}, {"0", "1", "100"}};
    EXPECT_EQ(ComputePlaneThroughThreePoints(boxes, 3, "s").dipAngle, "#ravna povrsina#");
}

TEST(PlaneTool, DipDirectionJustEastOfNorth) {
    // Upward normal with horizontal component 0.000001 east and 1 north: the plane falls towards the north.
    // Points on z = -(0.000001 x + y): normal (0.000001, 1, 1).
    const std::string boxes[3][3] = {{"0", "0", "0"}, {"1", "0", "-.000001"}, {"0", "1", "-1"}};
    EXPECT_EQ(ComputePlaneThroughThreePoints(boxes, 3, "š").dipDirection, "360");
    EXPECT_EQ(ComputePlaneThroughThreePoints(boxes, 5, "š").dipDirection, "359.99998");
}

} // namespace
} // namespace vl
