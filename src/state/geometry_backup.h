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
// The backups take back the corrections only. A change the user commits into the object from any
// window while they are held (an entry window's commit, a misclosure move, the extended profile's flips)
// is recorded into every backup of the object as the user's input (RecordedInput), in order; the first
// one also gives the backup its base: the object as it stood, which since the backup was taken only the
// corrections have changed, and those only in its geometry. A restore of a backup with inputs writes the
// base with the backup's geometry, and the caller then makes the inputs again through the code the
// windows' commits and commands run (RecordedInput::Replay).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/survey.h"
#include "state/recorded_input.h"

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
    // The user's inputs recorded since the backup was taken, and the object as it stood before the
    // first of them (shared by the backups that were taken before it): see RecordUserInput.
    RecordedInputs inputs;
    std::shared_ptr<const SurveyObject> base;
    double glomin = 0, glomax = 0;
    int fixshot = 0;
    bool drawobject = false, drawable = false;

    bool exists() const { return vizure.has_value(); }
    // The key "vizure" read with the default "0".
    std::string ShotCountText() const { return vizure.value_or("0"); }
    // Writes "" into the key "vizure": the section exists but can restore nothing.
    void Empty() { vizure = std::string(); }
    // Deletes the section.
    void Delete() { *this = GeometryBackup{}; }
};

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
// text exactly (the count the user's inputs recorded into it left); only then may it be restored.
bool BackupMatches(const GeometryBackup& backup, const SurveyObject& object);

// Writes the stored coordinates, lengths, azimuths and inclinations back into `object`, shot by shot,
// with the measures string and the computed values that go with them. Stations, passage dimensions,
// notes, switches and statuses do not change. A backup with recorded inputs writes its base instead
// (every shot whole and the values the entry windows' headers hold) with the backup's geometry and
// measures string: the caller makes the inputs again and computes the object. Does nothing and returns
// false unless BackupMatches.
bool RestoreGeometryBackup(const GeometryBackup& backup, SurveyObject& object);

// True when "corr", "undo", "redo" or a takeover backup belongs to `object`.
bool HoldsBackupOf(const CorrectionBackups& backups, const SurveyObject& object);

// A change of the user's into `object` is about to be made while the correction holds backups of it:
// the backups of the object that fit it (BackupMatches) and have no base yet take the object as it
// stands as their base. Returns the backups that are to record the change (RecordUserInput).
struct PendingUserInput {
    std::vector<GeometryBackup*> backups;
    std::shared_ptr<const SurveyObject> base;
    explicit operator bool() const { return !backups.empty(); }
};
PendingUserInput BeforeUserInput(CorrectionBackups& backups, const SurveyObject& object);

// The change has been made: each backup of `pending` records `input` and the shot count `object` has
// now. A null input records nothing (the window could not say what the user did).
void RecordUserInput(const PendingUserInput& pending, const SurveyObject& object,
                     std::shared_ptr<const RecordedInput> input);

// True when `object` has shot for shot the geometry and the measures string `backup` holds (and
// BackupMatches), and the user has made no input since: nothing a correction changes differs.
bool GeometryUnchanged(const GeometryBackup& backup, const SurveyObject& object);

// A 64-bit digest of what GeometryUnchanged compares: the shot count, each shot's coordinates and
// measured texts, and the measures string. Equal geometry gives equal digests (0 and -0 count as
// one coordinate); different geometry gives different ones but for a chance of 2^-64.
std::uint64_t GeometryDigest(const SurveyObject& object);

// `object` has just been written to its file: the save is counted and the digest of the geometry
// it wrote is remembered in the object.
void NoteObjectSaved(SurveyObject& object);

// How the correction window's closing question was answered: keep the corrections or discard them;
// or no answer yet: a step of the window (a correction, its Undo or Redo) and the window stays open.
enum class CorrectionAnswer { Keep, Discard, Step };

// The backup the correction took of `object` when the window was opened on it ("corr") or took it
// over; null when it holds none.
const GeometryBackup* WindowBackupOf(const CorrectionBackups& backups, const SurveyObject& object);

// True when `object` has been written to a file since `backup` was taken.
bool SavedSince(const GeometryBackup& backup, const SurveyObject& object);

// Whether `object`, of which the correction holds `backup` (its WindowBackupOf), must carry the
// unsaved mark after the answer or the step; for Discard, `backup` has already been restored into it.
// - Saved since the backup was taken: the file holds what that save wrote, so the object is marked
//   exactly when its geometry now differs from it (a correction undone or discarded after the save,
//   made after it, or made again by a Redo), and stays unmarked when it holds what its file holds.
// - Not saved since: Keep marks the object the window was opened on (keeping marks it whether or
//   not a step changed it) and an object taken over when a correction changed it; Discard brings
//   back what the object held when the backup was taken and marks nothing; a Step marks nothing, the
//   answer to come decides.
// A false answer takes no mark away: whether the object holds all its file holds is more than its
// geometry (the caller compares the file).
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
