#include "entry/coord_commit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "core/compute/compute.h"
#include "core/compute/room_list.h"
#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/model/ties.h"
#include "core/workspace.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/entry_grid.h"
#include "mainwindow/input_replay.h"

namespace vl::entry {

std::string ConnectionSource::Cell(int row, int column) const {
    const int k = grid_.map.FieldOfColumn(column);
    if (k == kCSwitches) return grid_.Text(row, k);
    if (k >= 1 && k <= kCNote) return grid_.CommitText(row, k);
    return {};
}

namespace {

// The routines of a commit computed aside: the object's places only (no passage walls), nothing shown,
// nothing saved.
class AsideRoutines final : public SurveyRoutines {
  public:
    explicit AsideRoutines(ComputedAside& keep) : keep_(keep) {}
    void ComputeObject(Workspace& ws) override { vl::ComputeObject(ws, Options()); }
    void ParseSwitchText(Workspace& ws, int shot, const std::string& text) override {
        vl::ParseSwitchText(ws, shot, text);
    }
    void CompileRoomList(Workspace& ws) override { vl::CompileRoomList(ws); }
    void ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource& grid) override {
        vl::ApplyCoordinateGrid(ws, grid, nullptr, &keep_);
    }
    void ComputePassageWallPoints(Workspace&, int) override {}
    bool NewObject(Workspace&) override { return false; }
    void SaveCurrentObject(Workspace&) override {}
    void OpenFile(Workspace&, const std::string&) override {}

  private:
    ComputedAside& keep_;
    static ComputeOptions Options() {
        ComputeOptions o;
        o.wallPoints = false;
        return o;
    }
};

bool Placed(const SurveyObject& o, int s) {
    return s >= 1 && static_cast<std::size_t>(s) <= o.shotstatus.size() &&
           o.shotstatus[static_cast<std::size_t>(s - 1)] != '0';
}

double EndOf(const Shot& s, int e) {
    const double ends[6] = {s.endx1, s.endz1, s.endy1, s.endx2, s.endz2, s.endy2};
    return ends[e];
}

// Why a point does not stand where it was given in the computed commit `o`: what the computation keeps
// by its own rule. `listed` holds where the commit lists each point a value was given for.
class Reasons {
  public:
    Reasons(const SurveyObject& o, const std::unordered_map<std::string, std::pair<int, int>>& listed)
        : o_(o), listed_(listed), pieces_(ShotPieces(o)) {
        // The fixed station lies in one piece: the one of its first placed shot.
        for (int s = 1; s <= o.shotcount() && fixedPiece_ < 0; ++s)
            if (Placed(o, s) && !o.fixt.empty() && (o.shot(s).shotfrom == o.fixt || o.shot(s).shotto == o.fixt))
                fixedPiece_ = pieces_[static_cast<std::size_t>(s)];
    }
    RefusalReason For(const std::string& name) const {
        const std::string filed = StationNameAsFiled(name);
        if (!filed.empty() && filed == o_.fixt) return RefusalReason::kFixedStation;
        const auto it = listed_.find(filed);
        if (it == listed_.end() || it->second.first == 0) return RefusalReason::kNoPlace;
        // The computation places a piece that no shot joins to the fixed station from the from-station
        // of its first shot.
        const int piece = pieces_[static_cast<std::size_t>(it->second.first)];
        if (piece >= 1 && o_.shot(piece).shotfrom == filed && piece != fixedPiece_) return RefusalReason::kFirstOfAPiece;
        return RefusalReason::kElsewhere;
    }

  private:
    const SurveyObject& o_;
    const std::unordered_map<std::string, std::pair<int, int>>& listed_;
    std::vector<int> pieces_;
    int fixedPiece_ = -1;
};

} // namespace

