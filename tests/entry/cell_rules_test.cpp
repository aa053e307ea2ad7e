#include <gtest/gtest.h>

#include "entry/cell_rules.h"
#include "entry/numbering.h"
#include "entry/shot_fields.h"
#include "entry/shot_grid.h"
#include "core/text/codepage.h"
#include "support/utf8_sequences.h"

namespace vl::entry {
namespace {

TEST(CellRules, LeavingACellNormalisesIt) {
    struct Case {
        int field;
        const char* text;
        const char* from;
        const char* result;
        bool beep;
    } cases[] = {
        {kAzimuth, "-90", "", "270", true},
        {kAzimuth, "360", "", "0", true},
        {kAzimuth, "725", "", "5", true},
        {kAzimuth, "-0.5", "", "359.5", true},
        {kAzimuth, "360.5", "", ".5", true},
        {kAzimuth, "370,5", "", "10.5", true},
        {kAzimuth, "45,5", "", "45.5", false},
        {kAzimuth, "abc", "", "abc", false},
        {kAzimuth, "400", "", "40", true},
        {kAzimuth, " 12 ", "", "12", false},
        {kFrom, "*A1", "", "A1", true},
        {kFrom, "**A1", "", "*A1", true},
        {kFrom, " 1,2 ", "", "1.2", false},
        {kTo, "*", "12", "*12", true},
        {kTo, "*", "  ", "", true},
        {kTo, "*x", "12", "*x", false},
        {kNote, " a, b ", "", " a, b ", false},
        {kSwitches, " x, y ", "", " x, y ", false},
        {kLength, "abc", "", "abc", false},
        // A list of numbers pasted whole is the first of them, which the computation reads.
        {kLength, "10.500,45.000,-5.250", "", "10.5", false},
        {kAzimuth, "400.5,10", "", "40.5", true},
        {kInclination, " -12,5;3 ", "", "-12.5", false},
        {kLeft1, "1,5;2,5", "", "1.5", false},
        {kDown2, " 1,5 ", "", "1.5", false},
    };
    for (const auto& c : cases) {
        LeaveResult r = ApplyLeaveRules(c.field, c.text, c.from);
        EXPECT_EQ(r.text, c.result) << c.field << " '" << c.text << "'";
        EXPECT_EQ(r.beep, c.beep) << c.field << " '" << c.text << "'";
    }
}

TEST(CellRules, HugeAzimuthIsReducedAtOnce) {
    LeaveResult r = ApplyLeaveRules(kAzimuth, "1e300", "");
    EXPECT_TRUE(r.beep);
    double v = NumVal(r.text);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 360);
    r = ApplyLeaveRules(kAzimuth, "-123456789012345678901234567890", "");
    v = NumVal(r.text);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 360);
    r = ApplyLeaveRules(kAzimuth, "-1e-20", "");
    EXPECT_EQ(r.text, "0");
}

TEST(CellRules, AcceptedCharacters) {
    EXPECT_EQ(FilterAccepted("a@b_c[d]e\\f|g~h\ti\"j"), "abcdefghij");
    EXPECT_EQ(FilterAccepted("ŠčĐćžÄöüß ,.;:+-*/<>!#$%&()=?'"), "ŠčĐćžÄöüß ,.;:+-*/<>!#$%&()=?'");
    EXPECT_FALSE(IsAcceptedChar(U'"'));
    EXPECT_FALSE(IsAcceptedChar(U'é'));
    EXPECT_TRUE(IsAcceptedChar(U'Ž'));
}

// A cell's filter and the case folding read characters by the one well-formed rule: a byte that is no
// UTF-8 is one of its own (the filter takes none, the folding keeps it), so neither eats a letter that
// follows it nor makes a character of bytes that are none; a well-formed character is one character.
TEST(CellRules, BytesThatAreNoUtf8AreOneByteEach) {
    for (const auto& c : vl::testing::Utf8EdgeSequences()) {
        SCOPED_TRACE(c.what);
        const std::string text = "Ab" + c.bytes + "Cd";
        EXPECT_EQ(FilterAccepted(text), "AbCd");
        EXPECT_EQ(FoldCase(text), "ab" + c.bytes + "cd");
        EXPECT_EQ(FoldCase(c.bytes + "\xC4\x8C"), c.bytes + "\xC4\x8D"); // "Č" after it folds to "č"
    }
}

