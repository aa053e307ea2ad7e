// The image underlay without a window: world-file names, reading (the variants GIS programs write),
// writing and reading back, the edge check, the fade, the pre-scaled copies, and where a picture is
// painted in a view (clipping, the fifteenth rule, the copy chosen, the printer page).
#include <gtest/gtest.h>

#include <cmath>

#include "layers/underlay.h"
#include "views/output/recording_canvas.h"

using namespace vl;
using namespace vl::layers;

namespace {

RasterImage Plain(int w, int h, std::uint32_t colour) {
    RasterImage r;
    r.width = w;
    r.height = h;
    r.argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour);
    return r;
}

UnderlayState StateWith(int w, int h, EdgeTexts edges) {
    UnderlayState u;
    u.path = "x.jpg";
    u.SetPicture(std::make_shared<const RasterImage>(Plain(w, h, 0xFF336699u)));
    u.bitsPerPixel = 24;
    u.edges = std::move(edges);
    return u;
}

} // namespace

TEST(UnderlayWorldFile, NameRule) {
    const struct {
        const char* picture;
        const char* world;
    } cases[] = {
        {"/a/b.jpg", "/a/b.jgw"},     {"/a/b.jpeg", "/a/b.jgw"},   {"/a/B.JPG", "/a/B.jgw"},
        {"/a/b.tif", "/a/b.tfw"},     {"/a/b.TIFF", "/a/b.tfw"},   {"/a/b.bmp", "/a/b.bpw"},
        {"/a/b.gif", "/a/b.gfw"},     {"/a/b.png", ""},            {"/a.d/b", ""},
        {"C:\\x\\y.Jpg", "C:\\x\\y.jgw"},
    };
    for (const auto& c : cases) EXPECT_EQ(WorldFilePath(c.picture), c.world) << c.picture;
    EXPECT_EQ(WorldFileFilter(".tfw"), "TIFF geo co-file (*.tfw)|*.tfw");
    EXPECT_EQ(WorldFileFilter(""), "");
}

TEST(UnderlayWorldFile, ReadsWhatWritersProduce) {
    const char* variants[] = {
        "0.5\r\n0\r\n0\r\n-0.5\r\n100\r\n200\r\n",           // CR LF
        "0.5\n0\n0\n-0.5\n100\n200\n",                       // GDAL: LF
        "0.5\r0\r0\r-0.5\r100\r200",                         // CR, no end on the last line
        "  0.5\n\t0.0000000000\n0\n  -0.5  \n100\n200\n",    // blanks and tabs around the numbers
        "\n0.5\n\n0\n0\n-0.5\n\n100\n200\n\n",               // blank lines
        "0,5\n0\n0\n-0,5\n100,0\n200\n",                     // decimal commas
        "5E-01\n0\n0\n-5e-1\n1.0E+02\n2.0E2\n",              // exponents
        "\xEF\xBB\xBF" "0.5\n0\n0\n-0.5\n100\n200\nextra\n", // byte-order mark, a seventh line
    };
    for (const char* v : variants) {
        std::string why;
        const auto w = ReadWorldFile(v, &why);
        ASSERT_TRUE(w.has_value()) << v << ": " << why;
        EXPECT_DOUBLE_EQ(w->pixelx, 0.5);
        EXPECT_DOUBLE_EQ(w->pixely, -0.5);
        EXPECT_DOUBLE_EQ(w->left, 100);
        EXPECT_DOUBLE_EQ(w->top, 200);
    }
}

