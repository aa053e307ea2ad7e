// DXF export: the text of the entities, the options, the station walk, the file preamble, and GDAL
// reading what we write.

#include "exchange/dxf_export.h"

#include <gtest/gtest.h>

#include "core/files/output_sink.h"
#include "core/text/codepage.h"
#include "exchange/cad/export_fixture.h"

namespace vl::exchange {
namespace {

using testing::Count;
using testing::ExportFixture;
using testing::OneShotObject;

// Splits on CRLF only. A closing CRLF adds no empty entry, so text ending in one gives exactly as
// many entries as lines, and a tail without CRLF is kept as the last entry.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < bytes.size()) {
        std::size_t e = bytes.find("\r\n", p);
        if (e == std::string::npos) {
            out.push_back(bytes.substr(p));
            break;
        }
        out.push_back(bytes.substr(p, e - p));
        p = e + 2;
    }
    return out;
}

// Writes the object into memory through WriteDxf, with no dialog, file name or question involved.
// The defaults leave the object unmoved and allow three decimals.
std::string Dxf(const SurveyObject& o, const DxfExportOptions& opt, Placement at = {}, int decimals = 3) {
    files::StringSink sink;
    WriteDxf(o, at, opt, decimals, sink);
    return sink.bytes();
}

TEST(DxfTextHeight, TypedValues) {
    // A decimal comma counts as a point, and trailing letters are dropped ("2.5m" gives 2.5).
    // Empty, non-numeric, zero and negative input falls back to 1, and large values stop at 1023.
    const std::pair<const char*, double> cases[] = {
        {"1", 1}, {"0,5", .5},    {"", 1},        {"abc", 1},    {"-2", 1},
        {"0", 1}, {"5000", 1023}, {"2000", 1023}, {"2.5m", 2.5},
    };
    for (auto [typed, want] : cases) {
        DxfExportOptions opt;
        opt.textHeightText = typed;
        EXPECT_EQ(opt.TextHeight(), want) << typed;
    }
}

DxfExportOptions Only(bool points, bool names, bool heights, bool legs, bool walls) {
    DxfExportOptions o;
    o.points = points, o.names = names, o.heights = heights, o.legs = legs, o.walls = walls;
    return o;
}

TEST(DxfExport, FrameOnlyWhenEveryOptionIsOff) {
    SurveyObject o;
    OneShotObject(o, 3, -1, 4);
    DxfExportOptions off = Only(false, false, false, false, false);
    // The bare frame is four lines before the entities and four after. Later tests count on this
    // when they skip 4 lines at the front or index back from the end.
    EXPECT_EQ(Dxf(o, off), "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    SurveyObject empty;
    // With the default options an object without shots still gives the eight frame lines.
    EXPECT_EQ(Lines(Dxf(empty, DxfExportOptions{})).size(), 8u);
}

TEST(DxfExport, LineIsPlacedWithNorthAndUpSwapped) {
    SurveyObject o;
    OneShotObject(o, 3, -1, 4);
    o.shot(1).endx1 = 1, o.shot(1).endy1 = 2, o.shot(1).endz1 = 3;
    DxfExportOptions legsOnly = Only(false, false, false, true, false);
    const auto lines = Lines(Dxf(o, legsOnly, Placement{1000, 250, 50}));
    // x goes to groups 10 and 11, z to 20 and 21, y to 30 and 31, each with its own part of the
    // placement added. For the far end (3, -1, 4) that is 1000 + 3 = 1003, 50 + 4 = 54 and 250 - 1
    // = 249.
    const std::vector<std::string> want = {"  0", "SECTION", "  2",    "ENTITIES", "  0",  "LINE", "  8",
                                           "1",   " 62",     "0",      " 10",      "1001", " 20",  "53",
                                           " 30", "252",     " 11",    "1003",     " 21",  "54",   " 31",
                                           "249", "  0",     "ENDSEC", "  0",      "EOF"};
    EXPECT_EQ(lines, want);
}

TEST(DxfExport, StationBlocksWithLabelsAndHeights) {
    SurveyObject o;
    OneShotObject(o, .5, -3.4567, 100);
    DxfExportOptions opt = Only(true, true, true, false, false);
    opt.textHeightText = "0,5";
    const auto lines = Lines(Dxf(o, opt));
    // Station A at the origin, then B.
    const std::vector<std::string> head = {"  0", "POINT", "  8",  "2",   " 62",  "3",   " 10", "0",   " 20",
                                           "0",   " 30",   "0",    "  0", "TEXT", "  8", "3",   " 62", "1",
                                           " 10", "0",     " 20",  "0",   " 30",  "0",   " 40", ".5",  "  1",
                                           "A",   "  0",   "TEXT", "  8", "4",    " 62", "5",   " 10", "0",
                                           " 20", "-.5",   " 30",  "0",   " 40",  ".5",  "  1", "0"};
    // Stops the test here if the output is too short; the iterators below would otherwise run past
    // the end.
    ASSERT_GT(lines.size(), 4 + head.size());
    // The first 4 lines are the section opening, so the station entities start at index 4.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 4 + static_cast<long>(head.size())),
              head);
    // B: height rounded to three decimals; the height label sits one text height south.
    const std::vector<std::string> tail = {" 10",     ".5",  " 20", "99.5", " 30",
                                           "-3.4567", " 40", ".5",  "  1",  "-3.457"};
    // Searched as a run of lines, so B's offset in the output does not matter. Its group 20 is 100
    // - .5 = 99.5. Only the label's text is rounded: the height in group 30 stays -3.4567.
    auto it = std::search(lines.begin(), lines.end(), tail.begin(), tail.end());
    EXPECT_NE(it, lines.end());
}

