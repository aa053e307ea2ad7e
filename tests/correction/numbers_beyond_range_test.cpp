// Numbers too large to be held ("1e999", "-1E400"), answered to the correction window's prompts and
// typed into the point dialog: they lie beyond every limit. The prompts refuse them (taken as 0 a
// length factor zeroes every length and a percentage of 0 passed the 0..100 check), and the engine
// refuses a correction built on one as not computable, with every shot as it was.
#include <gtest/gtest.h>

#include "correction/correction_window.h"
#include "correction/engine_support.h"
#include "correction_fixture.h"

namespace vl::testing {
namespace {

TEST(CorrectionBeyondRange, PromptsRefuseNumbersTooLargeToHold) {
    for (const char* answer : {"1e999", "-1e999", "1,5E400", " 2e999 "}) {
        EXPECT_EQ(WholeObjectValue(answer, 0), std::nullopt) << answer;
        EXPECT_EQ(WholeObjectValue(answer, 1), std::nullopt) << answer;
        EXPECT_EQ(PercentValue(answer), std::nullopt) << answer;
    }
}

TEST(CorrectionBeyondRange, EngineRefusesAValueTooLargeToHold) {
    const std::vector<Row> rows = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "-5"}, {"C", "D", "4", "180", "3"}};
    // Besides the numbers too large to be held, one that can be held whose result no shot can take:
    // a turn of 1e308 degrees left every azimuth 0, lengths times 1e300 lie beyond the survey range.
    struct Case {
        const char* word;
        std::string CorrectionSelection::*value; // null: the point dialog's east box
        const char* held;
    } cases[] = {{"objektsmeri", &CorrectionSelection::ko1, "1e308"},
                 {"objektdolzine", &CorrectionSelection::ko2, "1e300"},
                 {"objektrazteg", &CorrectionSelection::ko3, "1e300"},
                 {"novakoordinata", nullptr, "1e400"}};
    for (const Case& c : cases) {
        for (const char* typed : {"1e999", "-1.5e999", "1e400", c.held}) {
            SCOPED_TRACE(std::string(c.word) + " " + typed);
            CorrectionBench b;
            b.AddObject(rows, "0");
            if (c.value) {
                b.ws.correction.*c.value = typed;
            } else {
                PointDialogData& k = b.ws.correction.korek;
                k.tocka = "C";
                k.nova[0] = typed;
                k.nova[1] = "1";
                k.nova[2] = "2";
            }
            const ObjectSnapshot before = Snapshot(b.obj());
            EXPECT_EQ(b.Apply(c.word), CorrectionOutcome::kRefused);
            EXPECT_TRUE(before == Snapshot(b.obj()));
            EXPECT_EQ(b.LastMessage(), std::string(correction_detail::kMsgNotComputable));
        }
    }
}

} // namespace
} // namespace vl::testing
