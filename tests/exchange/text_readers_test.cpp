// PocketTopo and Jama files.
#include <gtest/gtest.h>

#include <functional>

#include "core/files/project_format.h"
#include "core/text/codepage.h"
#include "exchange/bench_fixture.h"
#include "exchange/compass.h"
#include "exchange/delimited.h"
#include "exchange/import_text.h"
#include "exchange/survey_text_readers.h"
#include "support/utf8_sequences.h"

namespace vl::exchange {
namespace {

ImportedSurvey One(const ImportResult& r) {
    EXPECT_EQ(r.failure, ImportFailure::None);
    EXPECT_EQ(r.surveys.size(), 1u);
    return r.surveys.at(0);
}

// Everything an import gives, as one text: the failure, and every value of every survey and shot.
std::string Everything(const ImportResult& r) {
    std::string t = std::to_string(static_cast<int>(r.failure)) + "|" + r.message + "\n";
    for (const ImportedSurvey& s : r.surveys) {
        t += (s.name ? "=" + *s.name : "-") + "|" + s.comment + "|" + s.fixt + "|" + s.fixx + "|" + s.fixy + "|" +
             s.fixz + "|" + s.declination + "\n";
        for (const Shot& shot : s.shots) {
            for (int v = 0; v < files::kShotValues; ++v)
                t += files::ShotValueField(shot, static_cast<files::ShotValue>(v)) + "|";
            t += "\n";
        }
    }
    return t;
}

// An import takes a file as UTF-8 only when the whole file is well-formed UTF-8, with its byte-order
// mark or without; any other file, one whose bytes only look like UTF-8 included, is Windows-1250 all
// through: it imports as the same file written in UTF-8 from its Windows-1250 letters does. The file
// holds a "č" in UTF-8 too, so that only the sequence tells the two apart.
TEST(ImportCodePage, AFileIsUtf8OnlyWhereItIsWellFormed) {
    struct Reader {
        const char* what;
        std::function<ImportResult(std::string_view)> read;
        std::function<std::string(const std::string&)> file; // with `t` in its name, comment and a note
    };
    const std::vector<Reader> readers = {
        {"delimited",
         [](std::string_view b) { return ReadDelimited(b, 1); },
         [](const std::string& t) {
             return "@name=Jama " + t + "\r\n//opis " + t + "\r\nA\tB\t10\t0\t0\t\t\t\t\t\t\t\t\tkapniki " + t +
                    "x\r\n";
         }},
        {"Compass",
         [](std::string_view b) { return ReadCompass(b, 1); },
         [](const std::string& t) {
             return "cave\r\nSURVEY NAME: C" + t + "\r\nSURVEY DATE: 1 1 2000  COMMENT:opis " + t +
                    "\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 0  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
                    " FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT\r\n\r\n a b 10 45 -12 1 1 2 0 kapniki" +
                    t + "x\r\n\f\r\n";
         }},
    };
    const std::string bom = "\xEF\xBB\xBF";
    for (const Reader& reader : readers) {
        for (const auto& c : vl::testing::Utf8EdgeSequences()) {
            SCOPED_TRACE(std::string(reader.what) + ": " + c.what);
            const std::string body = reader.file("\xC4\x8D" + c.bytes);
            EXPECT_EQ(IsValidUtf8(body), c.wellFormed);
            const ImportResult plain = reader.read(body);
            ASSERT_EQ(plain.failure, ImportFailure::None);
            ASSERT_EQ(plain.surveys.size(), 1u);
            ASSERT_EQ(plain.surveys[0].shots.size(), 1u);
            EXPECT_EQ(Everything(reader.read(bom + body)), Everything(plain));
            const std::string& note = plain.surveys[0].shots[0].shotnote;
            if (c.wellFormed)
                EXPECT_NE(note.find("\xC4\x8D" + c.bytes + "x"), std::string::npos) << note;
            else
                EXPECT_EQ(Everything(plain), Everything(reader.read(bom + text::Cp1250ToUtf8(body))));
            EXPECT_TRUE(text::IsWellFormedUtf8(Everything(plain))) << Everything(plain);
        }
    }
}

TEST(PocketTopo, LegsSplaysRepeatsAndNotes) {
    const ImportResult r = ReadPocketTopo(
        "  Survey A (2009-03-01)  \r\n"
        "1.0 2.5 100.0 -3.0\r\n"                  // a splay first: its station is the fixed one
        "1.0 1.1 5.20 123.4 -5.0 \"squeeze\"\r\n"
        "1.0 1.1 5.20 123.4 -5.0\r\n"             // measured again: dropped
        "1.0 1.1 5.20 123.4 -5.0\r\n"
        "1.1 1.0 5.20 303.4 5.0\r\n"              // backwards: stored
        "A1 A2 5 10 0\r\n"                        // names not numeric: ignored
        "1.0 1.1 5.2 123.4 -5.0 \"ab\r\n"         // no closing quote
        "1.1 1.2 3.0 10 2 \"a\" \r\n"             // one letter, a blank after the quote
        "1.1 1.3 3.0 10 2 \"a\"\r\n"              // one letter, quote last: no note
        "1.0 2.5 100 -3 7\r\n"                    // numeric fifth field: a leg
        "503.0\t\t301.86\t2.25\t1.800\t>\r\n");  // tab-separated: one field
    const ImportedSurvey s = One(r);
    EXPECT_EQ(*s.name, "Survey A ");
    EXPECT_EQ(s.comment, "Survey A (2009-03-01)");
    EXPECT_EQ(s.fixt, "1.0");
    EXPECT_EQ(s.fixx, "0");
    ASSERT_EQ(s.shots.size(), 7u);
    EXPECT_EQ(s.shots[0].shotto, "*1.0");
    EXPECT_EQ(s.shots[0].shotlength, " 2.5");
    EXPECT_EQ(s.shots[0].shotazimuth, " 100");
    EXPECT_EQ(s.shots[0].shotinclination, "-3");
    EXPECT_EQ(s.shots[1].shotnote, "squeeze");
    EXPECT_EQ(s.shots[1].shotlength, " 5.2");
    EXPECT_EQ(s.shots[2].shotfrom, "1.1");
    EXPECT_EQ(s.shots[3].shotnote, "");
    EXPECT_EQ(s.shots[4].shotnote, "a");
    EXPECT_EQ(s.shots[5].shotnote, "");
    EXPECT_EQ(s.shots[6].shotto, "2.5");
    EXPECT_EQ(s.shots[6].shotinclination, " 7");
}

// The export Therion keeps sets its fields apart by tabs, which this layout does not read: no shot is
// read, so nothing is loaded and the first line that holds a shot is named (it loaded as an empty
// object "FIX" without a word).
TEST(PocketTopo, TherionDemoIsAnotherLayout) {
    VL_REQUIRE_PEER_DATA();
    const auto bytes = files::ReadWholeFile((vl::testing::PeerData() / "pockettopo" / "Demo.txt").string());
    ASSERT_TRUE(bytes);
    const ImportResult r = ReadPocketTopo(*bytes);
    EXPECT_EQ(r.failure, ImportFailure::NoShot);
    EXPECT_EQ(r.line, 2u);
    EXPECT_EQ(r.text, "503.0\t600123.000\t200456.000\t777.770");
    EXPECT_TRUE(r.surveys.empty());
}

TEST(PocketTopo, EmptyOrBlankFirstLine) {
    EXPECT_FALSE(One(ReadPocketTopo("")).name);
    const ImportedSurvey s = One(ReadPocketTopo("   \r\n1 2 3 4 5\r\n"));
    EXPECT_FALSE(s.name);
    EXPECT_TRUE(s.shots.empty());
}

TEST(Jama, HeaderFixedStationAndShots) {
    const ImportedSurvey s = One(ReadJama(" Jama \r\nfirst\r\n\xD8\r\nsecond\r\n \xD8 \r\n"
                                           "2 10.5 -5 120 1 0\r\n1 540.5 510.25 620 0 0\r\n"
                                           "007 1 2 3 -3 0\r\n5 10 0 90 X 0\r\n9 1 2 3 4\r\n"
                                           "\x1A\r\n8 1 1 1 1 1\r\n"));
    EXPECT_EQ(*s.name, "Jama");
    EXPECT_EQ(s.comment, "first\r\nsecond\r\n");
    ASSERT_EQ(s.shots.size(), 2u);
    EXPECT_EQ(s.shots[0].shotfrom, "1");
    EXPECT_EQ(s.shots[0].shotto, "2");
    EXPECT_EQ(s.shots[0].shotlength, " 10.5");
    EXPECT_EQ(s.shots[0].shotinclination, "-5");
    EXPECT_EQ(s.shots[0].shotazimuth, " 120");
    EXPECT_EQ(s.shots[1].shotfrom, "3");
    EXPECT_EQ(s.shots[1].shotto, "7");
    // The later fixed-station line wins ("X" reads as 0).
    EXPECT_EQ(s.fixt, "5");
    EXPECT_EQ(s.fixx, " 10");
    EXPECT_EQ(s.fixz, " 0");
    EXPECT_EQ(s.fixy, " 90");
}

TEST(Jama, HeaderWithoutSecondSeparator) {
    const ImportedSurvey s = One(ReadJama("N\r\na\r\n\xD8\r\nb\r\nlast 1 2 3 4 5\r\n"));
    EXPECT_EQ(s.comment, "a\r\nb\r\n");
    EXPECT_TRUE(s.shots.empty());
    EXPECT_TRUE(s.fixt.empty());
    // Beyond 255 header lines the data begins.
    std::string big = "N\r\n";
    for (int i = 0; i < 255; ++i) big += "c\r\n";
    big += "2 1 0 0 1 0\r\n";
    EXPECT_EQ(One(ReadJama(big)).shots.size(), 1u);
    EXPECT_EQ(*One(ReadJama("only\nline\n")).name, "only");
}

} // namespace
} // namespace vl::exchange
