/*
 * Copies an object's shot geometry into backups, tells whether a backup still fits a loaded
 * object, and puts the geometry back. WriteGeometryBackup takes the copy. Around each user input,
 * BeforeUserInput comes first and attaches the object as it stood, then RecordUserInput adds the
 * input, so RestoreGeometryBackup can return to that base and leave the inputs to be made again.
 * Backups find their object by load number, not by its place in the store. The save count and a
 * digest of the geometry decide whether the object differs from what was last saved.
 */
#include "state/geometry_backup.h"

#include <algorithm>

#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/text/number.h"

namespace vl {

namespace {

// The values are passed by position, so their order must be the one ShotGeometry takes them in;
// two swapped coordinates would still compile.
ShotGeometry GeometryOf(const Shot& s) {
    return {s.endx1, s.endy1,      s.endz1,       s.endx2,          s.endy2,
            s.endz2, s.shotlength, s.shotazimuth, s.shotinclination};
}

// FNV-1a, 64 bits.
class Digest {
  public:
    void Bytes(const void* data, std::size_t n) {
        // Read as unsigned bytes, so that a byte of 0x80 or more is not sign-extended into the
        // upper bits of the hash.
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001B3ULL;
        }
    }
    void Number(std::uint64_t v) { Bytes(&v, sizeof v); }
    void Coordinate(double v) {
        if (v == 0) v = 0; // -0 compares equal to 0 and digests as it
        Bytes(&v, sizeof v);
    }
    // The length first, so that neighbouring texts cannot trade characters.
    void Text(const std::string& t) {
        // "12", "3" digests as 2 12 1 3, while "1", "23" digests as 1 1 2 23; without the lengths
        // both would be 123.
        Number(t.size());
        Bytes(t.data(), t.size());
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xCBF29CE484222325ULL;
};

} // namespace

void WriteGeometryBackup(GeometryBackup& backup, const SurveyObject& object) {
    const int n = object.shotcount();
    backup.vizure = text::IntText(n);
    backup.objectid = object.objectid;
    backup.loadnumber = object.loadnumber;
    backup.savecount = object.savecount;
    backup.ukrep = object.ukrep;
    backup.glomin = object.glomin;
    backup.glomax = object.glomax;
    backup.fixshot = object.fixshot;
    backup.drawobject = object.drawobject;
    backup.drawable = object.drawable;
    // A reused backup must lose its earlier base and inputs, or BackupMatches would measure the
    // new records against the old base.
    backup.inputs.clear();
    backup.base.reset();
    backup.records.clear();
    backup.records.reserve(static_cast<std::size_t>(n));
    backup.shotties.clear();
    backup.shotties.reserve(static_cast<std::size_t>(n));
    backup.drawflags.clear();
    backup.drawflags.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const Shot& s = object.shot(k);
        backup.records.push_back(GeometryOf(s));
        backup.shotties.push_back(s.shotties);
        backup.drawflags.push_back(s.drawflags);
    }
    backup.ties = object.ties;
}

// Load number 0 stands for no object, so an unfilled backup does not pair with an object that also
// has 0.
bool BackupBelongsTo(const GeometryBackup& backup, const SurveyObject& object) {
    return backup.loadnumber != 0 && backup.loadnumber == object.loadnumber;
}

int BackupObject(const GeometryBackup& backup, const SurveyStore& store) {
    return store.FindObjectByLoadNumber(backup.loadnumber);
}

// The noted shot count follows the inputs, while the records stay at the count of the base. With a
// base of 10 shots and one input that adds a shot, the object has 11, the records 10, and the
// backup still matches.
bool BackupMatches(const GeometryBackup& backup, const SurveyObject& object) {
    if (!backup.exists() || !BackupBelongsTo(backup, object) ||
        backup.ShotCountText() != text::IntText(object.shotcount()) ||
        backup.shotties.size() != backup.records.size() || backup.drawflags.size() != backup.records.size())
        return false;
    if (backup.base && backup.records.size() != static_cast<std::size_t>(backup.base->shotcount())) return false;
    // With inputs recorded, the object's shots are those the inputs made of the base's.
    if (backup.inputs.empty()) return backup.records.size() == static_cast<std::size_t>(object.shotcount());
    // Recorded inputs can be made again only on a base; without one the backup is refused.
    return backup.base != nullptr;
}

