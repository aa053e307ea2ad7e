#include "state/geometry_backup.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/text/number.h"

namespace vl {

namespace {

ShotGeometry GeometryOf(const Shot& s) {
    return {s.endx1, s.endy1,      s.endz1,       s.endx2,          s.endy2,
            s.endz2, s.shotlength, s.shotazimuth, s.shotinclination};
}

std::int16_t FlipOf(const Shot& s) {
    return static_cast<std::int16_t>(SwitchValue(s.shotswitches, kSwFlip));
}

// Writes flip `code` (a code of GeometryBackup::flips) into the shot's record; a record that holds it
// already stays as it is, a shorter one is padded first.
void RestoreFlip(Shot& s, std::int16_t code) {
    int value = code;
    if (code == kFlipFromAzimuth) {
        value = FlipCodeOfAzimuth(s.shotazimuth);
        if (value == 0) value = kSwitchUnset;
    }
    if (SwitchValue(s.shotswitches, kSwFlip) == value) return;
    s.shotswitches = PadSwitchRecord(std::move(s.shotswitches));
    s.shotswitches[kSwFlip - 1] = static_cast<char>(value);
}

// FNV-1a, 64 bits.
class Digest {
  public:
    void Bytes(const void* data, std::size_t n) {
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
    backup.recompute = false;
    backup.records.clear();
    backup.records.reserve(static_cast<std::size_t>(n));
    backup.shotties.clear();
    backup.shotties.reserve(static_cast<std::size_t>(n));
    backup.drawflags.clear();
    backup.drawflags.reserve(static_cast<std::size_t>(n));
    backup.flips.clear();
    backup.flips.reserve(static_cast<std::size_t>(n));
    backup.typedPoints.clear();
    backup.derived.clear();
    for (int k = 1; k <= n; ++k) {
        const Shot& s = object.shot(k);
        backup.records.push_back(GeometryOf(s));
        backup.shotties.push_back(s.shotties);
        backup.drawflags.push_back(s.drawflags);
        backup.flips.push_back(FlipOf(s));
    }
    backup.ties = object.ties;
}

bool BackupBelongsTo(const GeometryBackup& backup, const SurveyObject& object) {
    return backup.loadnumber != 0 && backup.loadnumber == object.loadnumber;
}

int BackupObject(const GeometryBackup& backup, const SurveyStore& store) {
    return store.FindObjectByLoadNumber(backup.loadnumber);
}

bool BackupMatches(const GeometryBackup& backup, const SurveyObject& object) {
    return backup.exists() && BackupBelongsTo(backup, object) &&
           backup.ShotCountText() == text::IntText(object.shotcount()) &&
           backup.records.size() == static_cast<std::size_t>(object.shotcount()) &&
           backup.shotties.size() == backup.records.size() &&
           backup.drawflags.size() == backup.records.size() && backup.flips.size() == backup.records.size() &&
           (backup.derived.empty() || backup.derived.size() == backup.records.size());
}

bool RestoreGeometryBackup(const GeometryBackup& backup, SurveyObject& object) {
    if (!BackupMatches(backup, object)) return false;
    for (int k = 1; k <= object.shotcount(); ++k) {
        const ShotGeometry& g = backup.records[static_cast<std::size_t>(k - 1)];
        Shot& s = object.shot(k);
        s.shotlength = g.shotlength;
        s.shotazimuth = g.shotazimuth;
        s.shotinclination = g.shotinclination;
        RestoreFlip(s, backup.flips[static_cast<std::size_t>(k - 1)]);
        if (backup.recompute) continue;
        s.endx1 = g.endx1;
        s.endy1 = g.endy1;
        s.endz1 = g.endz1;
        s.endx2 = g.endx2;
        s.endy2 = g.endy2;
        s.endz2 = g.endz2;
        s.shotties = backup.shotties[static_cast<std::size_t>(k - 1)];
        s.drawflags = backup.drawflags[static_cast<std::size_t>(k - 1)];
    }
    object.ukrep = backup.ukrep;
    // A backup the user's commits have followed holds their shots' values only: the ends, ties and
    // the rest come from the computation that follows.
    if (backup.recompute) return true;
    object.ties = backup.ties;
    object.glomin = backup.glomin;
    object.glomax = backup.glomax;
    object.fixshot = backup.fixshot;
    object.drawobject = backup.drawobject;
    object.drawable = backup.drawable;
    return true;
}

bool HoldsBackupOf(const CorrectionBackups& backups, const SurveyObject& object) {
    for (const GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo})
        if (b->exists() && BackupBelongsTo(*b, object)) return true;
    return std::any_of(backups.takenOver.begin(), backups.takenOver.end(),
                       [&](const GeometryBackup& b) { return BackupBelongsTo(b, object); });
}

void RecordUserChange(CorrectionBackups& backups, const GeometryBackup& before, const SurveyObject& after,
                      const std::vector<int>& sources, const std::vector<TypedPoint>& typed,
                      MeasuresMerge merge) {
    const std::size_t n = before.records.size();
    std::unordered_set<std::string_view> typedNames;
    for (const TypedPoint& p : typed) typedNames.insert(p.name);
    auto meetsTyped = [&](const Shot& s) {
        return !typedNames.empty() && (typedNames.count(s.shotfrom) || typedNames.count(s.shotto));
    };
    auto follow = [&](GeometryBackup& b) {
        if (!b.exists() || !BackupBelongsTo(b, after) || b.ShotCountText() != before.ShotCountText() ||
            b.records.size() != n || b.shotties.size() != n || b.drawflags.size() != n ||
            b.flips.size() != n || before.flips.size() != n || (!b.derived.empty() && b.derived.size() != n))
            return;
        const auto count = static_cast<std::size_t>(after.shotcount());
        std::vector<ShotGeometry> records;
        std::vector<std::vector<TieEntry>> shotties;
        std::vector<std::uint8_t> drawflags;
        std::vector<std::int16_t> flips;
        std::vector<std::uint8_t> derived;
        records.reserve(count);
        shotties.reserve(count);
        drawflags.reserve(count);
        flips.reserve(count);
        derived.reserve(count);
        std::vector<bool> continued(n + 1, false);
        for (int r = 1; r <= after.shotcount(); ++r) {
            const Shot& s = after.shot(r);
            const std::size_t i = static_cast<std::size_t>(r - 1);
            const int from = i < sources.size() ? sources[i] : 0;
            const bool fromTyped = meetsTyped(s);
            if (from < 1 || static_cast<std::size_t>(from) > n || continued[static_cast<std::size_t>(from)]) {
                // Added by the user: nothing of it is the corrections'.
                records.push_back(GeometryOf(s));
                shotties.push_back(s.shotties);
                drawflags.push_back(s.drawflags);
                flips.push_back(FlipOf(s));
                derived.push_back(fromTyped ? 1 : 0);
                continue;
            }
            const auto k = static_cast<std::size_t>(from);
            continued[k] = true;
            ShotGeometry g = b.records[k - 1];
            const ShotGeometry& was = before.records[k - 1];
            bool derivedNow = !b.derived.empty() && b.derived[k - 1] != 0;
            if (fromTyped) {
                // Derived from the typed coordinates: what the commit computed from the neighbours as
                // they stand now is no value of the user's.
                derivedNow = true;
            } else if (s.shotlength != was.shotlength || s.shotazimuth != was.shotazimuth ||
                       s.shotinclination != was.shotinclination) {
                if (s.shotlength != was.shotlength) g.shotlength = s.shotlength;
                if (s.shotazimuth != was.shotazimuth) g.shotazimuth = s.shotazimuth;
                if (s.shotinclination != was.shotinclination) g.shotinclination = s.shotinclination;
                // A value typed into the shot itself is the user's last word on it.
                derivedNow = false;
            }
            records.push_back(std::move(g));
            shotties.push_back(b.shotties[k - 1]);
            drawflags.push_back(b.drawflags[k - 1]);
            flips.push_back(FlipOf(s) != before.flips[k - 1] ? FlipOf(s) : b.flips[k - 1]);
            derived.push_back(derivedNow ? 1 : 0);
        }
        if (after.ukrep != before.ukrep) b.ukrep = merge(b.ukrep, before.ukrep, after.ukrep);
        if (!typed.empty()) {
            std::unordered_map<std::string, std::size_t> held;
            for (std::size_t i = 0; i < b.typedPoints.size(); ++i) held.emplace(b.typedPoints[i].name, i);
            for (const TypedPoint& p : typed) {
                auto [it, fresh] = held.emplace(p.name, b.typedPoints.size());
                if (fresh) {
                    b.typedPoints.push_back(p);
                    continue;
                }
                // Typed again: the coordinates typed now win, those typed before stay where not retyped.
                TypedPoint& q = b.typedPoints[it->second];
                for (std::size_t c = 0; c < 3; ++c)
                    if (p.value[c]) {
                        q.value[c] = p.value[c];
                        q.offset[c] = p.offset[c];
                    }
            }
        }
        b.vizure = text::IntText(after.shotcount());
        b.records = std::move(records);
        b.shotties = std::move(shotties);
        b.drawflags = std::move(drawflags);
        b.flips = std::move(flips);
        if (std::find(derived.begin(), derived.end(), 1) == derived.end()) derived.clear();
        b.derived = std::move(derived);
        b.recompute = true;
    };
    for (GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo}) follow(*b);
    for (GeometryBackup& b : backups.takenOver) follow(b);
}

void RecordFlipWrites(CorrectionBackups& backups, const SurveyObject& object,
                      const std::vector<std::pair<int, std::int16_t>>& writes) {
    auto follow = [&](GeometryBackup& b) {
        if (!BackupMatches(b, object)) return;
        for (const auto& [shot, code] : writes)
            if (shot >= 1 && static_cast<std::size_t>(shot) <= b.flips.size())
                b.flips[static_cast<std::size_t>(shot - 1)] = code;
    };
    for (GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo}) follow(*b);
    for (GeometryBackup& b : backups.takenOver) follow(b);
}

