// The order in which the main window's activation serves the requests of the other windows: each
// case posts one or more request words and checks what ran, in which order, and what was left.

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"
#include "state/requests.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAreArray;

// One row of the test table: post sets up the request words, expected is the exact log of one
// activation, and check inspects the state left behind. The callbacks take the base type Bench,
// but the runner passes a Scene, which is why they may cast down to it.
struct OrderCase {
    std::string name;
    std::function<void(Bench&)> post;
    Log expected;
    // The default does nothing, so a case whose log says enough can leave the check out.
    std::function<void(Bench&)> check = [](Bench&) {};
};

// Two objects, the second current; a one-row shot grid for object B waits behind the open flag.
struct Scene : Bench {
    // The constructor hands the addresses of both grids to the host, so they live in the scene
    // itself and a Scene must stay where it was built: a copied pointer would still lead to the
    // first scene's grid.
    TableGrid grid;
    TableCoordinateGrid coordGrid;
    Scene() {
        AddObject("AAAAA", 3);
        AddObject("BBBBB", 2);
        // Object numbers start at 1, so this is BBBBB. Cases that name no object, such as accept
        // or a correction step, are expected to act on this one.
        ws.store.currentobject = 2;
        grid.header[EntryHeaderField::kIme] = "Nova jama";
        grid.rows = {{"1", "2", "5"}};
        host.shotGrid = &grid;
        // Both entry windows read their header from the same grid, so "Nova jama" is offered to
        // whichever commit is served.
        host.coordHeader = &grid;
        host.coordGrid = &coordGrid;
        ws.shotEntry.open = true;
        // The two windows carry different codes on purpose: a shot commit must log BBBBB and a
        // coordinate commit AAAAA, so the log alone tells which one was served.
        ws.shotEntry.klabel = "BBBBB";
        ws.coordEntry.open = true;
        ws.coordEntry.klabel = "AAAAA";
    }
    // Posts the word alone. It is served because the constructor has already opened the shot-entry
    // window; a case that wants it to wait has to clear that flag.
    void PostShotCommit() { ws.mail.vnos = std::string(req::kPlus); }
    // A move needs its open flag, request word and object number as well as the new measures
    // string. The measures travel in a field of the mail itself, which the profile window's move
    // also uses, so two posted moves share one string.
    void PostPlanMove(int object, const std::string& measures) {
        ws.mail.tloris.open = true;
        ws.mail.tloris.request = std::string(req::kRocniukrep);
        ws.mail.tloris.obizbor = object;
        ws.mail.postedmeasures = measures;
    }
};

// Full trace of a shot commit into object 2. The selection is refreshed twice, before the
// computation and after the rooms, and showing the entry window again comes last.
const Log kShotCommitB = {
    "path:*C:/jame/BBBBB.kvx", "select", "compute:2", "rooms:2", "select", "focus", "show:vnos"};

