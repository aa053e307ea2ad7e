#pragma once
// Custom table layout of the two entry grids: the user's captions, column order and shown column
// groups, as a layout dialog edits them (a draft), as the settings store keeps them ("stolpci" for
// the shot grid, "tstolpci" for the coordinate grid) and as an entry window applies them to its
// column map. Column moves are changes of the column map `red`: the grid's cells are addressed by
// field, so whatever the order, a commit reads each field from its own cells.

#include <string>
#include <vector>

#include "core/text/letters.h"

namespace vl {
class SettingsStore;
}

namespace vl::entry {

enum class TableKind { kShots, kCoordinates };

// Field count (15 or 12) and group count (6 or 5) of a grid.
int LayoutFieldCount(TableKind kind);
int LayoutGroupCount(TableKind kind);
// Settings section of the grid: "stolpci" or "tstolpci".
const char* LayoutSection(TableKind kind);
// Key stem of field k (1..N) and the caption it has when none is stored (with diacritics).
const std::string& LayoutStem(TableKind kind, int k);
const std::string& LayoutDefaultCaption(TableKind kind, int k);
// Fields (1..N) of group g (1..G).
std::vector<int> LayoutGroupFields(TableKind kind, int g);
// Colour of group g as 0xRRGGBB.
unsigned LayoutGroupColour(TableKind kind, int g);
// Field names for the position strips' tool tips, in plain letters ("Tocka" ...).
std::string LayoutPlainName(TableKind kind, int k);

// What a layout dialog holds; index 0 of each vector is unused.
struct LayoutDraft {
    TableKind kind = TableKind::kShots;
    std::vector<std::string> captions; // 1..N
    std::vector<int> positions;        // 1..N, always a permutation of 1..N
    std::vector<bool> groups;          // 1..G, ticked = shown
};

// True when positions[1..n] are the numbers 1..n, each once.
bool IsLayoutPermutation(const std::vector<int>& positions, int n);

// A dialog's creation: captions and positions from the store. Positions that are not a permutation
// of 1..N (only an edited store has them) give 1..N, the same test the entry windows make. In
// plain-letters mode the captions of the fields whose default carries diacritics are shown without
// them (1..3 of the shot grid, 1..2 of the coordinate grid). Every group is ticked.
LayoutDraft LoadLayoutDraft(const SettingsStore* settings, TableKind kind, bool plainLetters);

// The position swap rule: field k takes column p; the field that stood there takes k's old column.
// A position outside 1..N changes nothing.
void ChooseLayoutPosition(LayoutDraft& draft, int k, int p);

// "Ponastavi": default captions (the first ones built from the letter variables), field k in column
// k, and the reset group ticks (the shot grid hides the to-station dimensions, the coordinate grid
// also the switches).
void ResetLayoutDraft(LayoutDraft& draft, const text::Letters& letters);

// "OK": every caption and position into the grid's own section, the shared captions into the other
// section (no position, no caption of length, azimuth or inclination there).
void StoreLayoutDraft(SettingsStore& settings, const LayoutDraft& draft);

// The captions the store holds for the grid (defaults where missing); index 0 unused.
std::vector<std::string> StoredLayoutCaptions(const SettingsStore* settings, TableKind kind);

// Width limits in twips, and the two widths the groups use.
inline constexpr int kMaxColumnTwips = 30000;
int ClampColumnTwips(int twips);
// A stored column width (default 850), rounded and held to 0..30,000 twips before it becomes a
// whole number, so that no stored text overflows it.
int ReadColumnTwips(const SettingsStore* settings, const std::string& section, const std::string& key);

// Applying a layout to a grid's column map. `red[k]` (k = 1..N) is the column of field k and must be
// a permutation on entry; `widths[c]` is the width in twips of grid column c (0..N). The columns move
// whole: afterwards `red` holds the draft's positions (left as it was when they are not a
// permutation), each field's column keeps the width it had, `redime` takes the captions, and every
// column of a shown group is wider than 30 twips, every column of a hidden group 30 or narrower
// (only columns on the wrong side of the line change: to 850 or to 30).
void ApplyLayoutToMap(const LayoutDraft& draft, int* red, std::string* redime, int* widths);

// Request tags of the two layout dialogs: "+" while a confirmed layout waits for the entry window.
struct TableLayoutRequests {
    std::string vnosred;     // shot grid
    std::string vnostockred; // coordinate grid
    std::string& Of(TableKind kind) { return kind == TableKind::kShots ? vnosred : vnostockred; }
};

} // namespace vl::entry
