#include "views/output/listing.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace vl {
namespace {

// A line printer that records every text with its position and page; lines are 4 mm high.
class RecordingLinePrinter : public LinePrinter {
  public:
    struct Item { int page; double x, y; std::string text; };
    double pageHeight = 287;
    std::vector<Item> items;
    int page = 1;
    int lines = 0, pictures = 0;
    double fontSize = 0;
    bool bold = false;
    void SetFont(double points, bool b) override { fontSize = points; bold = b; }
    double LineHeightMm() const override { return 4; }
    double PageHeightMm() const override { return pageHeight; }
    void Text(double x, double y, std::string_view t) override { items.push_back({page, x, y, std::string(t)}); }
    void NewPage() override { ++page; }
    void Line(double, double, double, double) override { ++lines; }
    void Picture(double, double, double, double) override { ++pictures; }
    const Item* Find(const std::string& t) const {
        for (const Item& i : items)
            if (i.text == t) return &i;
        return nullptr;
    }
};

// A shot grid: rows of 15 fields, headings "H1".."H15".
struct Shots {
    std::vector<std::array<std::string, 16>> rows;
    ListingGrid Grid() const {
        ListingGrid g;
        g.rows = static_cast<int>(rows.size());
        g.text = [this](int r, int k) { return rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k)]; };
        g.heading = [](int k) { return "H" + std::to_string(k); };
        return g;
    }
};

Shots TwoShots() {
    Shots s;
    s.rows.push_back({"", "A1", "A2", "5.2", "120", "-3", "1", "2", "", "", "", "", "", "", "ozina", ""});
    s.rows.push_back({"", "A2", "A3", "3", "80", "0", "", "", "", "", "", "", "", "", "", ""});
    return s;
}

TEST(Listing, ColumnWidthIsHeldToItsRange) {
    struct Case { std::string box; double want; std::string after; } cases[] = {
        {"abc", 1, "1"}, {"", 1, "1"}, {"300", 255, "255"}, {"1,5", 1, "1,5"}, {"12.5", 12.5, "12.5"}, {"14", 14, "14"},
        {"1e999", 255, "255"}, {"-1e999", 1, "1"}}; // too large to hold: beyond the range on its side
    for (Case c : cases) {
        std::string box = c.box;
        EXPECT_DOUBLE_EQ(ListingColumnWidth(box), c.want) << c.box;
        EXPECT_EQ(box, c.after);
    }
}

TEST(Listing, ShotColumnsNotesAndFooter) {
    const Shots s = TwoShots();
    ListingOptions o;
    ListingHeader h{"  Jama  ", "", "", "", "", "prva\r\n\r\ndruga\r\n\r\n", "X: ", "Y: ", "Z: "};
    RecordingLinePrinter p;
    PrintListing(o, 14, h, s.Grid(), nullptr, text::Letters{}, p);
    ASSERT_TRUE(p.Find("Jama"));
    EXPECT_EQ(p.Find("Jama")->y, 10);
    // Comment lines with their inner empty line, the trailing ones dropped.
    EXPECT_EQ(p.Find("prva")->y, 18);
    EXPECT_EQ(p.Find("druga")->y, 26);
    // Headings: station group from 10 mm, every next field one width on; note last.
    EXPECT_EQ(p.Find("H1")->x, 10);
    EXPECT_EQ(p.Find("H5")->x, 10 + 4 * 14);
    EXPECT_EQ(p.Find("H6")->x, 10 + 5 * 14);
    EXPECT_EQ(p.Find("H14")->x, 10 + 13 * 14);
    EXPECT_EQ(p.Find("; ozina")->x, 10 + 13 * 14);
    EXPECT_EQ(p.Find("; ozina")->y, p.Find("A1")->y);
    EXPECT_FALSE(p.Find("H15")); // switches never print
    EXPECT_EQ(p.lines, 1);
    EXPECT_EQ(p.pictures, 1);
    ASSERT_TRUE(p.Find("Votlinarji"));

    // Own-line notes; an unchecked station group leaves its first column empty.
    o.opbreak = true;
    o.tocki = false;
    RecordingLinePrinter q;
    PrintListing(o, 14, h, s.Grid(), nullptr, text::Letters{}, q);
    EXPECT_FALSE(q.Find("H14"));
    EXPECT_FALSE(q.Find("A1"));
    EXPECT_EQ(q.Find("H6")->x, 10 + 14);
    EXPECT_EQ(q.Find("1")->x, 10 + 14);
    EXPECT_EQ(q.Find("     ; ozina")->x, 10);
    EXPECT_EQ(q.Find("     ; ozina")->y, q.Find("1")->y + 4);
    // Notes unchecked: no note and no semicolon.
    o.opombe = false;
    RecordingLinePrinter r;
    PrintListing(o, 14, h, s.Grid(), nullptr, text::Letters{}, r);
    for (const auto& i : r.items) EXPECT_EQ(i.text.find(';'), std::string::npos);
}