// Builds the table anew on each call. Most cases post either one request or two competing ones;
// for a competing pair the check shows whether the loser is still posted, which is how waiting is
// told apart from being dropped.
std::vector<OrderCase> Cases() {
    std::vector<OrderCase> c;
    // The moved object is 1 while 2 stays current, so object 2 must remain unmarked and no path
    // entry is expected. A served move also empties both the request word and the measures, so the
    // next activation finds nothing to repeat.
    c.push_back({"plan move alone",
                 [](Bench& b) { static_cast<Scene&>(b).PostPlanMove(1, "{A0A1}"); },
                 {"compute:1", "show:tloris"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.store.object(1).ukrep, "{A0A1}");
                     EXPECT_EQ(b.ws.store.currentobject, 2);
                     EXPECT_EQ(b.ws.viewReload, "+++");
                     EXPECT_EQ(b.ws.toolReload, "++++");
                     EXPECT_TRUE(b.ws.store.object(1).unsaved());
                     EXPECT_FALSE(b.ws.store.object(2).unsaved());
                     EXPECT_EQ(b.ws.mail.tloris.request, "");
                     EXPECT_EQ(b.ws.mail.postedmeasures, "");
                 }});
    c.push_back({"plan move waits while the plan is not open",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostPlanMove(1, "{A0A1}");
                     // Has to come after PostPlanMove, which sets the flag to true itself.
                     b.ws.mail.tloris.open = false;
                 },
                 {},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.store.object(1).ukrep, "");
                     EXPECT_EQ(b.ws.mail.tloris.request, req::kRocniukrep);
                     // Still the untouched value: a request that waits must not ask the views to
                     // reload.
                     EXPECT_EQ(b.ws.viewReload, "---");
                 }});
    // A served plan move ends the round of requests, so the commit keeps its "+" for a later
    // activation.
    c.push_back({"plan move before a shot-entry commit, which waits",
                 [](Bench& b) {
                     auto& s = static_cast<Scene&>(b);
                     s.PostPlanMove(1, "x");
                     s.PostShotCommit();
                 },
                 {"compute:1", "show:tloris"},
                 [](Bench& b) { EXPECT_EQ(b.ws.mail.vnos, "+"); }});
    c.push_back({"profile move alone",
                 [](Bench& b) {
                     // The three values are the open flag, the request word and the object number,
                     // the same things PostPlanMove sets one by one for the plan.
                     b.ws.mail.profil = {true, std::string(req::kRocniukrep), 2};
                     b.ws.mail.postedmeasures = "_B1\\+\\";
                 },
                 {"compute:2", "path:*C:/jame/BBBBB.kvx", "show:profil"},
                 [](Bench& b) { EXPECT_EQ(b.ws.store.object(2).ukrep, "_B1\\+\\"); }});
    // The moves name different objects, so compute:1 without compute:2 proves that just the plan's
    // was served. The profile's word has to survive.
    c.push_back({"plan move is served before a profile move",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostPlanMove(1, "p");
                     b.ws.mail.profil = {true, std::string(req::kRocniukrep), 2};
                 },
                 {"compute:1", "show:tloris"},
                 [](Bench& b) { EXPECT_EQ(b.ws.mail.profil.request, req::kRocniukrep); }});
    // Opening the correction does not use up the activation, in contrast to a move: the commit
    // behind it is served at once. The backup already carries the code of the current object,
    // BBBBB.
    c.push_back({"plan opens the correction and the commit is served in the same activation",
                 [](Bench& b) {
                     b.ws.mail.tloris = {true, std::string(req::kAjmokorekcijo), 0};
                     static_cast<Scene&>(b).PostShotCommit();
                 },
                 [] {
                     Log l = {"korekcija:afresh"};
                     l.insert(l.end(), kShotCommitB.begin(), kShotCommitB.end());
                     return l;
                 }(),
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.mail.tloris.request, "");
                     EXPECT_EQ(b.ws.mail.backups.corr.objectid, "BBBBB");
                     EXPECT_EQ(b.ws.mail.vnos, "");
                 }});
    // Neither request blocks the other, so the correction is opened twice in one activation, and
    // the window tag ends at its start value.
    c.push_back({"profile and extended profile both open the correction",
                 [](Bench& b) {
                     b.ws.mail.profil = {true, std::string(req::kAjmokorekcijo), 0};
                     // The extended profile has its own open flag beside the mail; without it the
                     // word below would stay posted, as the next case shows.
                     b.ws.extendedProfileOpen = true;
                     b.ws.mail.iprofil = std::string(req::kAjmokorekcijo);
                 },
                 {"korekcija:afresh", "korekcija:afresh"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.mail.iprofil, "");
                     EXPECT_EQ(b.ws.correctionTag, "nalozi");
                     EXPECT_EQ(b.ws.correctionWindowTag, req::kStart);
                 }});
    c.push_back({"extended profile's correction request waits while it is closed",
                 [](Bench& b) { b.ws.mail.iprofil = std::string(req::kAjmokorekcijo); },
                 {},
                 [](Bench& b) { EXPECT_EQ(b.ws.mail.iprofil, req::kAjmokorekcijo); }});
    // The grid's single row replaces the two shots object 2 started with, hence a count of 1, and
    // the header's name overwrites the old one.
    c.push_back({"shot-entry commit alone", [](Bench& b) { static_cast<Scene&>(b).PostShotCommit(); },
                 kShotCommitB,
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.store.object(2).objectname, "Nova jama");
                     EXPECT_EQ(b.ws.store.object(2).shotcount(), 1);
                     EXPECT_TRUE(b.ws.store.object(2).unsaved());
                     EXPECT_EQ(b.ws.correctionTag, "nalozi");
                 }});
    c.push_back({"shot-entry commit waits while the window is not open",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostShotCommit();
                     // Closing the window is the sole difference from the case before, so the
                     // empty log is due to this flag.
                     b.ws.shotEntry.open = false;
                 },
                 {},
                 [](Bench& b) { EXPECT_EQ(b.ws.mail.vnos, "+"); }});
    // Two commits are not served together: the shot entry wins and the coordinate entry keeps its
    // "+".
    c.push_back({"shot-entry commit before a coordinate-entry commit",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostShotCommit();
                     b.ws.mail.vnostock = "+";
                 },
                 kShotCommitB, [](Bench& b) { EXPECT_EQ(b.ws.mail.vnostock, "+"); }});
    // The window's code decides the target, so the current object moves from 2 to 1. The shots
    // come from the coordinate routine, which is why coordgrid:1 stands where a shot commit logs
    // compute.
    c.push_back(
        {"coordinate-entry commit alone",
         [](Bench& b) { b.ws.mail.vnostock = "+"; },
         {"path:*C:/jame/AAAAA.kvx", "select", "coordgrid:1", "rooms:1", "select", "focus", "show:vnostock"},
         [](Bench& b) {
             EXPECT_EQ(b.ws.store.currentobject, 1);
             EXPECT_EQ(b.ws.mail.vnostockMnushrani, "-");
         }});
    // An export takes two words: objexp says the question was answered and izvozi which kind was
    // picked. Both are emptied when it is served, while the commit stays posted.
    c.push_back({"an answered export goes before a commit, which waits",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostShotCommit();
                     b.ws.mail.objexp = "+";
                     b.ws.mail.izvozi = "autocad";
                 },
                 {"export:autocad"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.mail.vnos, "+");
                     EXPECT_EQ(b.ws.mail.objexp, "");
                     EXPECT_EQ(b.ws.mail.izvozi, "");
                 }});
    // Walks the program's own list of kinds, so a kind added there is tested without a change
    // here. The lambda captures kind by value because it runs long after the loop variable is
    // gone.
    for (std::string_view kind : req::kExportKinds)
        c.push_back({"export " + std::string(kind),
                     [kind](Bench& b) {
                         b.ws.mail.objexp = "+";
                         b.ws.mail.izvozi = std::string(kind);
                     },
                     {"export:" + std::string(kind)},
                     [](Bench& b) { EXPECT_EQ(b.ws.mail.objexp, ""); }});
    c.push_back({"export cancelled",
                 [](Bench& b) {
                     b.ws.mail.objexp = "+";
                     // This word in place of a kind means cancel: the window is unloaded, no
                     // export is logged, and both words are still cleared.
                     b.ws.mail.izvozi = "xxx";
                 },
                 {"unload:izvozi"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.mail.objexp, "");
                     EXPECT_EQ(b.ws.mail.izvozi, "");
                 }});
    // Without the "+" in objexp the kind is not acted on, and it is not cleared either.
    c.push_back({"an export kind without an answer does nothing",
                 [](Bench& b) { b.ws.mail.izvozi = "svg"; },
                 {},
                 [](Bench& b) { EXPECT_EQ(b.ws.mail.izvozi, "svg"); }});
    // The commit ends the round, so the accept keeps its tag although nothing else stands in its
    // way.
    c.push_back(
        {"accept after a commit is waiting behind the commit",
         [](Bench& b) {
             b.ws.mail.vnostock = "+";
             b.ws.correctionWindowTag = "ok+";
         },
         {"path:*C:/jame/AAAAA.kvx", "select", "coordgrid:1", "rooms:1", "select", "focus", "show:vnostock"},
         [](Bench& b) { EXPECT_EQ(b.ws.correctionWindowTag, "ok+"); }});
    // Accepting logs the path of the current object, empties the tag and asks the views to reload.
    c.push_back({"accept alone",
                 [](Bench& b) { b.ws.correctionWindowTag = "ok+"; },
                 {"path:*C:/jame/BBBBB.kvx", "unload:korekcija"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.correctionWindowTag, "");
                     EXPECT_EQ(b.ws.viewReload, "+++");
                 }});
    // Discarding differs from accepting in the log: no path entry, and object 2 must not be marked
    // unsaved.
    c.push_back({"discard alone",
                 [](Bench& b) { b.ws.correctionWindowTag = "ok-"; },
                 {"unload:korekcija"},
                 [](Bench& b) {
                     EXPECT_FALSE(b.ws.store.object(2).unsaved());
                     EXPECT_EQ(b.ws.toolReload, "++++");
                 }});
    // Three requests compete and the dialog return wins. The extended profile is shown again
    // because it is open, not because its move was served: iprofil still holds its word
    // afterwards.
    c.push_back({"dialog return before the extended move and the settings",
                 [](Bench& b) {
                     b.ws.mail.mnudis = "main";
                     b.ws.mail.dis.loaded = true;
                     b.ws.extendedProfileOpen = true;
                     b.ws.mail.iprofil = "rocniukrep";
                     b.ws.settingsRequest = "+";
                 },
                 {"compute:2", "unload:dis", "show:iprofil"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.mail.iprofil, "rocniukrep");
                     EXPECT_EQ(b.ws.settingsRequest, "+");
                     EXPECT_EQ(b.ws.mail.mnudis, "");
                 }});
    // The extended profile's move brings its own object number and measures instead of the shared
    // string. Unlike a plan move it lets the settings run in the same activation, and the main
    // views are not told to reload.
    c.push_back({"extended move and confirmed settings in one activation",
                 [](Bench& b) {
                     b.ws.extendedProfileOpen = true;
                     b.ws.mail.iprofil = "rocniukrep";
                     b.ws.mail.iprofilObizbor = 1;
                     b.ws.mail.iprofilUkrep = "{A1A2}";
                     b.ws.settingsRequest = "+";
                 },
                 {"compute:1", "show:iprofil", "settings"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.store.object(1).ukrep, "{A1A2}");
                     EXPECT_EQ(b.ws.viewReload, "---");
                     EXPECT_EQ(b.ws.settingsRequest, "");
                     EXPECT_EQ(b.ws.extendedProfileTag, "rocniukrep");
                 }});
    c.push_back({"settings alone",
                 [](Bench& b) { b.ws.settingsRequest = "+"; },
                 {"settings"},
                 [](Bench& b) { EXPECT_EQ(b.ws.settingsRequest, ""); }});
    c.push_back({"a pending correction step goes before the dialog return and the settings",
                 [](Bench& b) {
                     // Opens the correction before the step is posted. What the click itself logs
                     // is absent from the expected list, since the log covers just the activation
                     // that follows.
                     b.dispatcher.objcorr_Click();
                     // The "+" says a step is waiting in the toolbar word; once the step is served
                     // the tag reads "ok".
                     b.ws.correctionWindowTag = "+";
                     b.ws.mail.korekcija.toolbar = "zankakoti";
                     b.ws.mail.mnudis = "main";
                     b.ws.settingsRequest = "+";
                 },
                 {"apply:zankakoti:2", "show:korekcija"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.mail.mnudis, "main");
                     EXPECT_EQ(b.ws.settingsRequest, "+");
                     EXPECT_EQ(b.ws.correctionWindowTag, "ok");
                 }});
    // Undo and redo log neither an apply nor a compute entry, just the window shown again, yet
    // they still make the views reload.
    for (const std::string word : {"undo", "redo"})
        c.push_back({"correction window posts " + word,
                     [word](Bench& b) {
                         b.dispatcher.objcorr_Click();
                         b.ws.correctionWindowTag = "+";
                         b.ws.mail.korekcija.toolbar = word;
                     },
                     {"show:korekcija"},
                     [](Bench& b) {
                         EXPECT_EQ(b.ws.correctionWindowTag, "ok");
                         EXPECT_EQ(b.ws.mail.korekcija.toolbar, "");
                         EXPECT_EQ(b.ws.viewReload, "+++");
                     }});
    // Here the toolbar word sends the dispatcher to the dialog for the measures: "{B0B1}" moves
    // from there into the current object, and the dialog is unloaded before the computation.
    c.push_back({"correction window posts a misclosure move",
                 [](Bench& b) {
                     b.ws.correctionWindowTag = "+";
                     b.ws.mail.korekcija.toolbar = "ukrep";
                     b.ws.mail.dis = {true, "{B0B1}", {}};
                 },
                 {"unload:dis", "compute:2", "show:korekcija"},
                 [](Bench& b) { EXPECT_EQ(b.ws.store.object(2).ukrep, "{B0B1}"); }});
    c.push_back({"dialog cleared its groups",
                 [](Bench& b) {
                     // The object and the dialog hold the same group, so removing the dialog's
                     // groups must leave the object's string empty. The dialog stays loaded, so no
                     // unload is expected.
                     b.ws.store.object(2).ukrep = "{B0B1}";
                     b.ws.mail.mnudis = "odstranirocneukrepe";
                     b.ws.mail.dis = {true, "{B0B1}", {}};
                 },
                 // The measures string lost its groups: the object is marked unsaved.
                 {"compute:2", "path:*C:/jame/BBBBB.kvx"},
                 [](Bench& b) {
                     EXPECT_EQ(b.ws.store.object(2).ukrep, "");
                     EXPECT_TRUE(b.ws.mail.dis.loaded);
                 }});
    // The counterpart of the case where a correction lets a commit through: a plan move does end
    // the round, so even a request to open the correction has to wait.
    c.push_back({"profile's correction request waits behind a plan move",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostPlanMove(1, "m");
                     b.ws.mail.profil = {true, std::string(req::kAjmokorekcijo), 0};
                 },
                 {"compute:1", "show:tloris"},
                 [](Bench& b) { EXPECT_EQ(b.ws.mail.profil.request, req::kAjmokorekcijo); }});
    // The file does not compete with the requests: it is opened after the move in the same
    // activation and its name is cleared. As object 2 is current, a path entry appears between
    // compute and show.
    c.push_back({"plan move with a command-line file: the file is opened at the end",
                 [](Bench& b) {
                     static_cast<Scene&>(b).PostPlanMove(2, "m");
                     b.ws.commandlinefile = "C:/jame/start.kvx";
                 },
                 {"compute:2", "path:*C:/jame/BBBBB.kvx", "show:tloris", "open:C:/jame/start.kvx"},
                 [](Bench& b) { EXPECT_EQ(b.ws.commandlinefile, ""); }});
    return c;
}