std::optional<CommitRefusal> CoordinateCommitRefusal(const ConnectionGrid& grid, const EntryGrid& header,
                                                     const text::Letters& letters) {
    grid.DropAside();
    grid.Resolve();
    const PointGrid* points = grid.Points();
    // Mostly nothing was given: nothing to stand.
    bool any = false;
    if (points)
        for (const PointRow& p : points->rows) any = any || p.typed[0] || p.typed[1] || p.typed[2];
    for (int r = 1; r <= grid.RowCount() && !any; ++r)
        any = grid.GivenEnds(r) != 0;
    if (!any) return std::nullopt;

    // The commit as the dispatcher makes it, into a copy of the object.
    AsideWorkspace aside(grid, grid.RowCount(), true);
    aside.ws().letters = letters;
    SurveyObject& o = aside.object();
    ComputedAside computed;
    AsideRoutines routines(computed);
    WriteCoordinateEntry(aside.ws(), routines, header, ConnectionSource(grid));

    const std::array<double, 3>& offset = grid.EndOffset();
    // Where a window opened on the commit lists each point a value was given for: its first end of a
    // shot the computation takes.
    std::unordered_map<std::string, std::pair<int, int>> listed;
    // A name rows hold many times is looked at once (by its number among the names).
    std::vector<char> named(grid.NameCount(), 0);
    const auto firstTime = [&named](int number) {
        if (number < 0) return true;
        const bool first = named[static_cast<std::size_t>(number)] == 0;
        named[static_cast<std::size_t>(number)] = 1;
        return first;
    };
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int e = 0; e < 6 && grid.GivenEnds(r) != 0; e += 3)
            if ((grid.Given(r, e) || grid.Given(r, e + 1) || grid.Given(r, e + 2)) && firstTime(grid.NameNumber(r, e / 3)))
                listed.try_emplace(StationNameAsFiled(grid.Text(r, e < 3 ? kCFrom : kCTo)), 0, 0);
    // Each point typed, with where it is listed.
    std::vector<std::pair<const PointRow*, const std::pair<int, int>*>> typedPoints;
    if (points)
        for (const PointRow& p : points->rows)
            if (p.typed[0] || p.typed[1] || p.typed[2])
                typedPoints.emplace_back(&p, &listed.try_emplace(StationNameAsFiled(p.name), 0, 0).first->second);
    std::size_t open = listed.size();
    for (int s = 1; s <= o.shotcount() && open != 0; ++s)
        if (Placed(o, s))
            for (int side = 0; side < 2; ++side) {
                const std::string& name = side == 0 ? o.shot(s).shotfrom : o.shot(s).shotto;
                if (name.empty()) continue;
                const auto it = listed.find(name);
                if (it == listed.end() || it->second.first != 0) continue;
                it->second = {s, side};
                --open;
            }
    // (A name no shot places stays with shot 0: it is listed nowhere.)
    // A value against where the computation put it: what a number text of fifteen significant digits
    // carries, and the last bits of the shots' texts with it. (A value typed as the cell showed it, at
    // the decimals shown, is no edit: it is never checked.)
    const auto near = [](const std::string& given, double at) {
        if (!CoordWithinRange(given)) return true; // refused by its text before
        const double v = CoordValue(given);
        const double digit = std::fabs(v) > 0 ? 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 14) : 0;
        return std::fabs(at - v) <= digit + 1e-9;
    };
    // A value typed into an end alone stands at that end; a point's coordinate typed or chosen stands
    // where the point is listed. Of the values that do not, the one named is the first (rows in order)
    // whose point the computation keeps by its own rule (the fixed station, a piece's first station, a
    // point no shot places): a value elsewhere may only follow from that one.
    std::optional<CommitRefusal> first;
    std::optional<Reasons> reasons;
    std::unordered_set<std::string> asked;
    const auto refuse = [&](const std::string& name) {
        if (first && first->reason != RefusalReason::kElsewhere) return;
        if (!asked.insert(name).second) return;
        if (!reasons) reasons.emplace(o, listed);
        const RefusalReason why = reasons->For(name);
        if (!first || why != RefusalReason::kElsewhere) first = CommitRefusal{name, why};
    };
    // Whether a point's typed coordinate stands, by the name's number and coordinate: every end of the
    // name holds that coordinate, and the point is listed at one place.
    std::vector<std::int8_t> typedStands(named.size() * 3, -1);
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int e = 0; e < 6 && grid.GivenEnds(r) != 0; ++e) {
            // What the user gave at an end is among the ends Given tells.
            const EndSource source = grid.Source(r, e);
            if (source != EndSource::kTypedEnd && source != EndSource::kChosen && source != EndSource::kPointTyped)
                continue;
            const std::string& name = grid.Text(r, e < 3 ? kCFrom : kCTo);
            const int c = e % 3;
            std::int8_t* known = nullptr;
            if (const int number = grid.NameNumber(r, e / 3); source == EndSource::kPointTyped && number >= 0)
                known = &typedStands[static_cast<std::size_t>(number) * 3 + static_cast<std::size_t>(c)];
            bool stands;
            if (known && *known >= 0) {
                stands = *known != 0;
            } else if (source == EndSource::kTypedEnd) {
                stands = Placed(o, r) && near(grid.End(r, e), EndOf(o.shot(r), e) + offset[static_cast<std::size_t>(c)]);
            } else {
                const auto it = listed.find(StationNameAsFiled(name));
                stands = it != listed.end() && it->second.first != 0 &&
                         near(grid.End(r, e),
                              EndOf(o.shot(it->second.first), it->second.second * 3 + c) + offset[static_cast<std::size_t>(c)]);
            }
            if (known) *known = stands ? 1 : 0;
            if (!stands) refuse(name);
        }
    if (first) return first;
    // A point typed that no shot of the commit places: its coordinates stand nowhere.
    for (const auto& [p, at] : typedPoints)
        if (at->first == 0) return CommitRefusal{p->name, RefusalReason::kNoPlace};
    // The commit computes just this: it takes the computation over instead of making it again.
    computed.object = std::move(o);
    grid.KeepAside(std::move(computed));
    return std::nullopt;
}

