/*
 * Tests the project text format in both directions, the line-end repair, the detection of a file's
 * form and the reader of the old fixed-record files. Small helpers build an object or the raw
 * bytes of a file; the tests pass these through WriteProjectText, ReadProjectText or
 * ReadOldProjectFile and compare lines, fields or whole objects. WriteProjectText stores the
 * shortened room list back into its argument, so a test that still needs the untouched object
 * hands over a copy. Reading is not an exact inverse of writing, which is why round trips compare
 * against AsReadBack. Random data comes from generators with fixed seeds, so a failing round comes
 * back on the next run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

#include "core/compute/measures.h"
#include "core/compute/room_list.h"
#include "core/files/project_format.h"
#include "support/old_project_file.h"
#include "core/model/switches.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"

namespace vl::files {
namespace {

using ::testing::HasSubstr;

// Cuts at CR LF and not at a lone LF, and the line end that closes the text adds no empty last
// element: the eight lines of an object without shots count as 8. The fixed line numbers used in
// the tests rest on both.
std::vector<std::string> Lines(const std::string& bytes) {
    return text::SplitLines(bytes);
}

// Leaves measures, room list, declination and colour unset, so none of the optional lines is
// written: the title line is then lines[7] and the first shot lines[8]. The code has five
// characters because the reader takes no other length.
SurveyObject EmptyObject() {
    SurveyObject o;
    o.objectname = "Jama";
    o.objectid = "KRTQZ";
    return o;
}

// ---- Writer: the worked examples, byte for byte ----

TEST(ProjectWriter, ObjectWithoutShotsGivesHeaderAndTitleLineOfWidthFour) {
    SurveyObject o = EmptyObject();
    const std::string bytes = WriteProjectText(o);
    const std::string expected =
        "= Jama\r\n"
        "\xB0 0 &KRTQZ\r\n"
        "\xA7  \r\n"
        "@x \r\n"
        "@y \r\n"
        "@z \r\n"
        "* \r\n"
        "/   _T1    _T2    _d     _azm   _fi    _up    _dw    _lf    _rg    _up2   _dw2   "
        "_lf2   _rg2   _info\r\n";
    EXPECT_EQ(bytes, expected);
    auto lines = Lines(bytes);
    ASSERT_EQ(lines.size(), 8u);
    // 4 characters of line start, 13 columns of 7 ("_", four for the text, two blanks) and the 5
    // of "_info" make 4 + 91 + 5 = 100.
    EXPECT_EQ(lines[7].size(), 100u);
}

// The left measure and the whole second set stay empty, so the written line also shows how empty
// cells are padded. The "_" in the note is there to be turned into a blank by the writer.
Shot ExampleShot() {
    Shot s;
    s.shotfrom = "A1";
    s.shotto = "A2";
    s.shotlength = "12.5";
    s.shotazimuth = "45";
    s.shotinclination = "-3";
    s.up1 = "1";
    s.down1 = "0.5";
    s.right1 = "2";
    s.shotnote = "vhod_2";
    return s;
}

TEST(ProjectWriter, ShotLineOfTheWorkedExample) {
    SurveyObject o = EmptyObject();
    o.SetShotCount(1);
    o.shot(1) = ExampleShot();
    o.shot(1).shotswitches = EmptySwitchRecord();
    auto lines = Lines(WriteProjectText(o));
    // Seven header lines, the title, one shot line and one switch line. The switch lines follow
    // after the shot lines.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(
        lines[8],
        "#   _A1    _A2    _12.5  _45    _-3    _1     _0.5   _      _2     _      _      _      _      "
        "_vhod 2");
    // An empty switch record is 23 bytes of 255, written raw and without a lead character.
    EXPECT_EQ(lines[9], std::string(23, '\xFF'));
    EXPECT_EQ(lines[1], "\xB0 1 &KRTQZ");
}

// The width of a column is that of its longest cell over all shots, and the title follows it.
// VHOD123 has 7 characters, so the first column takes 1 + 7 + 2 = 10 characters instead of 7, and
// "_T2" or "_A2" starts at index 14 on every line.
TEST(ProjectWriter, LongStationNameWidensItsColumnOnEveryLine) {
    SurveyObject o = EmptyObject();
    o.SetShotCount(2);
    o.shot(1) = ExampleShot();
    o.shot(2) = ExampleShot();
    o.shot(2).shotfrom = "VHOD123";
    auto lines = Lines(WriteProjectText(o));
    EXPECT_EQ(lines[7].substr(0, 18), "/   _T1       _T2 ");
    EXPECT_EQ(lines[8].substr(0, 18), "#   _A1       _A2 ");
    EXPECT_EQ(lines[9].substr(0, 18), "#   _VHOD123  _A2 ");
    EXPECT_EQ(lines[8].size(), lines[9].size() - 0u + 0u); // same layout, same note
}

TEST(ProjectWriter, WidthsCountCharactersOfTheWrittenText) {
    SurveyObject o = EmptyObject();
    o.SetShotCount(1);
    o.shot(1).shotfrom = "Čšžćđ"; // five characters, ten UTF-8 bytes
    auto lines = Lines(WriteProjectText(o));
    // Width 5: every cell of the column is six characters, then " _".
    EXPECT_EQ(lines[7].substr(0, 13), "/   _T1     _");
    // Each letter is one byte in the code page: 4 + "_" + 5 letters + 2 blanks + the next "_" =
    // 13. A width taken from the ten UTF-8 bytes would push the next cell five places to the
    // right.
    EXPECT_EQ(lines[8].substr(0, 13), "#   _\xC8\x9A\x9E\xE6\xF0  _");
}

// "_" opens every cell, so one inside a value would be read as the start of another cell and shift
// all that follow. The writer gives up the sign to keep the cell count, and the reader cannot
// restore it.
TEST(ProjectWriter, LowLineInCellsBecomesBlankAndReadsBackAsBlank) {
    SurveyObject o = EmptyObject();
    o.SetShotCount(1);
    o.shot(1).shotfrom = "A_1";
    std::string bytes = WriteProjectText(o);
    EXPECT_EQ(Lines(bytes)[8].substr(0, 12), "#   _A 1   _");
    SurveyObject back;
    ASSERT_TRUE(ReadProjectText(bytes, back).ok);
    EXPECT_EQ(back.shot(1).shotfrom, "A 1");
}

TEST(ProjectWriter, CommentLinesSemicolonsAndSixtyFourLineLimit) {
    SurveyObject o = EmptyObject();
    o.objectcomment = "a;b";
    EXPECT_EQ(Lines(WriteProjectText(o))[6], "* a:b");

    std::string seventy;
    // Joins the numbers 1 to 70 with CR LF, with no break before the first or after the last, so
    // the comment has exactly 70 lines.
    for (int i = 1; i <= 70; ++i) seventy += (i > 1 ? "\r\n" : "") + std::to_string(i);
    o.objectcomment = seventy;
    auto lines = Lines(WriteProjectText(o));
    int comments = 0;
    // rfind with position 0 looks at the start of the line only, so this counts the lines that
    // begin with "* "; the comparison adds 0 or 1.
    for (const auto& l : lines) comments += l.rfind("* ", 0) == 0;
    EXPECT_EQ(comments, 64);
    // The comment starts at index 6, so the 64th line is at 69. The first 64 lines are kept and
    // the rest dropped.
    EXPECT_EQ(lines[6 + 63], "* 64");

    // A line break at the end of the comment yields an empty comment line of its own, so the break
    // is not lost on a save.
    o.objectcomment = "prva\r\n";
    lines = Lines(WriteProjectText(o));
    EXPECT_EQ(lines[6], "* prva");
    EXPECT_EQ(lines[7], "* ");
}

TEST(ProjectWriter, OptionalLinesOnlyWhenSet) {
    SurveyObject o = EmptyObject();
    // The fixed station has its place in the third line whether set or not; setting it changes
    // that line but adds none.
    o.fixt = "P1";
    std::string plain = WriteProjectText(o);
    EXPECT_EQ(Lines(plain)[2], "\xA7 P1 ");
    EXPECT_EQ(Lines(plain).size(), 8u);

    o.ukrep = "{A×B|C×D}_A\\+\\B";
    o.roomlist = "dvorana(A;;;B)";
    o.declination = 0.5;
    o.objectcolor = 0; // black is a colour
    auto lines = Lines(WriteProjectText(o));
    // The 8 lines of a bare object and four optional ones, placed between the comment and the
    // title in the order measures, room list, declination, colour.
    ASSERT_EQ(lines.size(), 12u);
    // The literal is cut after \xD7 because a hex escape takes in every hex digit that follows,
    // and the B or D would become part of it. The "_" stays here: the measures line is not divided
    // into cells.
    EXPECT_EQ(lines[7], "! {A\xD7"
                        "B|C\xD7"
                        "D}_A\\+\\B");
    EXPECT_EQ(lines[8], "& dvorana(A;B)");
    EXPECT_EQ(o.roomlist, "dvorana(A;B)"); // stored back shortened
    EXPECT_EQ(lines[9], "\xDF .5");
    EXPECT_EQ(lines[10], "C 0");
}

// A value below one is written without its leading zero, and a very small one in exponent form
// with two digits. With neither measures nor a room list set, the declination line stands directly
// after the comment, at index 7.
TEST(ProjectWriter, DeclinationInPlainNumberForm) {
    for (auto [v, text] : std::vector<std::pair<double, std::string>>{
             {2.5, "2.5"}, {-1.25, "-1.25"}, {0.5, ".5"}, {0.00001, "1E-05"}}) {
        SurveyObject o = EmptyObject();
        o.declination = v;
        EXPECT_EQ(Lines(WriteProjectText(o))[7], "\xDF " + text) << v;
    }
}

// Every run of ";" becomes one, so that a second save writes what the first wrote.
TEST(ProjectWriter, RoomListSemicolonRunsShortenToOne) {
    EXPECT_EQ(ShortenRoomList(";;"), ";");
    // One pass that replaced each pair by a single sign would leave 4 of 8 and 5 of 9, so these
    // lengths tell a full shortening from a single pass.
    EXPECT_EQ(ShortenRoomList(std::string(8, ';')), ";");
    EXPECT_EQ(ShortenRoomList(std::string(9, ';')), ";");
    EXPECT_EQ(ShortenRoomList(std::string(17, ';')), ";");
    EXPECT_EQ(ShortenRoomList("a;b"), "a;b");
    EXPECT_EQ(ShortenRoomList("A(1);;;;;;;;;;B(2);;;;;;;;;;;;;;;;;;;;C(3)"), "A(1);B(2);C(3)");
    SurveyObject o = EmptyObject();
    o.roomlist = "dvorana(A)" + std::string(20, ';') + "x";
    const std::string first = WriteProjectText(o);
    EXPECT_EQ(o.roomlist, "dvorana(A);x");
    // The first write has already shortened the list in the object, so the second starts from
    // "dvorana(A);x" and must give the same bytes.
    EXPECT_EQ(WriteProjectText(o), first);
}

TEST(ProjectWriter, EveryLineEndsInCrLf) {
    SurveyObject o = EmptyObject();
    o.SetShotCount(1);
    o.shot(1) = ExampleShot();
    std::string bytes = WriteProjectText(o);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r') {
            // The index i + 1 is valid even when the CR is the last byte, since std::string gives
            // a zero character at the position equal to its size; the check then fails without
            // reading out of bounds.
            EXPECT_EQ(bytes[i + 1], '\n') << i;
        }
}

// Each CR or LF inside a one-line value becomes one blank, so a CR LF pair leaves two. Left as it
// was, the break in the name would push the count line from second to third place.
TEST(ProjectWriter, LineBreaksInsideOneLineValuesDoNotBreakTheFile) {
    SurveyObject o = EmptyObject();
    o.objectname = "a\r\nb";
    o.SetShotCount(1);
    o.shot(1).shotnote = "x\ny";
    SurveyObject back;
    auto info = ReadProjectText(WriteProjectText(o), back);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(back.objectname, "a  b");
    EXPECT_EQ(back.shot(1).shotnote, "x y");
}

// ---- Round trip of random objects ----

std::string RandomText(std::mt19937& g, int maxLen, bool allowLowLine) {
    // maxLen counts pieces and not bytes, as many pieces are letters or signs of two bytes in
    // UTF-8. Picking whole pieces keeps the text valid UTF-8.
    static const std::vector<std::string> pieces = {
        "a", "b", "Z", "7", ".", "-", " ", "č", "š", "ž", "Č", "Š", "Ž", "ć",  "đ", "Đ", "é", "ä", "ß", "°",
        "§", "×", "@", "/", "#", "*", "&", "!", "(", ")", "|", "{", "}", "\\", "+", ",", "=", "'", "_"};
    std::uniform_int_distribution<int> len(0, maxLen);
    // The upper bound of the distribution is included, so size - 1 allows all 39 pieces and size -
    // 2 stops one short. "_" must therefore stay the last piece of the list.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - (allowLowLine ? 1 : 2));
    std::string s;
    int n = len(g);
    for (int i = 0; i < n; ++i) s += pieces[pick(g)];
    // Values are read back trimmed of blanks, so none is generated at the ends.
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Works on single bytes, so c has to be an ASCII sign; removing one byte of a two-byte UTF-8
// letter would spoil the letter.
std::string WithoutChar(std::string s, char c) {
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

// Fills an object with values that differ from what the reader gives back only in ways AsReadBack
// can reproduce. A value of a new kind added here needs its reading rule there, or the round trip
// fails without a fault in the format.
SurveyObject RandomObject(std::mt19937& g, int shots) {
    SurveyObject o;
    o.objectname = RandomText(g, 30, true);
    std::string id;
    // Five capitals, because the reader drops a code of any other length and idFromFile would be
    // false.
    for (int i = 0; i < 5; ++i) id.push_back(static_cast<char>('A' + g() % 26));
    o.objectid = id;
    o.fixt = RandomText(g, 8, true);
    o.fixx = RandomText(g, 8, true);
    o.fixy = RandomText(g, 8, true);
    o.fixz = RandomText(g, 8, true);
    int commentLines = static_cast<int>(g() % 8);
    for (int i = 0; i < commentLines; ++i)
        o.objectcomment += (i ? "\r\n" : "") + WithoutChar(RandomText(g, 40, true), ';');
    o.ukrep = RandomText(g, 60, true);
    o.roomlist = RandomText(g, 30, true);
    o.roomlist = ShortenRoomList(o.roomlist);
    // The values cover the case without a declination line (0), the form without a leading zero
    // (0.5), the exponent form (1e-5) and negative numbers. Each must come back as exactly the
    // same double, since ExpectSameObject compares with plain equality.
    static const double declinations[] = {0, 2.5, -1.25, 0.5, 1e-5, 3.125, -12.75, 359.999};
    o.declination = declinations[g() % 8];
    // Two of three draws set a colour, from 0 to 16777215, which is 24 bits; the third leaves it
    // unset, which differs from colour 0.
    if (g() % 3) o.objectcolor = static_cast<std::int64_t>(g() % 16777216);
    o.SetShotCount(shots);
    for (int k = 1; k <= shots; ++k) {
        Shot& s = o.shot(k);
        // Fields 1 and 2 are the station names and 3 to 13 the number cells, counted from 1. The
        // note is a member of its own and is filled separately below.
        for (int f = 1; f <= 13; ++f) {
            std::string v = RandomText(g, f <= 2 ? 9 : 6, false);
            // Number cells read "," as "."; keep them as the reader returns them.
            if (f >= 3) std::replace(v.begin(), v.end(), ',', '.');
            RawShotField(s, f) = v;
        }
        s.shotnote = RandomText(g, 25, true);
    }
    return o;
}

// The same object as the format gives it back.
SurveyObject AsReadBack(SurveyObject o) {
    // An object without shots takes no measures or colour line from its file.
    if (o.shotcount() == 0) {
        o.ukrep.clear();
        o.objectcolor.reset();
    }
    // The station names in the measures string come back by the rule of station names.
    o.ukrep = MeasuresNamesAsFiled(o.ukrep);
    // The fixed station and the station of a link string come back by the rule of station names: "_" as
    // a blank, the blanks at the ends trimmed; a coordinate is trimmed.
    o.fixt = StationNameAsFiled(o.fixt);
    for (std::string* c : {&o.fixx, &o.fixy, &o.fixz}) *c = FixedCoordinateAsFiled(*c);
    for (int k = 1; k <= o.shotcount(); ++k) {
        auto& note = o.shot(k).shotnote;
        std::replace(note.begin(), note.end(), '_', ' ');
        // Blanks that a "_" left at the ends are trimmed.
        while (!note.empty() && note.front() == ' ') note.erase(note.begin());
        while (!note.empty() && note.back() == ' ') note.pop_back();
        // A record that holds a 13 comes back padded to its 23 positions, as the computation pads it.
        auto& sw = o.shot(k).shotswitches;
        // A record without a 13 is written as it stands and may come back shorter than 23 bytes,
        // so it must not be padded here.
        if (sw.find('\r') != std::string::npos) sw = PadSwitchRecord(sw);
        for (int f = 1; f <= 2; ++f) {
            auto& v = RawShotField(o.shot(k), f);
            std::replace(v.begin(), v.end(), '_', ' ');
        }
    }
    return o;
}

// Compares what the round trip of a project file is expected to keep, field by field, so a failure
// names the value. The text of a colour that is no number is not among the compared values.
void ExpectSameObject(const SurveyObject& a, const SurveyObject& b) {
    EXPECT_EQ(a.objectname, b.objectname);
    EXPECT_EQ(a.objectid, b.objectid);
    EXPECT_EQ(a.fixt, b.fixt);
    EXPECT_EQ(a.fixx, b.fixx);
    EXPECT_EQ(a.fixy, b.fixy);
    EXPECT_EQ(a.fixz, b.fixz);
    EXPECT_EQ(a.objectcomment, b.objectcomment);
    EXPECT_EQ(a.ukrep, b.ukrep);
    EXPECT_EQ(a.roomlist, b.roomlist);
    EXPECT_EQ(a.declination, b.declination);
    EXPECT_EQ(a.objectcolor, b.objectcolor);
    // ASSERT leaves this helper at once, before the loop asks the object with fewer shots for a
    // shot it does not have. It does not end the calling test.
    ASSERT_EQ(a.shotcount(), b.shotcount());
    for (int k = 1; k <= a.shotcount(); ++k) {
        for (int f = 1; f <= 13; ++f)
            EXPECT_EQ(RawShotField(a.shot(k), f), RawShotField(b.shot(k), f)) << k << "/" << f;
        EXPECT_EQ(a.shot(k).shotnote, b.shot(k).shotnote) << k;
        EXPECT_EQ(a.shot(k).shotswitches, b.shot(k).shotswitches) << k;
    }
}

TEST(ProjectRoundTrip, RandomObjectsSurviveWriteAndRead) {
    std::mt19937 g(20261212);
    for (int round = 0; round < 40; ++round) {
        // 0 to 29 shots, so the branch for objects without shots in AsReadBack is open to the draw
        // as well.
        SurveyObject o = RandomObject(g, static_cast<int>(g() % 30));
        for (int k = 1; k <= o.shotcount(); ++k) {
            std::string rec(23, '\0');
            // The bytes are drawn from all 256 values, so a record may hold 13 and 10, the bytes
            // that end a line, and zeros. The reader still has to find where each record stops.
            for (auto& c : rec) c = static_cast<char>(g() % 256);
            o.shot(k).shotswitches = rec;
        }
        // The writer changes its argument, so it gets a copy and o stays as generated for the
        // comparison.
        SurveyObject written = o;
        std::string bytes = WriteProjectText(written);
        SurveyObject back;
        ProjectReadInfo info = ReadProjectText(bytes, back);
        ASSERT_TRUE(info.ok) << round;
        EXPECT_EQ(info.version, "3.0");
        EXPECT_TRUE(info.idFromFile);
        ExpectSameObject(AsReadBack(o), back);
    }
}

TEST(ProjectRoundTrip, EverySwitchValueAtEveryPositionSurvives) {
    // Shot j holds (j + p) mod 255 at position p: over 255 shots every value 0..254 stands at every
    // position, 13 (CR) and 10 (LF) included; the last shots add 255 and a short record.
    SurveyObject o = EmptyObject();
    o.SetShotCount(257);
    for (int j = 1; j <= 255; ++j) {
        std::string rec(23, '\0');
        // Shot 8 holds 13 at position 5, and shot 250 holds (250 + 5) mod 255 = 0 there. Values
        // rise by one along a record, so a 13 is followed by 14 here and never by 10; shot 257
        // brings the pair CR LF.
        for (int p = 1; p <= 23; ++p) rec[static_cast<std::size_t>(p - 1)] = static_cast<char>((j + p) % 255);
        o.shot(j).shotswitches = rec;
        o.shot(j).shotfrom = std::to_string(j);
    }
    // The empty record is 23 times 255, the one value the remainder by 255 cannot give.
    o.shot(256).shotswitches = EmptySwitchRecord();
    // The record ends in CR LF, the very bytes of a line end, and has 3 bytes instead of 23.
    o.shot(257).shotswitches = std::string("\x01\x0D\x0A", 3);
    SurveyObject copy = o;
    SurveyObject back;
    ASSERT_TRUE(ReadProjectText(WriteProjectText(copy), back).ok);
    ASSERT_EQ(back.shotcount(), 257);
    for (int j = 1; j <= 256; ++j) EXPECT_EQ(back.shot(j).shotswitches, o.shot(j).shotswitches) << j;
    // A short record with a 13 comes back padded, which is what the computation makes of it anyway.
    EXPECT_EQ(back.shot(257).shotswitches, PadSwitchRecord(o.shot(257).shotswitches));
}

TEST(ProjectRoundTrip, RecordsWithoutCarriageReturnAreWrittenByteForByte) {
    SurveyObject o = EmptyObject();
    o.SetShotCount(1);
    std::string rec = EmptySwitchRecord();
    rec[3] = 10; // zelena: a lone LF stays inside the line
    rec[7] = 0;
    o.shot(1).shotswitches = rec;
    auto lines = Lines(WriteProjectText(o));
    // Holds because a line is cut at CR LF only: neither the lone LF at index 3 nor the zero at
    // index 7 ends it.
    EXPECT_EQ(lines.back(), rec);
}

// ---- Reader tolerances ----

std::string Header(const std::string& countLine) {
    // The seven lines that open every project file. The count line is left to the caller, since
    // the shot count, the version and the object's code are all read from it.
    return "= Jama\r\n" + countLine + "\r\n\xA7 A1 \r\n@x 1\r\n@y 2\r\n@z 3\r\n* prva\r\n";
}

// The title line at the narrowest layout, every column 4 wide. It is a plain char pointer, so a
// "+" needs a std::string on its other side; some tests wrap it for that reason.
constexpr const char* kTitle = "/   _T1    _T2    _d     _azm   _fi    _up    _dw    _lf    _rg    _up2   "
                               "_dw2   _lf2   _rg2   _info\r\n";

// Builds the 14 cells of a shot: both stations, length, azimuth 10, inclination 0, eight empty
// measures and the note. The cells are not padded to a common width, because the reader goes by
// the "_" signs and not by columns. A "_" in the note opens a fifteenth cell.
std::string ShotLine(const std::string& from, const std::string& to, const std::string& length,
                     const std::string& note = "") {
    return "#   _" + from + " _" + to + " _" + length + " _10 _0 _ _ _ _ _ _ _ _ _" + note + "\r\n";
}

TEST(ProjectReader, AcceptsCommasMissingTitleAndOptionLinesBetweenShots) {
    // Three shots without a title line, with lines of other kinds before and between them, one
    // line of no known kind that is passed over, and switch lines for two of the three shots.
    std::string file = Header("\xB0 3 &ABCDE") + "\xDF 1,5\r\n" + ShotLine("A1", "A2", "1,5") +
                       "* druga\r\n! m1\r\nC 255\r\n" + ShotLine("A2", "A3", "2") +
                       "! m2\r\n& dvorana(A1)\r\n" + "nekaj drugega\r\n" +
                       ShotLine("A3", "A4", "3", "opomba_rep") + "\x01\r\n\x02\r\n";
    SurveyObject o;
    auto info = ReadProjectText(file, o);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.version, "3.0");
    EXPECT_EQ(o.objectname, "Jama");
    EXPECT_EQ(o.objectid, "ABCDE");
    EXPECT_EQ(o.fixt, "A1");
    EXPECT_EQ(o.fixx, "1");
    EXPECT_EQ(o.fixz, "3");
    EXPECT_EQ(o.declination, 1.5);
    EXPECT_EQ(o.objectcomment, "prva\r\ndruga");
    // A later "!" line replaces the earlier one, so m1 is gone, while "*" lines are added to the
    // comment with CR LF between them.
    EXPECT_EQ(o.ukrep, "m2");
    EXPECT_EQ(o.roomlist, "dvorana(A1)");
    EXPECT_EQ(o.objectcolor, 255);
    ASSERT_EQ(o.shotcount(), 3);
    EXPECT_EQ(o.shot(1).shotlength, "1.5");
    EXPECT_EQ(o.shot(3).shotto, "A4");
    EXPECT_EQ(o.shot(3).shotnote, "opomba"); // an extra "_" cuts the note
    // The records come back one byte long; the reader does not pad a short record that holds no
    // 13.
    EXPECT_EQ(o.shot(1).shotswitches, "\x01");
    EXPECT_EQ(o.shot(2).shotswitches, "\x02");
    EXPECT_EQ(o.shot(3).shotswitches, ""); // fewer switch lines than shots
}

// A file saved with a no-break space inside a number (a paste from a document before the windows
// took such spaces as blanks) reads as the same file written with ordinary blanks, and is written
// back with them. So does the UTF-8 variant with a narrow no-break space and a minus sign.
TEST(ProjectReader, SpacesAndMinusSignsOfDocumentsReadAsBlanksAndTheSign) {
    // Builds the same file with a chosen blank and minus sign, so that the two readings can differ
    // only through these. In the code page the no-break space is the single byte 0xA0.
    const auto cp1250 = [](const std::string& space, const std::string& sign) {
        return "= Jama" + space + "Nova\r\n\xB0 1 &ABCDE\r\n\xA7 A" + space + "1 \r\n@x 405" + space +
               "201,12\r\n@y 2\r\n@z 3\r\n* prva" + space + "vrstica\r\n" + kTitle + "#   _A" + space +
               "1 _A2 _10" + space + "5 _10 _" + sign + "5 _ _ _ _ _ _ _ _ _opomba" + space + "1\r\n\x01\r\n";
    };
    SurveyObject plain, spaced;
    ASSERT_TRUE(ReadProjectText(cp1250(" ", "-"), plain).ok);
    ASSERT_TRUE(ReadProjectText(cp1250("\xA0", "-"), spaced).ok);
    ExpectSameObject(plain, spaced);
    EXPECT_EQ(spaced.fixx, "405201.12");
    // The blank between 10 and 5 is a separator inside the number: "10 5" counts as 105 and not as
    // 10.
    EXPECT_EQ(text::NumericValue(spaced.shot(1).shotlength), 105);
    EXPECT_EQ(WriteProjectText(spaced).find('\xA0'), std::string::npos);

    // The same file after a byte order mark, with the lead signs of lines two and three as two
    // bytes each. It ends without a switch line, since this variant has none.
    const auto utf8 = [](const std::string& space, const std::string& sign) {
        return "\xEF\xBB\xBF= Jama" + space + "Nova\r\n\xC2\xB0 1 &ABCDE\r\n\xC2\xA7 A" + space +
               "1 \r\n@x 405" + space + "201,12\r\n@y 2\r\n@z 3\r\n* prva" + space + "vrstica\r\n" + kTitle +
               "#   _A" + space + "1 _A2 _10" + space + "5 _10 _" + sign + "5 _ _ _ _ _ _ _ _ _opomba" +
               space + "1\r\n";
    };
    SurveyObject plain8, spaced8;
    ASSERT_TRUE(ReadProjectText(utf8(" ", "-"), plain8).ok);
    // U+202F is the narrow no-break space and U+2212 the minus sign, which is a different
    // character from the hyphen that numbers are written with.
    ASSERT_TRUE(ReadProjectText(utf8("\u202F", "\u2212"), spaced8).ok);
    ExpectSameObject(plain8, spaced8);
    EXPECT_EQ(text::NumericValue(spaced8.shot(1).shotinclination), -5);
}

TEST(ProjectReader, VersionTwoReadsNoSwitchLines) {
    // The count line has no blank between the count and "&", which marks version 2.0. The line
    // after the shot would be its switch record in version 3.0 and is left unread here.
    std::string file = Header("\xB0 1&ABCDE") + kTitle + ShotLine("A1", "A2", "1") + "\x01\x02\r\n";
    SurveyObject o;
    auto info = ReadProjectText(file, o);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.version, "2.0");
    EXPECT_EQ(o.shot(1).shotswitches, "");
}

TEST(ProjectReader, SurplusSwitchLinesAreIgnored) {
    std::string file =
        Header("\xB0 1 &ABCDE") + kTitle + ShotLine("A1", "A2", "1") + "\x01\r\n\x02\r\n\x03\r\n";
    SurveyObject o;
    ASSERT_TRUE(ReadProjectText(file, o).ok);
    // The shot count limits how many switch lines are used: with one shot the second and third are
    // passed over, and neither replaces the first.
    EXPECT_EQ(o.shot(1).shotswitches, "\x01");
}

// A code of four characters does not make the file unreadable. The object is read with an empty
// code, and idFromFile tells the caller that it still has none.
TEST(ProjectReader, CodeOfOtherLengthIsNotTaken) {
    SurveyObject o;
    auto info = ReadProjectText(Header("\xB0 0 &ABCD") + kTitle, o);
    ASSERT_TRUE(info.ok);
    EXPECT_FALSE(info.idFromFile);
    EXPECT_EQ(o.objectid, "");
}

TEST(ProjectReader, ObjectWithoutShotsTakesOnlyCommentRoomListAndDeclination) {
    std::string file = Header("\xB0 0 &ABCDE") +
                       "! mere\r\nC 255\r\n& dvorana(X)\r\n\xDF 0,25\r\n* dodatek\r\n" + kTitle +
                       "* po naslovu\r\n";
    SurveyObject o;
    ASSERT_TRUE(ReadProjectText(file, o).ok);
    EXPECT_EQ(o.ukrep, "");
    EXPECT_FALSE(o.objectcolor.has_value());
    EXPECT_EQ(o.roomlist, "dvorana(X)");
    EXPECT_EQ(o.declination, 0.25);
    // The title line ends the reading of an object without shots, so the comment line after it is
    // not added, while the one before it is.
    EXPECT_EQ(o.objectcomment, "prva\r\ndodatek");
}

TEST(ProjectReader, NumbersTooLargeToComputeWithRefuseTheFile) {
    struct Case {
        std::string file;
        SurveyValueKind kind;
        // The value as the reader reports it: trimmed of blanks ("  1e307 " gives "1e307"), but
        // with the comma as typed and not yet turned into a point.
        const char* text;
    } cases[] = {
        // A declination line between the shots, before them and in an object without shots.
        {Header("\xB0 2 &ABCDE") + kTitle + ShotLine("A1", "A2", "1") + "\xDF 1E+308\r\n" +
             ShotLine("A2", "A3", "1"),
         SurveyValueKind::Declination, "1E+308"},
        {Header("\xB0 1 &ABCDE") + "\xDF -1,5e12\r\n" + kTitle + ShotLine("A1", "A2", "1"),
         SurveyValueKind::Declination, "-1,5e12"},
        {Header("\xB0 0 &ABCDE") + "\xDF 1e999\r\n" + kTitle, SurveyValueKind::Declination, "1e999"},
        {"= Jama\r\n\xB0 0 &ABCDE\r\n\xA7 A1 \r\n@x 1\r\n@y  1e307 \r\n@z 3\r\n* prva\r\n" +
             std::string(kTitle),
         SurveyValueKind::FixedCoordinate, "1e307"},
    };
    for (const Case& c : cases) {
        SurveyObject o;
        const ProjectReadInfo info = ReadProjectText(c.file, o);
        EXPECT_FALSE(info.ok) << c.text;
        EXPECT_TRUE(info.tooLarge) << c.text;
        EXPECT_EQ(info.tooLargeKind, c.kind) << c.text;
        EXPECT_EQ(info.tooLargeText, c.text);
        // A refused read has already filled part of the object, here the name from the first line.
        // A caller must go by info.ok and not by whether the object looks filled.
        EXPECT_EQ(o.objectname, "Jama");
    }
    // At the edge of the range the file is read.
    SurveyObject o;
    // The limit itself is still allowed: -1,0e12 is read, while -1,5e12 above is refused. The
    // comparison goes by size without regard to the sign.
    const ProjectReadInfo info =
        ReadProjectText(Header("\xB0 1 &ABCDE") + "\xDF -1,0e12\r\n" + kTitle + ShotLine("A1", "A2", "1"), o);
    EXPECT_TRUE(info.ok);
    EXPECT_FALSE(info.tooLarge);
    EXPECT_EQ(o.declination, -1e12);
}

TEST(ProjectReader, TheHundredthLineIsTakenAsTheShotLine) {
    std::string junk;
    // The count starts after the seven header lines. 99 unknown lines leave the shot line in the
    // hundredth place; one more puts an "x" there, and it is no longer skipped.
    for (int i = 0; i < 99; ++i) junk += "x\r\n";
    SurveyObject o;
    auto ok = ReadProjectText(Header("\xB0 1 &ABCDE") + junk + ShotLine("A1", "A2", "1"), o);
    EXPECT_TRUE(ok.ok);
    SurveyObject o2;
    auto bad = ReadProjectText(Header("\xB0 1 &ABCDE") + junk + "x\r\n" + ShotLine("A1", "A2", "1"), o2);
    EXPECT_FALSE(bad.ok); // "x" became the shot line and has too few cells
}

TEST(ProjectReader, Utf8VariantReadsLettersAsUtf8AndNoSwitchLines) {
    std::string file =
        "\xEF\xBB\xBF= Jama Čepa\r\n\xC2\xB0 1 &ABCDE\r\n\xC2\xA7 A1 \r\n@x \r\n@y \r\n@z \r\n* "
        "komentar ž\r\n\xC3\x9F 0,25\r\n" +
        std::string(kTitle) + ShotLine("Š1", "A2", "1", "opomba č") + "\x01\r\n";
    SurveyObject o;
    auto info = ReadProjectText(file, o);
    ASSERT_TRUE(info.ok);
    EXPECT_TRUE(info.utf8);
    EXPECT_EQ(o.objectname, "Jama Čepa");
    EXPECT_EQ(o.fixt, "A1");
    EXPECT_EQ(o.objectcomment, "komentar ž");
    EXPECT_EQ(o.declination, 0.25);
    EXPECT_EQ(o.shot(1).shotfrom, "Š1");
    EXPECT_EQ(o.shot(1).shotnote, "opomba č");
    // The last line of the file holds a byte that would be the switch record of shot 1 in the code
    // page form; in the UTF-8 variant it must stay unread.
    EXPECT_EQ(o.shot(1).shotswitches, "");
}

// The declination an object without shots gives is kept in the UTF-8 variant too, whose line begins
// with the letter's two bytes.
TEST(ProjectReader, Utf8VariantWithoutShotsReadsTwoByteDeclination) {
    std::string file =
        "\xEF\xBB\xBF= J\r\n\xC2\xB0 0 &ABCDE\r\n\xC2\xA7 \r\n@x \r\n@y \r\n@z \r\n* \r\n\xC3\x9F 0,25\r\n" +
        std::string(kTitle);
    SurveyObject o;
    ASSERT_TRUE(ReadProjectText(file, o).ok);
    EXPECT_EQ(o.declination, 0.25);
}

TEST(ProjectReader, ColourLineThatIsNotANumberIsKeptAsText) {
    SurveyObject o;
    // Without shots the file is complete even when an empty line stands where the title would be.
    ASSERT_TRUE(ReadProjectText(Header("\xB0 0 &ABCDE") + "\r\n", o).ok);
    std::string file = Header("\xB0 1 &ABCDE") +
                       "C rde\x9A"
                       "e\r\n" +
                       ShotLine("A", "B", "1");
    SurveyObject c;
    ASSERT_TRUE(ReadProjectText(file, c).ok);
    EXPECT_FALSE(c.objectcolor.has_value());
    // The text is kept in a member of its own, converted to UTF-8, while objectcolor stays unset.
    // The writer puts it back into a "C" line, so a save does not lose it.
    EXPECT_EQ(c.objectcolortext, "rdeše");
    SurveyObject copy = c;
    EXPECT_THAT(WriteProjectText(copy), HasSubstr("C rde\x9A"
                                                  "e\r\n"));
}

// ---- Malformed files: refused, never a crash ----

struct Malformed {
    const char* name;
    std::string bytes;
    // True when the refusal comes from bare line feeds. The text in lastLine then holds a LF, the
    // sign by which a caller can tell that RepairLineEnds may make the file readable.
    bool offersRepair;
};

std::vector<Malformed> MalformedFiles() {
    std::string good =
        Header("\xB0 2 &ABCDE") + kTitle + ShotLine("A1", "A2", "1") + ShotLine("A2", "A3", "2");
    std::string noise = "= ";
    // The C++ standard fixes the sequence of mt19937, so the noise is the same on every platform.
    // The expectation that lastLine holds no LF was set for these bytes; another seed may not meet
    // it.
    std::mt19937 g(7);
    for (int i = 0; i < 4000; ++i) noise.push_back(static_cast<char>(g() % 256));
    std::string lf = good;
    // With every CR gone there is no CR LF left to cut at, so the whole file reaches the reader as
    // a single line full of line feeds.
    std::string lfOnly;
    for (char c : lf)
        if (c != '\r') lfOnly.push_back(c);
    // Each entry is meant to break one rule only, so its name tells what was refused. The
    // truncated header keeps 30 bytes: 8 for the name line, 12 for the count line, 7 for the fixed
    // station and the start "@x " of the fourth. 60000 has too few lines behind it, and 1e999 is
    // too large for a double.
    return {
        {"empty", "", false},
        {"name line only", "= Jama\r\n", false},
        {"truncated header", Header("\xB0 2 &ABCDE").substr(0, 30), false},
        {"count line too short", "= J\r\n\xB0\r\n\xA7 A\r\n@x \r\n@y \r\n@z \r\n* \r\n", false},
        {"fixed line too short", "= J\r\n\xB0 0 &ABCDE\r\n\xA7\r\n@x \r\n@y \r\n@z \r\n* \r\n", false},
        {"empty seventh line", "= J\r\n\xB0 0 &ABCDE\r\n\xA7 \r\n@x \r\n@y \r\n@z \r\n\r\n", false},
        {"count larger than the shot lines", Header("\xB0 5 &ABCDE") + kTitle + ShotLine("A1", "A2", "1"),
         false},
        {"count beyond the limit", Header("\xB0 65026 &ABCDE") + kTitle, false},
        {"count of a billion", Header("\xB0 1000000000 &ABCDE") + kTitle, false},
        {"count in exponent form", Header("\xB0 1E300 &ABCDE") + kTitle, false},
        // Too large to be held: beyond the limit, never a count of 0 that drops the file's shots.
        {"count too large to be held", Header("\xB0 1e999 &ABCDE") + kTitle + ShotLine("A1", "A2", "1"), false},
        {"negative count too large to be held", Header("\xB0 -1e999 &ABCDE") + kTitle + ShotLine("A1", "A2", "1"),
         false},
        {"count not whole", Header("\xB0 2.5 &ABCDE") + kTitle, false},
        {"count larger than the lines of the file", Header("\xB0 60000 &ABCDE") + kTitle, false},
        {"shot line with too few cells", Header("\xB0 1 &ABCDE") + kTitle + "#   _A1 _A2 _1\r\n", false},
        {"declination line of one character", Header("\xB0 1 &ABCDE") + "\xDF\r\n" + ShotLine("A", "B", "1"),
         false},
        {"binary noise", noise, false},
        {"lines ending in bare LF", lfOnly, true},
    };
}

TEST(ProjectReader, MalformedFilesAreRefused) {
    for (const auto& m : MalformedFiles()) {
        SurveyObject o;
        ProjectReadInfo info = ReadProjectText(m.bytes, o);
        EXPECT_FALSE(info.ok) << m.name;
        EXPECT_EQ(info.lastLine.find('\n') != std::string::npos, m.offersRepair) << m.name;
        // 5 is the count in the entry with too few shot lines, the largest number of shots that
        // may have been made before a refusal. The large counts have to be refused before any
        // memory is taken for them.
        EXPECT_LE(o.shotcount(), 5) << m.name; // nothing allocated for a count that was refused
    }
}

TEST(ProjectReader, TruncatedGoodFileNeverCrashes) {
    SurveyObject src = EmptyObject();
    src.SetShotCount(20);
    for (int k = 1; k <= 20; ++k) {
        src.shot(k) = ExampleShot();
        src.shot(k).shotswitches = EmptySwitchRecord();
    }
    std::string bytes = WriteProjectText(src);
    int refused = 0;
    // The cuts go through the header, the shot lines and the switch lines. A cut among the switch
    // lines can still give a readable file, as missing switch lines are tolerated, so the test
    // does not ask for every cut to be refused.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        SurveyObject o;
        refused += !ReadProjectText(bytes.substr(0, cut), o).ok;
    }
    // The first cut leaves an empty file, which is refused, so this holds from the first pass on;
    // the point of the loop is that every call returns.
    EXPECT_GT(refused, 0);
}

// ---- Repair ----

TEST(ProjectRepair, BareLineFeedsBecomeCrLfAndEmptyLinesGo) {
    // Every line gets CR LF, the last one too even if it had no end, and empty lines are dropped.
    // Text that already has this form comes back unchanged, so a second repair does nothing.
    EXPECT_EQ(RepairLineEnds("a\nb\n\nc"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(RepairLineEnds("a\r\nb\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(RepairLineEnds("a\r\nb\nc"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(RepairLineEnds(""), "");
}

TEST(ProjectRepair, RepairedFileReads) {
    std::string good = Header("\xB0 1 &ABCDE") + kTitle + ShotLine("A1", "A2", "1") + "\x01\r\n";
    std::string lfOnly;
    for (char c : good)
        if (c != '\r') lfOnly.push_back(c);
    SurveyObject o;
    ASSERT_TRUE(ReadProjectText(RepairLineEnds(lfOnly), o).ok);
    EXPECT_EQ(o.shot(1).shotto, "A2");
}

// ---- Kind of file ----

TEST(ProjectFileKindTest, TellsTheFormsApart) {
    EXPECT_EQ(DetectProjectFileKind("= J\r\n"), ProjectFileKind::Text);
    EXPECT_EQ(DetectProjectFileKind("\xEF\xBB\xBF= J\r\n"), ProjectFileKind::TextUtf8);
    // The length is given because a string built from the plain literal would stop before the zero
    // byte and hold one byte only.
    EXPECT_EQ(DetectProjectFileKind(std::string("\x08\x00", 2)), ProjectFileKind::OldFixedRecord);
    // The blank after "=" is part of the mark of a text file. Without it the file goes to the old
    // reader, even though it starts with the same sign.
    EXPECT_EQ(DetectProjectFileKind("=J"), ProjectFileKind::OldFixedRecord);
}

// ---- Old fixed-record file ----

std::string Record(const std::string& text) { return vl::testing::OldRecord(text); }
std::string Padded(const std::string& s, std::size_t width) { return vl::testing::OldField(s, width); }

// The text of every old record starts with CR LF and one letter or sign for its kind: "=" name,
// "P" fixed point and count, "#" shot, "i" note, "*" comment.
std::string NameRecord(const std::string& name) {
    return Record("\r\n=" + name);
}
std::string FixRecord(const std::string& count) {
    // After the "P" come the station and three coordinates of 10 characters each, six blanks and
    // the count in another 10, so the count starts 46 characters after the "P".
    return Record("\r\nP" + Padded("T0", 10) + Padded("0", 10) + Padded("0", 10) + Padded("100", 10) +
                  "      " + Padded(count, 10));
}
std::string ShotRecord(const std::string& from, const std::string& to, const std::string& length) {
    // Fields go by position: three of 10 characters, two of 5, then eight measures of 10. The
    // measures differ from each other, so a shifted field shows up as a wrong number, and the
    // third, the left one, is blank to test an empty field.
    return Record("\r\n#" + Padded(from, 10) + Padded(to, 10) + Padded(length, 10) + Padded("45", 5) +
                  Padded("-3", 5) + Padded("1", 10) + Padded("2", 10) + Padded("", 10) + Padded("4", 10) +
                  Padded("5", 10) + Padded("6", 10) + Padded("7", 10) + Padded("8", 10));
}
std::string NoteRecord(const std::string& note) {
    return Record("\r\ni" + note);
}
std::string CommentRecord(const std::string& piece) {
    return Record("\r\n*" + piece);
}

TEST(OldProjectFile, ReadsNameFixedPointShotsNotesAndComment) {
    std::string file = NameRecord("  Stara jama ") + FixRecord("    3") + ShotRecord("T0", "T1", "12,5") +
                       NoteRecord("vhod \x9A"
                                  "irok") +
                       ShotRecord("T1", "T2", "3") + ShotRecord("T2", "T3", "4") +
                       CommentRecord("prvi del ") + CommentRecord("drugi del  ");
    SurveyObject o;
    auto info = ReadOldProjectFile(file, 256, o);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(o.objectname, "Stara jama");
    EXPECT_EQ(o.fixt, "T0");
    EXPECT_EQ(o.fixz, "100");
    ASSERT_EQ(o.shotcount(), 3);
    EXPECT_EQ(o.shot(1).shotlength, "12.5"); // filed as a typed number, as a save gives it back
    EXPECT_EQ(o.shot(1).shotazimuth, "45");
    EXPECT_EQ(o.shot(1).shotinclination, "-3");
    EXPECT_EQ(o.shot(1).left1, "");
    EXPECT_EQ(o.shot(1).right2, "8");
    // A note record belongs to the shot record before it. Its text is in the code page, and 0x9A
    // is read as "š".
    EXPECT_EQ(o.shot(1).shotnote, "vhod širok");
    EXPECT_EQ(o.shot(2).shotnote, "");
    EXPECT_EQ(o.shot(3).shotto, "T3");
    // Comment records are pieces of one text and are joined without a line break. The blank after
    // "prvi del" therefore has to stay, and only the ends of the joined text are trimmed.
    EXPECT_EQ(o.objectcomment, "prvi del drugi del");
}

// Both numbers are beyond the range of a double. They must not turn into a count of 0, which would
// give an empty object, and countAccepted tells this refusal from others.
TEST(OldProjectFile, CountTooLargeToBeHeldRefusesTheFile) {
    for (const char* count : {"1e999", "-1E400"}) {
        SurveyObject o;
        const ProjectReadInfo info =
            ReadOldProjectFile(NameRecord("J") + FixRecord(count) + ShotRecord("T0", "T1", "1"), 256, o);
        EXPECT_FALSE(info.ok) << count;
        EXPECT_FALSE(info.countAccepted) << count;
    }
}

TEST(OldProjectFile, FixedCoordinateTooLargeToComputeWithRefusesTheFile) {
    // Built by hand because FixRecord has fixed coordinates. The second coordinate fits into a
    // double but is too large to compute with, and it is reported in the same way as by the text
    // reader.
    const std::string fix = Record("\r\nP" + Padded("T0", 10) + Padded("0", 10) + Padded("-1E+308", 10) +
                                   Padded("100", 10) + "      " + Padded("1", 10));
    SurveyObject o;
    const ProjectReadInfo info = ReadOldProjectFile(NameRecord("J") + fix + ShotRecord("A", "B", "1"), 256, o);
    EXPECT_FALSE(info.ok);
    EXPECT_TRUE(info.tooLarge);
    EXPECT_EQ(info.tooLargeKind, SurveyValueKind::FixedCoordinate);
    EXPECT_EQ(info.tooLargeText, "-1E+308");
}

// The count in the fixed point record rules over the records found. With 5 against 3 the last two
// shots stay empty, and with 2 against 3 the third is dropped. The text reader refuses a count
// larger than its shot lines; this one does not.
TEST(OldProjectFile, CountDecidesTheShots) {
    SurveyObject fewer;
    ASSERT_TRUE(ReadOldProjectFile(NameRecord("J") + FixRecord("5") + ShotRecord("A", "B", "1") +
                                       ShotRecord("B", "C", "1") + ShotRecord("C", "D", "1"),
                                   256, fewer)
                    .ok);
    EXPECT_EQ(fewer.shotcount(), 5);
    EXPECT_EQ(fewer.shot(4).shotfrom, "");

    SurveyObject more;
    ASSERT_TRUE(ReadOldProjectFile(NameRecord("J") + FixRecord("2") + ShotRecord("A", "B", "1") +
                                       ShotRecord("B", "C", "1") + ShotRecord("C", "D", "1"),
                                   256, more)
                    .ok);
    EXPECT_EQ(more.shotcount(), 2);

    SurveyObject none;
    ASSERT_TRUE(ReadOldProjectFile(NameRecord("J") + FixRecord("0"), 256, none).ok);
    EXPECT_EQ(none.shotcount(), 0);
    EXPECT_EQ(none.objectcomment, "");
}

// One note may follow a shot, and a second one in a row ends the reading. The shot and the comment
// after it are ignored, so shot 2 stays empty, though the count of 2 still gives it a place.
TEST(OldProjectFile, SecondNoteRecordEndsTheShots) {
    SurveyObject o;
    ASSERT_TRUE(ReadOldProjectFile(NameRecord("J") + FixRecord("2") + ShotRecord("A", "B", "1") +
                                       NoteRecord("a") + NoteRecord("b") + ShotRecord("B", "C", "1") +
                                       CommentRecord("k"),
                                   256, o)
                    .ok);
    EXPECT_EQ(o.shot(1).shotnote, "a");
    EXPECT_EQ(o.shot(2).shotfrom, "");
    EXPECT_EQ(o.objectcomment, "");
}

TEST(OldProjectFile, RefusesWrongFirstRecordsAndShotsBeyondTheCapacity) {
    SurveyObject o;
    // The first record has to be the name and the second the fixed point; both a swapped order and
    // a second name are refused.
    EXPECT_FALSE(ReadOldProjectFile(FixRecord("0") + NameRecord("J"), 256, o).ok);
    EXPECT_FALSE(ReadOldProjectFile(NameRecord("J") + NameRecord("J"), 256, o).ok);
    std::string badTag = NameRecord("J");
    // Only the first byte differs from a name record that other tests read, so the refusal comes
    // from that byte alone.
    badTag[0] = 5;
    EXPECT_FALSE(ReadOldProjectFile(badTag + FixRecord("0"), 256, o).ok);
    EXPECT_FALSE(ReadOldProjectFile("xy", 256, o).ok);
    EXPECT_FALSE(ReadOldProjectFile(NameRecord("J") + FixRecord("70000"), 256, o).ok);

    std::string many = NameRecord("J") + FixRecord("1");
    // The count says 1, yet 102 shot records follow. The capacity applies to the records in the
    // file and not to the count, so the surplus alone is enough for a refusal.
    for (int i = 0; i < 102; ++i) many += ShotRecord("A", "B", "1");
    SurveyObject m;
    EXPECT_FALSE(ReadOldProjectFile(many, 100, m).ok); // 102 shot records, room for 101
    SurveyObject fits;
    EXPECT_TRUE(ReadOldProjectFile(many, 102, fits).ok);
}

TEST(OldProjectFile, RandomBytesNeverCrash) {
    std::mt19937 g(99);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = NameRecord("J") + FixRecord(std::to_string(g() % 50));
        std::size_t extra = g() % 2000;
        for (std::size_t i = 0; i < extra; ++i) bytes.push_back(static_cast<char>(g() % 256));
        // Every third round is cut to a random shorter length, which can fall inside the name or
        // fixed point record. The size is never 0 here, since both records were just written, so
        // the remainder is defined.
        if (round % 3 == 0) bytes.resize(g() % bytes.size());
        SurveyObject o;
        // The result is ignored on purpose: random bytes may be read or refused, and the test asks
        // only that the call returns.
        ReadOldProjectFile(bytes, 256, o);
    }
    SUCCEED();
}

// ---- The record: the values the file holds, which the checks that compare objects as their files
// would hold them go through ----

// The record of an object: every object value and every value of every shot, as the file holds them.
std::vector<std::string> Record(const SurveyObject& o) {
    // Overloads the helper that builds an old-file record; the argument, an object or a text,
    // picks which one is called. Values stand in a fixed order with the shot count between object
    // and shots, so two records can be compared as vectors.
    std::vector<std::string> r;
    for (int v = 0; v < kObjectValues; ++v) r.push_back(ObjectValueText(o, static_cast<ObjectValue>(v)));
    r.push_back(std::to_string(o.shotcount()));
    for (int k = 1; k <= o.shotcount(); ++k)
        for (int v = 0; v < kShotValues; ++v) {
            const auto value = static_cast<ShotValue>(v);
            r.push_back(ShotValueText(o.shot(k), value));
            // The text of a value can be had from the shot or from the bare field, and both ways
            // must agree. The check sits here so that it runs for every object a record is made
            // of.
            EXPECT_EQ(ShotValueText(value, ShotValueField(o.shot(k), value)), r.back());
        }
    return r;
}

// Each field an object or a shot has, changed one at a time: the file changes exactly when the record
// does, so the file holds what the record lists and nothing else.
TEST(ProjectRecord, TheFileChangesExactlyWhenTheRecordDoes) {
    // The base values are chosen so that some changes below are changes of spelling only: the ";"
    // in the comment, the blank in "A 1" and the "_" in the note of ExampleShot are all written
    // differently or have a second form that files the same.
    SurveyObject base = EmptyObject();
    base.objectcomment = "prva;\r\ndruga";
    base.fixt = "A 1";
    base.fixx = "100";
    base.fixy = "50";
    base.fixz = "200";
    base.SetShotCount(2);
    base.shot(1) = ExampleShot();
    base.shot(2) = ExampleShot();
    base.shot(2).shotfrom = "A2";
    base.shot(2).shotto = "A3";
    using Change = std::function<void(SurveyObject&)>;
    // The list does not say which changes should reach the file. Some do, some only respell a
    // value as the writer would, and some touch members that are not filed, such as the path or
    // the computed coordinates. The loop below asks only that file and record agree.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"name", [](SurveyObject& o) { o.objectname = "Druga"; }},
        {"code", [](SurveyObject& o) { o.objectid = "ABCDE"; }},
        {"comment", [](SurveyObject& o) { o.objectcomment = "prva"; }},
        {"comment spelled as written", [](SurveyObject& o) { o.objectcomment = "prva:\r\ndruga"; }},
        {"fixed station", [](SurveyObject& o) { o.fixt = "A2"; }},
        {"fixed station spelled as written", [](SurveyObject& o) { o.fixt = "A_1"; }},
        {"east", [](SurveyObject& o) { o.fixx = "101"; }},
        {"height", [](SurveyObject& o) { o.fixy = "51"; }},
        {"north", [](SurveyObject& o) { o.fixz = "201"; }},
        {"link", [](SurveyObject& o) { o.fixx = o.fixy = o.fixz = "@/ABCDE/A_1"; }},
        {"measures", [](SurveyObject& o) { o.ukrep = "{A1xA2}"; }},
        {"room list", [](SurveyObject& o) { o.roomlist = "dvorana(A1,A2)"; }},
        {"room list as shortened", [](SurveyObject& o) { o.roomlist = ";;"; }},
        {"declination", [](SurveyObject& o) { o.declination = 4.2; }},
        {"colour", [](SurveyObject& o) { o.objectcolor = 0; }},
        {"colour text", [](SurveyObject& o) { o.objectcolortext = "rdeca"; }},
        {"shot count", [](SurveyObject& o) { o.SetShotCount(1); }},
        {"path", [](SurveyObject& o) { o.objectpath = "*/tmp/a.kvx"; }},
        {"checked", [](SurveyObject& o) { o.drawobject = true; }},
        {"status", [](SurveyObject& o) { o.shotstatus = "20"; }},
        {"fixed shot", [](SurveyObject& o) { o.fixshot = 2; }},
        {"coordinates", [](SurveyObject& o) { o.shot(1).endx2 = 7; }},
        {"switches", [](SurveyObject& o) { o.shot(2).shotswitches = ParseSwitchText("nevidno"); }},
        {"note", [](SurveyObject& o) { o.shot(2).shotnote = "x"; }},
        {"note spelled as written", [](SurveyObject& o) { o.shot(1).shotnote = "vhod 2"; }},
        {"note on one line", [](SurveyObject& o) { o.shot(1).shotnote = "vhod\r2"; }},
    };
    // Copied into a list with std::string names, because the names of the cell changes are put
    // together at run time and a const char* into them would not outlive the loop.
    std::vector<std::pair<std::string, Change>> all(changes.begin(), changes.end());
    // The index f is captured by value, since the functions run after this loop has ended; a
    // reference would point to a variable that is gone.
    for (int f = 1; f <= kRawShotFields; ++f)
        all.emplace_back("cell " + std::to_string(f), [f](SurveyObject& o) { RawShotField(o.shot(2), f) += "9"; });
    SurveyObject same = base;
    const std::string file = WriteProjectText(same);
    const std::vector<std::string> record = Record(same);
    for (const auto& [what, change] : all) {
        SurveyObject o = base;
        change(o);
        // Taken before the object is written: WriteProjectText stores the shortened room list into
        // o, and the record has to show the filed form without that help.
        const std::vector<std::string> changed = Record(o);
        EXPECT_EQ(WriteProjectText(o) != file, changed != record) << what;
    }
    // Every value of the record stands in the file.
    for (int v = 0; v < kObjectValues; ++v) {
        const std::string t = ObjectValueText(same, static_cast<ObjectValue>(v));
        // A comment of several lines does not stand in the file in one piece, as each line has its
        // own "* " in front. So each line is looked for by itself, converted to the code page of
        // the file.
        for (const std::string& line : text::SplitLines(t))
            EXPECT_THAT(file, HasSubstr(text::Utf8ToCp1250(line))) << v;
    }
}

} // namespace
} // namespace vl::files

