// Shot checks, the validation report and station numbering.

#include <gtest/gtest.h>

#include <cmath>

#include "compute_fixture.h"

namespace vl {
namespace {

using testing::ComputeFixture;
using testing::ShotRow;

// Checks which shots Compute accepts, what it reports through the prompter and how it numbers
// stations. Rows go in through ComputeFixture, Compute runs, and the tests read the status string,
// the station indices and the dialogs collected in f.prompter.shown. Two tables drive the
// single-shot checks and the numbering examples; separate tests cover the report's length,
// repeated runs, objects without a valid shot and a null prompter. ReferenceNumbers works out the
// numbering from the raw rows alone, as a second opinion on random objects.
struct CheckCase {
    const char* name;
    ShotRow row;
    std::vector<std::string> dims; // up1 .. right2, "" when missing
    std::vector<std::string> lines;
    char status;
};

class ComputeShotChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ComputeShotChecks, ReportLinesAndStatus) {
    const CheckCase& c = GetParam();
    ComputeFixture f;
    // Shot 1 is the bad one; shot 2 keeps the object computable so that the report shows once.
    f.SetShots({c.row, {"X", "Y", "1", "0", "0"}});
    // The dimensions lie in consecutive raw fields from 6 on, in the order up, down, left, right
    // for the first end and then the second. Two entries thus fill fields 6 and 7.
    for (std::size_t d = 0; d < c.dims.size(); ++d)
        RawShotField(f.shot(1), 6 + static_cast<int>(d)) = c.dims[d];
    // X belongs to shot 2, which is valid in each case, so the fixed station exists even when shot
    // 1 is refused.
    f.obj().fixt = "X";
    f.Compute();
    EXPECT_EQ(f.obj().shotstatus[0], c.status);
    std::string expected;
    // The lines are joined into one block, so the search below also checks that they follow one
    // another in this order.
    for (const auto& l : c.lines) expected += l + "\r\n";
    if (c.lines.empty()) {
        // shot 1 may still be unconnected; no validation line in any case
        for (const auto& m : f.Messages()) EXPECT_EQ(m.find("!!!"), std::string::npos) << m;
    } else {
        // ASSERT rather than EXPECT, because the next lines index shown[0].
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].title, "Jama - Pozor !");
        EXPECT_EQ(f.prompter.shown[0].buttons, kOkOnly);
        // The unconnected-shot line may stand in front; the problem lines follow it.
        EXPECT_NE(f.prompter.shown[0].text.find(expected), std::string::npos) << f.prompter.shown[0].text;
    }
}

