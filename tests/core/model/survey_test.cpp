#include <gtest/gtest.h>

#include "core/model/survey.h"
#include "core/text/number.h"

namespace vl {
namespace {

SurveyStore StoreWithObjects(int n, int shotsEach) {
    SurveyStore s;
    s.ResizeObjectArrays(s.shotcapacity(), n, "Preserve");
    for (int i = 1; i <= n; ++i) {
        auto& o = s.object(i);
        o.objectname = "obj" + std::to_string(i);
        o.SetShotCount(shotsEach);
        for (int k = 1; k <= shotsEach; ++k) o.shot(k).shotfrom = std::to_string(i) + "." + std::to_string(k);
        o.roomlist = "dvorana(" + std::to_string(i) + ")";
        o.roomrecord = std::string(1, static_cast<char>(i));
    }
    return s;
}

TEST(SurveyStore, StartsEmptyWithCapacity256) {
    SurveyStore s;
    EXPECT_EQ(s.objectcount(), 0);
    EXPECT_EQ(s.shotcapacity(), 256);
    EXPECT_EQ(s.currentobject, 0);
}

TEST(SurveyStore, GrowingCapacityKeepsShotsRoomListsAndRecords) {
    SurveyStore s = StoreWithObjects(3, 200);
    s.SetShotCapacity(400);
    EXPECT_EQ(s.shotcapacity(), 400);
    ASSERT_EQ(s.objectcount(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s.object(i).shotcount(), 200);
        EXPECT_EQ(s.object(i).shot(200).shotfrom, std::to_string(i) + ".200");
        EXPECT_EQ(s.object(i).roomlist, "dvorana(" + std::to_string(i) + ")");
        EXPECT_EQ(s.object(i).roomrecord, std::string(1, static_cast<char>(i)));
    }
}

TEST(SurveyStore, ShrinkingCapacityKeepsShotsBelowTheBound) {
    SurveyStore s = StoreWithObjects(2, 300);
    s.SetShotCapacity(256);
    EXPECT_EQ(s.object(1).shotcount(), 256);
    EXPECT_EQ(s.object(2).shot(256).shotfrom, "2.256");
}

TEST(SurveyStore, EnsureShotFitsGrowsToIndexPlus100) {
    SurveyStore s;
    s.EnsureShotFits(256);
    EXPECT_EQ(s.shotcapacity(), 256);
    s.EnsureShotFits(257);
    EXPECT_EQ(s.shotcapacity(), 357);
}

TEST(SurveyStore, PreserveDropsLastObjectAndKeepsTheOthers) {
    SurveyStore s = StoreWithObjects(3, 5);
    s.ResizeObjectArrays(s.shotcapacity(), 2, "Preserve");
    ASSERT_EQ(s.objectcount(), 2);
    EXPECT_EQ(s.object(1).objectname, "obj1");
    EXPECT_EQ(s.object(2).shot(5).shotfrom, "2.5");
}

TEST(SurveyStore, AnyOtherModeCreatesEverythingAnew) {
    for (const char* mode : {"", "preserve", "PRESERVE2D"}) {
        SurveyStore s = StoreWithObjects(2, 5);
        s.ResizeObjectArrays(256, 2, mode);
        ASSERT_EQ(s.objectcount(), 2) << mode;
        EXPECT_EQ(s.object(1).shotcount(), 0) << mode;
        EXPECT_EQ(s.object(2).objectname, "") << mode;
        EXPECT_EQ(s.object(2).declination, 0) << mode;
    }
}

TEST(SurveyStore, RemoveObjectShiftsLaterObjectsDown) {
    SurveyStore s = StoreWithObjects(3, 2);
    s.currentobject = 3;
    s.RemoveObject(2);
    ASSERT_EQ(s.objectcount(), 2);
    EXPECT_EQ(s.object(2).objectname, "obj3");
    EXPECT_EQ(s.currentobject, 2);
}

TEST(LinkString, OnlyThreePartsBeginningWithAtAreLinks) {
    struct Case {
        const char* value;
        bool link;
        const char* id;
        const char* station;
    } cases[] = {
        {"@/ABCDE/P1", true, "ABCDE", "P1"},   {"@/ABCDE/A/1", false, "", ""},
        {"@ABCDE/P1", false, "", ""},          {"12.5", false, "", ""},
        {"", false, "", ""},                   {"@/ABCDE/", true, "ABCDE", ""},
        {"x@/ABCDE/P1", false, "", ""},
    };
    for (const auto& c : cases) {
        auto r = ParseLinkString(c.value);
        ASSERT_EQ(r.has_value(), c.link) << c.value;
        if (r) {
            EXPECT_EQ(r->objectid, c.id);
            EXPECT_EQ(r->station, c.station);
        }
    }
    EXPECT_EQ(BuildLinkString("KRTQZ", "12"), "@/KRTQZ/12");
}

// The station names the project file gives back: "_" separates its shot cells, so it is a blank in
// every name; the reader trims each cell, so a name has no blank at either end; a name stands on one
// line. The station of a link string follows the same rule; a coordinate is trimmed; a value that is
// not a link string keeps its "_".
TEST(StationNames, TheRuleOfTheProjectFile) {
    EXPECT_EQ(UnderscoresAsBlanks("a_1__b"), "a 1  b");
    EXPECT_EQ(UnderscoresAsBlanks("A 1"), "A 1");
    const std::pair<const char*, const char*> names[] = {
        {"a", "a"},         {"A 1", "A 1"},     {"a_1__b", "a 1  b"}, {"_b", "b"},
        {"b_", "b"},        {" b", "b"},        {"b ", "b"},          {" _b_ ", "b"},
        {"__a_b__", "a b"}, {"_", ""},          {"  ", ""},           {"_ _", ""},
        {"", ""},           {"a\r\nb", "a  b"}, {"a\n", "a"},         {"\tb", "\tb"},
        {"č_š", "č š"},     {"*a", "*a"},       {"@/X/a", "@/X/a"},
    };
    for (const auto& [name, want] : names) EXPECT_EQ(StationNameAsFiled(name), want) << name;

    const std::pair<const char*, const char*> links[] = {
        {"@/ABCDE/a_1", "@/ABCDE/a 1"},
        {"@/ABCDE/a 1", "@/ABCDE/a 1"},
        {"@/ABCDE/_b", "@/ABCDE/b"},
        {"@/ABCDE/b_", "@/ABCDE/b"},
        {"@/ABCDE/ b ", "@/ABCDE/b"},
        {"@/ABCDE/_", "@/ABCDE/"},
        {"@/ABCDE/a_1/2", "@/ABCDE/a_1/2"},
        {"12_5", "12_5"},
        {"", ""},
    };
    for (const auto& [value, want] : links) EXPECT_EQ(LinkStationAsFiled(value), want) << value;
    // A value that is not a link keeps its blanks there; a fixed-station coordinate is trimmed first,
    // so a link typed with a blank in front is a link.
    EXPECT_EQ(LinkStationAsFiled(" @/ABCDE/_b"), " @/ABCDE/_b");
    const std::pair<const char*, const char*> coordinates[] = {
        {" @/ABCDE/_b", "@/ABCDE/b"},
        {"@/ABCDE/b_ ", "@/ABCDE/b"},
        {" 100 ", "100"},
        {"1,5", "1.5"}, // a decimal comma is filed as the point
        {"-1000,5", "-1000.5"},
        {"405 201,12", "405201.12"}, // blanks inside the number go: it is one number to every reader
        {" - 1 000 ,5 ", "-1000.5"},
        {"@/ABCDE/a,b", "@/ABCDE/a,b"}, // a link's station keeps it
        {"12_5", "12_5"},
        {"100\r\n", "100"},
        {"  ", ""},
    };
    for (const auto& [value, want] : coordinates) EXPECT_EQ(FixedCoordinateAsFiled(value), want) << value;

    Shot s;
    s.shotfrom = "_a_1 ";
    s.shotto = " a_2_";
    s.shotlength = "1_5";
    s.shotazimuth = "45,5";
    s.shotinclination = "\u2014" "12,5";
    s.up1 = "_";
    s.down1 = "\r\n";
    s.left1 = "\n";
    s.right1 = "463.190,5";
    s.up2 = " 1 ";
    s.shotnote = " x_y_";
    ShotCellsAsFiled(s);
    const std::string want[] = {"a 1", "a 2", "15", "45.5", "-12.5", "", "", "", "463190.5", "1"};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(RawShotField(s, k), want[k - 1]) << k;
    EXPECT_EQ(s.shotnote, "x y");
}

// A number the user gives a cell or a box: one number is filed as a typed one always was, byte for
// byte; a number followed by another (a list pasted whole) is the first number, written plainly, the
// one the computation reads from either text; a fixed-station box keeps a link string as it is.
TEST(EnteredNumbers, SeveralNumbersAreTheFirstAndOneNumberIsFiledAsBefore) {
    const std::pair<const char*, const char*> several[] = {
        {"10.500,45.000,-5.250", "10.5"},
        {"405193.500,123865.870,1793.250", "405193.5"},
        {"405193.500, 123865.870", "405193.5"},
        {" -5.25,10", "-5.25"},
        {"\u22125,25;3", "-5.25"},
        {"10,5;3", "10.5"},
        {"10.5.3", "10.5"},
        {"10-5", "10"},
        {"0.500,1", ".5"},
        {"-0,0,5", "0"},
        {"1.234.567", "1.234"},
        {"1E5,3", "100000"},
        {"10 5,5;3", "105.5"}, // the blank between digits is inside the first number
        {"1.23456789012345678,5", "1.23456789012345678"}, // more digits than the plain form keeps
    };
    for (const auto& [typed, want] : several) {
        const std::string filed = EnteredNumberAsFiled(typed);
        EXPECT_EQ(filed, want) << typed;
        EXPECT_EQ(text::NumericValue(filed), text::NumericValue(TypedNumberAsFiled(typed))) << typed;
        EXPECT_EQ(EnteredNumberAsFiled(filed), filed) << typed;
        EXPECT_EQ(EnteredCoordinateAsFiled(typed), want) << typed;
    }
    // One number, no number in front, a number and a word, a first number beyond the survey range: as
    // TypedNumberAsFiled files them.
    for (const char* typed : {"10.5", "10,5", "1 160,5", "10.500", " 12 ", "-0", "463.190,5", "-5.250,10", "1.234", "1,234",
                              "abc", "", ".", "-", "x10.5,3", "10,5 m", "10 5 m", "1E+999", "1e999,5", "2e12,5",
                              "1E5", "+7,5"})
        EXPECT_EQ(EnteredNumberAsFiled(typed), TypedNumberAsFiled(typed)) << typed;
    for (const auto& [typed, want] :
         {std::pair{"@/ABCDE/1,2", "@/ABCDE/1,2"}, {" @/ABCDE/_b_ ", "@/ABCDE/b"}, {" 405 201,12 ", "405201.12"},
          {"405201.12,5\r\n", "405201.12"}, {"  ", ""}})
        EXPECT_EQ(EnteredCoordinateAsFiled(typed), want) << typed;
}

TEST(SurveyObject, UnsavedMarkIsPutOnce) {
    SurveyObject o;
    o.objectpath = "/tmp/a.kvx";
    o.MarkUnsaved();
    o.MarkUnsaved();
    EXPECT_EQ(o.objectpath, "*/tmp/a.kvx");
    EXPECT_TRUE(o.unsaved());
}

} // namespace
} // namespace vl
