#include <gtest/gtest.h>

#include "core/text/strings.h"

using namespace vl::text;

namespace {

TEST(TrimBlanks, RemovesOnlySpacesAtBothEnds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"   ", ""}, {" a b ", "a b"}, {"\tA1 ", "\tA1"}, {"x\r\n", "x\r\n"}};
    for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(SplitText, KeepsEmptyPartsAndTakesLongSeparators) {
    EXPECT_EQ(SplitText("", "_"), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitText("_a__b_", "_"), (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(SplitText("a\r\nb\rc", "\r\n"), (std::vector<std::string>{"a", "b\rc"}));
    EXPECT_EQ(SplitText("1\t2\t", "\t"), (std::vector<std::string>{"1", "2", ""}));
}

} // namespace