// The angle limits are inclusive: 360 and -90 pass, 360.5 and -90.1 turn the status to '0'. A
// negative length or dimension is reported but the shot keeps '2', while a length that is too
// large costs it its validity. Missing names or lengths give '0' without a line, and text that is
// no number reads as 0. In the last case up is empty, down is negative, and left and right are too
// large; 1e13 can be held but is still beyond the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, ComputeShotChecks,
    ::testing::Values(
        CheckCase{"limits_pass", {"A", "B", "5", "360", "90"}, {}, {}, '2'},
        CheckCase{"limits_pass_negative", {"A", "B", "5", "-360", "-90"}, {}, {}, '2'},
        CheckCase{"azimuth_over",
                  {"A", "B", "5", "360.5", "0"},
                  {},
                  {"Smer vizure 1 je manjša od -360 ali večja od 360 !!!"},
                  '0'},
        CheckCase{"inclination_under",
                  {"A", "B", "5", "10", "-90.1"},
                  {"-1"},
                  {"Naklon vizure 1 je manjši od -90 ali večji od 90 !!!"},
                  '0'},
        CheckCase{"azimuth_and_up",
                  {"A", "B", "5", "400", "0"},
                  {"-1"},
                  {"Smer vizure 1 je manjša od -360 ali večja od 360 !!!",
                   "Gor v vizuri 1 ima negativno vrednost !!!"},
                  '0'},
        CheckCase{"negative_length_stays_valid",
                  {"A", "B", "-3", "10", "0"},
                  {},
                  {"Dolžina vizure 1 je negativna !!!"},
                  '2'},
        CheckCase{"same_station_only",
                  {"A", "A", "5", "10", "0"},
                  {"-1", "-1"},
                  {"Ista startna in tarčna točka v vizuri 1 !!!"},
                  '0'},
        CheckCase{
            "all_dimensions",
            {"A", "B", "5", "10", "0"},
            {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"},
            {"Gor v vizuri 1 ima negativno vrednost !!!", "Dol v vizuri 1 ima negativno vrednost !!!",
             "Levo v vizuri 1 ima negativno vrednost !!!", "Desno v vizuri 1 ima negativno vrednost !!!",
             "Gor' v vizuri 1 ima negativno vrednost !!!", "Dol' v vizuri 1 ima negativno vrednost !!!",
             "Levo' v vizuri 1 ima negativno vrednost !!!", "Desno' v vizuri 1 ima negativno vrednost !!!"},
            '2'},
        CheckCase{"empty_length_silent", {"A", "B", "", "10", "0"}, {}, {}, '0'},
        CheckCase{"empty_names_silent", {"", "", "5", "10", "0"}, {}, {}, '0'},
        CheckCase{"non_numeric_reads_zero", {"A", "B", "abc", "x", "?"}, {}, {}, '2'},
        CheckCase{"absurd_length_refused",
                  {"A", "B", "1E300", "10", "0"},
                  {},
                  {"Dolžina vizure 1 je prevelika !!!"},
                  '0'},
        // Numbers too large to be held lie beyond every limit: never a 0 that passes.
        CheckCase{"azimuth_too_large_to_hold",
                  {"A", "B", "5", "1e999", "0"},
                  {},
                  {"Smer vizure 1 je manjša od -360 ali večja od 360 !!!"},
                  '0'},
        CheckCase{"inclination_too_large_to_hold",
                  {"A", "B", "5", "10", "-1E400"},
                  {},
                  {"Naklon vizure 1 je manjši od -90 ali večji od 90 !!!"},
                  '0'},
        CheckCase{"length_too_large_to_hold",
                  {"A", "B", "1e999", "10", "0"},
                  {},
                  {"Dolžina vizure 1 je prevelika !!!"},
                  '0'},
        CheckCase{"negative_length_too_large_to_hold",
                  {"A", "B", "-1e999", "10", "0"},
                  {},
                  {"Dolžina vizure 1 je negativna !!!", "Dolžina vizure 1 je prevelika !!!"},
                  '0'},
        CheckCase{"dimension_too_large_to_hold",
                  {"A", "B", "5", "10", "0"},
                  {"", "-1e999", "1e999", "1e13"},
                  {"Dol v vizuri 1 ima negativno vrednost !!!", "Levo v vizuri 1 je prevelika !!!",
                   "Desno v vizuri 1 je prevelika !!!"},
                  '2'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComputeValidation, PlainLettersAtTheTimeOfTheReport) {
    ComputeFixture f;
    // Set before Compute, since the text is composed while the report is built; š and č then come
    // out as s and c.
    f.ws.letters = text::Letters::With(false);
    f.SetShots({{"A", "B", "5", "400", "0"}, {"B", "C", "1", "0", "0"}});
    f.Compute();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    // The whole text can be compared because shot 2 is the only valid shot and supplies the fixed
    // station itself, so no unconnected-shot line is added.
    EXPECT_EQ(f.prompter.shown[0].text, "Smer vizure 1 je manjsa od -360 ali vecja od 360 !!!\r\n");
}

TEST(ComputeValidation, TenLinesThenEllipsis) {
    for (int bad : {9, 10, 11}) {
        ComputeFixture f;
        std::vector<ShotRow> rows;
        // A negative length keeps its shot valid, and all rows join the same two stations, so the
        // report holds one line per row and nothing else.
        for (int i = 0; i < bad; ++i) rows.push_back({"A", "B", "-1", "0", "0"});
        f.SetShots(rows);
        f.Compute();
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        std::string expected;
        for (int i = 1; i <= std::min(bad, 10); ++i)
            expected += "Dolžina vizure " + std::to_string(i) + " je negativna !!!\r\n";
        // The ellipsis stands from the tenth line on and has no line end. Nine bad shots give nine
        // lines, ten give ten lines and "...", and eleven give the same text as ten.
        if (bad >= 10) expected += "...";
        EXPECT_EQ(f.prompter.shown[0].text, expected) << bad;
    }
}

TEST(ComputeValidation, SwitchRecordsPaddedAndRadialRewritten) {
    ComputeFixture f;
    f.SetShots({{"12", "*", "3", "0", "0"}, {"12", "13", "3", "0", "0"}, {"13", "14", "3", "0", "0"}});
    f.shot(1).shotswitches = "";
    f.shot(2).shotswitches = std::string(5, '\x01');
    f.shot(3).shotswitches = std::string(30, '\x02');
    f.Compute();
    // Short records are filled up to 23 bytes, so 0 bytes gain 23 and 5 bytes gain 18. The longer
    // record of 30 bytes is neither cut nor changed.
    EXPECT_EQ(f.shot(1).shotswitches, std::string(23, '\xFF'));
    EXPECT_EQ(f.shot(2).shotswitches, std::string(5, '\x01') + std::string(18, '\xFF'));
    EXPECT_EQ(f.shot(3).shotswitches, std::string(30, '\x02'));
    EXPECT_EQ(f.shot(1).shotto, "*12");
    // A second run must recognise "*12" as already rewritten; otherwise the name would grow with
    // each computation.
    f.Compute();
    EXPECT_EQ(f.shot(1).shotto, "*12");
}

TEST(ComputeValidation, FixedStationNamedAfterFirstValidShot) {
    ComputeFixture f;
    f.SetShots({{"P", "Q", "", "0", "0"},
                {"A", "A", "1", "0", "0"},
                {"C", "D", "1", "0", "0"},
                {"D", "E", "1", "0", "0"},
                {"E", "F", "1", "0", "0"}});
    f.Compute();
    // Shot 1 has no length and shot 2 has the same station at both ends, so shot 3 is the first
    // valid one and gives its from-station C.
    EXPECT_EQ(f.obj().fixt, "C");
    EXPECT_EQ(f.obj().shotstatus, "00222");
}

TEST(ComputeValidation, NoValidShotLeavesRowOutAndKeepsOldNumbers) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "0", "0"}, {"B", "C", "1", "0", "0"}});
    f.Compute();
    // A copy, because the second Compute works on the same object and the old list is needed for
    // comparison.
    auto ties = TieList(f.obj(), 1);
    ASSERT_FALSE(ties.empty());
    EXPECT_TRUE(f.obj().drawobject);
    // A marker value, so that "+++" below can only come from the second run.
    f.ws.viewReload = "---";
    // One missing field in each shot is enough to leave both out, and missing fields add no report
    // line.
    f.shot(1).shotinclination = "";
    f.shot(2).shotlength = "";
    f.prompter.shown.clear();
    f.Compute();
    EXPECT_FALSE(f.obj().drawobject);
    EXPECT_FALSE(f.obj().drawable);
    EXPECT_EQ(f.ws.viewReload, "+++");
    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(f.obj().shotstatus, "00");
    // An empty range, with the minimum above the maximum, tells that no station was numbered in
    // this run.
    EXPECT_EQ(f.obj().tmin, 65536);
    EXPECT_EQ(f.obj().tmax, 0);
    // The three stations A, B and C of the first run are still marked, and the ties are still the
    // old ones; only the status, the range and the drawing flags show the failed run.
    EXPECT_EQ(f.obj().stationuse, "111");
    EXPECT_EQ(TieList(f.obj(), 1), ties);
    EXPECT_EQ(f.obj().glomin, 0);
    EXPECT_EQ(f.obj().glomax, 0);
}