namespace {
// Why, as a clause that follows the point's name.
std::string ReasonClause(const CommitRefusal& refusal, const text::Letters& l) {
    const std::string& ch = l.letterch;
    const std::string& sh = l.lettersh;
    switch (refusal.reason) {
    case RefusalReason::kFixedStation:
        return "je fiksna to" + ch + "ka: njene koordinate so dolo" + ch + "ene v poljih fiksne to" + ch + "ke";
    case RefusalReason::kNoPlace:
        return "ne postavi nobena vizura, ki jo izra" + ch + "un upo" + sh + "teva (vizure z njo so izpu" + sh + ch +
               "ene ali je ni ve" + ch + " v povezavah)";
    case RefusalReason::kFirstOfAPiece:
        return "je prvo stoji" + sh + ch + "e dela poligona, ki ga nobena vizura ne povezuje s fiksno to" + ch +
               "ko: ra" + ch + "unanje ga postavi od nje";
    case RefusalReason::kElsewhere:
        break;
    }
    return "ra" + ch + "unanje ne postavi na vpisane koordinate";
}
} // namespace

std::string CommitRefusalText(const CommitRefusal& refusal, const text::Letters& l) {
    const std::string& ch = l.letterch;
    const std::string& sh = l.lettersh;
    const std::string tail = ", zato vpisanih koordinat ni mogo" + ch + "e upo" + sh + "tevati.";
    // "Točke X ne postavi ...": the point is the object of the clause there.
    if (refusal.reason == RefusalReason::kNoPlace || refusal.reason == RefusalReason::kElsewhere)
        return "To" + ch + "ke " + refusal.point + " " + ReasonClause(refusal, l) + tail;
    return "To" + ch + "ka " + refusal.point + " " + ReasonClause(refusal, l) + tail;
}

std::string CommitMadeAgainWithoutText(const std::vector<CommitRefusal>& dropped, const text::Letters& l) {
    const std::string& ch = l.letterch;
    const std::string& sh = l.lettersh;
    std::string text = "Vnos okna Urejanje koordinat je znova narejen brez vpisanih koordinat, ki na objektu, "
                       "kakr" + sh + "en je zdaj, ne morejo obveljati:";
    for (const CommitRefusal& r : dropped) {
        const bool object = r.reason == RefusalReason::kNoPlace || r.reason == RefusalReason::kElsewhere;
        text += "\n- to" + ch + (object ? "ke " : "ka ") + r.point + " " + ReasonClause(r, l) + ".";
    }
    return text;
}

} // namespace vl::entry
