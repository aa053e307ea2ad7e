/*
 * Holds the fixed tables of the shot grid's fields and turns stored settings into the column order
 * and widths the grid uses. LoadColumnMap starts from the default order, takes over the stored
 * positions and rebuilds the reverse lookup; LoadColumnWidths and GroupShown then go through that
 * map to get from a field to its grid column. Numbers are read through NumVal and written by
 * NumberText or NumberTextZero, which differ only in the zero before the point.
 */
#include "entry/shot_fields.h"

#include <cmath>

#include "core/text/number.h"
#include "entry/table_layout.h"
#include "platform/settings_store.h"

namespace vl::entry {

namespace {
const std::array<std::string, kGridColumns> kCaptions = {
    "Vizura", "Točka", "Tarča", "Dolžina", "Smer", "Naklon", "Levo",   "Desno",
    "Gor",    "Dol",   "Levo'", "Desno'",  "Gor'", "Dol'",   "Opombe", "Stikala"};
const std::array<std::string, kGridColumns> kStems = {
    "kljuc", "tocka", "tarca", "dolzina", "smer", "naklon", "levo",   "desno",
    "gor",   "dol",   "levo2", "desno2",  "gor2", "dol2",   "opombe", "stikala"};
const std::array<std::string, kGroupCount + 1> kGroupCaptions = {
    "",       "Točka, tarča", "Dolžina, smer, naklon", "Levo, desno, gor, dol", "Levo', desno', gor', dol'",
    "Opombe", "Stikala"};
// The lookups return references, so an index out of range needs a string that outlives the call.
const std::string kEmpty;

text::NumberReadOptions PointOnly() {
    text::NumberReadOptions o;
    o.commaIsPoint = false;
    o.skipInnerBlanks = true;
    return o;
}
} // namespace

const std::string& DefaultCaption(int k) {
    return k >= 0 && k < kGridColumns ? kCaptions[k] : kEmpty;
}
const std::string& KeyStem(int k) {
    return k >= 0 && k < kGridColumns ? kStems[k] : kEmpty;
}

int StoreFieldOf(int k) {
    // Grid fields 6 and 7 (left, right) map to store fields 8 and 9, while 8 and 9 (up, down) map
    // to 6 and 7; the second set is swapped the same way.
    static constexpr std::array<int, kGridColumns> map = {0, 1, 2, 3, 4, 5, 8, 9, 6, 7, 12, 13, 10, 11, 0, 0};
    return k >= 0 && k < kGridColumns ? map[k] : 0;
}

const std::string& GroupCaption(int g) {
    return g >= 1 && g <= kGroupCount ? kGroupCaptions[g] : kEmpty;
}

std::array<int, 4> GroupFields(int g) {
    switch (g) {
    case 1:
        return {1, 2, 0, 0};
    case 2:
        return {3, 4, 5, 0};
    case 3:
        return {6, 7, 8, 9};
    case 4:
        return {10, 11, 12, 13};
    case 5:
        return {14, 0, 0, 0};
    case 6:
        return {15, 0, 0, 0};
    default:
        return {0, 0, 0, 0};
    }
}

ColumnMap ColumnMap::Default() {
    ColumnMap m;
    for (int k = 0; k < kGridColumns; ++k) {
        m.red[k] = k;
        m.redime[k] = kCaptions[k];
    }
    m.Rebuild();
    return m;
}

void ColumnMap::Rebuild() {
    fieldAt.fill(0);
    // Inverts red: if field 3 sits in column 5, fieldAt[5] becomes 3. When two fields claim one
    // column the lower field number keeps it, and positions outside 1..15 are passed over.
    for (int k = 1; k <= kFieldCount; ++k)
        if (red[k] >= 1 && red[k] <= kFieldCount && fieldAt[red[k]] == 0) fieldAt[red[k]] = k;
}

std::array<std::string, kGridColumns> ColumnMap::Headings() const {
    std::array<std::string, kGridColumns> h;
    h[0] = std::string(kRowKeyCaption);
    for (int j = 1; j <= kFieldCount; ++j) h[j] = fieldAt[j] ? redime[fieldAt[j]] : std::string();
    return h;
}

double NumVal(std::string_view s) {
    return text::NumericValue(s, PointOnly());
}

int AskedRowCount(const std::string& answer, int current, int limit, bool& overLimit) {
    overLimit = false;
    if (answer.empty()) return current;
    // A number too large to be held is an infinity of its sign: above the limit like any other number
    // there, or below one like any negative answer.
    const double v = std::floor(NumVal(answer));
    // Comparing as doubles before the cast keeps an infinite or huge value from reaching int. With
    // a limit of 100, "12.7" gives 12, "250" gives 100 with overLimit set, and "-3" gives 1.
    if (v > limit) {
        overLimit = true;
        return limit;
    }
    return v < 1 ? 1 : static_cast<int>(v);
}

double NumValComma(std::string_view s) {
    auto o = PointOnly();
    o.commaIsPoint = true;
    return text::NumericValue(s, o);
}

std::string NumberText(double v) {
    return text::PlainNumber(v);
}

std::string NumberTextZero(double v) {
    std::string s = text::PlainNumber(v);
    if (!s.empty() && s[0] == '.') return "0" + s;
    // "-.25" becomes "-0" followed by ".25".
    if (s.size() > 1 && s[0] == '-' && s[1] == '.') return "-0" + s.substr(1);
    return s;
}

int SettingInt(const SettingsStore* settings, const std::string& section, const std::string& key, int def) {
    if (!settings) return def;
    std::string v = settings->Get(section, key, text::IntText(def));
    double d = text::RoundHalfEven(NumVal(v), 0);
    // Written as a negated range test so that NaN fails it too; such values give 0, not `def`, and
    // the cast below stays within int.
    if (!(d > -1e9 && d < 1e9)) return 0;
    return static_cast<int>(d);
}

ColumnMap LoadColumnMap(const SettingsStore* settings, bool* defaultTaken) {
    ColumnMap m = ColumnMap::Default();
    std::array<bool, kGridColumns> seen{};
    bool ok = true;
    for (int k = 1; k <= kFieldCount; ++k) {
        if (settings) m.redime[k] = settings->Get("stolpci", kStems[k] + "-ime", kCaptions[k]);
        double pos = settings ? NumVal(settings->Get("stolpci", kStems[k] + "-poz", text::IntText(k))) : k;
        // Only a permutation of 1..15 keeps the invariant every reader relies on (each column shows
        // exactly one field); anything else, a wrong sum included, falls back to the default order.
        if (pos != std::floor(pos) || pos < 1 || pos > kFieldCount || seen[static_cast<int>(pos)]) {
            ok = false;
        } else {
            seen[static_cast<int>(pos)] = true;
            m.red[k] = static_cast<int>(pos);
        }
    }
    // One bad position discards the whole stored order, including the positions already taken over
    // in the loop.
    if (!ok)
        for (int k = 1; k <= kFieldCount; ++k) m.red[k] = k;
    m.red[0] = 0;
    // fieldAt still describes the default order until this call; whoever changes red must rebuild.
    m.Rebuild();
    if (defaultTaken) *defaultTaken = !ok;
    return m;
}

std::array<int, kGridColumns> LoadColumnWidths(const SettingsStore* settings, const ColumnMap& map) {
    std::array<int, kGridColumns> w{};
    w.fill(kShownWidth);
    w[0] = ReadColumnTwips(settings, "stolpci", "kljuc-wdth");
    for (int k = 1; k <= kFieldCount; ++k)
        w[map.red[k]] = ReadColumnTwips(settings, "stolpci", kStems[k] + "-wdth");
    return w;
}

bool GroupShown(int g, const ColumnMap& map, const std::array<int, kGridColumns>& widths) {
    for (int k : GroupFields(g))
        if (k && widths[map.red[k]] > kHiddenWidth) return true;
    return false;
}

std::string DisplayText(int k, const std::string& stored, int decimals) {
    if (!IsNumericField(k) || stored.empty()) return stored;
    double v = text::RoundHalfEven(NumVal(stored), decimals);
    // Length, azimuth and inclination keep the leading zero, the passage dimensions drop it: a
    // stored ".5" at two decimals shows as "0.5" in field 3 and ".5" in field 6.
    return k <= kInclination ? NumberTextZero(v) : NumberText(v);
}

std::string RowKey(int r) {
    return " " + text::IntText(r);
}

} // namespace vl::entry
