// Tying imported surveys together through shared station names.
#include <gtest/gtest.h>

#include "exchange/bench_fixture.h"
#include "exchange/import_frame.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

TEST(LinkImportedSubsurveys, BreadthFirstFromTheFirstNewObject) {
    ExchangeBench b;
    b.AddObject("before", {{"a1", "a2", "1", "0", "0"}}); // loaded before: never tied
    b.AddObject("A", {{"a1", "a2", "1", "0", "0"}, {"a2", "a3", "1", "0", "0"}});
    b.AddObject("B", {{"a3", "b1", "1", "0", "0"}});             // starts at a station of A
    b.AddObject("C", {{"b1", "c1", "1", "0", "0"}});             // starts at a station of B only
    b.AddObject("D", {{"x1", "A1", "1", "0", "0"}});             // letter case differs: untied
    b.AddObject("E", {{"e1", "b1", "1", "0", "0"}, {"q", "a2", "1", "0", "0"}}); // shares with A and B
    b.AddObject("F", {{"p/q", "z", "1", "0", "0"}, {"z", "a1", "1", "0", "0"}});
    b.AddObject("G", {{"g", "p/q", "1", "0", "0"}}); // only a name with "/" in common
    const SurveyStore& st = b.ws.store;
    const std::string idA = st.object(2).objectid, idB = st.object(3).objectid;
    LinkImportedSubsurveys(b.ws.store, 1);
    EXPECT_EQ(st.object(1).fixt, "");
    EXPECT_EQ(st.object(2).fixx, "");
    EXPECT_EQ(st.object(3).fixt, "a3");
    EXPECT_EQ(st.object(3).fixx, "@/" + idA + "/a3");
    EXPECT_EQ(st.object(3).fixy, st.object(3).fixx);
    EXPECT_EQ(st.object(3).fixz, st.object(3).fixx);
    EXPECT_EQ(st.object(4).fixx, "@/" + idB + "/b1");
    EXPECT_EQ(st.object(5).fixt, "");
    EXPECT_EQ(st.object(6).fixx, "@/" + idA + "/a2"); // A is searched first
    EXPECT_EQ(st.object(6).fixt, "a2");
    EXPECT_EQ(st.object(7).fixx, "@/" + idA + "/a1");
    EXPECT_EQ(st.object(8).fixt, "");
}

TEST(LinkImportedSubsurveys, TestsOfOneShotPairInTheirOrder) {
    ExchangeBench b;
    // q's first shot carries the candidate's to-station: the candidate is tied at its to-station.
    b.AddObject("Q", {{"x", "t", "1", "0", "0"}, {"f", "y", "1", "0", "0"}});
    b.AddObject("K", {{"f", "t", "1", "0", "0"}});
    LinkImportedSubsurveys(b.ws.store, 0);
    EXPECT_EQ(b.ws.store.object(2).fixt, "t");
}

} // namespace
} // namespace vl::exchange
