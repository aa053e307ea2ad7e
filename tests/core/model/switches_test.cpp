/*
 * Checks how a shot's display switches pass between three forms: the text a user types, a record
 * holding one byte per position, and the line that carries the record in a project file. Text goes
 * through ParseSwitchText to a record and DecodeSwitchRecord turns it back; EncodeSwitchLine and
 * DecodeSwitchLine do the same between record and file line. Byte 255 means "not set" throughout,
 * so values run from 0 to 254. Value 13 needs care on the way to a file because it is also the
 * carriage return, and the encoder moves it into a marker behind the record.
 */
#include "core/model/switches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/text/codepage.h"
#include "core/workspace.h"

using namespace vl;

namespace {

// A record with the given positions set and 255 elsewhere.
std::string Record(const std::map<int, int>& set) {
    std::string r = EmptySwitchRecord();
    // Positions count from 1, as in the expected tables, hence the shift by one. The index is
    // unchecked, so keep positions within 1 to 23. Values above 127 are stored as the same byte
    // whatever the sign of char.
    for (auto [p, v] : set) r[static_cast<std::size_t>(p - 1)] = static_cast<char>(v);
    return r;
}

// One accepted token is enough to set position 1, while a refused one leaves the whole record
// unset. Blanks are dropped even inside a word, but a tab is not, and case matters. Sizes round
// halves to the even number (2.5 gives 2, 3.5 gives 4), and reading stops at the first character
// that is no part of a number: "12abc" gives 12, "1,5" gives 1, and "abc" or nothing gives 0. 255
// is refused because it would mean "not set".
TEST(ParseSwitchText, CasesOfTheTokenRules) {
    struct Case {
        const char* text;
        std::map<int, int> set;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {";;;", {}},
        {" ; ; ", {}},
        {"preklop=desno", {{3, 2}}},
        {"preklop=levo", {{3, 1}}},
        {"preklop=levo;nevidno", {{1, 1}, {2, 1}, {3, 1}}},
        {"nevidna", {{1, 1}, {2, 1}}},
        {"nevidno", {{1, 1}, {2, 1}}},
        {"barvavizure = rumena ; tiplinije=polna", {{1, 1}, {4, 14}, {5, 0}}},
        {"Barvavizure=modra", {}},
        {"barvavizure=Modra", {}},
        {"barvavizure=modra;barvavizure=rdeca", {{1, 1}, {4, 12}}},
        {"barvavizure=siva", {}},
        {"barvavizure=5", {}}, // digits are shown for palette colours without a word, never read
        {"nevidno=1", {}},
        {"preklop", {}},
        {"barvavizure=modra=rdeca", {}},
        {"velikosttocke1=0", {{1, 1}, {8, 0}}},
        {"velikosttocke1=255", {}},
        {"velikosttocke1=-3", {}},
        {"velikosttocke1=2.5", {{1, 1}, {8, 2}}},
        {"velikosttocke1=3.5", {{1, 1}, {8, 4}}},
        {"velikosttocke1=0.4", {{1, 1}, {8, 0}}},
        {"velikosttocke1=12abc", {{1, 1}, {8, 12}}},
        {"velikosttocke1=abc", {{1, 1}, {8, 0}}},
        {"velikosttocke1=", {{1, 1}, {8, 0}}},
        {"velikosttocke1=1,5", {{1, 1}, {8, 1}}},
        {"velikosttocke1=254", {{1, 1}, {8, 254}}},
        {"velikosttocke1=1e400", {}}, // too large to be held at all
        {"velikostoznake1=0", {{1, 1}, {14, 0}}},
        {"nevidno\t", {}},
        {"ne vidno", {{1, 1}, {2, 1}}},
        {"barvaprostora=vijolicna", {{1, 1}, {19, 13}}},
        {"velikostoznake2=13", {{1, 1}, {17, 13}}},
        {"prerez=romboid;gordol=normale;oznaka1=opombaglobina;oznaka2=globina",
         {{1, 1}, {20, 2}, {21, 2}, {22, 3}, {23, 2}}},
        {"tiplinije=pikasto-crtkana;linijavedno;tocka1vedno;tocka2vedno;oznaka1vedno;oznaka2vedno",
         {{1, 1}, {5, 3}, {6, 1}, {9, 1}, {12, 1}, {15, 1}, {18, 1}}},
        {"xyz;barvatocke2=bela;", {{1, 1}, {10, 15}}},
        {"oznaka1=Opomba", {}},
        {"barvavizure=crna", {{1, 1}, {4, 0}}},
    };
    for (const auto& c : cases) {
        const std::string r = ParseSwitchText(c.text);
        // The literal 23 pins the length on its own: Record is built from EmptySwitchRecord, so
        // the comparison below would still hold if both changed length together.
        EXPECT_EQ(r.size(), 23u) << c.text;
        EXPECT_EQ(r, Record(c.set)) << '"' << c.text << '"';
    }
}

// The object is chosen by currentobject, the shot by its index, which counts from 1.
TEST(ParseSwitchText, StoresIntoTheShotOfTheCurrentObject) {
    Workspace ws;
    ws.store.ResizeObjectArrays(256, 2, "Preserve");
    ws.store.object(2).SetShotCount(3);
    ws.store.currentobject = 2;
    ws.store.object(2).shot(2).shotswitches = Record({{1, 1}, {4, 9}, {7, 12}, {19, 14}});
    ParseSwitchText(ws, 2, "prerez=romboid");
    // The new text replaces the old record instead of adding to it: positions 4, 7 and 19 are back
    // at "not set".
    EXPECT_EQ(ws.store.object(2).shot(2).shotswitches, Record({{1, 1}, {20, 2}}));
    // Shots or objects outside the store are left alone.
    ParseSwitchText(ws, 4, "nevidno");
    ParseSwitchText(ws, 0, "nevidno");
    // An index past the end must not make the shot array grow.
    EXPECT_EQ(ws.store.object(2).shotcount(), 3);
    ws.store.currentobject = 0;
    ParseSwitchText(ws, 1, "nevidno");
    // Shot 1 exists in object 2, so an empty record here shows that with no current object the
    // text was not stored in that one either.
    EXPECT_TRUE(ws.store.object(2).shot(1).shotswitches.empty());
}

// Values without a word are skipped, except palette colours up to 15, which appear as digits (5
// gives "barvavizure=5"). With position 1 unset, "nevidno" is left out though position 2 is 1,
// while "preklop" still appears. A record of 20 positions gives nothing, one of 21 is read as far
// as it goes, and whatever follows position 23 is ignored.
TEST(DecodeSwitchRecord, CasesOfTheDecoder) {
    struct Case {
        std::string record;
        const char* text;
    } cases[] = {
        {EmptySwitchRecord(), ""},
        {Record({{1, 1}, {2, 1}, {3, 2}, {4, 12}, {8, 10}}),
         "nevidno; preklop=desno; barvavizure=rdeca; velikosttocke1=10; "},
        {Record({{2, 1}, {3, 1}}), "preklop=levo; "},
        {Record({{1, 7}, {22, 3}}), "oznaka1=opombaglobina; "},
        {Record({{1, 1}, {4, 5}}), "barvavizure=5; "},
        {Record({{1, 1}, {19, 11}}), "barvaprostora=11; "},
        {Record({{1, 1}, {4, 16}}), ""},
        {Record({{1, 1}, {4, 0}}), "barvavizure=crna; "},
        {Record({{1, 1}, {8, 0}}), "velikosttocke1=0; "},
        {Record({{1, 1}, {14, 254}}), "velikostoznake1=254; "},
        {Record({{1, 1}, {2, 0}, {5, 1}, {20, 3}}), ""},
        {Record({{1, 1}, {4, 13}, {17, 13}}), "barvavizure=vijolicna; velikostoznake2=13; "},
        {std::string(20, '\x01'), ""},
        {"", ""},
        {Record({{1, 1}, {21, 1}, {22, 1}}).substr(0, 21), "gordol=striktno; "},
        {Record({{1, 1}, {2, 1}}) + "tail", "nevidno; "},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeSwitchRecord(c.record), c.text);
}

// Every single token the text can carry, with every value it takes.
std::vector<std::string> AllTokens() {
    // Keep to the spelling the decoder writes: the alias "nevidna" would come back as "nevidno"
    // and fail the round trip below.
    std::vector<std::string> t = {"nevidno",
                                  "linijavedno",
                                  "tocka1vedno",
                                  "tocka2vedno",
                                  "oznaka1vedno",
                                  "oznaka2vedno",
                                  "preklop=levo",
                                  "preklop=desno",
                                  "tiplinije=polna",
                                  "tiplinije=crtkana",
                                  "tiplinije=pikasto-crtkana",
                                  "prerez=pravokotnik",
                                  "prerez=romboid",
                                  "gordol=striktno",
                                  "gordol=normale"};
    for (const char* k : {"oznaka1", "oznaka2"})
        for (const char* w : {"opomba", "globina", "opombaglobina"}) t.push_back(std::string(k) + "=" + w);
    for (const char* k :
         {"barvavizure", "barvatocke1", "barvatocke2", "barvaoznake1", "barvaoznake2", "barvaprostora"})
        for (const char* w : {"crna", "modra", "zelena", "rdeca", "vijolicna", "rumena", "bela"})
            t.push_back(std::string(k) + "=" + w);
    // Stops at 254, since 255 is the "not set" byte and the parser refuses it.
    for (const char* k : {"velikosttocke1", "velikosttocke2", "velikostoznake1", "velikostoznake2"})
        for (int v = 0; v <= 254; ++v) t.push_back(std::string(k) + "=" + std::to_string(v));
    return t;
}

// Decoded text ends in "; ", so the second parse also shows that a trailing separator adds
// nothing.
TEST(SwitchText, EveryTokenSurvivesParseDecodeParse) {
    for (const std::string& token : AllTokens()) {
        const std::string record = ParseSwitchText(token);
        const std::string text = DecodeSwitchRecord(record);
        EXPECT_EQ(text, token + "; ") << token;
        EXPECT_EQ(ParseSwitchText(text), record) << token;
    }
}

TEST(SwitchText, AFullTextSurvivesInPositionOrder) {
    // One token for each position from 2 to 23, in that order; position 1 has no word of its own
    // and is set by the others.
    const std::string text =
        "nevidno; preklop=levo; barvavizure=modra; tiplinije=crtkana; linijavedno; "
        "barvatocke1=zelena; velikosttocke1=3; tocka1vedno; barvatocke2=rdeca; "
        "velikosttocke2=4; tocka2vedno; barvaoznake1=vijolicna; velikostoznake1=13; "
        "oznaka1vedno; barvaoznake2=rumena; velikostoznake2=8; oznaka2vedno; "
        "barvaprostora=bela; prerez=romboid; gordol=normale; oznaka1=opomba; oznaka2=globina; ";
    const std::string record = ParseSwitchText(text);
    EXPECT_EQ(DecodeSwitchRecord(record), text);
    // Later tokens win, whatever order they were typed in.
    EXPECT_EQ(DecodeSwitchRecord(ParseSwitchText("oznaka2=globina;nevidno;preklop=desno;preklop=levo")),
              "nevidno; preklop=levo; oznaka2=globina; ");
}

// The two directions are not quite mirror images: a palette colour without a word, such as 8, is
// shown as its number, yet a number such as "11" is not taken back as a colour. Out of range gives
// an empty word, an unknown word gives -1.
TEST(SwitchColours, OneTableBothWays) {
    EXPECT_EQ(SwitchColourWord(0), "crna");
    EXPECT_EQ(SwitchColourWord(13), "vijolicna");
    EXPECT_EQ(SwitchColourWord(8), "8");
    EXPECT_EQ(SwitchColourWord(16), "");
    EXPECT_EQ(SwitchColourWord(-1), "");
    EXPECT_EQ(SwitchColourCode("bela"), 15);
    EXPECT_EQ(SwitchColourCode("11"), -1);
    EXPECT_EQ(SwitchColourCode("siva"), -1);
}

TEST(PadSwitchRecord, PadsShortLeavesLong) {
    EXPECT_EQ(PadSwitchRecord(""), EmptySwitchRecord());
    EXPECT_EQ(PadSwitchRecord(std::string("\x01\x01", 2)), Record({{1, 1}, {2, 1}}));
    const std::string longer = EmptySwitchRecord() + "xyz";
    EXPECT_EQ(PadSwitchRecord(longer), longer);
    // Positions past the end of a short record read as "not set", and bytes come back unsigned, as
    // 255 and not -1.
    EXPECT_EQ(SwitchValue("", 4), 255);
    EXPECT_EQ(SwitchValue(Record({{4, 9}}), 4), 9);
}

// Writes the lines as the project file does (CR LF after each) and reads them back with the line reader.
std::vector<std::string> ThroughFile(const std::vector<std::string>& records) {
    std::string file;
    for (const auto& r : records) {
        const std::string line = EncodeSwitchLine(r);
        // A carriage return left in the line could be taken for part of the line ending.
        EXPECT_EQ(line.find('\r'), std::string::npos);
        file += line + "\r\n";
    }
    std::vector<std::string> back;
    for (const auto& line : vl::text::SplitLines(file)) back.push_back(DecodeSwitchLine(line));
    return back;
}

// All records go through one file, so a single line broken in two would shift every later record
// and fail the comparison. In the record with 13, 10, 13 the first two bytes would form a CR LF
// pair if written raw.
TEST(SwitchLine, EveryValueAtEveryPositionSurvivesAFile) {
    std::vector<std::string> records;
    for (int p = 1; p <= 23; ++p)
        for (int v = 0; v <= 254; ++v) records.push_back(Record({{p, v}}));
    // Several 13s in one record, a record of 13s only, and 10 next to 13.
    records.push_back(Record({{4, 13}, {8, 13}, {23, 13}}));
    records.push_back(std::string(23, '\r'));
    records.push_back(Record({{4, 13}, {5, 10}, {6, 13}}));
    records.push_back(std::string(23, '\n'));
    EXPECT_EQ(ThroughFile(records), records);
}

TEST(SwitchLine, RecordsWithoutThirteenTravelByteForByte) {
    // Short records are not padded, and zero bytes do not end a record. The last one has a tail
    // that resembles the marker but names no position, so it needs no rewriting.
    const std::vector<std::string> records = {
        "",
        EmptySwitchRecord(),
        Record({{1, 1}, {4, 10}}),
        std::string("\x01\x01", 2),
        EmptySwitchRecord() + "tail",
        std::string(23, '\0'),
        Record({{1, 1}, {4, 12}}) + "{13:}",
    };
    for (const auto& r : records) {
        EXPECT_EQ(EncodeSwitchLine(r), r);
        EXPECT_EQ(DecodeSwitchLine(r), r);
    }
    EXPECT_EQ(ThroughFile(records), records);
    // A value 10 alone stays inside its line.
    const std::string ten = Record({{1, 1}, {4, 10}});
    EXPECT_EQ(vl::text::SplitLines(EncodeSwitchLine(ten) + "\r\n").size(), 1u);
}

TEST(SwitchLine, EscapedFormReadsAsUnsetForOlderReaders) {
    const std::string line = EncodeSwitchLine(Record({{1, 1}, {4, 13}, {17, 13}}));
    // Each letter names a position, A for 1 up to W for 23: D is 4 and Q is 17. Those positions
    // are set to 255 in the record itself, and the marker follows directly behind position 23.
    EXPECT_EQ(line, Record({{1, 1}}) + "{13:DQ}");
    // An older reader keeps the whole line as the record; its 23 positions say "not set" there.
    EXPECT_EQ(DecodeSwitchRecord(line), "");
    // Short records are padded, a meaningless tail holding 13 is dropped.
    EXPECT_EQ(DecodeSwitchLine(EncodeSwitchLine(std::string("\x01\x01\x01\r", 4))),
              Record({{1, 1}, {2, 1}, {3, 1}, {4, 13}}));
    // The 13 lies beyond position 23, where no letter can name it, so the tail goes and no marker
    // is written.
    EXPECT_EQ(EncodeSwitchLine(EmptySwitchRecord() + "a\rb"), EmptySwitchRecord());
}

TEST(SwitchLine, OnlyAWellFormedMarkerIsRead) {
    const std::string base = Record({{1, 1}});
    // In turn: no letters, no closing brace, a letter repeated, letters out of order, X (24) past
    // the last position, a small letter, another number, a blank before the marker, a named
    // position already holding 9, and a record one position short, which puts the brace at
    // position 23.
    const std::string malformed[] = {
        base + "{13:}",
        base + "{13:D",
        base + "{13:DD}",
        base + "{13:QD}",
        base + "{13:X}",
        base + "{13:a}",
        base + "{14:D}",
        base + " {13:D}",
        Record({{1, 1}, {4, 9}}) + "{13:D}", // the named position is not "not set"
        base.substr(0, 22) + "{13:D}",
    };
    // A line that fails the rule comes back whole, tail included. The failure message cuts off the
    // first 23 bytes, so each entry must be at least that long.
    for (const auto& l : malformed) EXPECT_EQ(DecodeSwitchLine(l), l) << l.substr(23);
    EXPECT_EQ(DecodeSwitchLine(EmptySwitchRecord() + "{13:AW}"), Record({{1, 13}, {23, 13}}));
    // A record without 13 whose meaningless tail looks like the marker is written as its 23 positions.
    EXPECT_EQ(EncodeSwitchLine(base + "{13:D}"), base);
}

} // namespace
