#include "mainwindow/input_replay.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/compute/coordinate_grid.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/entry_grid.h"

namespace vl {

InputReplay::Current::Current(Workspace& ws, int o) : ws_(ws), was_(ws.store.currentobject) {
    ws_.store.currentobject = o;
}

InputReplay::Current::~Current() {
    ws_.store.currentobject = was_;
}

void InputReplay::ComputeObject(int o) {
    const Current current(ws, o);
    routines.ComputeObject(ws);
}

namespace {

void CopyEntryHeader(const EntryGrid& header, SurveyObject& obj) {
    obj.objectname = header.HeaderField(EntryHeaderField::kIme);
    obj.roomlist = text::TrimBlanks(header.HeaderField(EntryHeaderField::kKomentar));
    // A box confirmed while still being typed in may hold a "_" or a blank at an end: the name is
    // stored as the file gives it back.
    obj.fixt = StationNameAsFiled(header.HeaderField(EntryHeaderField::kFixt));
    obj.fixx = EnteredCoordinateAsFiled(header.HeaderField(EntryHeaderField::kFixx));
    obj.fixy = EnteredCoordinateAsFiled(header.HeaderField(EntryHeaderField::kFixy));
    obj.fixz = EnteredCoordinateAsFiled(header.HeaderField(EntryHeaderField::kFixz));
}

// While the extended profile is open, tells it how the commit about to be written numbers the
// object's shots: row r of the grid becomes shot r. A row whose shot the grid cannot tell holds the
// shot of its place, as the commit's record has it.
template <class ShotOfRow>
void NoteRenumbering(Workspace& ws, const SurveyObject& obj, int rows, ShotOfRow shotOfRow) {
    if (!ws.extendedProfileOpen) return;
    RenumberedShots r;
    r.loadnumber = obj.loadnumber;
    r.source.resize(static_cast<std::size_t>(rows));
    bool same = rows == obj.shotcount();
    for (int row = 1; row <= rows; ++row) {
        const int shot = shotOfRow(row);
        const int source = shot >= 0 ? shot : row <= obj.shotcount() ? row : 0;
        r.source[static_cast<std::size_t>(row - 1)] = source;
        same = same && source == row;
    }
    if (!same) ws.mail.iprofilRenumbered.push_back(std::move(r));
}

} // namespace

void WriteShotEntry(Workspace& ws, SurveyRoutines& routines, const EntryGrid& grid) {
    const int o = ws.store.currentobject;
    const int n = std::clamp(grid.DataRowCount(), 0, kMaxShots);
    {
        SurveyObject& obj = ws.store.object(o);
        NoteRenumbering(ws, obj, n, [&](int r) { return grid.ShotOfRow(r, obj); });
        CopyEntryHeader(grid, obj);
        obj.declination = text::NumericValue(grid.HeaderField(EntryHeaderField::kDec));
        // Shots beyond the grid are dropped; the capacity grows row by row below.
        obj.SetShotCount(std::min(n, ws.store.shotcapacity()));
    }
    for (int r = 1; r <= n; ++r) {
        if (r > ws.store.shotcapacity()) ws.store.EnsureShotFits(r);
        SurveyObject& obj = ws.store.object(o);
        if (obj.shotcount() < r) obj.SetShotCount(r);
        Shot& s = obj.shot(r);
        s.shotfrom = grid.Field(r, kFieldFrom);
        s.shotto = grid.Field(r, kFieldTo);
        s.shotlength = grid.Field(r, kFieldLength);
        s.shotazimuth = grid.Field(r, kFieldAzimuth);
        s.shotinclination = grid.Field(r, kFieldInclination);
        s.left1 = grid.Field(r, kFieldLeft1);
        s.right1 = grid.Field(r, kFieldRight1);
        s.up1 = grid.Field(r, kFieldUp1);
        s.down1 = grid.Field(r, kFieldDown1);
        s.left2 = grid.Field(r, kFieldLeft2);
        s.right2 = grid.Field(r, kFieldRight2);
        s.up2 = grid.Field(r, kFieldUp2);
        s.down2 = grid.Field(r, kFieldDown2);
        s.shotnote = grid.Field(r, kFieldNote);
        // Whatever way a "_" or a blank at an end reached a station cell, the name is stored as the
        // project file gives it back.
        ShotCellsAsEntered(s);
        if (obj.fixt.empty()) obj.fixt = s.shotfrom;
        const std::string switches = grid.Field(r, kFieldSwitches);
        if (const std::string* stored = grid.StoredSwitchRecord(r))
            s.shotswitches = *stored;
        else if (switches.empty())
            s.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
        else
            routines.ParseSwitchText(ws, r, switches);
    }
    routines.ComputeObject(ws);
    routines.CompileRoomList(ws);
}

void WriteCoordinateEntry(Workspace& ws, SurveyRoutines& routines, const EntryGrid& header,
                          const CoordinateGridSource& grid) {
    const int n = std::clamp(grid.Rows() - 1, 0, kMaxShots);
    {
        SurveyObject& obj = ws.store.current();
        NoteRenumbering(ws, obj, n, [&](int r) { return header.ShotOfRow(r, obj); });
        CopyEntryHeader(header, obj);
        // The coordinate-grid copy fills the shots and grows the capacity as it goes.
        obj.SetShotCount(std::min(n, ws.store.shotcapacity()));
    }
    routines.ApplyCoordinateGrid(ws, grid);
    routines.CompileRoomList(ws);
}

void WriteMeasures(InputReplay& replay, int o, std::string measures) {
    replay.ws.store.object(o).ukrep = std::move(measures);
    replay.ComputeObject(o);
}

namespace {

class Measures final : public RecordedInput {
  public:
    explicit Measures(std::string measures) : measures_(std::move(measures)) {}
    bool Replay(InputReplay& replay, int object) const override {
        WriteMeasures(replay, object, measures_);
        return true;
    }