TEST(UnderlayWorldFile, RefusesBadFilesWithAReason) {
    const char* bad[] = {
        "",                                   // empty
        "0.5\n0\n0\n-0.5\n100\n",             // five numbers
        "0.5\n0\n0\n-0.5\nabc\n200\n",        // text
        "0.5\n0\n0\n-0.5\n100 m\n200\n",      // a unit after the number
        "0.5 0 0 -0.5 100 200\n",             // all on one line
        "0\n0\n0\n-0.5\n100\n200\n",          // no pixel width
        "0.5\n0\n0\n0\n100\n200\n",           // no pixel height
        "0.5\n0\n0\n-0.5\n1E999\n200\n",      // too large
    };
    for (const char* b : bad) {
        std::string why;
        EXPECT_FALSE(ReadWorldFile(b, &why).has_value()) << b;
        EXPECT_FALSE(why.empty()) << b;
    }
    EXPECT_FALSE(ReadWorldFile(std::string(kMaxWorldFileBytes + 1, '1')).has_value());
    // Numbers that read, but give a picture edges too large to be written again.
    std::string why;
    EXPECT_FALSE(EdgesFromWorldFileBytes("1\n0\n0\n-1E99\n0\n0\n", 100, 100, 3, &why).has_value());
    EXPECT_EQ(why, "koordinate robov slike so prevelike.");
    EXPECT_EQ(EdgesFromWorldFileBytes("2\n0\n0\n-2\n10\n50\n", 10, 5, 3), (EdgeTexts{"10", "30", "50", "40"}));
}

TEST(UnderlayWorldFile, EdgesFromAWorldFile) {
    // 200 x 100 pixels of 0.5 units: left 100, right 200, top 200, bottom 150.
    EdgeTexts e = EdgesFromWorldFile({0.5, 0, 0, -0.5, 100, 200}, 200, 100, 3);
    EXPECT_EQ(e, (EdgeTexts{"100", "200", "200", "150"}));
    // A positive pixel height puts the bottom above the top: the two are swapped; so are left and right.
    e = EdgesFromWorldFile({-0.5, 0, 0, 0.5, 100, 200}, 200, 100, 3);
    EXPECT_EQ(e, (EdgeTexts{"0", "100", "250", "200"}));
    // Rounded to the decimals, halves to even.
    e = EdgesFromWorldFile({0.3333, 0, 0, -0.25, 10.125, 20.5}, 3, 2, 2);
    EXPECT_EQ(e, (EdgeTexts{"10.12", "11.12", "20.5", "20"}));
    e = EdgesFromWorldFile({0.3333, 0, 0, -0.25, 10.125, 20.5}, 3, 2, 0);
    EXPECT_EQ(e, (EdgeTexts{"10", "11", "20", "20"}));
}

TEST(UnderlayWorldFile, WrittenFileReadsBackToTheSameEdges) {
    // A picture of 1000 x 800 pixels with left 0, right 500, top 400 and bottom 0.
    const EdgeTexts e{"0", "500", "400", "0"};
    const std::string text = WorldFileText(e, 1000, 800);
    EXPECT_EQ(text, ".5\r\n0\r\n0\r\n-.5\r\n0\r\n400\r\n");
    const auto w = ReadWorldFile(text);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(EdgesFromWorldFile(*w, 1000, 800, 3), e);
    // Edge boxes go out as typed when they hold one number, otherwise as the number they read as.
    EXPECT_EQ(WorldFileText({"0.50", "10", "3.25", "0"}, 10, 10), ".95\r\n0\r\n0\r\n-.325\r\n0.50\r\n3.25\r\n");
    EXPECT_EQ(WorldFileText({" 12 m", "20", "", "-10"}, 8, 10), "1\r\n0\r\n0\r\n-1\r\n12\r\n0\r\n");
}

TEST(UnderlayEdges, FillAndCheck) {
    EdgeTexts e;
    EXPECT_EQ(FillAndCheckEdges(e, 640, 480), EdgeCheck::Ok);
    EXPECT_EQ(e, (EdgeTexts{"0", " 640", "0", "-480"}));
    e = {"10", "10", "5", "0"};
    EXPECT_EQ(FillAndCheckEdges(e, 640, 480), EdgeCheck::RightNotGreater);
    e = {"0", "10", "5", "5"};
    EXPECT_EQ(FillAndCheckEdges(e, 640, 480), EdgeCheck::TopNotGreater);
}

