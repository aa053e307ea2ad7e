/*
 * Places the twelve connection fields in grid columns and turns the "tstolpci" settings into
 * captions, positions and widths. Loading starts from the default map, lays the stored captions
 * and positions over it and rebuilds the lookup from column to field. Widths are read by field but
 * kept by grid column, so the map must be loaded first; the group test then needs both.
 */
#include "entry/coord_fields.h"

#include <cmath>

#include "core/text/number.h"
#include "entry/shot_fields.h"
#include "entry/table_layout.h"
#include "platform/settings_store.h"

namespace vl::entry {

namespace {
const std::string kEmptyText;
const std::array<std::string, kCoordGroups + 1> kCoordGroupCaptions = {
    "", "Točka, tarča", "Levo, desno, gor, dol", "Levo', desno', gor', dol'", "Opombe", "Stikala"};
} // namespace

int ShotFieldOfCoord(int k) {
    if (k == kCFrom || k == kCTo) return k;
    // Field 3 becomes shot field 6, and field 12 becomes 15.
    if (k >= kCLeft1 && k <= kCSwitches) return k + 3; // the shot grid has length, azimuth, inclination
    return 0;
}

const std::string& CoordKeyStem(int k) {
    return k == 0 ? KeyStem(0) : k >= 1 && k <= kCoordFields ? KeyStem(ShotFieldOfCoord(k)) : kEmptyText;
}

CoordColumnMap CoordColumnMap::Default() {
    CoordColumnMap m;
    for (int k = 0; k < kCoordColumns; ++k) {
        m.red[k] = k;
        m.redime[k] = k == 0 ? std::string(kRowKeyCaption) : DefaultCaption(ShotFieldOfCoord(k));
    }
    m.Rebuild();
    return m;
}

// Must run after a change to red, since Headings and FieldOfColumn go by fieldAt. Where two fields
// claim one column the lower field number wins; a position outside 1..12 is skipped.
void CoordColumnMap::Rebuild() {
    fieldAt.fill(0);
    for (int k = 1; k <= kCoordFields; ++k)
        if (red[k] >= 1 && red[k] <= kCoordFields && fieldAt[red[k]] == 0) fieldAt[red[k]] = k;
}

std::array<std::string, kCoordColumns> CoordColumnMap::Headings() const {
    std::array<std::string, kCoordColumns> h;
    h[0] = std::string(kRowKeyCaption);
    for (int j = 1; j <= kCoordFields; ++j) h[j] = fieldAt[j] ? redime[fieldAt[j]] : std::string();
    return h;
}

CoordColumnMap LoadCoordColumnMap(const SettingsStore* settings, bool* defaultTaken) {
    CoordColumnMap m = CoordColumnMap::Default();
    std::array<bool, kCoordColumns> seen{};
    bool ok = true;
    for (int k = 1; k <= kCoordFields; ++k) {
        const std::string& stem = CoordKeyStem(k);
        if (settings) m.redime[k] = settings->Get("tstolpci", stem + "-ime", m.redime[k]);
        const double pos = settings ? NumVal(settings->Get("tstolpci", stem + "-poz", text::IntText(k))) : k;
        // Each column must show exactly one field: the commit reads every field through the map.
        if (pos != std::floor(pos) || pos < 1 || pos > kCoordFields || seen[static_cast<int>(pos)]) {
            // With fields 1 and 2 both stored at 2, field 1 takes the column and field 2 fails
            // here.
            ok = false;
        } else {
            seen[static_cast<int>(pos)] = true;
            m.red[k] = static_cast<int>(pos);
        }
    }
    // One bad position discards all twelve, as those already accepted could collide with a
    // default. The stored captions stay.
    if (!ok)
        for (int k = 1; k <= kCoordFields; ++k) m.red[k] = k;
    m.red[0] = 0;
    m.Rebuild();
    if (defaultTaken) *defaultTaken = !ok;
    return m;
}

std::array<int, kCoordColumns> LoadCoordColumnWidths(const SettingsStore* settings,
                                                     const CoordColumnMap& map) {
    std::array<int, kCoordColumns> w{};
    w.fill(kShownWidth);
    w[0] = ReadColumnTwips(settings, "tstolpci", "kljuc-wdth");
    // red is used as an index unchecked, so the map must hold positions within 0..12.
    for (int k = 1; k <= kCoordFields; ++k)
        w[map.red[k]] = ReadColumnTwips(settings, "tstolpci", CoordKeyStem(k) + "-wdth");
    return w;
}

std::array<int, 4> CoordGroupFields(int g) {
    switch (g) {
    case 1:
        return {kCFrom, kCTo, 0, 0};
    case 2:
        return {kCLeft1, kCRight1, kCUp1, kCDown1};
    case 3:
        return {kCLeft2, kCRight2, kCUp2, kCDown2};
    case 4:
        return {kCNote, 0, 0, 0};
    case 5:
        return {kCSwitches, 0, 0, 0};
    default:
        return {0, 0, 0, 0};
    }
}

const std::string& CoordGroupCaption(int g) {
    return g >= 1 && g <= kCoordGroups ? kCoordGroupCaptions[g] : kEmptyText;
}

bool CoordGroupShown(int g, const CoordColumnMap& map, const std::array<int, kCoordColumns>& widths) {
    // Unused slots are skipped: red[0] is 0, so they would test the width of the row number
    // column.
    for (int k : CoordGroupFields(g))
        if (k && widths[map.red[k]] > kHiddenWidth) return true;
    return false;
}

} // namespace vl::entry