namespace vl::files {
namespace {

// The sample cave is written in the layout of the writer: reading it and writing it again gives
// the same bytes.
TEST(ProjectRoundTrip, SampleFileIsRewrittenByteForByte) {
    std::string bytes;
    {
        // Opened as binary, because text mode on Windows would turn CR LF into LF and the
        // comparison byte for byte would fail. The macro has to be a string literal for the path
        // to be joined to it.
        std::FILE* f = std::fopen(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx", "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    SurveyObject o;
    ASSERT_TRUE(ReadProjectText(bytes, o).ok);
    EXPECT_EQ(o.objectname, "Jama pod Škrbino");
    EXPECT_EQ(o.shotcount(), 12);
    EXPECT_EQ(WriteProjectText(o), bytes);
}

} // namespace
} // namespace vl::files

namespace vl::files {
namespace {

// Random damage to a good file: the reader either reads it or refuses it, never more shots than the
// file has lines for.
TEST(ProjectReader, DamagedFilesNeverCrash) {
    SurveyObject src;
    src.objectname = "Jama";
    src.objectid = "ABCDE";
    src.objectcomment = "a\r\nb";
    src.ukrep = "{A×B|B×C}";
    src.SetShotCount(30);
    for (int k = 1; k <= 30; ++k) {
        src.shot(k).shotfrom = "A" + std::to_string(k);
        src.shot(k).shotto = "A" + std::to_string(k + 1);
        src.shot(k).shotlength = "1.5";
        src.shot(k).shotswitches = EmptySwitchRecord();
    }
    const std::string good = WriteProjectText(src);
    std::mt19937 g(4242);
    // Bytes that mean something to the reader, so that damage hits its decisions more often than
    // random bytes would. The list is built from single characters and has no closing zero, so
    // sizeof gives 11 and the '\0' in it is an entry of its own.
    const char specials[] = {'\r', '\n', '_', '#', '&', '*', '!', 'C', '\xDF', '\0', '9'};
    int read = 0, refused = 0;
    for (int round = 0; round < 1000; ++round) {
        std::string bytes = good;
        int edits = 1 + static_cast<int>(g() % 6);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = g() % bytes.size();
            switch (g() % 3) {
            case 0:
                bytes[at] = specials[g() % sizeof specials];
                break;
            case 1:
                bytes.insert(at, 1, specials[g() % sizeof specials]);
                break;
            default:
                // Removes 1 to 40 bytes; erase stops at the end of the string when fewer are left.
                bytes.erase(at, 1 + g() % 40);
                break;
            }
            // The next edit takes a remainder by the size, which must not be 0, so an emptied text
            // is replaced by one byte.
            if (bytes.empty()) bytes = "=";
        }
        SurveyObject o;
        ProjectReadInfo info = ReadProjectText(bytes, o);
        (info.ok ? read : refused)++;
        if (info.ok) {
            // A loose upper bound: each shot needs a line of its own, so a damaged count can never
            // give more shots than there are lines.
            EXPECT_LE(static_cast<std::size_t>(o.shotcount()), text::SplitLines(bytes).size());
        }
    }
    // Both outcomes must occur, otherwise the damage would be too light or too heavy to test
    // anything but one path.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

// The reader decodes a shot line's cells in one pass; it files each as the rules of names, notes and
// measured cells file the decoded text: random cells of the code page's bytes (blanks, no-break
// spaces, line feeds, commas and letters among them) read as those rules give them.
TEST(ProjectReader, ShotCellsReadAsTheRulesOfTheirKindFileTheDecodedText) {
    std::mt19937 random(131);
    // The literal has 29 bytes, so a length of 30 takes in its closing zero and a zero byte is
    // drawn as well. "_" and CR are absent on purpose: a "_" would add a cell, and a CR before a
    // LF would end the line. 0x96 and 0x97 are dashes in the code page, and 0x81 has no character
    // assigned.
    const std::string alphabet = std::string(" \xA0\n,.-0123456789abT\x8A\x9A\xC8\xE8\x8E\x9E\x96\x97\x81\xFF", 30);
    auto cell = [&] {
        std::string c;
        const int n = static_cast<int>(random() % 7);
        for (int i = 0; i < n; ++i) c.push_back(alphabet[random() % alphabet.size()]);
        return c;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> cells;
        for (int k = 0; k < 14; ++k) cells.push_back(cell());
        // The shot line follows the header directly, without a title or a switch line, as the
        // reader needs neither.
        std::string f = "= Jama\r\n\xB0 1 &KODAA\r\n\xA7 \r\n@x \r\n@y \r\n@z \r\n* \r\n#   ";
        for (const std::string& c : cells) f += "_" + c;
        f += "\r\n";
        SurveyObject o;
        ASSERT_TRUE(ReadProjectText(f, o).ok);
        const Shot& s = o.shot(1);
        // Repeats the decoding in two separate steps, code page to UTF-8 and then special blanks
        // and signs to plain ones, before the filing rule is applied. The reader's single pass has
        // to give the same result.
        auto decoded = [&](int k) { return text::PlainSpacesAndSigns(text::Cp1250ToUtf8(cells[static_cast<std::size_t>(k)])); };
        EXPECT_EQ(s.shotfrom, StationNameAsFiled(decoded(0)));
        EXPECT_EQ(s.shotto, StationNameAsFiled(decoded(1)));
        // Fields count from 1 and the cells from 0, so field 3, the length, is cells[2]. The note
        // is the fourteenth cell, at index 13.
        for (int k = 3; k <= kRawShotFields; ++k) EXPECT_EQ(RawShotField(s, k), ShotNumberCellAsFiled(decoded(k - 1)));
        EXPECT_EQ(s.shotnote, ShotNoteAsFiled(decoded(13)));
    }
}

} // namespace
} // namespace vl::files