TEST(DxfExport, HeightLabelsRoundHalfToEven) {
    const std::pair<double, const char*> cases[] = {{12.5, "12"}, {13.5, "14"}};
    for (auto [h, want] : cases) {
        SurveyObject o;
        OneShotObject(o, 0, h, 0);
        DxfExportOptions opt = Only(false, false, true, false, false);
        const auto lines = Lines(Dxf(o, opt, {}, 0));
        // The last four lines close the section and the file, so the fifth from the end is the
        // text of the last entity, B's height label. Both heights are exact in binary, so with 0
        // decimals they are true ties.
        EXPECT_EQ(lines[lines.size() - 5], want);
    }
}

TEST(DxfExport, FacesFollowTheSectionRing) {
    SurveyObject o;
    OneShotObject(o, 0, 0, 10);
    Shot& s = o.shot(1);
    s.wallax1 = -1, s.wallbx1 = 2, s.wallcy1 = 3, s.walldy1 = -4;
    s.wallax2 = -1, s.wallbx2 = 2, s.wallcy2 = 3, s.walldy2 = -4;
    // The expected face has c2 at x 0 and b2 at height 0, so these cross components of the far end
    // must be zero.
    s.wallcx2 = s.walldx2 = 0;
    s.wallay2 = s.wallby2 = 0;
    DxfExportOptions opt = Only(false, false, false, false, true);
    const auto lines = Lines(Dxf(o, opt));
    // One face for each side of the four-cornered ring, so four for the single shot.
    EXPECT_EQ(Count(Dxf(o, opt), "3DFACE"), 4);
    // First face: c1, c2, b2, b1.
    const std::vector<std::string> first = {"  0", "3DFACE", "  8", "0", " 62", "4",  " 10", "0", " 20", "0",
                                            " 30", "3",      " 11", "0", " 21", "10", " 31", "3", " 12", "2",
                                            " 22", "10",     " 32", "0", " 13", "2",  " 23", "0", " 33", "0"};
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 4, lines.begin() + 4 + static_cast<long>(first.size())),
        first);
}

TEST(DxfExport, EachStationOnceExceptAtMisclosures) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}, {"B", "D", "10", "180", "0"}});
    SurveyObject& o = f.ws.store.current();
    DxfExportOptions pointsOnly = Only(true, false, false, false, false);
    // Three shots have six ends but only four different stations; B, shared by all three, is
    // written once.
    EXPECT_EQ(Count(Dxf(o, pointsOnly), "POINT"), 4);
    DetachTieLists(o);
    // A tie to shot 45 whose index byte reads as "-" is no misclosure.
    o.shot(2).shotties.push_back(TieEntry{45, '2', '1', 'a', '+'});
    // 45 is the character code of '-', so a search for that character through the whole tie entry
    // would match here. The entry's own sign is '+', and the count stays 4.
    EXPECT_EQ(Count(Dxf(o, pointsOnly), "POINT"), 4);
    // A real misclosure makes both stations of its shot due again: B a second time (D is new anyway).
    o.shot(3).shotties.push_back(TieEntry{1, '2', '1', 'b', '-'});
    EXPECT_EQ(Count(Dxf(o, pointsOnly), "POINT"), 5);
    // Left-out shots write nothing; hidden ones are written.
    o.shotstatus = "201";
    const std::string d = Dxf(o, DxfExportOptions{});
    // The status string holds one character per shot, and '0' leaves the second one out. Two shots
    // remain: 2 lines and 2 * 4 = 8 faces. The line breaks in the pattern make LINE match only as
    // a whole line.
    EXPECT_EQ(Count(d, "\r\nLINE\r\n"), 2);
    EXPECT_EQ(Count(d, "3DFACE"), 8);
}

