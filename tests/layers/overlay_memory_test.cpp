// What the point-overlay text reader holds while it reads: the peak of the heap (counted by replacing
// the global operator new of this test program) grows with the rows it makes, not with the file. A file
// of line feeds or one line of separators once cost 16 to 32 bytes of views and strings per byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/model/survey.h"
#include "core/text/strings.h"
#include "layers/line_text.h"
#include "layers/overlay_readers.h"
#include "layers/point_table.h"

namespace {

// Bytes handed out by operator new and not yet given back, and the highest that has been.
std::size_t g_live = 0;
std::size_t g_peak = 0;

// Every block carries its size in front, so that delete can take it off the count.
constexpr std::size_t kHead = alignof(std::max_align_t);

void* Take(std::size_t n) {
    void* p = std::malloc(n + kHead);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    g_live += n;
    if (g_live > g_peak) g_peak = g_live;
    return static_cast<char*>(p) + kHead;
}

void Give(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHead;
    g_live -= *static_cast<std::size_t*>(block);
    std::free(block);
}

// The heap peak above what is live when the meter starts.
class HeapMeter {
  public:
    HeapMeter() : base_(g_live) { g_peak = g_live; }
    std::size_t peak() const { return g_peak - base_; }

  private:
    std::size_t base_;
};

} // namespace

void* operator new(std::size_t n) {
    return Take(n);
}
void* operator new[](std::size_t n) {
    return Take(n);
}
void operator delete(void* p) noexcept {
    Give(p);
}
void operator delete[](void* p) noexcept {
    Give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Give(p);
}
// The no-throw forms too (std::stable_sort's buffer): under AddressSanitizer they do not pass through
// the forms above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Take(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Give(p);
}

using namespace vl::layers;

namespace {

PointTable AllColumns(const char* separator) {
    PointTable t;
    t.columns = {true, true, true, true, true, true, true};
    t.separator = separator;
    return t;
}

} // namespace

// Files of a few megabytes that make few or no rows: the reader's peak stays near the size of the rows
// and of one line, and the result is what the rows of the file give.
TEST(OverlayTextMemory, PeakFollowsRowsNotFile) {
    constexpr std::size_t kSize = 10u << 20;
    struct Case {
        const char* name;
        std::string bytes;
        const char* separator;
        int rows;
        std::size_t limit; // bytes the reader may hold at its peak
    };
    Case cases[] = {
        // Every line empty: no row, the standard header only.
        {"line feeds", std::string(kSize, '\n'), "[Tab]", 0, 1u << 20},
        {"CR LF",
         [] {
             std::string s;
             for (std::size_t i = 0; i < kSize / 2; ++i) s += "\r\n";
             return s;
         }(),
         "[Tab]", 0, 1u << 20},
        // One line of separators: one row whose seven cells are empty; the fields past the seventh are
        // never made.
        {"tabs", std::string(kSize, '\t'), "[Tab]", 1, 1u << 20},
        // The same in Windows-1250 with a letter beyond ASCII: the line is converted once, the size of
        // the line and no more.
        {"one long line", "\x9A" + std::string(kSize, ';'), ";", 1, kSize + (2u << 20)},
        // A quote that opens the line and never closes: the first field is the quote as it stands,
        // the text it would have quoted is held once, the size of the line.
        {"quote never closed", "\"" + std::string(kSize, ','), ",", 1, kSize + (2u << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointTable settings = AllColumns(c.separator);
        HeapMeter meter;
        OverlayReadResult r = ReadOverlayText(c.bytes, settings, "E", "N", "H");
        const std::size_t peak = meter.peak();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.table.rowCount(), c.rows);
        EXPECT_EQ(r.table.header[2], "E");
        EXPECT_LE(peak, c.limit) << "peak " << peak << " bytes";
        if (c.rows == 1) {
            EXPECT_EQ(r.table.cell(1, 0), "1");
            const std::string name = c.name;
            EXPECT_EQ(r.table.cell(1, 1), name == "tabs" ? "" : name == "quote never closed" ? "\"" : "š");
            EXPECT_EQ(r.table.cell(1, 7), "");
        }
    }
}

// Many short rows: the peak is the table itself plus a bounded amount, and a blank line between rows
// costs nothing.
TEST(OverlayTextMemory, RowsAndBlankLines) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += "T" + std::to_string(i) + ";1,5;2;3\n" + std::string(1000, '\n');
    const PointTable settings = AllColumns(";");
    HeapMeter meter;
    OverlayReadResult r = ReadOverlayText(bytes, settings, "E", "N", "H");
    const std::size_t peak = meter.peak();
    ASSERT_EQ(r.table.rowCount(), 1000);
    EXPECT_EQ(r.table.cell(1000, 1), "T999");
    EXPECT_EQ(r.table.cell(1000, 2), "1.5");
    EXPECT_EQ(r.table.cell(1000, 4), "3");
    EXPECT_EQ(r.table.cell(1000, 5), "");
    // Each row is nine short strings; 1,000 rows need well under a megabyte, the file is one.
    EXPECT_LT(peak, bytes.size() / 2) << "peak " << peak << " bytes";
}