  private:
    std::string measures_;
};

std::string& HeaderFieldOf(SurveyObject& o, ObjectHeaderField field) {
    switch (field) {
    case ObjectHeaderField::kName:
        return o.objectname;
    case ObjectHeaderField::kFixx:
        return o.fixx;
    case ObjectHeaderField::kFixy:
        return o.fixy;
    case ObjectHeaderField::kFixz:
        break;
    }
    return o.fixz;
}

class HeaderEdit final : public RecordedInput {
  public:
    HeaderEdit(ObjectHeaderField field, std::string value) : field_(field), value_(std::move(value)) {}
    bool Replay(InputReplay& replay, int object) const override {
        HeaderFieldOf(replay.ws.store.object(object), field_) = value_;
        return false;
    }

  private:
    ObjectHeaderField field_;
    std::string value_;
};

} // namespace

std::shared_ptr<const RecordedInput> MeasuresInput(std::string measures) {
    return std::make_shared<const Measures>(std::move(measures));
}

void EditObjectHeader(Workspace& ws, int o, ObjectHeaderField field, std::string value) {
    if (o < 1 || o > ws.store.objectcount()) return;
    SurveyObject& obj = ws.store.object(o);
    const PendingUserInput pending = HoldsBackupOf(ws.mail.backups, obj) ? BeforeUserInput(ws.mail.backups, obj)
                                                                          : PendingUserInput{};
    HeaderFieldOf(obj, field) = value;
    if (pending) RecordUserInput(pending, obj, std::make_shared<const HeaderEdit>(field, std::move(value)));
}

bool RestoreWithInputs(InputReplay& replay, const GeometryBackup& b, int o) {
    Workspace& ws = replay.ws;
    if (o < 1 || o > ws.store.objectcount() || !RestoreGeometryBackup(b, ws.store.object(o))) return false;
    if (b.inputs.empty()) {
        replay.routines.ComputePassageWallPoints(ws, o);
        return true;
    }
    // Each input is made on the object as the ones before it left it, computed, as the user made it.
    // The commits made again number the shots as the user's did, so the object ends numbered as it
    // stood: the extended profile has nothing of theirs to follow.
    const auto renumbered = static_cast<std::ptrdiff_t>(ws.mail.iprofilRenumbered.size());
    replay.ComputeObject(o);
    bool computed = true;
    for (const auto& input : b.inputs) computed = input->Replay(replay, o);
    if (!computed) replay.ComputeObject(o);
    ws.mail.iprofilRenumbered.erase(ws.mail.iprofilRenumbered.begin() + renumbered,
                                    ws.mail.iprofilRenumbered.end());
    return true;
}

} // namespace vl
