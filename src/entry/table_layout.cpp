/*
 * Carries a table layout between the settings store, a dialog's draft and an entry window's column
 * map, with one set of functions for both grids. Coordinate fields and groups are translated to
 * their shot-grid counterparts, so stems, captions and colours come from one source. A draft is
 * loaded, changed by swaps or a reset, then stored and applied. Storing writes captions and
 * positions but not the group ticks; those take effect only through the column widths that
 * ApplyLayoutToMap sets.
 */
#include "entry/table_layout.h"

#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "platform/settings_store.h"

namespace vl::entry {

namespace {
// The shot-grid field that carries coordinate-grid field k (the same keys and default caption).
int ShotField(TableKind kind, int k) {
    return kind == TableKind::kShots ? k : ShotFieldOfCoord(k);
}
// The shot-grid group that matches group g (the coordinate grid has no length/azimuth/inclination).
int ShotGroup(TableKind kind, int g) {
    // Group 1 is the same in both grids; from 2 on the coordinate grid is one behind, so its group
    // 3 is shot group 4.
    return kind == TableKind::kShots || g == 1 ? g : g + 1;
}
// The stem and caption functions return references, so the empty result for a field out of range
// needs an object that outlives the call.
const std::string kNone;
} // namespace

int LayoutFieldCount(TableKind kind) {
    return kind == TableKind::kShots ? kFieldCount : kCoordFields;
}
int LayoutGroupCount(TableKind kind) {
    return kind == TableKind::kShots ? kGroupCount : kCoordGroups;
}
const char* LayoutSection(TableKind kind) {
    return kind == TableKind::kShots ? "stolpci" : "tstolpci";
}
const std::string& LayoutStem(TableKind kind, int k) {
    return k >= 1 && k <= LayoutFieldCount(kind) ? KeyStem(ShotField(kind, k)) : kNone;
}
const std::string& LayoutDefaultCaption(TableKind kind, int k) {
    return k >= 1 && k <= LayoutFieldCount(kind) ? DefaultCaption(ShotField(kind, k)) : kNone;
}
std::vector<int> LayoutGroupFields(TableKind kind, int g) {
    std::vector<int> out;
    const auto fields = kind == TableKind::kShots ? GroupFields(g) : CoordGroupFields(g);
    // A 0 in the group's list is no field number, as fields count from 1, and is skipped.
    for (int f : fields)
        if (f) out.push_back(f);
    return out;
}
unsigned LayoutGroupColour(TableKind kind, int g) {
    static constexpr unsigned kColours[] = {0xFFFFFF, 0xFFFFFF, 0xFFC0C0, 0xFFFFC0, 0xC0FFC0, 0xC0C0FF, 0xFFC0FF};
    // Matching groups share a colour: coordinate group 3 becomes 4 and takes 0xC0FFC0. Entry 0 of
    // the table only fills the unused index.
    const int s = ShotGroup(kind, g);
    return s >= 1 && s <= kGroupCount ? kColours[s] : 0xFFFFFF;
}
std::string LayoutPlainName(TableKind kind, int k) {
    return text::StripDiacritics(LayoutDefaultCaption(kind, k));
}

bool IsLayoutPermutation(const std::vector<int>& positions, int n) {
    if (static_cast<int>(positions.size()) < n + 1) return false;
    std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
    for (int k = 1; k <= n; ++k) {
        const int p = positions[static_cast<std::size_t>(k)];
        // The range test must come before the lookup in seen, which has entries 0..n only. With n
        // values in range and none repeated, no number can be missing: for n = 3, 2,3,1 passes and
        // 2,2,1 fails at the second 2.
        if (p < 1 || p > n || seen[static_cast<std::size_t>(p)]) return false;
        seen[static_cast<std::size_t>(p)] = true;
    }
    return true;
}

std::vector<std::string> StoredLayoutCaptions(const SettingsStore* settings, TableKind kind) {
    const int n = LayoutFieldCount(kind);
    std::vector<std::string> c(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k)
        c[static_cast<std::size_t>(k)] = settings ? settings->Get(LayoutSection(kind), LayoutStem(kind, k) + "-ime",
                                                                  LayoutDefaultCaption(kind, k))
                                                  : LayoutDefaultCaption(kind, k);
    return c;
}

LayoutDraft LoadLayoutDraft(const SettingsStore* settings, TableKind kind, bool plainLetters) {
    const int n = LayoutFieldCount(kind);
    LayoutDraft d;
    d.kind = kind;
    d.captions = StoredLayoutCaptions(settings, kind);
    d.positions.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const double v = settings ? NumVal(settings->Get(LayoutSection(kind), LayoutStem(kind, k) + "-poz",
                                                         text::IntText(k)))
                                  : k;
        // A fraction, a value out of range or NaN becomes 0, which the permutation test below
        // rejects. The range is checked before the cast, so the conversion to int cannot overflow.
        d.positions[static_cast<std::size_t>(k)] = v == std::floor(v) && v >= 1 && v <= n ? static_cast<int>(v) : 0;
    }
    // One bad position resets the whole order, not just its own field. If field 1 is stored at
    // column 3 and the others have no entry, 3 occurs twice and every field returns to its own
    // number.
    if (!IsLayoutPermutation(d.positions, n))
        for (int k = 1; k <= n; ++k) d.positions[static_cast<std::size_t>(k)] = k;
    d.groups.assign(static_cast<std::size_t>(LayoutGroupCount(kind)) + 1, true);
    if (plainLetters) {
        const int accented = kind == TableKind::kShots ? 3 : 2;
        for (int k = 1; k <= accented; ++k)
            d.captions[static_cast<std::size_t>(k)] = text::StripDiacritics(d.captions[static_cast<std::size_t>(k)]);
    }
    return d;
}

