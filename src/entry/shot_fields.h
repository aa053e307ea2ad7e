#pragma once
// The fifteen logical fields of the shot grid, their captions and settings keys, the column map that
// places them in grid columns, the six column groups, and the number forms the grid writes.

#include <array>
#include <string>
#include <string_view>

namespace vl {
class SettingsStore;
}

namespace vl::entry {

inline constexpr int kFieldCount = 15;     // logical fields 1..15
inline constexpr int kGridColumns = 16;    // column 0 is the row key
inline constexpr int kMaxShotRows = 65025; // the most shots an object can hold

enum Field : int {
    kFrom = 1,
    kTo = 2,
    kLength = 3,
    kAzimuth = 4,
    kInclination = 5,
    kLeft1 = 6,
    kRight1 = 7,
    kUp1 = 8,
    kDown1 = 9,
    kLeft2 = 10,
    kRight2 = 11,
    kUp2 = 12,
    kDown2 = 13,
    kNote = 14,
    kSwitches = 15,
};

// Default caption of field k (1..15), e.g. "Točka".
const std::string& DefaultCaption(int k);
// Settings key stem of field k (1..15), e.g. "tocka"; 0 gives "kljuc", the row-key column.
const std::string& KeyStem(int k);
// The survey field (RawShotField index 1..13) that grid field k holds, or 0 for the note and switches.
// The grid order (left, right, up, down) differs from the store's (up, down, left, right).
int StoreFieldOf(int k);
// Fields 3..13 hold numbers.
inline bool IsNumericField(int k) {
    return k >= kLength && k <= kDown2;
}

// Column groups of the menu "Pogled".
inline constexpr int kGroupCount = 6;
const std::string& GroupCaption(int g); // 1..6
// Fields of group g (1..6); an unused slot is 0.
std::array<int, 4> GroupFields(int g);
inline constexpr int kShownWidth = 850; // twips
inline constexpr int kHiddenWidth = 30; // twips

// The column map: red[k] is the grid column (1..15) that shows field k, red[0] = 0 (row keys);
// redime[k] is field k's caption.
struct ColumnMap {
    std::array<int, kGridColumns> red{};
    std::array<std::string, kGridColumns> redime{};
    // field shown in grid column j (0 for column 0)
    std::array<int, kGridColumns> fieldAt{};

    static ColumnMap Default();
    void Rebuild(); // fieldAt from red
    int FieldOfColumn(int col) const { return col >= 0 && col < kGridColumns ? fieldAt[col] : 0; }
    int ColumnOfField(int k) const { return k >= 0 && k < kGridColumns ? red[k] : 0; }
    // The header texts of columns 0..15 ("Vizura", then the captions of the fields shown).
    std::array<std::string, kGridColumns> Headings() const;
};

// Reads captions and positions from the section "stolpci". A stored order that is not a permutation
// of 1..15 is replaced by the default order (the captions stay); `defaultTaken` tells which happened.
ColumnMap LoadColumnMap(const SettingsStore* settings, bool* defaultTaken = nullptr);

// Column widths in twips, indexed by grid column 0..15, read from "stolpci" (stem + "-wdth").
std::array<int, kGridColumns> LoadColumnWidths(const SettingsStore* settings, const ColumnMap& map);
// A group is shown when at least one of its columns is wider than 30 twips.
bool GroupShown(int g, const ColumnMap& map, const std::array<int, kGridColumns>& widths);

// ---- numbers ----
// Numeric value of a text: the number it begins with, blanks before and inside it skipped ("10 5" is
// 105, as the computation reads the stored text), "." the point; 0 otherwise. A number too large to be
// held reads as an infinity of its sign, beyond every limit (the reader's rule).
double NumVal(std::string_view s);
// The same with "," counting as a decimal point too.
double NumValComma(std::string_view s);
// The row count an answer to "Željeno število vizur:" asks for (blanks at both ends already removed):
// `current` for an empty answer, else the whole number not above the answer's, raised to 1 and
// lowered to `limit`; `overLimit` tells that the answer lay above the limit (the caller shows its limit
// message). A number too large to be held lies beyond every limit on its side (never read as 0): above
// the limit it gives the limit and `overLimit`, below it one row, as any negative answer does.
int AskedRowCount(const std::string& answer, int current, int limit, bool& overLimit);
// Number text: 15 significant digits, no trailing zeros, ".5" without a zero before the point.
std::string NumberText(double v);
// Number text with the zero before the point kept ("0.5", "-0.25").
std::string NumberTextZero(double v);
// Settings value read as a whole number (rounded half to even), `def` when missing.
int SettingInt(const SettingsStore* settings, const std::string& section, const std::string& key, int def);

// The text a cell of field k shows for a stored value, rounded to `decimals` (fields 3..13);
// "" stays "". Fields 1, 2 and 14 show the text as stored. Field 15 is shown through the switch decoder.
std::string DisplayText(int k, const std::string& stored, int decimals);

// "Točka".."Stikala" heading of column 0.
inline constexpr std::string_view kRowKeyCaption = "Vizura";
// The row key of row r: the number with one blank in front.
std::string RowKey(int r);

} // namespace vl::entry
