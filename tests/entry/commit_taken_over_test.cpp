// The coordinate window's check computes the commit aside; the commit then takes that computation over
// instead of computing again. What the object holds afterwards, to the last field and bit, and what the
// user is shown must be what computing it afresh gives, over random surveys with pieces apart, loops,
// hidden and radial shots, reports, and objects whose slots held other shots before.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "entry/coord_commit.h"
#include "entry/coord_edit.h"
#include "entry/coord_grid.h"
#include "mainwindow/entry_grid.h"
#include "mainwindow/input_replay.h"
#include "mainwindow/survey_routines.h"
#include "platform/scripted.h"
#include "support/header_boxes.h"
#include "support/object_snapshot.h"
#include "support/seeded_random.h"

namespace vl::entry {
namespace {

using testing::AppendBits;

// Every field of the object, its shots and its tie lists, as bytes.
std::string EveryField(const SurveyObject& o) {
    std::string s;
    auto text = [&](const std::string& t) { s += t + '\x1f'; };
    auto num = [&](double v) { AppendBits(s, v); };
    auto whole = [&](long long v) { s += std::to_string(v) + '\x1f'; };
    for (const std::string* t : {&o.objectpath, &o.objectname, &o.objectcomment, &o.objectid, &o.roomlist,
                                 &o.roomrecord, &o.fixt, &o.objectcolortext, &o.fixx, &o.fixy, &o.fixz,
                                 &o.shotstatus, &o.stationuse, &o.ukrep})
        text(*t);
    for (long long v : {static_cast<long long>(o.drawobject), static_cast<long long>(o.drawable),
                        static_cast<long long>(o.loadnumber), static_cast<long long>(o.savecount),
                        static_cast<long long>(o.savedgeometry), static_cast<long long>(o.tmin),
                        static_cast<long long>(o.tmax), static_cast<long long>(o.fixshot),
                        static_cast<long long>(o.objectcolor.value_or(-1))})
        whole(v);
    for (double v : {o.glomin, o.glomax, o.declination}) num(v);
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& sh = o.shot(k);
        for (int f = 1; f <= kRawShotFields; ++f) text(RawShotField(sh, f));
        text(sh.shotnote);
        text(sh.shotswitches);
        whole(sh.fromindex);
        whole(sh.toindex);
        whole(sh.drawflags);
        for (double v : {sh.endx1, sh.endy1, sh.endz1, sh.endx2, sh.endy2, sh.endz2, sh.wallax1, sh.wallay1,
                         sh.wallaz1, sh.wallbx1, sh.wallby1, sh.wallbz1, sh.wallcx1, sh.wallcy1, sh.wallcz1,
                         sh.walldx1, sh.walldy1, sh.walldz1, sh.wallax2, sh.wallay2, sh.wallaz2, sh.wallbx2,
                         sh.wallby2, sh.wallbz2, sh.wallcx2, sh.wallcy2, sh.wallcz2, sh.walldx2, sh.walldy2,
                         sh.walldz2})
            num(v);
        for (const TieEntry& e : sh.shotties)
            s += std::to_string(e.other) + e.thisEnd + e.otherEnd + e.status1 + e.status2;
        s += '\x1e';
    }
    const TieGroups& g = o.ties;
    whole(g.built);
    whole(g.judged);
    whole(g.stations);
    for (const std::vector<int>* v : {&g.first, &g.groupOf, &g.piece})
        for (int x : *v) whole(x);
    for (const TieEnd& e : g.ends) whole(e.shot * 4 + e.end);
    for (const std::vector<char>* v : {&g.radial, &g.odd}) s.append(v->begin(), v->end());
    for (const std::vector<TiePoint>* v : {&g.judgedAt, &g.nowAt, &g.lo, &g.hi})
        for (const TiePoint& p : *v)
            for (double x : {p.x, p.y, p.z}) num(x);
    return s;
}

using Header = testing::HeaderBoxes;

class CountingHooks final : public MainWindowHooks {
  public:
    int statistics = 0;
    void UpdateStatistics() override { ++statistics; }
};

// A workspace holding one computed random survey: a passage of stations with side branches, some
// shots closing loops, some starting pieces apart, a few hidden, radial or carrying a dimension that
// the validation reports; now and then its row unchecked.
struct Program {
    Workspace ws;
    ScriptedPrompter prompter;
    CountingHooks hooks;
    ProgramSurveyRoutines routines;

