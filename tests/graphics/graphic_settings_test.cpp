/*
 * Pins down the numbers and rules behind the drawing settings: the default set, the colour and
 * size ramps, the option boxes, the title and the wall modes. A ramp starts from the value in
 * entry 0 and its builder fills the rest, while the two-colour ramp needs entry 30 set as well.
 * Model options exist twice, as box fields for the window and as the fields used for drawing, and
 * CommitModelOptions copies the first into the second. The last test works on a whole Workspace,
 * because changing the cross-section or the wall mode recomputes the wall points stored in the
 * shots.
 */
#include "state/graphic_settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/compute/walls.h"
#include "core/workspace.h"
#include "graphics/passage_fixture.h"
#include "graphics/previews.h"

namespace vl {
namespace {

// Covers the ramps as well as the single values, because the default set has to rebuild them from
// their base entries.
TEST(GraphicSettingsTest, DefaultSetFillsEveryRampAndOption) {
    const GraphicSettings gs;
    EXPECT_EQ(gs.fixcolor, 65535);
    EXPECT_EQ(gs.fixsize, 3);
    EXPECT_EQ(gs.pointcolors[0], RgbColour(0, 255, 0));
    // Entry 1 keeps 30/31 of the base: 255 * 30 / 31 = 246.77, cut to 246.
    EXPECT_EQ(gs.pointcolors[1], RgbColour(0, 246, 0));
    EXPECT_EQ(gs.pointcolors[30], 2048); // RGB(0, 8, 0): the base divided by 31, not black
    EXPECT_EQ(gs.modelcolors[0], RgbColour(170, 230, 255));
    EXPECT_EQ(gs.modelcolors[1], RgbColour(164, 222, 246));
    EXPECT_EQ(gs.modelcolors[30], RgbColour(5, 7, 8));
    // kSpekter is the last index, not the number of entries, hence the <=.
    for (int i = 0; i <= kSpekter; ++i) {
        EXPECT_EQ(gs.labelcolors[i], 0);
        EXPECT_EQ(gs.shotcolors[i], 0);
        EXPECT_EQ(gs.passagecolors[i], 0);
        EXPECT_EQ(gs.shotwidths[i], 1);
    }
    // The base is 2, so entry 15 is 2 * 16 / 31, just above 1. Entry 16 would be 30/31 and is
    // raised to 1.
    EXPECT_DOUBLE_EQ(gs.pointsizes[15], 32.0 / 31);
    EXPECT_EQ(gs.pointsizes[16], 1);
    EXPECT_EQ(gs.labelsizes[0], 8.25);
    // 8.25 * 4 / 31 is about 1.06, the last size above the limit. Entry 28 would be about 0.8, so
    // from there on the size is 1.
    EXPECT_GT(gs.labelsizes[27], 1);
    for (int i = 28; i <= 30; ++i) EXPECT_EQ(gs.labelsizes[i], 1);

    for (ColouringMode m : {gs.pointcolormode, gs.pointsizemode, gs.labelcolormode, gs.labelsizemode,
                            gs.shotcolormode, gs.shotwidthmode, gs.modelcolormode, gs.passagecolormode})
        EXPECT_EQ(m, ColouringMode::Normal);
    EXPECT_EQ(gs.wallmode, WallMode::Normale);
    EXPECT_FALSE(gs.modelrectangular);
    // Red sits in the low byte of a colour, so 255 is pure red.
    EXPECT_EQ(gs.misclosurecolor, 255);
    EXPECT_EQ(gs.misclosurestyle, kLineDotted);
    // A system colour is stored by its marker and turned into a real colour through ResolveColour,
    // so it can follow the desktop's scheme.
    EXPECT_EQ(gs.backgroundcolor, kSysButtonFace);
    EXPECT_EQ(gs.infracolor, 0);
    EXPECT_EQ(gs.modellinestyle, kLineSolid);
    EXPECT_EQ(gs.modelfilled, 0);
    EXPECT_EQ(gs.modeloutline, 0);
    EXPECT_EQ(gs.modeloutlinecolor, RgbColour(128, 128, 128));
    EXPECT_EQ(gs.modeljoin, 1);
    EXPECT_EQ(gs.modeljoinangle, 135);
    EXPECT_EQ(gs.rulertype, 1);
    EXPECT_EQ(gs.rulersegments, 5);
    EXPECT_EQ(gs.compasstype, 1);
    EXPECT_TRUE(gs.titlefollowsobject);
    EXPECT_TRUE(gs.titleappendsview);
    EXPECT_EQ(gs.titlefont.colour, kSysWindowText);
    EXPECT_FALSE(gs.notes.Active());
    EXPECT_FALSE(gs.objects.Active());
}

TEST(GraphicSettingsTest, DefaultSetKeepsTitleTextBoldAndUnderline) {
    GraphicSettings gs;
    gs.title = "Jama";
    // All three are switched on so the test can tell them apart: bold and underline survive the
    // default set, while italic is cleared.
    gs.titlefont.bold = gs.titlefont.underline = gs.titlefont.italic = true;
    gs.titlefont.size = 20;
    gs.pointcolors[0] = 7;
    gs.shotwidthmode = ColouringMode::Naklon;
    // The box field has to be reset too, or the next commit would bring the old choice back into
    // the drawing.
    gs.modelfilledbox = true;
    gs.rulersegments = 12;
    SetGraphicDefaults(gs);
    EXPECT_EQ(gs.title, "Jama");
    EXPECT_TRUE(gs.titlefont.bold);
    EXPECT_TRUE(gs.titlefont.underline);
    EXPECT_FALSE(gs.titlefont.italic);
    EXPECT_EQ(gs.titlefont.size, kWindowFontSize);
    EXPECT_EQ(gs.pointcolors[0], RgbColour(0, 255, 0));
    EXPECT_EQ(gs.shotwidthmode, ColouringMode::Normal);
    EXPECT_FALSE(gs.modelfilledbox);
    EXPECT_EQ(gs.rulersegments, 5);
}

// An entry is worked out as base * (31 - entry) / 31, cut to a whole number per channel. Since the
// divisor is 31 and the last entry is 30, the ramp ends at 1/31 of the base and not at black.
TEST(GraphicSettingsTest, FadeRampDividesEachChannelBy31) {
    struct Case {
        Colour base;
        int entry;
        Colour want;
    } cases[] = {
        {RgbColour(0, 255, 0), 30, RgbColour(0, 8, 0)},
        {RgbColour(0, 255, 0), 15, RgbColour(0, 131, 0)}, // floor(16 * 255 / 31) = 131
        {RgbColour(255, 255, 255), 1, RgbColour(246, 246, 246)},
        {RgbColour(170, 230, 255), 30, RgbColour(5, 7, 8)},
        {0, 10, 0},
    };
    for (const Case& c : cases) {
        ColourRamp r{};
        r[0] = c.base;
        FadeColourRamp(r);
        EXPECT_EQ(r[c.entry], c.want) << c.base << " entry " << c.entry;
        EXPECT_EQ(r[0], c.base);
    }
}

// Both ends are given here, so the divisor is 30. From red to blue, entry 1 has red 255 * 29 / 30
// = 246.5, cut to 246, and blue 255 / 30 = 8.5, cut to 8. With green falling from 255 to 15, entry
// 1 is 255 - 240 / 30 = 247.
TEST(GraphicSettingsTest, TwoColourRampInterpolatesBetweenTheEnds) {
    struct Case {
        Colour a, b;
        int entry;
        Colour want;
    } cases[] = {
        {RgbColour(255, 0, 0), RgbColour(0, 0, 255), 1, RgbColour(246, 0, 8)},
        {RgbColour(255, 0, 0), RgbColour(0, 0, 255), 15, RgbColour(127, 0, 127)},
        {RgbColour(255, 0, 0), RgbColour(0, 0, 255), 29, RgbColour(8, 0, 246)},
        {65280, 3840, 1, RgbColour(0, 247, 0)},
        {65280, 3840, 29, RgbColour(0, 23, 0)},
        {RgbColour(10, 20, 30), RgbColour(10, 20, 30), 17, RgbColour(10, 20, 30)},
    };
    for (const Case& c : cases) {
        ColourRamp r{};
        // Both ends must be set before the call, and the builder must leave them untouched.
        r[0] = c.a;
        r[30] = c.b;
        TwoColourRamp(r);
        EXPECT_EQ(r[c.entry], c.want) << c.a << "->" << c.b << " entry " << c.entry;
        EXPECT_EQ(r[0], c.a);
        EXPECT_EQ(r[30], c.b);
    }
}

// Base 30 gives 30 * 2 / 31 at entry 29, while entry 30 would fall below 1 and is held there. The
// limit applies to the derived entries: a base of 0 stays 0 in entry 0 and gives 1 from entry 1
// on.
TEST(GraphicSettingsTest, SizeRampShrinksBy31stsAndStopsAtOne) {
    struct Case {
        double base;
        int entry;
        double want;
    } cases[] = {
        {2, 1, 60.0 / 31}, {2, 15, 32.0 / 31},    {2, 16, 1},    {30, 29, 60.0 / 31}, {30, 30, 1},
        {0, 1, 1},         {8.25, 27, 33.0 / 31}, {8.25, 28, 1}, {1, 1, 1},
    };
    for (const Case& c : cases) {
        SizeRamp r{};
        r[0] = c.base;
        BuildSizeRamp(r);
        EXPECT_DOUBLE_EQ(r[c.entry], c.want) << c.base << " entry " << c.entry;
        EXPECT_EQ(r[0], c.base);
    }
}

TEST(GraphicSettingsTest, ColourChannelsSplitAndJoin) {
    const ColourChannels ch = SplitColour(RgbColour(12, 34, 56));
    EXPECT_EQ(ch.red, 12);
    EXPECT_EQ(ch.green, 34);
    EXPECT_EQ(ch.blue, 56);
    EXPECT_EQ(JoinColour(ch), RgbColour(12, 34, 56));
    SystemColours sys;
    sys.buttonFace = 0x123456;
    sys.windowText = 0x010203;
    // A system marker is replaced by the scheme's value, and a plain colour passes through
    // unchanged.
    EXPECT_EQ(ResolveColour(kSysButtonFace, sys), 0x123456);
    EXPECT_EQ(ResolveColour(kSysWindowText, sys), 0x010203);
    EXPECT_EQ(ResolveColour(0x00ABCDEF, sys), 0x00ABCDEF);
    EXPECT_TRUE(IsKnownColour(0xFFFFFF));
    EXPECT_TRUE(IsKnownColour(kSysButtonFace));
    // The first value past the 24 bits of a plain colour.
    EXPECT_FALSE(IsKnownColour(0x1000000));
    EXPECT_FALSE(IsKnownColour(-5));
}

// A canvas colour is the split of the resolved colour, for every colour there is and for system
// colours holding values out of range.
TEST(GraphicSettingsTest, CanvasColourIsTheResolvedSplit) {
    SystemColours sys;
    // These scheme values are out of range on purpose. CanvasRgb has to agree with the long way
    // round even for them.
    sys.buttonFace = -7;
    sys.windowText = 0x7FFFFFFF;
    sys.window = 0x1000000;
    // The reference result, made in two steps: resolve the colour first, then split it into
    // channels.
    auto split = [&](Colour c) {
        const ColourChannels ch = SplitColour(ResolveColour(c, sys));
        return Rgb{ch.red, ch.green, ch.blue};
    };
    // Runs through all 16,777,216 plain colours. A bare comparison keeps the loop cheap, and FAIL
    // leaves the test at the first difference instead of reporting millions.
    for (Colour c = 0; c <= 0xFFFFFF; ++c)
        if (!(CanvasRgb(c, sys) == split(c))) FAIL() << "colour " << c;
    for (const Colour c :
         {kSysButtonFace, kSysWindowText, kSysWindow, kSysButtonText, Colour{-1}, Colour{0x1000000}})
        EXPECT_EQ(CanvasRgb(c, sys), split(c)) << c;
}

TEST(GraphicSettingsTest, ModeWordsRoundTrip) {
    for (ColouringMode m : {ColouringMode::Normal, ColouringMode::Zaporedje, ColouringMode::Globina,
                            ColouringMode::Oddaljenost, ColouringMode::Naklon})
        EXPECT_EQ(ModeFromWord(ModeWord(m)), m);
    // The word "Normal" is the enumerator's name, not the word the mode is written as, so it is
    // not recognised. An empty word is no mode either.
    EXPECT_FALSE(ModeFromWord("Normal"));
    EXPECT_FALSE(ModeFromWord(""));
}

TEST(GraphicSettingsTest, CommitCopiesTheModelBoxes) {
    GraphicSettings gs;
    gs.modelfilledbox = true;
    gs.modeloutlinebox = true;
    gs.modeloutlinecolorbox = 42;
    gs.modeljoinbox = false;
    // Setting the boxes alone must not change what is drawn.
    EXPECT_EQ(gs.modelfilled, 0); // the screen keeps the old state until the window is left
    CommitModelOptions(gs);
    EXPECT_EQ(gs.modelfilled, 1);
    EXPECT_EQ(gs.modeloutline, 1);
    EXPECT_EQ(gs.modeloutlinecolor, 42);
    EXPECT_EQ(gs.modeljoin, 0);
    // The line style has no box to wait for, so it takes effect without a commit.
    SetModelDotted(gs, true);
    EXPECT_EQ(gs.modellinestyle, kLineDotted);
}

// The number is read from the start of the text up to the first character that does not fit, then
// its fraction is cut and the result limited to 0 to 180 or 1 to 30. A comma ends the number, so
// "2,7" reads as 2 and "1,5e999" as 1. Text without a number counts as 0, which becomes 1 for the
// segments.
TEST(GraphicSettingsTest, BoxesNormaliseTheirNumbers) {
    struct Case {
        const char* text;
        int angle, segments;
    } cases[] = {
        {"135", 135, 30}, {"-7", 0, 1}, {"999", 180, 30}, {"12.9", 12, 12}, {"abc", 0, 1},
        {"2,7", 2, 2},    {"0", 0, 1},  {"45", 45, 30},   {"", 0, 1},       {" 5x", 5, 5},
        {"1e999", 180, 30}, {"-1E400", 0, 1}, {"1,5e999", 1, 30}, // too large to hold: beyond the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormaliseJoinAngle(c.text), c.angle) << c.text;
        EXPECT_EQ(NormaliseRulerSegments(c.text), c.segments) << c.text;
    }
    GraphicSettings gs;
    // RulerSegments() limits a stored value at the top but not at the bottom: 45 reads as 30,
    // while 0 stays 0 and is not raised to 1 as in the box.
    gs.rulersegments = 45;
    EXPECT_EQ(gs.RulerSegments(), 30);
    gs.rulersegments = 0;
    EXPECT_EQ(gs.RulerSegments(), 0);
}

// With both switches on, the object's name replaces the typed title and the view is added in
// brackets. With both off, the typed title is used alone.
TEST(GraphicSettingsTest, DrawingTitleFollowsObjectAndView) {
    GraphicSettings gs;
    gs.title = "Moj naslov";
    EXPECT_EQ(DrawingTitle(gs, "Jama", ViewKind::Plan), "Jama (tloris)");
    EXPECT_EQ(DrawingTitle(gs, "Jama", ViewKind::ExtendedProfile), "Jama (iztegnjeni profil)");
    gs.titlefollowsobject = false;
    gs.titleappendsview = false;
    EXPECT_EQ(DrawingTitle(gs, "Jama", ViewKind::Profile), "Moj naslov");
}

TEST(GraphicSettingsTest, CrossSectionAndWallModeRecomputeEveryObjectAtOnce) {
    Workspace ws;
    testing_graphics::AddPassageObject(ws, "AAAAA");
    // The points are computed once in the default modes, so the values below have a known start.
    ComputeAllPassageWallPoints(ws);
    // A reference into the store, so the checks after a mode change read the recomputed points
    // without fetching the shot again.
    const Shot& s = ws.store.object(1).shot(1);
    EXPECT_NEAR(s.wallcx1, 0, 1e-12); // rhomboid: c is the ceiling point above the axis
    SetCrossSection(ws, true);
    EXPECT_TRUE(ws.graphics.modelrectangular);
    EXPECT_NEAR(s.wallcx1, 1, 1e-12); // rectangular: c is the upper-right corner
    // Kept for two comparisons: the classic mode must give another height, and the reset must
    // bring this one back.
    const double normalY = s.wallcy1;
    SetWallMode(ws, WallMode::Klasika);
    EXPECT_NEAR(s.wallcy1, 1, 1e-12); // strictly vertical up
    EXPECT_NE(normalY, s.wallcy1);
    // The reset must also recompute the walls. Restoring the settings alone would leave
    // rectangular points in the shots.
    ResetGraphicSettings(ws);
    EXPECT_FALSE(ws.graphics.modelrectangular);
    EXPECT_EQ(ws.graphics.wallmode, WallMode::Normale);
    EXPECT_NEAR(s.wallcx1, 0, 1e-12);
    EXPECT_NEAR(s.wallcy1, normalY, 1e-12); // back on the normal to the axis
}

} // namespace
} // namespace vl
