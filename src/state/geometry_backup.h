#pragma once
// Geometry backups of the loop correction: "corr" (taken when the correction window opens), "undo"
// (before the last correction step) and "redo" (before the last undo). They behave like the settings
// sections of the same names (a missing section reads its shot count as "0"; an emptied one as ""),
// but live in memory: coordinates keep their full double precision, and every backup records the
// loading of the object it was taken from (its load number), so that it is restored only into that
// object, whatever code the object has been given since ("Shrani kot..." with a new code, "ID koda
// objekta"), and never into an object opened later under the code it had.
// The object's measures string is kept with the geometry: the coordinates were computed with it, and
// discarding a correction brings back the misclosure moves made during it too. So are the computed
// values that go with the coordinates (tie statuses, draw flags, height range): after a restore the
// drawings show the misclosures that the restored coordinates have, not those of the undone state.
// The backups take back the corrections only: a change the user commits into the object from another
// window while they are held (an entry window's commit, a misclosure move made in a drawing window) is
// recorded into them (RecordUserChange), shot by shot as the change carried the shots over, so that
// undo, redo and discarding keep it. A change is recorded in the terms the user made it: a typed value
// as the value, a coordinate typed in the coordinate window as that coordinate (the shots meeting the
// point are derived from it again, from their other ends as restored), one entry of the measures
// string as that entry. What the program derived from corrected values (a flip the extended profile
// wrote from a corrected azimuth) goes back with the corrections and is derived again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/survey.h"
#include "core/model/typed_point.h"

namespace vl {


// One shot's geometry: the two ends' coordinates and the three measured texts as held.
struct ShotGeometry {
    double endx1 = 0, endy1 = 0, endz1 = 0, endx2 = 0, endy2 = 0, endz2 = 0;
    std::string shotlength, shotazimuth, shotinclination;
    bool operator==(const ShotGeometry&) const = default;
};

struct GeometryBackup {
    // Shot-count text of the object when the backup was taken; nullopt = the section does not exist.
    std::optional<std::string> vizure;
    std::string objectid;              // the code of the object when the backup was taken
    std::uint64_t loadnumber = 0;      // the loading of it the backup belongs to, whatever its code
    std::uint64_t savecount = 0;       // the object's save count when the backup was taken
    std::vector<ShotGeometry> records; // shots 1..n in records[0..n-1]
    std::string ukrep;                 // the object's measures string
    // Computed values that belong to the coordinates.
    std::vector<std::vector<TieEntry>> shotties; // per shot, like records (lists made by hand)
    TieGroups ties;                              // the computed tie lists
    std::vector<std::uint8_t> drawflags;         // per shot, like records
    // Per shot, like records: the flip position of the switch record (0..255, 255 unset), or
    // kFlipFromAzimuth for a flip the extended profile wrote from the azimuth, which a restore derives
    // again from the azimuth it restores.
    std::vector<std::int16_t> flips;
    // Coordinates the user typed meanwhile (RecordUserChange), and per shot (like records, or empty for
    // none) whether its length and angles are derived from them after a restore.
    std::vector<TypedPoint> typedPoints;
    std::vector<std::uint8_t> derived;
    double glomin = 0, glomax = 0;
    int fixshot = 0;
    bool drawobject = false, drawable = false;
    // A change of the user's has been recorded into the backup since it was taken: the coordinates and
    // computed values it holds are no longer those of the texts it restores, so a restore writes the
    // texts and the measures string only, and the object is computed afresh from them.
    bool recompute = false;