    explicit Program(unsigned seed) {
        ws.prompter = &prompter;
        ws.hooks = &hooks;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
        ws.store.currentobject = 1;
        SurveyObject& o = ws.store.object(1);
        testing::Random r(seed);
        o.objectname = "Jama";
        o.objectpath = "/tmp/jama.kvx";
        o.loadnumber = 7;
        o.fixt = "S1";
        o.fixx = "5000.25";
        o.fixy = "300";
        o.fixz = "1000";
        o.declination = r.Chance(0.5) ? r.Real(-3, 3) : 0;
        const int n = r.Int(4, 30);
        o.SetShotCount(n);
        int stations = 1;
        for (int k = 1; k <= n; ++k) {
            Shot& s = o.shot(k);
            s.shotswitches = EmptySwitchRecord();
            const bool apart = k > 2 && r.Chance(0.1);
            s.shotfrom = "S" + std::to_string(apart ? ++stations : r.Chance(0.7) ? stations : r.Int(1, stations));
            if (r.Chance(0.05))
                s.shotto = "*";
            else if (stations > 2 && r.Chance(0.2))
                s.shotto = "S" + std::to_string(r.Int(1, stations));
            else
                s.shotto = "S" + std::to_string(++stations);
            s.shotlength = testing::Fixed(r.Real(1, 30), 2);
            s.shotazimuth = testing::Fixed(r.Real(0, 360), 1);
            s.shotinclination = testing::Fixed(r.Real(-60, 60), 1);
            if (r.Chance(0.3)) s.left1 = testing::Fixed(r.Real(0, 3), 1);
            if (r.Chance(0.3)) s.up2 = testing::Fixed(r.Real(0, 3), 1);
            if (r.Chance(0.05)) s.down1 = "-1";
            if (r.Chance(0.1)) s.shotswitches[1] = 1; // hidden
        }
        ComputeObject(ws);
        // The row unchecked in the object list; an object that held no valid shot before.
        if (r.Chance(0.2)) o.drawobject = false;
        if (r.Chance(0.2)) o.drawable = false;
        prompter.shown.clear();
        hooks.statistics = 0;
    }
    SurveyObject& object() { return ws.store.object(1); }
};

// Edits a user might make in the window before "Potrdi": typed coordinates, a retie, rows removed or
// entered, a typed end, the fixed-station box.
void Edit(unsigned seed, ConnectionGrid& grid, PointGrid& points, Header& header) {
    testing::Random r(seed * 7919u + 1);
    const int moves = r.Int(1, 3);
    for (int m = 0; m < moves && grid.RowCount() > 1; ++m) {
        const int row = r.Int(1, grid.RowCount());
        switch (r.Int(0, 5)) {
        case 0:
        case 1: {
            const int p = r.Int(1, points.RowCount());
            const int col = r.Int(1, 3);
            const std::string now = points.rows[static_cast<std::size_t>(p - 1)].full[static_cast<std::size_t>(col - 1)];
            if (now.empty()) break;
            points.SetCoordinate(p, col, testing::Fixed(CoordValue(now) + r.Real(-2, 2), 3));
            std::array<bool, 3> which{};
            which[static_cast<std::size_t>(col - 1)] = true;
            grid.PointTyped(points.rows[static_cast<std::size_t>(p - 1)].name, which);
            break;
        }
        case 2:
            grid.SetText(row, kCTo, points.rows[static_cast<std::size_t>(r.Int(1, points.RowCount()) - 1)].name);
            break;
        case 3:
            grid.RemoveRows(row, row);
            break;
        case 4:
            grid.InsertRows(row);
            grid.SetText(row, kCFrom, points.rows[static_cast<std::size_t>(r.Int(1, points.RowCount()) - 1)].name);
            grid.SetText(row, kCTo, points.rows[static_cast<std::size_t>(r.Int(1, points.RowCount()) - 1)].name);
            break;
        default:
            if (r.Chance(0.5)) {
                const std::string end = grid.End(row, 1);
                if (!end.empty()) grid.SetEnd(row, 1, testing::Fixed(CoordValue(end) + 0.5, 3));
            } else {
                header.fixt = points.rows[static_cast<std::size_t>(r.Int(1, points.RowCount()) - 1)].name;
                grid.SetFixedStation(header.fixt);
            }
            break;
        }
    }
}

struct Seen {
    std::string object;
    std::vector<std::string> messages;
    std::string reload;
    int statistics = 0;
};

Seen SeenIn(Program& p) {
    Seen s{EveryField(p.object()), {}, p.ws.viewReload, p.hooks.statistics};
    for (const auto& m : p.prompter.shown) s.messages.push_back(m.title + "\n" + m.text);
    return s;
}

void ExpectSame(const Seen& a, const Seen& b) {
    EXPECT_TRUE(a.object == b.object);
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_EQ(a.reload, b.reload);
    EXPECT_EQ(a.statistics, b.statistics);
}

enum class Made { kComputed, kTakenOver, kNothingAside };
using Between = std::function<void(Workspace&, ConnectionGrid&, PointGrid&)>;

// Makes the commit of the grid into `p`: with `check`, the window's check first (its computation
// kept for the commit; a commit with no value given needs none); `between` runs in between.
Made Commit(Program& p, ConnectionGrid& grid, PointGrid& points, const Header& header, bool check,
            const Between& between = {}) {
    p.ws.viewReload.clear();
    if (check)
        EXPECT_FALSE(CoordinateCommitRefusal(grid, header, p.ws.letters));
    else
        grid.DropAside();
    const bool aside = grid.Aside();
    if (between) between(p.ws, grid, points);
    WriteCoordinateEntry(p.ws, p.routines, header, ConnectionSource(grid));
    if (!aside) return Made::kNothingAside;
    return grid.Aside() && grid.Aside()->taken ? Made::kTakenOver : Made::kComputed;
}

TEST(CommitTakenOver, GivesWhatComputingAfreshGives) {
    int taken = 0, commits = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Program fresh(seed), over(seed);
        ConnectionGrid grid;
        PointGrid points;
        std::vector<VariantRow> variants;
        LoadCoordinateEditor(fresh.object(), 3, kSortGeneric, {&grid, &points, &variants});
        Header header(fresh.object());
        Edit(seed, grid, points, header);
        // A commit the check refuses is no commit.
        if (CoordinateCommitRefusal(grid, header, over.ws.letters)) continue;
        ASSERT_EQ(Commit(fresh, grid, points, header, false), Made::kNothingAside);
        const Made made = Commit(over, grid, points, header, true);
        commits += made != Made::kNothingAside;
        taken += made == Made::kTakenOver;
        ExpectSame(SeenIn(over), SeenIn(fresh));
    }
    // Nearly every commit computed aside is taken over (not one whose computation took no shot, nor
    // one with a row of two equal or empty names, which keeps the slot's angles).
    EXPECT_GE(taken, commits * 8 / 10);
    EXPECT_GE(commits, 60);
}