TEST(Listing, FixedStationLinesAndNoHeader) {
    const Shots s = TwoShots();
    ListingOptions o;
    // A link string: the captions without values, the first on the line of "Fiksna točka: ".
    ListingHeader h{"", "V0", "@ABCDE*V0", "@ABCDE*V0", "@ABCDE*V0", "", "X: ", "Y: ", "Z: "};
    RecordingLinePrinter p;
    PrintListing(o, 14, h, s.Grid(), nullptr, text::Letters{}, p);
    const auto* fix = p.Find("Fiksna točka: V0");
    ASSERT_TRUE(fix);
    EXPECT_EQ(p.Find("X: ")->y, fix->y);
    EXPECT_EQ(p.Find("X: ")->x, 40);
    EXPECT_EQ(p.Find("Y: ")->y, fix->y + 4);
    EXPECT_EQ(p.Find("Z: ")->y, fix->y + 8);
    // Only a height: its caption and value on the line of the fixed station, in plain letters.
    ListingHeader only{"", "V0", "", "", "410.5", "", "X: ", "Y: ", "Z: "};
    RecordingLinePrinter q;
    PrintListing(o, 14, only, s.Grid(), nullptr, text::Letters::With(false), q);
    ASSERT_TRUE(q.Find("Fiksna tocka: V0"));
    EXPECT_EQ(q.Find("Z: 410.5")->y, q.Find("Fiksna tocka: V0")->y);
    // Without the header the listing starts with an empty line in the printer's font.
    o.glava = false;
    RecordingLinePrinter r;
    PrintListing(o, 14, only, s.Grid(), nullptr, text::Letters{}, r);
    EXPECT_EQ(r.fontSize, 0);
    EXPECT_EQ(r.Find("H1")->y, 4);
}

TEST(Listing, LongGridBreaksRowByRowAndFooterNeedsRoom) {
    Shots s;
    for (int i = 0; i < 150; ++i) s.rows.push_back({"", "P" + std::to_string(i), "P" + std::to_string(i + 1)});
    ListingOptions o;
    o.glava = false;
    RecordingLinePrinter p;
    PrintListing(o, 14, {}, s.Grid(), nullptr, text::Letters{}, p);
    EXPECT_GT(p.page, 2);
    // Each new page starts 10 mm from the top with a data row, no headings repeated.
    int headings = 0;
    for (const auto& i : p.items) {
        if (i.text == "H1") ++headings;
        EXPECT_LE(i.y, p.pageHeight) << i.text;
    }
    EXPECT_EQ(headings, 1);
    for (int pg = 2; pg <= p.page; ++pg) {
        double top = 1e9;
        for (const auto& i : p.items)
            if (i.page == pg && i.x == 10) top = std::min(top, i.y);
        EXPECT_EQ(top, 10) << pg;
    }
    // The last row ending less than 20 mm above the bottom: no footer.
    RecordingLinePrinter q;
    q.pageHeight = 4 * (2 + 1) + 4 * 2 + 15; // rows end 15 mm above the bottom
    Shots two = TwoShots();
    PrintListing(o, 14, {}, two.Grid(), nullptr, text::Letters{}, q);
    EXPECT_EQ(q.lines, 0);
}

TEST(Listing, CoordinateVariantsAreToldApartByTheirRoundedTexts) {
    // Connections: 1 A-B, 2 B-C, 3 C-C (both ends to C), 4 A-D.
    std::vector<std::array<std::string, 3>> conn = {{"", "A", "B"}, {"", "B", "C"}, {"", "C", "C"}, {"", "A", "D"}};
    std::vector<std::array<std::string, 6>> ends = {
        {"0", "0", "0", "1,0001", "2", "3"},   // B from 1
        {"1.0004", "2", "3", "5", "5", "5"},   // B from 2 agrees to 3 decimals
        {"5", "5", "5", "5.5", "5", "5"},      // C twice, second differs
        {"0.25", "-0.5", "12.0", "9", "9", "9"}};
    ListingGrid g;
    g.rows = 4;
    g.text = [&](int r, int k) { return k <= 2 ? conn[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k)] : std::string(); };
    g.heading = [](int k) { return "H" + std::to_string(k); };
    std::vector<std::string> names = {"A", "B", "C", "E"};
    ListingPoints pts;
    pts.rows = 4;
    pts.decimals = 3;
    pts.name = [&](int p) { return names[static_cast<std::size_t>(p - 1)]; };
    pts.end = [&](int c, int j) { return ends[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(j)]; };

    const auto v = CollectCoordinateVariants(g, pts);
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(v[0].size(), 2u); // A: 0,0,0 from 1 and .25,-.5,12 from 4
    EXPECT_EQ(v[0][1].east, ".25");
    EXPECT_EQ(v[0][1].north, "-.5");
    EXPECT_EQ(v[0][1].height, "12");
    ASSERT_EQ(v[1].size(), 1u);
    EXPECT_EQ(v[1][0].shots, "1, 2");
    ASSERT_EQ(v[2].size(), 2u); // C: 5,5,5 from 2, 3 (from end) and 5.5 from 3's to end
    EXPECT_EQ(v[2][0].shots, "2, 3");
    EXPECT_EQ(v[2][1].shots, "3");
    EXPECT_TRUE(v[3].empty());

    ListingOptions o;
    o.glava = false;
    RecordingLinePrinter p;
    PrintListing(o, 20, {"", "", "", "", "", "", "X: ", "Y: ", "Z: "}, g, &pts, text::Letters{}, p);
    EXPECT_EQ(p.Find("Točka")->x, 10);
    EXPECT_EQ(p.Find("Z: ")->x, 70);
    ASSERT_TRUE(p.Find("(v vizuri 2, 3)"));
    EXPECT_EQ(p.Find("(v vizuri 2, 3)")->x, 90);
    EXPECT_FALSE(p.Find("(v vizuri 1, 2)")); // one variant: no shot list
    EXPECT_FALSE(p.Find("E")); // untouched point prints nothing
}

} // namespace
} // namespace vl
