/*
 * Checks how the checked objects of a workspace are merged into a new object appended at the end.
 * A scripted prompter supplies the answers and records each message, so the tests can follow the
 * checks, the question and the result. A refusal or a cancel must leave the number of objects as
 * it was.
 */
#include "core/files/merge.h"

#include <gtest/gtest.h>

#include "core/model/survey.h"
#include "core/workspace.h"
#include "platform/scripted.h"

namespace vl {
namespace {

struct MergeTest : ::testing::Test {
    Workspace ws;
    ScriptedPrompter prompter;
    // The prompter has to be attached before a merge, which asks and reports through the
    // workspace.
    void SetUp() override { ws.prompter = &prompter; }

    int Add(const std::string& name, int shots, bool checked, double declination = 0,
            const std::string& rooms = {}) {
        SurveyStore& st = ws.store;
        const int n = st.objectcount() + 1;
        st.ResizeObjectArrays(st.shotcapacity(), n, "Preserve");
        SurveyObject& o = st.object(n);
        o.objectname = name;
        // Builds a distinct id from the row number: the first object gets "IDBBB", as 'A' + 1 is
        // 'B'.
        o.objectid = "ID" + std::string(3, static_cast<char>('A' + n));
        o.drawobject = checked;
        o.declination = declination;
        o.roomlist = rooms;
        o.fixt = name + "0";
        // The shots form a chain, A0 to A1, A1 to A2 and so on, with the object's name as the
        // note, so a merged shot shows where it came from.
        for (int k = 1; k <= shots; ++k) {
            Shot s;
            s.shotfrom = name + std::to_string(k - 1);
            s.shotto = name + std::to_string(k);
            s.shotlength = "2";
            s.shotazimuth = "90";
            s.shotinclination = "0";
            s.shotnote = name;
            o.shots.push_back(s);
        }
        return n;
    }
};

TEST_F(MergeTest, ShotsInRowOrderWithNameCommentAndDeclination) {
    Add("A", 10, true, 0, "L");
    Add("Skip", 3, false, 9);
    Add("B", 15, true, 2.5, "");
    Add("C", 1, true, 3);
    // Occupies the first default name, which pushes the merged object to "Zlitek 2".
    Add("Zlitek 1", 0, false);
    prompter.answers = {kAnswerOk};
    ASSERT_TRUE(MergeObjects(ws));
    SurveyStore& st = ws.store;
    ASSERT_EQ(st.objectcount(), 6);
    EXPECT_EQ(st.currentobject, 6);
    const SurveyObject& m = st.object(6);
    EXPECT_EQ(m.objectname, "Zlitek 2");
    EXPECT_EQ(m.objectcomment, "Zlito iz objektov A, B, C");
    // This is B's own value and not a mean, which would be (0 + 2.5 + 3) / 3 = 1.83. The unchecked
    // object's 9 plays no part.
    EXPECT_EQ(m.declination, 2.5);
    EXPECT_EQ(m.roomlist, "L;;"); // "L;" + ";" + ";" with ";;" shortened once from the left
    // 10 + 15 + 1: A fills places 1 to 10, B 11 to 25 and C 26, while the unchecked objects add
    // none.
    ASSERT_EQ(m.shotcount(), 26);
    EXPECT_EQ(m.shot(1).shotfrom, "A0");
    EXPECT_EQ(m.shot(10).shotto, "A10");
    EXPECT_EQ(m.shot(11).shotfrom, "B0");
    EXPECT_EQ(m.shot(26).shotnote, "C");
    EXPECT_TRUE(m.objectpath.empty());
    // The question comes first; the computation of the merged object may report after it.
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text.rfind("Izbrani  3 objekti bodo zliti v nov objekt.", 0), 0u);
    EXPECT_EQ(prompter.shown[0].buttons, kOkCancel);
    // The sources are unchanged.
    EXPECT_EQ(st.object(1).shotcount(), 10);
    EXPECT_TRUE(st.object(1).drawobject);
}

TEST_F(MergeTest, RoomListsJoin) {
    Add("A", 1, true, 0, "");
    Add("B", 1, true, 0, "M");
    prompter.answers = {kAnswerOk};
    ASSERT_TRUE(MergeObjects(ws));
    // An empty list still adds its separator: ";" + "M;" holds no double separator to shorten.
    EXPECT_EQ(ws.store.object(3).roomlist, ";M;");
}

TEST_F(MergeTest, Refusals) {
    Add("A", 200, true);
    Add("B", 100, false);
    // Only one object is checked, so the merge stops before asking.
    EXPECT_FALSE(MergeObjects(ws));
    EXPECT_EQ(prompter.shown.back().text, "Izbrana morata biti vsaj 2 objekta.");
    ws.store.object(2).drawobject = true;
    prompter.shown.clear();
    EXPECT_FALSE(MergeObjects(ws)); // 300 shots, capacity 256
    EXPECT_EQ(prompter.shown.back().text.rfind("Izbrani objekti skupaj vsebujejo  300 vizur, kar je več", 0),
              0u);
    EXPECT_EQ(ws.store.objectcount(), 2);
    // 5 + 100 = 105 shots fit, which leads past the size check to the question, where cancelling
    // must add nothing.
    ws.store.object(1).SetShotCount(5);
    prompter.answers = {kAnswerCancel};
    EXPECT_FALSE(MergeObjects(ws));
    EXPECT_EQ(ws.store.objectcount(), 2);
}

// The capacity grows to 100 beyond the largest object, so it may stand above the 65,025 shots an
// object can hold: a merge beyond that limit names the limit, one beyond a smaller capacity the
// capacity.
TEST_F(MergeTest, RefusalNamesTheBoundPassed) {
    Add("A", 1, true);
    Add("B", 1, true);
    // Leaves room for just 25 more shots below the limit: B's 50 bring the total to 65,050, its
    // 200 to 65,200.
    ws.store.object(1).SetShotCount(kMaxShots - 25);
    ws.store.SetShotCapacity(kMaxShots + 100);
    const struct {
        int second;   // shots of B
        int capacity; // the store's shot capacity
        const char* named;
    } cases[] = {
        {50, kMaxShots + 100, "65025"},  // beyond the limit, within the capacity
        {200, kMaxShots + 100, "65025"}, // beyond both
        {50, kMaxShots, "65025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        ws.store.object(2).SetShotCount(c.second);
        ws.store.SetShotCapacity(c.capacity);
        prompter.shown.clear();
        EXPECT_FALSE(MergeObjects(ws));
        // One message means the refusal came without the question before it.
        ASSERT_EQ(prompter.shown.size(), 1u);
        const std::string total = std::to_string(kMaxShots - 25 + c.second);
        EXPECT_EQ(prompter.shown[0].text, "Izbrani objekti skupaj vsebujejo  " + total +
                                              " vizur, kar je več, kot jih dopušča trenutna omejitev " + c.named +
                                              ". Uporabite nadomestno opcijo 'Objekt/Shrani vse v enega'.");
        EXPECT_EQ(ws.store.objectcount(), 2);
    }
    // A capacity below the total and below the limit is named as it stands.
    ws.store.object(1).SetShotCount(200);
    ws.store.object(2).SetShotCount(100);
    ws.store.SetShotCapacity(256);
    prompter.shown.clear();
    EXPECT_FALSE(MergeObjects(ws));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("omejitev 256. Uporabite"), std::string::npos);
}

TEST_F(MergeTest, PlainLettersInMessages) {
    ws.letters = text::Letters::With(false);
    for (int i = 0; i < 5; ++i) Add(std::string(1, static_cast<char>('A' + i)), 1, true);
    prompter.answers = {kAnswerCancel};
    EXPECT_FALSE(MergeObjects(ws));
    const std::string& q = prompter.shown.back().text;
    // Five objects take a different Slovene plural from the three in the earlier test, so the
    // wording depends on the count.
    EXPECT_EQ(q.rfind("Izbranih  5 objektov bo zlitih", 0), 0u);
    EXPECT_NE(q.find("tock"), std::string::npos);
    EXPECT_EQ(q.find("č"), std::string::npos);
}

TEST_F(MergeTest, NoRowLeft) {
    Add("A", 1, true);
    Add("B", 1, true);
    // Every row up to the maximum now exists. The rows in between are empty but still count, so
    // nothing can be appended.
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), kMaxObjects, "Preserve");
    ws.store.object(kMaxObjects).objectname = "last";
    prompter.answers = {kAnswerOk};
    EXPECT_FALSE(MergeObjects(ws));
    EXPECT_EQ(ws.store.objectcount(), kMaxObjects);
    // The last row must not be overwritten to make room.
    EXPECT_EQ(ws.store.object(kMaxObjects).objectname, "last");
    EXPECT_NE(prompter.shown.back().text.find("255"), std::string::npos);
}

} // namespace
} // namespace vl