namespace {

// The reading as it was before it went line by line: every line kept, every field split. The reader
// must give the same table.
PointTable WholeFileReading(const std::string& bytes, const PointTable& current) {
    PointTable t = current;
    t.rows.clear();
    t.sortMemory = -1;
    bool headerLine = current.titleLine;
    if (!headerLine) t.SetStandardHeader("E", "N", "H");
    const std::string sep = current.separator == "[Tab]"                                  ? "\t"
                            : current.separator == "[Space]" || current.separator.empty() ? " "
                                                                                          : current.separator;
    auto commas = [](std::string s) { // the titles' rule
        std::replace(s.begin(), s.end(), ',', '.');
        return s;
    };
    const std::string utf8 = OutsideTextToUtf8(bytes);
    for (std::string_view line : SplitAnyLines(utf8)) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = vl::text::SplitText(line, sep);
        std::size_t k = 0;
        if (headerLine) {
            const char* letters[] = {"A", "B", "C"};
            for (int b = 0; b < 7; ++b) {
                if (!current.columns[static_cast<std::size_t>(b)] || k >= fields.size()) continue;
                std::string title = commas(vl::text::PlainSpacesAndSigns(fields[k++]));
                if (b >= 4) title = std::string(letters[b - 4]) + " (" + title + ")";
                t.header[static_cast<std::size_t>(b + 1)] = title;
            }
            headerLine = false;
            continue;
        }
        if (t.rowCount() >= kMaxOverlayRows) break;
        OverlayRow row{};
        row[kKeyColumn] = std::to_string(t.rowCount() + 1);
        for (int b = 0; b < 7; ++b) {
            if (!current.columns[static_cast<std::size_t>(b)] || k >= fields.size()) continue;
            // Each field filed as the window files what is typed into its cell.
            row[static_cast<std::size_t>(b + 1)] =
                b == 0 ? std::string(vl::text::TrimBlanks(vl::text::PlainSpacesAndSigns(fields[k])))
                       : vl::TrimmedNumberAsFiled(fields[k]);
            ++k;
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

} // namespace

// Random files of separators, line ends, blanks, commas and letters in both code pages, under every
// separator and column choice: the line-by-line reader gives the table the whole-file reading gave.
TEST(OverlayTextMemory, SameTableAsReadingTheWholeFile) {
    const char* pieces[] = {"\r\n", "\r",   "\n",   "\t", " ",  "  ", ";", ",",
                            "1,5",  "Jama", "\x9A", "š",  "č;", "ab", ""};
    const char* separators[] = {"[Tab]", "[Space]", ";", ",", "[Enter]", "č", " ;", ""};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 400; ++round) {
        std::string bytes = round % 5 == 0 ? "\xEF\xBB\xBF" : "";
        const int n = static_cast<int>(next() % 60);
        for (int i = 0; i < n; ++i) bytes += pieces[next() % std::size(pieces)];
        PointTable settings;
        settings.separator = separators[next() % std::size(separators)];
        settings.titleLine = next() % 3 == 0;
        for (auto&& c : settings.columns) c = next() % 3 != 0;
        settings.columns[next() % 7] = true;
        const OverlayReadResult r = ReadOverlayText(bytes, settings, "E", "N", "H");
        const PointTable expected = WholeFileReading(bytes, settings);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.table.header, expected.header) << "round " << round;
        ASSERT_EQ(r.table.rows, expected.rows) << "round " << round;
    }
}