// The edit box filled with a cell's text, then edited step by step as a line edit reports it (the
// box's text and the caret after each edit): the cell's text after every step.
TEST(CellRules, TheEditBoxGivesItsCellWhatWasTypedFilteredAndKeepsTheRest) {
    const std::string note = "kapnik — „velik“ 5€ @ [x] é"; // 27 characters
    struct Step {
        const char* box;
        std::size_t caret;
        const char* cell;
    };
    struct Case {
        const char* name;
        std::string filled;
        std::vector<Step> steps;
    } cases[] = {
        {"nothing typed", note, {}},
        {"a word typed at the end, a refused character with it", note,
         {{"kapnik — „velik“ 5€ @ [x] é ", 28, "kapnik — „velik“ 5€ @ [x] é "},
          {"kapnik — „velik“ 5€ @ [x] é b", 29, "kapnik — „velik“ 5€ @ [x] é b"},
          {"kapnik — „velik“ 5€ @ [x] é b@", 30, "kapnik — „velik“ 5€ @ [x] é b"},
          {"kapnik — „velik“ 5€ @ [x] é b@€", 31, "kapnik — „velik“ 5€ @ [x] é b"},
          {"kapnik — „velik“ 5€ @ [x] é b@€2", 32, "kapnik — „velik“ 5€ @ [x] é b2"}}},
        {"typed in the middle", note,
         {{"kapnikX — „velik“ 5€ @ [x] é", 7, "kapnikX — „velik“ 5€ @ [x] é"},
          {"kapnikX] — „velik“ 5€ @ [x] é", 8, "kapnikX — „velik“ 5€ @ [x] é"}}},
        {"one character the cell held deleted, the others kept", note,
         {{"kapnik — „velik“ 5€ @ [x] ", 26, "kapnik — „velik“ 5€ @ [x] "},
          {"kapnik — „velik“ 5 @ [x] ", 18, "kapnik — „velik“ 5 @ [x] "}}},
        {"a selection pasted over", note,
         {{"kapnik — „jama‐2“ 5€ @ [x] é", 16, "kapnik — „jama-2“ 5€ @ [x] é"}}},
        {"everything typed over", note, {{"x@y", 3, "xy"}}},
        {"typed over, then undone", note, {{"x", 1, "x"}, {note.c_str(), 3, note.c_str()}}},
        {"typed and deleted again", note,
         {{"kapnik — „velik“ 5€ @ [x] é@", 28, "kapnik — „velik“ 5€ @ [x] é"},
          {note.c_str(), 27, note.c_str()}}},
        // Before an "é" the cell held, an "é" typed (refused), then an "x": deleting the typed "é"
        // keeps the held one, deleting the held one keeps nothing of both (the caret tells them apart).
        {"the typed one of two equal neighbours deleted", "é",
         {{"éé", 1, "é"}, {"ééx", 3, "éx"}, {"éx", 0, "éx"}}},
        {"the held one of two equal neighbours deleted", "é", {{"éé", 1, "é"}, {"ééx", 3, "éx"}, {"éx", 1, "x"}}},
        // Back to the text it was filled with, the box gives the cell what it held.
        {"the held one deleted, back to the text filled", "é", {{"éé", 1, "é"}, {"é", 1, "é"}}},
        {"a minus sign and a no-break space typed", "a",
         {{"a\u2212", 2, "a-"}, {"a\u2212\u00A0", 3, "a- "}, {"a\u2212\u00A01", 4, "a- 1"}}},
        {"an empty cell", "", {{"„", 1, ""}, {"„5", 2, "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBoxText box;
        box.Fill(c.filled);
        EXPECT_FALSE(box.edited());
        EXPECT_EQ(box.CellText(), c.filled);
        for (const Step& s : c.steps) {
            box.Edit(s.box, s.caret);
            EXPECT_EQ(box.text(), s.box);
            EXPECT_EQ(box.CellText(), s.cell) << "after " << s.box;
        }
        EXPECT_EQ(box.edited(), !c.steps.empty());
        // Filled again, nothing is typed: the new text is the cell's whole.
        box.Fill("Pé1");
        EXPECT_FALSE(box.edited());
        EXPECT_EQ(box.CellText(), "Pé1");
    }
}

TEST(CellRules, HeaderBoxes) {
    EXPECT_EQ(ValidateFixt("  A1 "), "A1");
    EXPECT_EQ(ValidateFixt(" A 1 "), "A 1");
    // A "_" is the blank the project file holds in station names.
    EXPECT_EQ(ValidateFixt(" a_1_ "), "a 1");
    EXPECT_EQ(ValidateCoordinate("123,45"), "123.45");
    // A link string is kept exactly as typed, comma included.
    EXPECT_EQ(ValidateCoordinate("@/QWXYZ/1,2"), "@/QWXYZ/1,2");
    // ... but for its station's "_", which the station's name holds as a blank.
    EXPECT_EQ(ValidateCoordinate("@/QWXYZ/a_1,2"), "@/QWXYZ/a 1,2");
    EXPECT_EQ(ValidateCoordinate("@/QWXYZ/a_1/2"), "@/QWXYZ/a_1/2"); // not a link string
    // The value as the project file gives it back: trimmed, so a link typed with a blank in front is a
    // link, and its station without blanks or "_" at the ends.
    EXPECT_EQ(ValidateCoordinate(" @/QWXYZ/_b_ "), "@/QWXYZ/b");
    EXPECT_EQ(ValidateCoordinate(" 12,5 "), "12.5");
    EXPECT_EQ(ValidateFixt("_"), "");
    EXPECT_EQ(ValidateFixt("b_ "), "b");
    EXPECT_EQ(ValidateDeclination("2,5"), "2.5");
    // A list of numbers pasted whole is its first number; a link string keeps its commas.
    EXPECT_EQ(ValidateCoordinate("405193.500,123865.870"), "405193.5");
    EXPECT_EQ(ValidateCoordinate(" 405 193,500;123865 "), "405193.5");
    EXPECT_EQ(ValidateCoordinate("@/QWXYZ/1,2,3"), "@/QWXYZ/1,2,3");
    EXPECT_EQ(ValidateDeclination("2,5,1"), "2.5");
}

TEST(Numbering, NextStationAndRowFromAbove) {
    struct Case {
        const char* above;
        const char* from;
        const char* to;
        bool applies;
        const char* newFrom;
        const char* newTo;
    } cases[] = {
        {"6", "", "", true, "6", "7"},        {"12.5", "", "", true, "12.5", "13.5"},
        {"-3", "", "", true, "-3", "-2"},     {"12a", "", "", true, "12a", "13"},
        {"A1", "", "", true, "A1", "A2"},     {"b9", "", "", true, "b9", "b:"},
        {"AZ", "", "old", true, "AZ", "old"}, {"6", "6", "99", true, "6", "7"},
        {"6", "5", "", false, "5", ""},       {"", "", "", false, "", ""},
        {"a1", "A1", "", false, "A1", ""},    {"Ač", "", "", true, "Ač", "Aé"},
        // A number too large to be held has no next name (read as 0 its last digit would count on).
        {"1e999", "", "old", true, "1e999", "old"}, {"-1E400", "", "", true, "-1E400", ""},
        // A name is no typed number: a blank inside ends the number it begins with.
        {"1 2", "", "", true, "1 2", "2"},
    };
    for (const auto& c : cases) {
        std::string from = c.from, to = c.to;
        EXPECT_EQ(NumberFromAbove(c.above, from, to), c.applies) << c.above;
        EXPECT_EQ(from, c.newFrom) << c.above;
        EXPECT_EQ(to, c.newTo) << c.above;
    }
    bool ok = true;
    EXPECT_EQ(NextStationName("x\xC3\xBF", ok), ""); // ÿ has no successor in the code page
    EXPECT_FALSE(ok);
    // A row appended below a name of digits too many to be held keeps that name, and gets no 0 or 1.
    const std::string digits(400, '9');
    std::string from, to = "old";
    NumbersAfter(digits, from, to);
    EXPECT_EQ(from, digits);
    EXPECT_EQ(to, "old");
    EXPECT_TRUE(IsDigitsOnly("012"));
    EXPECT_FALSE(IsDigitsOnly("12a"));
    EXPECT_FALSE(IsDigitsOnly(""));
}

} // namespace
} // namespace vl::entry