TEST(DxfExport, PreambleExtensionsAndOverwriteQuestion) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    // Taken after the sample is opened, so that only beeps from the exports are counted.
    const int beeps = f.prompter.beeps;
    const std::pair<std::string, std::string> names[] = {
        {"jama", "jama.dxf"}, {"ab", "ab.dxf"}, {"x.dxf", "x.dxf"}, {"JAMA.DXF", "JAMA.DXF.dxf"}};
    // The extension is added unless the name already ends in lower-case ".dxf", so "JAMA.DXF" gets
    // a second one. "ab" is a name shorter than the extension itself.
    for (const auto& [typed, written] : names) {
        f.ChooseFile((dir.path / typed).string());
        EXPECT_TRUE(ExportDxf(f.ws, DxfExportOptions{}));
        EXPECT_TRUE(std::filesystem::exists(dir.path / written)) << typed;
    }
    // One beep for each of the four successful exports.
    EXPECT_EQ(f.prompter.beeps, beeps + 4);
    // An existing file and Cancel: untouched, no beep.
    const auto path = dir.path / "x.dxf";
    { std::ofstream(path) << "old"; }
    f.ChooseFile(path.string());
    f.prompter.answers.push_back(kAnswerCancel);
    EXPECT_FALSE(ExportDxf(f.ws, DxfExportOptions{}));
    EXPECT_EQ(testing::ReadAll(path), "old");
    EXPECT_NE(f.prompter.shown.back().text.find(" že obstaja. Naj jo povozim?"), std::string::npos);
    // A folder that cannot be written: a message, no beep, no file.
    f.ChooseFile((dir.path / "missing" / "a.dxf").string());
    EXPECT_FALSE(ExportDxf(f.ws, DxfExportOptions{}));
    EXPECT_EQ(f.prompter.beeps, beeps + 4);
    EXPECT_NE(f.prompter.shown.back().text.find("ni mogo"), std::string::npos);
}

TEST(DxfExport, GdalReadsGeometryLayersAndNames) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    SurveyObject& o = f.ws.store.current();
    o.shot(1).shotfrom = "Vhod č";
    // Shots starting at V0 take the new name as well, so that they still start at the same station
    // as shot 1.
    for (int k = 2; k <= o.shotcount(); ++k)
        if (o.shot(k).shotfrom == "V0") o.shot(k).shotfrom = "Vhod č";
    const auto path = dir.path / "sample.dxf";
    f.ChooseFile(path.string());
    ASSERT_TRUE(ExportDxf(f.ws, DxfExportOptions{}));

    int valid = 0;
    // Any status other than '0' counts as exported, hidden shots included.
    for (char c : o.shotstatus) valid += c != '0';
    int stations = 0;
    // Counts what the station walk reports, not distinct names, so a station repeated at a
    // misclosure is expected as often as it is visited.
    ForEachStationEnd(o, [&stations](int, bool) { ++stations; });

    int rc = 0;
    const std::string out = testing::Output(
        {"ogrinfo", "--config", "DXF_ENCODING", "CP1250", "-ro", "-al", path.string()}, dir.path, &rc);
    // The checks below all read this output, so a failed or absent ogrinfo ends the test here.
    ASSERT_EQ(rc, 0) << "ogrinfo (gdal-bin) is required: " << out;
    EXPECT_EQ(Count(out, "LINESTRING Z"), valid) << out.substr(0, 2000);
    EXPECT_EQ(Count(out, "POLYGON Z"), 4 * valid);
    EXPECT_EQ(Count(out, "POINT Z"), 3 * stations); // the point and its two labels
    EXPECT_EQ(Count(out, "Layer (String) = 1"), valid);
    EXPECT_EQ(Count(out, "Layer (String) = 2"), stations);
    // GDAL applies DXF_ENCODING only to files with a HEADER section; an ENTITIES-only file is read as
    // Latin-1. Taking its text back to those bytes and reading them as Windows-1250 gives the name.
    const std::string key = "Text (String) = Vhod ";
    const std::size_t at = out.find(key);
    ASSERT_NE(at, std::string::npos);
    std::string latin1;
    for (std::size_t i = at + key.size(); i < out.size() && out[i] != '\n'; ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // Latin-1 characters above ASCII take two bytes in UTF-8, which are folded back into one.
        // "č" is E8 in Windows-1250; read as Latin-1 it is printed as C3 A8, and (3 << 6) | 28 hex
        // gives E8 again.
        if (c >= 0xC0 && i + 1 < out.size()) {
            latin1 += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(out[i + 1]) & 0x3F));
            ++i;
        } else {
            latin1 += static_cast<char>(c);
        }
    }
    EXPECT_EQ(text::Cp1250ToUtf8(latin1), "č");
    // Each shot gives one line and four faces, each station a point and two labels. The total
    // would show any stray entity that the counts by type miss.
    EXPECT_EQ(Count(out, "Feature Count: " + std::to_string(valid * 5 + stations * 3)), 1);
}

} // namespace
} // namespace vl::exchange
