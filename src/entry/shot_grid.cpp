/*
 * Keeps an editable table of shots as layers: a snapshot of the stored texts, and rows that point
 * into it and hold the user's own texts. Loading fills the snapshot and gives each row its source
 * shot; writing a cell sets its bits in the row, and reading or committing picks the own text or
 * the snapshot by those bits. After a commit the rows must be handed over, which renumbers sources
 * to row positions and starts a new round of edits. Block copy, paste and search work on top of
 * the cell access.
 */
#include "entry/shot_grid.h"

#include <algorithm>

#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/text/codepage.h"

namespace vl::entry {

// Commit returns a pointer to text, so a cell with nothing stored needs a string that outlives the
// call.
const std::string ShotGrid::kEmptyText;

ShotGrid::ShotGrid() {
    Clear();
}

namespace {
// What the store holds for grid field k (1..15) of a shot.
const std::string& StoredValueOf(const Shot& shot, int k) {
    if (k == kNote) return shot.shotnote;
    if (k == kSwitches) return shot.shotswitches;
    return RawShotField(shot, StoreFieldOf(k));
}
} // namespace

// Leaves one row with source 0 and the unused snapshot slot 0. Load number 0 makes
// TakeObjectChanges and ShotOfRow refuse any object until the next load. The decimals stay as they
// were.
void ShotGrid::Clear() {
    snapshot_.assign(1, StoredShot{});
    rows_.clear();
    rows_.resize(1);
    loadnumber_ = 0;
    shotcount_ = 0;
}

void ShotGrid::Load(const SurveyObject& o, int decimals) {
    decimals_ = std::clamp(decimals, 0, 10);
    const int n = o.shotcount();
    snapshot_.clear();
    // One slot more than there are shots, so shot s sits at index s and source 0 can mean "no
    // shot".
    snapshot_.resize(static_cast<std::size_t>(std::max(n, 0)) + 1);
    for (int s = 1; s <= n; ++s) {
        const Shot& shot = o.shot(s);
        auto& v = snapshot_[static_cast<std::size_t>(s)].value;
        for (int k = 1; k <= kFieldCount; ++k) v[k - 1] = StoredValueOf(shot, k);
    }
    rows_.clear();
    rows_.resize(static_cast<std::size_t>(std::max(n, 1)));
    for (int s = 1; s <= n; ++s) rows_[static_cast<std::size_t>(s - 1)].source = s;
    loadnumber_ = o.loadnumber;
    shotcount_ = std::max(n, 0);
}

bool ShotGrid::TakeObjectChanges(const SurveyObject& o) {
    if (loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return false;
    bool shown = false;
    for (Row& row : rows_) {
        if (row.source <= 0 || row.source > shotcount_) continue;
        auto& v = snapshot_[static_cast<std::size_t>(row.source)].value;
        const Shot& shot = o.shot(row.source);
        for (int k = 1; k <= kFieldCount; ++k) {
            const std::string& now = StoredValueOf(shot, k);
            if (now == v[k - 1]) continue;
            // The snapshot is renewed even when the user's text wins below; the next call then
            // compares with this value and does not take the same change twice.
            v[k - 1] = now;
            const auto bit = static_cast<std::uint16_t>(1u << k);
            // Written since: the user's text wins, and the cell shows it still.
            if (row.edited & bit) continue;
            // Dropping the bit is enough to show the stored value again: the old text may stay in
            // the array, since it is read only through its bit.
            row.own = static_cast<std::uint16_t>(row.own & ~bit);
            shown = true;
        }
    }
    return shown;
}

// Rebuilds the snapshot in row order. If shot 2 of three was removed, row 2 still has source 3, so
// its texts move from slot 3 to slot 2 before they are compared with the object's shot 2.
void ShotGrid::HandedOver(const SurveyObject& o) {
    const int n = std::max(o.shotcount(), 0);
    std::vector<StoredShot> next(static_cast<std::size_t>(n) + 1);
    for (int r = 1; r <= n; ++r) {
        auto& v = next[static_cast<std::size_t>(r)].value;
        if (r <= RowCount()) {
            // Mostly the same texts as before: moved, and compared before they are copied.
            const int from = rows_[static_cast<std::size_t>(r - 1)].source;
            if (from >= 1 && from < static_cast<int>(snapshot_.size()))
                v = std::move(snapshot_[static_cast<std::size_t>(from)].value);
        }
        const Shot& shot = o.shot(r);
        // This comparison decides the final value whatever was moved in, so a new row, or a second
        // row with the same source whose texts are already gone, also ends up with the object's
        // texts.
        for (int k = 1; k <= kFieldCount; ++k)
            if (const std::string& now = StoredValueOf(shot, k); v[k - 1] != now) v[k - 1] = now;
    }
    snapshot_ = std::move(next);
    for (int r = 1; r <= RowCount(); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        row.source = r <= n ? r : 0;
        // The own bits stay set, so a committed cell keeps showing the text as typed while no
        // longer counting as edited.
        row.edited = 0;
    }
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
}

int ShotGrid::ShotOfRow(int r, const SurveyObject& o) const {
    const Row* row = RowAt(r);
    if (!row || loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return -1;
    return row->source >= 1 && row->source <= shotcount_ ? row->source : 0;
}

ShotEdits ShotGrid::Edits(const SurveyObject& o) const {
    ShotEdits e;
    e.decimals = decimals_;
    e.rows.reserve(rows_.size());
    for (int r = 1; r <= RowCount(); ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        ShotEdits::Row out;
        const int shot = ShotOfRow(r, o);
        // When the rows do not belong to this object as it stands (-1), the row's position stands
        // in: with 5 shots, row 4 gives 4 and row 6 gives 0.
        out.source = shot >= 0 ? shot : r <= o.shotcount() ? r : 0;
        out.written = row.edited;
        // An edited bit is set only together with its own bit, and TakeObjectChanges clears own
        // bits of unedited cells only, so the text array exists here.
        for (int k = 1; k <= kFieldCount; ++k)
            if (row.edited & (1u << k)) out.texts.push_back((*row.texts)[k - 1]);
        e.rows.push_back(std::move(out));
    }
    return e;
}

void ShotGrid::LoadEdits(const SurveyObject& o, const ShotEdits& edits) {
    // Must come first: it sets the snapshot and the shot count against which the sources below are
    // checked.
    Load(o, edits.decimals);
    std::vector<Row> rows(std::max<std::size_t>(edits.rows.size(), 1));
    for (std::size_t i = 0; i < edits.rows.size(); ++i) {
        const ShotEdits::Row& e = edits.rows[i];
        Row& row = rows[i];
        row.source = e.source >= 1 && e.source <= shotcount_ ? e.source : 0;
        if (e.written == 0) continue;
        row.texts = std::make_unique<std::array<std::string, kFieldCount>>();
        std::size_t t = 0;
        // The texts are packed without gaps: with bits 1, 3 and 7 set, texts 0, 1 and 2 go to
        // those fields. If the list is too short, the remaining marked fields hold empty text.
        for (int k = 1; k <= kFieldCount && t < e.texts.size(); ++k)
            if (e.written & (1u << k)) (*row.texts)[k - 1] = e.texts[t++];
        row.own = row.edited = e.written;
    }
    rows_ = std::move(rows);
}

const ShotGrid::Row* ShotGrid::RowAt(int r) const {
    if (r < 1 || r > RowCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(r - 1)];
}

std::string ShotGrid::StoredDisplay(const Row& row, int k) const {
    if (row.source <= 0) return {};
    const std::string& v = snapshot_[static_cast<std::size_t>(row.source)].value[k - 1];
    if (k == kSwitches) return DecodeSwitchRecord(v);
    return DisplayText(k, v, decimals_);
}

std::string ShotGrid::Text(int r, int k) const {
    const Row* row = RowAt(r);
    if (!row || k < 1 || k > kFieldCount) return {};
    // The bit has to be tested before the array is touched, because a row that was never written
    // has none.
    if (row->own & (1u << k)) return (*row->texts)[k - 1];
    return StoredDisplay(*row, k);
}

// Goes by the own bit, not the edited bit: after HandedOver a cell with its own text is neither
// pristine nor edited.
bool ShotGrid::Pristine(int r, int k) const {
    const Row* row = RowAt(r);
    return row && k >= 1 && k <= kFieldCount && !(row->own & (1u << k));
}

bool ShotGrid::Edited(int r, int k) const {
    const Row* row = RowAt(r);
    return row && k >= 1 && k <= kFieldCount && (row->edited & (1u << k));
}

// The pointer leads into the grid's own storage, so it must be used before the grid is changed or
// reloaded.
CommitCell ShotGrid::Commit(int r, int k) const {
    const Row* row = RowAt(r);
    if (!row || k < 1 || k > kFieldCount) return {&kEmptyText, true};
    if (row->own & (1u << k)) return {&(*row->texts)[k - 1], false};
    if (row->source <= 0) return {&kEmptyText, true};
    return {&snapshot_[static_cast<std::size_t>(row->source)].value[k - 1], true};
}

void ShotGrid::SetText(int r, int k, std::string text) {
    if (r < 1 || r > RowCount() || k < 1 || k > kFieldCount) return;
    Row& row = rows_[static_cast<std::size_t>(r - 1)];
    const auto bit = static_cast<std::uint16_t>(1u << k);
    if (row.own & bit) {
        std::string& own = (*row.texts)[k - 1];
        if (own == text) return;
        own = std::move(text);
        // Marks the cell again after a commit has cleared the bit, so that TakeObjectChanges will
        // not replace the new text.
        row.edited = static_cast<std::uint16_t>(row.edited | bit);
        return;
    }
    // Compared with the displayed form, not the stored one: if 12.3456 is shown rounded to 12.35,
    // confirming 12.35 keeps the stored digits.
    if (text == StoredDisplay(row, k)) return;
    if (!row.texts) row.texts = std::make_unique<std::array<std::string, kFieldCount>>();
    (*row.texts)[k - 1] = std::move(text);
    row.own = static_cast<std::uint16_t>(row.own | bit);
    row.edited = static_cast<std::uint16_t>(row.edited | bit);
}

std::string ShotGrid::CellText(int r, int col) const {
    if (col == 0) return r >= 1 && r <= RowCount() ? RowKey(r) : std::string();
    return Text(r, map.FieldOfColumn(col));
}

void ShotGrid::SetCell(int r, int col, std::string text) {
    int k = map.FieldOfColumn(col);
    if (k) SetText(r, k, std::move(text));
}

void ShotGrid::InsertRows(int r, int count) {
    if (count <= 0) return;
    r = std::clamp(r, 1, RowCount() + 1);
    // A row owns its texts through a unique_ptr and cannot be copied, so new rows are built here
    // and moved in. They have source 0 and no bits set.
    std::vector<Row> fresh(static_cast<std::size_t>(count));
    rows_.insert(rows_.begin() + (r - 1), std::make_move_iterator(fresh.begin()),
                 std::make_move_iterator(fresh.end()));
}

void ShotGrid::RemoveRows(int r1, int r2) {
    if (r1 > r2) std::swap(r1, r2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, RowCount());
    if (r1 > r2) return;
    // At least one row stays: removing from the bottom up stops when one is left, so a block that
    // covers every row keeps row 1.
    if (r1 == 1 && r2 == RowCount()) r1 = 2;
    // Reached with r1 = 2 and r2 = 1 when the grid has a single row, which then stays with its
    // content.
    if (r1 > r2) return;
    // The end is exclusive: rows 2..4 are the indexes 1..3, erased as the range from 1 up to 4.
    rows_.erase(rows_.begin() + (r1 - 1), rows_.begin() + r2);
}

void ShotGrid::SetRowCount(int n) {
    n = std::max(n, 1);
    if (n < RowCount())
        rows_.erase(rows_.begin() + n, rows_.end());
    else
        rows_.resize(static_cast<std::size_t>(n));
}

void ShotGrid::ClearRow(int r) {
    // Passing through SetText leaves cells that already show nothing unwritten; the others get an
    // empty text of their own. The row keeps its source shot.
    for (int k = 1; k <= kFieldCount; ++k) SetText(r, k, {});
}

void ShotGrid::ClearBlock(int r1, int c1, int r2, int c2) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, RowCount());
    for (int r = r1; r <= r2; ++r)
        for (int c = std::max(c1, 1); c <= std::min(c2, kFieldCount); ++c) SetCell(r, c, {});
}

std::string CopyCells(int r1, int c1, int r2, int c2, const CellReader& cell) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    std::string out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1) out += '\t';
            out += cell(r, c);
        }
        out += "\r\n";
    }
    return out;
}