// The object or the program changed between the check and the commit: the commit computes afresh,
// and gives what computing afresh gives.
// The object or the program changed between the check and the commit: the commit computes afresh,
// and gives what computing afresh gives; what the computation does not read changes nothing of that.
TEST(CommitTakenOver, NotWhereTheCheckComputedSomethingElse) {
    const auto object = [](std::function<void(SurveyObject&)> f) {
        return [f](Workspace& ws, ConnectionGrid&, PointGrid&) { f(ws.store.object(1)); };
    };
    const auto point = [](PointGrid& points, const char* name) -> PointRow& {
        return points.rows[static_cast<std::size_t>(points.Find(name) - 1)];
    };
    struct Change {
        const char* what;
        Between change;
        Made made;
    };
    const std::vector<Change> changes = {
        {"declination", object([](SurveyObject& o) { o.declination += 1; }), Made::kComputed},
        {"measures", object([](SurveyObject& o) { o.ukrep = "{1|2}"; }), Made::kComputed},
        {"row checked or unchecked", object([](SurveyObject& o) { o.drawobject = !o.drawobject; }), Made::kComputed},
        {"fixed shot", object([](SurveyObject& o) { o.fixshot = 99; }), Made::kComputed},
        {"letters", [](Workspace& ws, ConnectionGrid&, PointGrid&) { ws.letters = text::Letters::With(false); },
         Made::kComputed},
        {"live puppet edit",
         [](Workspace& ws, ConnectionGrid&, PointGrid&) { ws.coordEntry.open = true, ws.coordEntry.puppetPlan = "+"; },
         Made::kComputed},
        // The grid follows what another window wrote into the object meanwhile, or is written.
        {"a dimension", [](Workspace&, ConnectionGrid& g, PointGrid&) { g.SetText(1, kCLeft1, "2.5"); }, Made::kComputed},
        {"a note", [](Workspace&, ConnectionGrid& g, PointGrid&) { g.SetText(2, kCNote, "blato"); }, Made::kComputed},
        {"an end typed", [](Workspace&, ConnectionGrid& g, PointGrid&) { g.SetEnd(1, 3, "4000.5"); }, Made::kComputed},
        {"a shot's ends moved",
         [](Workspace& ws, ConnectionGrid& g, PointGrid&) {
             Shot& s = ws.store.object(1).shot(ws.store.object(1).shotcount());
             s.endx1 = s.endx2 = 77;
             g.TakeObjectChanges(ws.store.object(1));
         },
         Made::kComputed},
        {"a point typed anew",
         [&](Workspace&, ConnectionGrid& g, PointGrid& p) {
             p.SetCoordinate(p.Find("S2"), 1, "4000.5");
             g.PointTyped("S2", {true, false, false});
         },
         Made::kComputed},
        {"a typed point written into its row", [&](Workspace&, ConnectionGrid&, PointGrid& p) { point(p, "S2").full[1] = "1.5"; },
         Made::kComputed},
        {"the path marked unsaved",
         [](Workspace& ws, ConnectionGrid& g, PointGrid&) {
             ws.store.object(1).MarkUnsaved();
             g.TakeObjectChanges(ws.store.object(1));
         },
         Made::kTakenOver},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Program fresh(3), over(3);
        ConnectionGrid grid;
        PointGrid points;
        std::vector<VariantRow> variants;
        LoadCoordinateEditor(fresh.object(), 3, kSortGeneric, {&grid, &points, &variants});
        Header header(fresh.object());
        const int p = points.Find("S2");
        points.SetCoordinate(p, 2, testing::Fixed(CoordValue(points.rows[static_cast<std::size_t>(p - 1)].full[1]) + 1, 3));
        grid.PointTyped("S2", {false, true, false});
        EXPECT_EQ(Commit(over, grid, points, header, true, c.change), c.made);
        Commit(fresh, grid, points, header, false, c.change);
        ExpectSame(SeenIn(over), SeenIn(fresh));
    }
}