void ChooseLayoutPosition(LayoutDraft& draft, int k, int p) {
    const int n = LayoutFieldCount(draft.kind);
    if (k < 1 || k > n || p < 1 || p > n) return;
    // The old column is kept for the field that gets displaced. From 1,2,3, moving field 1 to
    // column 3 gives 3,2,1; handing the old column over is what keeps the positions a permutation.
    const int old = draft.positions[static_cast<std::size_t>(k)];
    for (int m = 1; m <= n; ++m)
        if (m != k && draft.positions[static_cast<std::size_t>(m)] == p) draft.positions[static_cast<std::size_t>(m)] = old;
    draft.positions[static_cast<std::size_t>(k)] = p;
}

void ResetLayoutDraft(LayoutDraft& draft, const text::Letters& letters) {
    const int n = LayoutFieldCount(draft.kind);
    draft.positions.assign(static_cast<std::size_t>(n) + 1, 0);
    draft.captions.assign(static_cast<std::size_t>(n) + 1, std::string());
    for (int k = 1; k <= n; ++k) {
        draft.positions[static_cast<std::size_t>(k)] = k;
        draft.captions[static_cast<std::size_t>(k)] = LayoutDefaultCaption(draft.kind, k);
    }
    // These replace the defaults set in the loop, so the captions follow the letter variables; a
    // letterch of "c" gives "Tocka".
    draft.captions[1] = "To" + letters.letterch + "ka";
    draft.captions[2] = "Tar" + letters.letterch + "a";
    if (draft.kind == TableKind::kShots) draft.captions[3] = "Dol" + letters.letterzh + "ina";
    const int groups = LayoutGroupCount(draft.kind);
    draft.groups.assign(static_cast<std::size_t>(groups) + 1, true);
    if (draft.kind == TableKind::kShots) {
        draft.groups[4] = false;
    } else {
        // Coordinate groups 3 and 5 correspond to shot groups 4 and 6.
        draft.groups[3] = false;
        draft.groups[5] = false;
    }
}

void StoreLayoutDraft(SettingsStore& settings, const LayoutDraft& draft) {
    const TableKind own = draft.kind;
    const TableKind other = own == TableKind::kShots ? TableKind::kCoordinates : TableKind::kShots;
    const int n = LayoutFieldCount(own);
    for (int k = 1; k <= n; ++k)
        settings.Set(LayoutSection(own), LayoutStem(own, k) + "-ime", draft.captions[static_cast<std::size_t>(k)]);
    for (int k = 1; k <= n; ++k)
        settings.Set(LayoutSection(own), LayoutStem(own, k) + "-poz",
                     text::IntText(draft.positions[static_cast<std::size_t>(k)]));
    // The shared fields carry the same keys in both sections.
    for (int k = 1; k <= n; ++k) {
        const std::string& stem = LayoutStem(own, k);
        // Fields are paired by stem, not by number, since the two grids number them differently. A
        // field whose stem the other grid lacks writes nothing there.
        for (int m = 1; m <= LayoutFieldCount(other); ++m)
            if (LayoutStem(other, m) == stem)
                settings.Set(LayoutSection(other), stem + "-ime", draft.captions[static_cast<std::size_t>(k)]);
    }
}

int ClampColumnTwips(int twips) {
    return std::clamp(twips, 0, kMaxColumnTwips);
}

int ReadColumnTwips(const SettingsStore* settings, const std::string& section, const std::string& key) {
    if (!settings) return kShownWidth;
    // Rounding comes before the limits, with halves going to the even number: 849.5 and 850.5 both
    // give 850.
    const double v = text::RoundHalfEven(NumVal(settings->Get(section, key, text::IntText(kShownWidth))), 0);
    if (!(v > 0)) return 0; // NaN too
    // The limit is tested while the value is still a double, so a stored 40000 gives 30000 and a
    // huge number never reaches the cast.
    return v >= kMaxColumnTwips ? kMaxColumnTwips : static_cast<int>(v);
}

void ApplyLayoutToMap(const LayoutDraft& draft, int* red, std::string* redime, int* widths) {
    const int n = LayoutFieldCount(draft.kind);
    if (IsLayoutPermutation(draft.positions, n)) {
        // Each field's column moves with its width: read the widths by field before the map changes.
        std::vector<int> byField(static_cast<std::size_t>(n) + 1);
        // Writing in place would lose widths. Take columns of 100, 200 and 300 with fields 1 and 3
        // trading places: column 3 would receive 100 first, and field 3 would then read that 100
        // instead of its 300.
        for (int k = 1; k <= n; ++k) byField[static_cast<std::size_t>(k)] = widths[red[k]];
        for (int k = 1; k <= n; ++k) {
            red[k] = draft.positions[static_cast<std::size_t>(k)];
            widths[red[k]] = byField[static_cast<std::size_t>(k)];
        }
    }
    // Captions and group ticks are applied even when the positions were refused; the columns then
    // stay where they were.
    for (int k = 1; k <= n; ++k) redime[k] = draft.captions[static_cast<std::size_t>(k)];
    for (int g = 1; g <= LayoutGroupCount(draft.kind); ++g) {
        const bool shown = draft.groups[static_cast<std::size_t>(g)];
        for (int f : LayoutGroupFields(draft.kind, g)) {
            // Looked up through the map as it now stands, so this pass must follow the move;
            // otherwise it would resize the columns the fields have just left.
            int& w = widths[red[f]];
            // Only a width on the wrong side of the limit changes: a shown column of 1200 keeps
            // it, and a hidden one already at 0 is not widened to 30.
            if (shown && w <= kHiddenWidth) w = kShownWidth;
            if (!shown && w > kHiddenWidth) w = kHiddenWidth;
        }
    }
}

} // namespace vl::entry