namespace {

void WriteGeometry(const ShotGeometry& g, Shot& s) {
    s.shotlength = g.shotlength;
    s.shotazimuth = g.shotazimuth;
    s.shotinclination = g.shotinclination;
    s.endx1 = g.endx1;
    s.endy1 = g.endy1;
    s.endz1 = g.endz1;
    s.endx2 = g.endx2;
    s.endy2 = g.endy2;
    s.endz2 = g.endz2;
}

} // namespace

// Returns false with the object untouched when the backup does not match. After true with inputs
// recorded, the object stands before the first of them, and the caller has to make them again and
// compute it.
bool RestoreGeometryBackup(const GeometryBackup& backup, SurveyObject& object) {
    if (!BackupMatches(backup, object)) return false;
    if (backup.base) {
        // The object as it stood before the user's first input, with the geometry the backup took: the
        // inputs are then made again on it. The values an entry window's header commits are the base's
        // too, so that each input is made with the header it was made with; the rest of the object's row
        // (its code, path, comment, colour, drawing check) is not the inputs' and stays.
        const SurveyObject& base = *backup.base;
        // The shots go back before the loop below, which runs to the object's own count: 11
        // present shots against 10 records would read past the end.
        object.shots = base.shots;
        object.objectname = base.objectname;
        object.roomlist = base.roomlist;
        object.fixt = base.fixt;
        object.fixx = base.fixx;
        object.fixy = base.fixy;
        object.fixz = base.fixz;
        object.declination = base.declination;
    }
    for (int k = 1; k <= object.shotcount(); ++k) {
        Shot& s = object.shot(k);
        WriteGeometry(backup.records[static_cast<std::size_t>(k - 1)], s);
        s.shotties = backup.shotties[static_cast<std::size_t>(k - 1)];
        s.drawflags = backup.drawflags[static_cast<std::size_t>(k - 1)];
    }
    object.ukrep = backup.ukrep;
    // With inputs to make again, the caller computes the object once they are made. Without any (the
    // Redo's object brought back whole), nothing computes it after: what its computation gave comes
    // back with the geometry.
    if (!backup.inputs.empty()) return true;
    object.ties = backup.ties;
    object.glomin = backup.glomin;
    object.glomax = backup.glomax;
    object.fixshot = backup.fixshot;
    object.drawobject = backup.drawobject;
    object.drawable = backup.drawable;
    return true;
}

// Only the load number counts here: a backup whose shot count no longer fits is still reported.
bool HoldsBackupOf(const CorrectionBackups& backups, const SurveyObject& object) {
    for (const GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo})
        if (b->exists() && BackupBelongsTo(*b, object)) return true;
    return std::any_of(backups.takenOver.begin(), backups.takenOver.end(),
                       [&](const GeometryBackup& b) { return BackupBelongsTo(b, object); });
}

// Call before the input changes the object, since the object is copied here as the base. The
// result points into `backups`, whose entries must stay in place until RecordUserInput has run.
PendingUserInput BeforeUserInput(CorrectionBackups& backups, const SurveyObject& object) {
    PendingUserInput pending;
    auto take = [&](GeometryBackup& b) {
        if (!BackupMatches(b, object)) return;
        // A base from an earlier input is kept, as the recorded inputs start from it; backups
        // without one share a single copy.
        if (!b.base) {
            // Only the corrections have changed the object since the backup was taken, and they change
            // its geometry only, which the backup holds: the object as it stands is the base.
            if (!pending.base) pending.base = std::make_shared<const SurveyObject>(object);
            b.base = pending.base;
        }
        pending.backups.push_back(&b);
    };
    for (GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo}) take(*b);
    for (GeometryBackup& b : backups.takenOver) take(b);
    return pending;
}

// Takes the object after the input. A null input records nothing.
void RecordUserInput(const PendingUserInput& pending, const SurveyObject& object,
                     std::shared_ptr<const RecordedInput> input) {
    if (!input) return;
    for (GeometryBackup* b : pending.backups) {
        b->inputs.push_back(input);
        // Without the new count, BackupMatches would reject the backup after an input that adds or
        // removes shots.
        b->vizure = text::IntText(object.shotcount());
    }
}