TEST(ComputeValidation, NoValidShotShowsItsReport) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "500", "0"}});
    f.Compute();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    // Unlike a missing field, a value out of range is reported even when it leaves the object
    // without a valid shot.
    EXPECT_EQ(f.prompter.shown[0].text, "Smer vizure 1 je manjša od -360 ali večja od 360 !!!\r\n");
}

TEST(ComputeValidation, EmptyObjectIsLeftOut) {
    ComputeFixture f;
    f.Compute();
    EXPECT_FALSE(f.obj().drawable);
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(ComputeValidation, LivePuppetEditBuildsNoValidationReport) {
    for (int which = 0; which < 4; ++which) {
        ComputeFixture f;
        // The four rounds pair each entry window with each puppet: 0 and 1 take shot entry with
        // plan and profile, 2 and 3 coordinate entry with the same two.
        EntryWindowState& w = which < 2 ? f.ws.shotEntry : f.ws.coordEntry;
        w.open = true;
        (which % 2 ? w.puppetProfile : w.puppetPlan) = "+";
        f.SetShots({{"A", "B", "-1", "0", "0"}, {"B", "C", "1", "0", "0"}});
        f.Compute();
        // The negative length of shot 1 would give a report line if no puppet were active.
        EXPECT_TRUE(f.prompter.shown.empty()) << which;
        // The propagation's own findings are still shown.
        f.obj().fixt = "Z";
        f.Compute();
        ASSERT_EQ(f.prompter.shown.size(), 1u) << which;
        // An exact comparison: the second run still holds the negative length, but its line stays
        // out of the text.
        EXPECT_EQ(f.prompter.shown[0].text, "Fiksna točka Z ne obstaja!\r\n");
    }
}

TEST(ComputeValidation, NullPrompterIsNoCrash) {
    ComputeFixture f;
    f.ws.prompter = nullptr;
    f.SetShots({{"A", "B", "-1", "400", "0"}, {"C", "D", "1", "0", "0"}});
    // The unknown fixed station adds a propagation finding to the validation line for azimuth 400,
    // so both kinds of message meet the null prompter.
    f.obj().fixt = "nowhere";
    f.Compute();
    EXPECT_EQ(f.obj().shotstatus, "02");
}

// ---- station numbering -------------------------------------------------------------------------

std::vector<int> Numbers(ComputeFixture& f) {
    std::vector<int> out;
    for (int k = 1; k <= f.obj().shotcount(); ++k) {
        out.push_back(f.shot(k).fromindex);
        out.push_back(f.shot(k).toindex);
    }
    return out;
}

struct NumberingCase {
    const char* name;
    std::vector<ShotRow> rows;
    std::vector<int> numbers; // from, to of each shot
    int tmax;
};

class ComputeNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(ComputeNumbering, Table) {
    const NumberingCase& c = GetParam();
    ComputeFixture f;
    f.SetShots(c.rows);
    f.Compute();
    EXPECT_EQ(Numbers(f), c.numbers);
    EXPECT_EQ(f.obj().tmin, 1);
    EXPECT_EQ(f.obj().tmax, c.tmax);
    // Final numbers are dense, so the use string holds exactly one '1' for each station from 1 to
    // tmax.
    EXPECT_EQ(f.obj().stationuse, std::string(static_cast<std::size_t>(c.tmax), '1'));
}

// In the first case "1" and "5" hold places 1 and 5, and A takes the free place 2; closing the gap
// turns 5 into 3, hence 1, 3, 3, 2. With names only there is no number to start above, so places
// are given from 65535 downwards and the first name ends up with the highest number. Forms such as
// "05", "5.0", "+5" or "65536" count as names, and an empty name keeps 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ComputeNumbering,
    ::testing::Values(
        NumberingCase{
            "numeric_and_name", {{"1", "5", "1", "0", "0"}, {"5", "A", "1", "0", "0"}}, {1, 3, 3, 2}, 3},
        NumberingCase{"names_only_count_down",
                      {{"A1", "A2", "1", "0", "0"}, {"A2", "A3", "1", "0", "0"}},
                      {3, 2, 2, 1},
                      3},
        NumberingCase{"leading_zero_is_a_name", {{"05", "5", "1", "0", "0"}}, {2, 1}, 2},
        NumberingCase{
            "not_numeric_forms",
            {{"0", "5.0", "1", "0", "0"}, {"+5", " 5", "1", "0", "0"}, {"65536", "65535", "1", "0", "0"}},
            {5, 4, 3, 2, 1, 6},
            6},
        NumberingCase{"radials_share_a_station",
                      {{"4", "*", "1", "0", "0"}, {"4", "*", "1", "90", "0"}, {"4", "*", "1", "180", "0"}},
                      {1, 2, 1, 2, 1, 2},
                      2},
        NumberingCase{"names_fill_gaps_then_go_above",
                      {{"10", "X", "1", "0", "0"},
                       {"X", "12", "1", "0", "0"},
                       {"12", "Y", "1", "0", "0"},
                       {"Y", "Z", "1", "0", "0"}},
                      {1, 2, 2, 3, 3, 4, 4, 5},
                      5},
        NumberingCase{"left_out_shots_are_numbered",
                      {{"A", "B", "", "0", "0"}, {"B", "C", "1", "0", "0"}},
                      {3, 2, 2, 1},
                      3},
        NumberingCase{"empty_name_gets_no_number",
                      {{"A", "B", "1", "0", "0"}, {"", "C", "", "0", "0"}},
                      {3, 2, 0, 1},
                      3}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbering of the original compares every name with every shot end; this straightforward form
// of it checks the fast one on objects with names of every kind.
std::vector<int> ReferenceNumbers(const std::vector<ShotRow>& rows) {
    auto numeric = [](const std::string& s) -> int {
        // More than five digits cannot be 65535 or less without a leading zero, and the length
        // limit also keeps stoi from overflowing.
        if (s.empty() || s.size() > 5 || s[0] == '0') return 0;
        for (char c : s)
            if (c < '0' || c > '9') return 0;
        int v = std::stoi(s);
        return v <= 65535 ? v : 0;
    };
    std::vector<std::string> names;
    for (const auto& r : rows) {
        names.push_back(r.from);
        // The rows are the raw input, so the radial to-name that Compute writes is formed here as
        // well: "4", "*" becomes "*4".
        names.push_back(r.to == "*" ? "*" + r.from : r.to);
    }
    std::vector<int> prov(names.size(), 0);
    std::string use(65536, '0');
    int tmin = 65536;
    for (std::size_t e = 0; e < names.size(); ++e)
        if (int v = numeric(names[e]))
            prov[e] = v, use[static_cast<std::size_t>(v)] = '1', tmin = std::min(tmin, v);
    // Names take free places just above the smallest number first. Without any number tmin stays
    // 65536, the upward search is skipped and the downward one begins at 65535.
    int up = tmin + 1, down = tmin;
    for (std::size_t e = 0; e < names.size(); ++e) {
        if (names[e].empty() || prov[e] != 0) continue;
        int p = 0;
        // The loop stops at the first free place, and the cursor moves past it so that the next
        // name goes on from there.
        for (int q = up; q <= 65535 && !p; ++q)
            if (use[static_cast<std::size_t>(q)] == '0') p = q, up = q + 1;
        for (int q = std::min(down, 65535); q >= 1 && !p; --q)
            if (use[static_cast<std::size_t>(q)] == '0') p = q, down = q - 1;
        use[static_cast<std::size_t>(p)] = '1';
        // Each end with this name gets the place now, so a later occurrence is skipped by the test
        // on prov above.
        for (std::size_t g = 0; g < names.size(); ++g)
            if (names[g] == names[e]) prov[g] = p;
    }
    std::vector<int> rank(65536, 0);
    int n = 0;
    // Replaces the places by their rank among the used ones: 10, 11, 12, 13, 14 become 1 to 5. The
    // order of the places is kept.
    for (int p = 1; p <= 65535; ++p)
        if (use[static_cast<std::size_t>(p)] == '1') rank[static_cast<std::size_t>(p)] = ++n;
    std::vector<int> out;
    for (int p : prov) out.push_back(p ? rank[static_cast<std::size_t>(p)] : 0);
    return out;
}

TEST(ComputeStationNumbers, SameAsNameByNameScanOnRandomObjects) {
    unsigned seed = 12345;
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % m;
    };
    // The pool mixes neighbouring numbers, the two highest possible ones, number-like names, an
    // empty name and the radial mark, so gaps and the switch to downward counting can both occur.
    const char* pool[] = {"1", "2", "7",  "40", "41", "65535", "65534", "05", "A",
                          "B", "c", "A1", "*",  "",   "0",     "300",   "299"};
    for (int round = 0; round < 40; ++round) {
        std::vector<ShotRow> rows;
        int n = 1 + static_cast<int>(rnd(40));
        for (int i = 0; i < n; ++i) {
            std::string a = pool[rnd(17)], b = pool[rnd(17)];
            // A star has its radial meaning at the to end only, so a from-name drawn as "*" is
            // replaced by an ordinary name.
            if (a == "*") a = "S" + std::to_string(rnd(30));
            if (rnd(3) == 0) b = "N" + std::to_string(rnd(50));
            rows.push_back({a, b, "1", "0", "0"});
        }
        rows.push_back({"Q1", "Q2", "1", "0", "0"}); // at least one valid shot
        ComputeFixture f;
        f.SetShots(rows);
        f.Compute();
        EXPECT_EQ(Numbers(f), ReferenceNumbers(rows)) << round;
    }
}

TEST(ComputeStationNumbers, MoreThan65535NamesEndWithAReportLine) {
    ComputeFixture f;
    std::vector<ShotRow> rows;
    // 33000 shots with two names of their own make 66000 names, 465 more than there are numbers.
    for (int i = 0; i < 33000; ++i)
        rows.push_back({"a" + std::to_string(i), "b" + std::to_string(i), "1", "0", "0"});
    f.SetShots(rows);
    f.Compute();
    EXPECT_EQ(f.obj().tmax, 65535);
    // 65535 names fit: shots up to 32767 and the from-station of shot 32768.
    EXPECT_EQ(f.obj().shotstatus[32766], '2');
    // Index 32767 is shot 32768: its from-name is number 2 * 32767 + 1 = 65535 and takes the last
    // place, its to-name finds none. A shot with an end left at 0 is treated as invalid.
    EXPECT_EQ(f.obj().shotstatus[32767], '0');
    EXPECT_EQ(f.obj().shotstatus[32999], '0');
    EXPECT_EQ(f.shot(32768).toindex, 0);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].text.find("Objekt ima več kot 65535 različnih imen točk"),
              std::string::npos);
    // The step of 997 samples both groups; its last value, 32902, lies among the shots without
    // numbers, whose coordinates must be finite too.
    for (int k = 1; k <= 33000; k += 997) {
        EXPECT_TRUE(std::isfinite(f.shot(k).endx2));
        EXPECT_TRUE(std::isfinite(f.shot(k).endz2));
    }
}

} // namespace
} // namespace vl
