// Turning, scaling and stretching a whole object.

#include <gtest/gtest.h>

#include <cmath>

#include "correction_fixture.h"

namespace vl::testing {
namespace {

// The rows of one table entry become the shots of one object and go through a single correction,
// so each wrap is checked beside its neighbours. With "10", 355.5 sums to 365.5 and loses one turn
// to read "5.5", while 350 sums to 360 and is left there.
TEST(WholeObject, AzimuthCorrectionWrapsIntoWholeTurns) {
    struct Case {
        const char* correction;
        // Both are texts, and the second is compared character for character, so it must have the
        // form the correction writes: no zero before the decimal point and none at the end.
        std::vector<std::pair<const char*, const char*>> azimuths; // before, after
    };
    const Case cases[] = {
        {"10", {{"355.5", "5.5"}, {"350", "360"}, {"100.25", "110.25"}, {"360", "10"}}},
        {"-10", {{"5", "355"}, {"10", "0"}, {"0", "350"}}},
        {"-0,7", {{"0.3", "359.6"}, {"360", "359.3"}}},
        {"0", {{"12.50", "12.5"}, {"0.5", ".5"}}}, // a neutral value still rewrites the texts
        // A whole number of turns: a sum of exactly 360 stays 360, one above loses its turns to 0,
        // one below 0 gains them up to 360.
        {"360", {{"0", "360"}, {"10", "10"}, {"360", "0"}, {"-360", "0"}, {"355.5", "355.5"}}},
        {"-360", {{"0", "360"}, {"360", "0"}, {"10", "10"}, {"-360", "360"}, {"0.25", ".25"}}},
        {"370", {{"350", "0"}, {"355.5", "5.5"}, {"0", "10"}, {"-10", "360"}}},
        {"720", {{"0", "0"}, {"-360", "360"}, {"12.5", "12.5"}}},
        {"-720", {{"0", "360"}, {"360", "360"}, {"10", "10"}}},
        {"-370", {{"10", "360"}, {"0", "350"}, {"20", "10"}}},
        // Turns of many whole turns keep every digit of the azimuth and still tell 0 from 360.
        {"1e11", {{"0.123456789", "280.123456789"}, {"80", "0"}, {"-280", "0"}}},
        {"-1e11", {{"280", "360"}, {"0.123456789", "80.123456789"}}},
        {"123456789012.25", {{"0.3", "12.55"}, {"347.75", "0"}}},
        {"-123456789012.25", {{"0.3", "348.05"}, {"12.25", "360"}}},
        {"1e12", {{"0", "280"}, {"80", "0"}}},
        {"-1e12", {{"280", "360"}, {"0", "80"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correction);
        CorrectionBench b;
        std::vector<Row> rows;
        // Row i runs from station i to i + 1, which chains the shots. The length has to be a real
        // one, because a shot the computation leaves out would keep its old azimuth.
        for (std::size_t i = 0; i < c.azimuths.size(); ++i)
            rows.push_back({std::to_string(i), std::to_string(i + 1), "10", c.azimuths[i].first, "0"});
        b.AddObject(rows);
        // The text may have a decimal comma, as "-0,7" does.
        b.ws.correction.ko1 = c.correction;
        // The percentage and the selections do not matter to whole-object corrections.
        b.ws.correction.mnuprocent = "50";
        b.ws.correction.izbrane = "1";
        ASSERT_EQ(b.Apply("objektsmeri"), CorrectionOutcome::kApplied);
        for (std::size_t i = 0; i < c.azimuths.size(); ++i)
            EXPECT_EQ(b.obj().shot(static_cast<int>(i + 1)).shotazimuth, c.azimuths[i].second) << i;
    }
}

TEST(WholeObject, LengthFactor) {
    CorrectionBench b;
    b.AddObject({{"a", "b", "10", "0", "0"}, {"b", "c", "0.4", "90", "-5"}, {"c", "d", "12.34", "45", "10"}});
    // Copied before the correction, whose recompute moves the ends.
    const Vec3 third = b.Vector(3);
    b.ws.correction.ko2 = "1,5";
    ASSERT_EQ(b.Apply("objektdolzine"), CorrectionOutcome::kApplied);
    EXPECT_EQ(b.obj().shot(1).shotlength, "15");
    EXPECT_EQ(b.obj().shot(2).shotlength, ".6");
    EXPECT_EQ(b.obj().shot(3).shotlength, "18.51");
    EXPECT_EQ(b.obj().shot(3).shotazimuth, "45");
    // The object was recomputed with the new lengths.
    EXPECT_NEAR(b.Vector(3).Length(), third.Length() * 1.5, 1e-12);

    // The factor applies to the lengths the first correction left, so 15 becomes -15 and not -10.
    // The sign stays in the text, unlike in the vertical stretch, which takes the factor's size
    // alone.
    b.ws.correction.ko2 = "-1";
    ASSERT_EQ(b.Apply("objektdolzine"), CorrectionOutcome::kApplied);
    EXPECT_EQ(b.obj().shot(1).shotlength, "-15");
}

// The stretch derives length and inclination from a shot's ends, keeping the plan distance and
// multiplying the height difference. The typed lengths and inclinations therefore need only
// roughly match the ends placed below.
TEST(WholeObject, VerticalStretchAgainstHandValues) {
    CorrectionBench b;
    b.AddObject({{"a", "b", "5", "90", "53"}, {"b", "c", "10", "0", "-36"}, {"c", "d", "4", "0", "0"},
                 {"d", "e", "3", "0", "90"}, {"e", "f", "0", "0", "0"}});
    // Hand-placed ends, as the stretch reads them.
    SurveyObject& o = b.obj();
    // The y coordinate is the height; x and z span the plan.
    auto place = [&](int k, Vec3 from, Vec3 to) {
        Shot& s = o.shot(k);
        s.endx1 = from.x, s.endy1 = from.y, s.endz1 = from.z;
        s.endx2 = to.x, s.endy2 = to.y, s.endz2 = to.z;
    };
    place(1, {0, 0, 0}, {3, 4, 0});
    place(2, {0, 0, 0}, {0, -6, 8});
    place(3, {1, 2, 3}, {1, 2, 7});  // level
    place(4, {1, 2, 3}, {1, 5, 3});  // vertical
    place(5, {1, 2, 3}, {1, 2, 3});  // ends coincide
    b.ws.correction.ko3 = "2";
    ASSERT_EQ(b.Apply("objektrazteg"), CorrectionOutcome::kApplied);
    // Plan 3 and height 4 * 2 = 8 give the root of 9 + 64 = 73.
    EXPECT_EQ(o.shot(1).shotlength, text::PlainNumber(std::sqrt(73.0)));
    EXPECT_EQ(o.shot(1).shotinclination, text::PlainNumber(180 * std::atan(8.0 / 3.0) / kComputePi));
    EXPECT_EQ(o.shot(1).shotazimuth, "90");
    // Plan 8 and height -6 * 2 = -12 give the root of 64 + 144 = 208, and the shot still descends.
    EXPECT_EQ(o.shot(2).shotlength, text::PlainNumber(std::sqrt(208.0)));
    EXPECT_EQ(o.shot(2).shotinclination, text::PlainNumber(-180 * std::atan(12.0 / 8.0) / kComputePi));
    EXPECT_EQ(o.shot(3).shotlength, "4");
    EXPECT_EQ(o.shot(3).shotinclination, "0");
    EXPECT_EQ(o.shot(4).shotlength, "6");
    EXPECT_EQ(o.shot(4).shotinclination, "90");
    // With neither plan nor height there is no direction to derive; the expected text is then
    // "-90", not the "0" typed in the row.
    EXPECT_EQ(o.shot(5).shotlength, "0");
    EXPECT_EQ(o.shot(5).shotinclination, "-90");
}

TEST(WholeObject, HalfStretchOfADescendingShot) {
    CorrectionBench b;
    b.AddObject({{"a", "b", "10", "0", "-36.87"}});
    // This reference is read again after the correction, so the test relies on the shot being
    // rewritten in place.
    Shot& s = b.obj().shot(1);
    s.endx1 = s.endy1 = s.endz1 = 0;
    s.endx2 = 0, s.endy2 = -6, s.endz2 = 8;
    b.ws.correction.ko3 = "0.5";
    ASSERT_EQ(b.Apply("objektrazteg"), CorrectionOutcome::kApplied);
    // The height shrinks from -6 to -3 over the same plan of 8, so the length is the root of 64 +
    // 9 = 73.
    EXPECT_EQ(s.shotlength, text::PlainNumber(std::sqrt(73.0)));
    EXPECT_EQ(s.shotinclination, text::PlainNumber(-180 * std::atan(3.0 / 8.0) / kComputePi));
}

TEST(WholeObject, LeftOutShotsKeepEveryField) {
    for (const char* word : {"objektsmeri", "objektdolzine", "objektrazteg"}) {
        SCOPED_TRACE(word);
        CorrectionBench b;
        // Shot 2 has no length and shot 3 an inclination beyond 90: the computation leaves both out.
        b.AddObject({{"a", "b", "10", "10", "5"}, {"b", "c", "", "20", "5"}, {"c", "d", "3", "30", "95"}});
        // The status holds one character per shot, "0" for one left out. Without this check the
        // test could pass on shots that were never left out.
        ASSERT_EQ(b.obj().shotstatus.substr(0, 3), "200");
        const ObjectSnapshot before = Snapshot(b.obj());
        // Each word reads its own value, so setting all three lets one loop body serve every
        // correction.
        b.ws.correction.ko1 = "15";
        b.ws.correction.ko2 = "2";
        b.ws.correction.ko3 = "3";
        ASSERT_EQ(b.Apply(word), CorrectionOutcome::kApplied);
        const ObjectSnapshot after = Snapshot(b.obj());
        EXPECT_TRUE(ObjectSnapshot::SameShot(before.shots[1], after.shots[1]));
        EXPECT_TRUE(ObjectSnapshot::SameShot(before.shots[2], after.shots[2]));
        // The first shot has to change, or a correction that did nothing would pass too.
        EXPECT_FALSE(ObjectSnapshot::SameShot(before.shots[0], after.shots[0]));
    }
}

// Words are matched with their case: "Objektsmeri" is refused although "objektsmeri" turns the
// object. The value of 15 is there so that a wrongly accepted turn would show, moving the azimuth
// from 10 to 25.
TEST(WholeObject, UnknownWordsChangeNothing) {
    for (const char* word : {"undo", "redo", "", "Objektsmeri", "tbundo"}) {
        CorrectionBench b;
        b.AddObject({{"a", "b", "10", "10", "5"}});
        b.ws.correction.ko1 = "15";
        const ObjectSnapshot before = Snapshot(b.obj());
        EXPECT_EQ(b.Apply(word), CorrectionOutcome::kUnknown) << word;
        EXPECT_TRUE(before == Snapshot(b.obj())) << word;
    }
}

} // namespace
} // namespace vl::testing