// Compares exactly, without tolerance. False also comes from a backup that no longer matches or
// has inputs recorded, even if the coordinates are equal.
bool GeometryUnchanged(const GeometryBackup& backup, const SurveyObject& object) {
    if (!BackupMatches(backup, object) || !backup.inputs.empty() || backup.ukrep != object.ukrep) return false;
    for (int k = 1; k <= object.shotcount(); ++k)
        if (!(GeometryOf(object.shot(k)) == backup.records[static_cast<std::size_t>(k - 1)])) return false;
    return true;
}

// Covers the shot count, end coordinates, measurement texts and `ukrep`; a change to ties, draw
// flags or names leaves the digest the same.
std::uint64_t GeometryDigest(const SurveyObject& object) {
    Digest d;
    d.Number(static_cast<std::uint64_t>(object.shotcount()));
    for (int k = 1; k <= object.shotcount(); ++k) {
        const ShotGeometry g = GeometryOf(object.shot(k));
        for (double v : {g.endx1, g.endy1, g.endz1, g.endx2, g.endy2, g.endz2}) d.Coordinate(v);
        for (const std::string* t : {&g.shotlength, &g.shotazimuth, &g.shotinclination}) d.Text(*t);
    }
    d.Text(object.ukrep);
    return d.value();
}

// Call once per save, while the object still is as written: the digest taken here is what
// NeedsUnsavedMark later compares with.
void NoteObjectSaved(SurveyObject& object) {
    ++object.savecount;
    object.savedgeometry = GeometryDigest(object);
}

// The correction window's own backup goes before those taken over; undo and redo are not
// considered.
const GeometryBackup* WindowBackupOf(const CorrectionBackups& backups, const SurveyObject& object) {
    if (backups.corr.exists() && BackupBelongsTo(backups.corr, object)) return &backups.corr;
    for (const GeometryBackup& b : backups.takenOver)
        if (BackupBelongsTo(b, object)) return &b;
    return nullptr;
}

bool SavedSince(const GeometryBackup& backup, const SurveyObject& object) {
    return object.savecount != backup.savecount;
}

// After a save the backup no longer tells what was saved, so the digest decides and the answer is
// ignored. Without a save, only Keep can need the mark: at once with `openedOn`, otherwise when
// the geometry differs from the backup.
bool NeedsUnsavedMark(const GeometryBackup& backup, const SurveyObject& object, CorrectionAnswer answer,
                      bool openedOn) {
    if (SavedSince(backup, object)) return GeometryDigest(object) != object.savedgeometry;
    if (answer != CorrectionAnswer::Keep) return false;
    return openedOn || !GeometryUnchanged(backup, object);
}

// Backups of objects no longer loaded are dropped first, even when `object` is out of range and
// nothing new is taken.
void BackUpTakenObject(CorrectionBackups& backups, const SurveyStore& store, int object) {
    auto loaded = [&](const GeometryBackup& b) { return BackupObject(b, store) != 0; };
    for (GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo})
        if (b->exists() && !loaded(*b)) b->Delete();
    std::erase_if(backups.takenOver, [&](const GeometryBackup& b) { return !loaded(b); });

    if (object < 1 || object > store.objectcount()) return;
    const SurveyObject& o = store.object(object);
    // An existing backup is not overwritten, because it holds the earlier state.
    if (WindowBackupOf(backups, o)) return;
    WriteGeometryBackup(backups.takenOver.emplace_back(), o);
}

// True only when an undo or redo backup was dropped; the other backups go without being reported.
bool DropObjectBackups(CorrectionBackups& backups, const SurveyObject& object) {
    bool step = false;
    for (GeometryBackup* b : {&backups.undo, &backups.redo})
        if (b->exists() && BackupBelongsTo(*b, object)) {
            b->Delete();
            b->Empty();
            step = true;
        }
    if (backups.corr.exists() && BackupBelongsTo(backups.corr, object)) {
        backups.corr.Delete();
        backups.corr.Empty();
    }
    std::erase_if(backups.takenOver, [&](const GeometryBackup& b) { return BackupBelongsTo(b, object); });
    return step;
}

} // namespace vl