bool GeometryUnchanged(const GeometryBackup& backup, const SurveyObject& object) {
    if (!BackupMatches(backup, object) || backup.ukrep != object.ukrep) return false;
    for (int k = 1; k <= object.shotcount(); ++k)
        if (!(GeometryOf(object.shot(k)) == backup.records[static_cast<std::size_t>(k - 1)])) return false;
    return true;
}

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

void NoteObjectSaved(SurveyObject& object) {
    ++object.savecount;
    object.savedgeometry = GeometryDigest(object);
}

bool NeedsUnsavedMark(const GeometryBackup& backup, const SurveyObject& object, CorrectionAnswer answer,
                      bool openedOn) {
    if (object.savecount != backup.savecount) return GeometryDigest(object) != object.savedgeometry;
    if (answer == CorrectionAnswer::Discard) return false;
    return openedOn || !GeometryUnchanged(backup, object);
}

void BackUpTakenObject(CorrectionBackups& backups, const SurveyStore& store, int object) {
    auto loaded = [&](const GeometryBackup& b) { return BackupObject(b, store) != 0; };
    for (GeometryBackup* b : {&backups.corr, &backups.undo, &backups.redo})
        if (b->exists() && !loaded(*b)) b->Delete();
    std::erase_if(backups.takenOver, [&](const GeometryBackup& b) { return !loaded(b); });

    if (object < 1 || object > store.objectcount()) return;
    const SurveyObject& o = store.object(object);
    if (backups.corr.exists() && BackupBelongsTo(backups.corr, o)) return;
    for (const GeometryBackup& b : backups.takenOver)
        if (BackupBelongsTo(b, o)) return;
    WriteGeometryBackup(backups.takenOver.emplace_back(), o);
}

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
