#include "entry/recorded_commits.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/model/switches.h"
#include "core/workspace.h"
#include "mainwindow/entry_grid.h"
#include "mainwindow/input_replay.h"
#include "services/messages.h"

namespace vl::entry {

std::string CommitField(const ShotGrid& grid, int row, int k) {
    const CommitCell c = grid.Commit(row, k);
    if (k == kSwitches && c.pristine) return DecodeSwitchRecord(*c.text);
    return *c.text;
}

const std::string* CommitSwitchRecord(const ShotGrid& grid, int row) {
    // A new row has no stored record; an empty stored one is completed by the computation anyway.
    const CommitCell c = grid.Commit(row, kSwitches);
    return c.pristine && !c.text->empty() ? c.text : nullptr;
}

namespace {

constexpr EntryHeaderField kHeaderFields[] = {EntryHeaderField::kIme,  EntryHeaderField::kFixt,
                                              EntryHeaderField::kFixx, EntryHeaderField::kFixy,
                                              EntryHeaderField::kFixz, EntryHeaderField::kDec,
                                              EntryHeaderField::kKomentar};

// The header boxes as they stood at the commit.
class Header final : public EntryGrid {
  public:
    explicit Header(const EntryGrid& boxes) {
        for (std::size_t i = 0; i < std::size(kHeaderFields); ++i) values_[i] = boxes.HeaderField(kHeaderFields[i]);
    }
    std::string HeaderField(EntryHeaderField field) const override {
        for (std::size_t i = 0; i < std::size(kHeaderFields); ++i)
            if (kHeaderFields[i] == field) return values_[i];
        return {};
    }
    int DataRowCount() const override { return 0; }
    std::string Field(int, int) const override { return {}; }

  private:
    std::array<std::string, std::size(kHeaderFields)> values_;
};

// A shot grid made again with the user's writing, read as the shot-entry window is read.
class ShotGridEntry final : public EntryGrid {
  public:
    ShotGridEntry(const Header& header, const ShotGrid& grid) : header_(header), grid_(grid) {}
    std::string HeaderField(EntryHeaderField field) const override { return header_.HeaderField(field); }
    int DataRowCount() const override { return grid_.RowCount(); }
    std::string Field(int row, int k) const override { return CommitField(grid_, row, k); }
    const std::string* StoredSwitchRecord(int row) const override { return CommitSwitchRecord(grid_, row); }

  private:
    const Header& header_;
    const ShotGrid& grid_;
};

class ShotEntryCommit final : public RecordedInput {
  public:
    ShotEntryCommit(Header header, ShotEdits edits) : header_(std::move(header)), edits_(std::move(edits)) {}
    bool Replay(InputReplay& replay, int object) const override {
        ShotGrid grid;
        grid.LoadEdits(replay.ws.store.object(object), edits_);
        const InputReplay::Current current(replay.ws, object);
        WriteShotEntry(replay.ws, replay.routines, ShotGridEntry(header_, grid));
        return true;
    }

  private:
    Header header_;
    ShotEdits edits_;
};

class CoordinateEntryCommit final : public RecordedInput {
  public:
    CoordinateEntryCommit(Header header, ConnectionEdits edits)
        : header_(std::move(header)), edits_(std::move(edits)) {}
    bool Replay(InputReplay& replay, int object) const override {
        ConnectionGrid& grid = replay.Kept<ConnectionGrid>();
        PointGrid& points = replay.Kept<PointGrid>();
        grid.LoadEdits(replay.ws.store.object(object), edits_, points);
        grid.SetFixedStation(header_.HeaderField(EntryHeaderField::kFixt));
        // The commit is made again on the object as it now stands, with every edit that can stand
        // there: what the user gave a point that cannot stand where it was given (a coordinate that
        // stood only on the correction taken back) is left out, and the user is told which and why.
        // Every other edit is made again.
        std::vector<CommitRefusal> dropped;
        const auto name = [&dropped](const CommitRefusal& refusal) {
            if (std::none_of(dropped.begin(), dropped.end(), [&](const CommitRefusal& d) { return d.point == refusal.point; }))
                dropped.push_back(refusal);
        };
        while (const auto refusal = CoordinateCommitRefusal(grid, header_, replay.ws.letters)) {
            name(*refusal);
            if (grid.DropGiven(refusal->point)) continue;
            // Refused with nothing of its own left to leave out: what the point takes from the other
            // values given goes too, each of them named.
            const std::vector<std::string> given = grid.GivenPoints();
            if (given.empty()) break; // nothing given is checked
            for (const std::string& point : given) {
                name(CommitRefusal{point, RefusalReason::kElsewhere});
                grid.DropGiven(point);
            }
        }
        {
            const InputReplay::Current current(replay.ws, object);
            WriteCoordinateEntry(replay.ws, replay.routines, header_, ConnectionSource(grid));
        }
        if (!dropped.empty()) ShowMessage(replay.ws, "Urejanje koordinat", CommitMadeAgainWithoutText(dropped, replay.ws.letters), 0);
        return true;
    }

  private:
    Header header_;
    ConnectionEdits edits_;
};

} // namespace

std::shared_ptr<const RecordedInput> RecordShotEntry(const ShotGrid& grid, const EntryGrid& header,
                                                     const SurveyObject& object) {
    return std::make_shared<const ShotEntryCommit>(Header(header), grid.Edits(object));
}

std::shared_ptr<const RecordedInput> RecordCoordinateEntry(const ConnectionGrid& grid, const EntryGrid& header,
                                                           const SurveyObject& object) {
    return std::make_shared<const CoordinateEntryCommit>(Header(header), grid.Edits(object));
}

} // namespace vl::entry