std::string ShotGrid::CopyBlock(int r1, int c1, int r2, int c2) const {
    return CopyCells(r1, c1, r2, c2, [this](int r, int c) { return CellText(r, c); });
}

std::pair<int, int> ShotGrid::Paste(const std::string& block, int r, int c) {
    std::string text = block;
    // Drops the line end that CopyCells puts after the last row, which would otherwise count as
    // one more line. Trailing tabs go too, so empty cells at the very end of the block are not
    // pasted.
    while (!text.empty() && (text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (text.empty() || r < 1 || r > RowCount() || c < 0 || c > kFieldCount) return {r, c};
    // Lines end at CR LF, LF or CR.
    std::vector<std::string_view> lines;
    std::string_view all(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= all.size(); ++i) {
        // The position one past the end counts as a line end, which closes the last line.
        if (i == all.size() || all[i] == '\r' || all[i] == '\n') {
            lines.push_back(all.substr(start, i - start));
            if (i < all.size() && all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // The first line sets the width for all: four fields pasted at column 14 of 15 fill two
    // columns. Further fields in longer lines are ignored, and a shorter line leaves its remaining
    // cells untouched.
    const int width = std::min(static_cast<int>(std::count(lines[0].begin(), lines[0].end(), '\t')) + 1,
                               kFieldCount - c + 1);
    // Pasting adds no rows: five lines at row 9 of 10 fill two.
    const int height = std::min(static_cast<int>(lines.size()), RowCount() - r + 1);
    for (int i = 0; i < height; ++i) {
        std::string_view line = lines[static_cast<std::size_t>(i)];
        int j = 0;
        std::size_t pos = 0;
        while (j < width) {
            std::size_t tab = line.find('\t', pos);
            std::string_view field = line.substr(pos, tab == std::string_view::npos ? line.npos : tab - pos);
            const int col = c + j;
            // Column 0 is the row key; its field is used up but not written, so the following
            // fields keep their columns.
            if (col >= 1) {
                // Typing refuses "_"; a pasted one becomes the blank the project file will hold, and a
                // station name is taken as the file gives it back.
                const int f = map.FieldOfColumn(col);
                std::string cell = f == kFrom || f == kTo ? StationNameAsFiled(std::string(field))
                                                          : UnderscoresAsBlanks(std::string(field));
                // A number is filed as every reader takes it, as when the cell is left ("10 5" is 105).
                if (IsNumericField(f)) cell = EnteredNumberAsFiled(std::move(cell));
                SetCell(r + i, col, std::move(cell));
            }
            ++j;
            if (tab == std::string_view::npos) break;
            pos = tab + 1;
        }
    }
    return {r + height - 1, c + width - 1};
}

namespace {
// Lowers one letter. Where capitals are even, setting the lowest bit gives the small letter
// (U+010C to U+010D); in the two ranges where they are odd, one is added (U+017D to U+017E).
// U+00D7 is the multiplication sign and has no case.
char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
}
} // namespace

std::string FoldCase(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // A byte that is no UTF-8 (by the one well-formed rule) stays as it is.
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t len = text::DecodeUtf8(s, i, c);
        if (len == 0)
            out.push_back(s[i++]);
        else {
            text::AppendUtf8(out, Fold(c));
            i += len;
        }
    }
    return out;
}

bool ContainsFolded(const std::string& haystack, const std::string& needleFolded) {
    if (needleFolded.empty()) return true;
    // Fold keeps the UTF-8 length of a character, so sizes can be compared before the costlier
    // folding.
    if (haystack.size() < needleFolded.size()) return false;
    return FoldCase(haystack).find(needleFolded) != std::string::npos;
}

std::pair<int, int> FindInCells(const std::string& needle, int r, int c, int rowSel, int colSel, int rows, int lastCol,
                                const CellReader& cell) {
    const std::string folded = FoldCase(needle);
    auto match = [&](int row, int col) { return ContainsFolded(cell(row, col), folded); };
    // With a single cell selected, the rest of its row is searched, then the rows below from
    // column 1. There is no wrap to the top, and the start cell is skipped so that a repeated
    // search moves on.
    if (r == rowSel && c == colSel) {
        for (int col = std::max(c + 1, 1); col <= lastCol; ++col)
            if (match(r, col)) return {r, col};
        for (int row = std::max(r + 1, 1); row <= rows; ++row)
            for (int col = 1; col <= lastCol; ++col)
                if (match(row, col)) return {row, col};
        return {0, 0};
    }
    // Clamping leaves out the heading row and key column; a block wholly outside the grid gives
    // empty loops and {0, 0}.
    int r1 = std::max(std::min(r, rowSel), 1), r2 = std::min(std::max(r, rowSel), rows);
    int c1 = std::max(std::min(c, colSel), 1), c2 = std::min(std::max(c, colSel), lastCol);
    for (int row = r1; row <= r2; ++row)
        for (int col = c1; col <= c2; ++col)
            if (match(row, col)) return {row, col};
    return {0, 0};
}

std::pair<int, int> ShotGrid::Find(const std::string& needle, int r, int c, int rowSel, int colSel) const {
    return FindInCells(needle, r, c, rowSel, colSel, RowCount(), kFieldCount,
                       [this](int row, int col) { return CellText(row, col); });
}

} // namespace vl::entry