    bool exists() const { return vizure.has_value(); }
    // The key "vizure" read with the default "0".
    std::string ShotCountText() const { return vizure.value_or("0"); }
    // Writes "" into the key "vizure": the section exists but can restore nothing.
    void Empty() { vizure = std::string(); }
    // Deletes the section.
    void Delete() { *this = GeometryBackup{}; }
};

// A flip the extended profile derived from the azimuth (see GeometryBackup::flips).
inline constexpr std::int16_t kFlipFromAzimuth = -1;

struct CorrectionBackups {
    GeometryBackup corr, undo, redo;
    // One backup for each object the correction window took over after it was opened (the current
    // object changed under it), taken when it took the object, before any correction of it. Keeping
    // and discarding act on these as on "corr", each in its own object.
    std::vector<GeometryBackup> takenOver;
    // Deletes the three sections in the order "undo", "redo", "corr", and the takeover backups.
    void DeleteAll() {
        undo.Delete();
        redo.Delete();
        corr.Delete();
        takenOver.clear();
    }
};

// Takes the geometry of every shot of `object` as it is now.
void WriteGeometryBackup(GeometryBackup& backup, const SurveyObject& object);

// True when `backup` was taken from this loading of `object` (same load number; the code may have
// changed since).
bool BackupBelongsTo(const GeometryBackup& backup, const SurveyObject& object);

// The row of the loaded object `backup` belongs to, 0 when none (it was closed, or the backup is
// empty of an object).
int BackupObject(const GeometryBackup& backup, const SurveyStore& store);

// True when `backup` was taken from `object` and its shot count text equals the object's shot count
// text exactly; only then may it be restored.
bool BackupMatches(const GeometryBackup& backup, const SurveyObject& object);

// Writes the stored coordinates, lengths, azimuths and inclinations back into `object`, shot by shot,
// with the flips, the measures string and the computed values that go with them. Stations, passage
// dimensions, notes, the other switches and statuses do not change. Does nothing and returns false unless
// BackupMatches. A backup with `recompute` set writes the lengths, azimuths, inclinations and the measures
// string only: the caller computes the object from them.
bool RestoreGeometryBackup(const GeometryBackup& backup, SurveyObject& object);

// True when "corr", "undo", "redo" or a takeover backup belongs to `object`.
bool HoldsBackupOf(const CorrectionBackups& backups, const SurveyObject& object);

// The user has changed `after` outside the corrections (an entry window's commit, a misclosure move
// made in another window) while the correction holds backups of it. `before` is the object's geometry
// just before the change (WriteGeometryBackup), and shot r of `after` continues shot sources[r - 1] of
// it (0: a shot the change added; a shot named twice continues it once). `typed` are the points whose
// coordinates the change typed (a coordinate window's commit): the shots that meet them were derived
// from them. Every backup of the object that fitted it before the change is made to hold what the
// user's own input gives: a length, azimuth or inclination the change wrote (it differs from `before`)
// takes the written value, a flip it wrote likewise, a shot it added comes in as it is now, a shot it
// removed leaves the backup; a shot meeting a typed point keeps the backup's values and is derived from
// the typed coordinates again when the backup is restored (DeriveTypedPoints), a later value typed into
// it ending that; `merge` gives the backup's measures string from its own, the one before the change
// and the one after it, so that the entries the change made replace only theirs. Every other value
// stays the one the backup was taken with. The backup then restores the corrections' values only,
// whatever the change did to the shots' order and number. A backup that did not fit the object before
// the change is left as it is (it restores nothing).
using MeasuresMerge = std::string (*)(std::string_view kept, std::string_view before, std::string_view after);
void RecordUserChange(CorrectionBackups& backups, const GeometryBackup& before, const SurveyObject& after,
                      const std::vector<int>& sources, const std::vector<TypedPoint>& typed,
                      MeasuresMerge merge);

// The extended profile has written flips into the switch records of `object` while the correction
// holds backups of it: (shot, code) for each, the code kFlipFromAzimuth for a flip it took from the
// shot's azimuth (one the user did not give). Every backup of the object that fits it takes them.
void RecordFlipWrites(CorrectionBackups& backups, const SurveyObject& object,
                      const std::vector<std::pair<int, std::int16_t>>& writes);

// True when `object` has shot for shot the geometry and the measures string `backup` holds (and
// BackupMatches): nothing a correction changes differs.
bool GeometryUnchanged(const GeometryBackup& backup, const SurveyObject& object);

// A 64-bit digest of what GeometryUnchanged compares: the shot count, each shot's coordinates and
// measured texts, and the measures string. Equal geometry gives equal digests (0 and -0 count as
// one coordinate); different geometry gives different ones but for a chance of 2^-64.
std::uint64_t GeometryDigest(const SurveyObject& object);

// `object` has just been written to its file: the save is counted and the digest of the geometry
// it wrote is remembered in the object.
void NoteObjectSaved(SurveyObject& object);

// How the correction window's closing question was answered: keep the corrections or discard them.
enum class CorrectionAnswer { Keep, Discard };

// Whether `object`, of which the correction holds `backup` (taken when the window opened on it or
// took it over), must carry the unsaved mark after the answer; for Discard, `backup` has already
// been restored into it. A mark it carries already stays.
// - Saved since the backup was taken: the file holds what that save wrote, so the object is marked
//   exactly when its geometry now differs from it (a correction undone or discarded after the save,
//   or made after it), and stays unmarked when it holds what its file holds.
// - Not saved since: Keep marks the object the window was opened on (keeping marks it whether or
//   not a step changed it) and an object taken over when a correction changed it; Discard brings
//   back what the object held when the backup was taken and marks nothing.
bool NeedsUnsavedMark(const GeometryBackup& backup, const SurveyObject& object, CorrectionAnswer answer,
                      bool openedOn);

// The correction window takes over object `object` of `store`: the backups of objects that are no
// longer loaded are dropped (a later object with the same code is another object), and the object
// gets a takeover backup unless "corr" or an earlier takeover backup already belongs to it.
void BackUpTakenObject(CorrectionBackups& backups, const SurveyStore& store, int object);

// `object` is being closed: every backup of it goes with it. "undo" and "redo" are emptied (the step
// can no longer be undone or redone); "corr" is emptied too and belongs to no object, so that keeping
// or discarding the corrections neither restores nor marks anything for it; its takeover backup is
// removed. Returns true when "undo" or "redo" was its.
bool DropObjectBackups(CorrectionBackups& backups, const SurveyObject& object);

} // namespace vl
