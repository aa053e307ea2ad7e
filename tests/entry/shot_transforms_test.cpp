#include <gtest/gtest.h>

#include <cmath>

#include "core/text/number.h"

#include "entry/shot_fields.h"
#include "entry/shot_grid.h"
#include "entry/shot_transforms.h"

namespace vl::entry {
namespace {

TEST(ShotTransforms, Reversals) {
    struct Case {
        const char* text;
        int decimals;
        const char* az;
        const char* inc;
    } cases[] = {
        {"0", 3, " 180", " 0"},
        {"180", 3, " 0", "-180"},
        {"359.9", 3, " 179.9", "-359.9"},
        {"360", 3, " 180", "-360"},
        {"-10", 3, " 170", " 10"},
        {"12.5", 0, " 192", "-12"},
        {"123.4567", 3, " 303.457", "-123.457"},
        {"-0.5", 3, " 179.5", " .5"},
        {"", 3, "", ""},
        {"abc", 3, " 180", " 0"},
        // A number too large to be held has no reverse: it stays as it stands, never a 180 or 0.
        {"1e999", 3, "1e999", "1e999"},
        {"-1E400", 3, "-1E400", "-1E400"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReversedAzimuth(c.text, c.decimals), c.az) << c.text;
        EXPECT_EQ(ReversedInclination(c.text, c.decimals), c.inc) << c.text;
    }
}

TEST(ShotTransforms, BlocksInEitherOrderSwapAndPrefix) {
    ShotGrid a, b;
    for (ShotGrid* g : {&a, &b}) {
        g->SetRowCount(4);
        for (int r = 1; r <= 4; ++r) {
            g->SetText(r, kFrom, r == 2 ? "" : "A" + std::to_string(r));
            g->SetText(r, kTo, "*A5");
            g->SetText(r, kAzimuth, "10");
            g->SetText(r, kInclination, "-5");
        }
    }
    ReverseShots(a, 2, 3, 3);
    ReverseShots(b, 3, 2, 3);
    for (int r = 1; r <= 4; ++r)
        for (int k = 1; k <= 15; ++k) EXPECT_EQ(a.Text(r, k), b.Text(r, k));
    EXPECT_EQ(a.Text(2, kAzimuth), " 190");
    EXPECT_EQ(a.Text(2, kInclination), " 5");
    EXPECT_EQ(a.Text(1, kAzimuth), "10");
    SwapAzimuthInclination(a, 2, 2);
    EXPECT_EQ(a.Text(2, kAzimuth), " 5");
    EXPECT_EQ(a.Text(2, kInclination), " 190");
    AddPrefix(a, 1, 2, "K-");
    EXPECT_EQ(a.Text(1, kFrom), "K-A1");
    EXPECT_EQ(a.Text(1, kTo), "K-*A5");
    EXPECT_EQ(a.Text(2, kFrom), "");
    EXPECT_EQ(a.Text(3, kFrom), "A3");
    // The prefixed name as the project file gives it back: a "_" is a blank, and the blanks at the
    // ends are dropped, so "_" alone leaves the names as they were.
    AddPrefix(a, 3, 3, "_");
    EXPECT_EQ(a.Text(3, kFrom), "A3");
    AddPrefix(a, 3, 3, "x_");
    EXPECT_EQ(a.Text(3, kFrom), "x A3");
}

TEST(DiveShot, Prechecks) {
    EXPECT_EQ(DiveShotPrecheck("", "B", "10", true, "Naklon"),
              "Najprej vpišite točko, tarčo in dolžino podvodne vizure.");
    EXPECT_EQ(DiveShotPrecheck("A", "B", "abc", true, "Naklon"), "Dolžina ne sme biti 0!");
    EXPECT_EQ(DiveShotPrecheck("A", "A", "10", true, "Naklon"), "Točka in tarča sta enaki!");
    EXPECT_EQ(DiveShotPrecheck("a1", "A1", "10", false, "Naklon"), "Pomakite se na stolpec 'Naklon'.");
    EXPECT_EQ(DiveShotPrecheck("a1", "A1", "10", true, "Naklon"), "");
}

TEST(DiveShot, InclinationAndNote) {
    struct Case {
        const char* length;
        const char* answer;
        int decimals;
        const char* inclination;
        const char* message;
    } cases[] = {
        {"10", "-5/-8", 3, "-17.458", ""},
        {"10", "-3", 3, "-17.458", ""},
        {"10", "-5\\-8", 3, "-17.458", ""},
        // The dive shot's own pi, 3.14159 (the true one gives -17.4576 and -17.4576031237).
        {"10", "-5/-8", 5, "-17.45762", ""},
        {"10", "-5/-8", 10, "-17.4576178695", ""},
        // Steep shots just short of vertical, whose arc tangent the short pi carries past 90
        // (-90.00007 at 5 decimals): held at the bound.
        {"10", "-9.9999999999999", 5, "-90", ""},
        {"10", "9.9999999999999", 10, "90", ""},
        {"1", "0/-.99999999999999", 8, "-90", ""},
        // A difference equal to the length in the digits typed is a vertical shot, however the
        // binary fractions of the two depths fall.
        {"1", "-1.2/-2.2", 3, "-90", ""},
        {"1", "-2.2/-1.2", 3, "90", ""},
        {"1", "-1.3/-2.3", 5, "-90", ""},
        {"1", "-1,3/-2,3", 10, "-90", ""},
        {"2.35", "-.7/-3.05", 2, "-90", ""},
        {"1E-05", "1E-05/2E-05", 3, "90", ""},
        // Lengths whose square no number holds.
        {"1e200", "-1e200", 3, "-90", ""},
        {"1e300", "-5e299", 3, "-30", ""},
        {"1", "-1.2/-2.2001", 3, "", "Hej, globinska razlika ne more biti večja od razdalje med točkama!"},
        {"10", "3", 3, "17.458", ""},
        {"10", "-8/-5", 3, "17.458", ""},
        {"10", "-10", 3, "-90", ""},
        {"10", "10", 3, "90", ""},
        {"10", "0", 3, "0", ""},
        {"-10", "3", 3, "17.458", ""},
        {"10", "g1 / g2", 3, "0", ""},
        {"10", "10.5", 3, "", "Hej, globinska razlika ne more biti večja od razdalje med točkama!"},
        {"10", "-5-8", 3, "", "Vpiši globini v obliki 'g1/g2' ali pa vpiši razliko med g2 in g1!"},
        {"10", "+5+8", 3, "", "Vpisi globini v obliki 'g1/g2' ali pa vpiši razliko med g2 in g1!"},
        {"10", "-5/-8/-9", 3, "", "Napačna oblika podatka!"},
        // Depths too large to be held are larger than any distance (never a difference of 0).
        {"10", "1e999", 3, "", "Hej, globinska razlika ne more biti večja od razdalje med točkama!"},
        {"10", "-1,5e999", 3, "", "Hej, globinska razlika ne more biti večja od razdalje med točkama!"},
        {"10", "-5/1e999", 3, "", "Hej, globinska razlika ne more biti večja od razdalje med točkama!"},
        {"10", "1e999/1e999", 3, "", "Hej, globinska razlika ne more biti večja od razdalje med točkama!"},
    };
    for (const auto& c : cases) {
        DiveShotResult r = DiveShot(c.length, c.answer, "", c.decimals);
        EXPECT_EQ(r.message, c.message) << c.answer;
        if (!*c.message) {
            EXPECT_EQ(r.inclination, c.inclination) << c.answer;
        }
    }
    // Vertical dive shots typed to the centimetre, down and up, from depths typed to the centimetre:
    // each is accepted and written as exactly 90; and steep shots just short of vertical, at every
    // rounding, stay within -90..90.
    for (int cm = 1; cm <= 2000; ++cm)
        for (int from : {0, -7, -120, -307, -1234, -4560}) {
            auto typed = [](int centimetres) { return text::FixedNumber(centimetres / 100.0, 2); };
            const std::string length = typed(cm);
            for (int sign : {-1, 1}) {
                const std::string answer = typed(from) + "/" + typed(from + sign * cm);
                const DiveShotResult r = DiveShot(length, answer, "", 3);
                ASSERT_EQ(r.message, "") << length << " " << answer;
                ASSERT_EQ(r.inclination, sign < 0 ? "-90" : "90") << length << " " << answer;
            }
            if (from != 0) continue;
            const std::string near = typed(cm - 1) + "9999"; // 12.339999 for 12.34
            for (int decimals = 0; decimals <= 10; ++decimals)
                for (const std::string& answer : {"-" + near, near, "0/-" + near, "-" + near + "/0"}) {
                    const DiveShotResult r = DiveShot(length, answer, "", decimals);
                    ASSERT_EQ(r.message, "") << length << " " << answer;
                    ASSERT_LE(std::fabs(NumVal(r.inclination)), 90.0)
                        << length << " " << answer << " " << decimals;
                }
        }
    // Depths as documents print them give the inclination the same depths typed plainly give: a dash
    // in front of the digits is the minus, "." between three-digit groups before a decimal comma marks
    // the groups ("1.000,5" is 1000.5; without the mend it read 1).
    const std::pair<const char*, const char*> printed[] = {
        {"\u2014" "5/\u2010" "8", "-5/-8"},         {"\u2015" "3", "-3"},
        {"\u2011" "5,5/\u2012" "8", "-5.5/-8"},     {"-1.002,5/-2.002,5", "-1002.5/-2002.5"},
        {"1.000,5", "1000.5"},                       {"\u2014" "1.000,5\\\u2014" "2.000,5", "-1000.5/-2000.5"},
    };
    for (const auto& [spelled, plainly] : printed) {
        const DiveShotResult a = DiveShot("2000", spelled, "", 3), b = DiveShot("2000", plainly, "", 3);
        EXPECT_EQ(a.message, "") << spelled;
        EXPECT_EQ(a.inclination, b.inclination) << spelled;
        EXPECT_NE(a.inclination, "0") << spelled;
    }
    struct NoteCase {
        const char* note;
        const char* answer;
        const char* result;
    } notes[] = {
        {"", "-5/-8", "dive (-5/-8)"},           {"x; dive (-1/-2); y", "-5/-8", "x; y; dive (-5/-8)"},
        {"DIVE (1/2)", "-5/-8", "dive (-5/-8)"}, {"a ; b", "-5/-8", "a b; dive (-5/-8)"},
        {"x;", "-5/-8", "x; dive (-5/-8)"},      {"", "-5,5/-8", "dive (-5.5/-8)"},
        {"", "-5\\-8", "dive (-5\\-8)"},         {"", "g1 / g2", "dive (g1 / g2)"},
    };
    for (const auto& n : notes) EXPECT_EQ(DiveShot("10", n.answer, n.note, 3).note, n.result) << n.note;
    // Twice on one row keeps one token, holding the last answer.
    std::string note = DiveShot("10", "-1/-2", "x", 3).note;
    EXPECT_EQ(DiveShot("10", "-5/-8", note, 3).note, "x; dive (-5/-8)");
}

} // namespace
} // namespace vl::entry