TEST(UnderlayFade, ChannelsMoveTowardTheColour) {
    RasterImage img = Plain(2, 1, 0x80FF0010u);
    img.argb[1] = 0xFF000000u;
    const Rgb white{255, 255, 255};
    RasterImage a = img;
    FadePixels(a, MakeFadeTable(white, 255));
    EXPECT_EQ(a.argb, img.argb); // 255 leaves the picture
    a = img;
    FadePixels(a, MakeFadeTable({10, 20, 30}, 0));
    EXPECT_EQ(a.argb[0], 0x800A141Eu); // 0 gives the colour; the alpha byte stays
    EXPECT_EQ(a.argb[1], 0xFF0A141Eu);
    a = img;
    FadePixels(a, MakeFadeTable(white, 128));
    // 255 + 128/255 (p - 255): p = 0 gives 127, 16 gives 135.03 -> 135.
    EXPECT_EQ(a.argb[0], 0x80FF7F87u);
    EXPECT_EQ(a.argb[1], 0xFF7F7F7Fu);
    int calls = 0, last = -1;
    a = Plain(1000, 10, 0xFF000000u);
    FadePixels(a, MakeFadeTable(white, 0), [&](int p) {
        ++calls;
        last = p;
    });
    EXPECT_GE(calls, 100);
    EXPECT_LE(calls, 102);
    EXPECT_EQ(last, 100);
}

TEST(UnderlayLevels, HalvesDownToTheSmallestCopy) {
    RasterImage img = Plain(3, 3, 0xFF000000u);
    img.argb[0] = 0xFF0400FFu;
    img.argb[1] = 0xFF000000u;
    img.argb[3] = 0xFF040000u;
    img.argb[4] = 0xFF0000FFu;
    img.argb[8] = 0xFF102030u;
    const RasterImage h = HalvedImage(img);
    ASSERT_EQ(h.width, 2);
    ASSERT_EQ(h.height, 2);
    EXPECT_EQ(h.argb[0], 0xFF020080u); // the mean of the top-left 2 x 2 block, rounded
    EXPECT_EQ(h.argb[3], 0xFF102030u); // the corner pixel stands alone
    const auto levels = MakePictureLevels(std::make_shared<const RasterImage>(Plain(3000, 1000, 0xFF112233u)));
    ASSERT_EQ(levels->levels.size(), 5u); // 3000, 1500, 750, 375, 188
    EXPECT_EQ(levels->levels.back()->width, 188);
    EXPECT_EQ(levels->levels.back()->argb.front(), 0xFF112233u);
    EXPECT_EQ(PreviewOf(*levels)->width, 1500);
}

TEST(UnderlayPlacement, ClipsToTheWindow) {
    // Window 10000 x 8000 twips, zoom 10 twips per unit, centre (1000, 2000) in the window's middle.
    const UnderlayView v{10, 1000, 2000, 5000, 4000};
    // A picture of 200 x 100 pixels from east 900 to 1100 and north 2100 down to 2000: wholly inside.
    const Edges e{900, 1100, 2100, 2000};
    auto p = PlacePicture(e, 200, 100, v, 0, 0, 10000, 8000);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->topLeft.x, 4000, 1e-9); // the screen point of (left, top)
    EXPECT_NEAR(p->topLeft.y, 3000, 1e-9);
    EXPECT_NEAR(p->bottomRight.x, 6000, 1e-9); // and of (right, bottom)
    EXPECT_NEAR(p->bottomRight.y, 4000, 1e-9);
    EXPECT_EQ(p->source, (PictureRect{0, 0, 200, 100}));
    // Its left half left of the window: painted from the window's left edge, from the middle on.
    const UnderlayView right{10, 1000 + 500, 2000, 5000, 4000};
    p = PlacePicture(e, 200, 100, right, 0, 0, 10000, 8000);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->topLeft.x, 0, 1e-9);
    EXPECT_NEAR(p->bottomRight.x, 1000, 1e-9);
    EXPECT_NEAR(p->source.left, 100, 1e-9);
    EXPECT_NEAR(p->source.right, 200, 1e-9);
    // The same at the top and the bottom edge.
    const UnderlayView up{10, 1000, 2000 + 450, 5000, 4000};
    p = PlacePicture(e, 200, 100, up, 0, 0, 10000, 8000);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->bottomRight.y, 8000, 1e-9);
    EXPECT_NEAR(p->source.bottom, 50, 1e-9);
    // Wholly outside: nothing.
    EXPECT_FALSE(PlacePicture(e, 200, 100, {10, 5000, 2000, 5000, 4000}, 0, 0, 10000, 8000).has_value());
    EXPECT_FALSE(PlacePicture({1, 1, 2, 1}, 200, 100, v, 0, 0, 10000, 8000).has_value());
}

