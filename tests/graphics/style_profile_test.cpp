/*
 * Checks that graphic settings survive a trip through a settings store as text, and that absent or
 * malformed text still loads as usable values. The fixture points a workspace at an in-memory
 * store and a scripted prompter. Tests change `ws.graphics`, call `SaveStyleProfile` or
 * `ApplyStyleProfile`, then look at the settings, the stored strings and the prompter's record. A
 * finished save or load is heard as a beep, while a failed flush must show a message.
 */
#include "graphics/style_profile.h"

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

namespace vl {
namespace {

// Inherits the in-memory behaviour and fails only at `Flush`, so a save is reported as failed only
// if its flush result is checked.
class FailingStore : public MemorySettingsStore {
public:
    bool Flush() override { return false; }
};

class StyleProfileTest : public ::testing::Test {
protected:
    StyleProfileTest() {
        ws.settingsStore = &store;
        ws.prompter = &prompter;
    }
    // Both are declared before `ws`, so they are destroyed after it and the raw pointers it holds
    // stay valid for its whole life.
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    Workspace ws;
};

TEST_F(StyleProfileTest, SaveThenLoadGivesEveryValueBack) {
    GraphicSettings& gs = ws.graphics;
    gs.fixcolor = RgbColour(1, 2, 3);
    gs.fixsize = 7;
    // Only the two ends, 0 and 30, are set; the load has to work out the entries between them.
    gs.pointcolors[0] = RgbColour(255, 0, 0);
    gs.pointcolors[30] = RgbColour(0, 0, 255);
    gs.pointsizes[0] = 4;
    gs.labelsizes[0] = 12.5;
    gs.shotcolormode = ColouringMode::Naklon;
    gs.labelsizemode = ColouringMode::Globina;
    gs.passagecolormode = ColouringMode::Zaporedje;
    gs.modelcolors[0] = RgbColour(9, 9, 9);
    gs.modelcolors[30] = RgbColour(99, 99, 99);
    gs.wallmode = WallMode::Klasika;
    gs.modelrectangular = true;
    SetModelDotted(gs, true);
    gs.modelfilledbox = gs.modeloutlinebox = true;
    gs.modeljoinbox = false;
    gs.modeljoinangle = 90;
    gs.modeloutlinecolorbox = RgbColour(4, 5, 6);
    gs.backgroundcolor = RgbColour(200, 200, 255);
    gs.infracolor = RgbColour(10, 0, 0);
    gs.titlefont = {"Liberation Serif", 14.5, RgbColour(0, 99, 0), true, true, false};
    gs.misclosurecolor = RgbColour(0, 128, 0);
    gs.misclosurestyle = 0;
    gs.rulertype = 2;
    gs.compasstype = 3;
    gs.rulersegments = 12;
    // A copy, because `gs` refers to the live settings, which are reset and reloaded below.
    const GraphicSettings saved = gs;

    SaveStyleProfile(ws);
    EXPECT_EQ(prompter.beeps, 1);
    // The fallback text comes back only for a key that was not stored, so a key saved with an
    // empty value still passes.
    for (const std::string& key : StyleProfileKeys())
        EXPECT_NE(store.Get(kStyleProfileSection, key, "<missing>"), "<missing>") << key;
    // Adding or removing a profile key means changing this count.
    EXPECT_EQ(StyleProfileKeys().size(), 46u);
    EXPECT_EQ(store.Get(kStyleProfileSection, "oznakas"), "12.5");
    EXPECT_EQ(store.Get(kStyleProfileSection, "modelpresek"), "2");

    // Wipes the live values, so that what is compared below must have come from the store.
    SetGraphicDefaults(gs);
    gs.modelrectangular = false;
    ApplyStyleProfile(ws);
    // The count runs on from the save: one beep for it, one for the load.
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(gs.fixcolor, saved.fixcolor);
    EXPECT_EQ(gs.fixsize, saved.fixsize);
    EXPECT_EQ(gs.pointcolors[0], saved.pointcolors[0]);
    EXPECT_EQ(gs.pointcolors[30], saved.pointcolors[30]);
    EXPECT_EQ(gs.pointcolors[1], RgbColour(246, 0, 8)); // rebuilt between the saved ends
    // Sizes are not cut to whole numbers: 4 * 30 / 31 is about 3.87. The colours are: red is 255 *
    // 29 / 30 = 246.5, kept as 246.
    EXPECT_EQ(gs.pointsizes[1], 4.0 * 30 / 31);
    EXPECT_EQ(gs.labelsizes[0], 12.5);
    EXPECT_EQ(gs.shotcolormode, ColouringMode::Naklon);
    EXPECT_EQ(gs.labelsizemode, ColouringMode::Globina);
    EXPECT_EQ(gs.passagecolormode, ColouringMode::Zaporedje);
    EXPECT_EQ(gs.modelcolors[30], RgbColour(99, 99, 99));
    EXPECT_EQ(gs.wallmode, WallMode::Klasika);
    EXPECT_TRUE(gs.modelrectangular);
    EXPECT_TRUE(gs.modeldottedbox);
    EXPECT_EQ(gs.modellinestyle, kLineDotted);
    EXPECT_TRUE(gs.modelfilledbox);
    EXPECT_TRUE(gs.modeloutlinebox);
    EXPECT_FALSE(gs.modeljoinbox);
    EXPECT_EQ(gs.modeljoinangle, 90);
    EXPECT_EQ(gs.modeloutlinecolorbox, RgbColour(4, 5, 6));
    EXPECT_EQ(gs.modelfilled, 0); // the copies follow only when the window is left
    EXPECT_EQ(gs.backgroundcolor, saved.backgroundcolor);
    EXPECT_EQ(gs.infracolor, saved.infracolor);
    EXPECT_EQ(gs.titlefont.name, "Liberation Serif");
    EXPECT_EQ(gs.titlefont.size, 14.5);
    EXPECT_EQ(gs.titlefont.colour, RgbColour(0, 99, 0));
    EXPECT_TRUE(gs.titlefont.bold);
    EXPECT_TRUE(gs.titlefont.italic);
    EXPECT_FALSE(gs.titlefont.underline);
    EXPECT_EQ(gs.misclosurecolor, saved.misclosurecolor);
    EXPECT_EQ(gs.misclosurestyle, 0);
    EXPECT_EQ(gs.rulertype, 2);
    EXPECT_EQ(gs.compasstype, 3);
    EXPECT_EQ(gs.rulersegments, 12);
}

// With nothing stored, each value comes from the profile's own fallbacks. These differ from the
// defaults that the settings window restores: 1 ruler segment here against 5 there, and
// `modeljoinbox` off here but on there.
TEST_F(StyleProfileTest, EmptySectionGivesTheProfileDefaults) {
    ws.graphics.title = "Naslov";
    ws.graphics.titlefollowsobject = false;
    ApplyStyleProfile(ws);
    const GraphicSettings& gs = ws.graphics;
    EXPECT_EQ(gs.pointcolors[0], RgbColour(0, 255, 0));
    EXPECT_EQ(gs.pointcolors[30], RgbColour(0, 15, 0));
    // One step of thirty from 255 down to 15: 255 - 240 / 30 = 247.
    EXPECT_EQ(gs.pointcolors[1], RgbColour(0, 247, 0));
    EXPECT_EQ(gs.modelcolors[0], 0);
    EXPECT_EQ(gs.modelcolors[15], 0);
    EXPECT_EQ(gs.wallmode, WallMode::Klasika);
    EXPECT_FALSE(gs.modeljoinbox);
    EXPECT_EQ(gs.rulersegments, 1);
    EXPECT_EQ(gs.modeloutlinecolorbox, RgbColour(255, 192, 128));
    EXPECT_EQ(gs.backgroundcolor, kSysButtonFace);
    EXPECT_EQ(gs.titlefont.colour, kSysButtonText);
    EXPECT_EQ(gs.titlefont.name, kWindowFontName);
    EXPECT_EQ(gs.title, "Naslov"); // the title text and its options are not in the profile
    EXPECT_FALSE(gs.titlefollowsobject);
}

TEST_F(StyleProfileTest, DamagedValuesAreHeldToTheirRanges) {
    struct Case {
        const char* key;
        const char* value;
    } damaged[] = {
        {"fixb", "65535abc"},     {"tockab", "-5"},          {"tockab2", "99999999"},
        {"kompasb", "1e300"},     {"tockas", ""},            {"fixs", "1e9"},
        {"tockabnacin", "nekaj"}, {"vizurasnacin", "NORMAL"}, {"modelsnacin", "x"},
        {"modelkot", "999"},      {"ravniloprekati", "-4"},  {"ravnilo", "3"},
        {"kompas", "0"},          {"modelpresek", "0"},      {"imefontsize", "0"},
        {"diskrepnacin", "44"},   {"ozadjeb", "-12345"},     {"oznakas", "8,75"},
    };
    // Written straight to the store, since a save would only produce well-formed text.
    for (const Case& c : damaged) store.Set(kStyleProfileSection, c.key, c.value);
    // Set beforehand so that a load which overwrites them, with the stored "3" and "0" or with
    // another type, is noticed.
    ws.graphics.rulertype = 2;
    ws.graphics.compasstype = 3;
    ApplyStyleProfile(ws);
    const GraphicSettings& gs = ws.graphics;
    // The leading digits count and the trailing letters are dropped.
    EXPECT_EQ(gs.fixcolor, 65535);
    EXPECT_EQ(gs.pointcolors[0], 0);
    // 99999999 is above the largest colour, 0xFFFFFF = 16777215, and is held to it.
    EXPECT_EQ(gs.pointcolors[30], 0xFFFFFF);
    EXPECT_EQ(gs.infracolor, 0xFFFFFF);
    EXPECT_EQ(gs.pointsizes[0], 0);
    // The empty text gives a first size of 0, yet the next entry is 1 and not 0 * 30 / 31 = 0.
    EXPECT_EQ(gs.pointsizes[1], 1);
    EXPECT_EQ(gs.fixsize, 30);
    EXPECT_EQ(gs.pointcolormode, ColouringMode::Normal);
    EXPECT_EQ(gs.shotwidthmode, ColouringMode::Normal);
    // Unknown text gives `Normale`, whereas an absent key gives `Klasika`.
    EXPECT_EQ(gs.wallmode, WallMode::Normale);
    EXPECT_EQ(gs.modeljoinangle, 180);
    EXPECT_EQ(gs.rulersegments, 1);
    EXPECT_EQ(gs.rulertype, 2);   // an unknown type leaves the choice as it was
    EXPECT_EQ(gs.compasstype, 3);
    // "0" loads as rectangular too, although a save writes "2" for it.
    EXPECT_TRUE(gs.modelrectangular);
    EXPECT_EQ(gs.titlefont.size, 1);
    EXPECT_EQ(gs.misclosurestyle, kLineDotted);
    EXPECT_EQ(gs.backgroundcolor, 0);
    EXPECT_EQ(gs.labelsizes[0], 8); // "," ends the number here
}

TEST_F(StyleProfileTest, FailedSaveShowsAMessageInsteadOfTheBeep) {
    FailingStore failing;
    // Replaces the fixture's store for this test only, as each test gets a fresh fixture.
    ws.settingsStore = &failing;
    prompter.answers = {kAnswerOk};
    SaveStyleProfile(ws);
    EXPECT_EQ(prompter.beeps, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Matches a fragment, so the wording around it may change.
    EXPECT_NE(prompter.shown[0].text.find("profila ni bilo mogo"), std::string::npos);
}

} // namespace
} // namespace vl
