// Names an export must keep apart: station names holding the delimited file's separator come back as
// themselves, the cells holding it written in a spreadsheet's quotes; where the blank separates the
// fields, a blank in a name is written "_", which comes back as the blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/survey.h"
#include "exchange/delimited.h"

namespace vl::exchange {
namespace {

// ---- delimited: names holding the separator ----

struct NameCase {
    const char* label;
    int entry; // the save dialog's entry
    std::string fixt;
    std::vector<std::pair<std::string, std::string>> shots; // from, to
    // What the shot line of the first shot begins with in the file.
    std::string firstCells;
};

// The fixed station and every shot's two stations of an object, as the program files them.
std::vector<std::string> Names(const std::string& fixt, const std::vector<std::pair<std::string, std::string>>& shots) {
    std::vector<std::string> names{StationNameAsFiled(fixt)};
    for (const auto& [from, to] : shots) {
        names.push_back(StationNameAsFiled(from));
        names.push_back(StationNameAsFiled(to));
    }
    return names;
}

class DelimitedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DelimitedNames, ComeBackAsThemselves) {
    const NameCase& c = GetParam();
    SurveyObject o;
    o.objectname = "Prva";
    o.fixt = c.fixt;
    for (const auto& [from, to] : c.shots) {
        Shot& s = o.shots.emplace_back();
        s.shotfrom = from;
        s.shotto = to;
        s.shotlength = "10";
    }
    const std::string file = WriteDelimited(o, DelimitedWriteSeparator(c.entry));
    const std::size_t header = file.find("T1");
    ASSERT_NE(header, std::string::npos);
    const std::size_t first = file.find("\r\n", header) + 2;
    EXPECT_EQ(file.substr(first, c.firstCells.size()), c.firstCells) << c.label;
    const ImportResult r = ReadDelimited(file, DelimitedReadEntry(c.entry));
    ASSERT_EQ(r.failure, ImportFailure::None) << c.label;
    std::vector<std::pair<std::string, std::string>> back;
    for (const Shot& s : r.surveys[0].shots) back.emplace_back(s.shotfrom, s.shotto);
    EXPECT_EQ(Names(r.surveys[0].fixt, back), Names(c.fixt, c.shots)) << c.label << "\n" << file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedNames,
    ::testing::Values(
        NameCase{"comma keeps K,1 and K.1 apart", 3, "", {{"A", "K,1"}, {"A", "K.1"}}, "A,\"K,1\",10,"},
        NameCase{"semicolon keeps K;1 and K:1 apart", 4, "", {{"K;1", "B"}, {"B", "K:1"}}, "\"K;1\";B;10;"},
        NameCase{"comma leaves K;1 and K:1 as they are", 3, "", {{"K;1", "K:1"}}, "K;1,K:1,10,"},
        NameCase{"the fixed station holding the separator", 3, "K,1", {{"K,1", "K.2"}, {"K.2", "K,3"}},
                 "\"K,1\",K.2,10,"},
        NameCase{"no separator in a name: as it stands", 3, "1", {{"1", "2"}, {"2", "3"}}, "1,2,10,"},
        // A blank becomes "_", which the reader takes back as a blank: A_1 and A 1 are one station
        // already.
        NameCase{"blank: the replacement comes back", 2, "A 1", {{"A 1", "A_1"}, {"A 1", "B 2"}}, "A_1 A_1 10 "},
        NameCase{"tab keeps a name holding a tab", 1, "A\t1", {{"A\t1", "A 1"}}, "\"A\t1\"\tA 1\t10\t"},
        NameCase{"a name holding the separator and quotes", 3, "", {{"\"K\",1", "K\"\"2"}},
                 "\"\"\"K\"\",1\",K\"\"2,10,"},
        NameCase{"a name in quotes holding the separator", 4, "", {{"\"K;1\"", "K"}}, "\"\"\"K;1\"\"\";K;10;"},
        NameCase{"many names, each its own",
                 3,
                 "",
                 {{"b,2", "a,1"}, {"a.1", "b.2"}, {"a,,1", "a..1"}, {"c", "c"}},
                 "\"b,2\",\"a,1\",10,"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DelimitedNames, FullSizeObject) {
    // 65,025 shots, each from a name holding the separator to the name with its replacement of old:
    // each comes back as itself through the comma and the semicolon entries.
    SurveyObject o;
    o.shots.reserve(kMaxShots + 1);
    for (int k = 1; k <= kMaxShots; ++k) {
        Shot& s = o.shots.emplace_back();
        s.shotfrom = "K," + std::to_string(k);
        s.shotto = "K." + std::to_string(k);
    }
    for (int entry : {3, 4}) {
        const ImportResult r = ReadDelimited(WriteDelimited(o, DelimitedWriteSeparator(entry)), DelimitedReadEntry(entry));
        ASSERT_EQ(r.failure, ImportFailure::None);
        ASSERT_EQ(r.surveys[0].shots.size(), static_cast<std::size_t>(kMaxShots));
        for (int k = 1; k <= kMaxShots; ++k) {
            const Shot& s = r.surveys[0].shots[static_cast<std::size_t>(k - 1)];
            if (s.shotfrom != o.shot(k).shotfrom || s.shotto != o.shot(k).shotto) {
                ADD_FAILURE() << "entry " << entry << ", shot " << k << ": " << s.shotfrom << " - " << s.shotto;
                break;
            }
        }
    }
}

} // namespace
} // namespace vl::exchange
