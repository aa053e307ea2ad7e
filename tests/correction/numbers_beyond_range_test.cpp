// Numbers too large to be held ("1e999", "-1E400"), answered to the correction window's prompts and
// typed into the point dialog: they lie beyond every limit. The prompts refuse them (taken as 0 a
// length factor zeroes every length and a percentage of 0 passed the 0..100 check), and the engine
// refuses a correction built on one as not computable, with every shot as it was.
#include <gtest/gtest.h>

#include "correction/correction_window.h"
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
    struct Case {
        const char* word;
        std::string CorrectionSelection::*value; // null: the point dialog's east box
    } cases[] = {{"objektsmeri", &CorrectionSelection::ko1},
                 {"objektdolzine", &CorrectionSelection::ko2},
                 {"objektrazteg", &CorrectionSelection::ko3},
                 {"novakoordinata", nullptr}};
    for (const Case& c : cases) {
        for (const char* typed : {"1e999", "-1.5e999"}) {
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
        }
    }
}

} // namespace
} // namespace vl::testing
