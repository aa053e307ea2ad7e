/*
 * Pins down the small state machines that keep views in step by rewriting short words in shared
 * strings. A driver's tag goes from "poslji" through "poslano" and "prejeto" to "ok", and each
 * call acts only on the word it expects, so calls out of turn return false and change nothing. The
 * entry window keeps one mark per view, moving from empty through "+" and "-" to "ok". The last
 * tests cover marks and switches that views share: coupling, passing them from driver to follower,
 * and recomputing walls when the switches are toggled.
 */
#include "views/common/view_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/workspace.h"

namespace vl {
namespace {

TEST(ViewLinkTest, PuppetLinkGoesThroughItsWordsInOrder) {
    std::string tag;
    // Nothing is shown while the driver has not sent or the link is off.
    EXPECT_FALSE(link::DriverTick(tag, 1));
    link::Send(tag);
    EXPECT_EQ(tag, "poslji");
    // With the link off the request stays pending as "poslji", so the tick below can still serve
    // it once the link is on.
    EXPECT_FALSE(link::DriverTick(tag, 0));
    EXPECT_EQ(tag, "poslji");
    // The tick shows the follower once.
    EXPECT_TRUE(link::DriverTick(tag, 1));
    EXPECT_EQ(tag, "poslano");
    EXPECT_FALSE(link::DriverTick(tag, 1));
    // A closed driver is not followed.
    EXPECT_FALSE(link::TakeDriverView(false, tag));
    // The refusal leaves "poslano" in place, so the same request can be taken as soon as the
    // driver is open.
    EXPECT_EQ(tag, "poslano");
    EXPECT_TRUE(link::TakeDriverView(true, tag));
    EXPECT_EQ(tag, "prejeto");
    EXPECT_TRUE(link::DriverWaits(true, tag));
    EXPECT_FALSE(link::TakeDriverView(true, tag)); // taken once
    EXPECT_TRUE(link::HandBackToDriver(true, tag));
    EXPECT_EQ(tag, "ok");
    // Handing back needs "prejeto"; the tag already reads "ok", so a second call finds nothing to
    // finish.
    EXPECT_FALSE(link::HandBackToDriver(true, tag));
    // The driver's activation: the extended profile keeps "ok" until the pointer moves, the plan
    // and the profile take it out.
    EXPECT_TRUE(link::FollowerHandedBack(tag, false));
    EXPECT_EQ(tag, "ok");
    // The second argument decides whether "ok" is consumed: false only reports it, true also
    // empties the tag, which is why the next call returns false.
    EXPECT_TRUE(link::FollowerHandedBack(tag, true));
    EXPECT_EQ(tag, "");
    EXPECT_FALSE(link::FollowerHandedBack(tag, true));
}

TEST(ViewLinkTest, OtherWordsOfTheTagAreLeftToTheirOwners) {
    // "poslji" and "prejeto" are left out because they are the words these two calls act on.
    // "poslano" is in the list to show that a follower cannot hand back before it has taken the
    // view.
    for (const char* word : {"", "start", "nalozi", "rocniukrep", "poslano", "ok"}) {
        std::string tag = word;
        EXPECT_FALSE(link::DriverTick(tag, 1)) << word;
        EXPECT_EQ(tag, word);
        EXPECT_FALSE(link::HandBackToDriver(true, tag)) << word;
        EXPECT_EQ(tag, word);
    }
}

TEST(ViewLinkTest, EditorCycleEndsInOkForEachViewInOrder) {
    EntryWindowState e;
    e.open = true;
    e.row = 7;
    // Every checked view whose mark is idle gets "+"; a view in "ok" does not start a cycle.
    EXPECT_FALSE(link::WantCommit(e, false, false, false));
    EXPECT_TRUE(link::WantCommit(e, true, false, true));
    EXPECT_EQ(e.puppetPlan, "+");
    EXPECT_EQ(e.puppetProfile, "");
    EXPECT_EQ(e.puppetExtended, "+");
    std::vector<std::string> shown;
    std::string extendedTag;
    // The callback receives a view's name and answers whether that view could be shown; true lets
    // the mark go on to "-".
    link::HandOffToViews(e, extendedTag, [&](const std::string& w) {
        shown.push_back(w);
        return true;
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"tloris", "iprofil"}));
    EXPECT_EQ(extendedTag, "nalozi");
    EXPECT_EQ(e.puppetPlan, "-");
    EXPECT_EQ(link::EditorRow(e, link::LiveView::Plan), 7);
    // The profile was not checked, so its mark is still empty and it gets no row, although the
    // window is open at row 7.
    EXPECT_EQ(link::EditorRow(e, link::LiveView::Profile), std::nullopt);
    EXPECT_TRUE(link::HandBackToEditor(e, link::LiveView::Plan));
    EXPECT_EQ(e.puppetPlan, "ok");
    EXPECT_FALSE(link::HandBackToEditor(e, link::LiveView::Plan)); // once
    EXPECT_FALSE(link::HandBackToEditor(e, link::LiveView::Profile));
    EXPECT_TRUE(link::HandBackToEditor(e, link::LiveView::Extended));
    EXPECT_FALSE(link::MarksIdle(e));
    // Moving on without an edit commits nothing; a key resets the marks.
    EXPECT_FALSE(link::WantCommit(e, true, false, true));
    link::ResetMarks(e);
    EXPECT_TRUE(link::MarksIdle(e));
    // A closed entry window is never followed.
    e.open = false;
    // The mark is set to "-", the state in which the plan was given row 7 above, so only the
    // closed window can explain the refusals.
    e.puppetProfile = "-";
    EXPECT_EQ(link::EditorRow(e, link::LiveView::Profile), std::nullopt);
    EXPECT_FALSE(link::HandBackToEditor(e, link::LiveView::Profile));
}

TEST(ViewLinkTest, AViewTheProgramLacksEndsItsCycleAtOnce) {
    EntryWindowState e;
    e.open = true;
    e.puppetProfile = "+";
    // The extended view's mark is empty here, so its tag must not be written; "x" would reveal a
    // stray write.
    std::string extendedTag = "x";
    // A callback answering false takes the mark from "+" straight to "ok", so the editor is not
    // left waiting for a hand-back that cannot come.
    link::HandOffToViews(e, extendedTag, [](const std::string&) { return false; });
    EXPECT_EQ(e.puppetProfile, "ok");
    EXPECT_EQ(extendedTag, "x");
}

// Turning "mnutocke" off also turns "mnutekst" off, and turning "mnutekst" on also turns
// "mnutocke" on. The opposite changes couple nothing, so either call yields at most one further
// change.
TEST(ViewLinkTest, StationMarksAreCoupledOneWayEach) {
    struct Case {
        const char* name;
        bool on;
        const char* coupled; // "" none
        bool coupledOn;
    } cases[] = {
        {"mnutocke", false, "mnutekst", false}, {"mnutocke", true, "", false},
        {"mnutekst", true, "mnutocke", true},   {"mnutekst", false, "", false},
        {"mnufix", false, "", false},           {"mnuizbor", true, "", false},
    };
    for (const Case& c : cases) {
        const auto m = link::Coupled(c.name, c.on);
        // An empty expected name starts with the terminating zero, which stands for no coupling;
        // coupledOn is then not read.
        EXPECT_EQ(m.has_value(), *c.coupled != 0) << c.name;
        if (m) {
            EXPECT_EQ(m->name, c.coupled);
            EXPECT_EQ(m->on, c.coupledOn);
        }
    }
    for (const char* n : {"mnufix", "mnutocke", "mnutekst", "mnuvizure", "mnustene"}) EXPECT_TRUE(link::IsSharedMark(n));
    for (const char* n : {"mnuizbor", "mnuime", "mnustikala", "mnuimeobj"}) EXPECT_FALSE(link::IsSharedMark(n));
}

TEST(ViewLinkTest, AFollowerTakesTheSixMarksOfItsDriverAndNothingElse) {
    // The driver's checks: "Provizorične cevi" has no item in this driver and reads unchecked.
    const std::map<std::string, bool> driver = {{"mnufix", false}, {"mnutocke", true},  {"mnutekst", false},
                                                {"mnuvizure", true}, {"mnustene", true}, {"mnuimeobj", true},
                                                {"mnuizbor", true}};
    std::vector<std::pair<std::string, bool>> taken;
    link::PassMarksToFollower(
        [&](std::string_view n) {
            // The map is keyed by std::string and its default ordering does not accept a
            // string_view, hence the conversion.
            const auto it = driver.find(std::string(n));
            return it != driver.end() && it->second;
        },
        [&](const std::string& n, bool on) { taken.emplace_back(n, on); });
    // The order counts as well as the values. Unchecked marks are passed too, so the follower also
    // clears them, while "mnuimeobj" and "mnuizbor" are checked in the driver and still stay out.
    const std::vector<std::pair<std::string, bool>> expected = {{"mnufix", false},   {"mnutocke", true},
                                                                {"mnutekst", false}, {"mnuvizure", true},
                                                                {"mnupasaze", false}, {"mnustene", true}};
    EXPECT_EQ(taken, expected);
}

TEST(ViewLinkTest, SharedSwitchesRecomputeTheWallsOnceAndAskEveryViewToRedraw) {
    Workspace ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    SurveyObject& o = ws.store.object(1);
    o.SetShotCount(1);
    Shot& s = o.shot(1);
    s.shotfrom = "1";
    s.shotto = "2";
    s.shotazimuth = "0";
    s.shotinclination = "30";
    s.left1 = s.right1 = s.up1 = s.down1 = "1";
    // Switches: marker, rhombic section, where the settings ask for rectangular sections.
    s.shotswitches = std::string(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    // The record holds raw byte values, so these are the numbers 1 and 2, not the characters '1'
    // and '2'.
    s.shotswitches[0] = 1;
    s.shotswitches[19] = 2;
    ws.graphics.modelrectangular = true;
    ws.mail.tloris.open = true;
    // All three positions start as "-" so that the "+++" below can only come from the call, even
    // though this test opens just the one window.
    ws.viewReload = "---";
    link::SetSharedSwitches(ws, false);
    EXPECT_FALSE(ws.viewChecks.stikala);
    EXPECT_EQ(ws.viewReload, "+++");
    // wallcx1 serves as the probe for the section's shape: clearly off zero for the rectangular
    // section and practically zero for the rhombic one. The shot's azimuth of 0 keeps its own
    // direction out of x.
    EXPECT_GT(std::abs(ws.store.object(1).shot(1).wallcx1), 1e-9); // rectangular: the settings
    link::SetSharedSwitches(ws, true);
    EXPECT_LT(std::abs(ws.store.object(1).shot(1).wallcx1), 1e-12); // rhombic: the switch
}

} // namespace
} // namespace vl
