#include "layers/surface_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/text/number.h"
#include "state/colour.h"
#include "core/text/strings.h"
#include "layers/line_text.h"

namespace vl::layers {

using text::IntText;
using text::NumericValue;
using text::PlainNumber;
using text::RoundHalfEven;

std::string RoundedText(double v, int decimals) {
    return text::PlainRoundedNumber(v, decimals); // PlainNumber(RoundHalfEven(v, decimals)) in one step
}

double GridStore::Value(std::string_view t) {
    return NumericValue(t);
}

bool GridStore::Held(std::string_view t) {
    return std::isfinite(text::NumericValue(t));
}

float GridStore::NodeHeight(const std::string& t) {
    if (t.empty()) return kEmptyNode;
    const double v = NumericValue(t);
    // A height beyond single precision cannot be drawn: such a node counts as empty.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return kEmptyNode;
    return static_cast<float>(v);
}

GridStore::GridStore() : cells_(100) {}

const std::string& GridStore::NoCell() {
    static const std::string none;
    return none;
}

void GridStore::ResizeTable(int rows, int cols) {
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
    if (rows == rows_ && cols == cols_) return;
    std::vector<std::string> next(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    const int keepRows = std::min(rows, rows_), keepCols = std::min(cols, cols_);
    for (int r = 1; r <= keepRows; ++r)
        for (int c = 1; c <= keepCols; ++c)
            next[static_cast<std::size_t>(r - 1) * cols + (c - 1)] = std::move(*Slot(r, c));
    cells_ = std::move(next);
    rows_ = rows;
    cols_ = cols;
}

namespace {

bool Filled(const std::string& s) {
    return !s.empty();
}

// The boxes of one direction. Along x the last edge lies (n - 1) cells east of the first; along y
// it lies (m - 1) cells south (y falls with the row number), hence the sign.
struct Direction {
    std::string& first;
    std::string& last;
    std::string& size;
    int count;
    double sign;
};

// A box too large to be held gives no other box a value, and neither does a result too large to be
// held: each rule leaves its target as it is then.
void SetFrom(std::string& target, double v, int decimals) {
    if (std::isfinite(v)) target = RoundedText(v, decimals);
}
void SetLast(Direction& d, int decimals) {
    if (!GridStore::Held(d.first) || !GridStore::Held(d.size)) return;
    SetFrom(d.last, GridStore::Value(d.first) + d.sign * (d.count - 1) * GridStore::Value(d.size), decimals);
}
void SetFirst(Direction& d, int decimals) {
    if (!GridStore::Held(d.last) || !GridStore::Held(d.size)) return;
    SetFrom(d.first, GridStore::Value(d.last) - d.sign * (d.count - 1) * GridStore::Value(d.size), decimals);
}
void SetSize(Direction& d) {
    if (!GridStore::Held(d.last) || !GridStore::Held(d.first)) return;
    SetFrom(d.size, d.sign * (GridStore::Value(d.last) - GridStore::Value(d.first)) / (d.count - 1), 12);
}

} // namespace

void GridStore::FollowCount(bool rowsDir, int decimals) {
    Direction d = rowsDir ? Direction{y1, y2, dimy, rows_, -1.0} : Direction{x1, x2, dimx, cols_, 1.0};
    if (Filled(d.size) && Filled(d.first))
        SetLast(d, decimals);
    else if (!Filled(d.size) && Filled(d.first) && Filled(d.last))
        SetSize(d);
    else if (Filled(d.size) && Filled(d.last) && !Filled(d.first))
        SetFirst(d, decimals);
}

void GridStore::SetRowCount(int count, int decimals) {
    count = std::clamp(count, 2, maxtablesize_);
    if (count == rows_) return;
    ResizeTable(count, cols_);
    FollowCount(true, decimals);
}

void GridStore::SetColumnCount(int count, int decimals) {
    count = std::clamp(count, 2, maxtablesize_);
    if (count == cols_) return;
    ResizeTable(rows_, count);
    FollowCount(false, decimals);
}

bool GridStore::AllHeld() const {
    for (const std::string* b : {&x1, &x2, &y1, &y2, &dimx, &dimy})
        if (!Held(*b)) return false;
    return std::all_of(cells_.begin(), cells_.end(), [](const std::string& t) { return Held(t); });
}

bool GridStore::LeaveExtentBox(ExtentBox box, int decimals, const std::string& before) {
    const bool rowsDir = box == ExtentBox::y1 || box == ExtentBox::y2 || box == ExtentBox::dimy;
    Direction d = rowsDir ? Direction{y1, y2, dimy, rows_, -1.0} : Direction{x1, x2, dimx, cols_, 1.0};
    std::string& own = (box == ExtentBox::x1 || box == ExtentBox::y1)   ? d.first
                       : (box == ExtentBox::x2 || box == ExtentBox::y2) ? d.last
                                                                        : d.size;
    own = NormalisedBox(own);
    // An edge or size too large to be held places the grid nowhere (read as 0 it drew and saved the
    // grid from 0): the box takes back what it held.
    if (!Held(own)) {
        own = before;
        return false;
    }
    if (&own == &d.first) {
        if (!Filled(d.last) && Filled(d.size) && Filled(d.first))
            SetLast(d, decimals);
        else if (Filled(d.first) && Filled(d.last))
            SetSize(d);
    } else if (&own == &d.last) {
        if (!Filled(d.first) && Filled(d.size) && Filled(d.last))
            SetFirst(d, decimals);
        else if (Filled(d.first) && Filled(d.last))
            SetSize(d);
    } else {
        if (Filled(d.first) && Filled(d.size))
            SetLast(d, decimals);
        else if (!Filled(d.first) && Filled(d.last) && Filled(d.size))
            SetFirst(d, decimals);
    }
    return true;
}

std::string GridStore::LeaveCountBox(bool rowsBox, const std::string& t, int decimals) {
    const double v = std::floor(text::NumericValue(t));
    // A count too large to be held sets none (it would otherwise read as 0 and cut the table to two
    // rows): the box shows the count in force again.
    if (!std::isfinite(v)) return IntText(rowsBox ? rows_ : cols_);
    const int count = v < 2 ? 2 : v > maxtablesize_ ? maxtablesize_ : static_cast<int>(v);
    if (rowsBox)
        SetRowCount(count, decimals);
    else
        SetColumnCount(count, decimals);
    return IntText(rowsBox ? rows_ : cols_);
}

void GridStore::RemoveRows(int lo, int hi, int decimals) {
    if (lo > hi) std::swap(lo, hi);
    lo = std::clamp(lo, 1, rows_);
    hi = std::clamp(hi, lo, rows_);
    const int k = hi - lo + 1;
    const auto rowLen = static_cast<std::ptrdiff_t>(cols_);
    cells_.erase(cells_.begin() + (lo - 1) * rowLen, cells_.begin() + hi * rowLen);
    const int before = rows_;
    rows_ -= k;
    if (rows_ < 2) {
        cells_.resize(static_cast<std::size_t>(2) * cols_);
        rows_ = 2;
    }
    if (rows_ != before) FollowCount(true, decimals);
}

void GridStore::RemoveColumns(int lo, int hi, int decimals) {
    if (lo > hi) std::swap(lo, hi);
    lo = std::clamp(lo, 1, cols_);
    hi = std::clamp(hi, lo, cols_);
    const int k = hi - lo + 1;
    const int left = std::max(cols_ - k, 2);
    std::vector<std::string> next(static_cast<std::size_t>(rows_) * left);
    for (int r = 1; r <= rows_; ++r) {
        int to = 1;
        for (int c = 1; c <= cols_; ++c) {
            if (c >= lo && c <= hi) continue;
            next[static_cast<std::size_t>(r - 1) * left + (to - 1)] = std::move(*Slot(r, c));
            ++to;
        }
    }
    const int before = cols_;
    cells_ = std::move(next);
    cols_ = left;
    if (cols_ != before) FollowCount(false, decimals);
}

int GridStore::LargestTableSize() {
    // Each cell holds a text and, at the hand-off, a single-precision height.
    const double perCell = sizeof(std::string) + sizeof(float);
    return static_cast<int>(std::sqrt(static_cast<double>(kGridMemoryBudget) / perCell)) - 1;
}

bool GridStore::SetMaxTableSize(const std::string& answer, int decimals) {
    const std::string_view a = text::TrimBlanks(answer);
    if (a.empty() || !text::IsNumber(a)) return true;
    // A size too large to be held, of either sign, lies beyond the budget too.
    const double v = std::floor(text::NumericValue(a));
    if (!std::isfinite(v) || v > LargestTableSize()) return false;
    const int n = v < 2 ? 2 : static_cast<int>(v);
    if (n < maxtablesize_) {
        if (cols_ > n) {
            x2.clear();
            SetColumnCount(n, decimals);
        }
        if (rows_ > n) {
            y2.clear();
            SetRowCount(n, decimals);
        }
    }
    maxtablesize_ = n;
    return true;
}

void GridStore::LeaveCell(int r, int c) {
    if (std::string* t = Slot(r, c)) *t = ValueBoxAsFiled(*t);
}

std::string GridStore::CopyText(const CellBlock& b) const {
    return CopyBlockText(b, [this](int r, int c) -> const std::string& { return cell(r, c); });
}

CellBlock GridStore::Paste(const CellBlock& current, std::string t) {
    // A pasted node is filed as a typed one is when its cell is left, from the text as it was pasted:
    // a number copied from a document ("1 195,5", "− 1 0", "1.195,5") holds no blank that a reader
    // stopping at blanks would split it at, and its "." digit groups are no point.
    return PasteBlockText(current, std::move(t), rows_, cols_,
                          [this](int r, int c, std::string v) { setCell(r, c, ValueBoxAsFiled(v)); });
}

void GridStore::Mirror() {
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= cols_ / 2; ++c) std::swap(*Slot(r, c), *Slot(r, cols_ + 1 - c));
}

void GridStore::Flip() {
    for (int r = 1; r <= rows_ / 2; ++r)
        for (int c = 1; c <= cols_; ++c) std::swap(*Slot(r, c), *Slot(rows_ + 1 - r, c));
}

void GridStore::Negate() {
    for (std::string& t : cells_) {
        if (!Held(t)) continue; // no height: stays as it is, never a 0
        double v = -Value(t);
        if (v == 0) v = 0; // no "-0"
        t = PlainNumber(v);
    }
}

GridStore::Change GridStore::Transform(const std::string& answer, int decimals, bool multiply) {
    // The answer is a number typed as a node is: filed by the rule of a cell typed and left, so that
    // "1.000,5" adds 1000.5 as the same text typed into a node holds it.
    const double k = Value(NormalisedBox(answer));
    if (k == 0) return Change::kNothing;
    if (!std::isfinite(k)) return Change::kAnswerTooLarge;
    const auto result = [&](const std::string& t) { return multiply ? Value(t) * k : Value(t) + k; };
    // Every new node is looked at before any is written (without a copy of a table that may fill the
    // memory budget): one too large to be held (1e307 times a height) leaves the whole grid as it
    // was, where it was written as 0.
    for (const std::string& t : cells_)
        if (Held(t) && !std::isfinite(result(t))) return Change::kResultTooLarge;
    for (std::string& t : cells_)
        if (Held(t)) t = RoundedText(result(t), decimals);
    return Change::kApplied;
}

GridStore::Change GridStore::AddConstant(const std::string& answer, int decimals) {
    return Transform(answer, decimals, false);
}

GridStore::Change GridStore::MultiplyBy(const std::string& answer, int decimals) {
    return Transform(answer, decimals, true);
}

void GridStore::ClearBlock(const CellBlock& b) {
    for (int r = b.top(); r <= b.bottom(); ++r)
        for (int c = b.left(); c <= b.right(); ++c) setCell(r, c, {});
}

std::string GridStore::NodeTip(int r, int c, int decimals) const {
    const double x = Value(x1) + (c - 1) * (Value(x2) - Value(x1)) / (cols_ - 1);
    const double y = Value(y2) + (rows_ - r) * (Value(y1) - Value(y2)) / (rows_ - 1);
    return "x = " + RoundedText(x, decimals) + ";  y = " + RoundedText(y, decimals);
}

bool GridStore::AppendRow(int decimals) {
    if (rows_ >= maxtablesize_) return false;
    SetRowCount(rows_ + 1, decimals);
    return true;
}

void GridStore::RemoveLastRowKey(int decimals) {
    if (rows_ > 2) {
        SetRowCount(rows_ - 1, decimals);
        return;
    }
    for (int c = 1; c <= cols_; ++c) setCell(1, c, {});
}

int GridStore::RemoveSelectedRowsKey(int top, int bottom, int currentRow, int decimals) {
    if (rows_ <= 2) {
        for (int c = 1; c <= cols_; ++c) setCell(2, c, {});
        return currentRow;
    }
    top = std::clamp(top, 1, rows_);
    bottom = std::clamp(bottom, top, rows_);
    const int k = std::min(bottom - top + 1, rows_ - 2);
    RemoveRows(bottom - k + 1, bottom, decimals);
    return std::min(currentRow, rows_);
}

void GridStore::FillDefaultExtent() {
    if (x1.empty()) x1 = "1";
    if (x2.empty()) x2 = IntText(cols_);
    if (y1.empty()) y1 = IntText(rows_);
    if (y2.empty()) y2 = "1";
}

void GridStore::ReplaceGrid(const GridStore& other) {
    rows_ = other.rows_;
    cols_ = other.cols_;
    cells_ = other.cells_;
    x1 = other.x1;
    x2 = other.x2;
    y1 = other.y1;
    y2 = other.y2;
    dimx = other.dimx;
    dimy = other.dimy;
    maxtablesize_ = std::max({maxtablesize_, rows_, cols_});
}

void GridStore::ComputeGridRanges(std::vector<float>& h, GridRanges& g) const {
    g = GridRanges{};
    const std::size_t w = static_cast<std::size_t>(cols_) + 1;
    h.assign((static_cast<std::size_t>(rows_) + 1) * w, 0.0f);
    auto at = [&](int r, int c) -> float& { return h[static_cast<std::size_t>(r) * w + c]; };
    for (int c = 1; c <= cols_; ++c)
        for (int r = 1; r <= rows_; ++r) {
            const std::string& t = cell(r, c);
            if (t.empty()) {
                at(r, c) = kEmptyNode;
                continue;
            }
            const double d = NumericValue(t);
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
                at(r, c) = kEmptyNode; // cannot be held in single precision: no height
                continue;
            }
            const float v = static_cast<float>(d);
            at(r, c) = v;
            g.gggmin = std::min<double>(g.gggmin, v);
            g.gggmax = std::max<double>(g.gggmax, v);
        }
    for (int c = 1; c < cols_; ++c)
        for (int r = 1; r <= rows_; ++r) {
            const float a = at(r, c), b = at(r, c + 1);
            if (a != kEmptyNode && b != kEmptyNode) {
                const double m = (static_cast<double>(a) + b) / 2;
                g.ggmin = std::min(g.ggmin, m);
                g.ggmax = std::max(g.ggmax, m);
            }
            if (r == rows_) continue;
            const float d = at(r + 1, c), e = at(r + 1, c + 1);
            if (a != kEmptyNode && b != kEmptyNode && d != kEmptyNode && e != kEmptyNode) {
                const double m = (static_cast<double>(a) + b + d + e) / 4;
                g.gmin = std::min(g.gmin, m);
                g.gmax = std::max(g.gmax, m);
            }
        }
}

std::shared_ptr<const GridSnapshot> GridStore::MakeSnapshot() const {
    auto s = std::make_shared<GridSnapshot>();
    s->rows = rows_;
    s->cols = cols_;
    s->x1 = Value(x1);
    s->x2 = Value(x2);
    s->y1 = Value(y1);
    s->y2 = Value(y2);
    ComputeGridRanges(s->gridheight, s->ranges);
    const int n = std::clamp(options.stopCount, 2, 6);
    s->gridstoplast = n - 1;
    for (int i = 0; i < n; ++i) {
        const ColourChannels c = SplitColour(options.stops[static_cast<std::size_t>(i)]);
        s->gridstopred.push_back(c.red);
        s->gridstopgreen.push_back(c.green);
        s->gridstopblue.push_back(c.blue);
    }
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        s->gridstepred.push_back(last ? 0 : s->gridstopred[i + 1] - s->gridstopred[i]);
        s->gridstepgreen.push_back(last ? 0 : s->gridstopgreen[i + 1] - s->gridstopgreen[i]);
        s->gridstepblue.push_back(last ? 0 : s->gridstopblue[i + 1] - s->gridstopblue[i]);
    }
    return s;
}

} // namespace vl::layers