TEST(DispatcherOrder, ServesRequestsInTheirOrder) {
    for (const OrderCase& oc : Cases()) {
        SCOPED_TRACE(oc.name);
        // A fresh scene for each case, so leftover words or reload flags cannot reach the next
        // one.
        Scene scene;
        oc.post(scene);
        scene.Activate();
        // Compares the whole log, order included; an empty list therefore demands that nothing
        // ran.
        EXPECT_THAT(scene.log, ElementsAreArray(oc.expected));
        oc.check(scene);
        // No case in the table is meant to fail, so a message here points to an error caught
        // during the activation.
        EXPECT_EQ(scene.Messages(), 0);
    }
}

TEST(DispatcherOrder, CommandLineFileIsOpenedOnceByTheFirstActivation) {
    Scene s;
    s.ws.commandlinefile = "C:/jame/start.kvx";
    s.Activate();
    EXPECT_THAT(s.log, ElementsAreArray(Log{"open:C:/jame/start.kvx"}));
    s.Activate();
    // The log holds the latest activation alone, so empty means the second one did nothing, not
    // that the first left no trace.
    EXPECT_TRUE(s.log.empty());
}

// Follows the waiting commit to its end: the first activation exports, the second serves the
// commit in full, and the third finds nothing left.
TEST(DispatcherOrder, CommitWaitingBehindAnExportIsServedNextTime) {
    Scene s;
    s.PostShotCommit();
    s.ws.mail.objexp = "+";
    s.ws.mail.izvozi = "vrml";
    s.Activate();
    EXPECT_THAT(s.log, ElementsAreArray(Log{"export:vrml"}));
    s.Activate();
    EXPECT_THAT(s.log, ElementsAreArray(kShotCommitB));
    s.Activate();
    EXPECT_TRUE(s.log.empty());
}

