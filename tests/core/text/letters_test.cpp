/*
 * Checks replacing letters that carry diacritics in a text, and the letter set that supplies them
 * with or without diacritics.
 */
#include "core/text/letters.h"

#include <gtest/gtest.h>

using namespace vl::text;

namespace {

// The result can differ in length from the input, and a capital Đ becomes "Dj" with a small j, so
// "Đurđevac" gives "Djurdjevac".
TEST(StripDiacritics, MapsTheSlovenianAndCroatianLetters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"šečž ŠČŽ", "secz SCZ"},
        {"ćĆ đĐ", "cC djDj"},
        {"Đurđevac", "Djurdjevac"},
        {"Jama pod Čelom", "Jama pod Celom"},
        {"éüß°§", "éüß°§"}, // other characters stay
        {"abc", "abc"},
        {"", ""},
        {"x\xC4", "x\xC4"}, // a lone lead byte at the end stays
    };
    for (const auto& c : cases) EXPECT_EQ(StripDiacritics(c.in), c.out) << c.in;
}

TEST(Letters, WithAndWithoutDiacritics) {
    const Letters d = Letters::With(true);
    EXPECT_EQ(d.lettersh + d.letterch + d.letterzh + d.capitalsh + d.capitalch + d.capitalzh, "ščžŠČŽ");
    EXPECT_FALSE(d.plain());
    const Letters p = Letters::With(false);
    EXPECT_EQ(p.lettersh + p.letterch + p.letterzh + p.capitalsh + p.capitalch + p.capitalzh, "sczSCZ");
    EXPECT_TRUE(p.plain());
}

} // namespace