TEST(UnderlayPlacement, FifteenthRuleAndCopies) {
    // A picture 3000 twips wide into 150 twips: rx = .75, the preview; into 300 twips, 1.5, the picture.
    EXPECT_FALSE(FullPictureShown(150, 3000, 3000, 3000));
    EXPECT_TRUE(FullPictureShown(300, 300, 3000, 3000));
    EXPECT_FALSE(FullPictureShown(300, 150, 3000, 3000));
    EXPECT_FALSE(FullPictureShown(200.7, 300, 3000, 3000)); // 1.0035 rounds to 1.00
    EXPECT_FALSE(FullPictureShown(201, 300, 3000, 3000));   // 1.005 rounds to 1.00
    EXPECT_TRUE(FullPictureShown(202, 300, 3000, 3000));    // 1.01
    const auto levels = MakePictureLevels(std::make_shared<const RasterImage>(Plain(10000, 10000, 0xFF000000u)));
    PictureRect s{0, 0, 10000, 10000};
    EXPECT_EQ(ChooseLevel(*levels, s, 600, 600), 4); // 625 pixels across: at least one per device pixel
    EXPECT_NEAR(s.right, 625, 1e-9);
    s = {1000, 2000, 1600, 2400};
    EXPECT_EQ(ChooseLevel(*levels, s, 1200, 800), 0); // magnified: the picture itself
    EXPECT_EQ(s, (PictureRect{1000, 2000, 1600, 2400}));
    s = {1000, 2000, 3000, 4000};
    EXPECT_EQ(ChooseLevel(*levels, s, 1000, 1000), 1);
    EXPECT_EQ(s, (PictureRect{500, 1000, 1500, 2000}));
}

TEST(UnderlayPlacement, DrawsOnWindowAndPage) {
    // 3000 x 1500 pixels over 300 x 150 units; zoom 20 twips a unit, so 6000 x 3000 twips, 400 x 200 pixels.
    UnderlayState u = StateWith(3000, 1500, {"0", "300", "150", "0"});
    const UnderlayView v{20, 150, 75, 5000, 4000};
    RecordingCanvas window, page;
    DrawUnderlay(u, v, 10000, 8000, 15, 15, window, &page, 1000, 500, 4000, 3500);
    auto ops = window.OfKind(CanvasOp::Kind::Image);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_TRUE(ops[0]->part);
    EXPECT_EQ(ops[0]->image->width, 750); // the smallest copy with at least 400 pixels across the source
    EXPECT_NEAR(ops[0]->points[0].x, 2000, 1e-9);
    EXPECT_NEAR(ops[0]->points[0].y, 2500, 1e-9);
    EXPECT_NEAR(ops[0]->points[1].x, 8000, 1e-9);
    EXPECT_NEAR(ops[0]->points[1].y, 5500, 1e-9);
    // The page (1000, 500)-(9000, 7500) holds the whole picture: the full picture goes to it.
    ops = page.OfKind(CanvasOp::Kind::Image);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->image->width, 3000);
    EXPECT_EQ(ops[0]->source, (PictureRect{0, 0, 3000, 1500}));
    // Zoomed out to a fifteenth or less of the picture's size: the preview.
    window.Clear();
    DrawUnderlay(u, {1, 150, 75, 5000, 4000}, 10000, 8000, 15, 15, window, nullptr, 0, 0, 0, 0);
    ops = window.OfKind(CanvasOp::Kind::Image);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->image, u.preview.get());
    EXPECT_EQ(ops[0]->source, (PictureRect{0, 0, 1500, 750}));
    // Edges out of order or no picture: nothing.
    EXPECT_FALSE(UnderlayDrawable(StateWith(10, 10, {"5", "5", "1", "0"}), 10));
    EXPECT_FALSE(UnderlayDrawable(UnderlayState{}, 10));
    EXPECT_TRUE(UnderlayDrawable(u, 10));
    EXPECT_FALSE(UnderlayDrawable(u, 0));
}