// What a grid and its points show: each row's texts, ends and the geometry its commit would keep, and
// each point's cells by name.
struct Shown {
    std::vector<std::string> rows;
    std::map<std::string, std::array<std::string, 3>> points;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(const ConnectionGrid& grid, const PointGrid& points, const std::vector<std::string>& names) {
    Shown s;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        std::string row;
        for (int k = kCFrom; k <= kCNote; ++k) row += grid.Text(r, k) + "|";
        for (int c = 0; c < 6; ++c) row += grid.End(r, c) + "|";
        if (const StoredGeometry* g = grid.CommitGeometry(r)) row += g->length + "/" + g->azimuth + "/" + g->inclination;
        s.rows.push_back(std::move(row));
    }
    for (const std::string& name : names)
        if (const int p = points.Find(name))
            s.points[name] = {points.CellText(p, 1), points.CellText(p, 2), points.CellText(p, 3)};
    return s;
}

// After a commit the grid kept open shows what a grid loaded afresh from the committed object shows,
// through two commits in a row: the values given, the rows moved and the names changed are handed over
// whole, and nothing of the grid's earlier state lingers.
TEST(CommitTakenOver, GridHandedOverShowsWhatAFreshLoadShows) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Program p(seed);
        ConnectionGrid grid;
        PointGrid points;
        std::vector<VariantRow> variants;
        LoadCoordinateEditor(p.object(), 3, kSortGeneric, {&grid, &points, &variants});
        for (unsigned round = 0; round < 2; ++round) {
            Header header(p.object());
            Edit(seed + 1000 * round, grid, points, header);
            if (CoordinateCommitRefusal(grid, header, p.ws.letters)) break;
            grid.TakeObjectChanges(p.object());
            WriteCoordinateEntry(p.ws, p.routines, header, ConnectionSource(grid));
            grid.HandedOver(p.object());

            ConnectionGrid freshGrid;
            PointGrid freshPoints;
            std::vector<VariantRow> freshVariants;
            LoadCoordinateEditor(p.object(), 3, kSortGeneric, {&freshGrid, &freshPoints, &freshVariants});
            std::vector<std::string> names;
            for (const PointRow& pt : freshPoints.rows) names.push_back(pt.name);
            ASSERT_EQ(ShownBy(grid, points, names), ShownBy(freshGrid, freshPoints, names)) << "round " << round;
            ++compared;
        }
    }
    EXPECT_GE(compared, 150);
}

