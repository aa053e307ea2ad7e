// Distances, bearings and height differences between stations checked against Survex: the same survey
// is processed by `cavern`, and the results from its station positions agree with ours to 3 decimals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/compute/compute.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "support/survex.h"
#include "tools/point_tools.h"
#include "tools/tool_survey.h"

namespace vl {
namespace {

using Row = testing::ToolRow;

std::vector<Row> ReadRows(const std::string& name) {
    std::ifstream in(std::string(VOTLINARJI_TEST_DATA) + "/tools/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Row r;
        ls >> r.from >> r.to >> r.length >> r.azimuth >> r.inclination;
        rows.push_back(r);
    }
    return rows;
}

TEST(PointToolsAgainstSurvex, DistancesBearingsAndHeightDifferences) {
    constexpr double kScale = 100;
    const std::vector<Row> rows = ReadRows("branching.txt");
    ASSERT_FALSE(rows.empty());

    std::string svx = "*case preserve\n*fix " + rows[0].from + " 0 0 0\n*data normal from to tape compass clino\n";
    for (const Row& r : rows)
        svx += r.from + " " + r.to + " " + text::PlainNumber(text::NumericValue(r.length) * kScale) + " " +
               r.azimuth + " " + r.inclination + "\n";
    std::string error;
    const auto survex = testing::SurvexPositions(svx, kScale, error);
    ASSERT_FALSE(survex.empty()) << error;

    testing::ToolSurvey survey;
    survey.Add("AAAAA", rows);
    const SurveyObject& o = survey.ws.store.object(1);

    // Every station of the list, each compared with every other.
    const std::vector<StationItem> stations = BuildStationList(o);
    ASSERT_EQ(stations.size(), rows.size() + 1);
    for (const StationItem& a : stations) {
        for (const StationItem& b : stations) {
            SCOPED_TRACE(a.text + " - " + b.text);
            const DistanceResult ours =
                ComputeDistanceAndBearing(StationPoint(o, a.end, 0, 0, 0), StationPoint(o, b.end, 0, 0, 0));
            const testing::SurvexPosition& pa = survex.at(a.text);
            const testing::SurvexPosition& pb = survex.at(b.text);
            const DistanceResult theirs = ComputeDistanceAndBearing({pa.east, pa.north, pa.up}, {pb.east, pb.north, pb.up});
            EXPECT_NEAR(ours.distance, theirs.distance, 1e-3);
            EXPECT_NEAR(ours.height, theirs.height, 1e-3);
            EXPECT_NEAR(ours.horizontal, theirs.horizontal, 1e-3);
            // Bearings are compared where the stations are far enough apart to have one to 3 decimals.
            if (ours.horizontal > 1) {
                double d = std::fabs(ours.bearing - theirs.bearing);
                d = std::min(d, 360 - d);
                EXPECT_LT(d, 1e-3);
            }
        }
    }
}

} // namespace
} // namespace vl