// What a picture holds is what MakePictureLevels makes; the budget is 1 GiB or half of the available
// memory; the message names the size in pixels and in megabytes.
TEST(UnderlayBudget, BytesBudgetAndMessage) {
    for (const auto& [w, h] : {std::pair{1, 1}, {256, 100}, {257, 3}, {1000, 700}, {3001, 17}}) {
        const auto levels = MakePictureLevels(std::make_shared<const RasterImage>(Plain(w, h, 0xFF000000u)));
        std::uint64_t sum = 0;
        for (const auto& l : levels->levels) sum += 4 * l->argb.size();
        EXPECT_EQ(PictureBytes(w, h), sum) << w << " x " << h;
    }
    EXPECT_EQ(PictureBytes(0, 5), 0u);
    // 22,000 x 22,000: 1.94 GB at full size, 2.58 GB with seven copies down to 172 x 172 (past 32 bits).
    EXPECT_EQ(PictureBytes(22000, 22000), std::uint64_t{2581297556});
    EXPECT_EQ(PictureBudget(0), kPictureBudgetCap);
    EXPECT_EQ(PictureBudget(std::uint64_t{16} << 30), kPictureBudgetCap);
    EXPECT_EQ(PictureBudget(std::uint64_t{1} << 30), std::uint64_t{512} << 20);
    EXPECT_GT(AvailableMemoryBytes(), 0u); // Linux has /proc/meminfo
    EXPECT_EQ(PictureTooLargeMessage("/a/b.jpg", 22000, 22000, std::uint64_t{1} << 30),
              "Slika /a/b.jpg je prevelika: meri 22 000 × 22 000 slikovnih pik in bi s pomanjšanimi kopijami "
              "zasedla 2 462 MB pomnilnika, podlaga pa sme zasesti največ 1 024 MB.\r\nSlika ni naložena.");
    EXPECT_EQ(PictureDamagedMessage("c.gif"), "Slika c.gif je okvarjena ali nepopolna.\r\nSlika ni naložena.");
}

// GIF and BMP files cut short, told from their first and last bytes and their size.
TEST(UnderlayBudget, CutShortGifAndBmp) {
    auto le32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        return s;
    };
    // A BMP header: file size, pixel offset 54, a 40-byte info header, width 10, height h, 24 bits.
    auto bmp = [&](std::uint32_t declared, std::int32_t height, std::uint32_t compression = 0) {
        return "BM" + le32(declared) + le32(0) + le32(54) + le32(40) + le32(10) +
               le32(static_cast<std::uint32_t>(height)) + std::string("\x01\x00\x18\x00", 4) + le32(compression) +
               std::string(20, '\0');
    };
    const std::string gif = "GIF89a" + std::string(10, 'x');
    const struct {
        const char* name;
        std::string head, tail;
        std::uint64_t size;
        bool cut;
    } cases[] = {
        {"GIF with its trailer", gif, std::string("\x00\x3B", 2), 100, false},
        {"GIF with zero bytes after the trailer", gif, std::string("\x3B\0\0", 3), 100, false},
        {"GIF cut", gif, "abc", 100, true},
        // 10 pixels of 24 bits: rows of 32 bytes.
        {"BMP whole", bmp(54 + 32 * 5, 5), "", 54 + 32 * 5, false},
        {"BMP top-down", bmp(54 + 32 * 5, -5), "", 54 + 32 * 5, false},
        {"BMP without its size", bmp(0, 5), "", 54 + 32 * 5, false},
        {"BMP shorter than it says", bmp(54 + 32 * 5, 5), "", 54 + 32 * 5 - 1, true},
        {"BMP rows missing, no size", bmp(0, 5), "", 54 + 32 * 4, true},
        {"BMP run-length coded", bmp(0, 5, 1), "", 60, false},
        {"JPEG", "\xFF\xD8\xFF\xE0", "xx", 10, false},
        {"nothing", "", "", 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureCutShort(c.head, c.tail, c.size), c.cut) << c.name;
}