// A passage of a hundred shots with a side passage of three from its middle: a point of the side
// passage typed moves the shots beyond it, their ends alone, and the grid kept open shows them where a
// grid loaded afresh does (it resolves again the rows whose shots moved, not those given alone).
TEST(CommitTakenOver, GridHandedOverShowsTheShotsMovedBeyondAPointTyped) {
    Workspace ws;
    ScriptedPrompter prompter;
    ProgramSurveyRoutines routines;
    ws.prompter = &prompter;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
    ws.store.currentobject = 1;
    SurveyObject& o = ws.store.object(1);
    o.loadnumber = 3;
    o.fixt = "S1";
    o.fixx = "100", o.fixy = "300", o.fixz = "200";
    std::vector<std::array<std::string, 2>> names;
    for (int k = 1; k <= 100; ++k) names.push_back({"S" + std::to_string(k), "S" + std::to_string(k + 1)});
    names.push_back({"S50", "B1"});
    names.push_back({"B1", "B2"});
    names.push_back({"B2", "B3"});
    o.SetShotCount(static_cast<int>(names.size()));
    for (int k = 1; k <= o.shotcount(); ++k) {
        Shot& sh = o.shot(k);
        sh.shotfrom = names[static_cast<std::size_t>(k - 1)][0];
        sh.shotto = names[static_cast<std::size_t>(k - 1)][1];
        sh.shotlength = "5";
        sh.shotazimuth = std::to_string((k * 37) % 360);
        sh.shotinclination = "-3";
        sh.shotswitches = EmptySwitchRecord();
    }
    ComputeObject(ws);
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    const int b1 = points.Find("B1");
    ASSERT_GT(b1, 0);
    points.SetCoordinate(b1, 2, testing::Fixed(CoordValue(points.rows[static_cast<std::size_t>(b1 - 1)].full[1]) + 2, 3));
    grid.PointTyped("B1", {false, true, false});
    const Header header(o);
    ASSERT_FALSE(CoordinateCommitRefusal(grid, header, ws.letters));
    WriteCoordinateEntry(ws, routines, header, ConnectionSource(grid));
    grid.HandedOver(o);

    ConnectionGrid freshGrid;
    PointGrid freshPoints;
    std::vector<VariantRow> freshVariants;
    LoadCoordinateEditor(o, 3, kSortGeneric, {&freshGrid, &freshPoints, &freshVariants});
    std::vector<std::string> all;
    for (const PointRow& pt : freshPoints.rows) all.push_back(pt.name);
    EXPECT_EQ(ShownBy(grid, points, all), ShownBy(freshGrid, freshPoints, all));
}

} // namespace
} // namespace vl::entry