TEST(DispatcherOrder, FailedRequestShowsOneMessageAndIsNotRetried) {
    Scene s;
    s.PostShotCommit();
    s.ws.commandlinefile = "C:/jame/start.kvx";
    // Starts at 1 so that the 0 expected below proves a reset; from the default the check could
    // pass without one.
    s.prompter.busyDepth = 1;
    // The computation is logged and then throws, so compute:2 is the last entry of the commit, and
    // rooms, focus and show are missing.
    s.routines.throwOn = "compute";
    s.Activate();
    // The rest of the commit is abandoned; the pointer is reset and the waiting file still opened.
    EXPECT_THAT(s.log, ElementsAreArray(
                           Log{"path:*C:/jame/BBBBB.kvx", "select", "compute:2", "open:C:/jame/start.kvx"}));
    EXPECT_EQ(s.Messages(), 1);
    EXPECT_EQ(s.prompter.busyDepth, 0);
    EXPECT_EQ(s.ws.mail.vnos, "");
    s.Activate();
    EXPECT_TRUE(s.log.empty());
    // Still 1: messages add up over activations, so this shows that the second one raised none.
    EXPECT_EQ(s.Messages(), 1);
}

// A plan move leaves a tag for the extended profile, but must not replace a full reload that is
// already due. The last pair shows that the whole word counts: "nalozidiskrepanco" starts with
// "nalozi" and is overwritten all the same.
TEST(DispatcherOrder, PlanMoveLeavesAPendingFullReloadOfTheExtendedProfile) {
    for (const auto& [before, after] : std::vector<std::pair<std::string, std::string>>{
             {"nalozi", "nalozi"}, {"", "rocniukrep"}, {"nalozidiskrepanco", "rocniukrep"}}) {
        Scene s;
        s.ws.extendedProfileOpen = true;
        s.ws.extendedProfileTag = before;
        s.PostPlanMove(1, "q");
        s.Activate();
        EXPECT_EQ(s.ws.extendedProfileTag, after) << before;
        // The notification for the extended profile is not taken for its own request.
        s.Activate();
        EXPECT_TRUE(s.log.empty());
        EXPECT_EQ(s.ws.store.object(1).ukrep, "q");
    }
}

} // namespace
} // namespace vl::testing
