#pragma once
// The twelve logical fields of the coordinate-entry window's connections grid, the column map that
// places them in grid columns 1..12 (settings section "tstolpci"), and its five column groups.

#include <array>
#include <string>

namespace vl {
class SettingsStore;
}

namespace vl::entry {

inline constexpr int kCoordFields = 12;  // logical fields 1..12
inline constexpr int kCoordColumns = 13; // column 0 holds the row numbers
inline constexpr int kCoordGroups = 5;

enum CoordField : int {
    kCFrom = 1,
    kCTo = 2,
    kCLeft1 = 3,
    kCRight1 = 4,
    kCUp1 = 5,
    kCDown1 = 6,
    kCLeft2 = 7,
    kCRight2 = 8,
    kCUp2 = 9,
    kCDown2 = 10,
    kCNote = 11,
    kCSwitches = 12,
};

// Fields 3..10 hold passage dimensions.
inline bool IsCoordDimension(int k) {
    return k >= kCLeft1 && k <= kCDown2;
}
// The shot-grid field that carries the same shot value (its caption, settings stem and number form).
int ShotFieldOfCoord(int k);

struct CoordColumnMap {
    std::array<int, kCoordColumns> red{};            // red[k]: grid column of field k; red[0] = 0
    std::array<std::string, kCoordColumns> redime{}; // caption of field k
    std::array<int, kCoordColumns> fieldAt{};        // field shown in column j (0 for column 0)

    static CoordColumnMap Default();
    void Rebuild();
    int FieldOfColumn(int col) const { return col >= 0 && col < kCoordColumns ? fieldAt[col] : 0; }
    int ColumnOfField(int k) const { return k >= 0 && k < kCoordColumns ? red[k] : 0; }
    // "Vizura", then the caption of the field each column shows.
    std::array<std::string, kCoordColumns> Headings() const;
};

// Captions and positions from "tstolpci". Positions that are not a permutation of 1..12 give the
// default order (a mere sum of 78 lets two fields share a column); `defaultTaken` tells which.
CoordColumnMap LoadCoordColumnMap(const SettingsStore* settings, bool* defaultTaken = nullptr);
// Widths in twips by grid column, from "tstolpci" ("kljuc-wdth" and the fields' "-wdth" keys).
std::array<int, kCoordColumns> LoadCoordColumnWidths(const SettingsStore* settings,
                                                     const CoordColumnMap& map);
// Settings stem of field k ("tocka".."stikala"); 0 gives "kljuc".
const std::string& CoordKeyStem(int k);

// Column groups of the menu "Pogled": 1 point and target, 2 the dimensions at the point, 3 at the
// target, 4 the note, 5 the switches. Unused slots are 0.
std::array<int, 4> CoordGroupFields(int g);
const std::string& CoordGroupCaption(int g);
// Shown when at least one of its columns is wider than 30 twips.
bool CoordGroupShown(int g, const CoordColumnMap& map, const std::array<int, kCoordColumns>& widths);

} // namespace vl::entry
