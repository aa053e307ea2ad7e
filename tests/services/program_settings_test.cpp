/*
 * Checks the program settings from the text in the form's boxes to the stored keys and back. The
 * helpers that read units, ratios and decimals are tried alone first, then the form check that
 * refuses bad values with a message, then loading and applying against a store in memory. Loading
 * fills the workspace from the store and falls back to defaults where a value can't be used;
 * applying writes the form to both, so a second workspace on the same store reads the same
 * settings. The last tests cover the row texts, the command line path and the start-up that brings
 * loading and path together.
 */
#include "services/program_settings.h"

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

namespace vl {
namespace {

bool HasDiacritics(const std::string& s) {
    // The letters are strings, not chars, because each takes more than one byte in UTF-8.
    for (const char* d : {"š", "č", "ž", "Š", "Č", "Ž", "ć", "Ć", "đ", "Đ"})
        if (s.find(d) != std::string::npos) return true;
    return false;
}

TEST(UnitWords, RecognisedWordsGiveTheirRatio) {
    // A pair reads as so many of the unit to so many metres: 1 km is 1000 m, 100 cm are 1 m.
    struct Case {
        const char* name;
        const char* left;
        const char* right;
    } cases[] = {{"km", "1", "1000"},    {"Foot", "1", "0.3048"}, {"  feet  ", "1", "0.3048"},
                 {"cm", "100", "1"},     {"deci", "10", "1"},     {"Meter", "1", "1"},
                 {"inch", "1", "0.0254"}};
    for (const auto& c : cases) {
        auto r = UnitWordRatio(c.name);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->first, c.left) << c.name;
        EXPECT_EQ(r->second, c.right) << c.name;
    }
    // Case is not simply ignored: "Foot" is known but "fOOT" is not. An unknown word such as "ft"
    // gives no ratio, yet it may still serve as a unit name in the form.
    for (const char* other : {"fOOT", "ft", "mm", "inches", "", "Km "}) {
        if (std::string(other) == "Km ") {
            EXPECT_TRUE(UnitWordRatio(other)); // blanks are trimmed
            continue;
        }
        EXPECT_FALSE(UnitWordRatio(other)) << other;
    }
}

TEST(RatioLabels, QuotientsAndZeroDivisors) {
    auto km = RatioLabels("km", "1", "1000", " meter");
    EXPECT_EQ(km.first, "1 meter = .001 km");
    EXPECT_EQ(km.second, "1 km = 1000 meter");
    auto foot = RatioLabels("Foot", "1", "0.3048", " meter");
    EXPECT_EQ(foot.first, "1 meter = 3.28083989501312 Foot");
    auto empty = RatioLabels("m", "1", "", " metrov");
    EXPECT_EQ(empty.first, "1 meter = ??? m");
    EXPECT_EQ(empty.second, "1 m = 0 metrov");
    auto zero = RatioLabels("m", "0", "2", " metrov");
    EXPECT_EQ(zero.second, "1 m = ??? metrov");
}

TEST(Decimals, ExampleAndNormalising) {
    EXPECT_EQ(DecimalsExample("3"), "Primer: 0.123");
    // Decimals are cut, not rounded: 3.9 gives three places. The limits apply before the cut, so
    // -0.5 is refused although cutting it would give 0.
    EXPECT_EQ(DecimalsExample("3.9"), "Primer: 0.123");
    EXPECT_EQ(DecimalsExample("0"), "Primer: 0");
    EXPECT_EQ(DecimalsExample("10"), "Primer: 0.1234567890");
    EXPECT_EQ(DecimalsExample("12"), "Vrednost mora biti med 0 in 10 !!!");
    EXPECT_EQ(DecimalsExample("-0.5"), "Vrednost mora biti med 0 in 10 !!!");
    // Where the example refuses a value, normalising moves it to the nearer limit: 12 becomes 10
    // and -0.5 becomes 0. Text that is no number becomes 0.
    EXPECT_EQ(NormaliseDecimals("12"), "10");
    EXPECT_EQ(NormaliseDecimals("3.9"), "3");
    EXPECT_EQ(NormaliseDecimals("-0.5"), "0");
    EXPECT_EQ(NormaliseDecimals("abc"), "0");
}

TEST(CheckForm, ChecksRunInOrder) {
    text::Letters L;
    SettingsForm ok;
    EXPECT_EQ(CheckSettingsForm(ok, L), "");
    // Two boxes are blank here, and the message names the axis, so the axis names are checked
    // before the unit name. Blanks alone count as empty.
    SettingsForm f = ok;
    f.os2 = "   ";
    f.imeenote = " ";
    EXPECT_EQ(CheckSettingsForm(f, L), "Ime transverzalne osi mora biti vneseno.");
    f = ok;
    f.imeenote = "  ";
    EXPECT_EQ(CheckSettingsForm(f, L), "Ime osnovne merske enote mora biti vneseno.");
    f = ok;
    f.decim = "11";
    EXPECT_EQ(CheckSettingsForm(f, L), "Število decimalk mora biti med 0 in 10.");
    f = ok;
    f.imeenote = "ft";
    // With both sides 0 the metre side is reported first; once razm is 1, the empty raze is
    // reported with the units the other way round.
    f.razm = "0";
    f.raze = "0";
    EXPECT_EQ(CheckSettingsForm(f, L), "Razmerje med metrom in ft ni definirano.");
    f.razm = "1";
    f.raze = "";
    EXPECT_EQ(CheckSettingsForm(f, L), "Razmerje med ft in metrom ni definirano.");
}

// A box number too large to be held lies beyond every limit: the decimals and the ratios are refused
// with their messages, never taken as the 0 that passes the decimals check; the box normalised on
// leaving gets the limit of its side.
TEST(CheckForm, NumbersTooLargeToHoldAreRefused) {
    text::Letters L;
    // 1e999 is past the largest double, about 1.8e308. Each row spoils one box and leaves the
    // others valid, so the message must come from that box.
    struct Case {
        const char* decim;
        const char* razm;
        const char* raze;
        const char* message;
    } cases[] = {
        {"1e999", "1", "1", "Število decimalk mora biti med 0 in 10."},
        {"-1E400", "1", "1", "Število decimalk mora biti med 0 in 10."},
        {"3", "1e999", "1", "Razmerje med metrom in ft ni definirano."},
        {"3", "1", "-1e999", "Razmerje med ft in metrom ni definirano."},
    };
    for (const Case& c : cases) {
        SettingsForm f;
        f.imeenote = "ft";
        f.decim = c.decim, f.razm = c.razm, f.raze = c.raze;
        EXPECT_EQ(CheckSettingsForm(f, L), c.message) << c.decim << " " << c.razm << " " << c.raze;
    }
    EXPECT_EQ(DecimalsExample("1e999"), "Vrednost mora biti med 0 in 10 !!!");
    EXPECT_EQ(NormaliseDecimals("1e999"), "10");
    EXPECT_EQ(NormaliseDecimals("-1e999"), "0");
    EXPECT_EQ(RatioLabels("m", "1e999", "1", " metrov").second, "1 m = ??? metrov");
}

TEST(CheckForm, NegativeRatioIsRefused) {
    text::Letters L;
    SettingsForm f;
    // One side is negative at a time and the other is valid, so a check of just one side would
    // fail here.
    f.razm = "-1";
    f.raze = "1";
    EXPECT_NE(CheckSettingsForm(f, L), "");
    f.razm = "1";
    f.raze = "-0.3";
    EXPECT_NE(CheckSettingsForm(f, L), "");
}

TEST(CheckForm, PlainLettersMessagesCarryNoDiacritics) {
    text::Letters plain = text::Letters::With(false);
    SettingsForm f;
    f.decim = "20";
    EXPECT_FALSE(HasDiacritics(CheckSettingsForm(f, plain)));
    // The form is reset because the decimals error would otherwise be reported before the ratio is
    // reached.
    f = {};
    f.razm = "-2";
    std::string m = CheckSettingsForm(f, plain);
    EXPECT_FALSE(m.empty());
    EXPECT_FALSE(HasDiacritics(m));
}

// The workspace holds pointers to the store and the prompter, so a test can change stored keys
// between loads and count the boxes shown.
struct SettingsTest : ::testing::Test {
    Workspace ws;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    void SetUp() override {
        ws.settingsStore = &store;
        ws.prompter = &prompter;
    }
};

TEST_F(SettingsTest, FirstStartAsksAndUsesDefaults) {
    // The store has no "sumniki" key yet, so loading asks once; the answer No is stored as "false"
    // and plain letters come into force.
    prompter.answers = {kAnswerNo};
    // The stored 5000 is not kept: loading writes 256 back and the shot capacity is 256.
    store.Set("sistem", "stvizur", "5000");
    LoadProgramSettings(ws);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Votlinarji - Šumniki");
    EXPECT_EQ(prompter.shown[0].buttons, kYesNo);
    EXPECT_EQ(store.Get("sistem", "sumniki"), "false");
    EXPECT_TRUE(ws.letters.plain());
    EXPECT_EQ(store.Get("sistem", "stvizur"), "256");
    EXPECT_EQ(ws.store.shotcapacity(), 256);
    EXPECT_EQ(ws.settings.decimals, 3);
    EXPECT_EQ(ws.settings.kox, "X: ");
    EXPECT_EQ(ws.settings.koy, "Y: ");
    EXPECT_EQ(ws.settings.koz, "Z: ");
    EXPECT_EQ(ws.settings.axisnames, "X\tY\tZ");
    EXPECT_EQ(ws.settings.unitname, "m");
    EXPECT_EQ(ws.settings.unitfactor, 1);
    // Ten characters: a plus for each of the seven rows, then three blanks.
    EXPECT_EQ(ws.settings.statrows, "+++++++   ");
}

TEST_F(SettingsTest, StoredValuesAreRead) {
    struct Case {
        // Only the exact word "true" gives diacritics; "True" does not. An empty value still
        // counts as stored, so no question is asked.
        const char* sumniki;
        bool plain;
    } letters[] = {{"true", false}, {"True", true}, {"false", true}, {"", true}};
    for (const auto& c : letters) {
        store.Set("sistem", "sumniki", c.sumniki);
        LoadProgramSettings(ws);
        EXPECT_EQ(ws.letters.plain(), c.plain) << c.sumniki;
    }
    EXPECT_TRUE(prompter.shown.empty());

    store.Set("sistem", "osi", "E\tN\tH");
    store.Set("sistem", "decimalke", "5");
    store.Set("sistem", "enotaime", "ft");
    // A decimal comma is read like a point.
    store.Set("sistem", "enota", "0,3048");
    store.Set("sistem", "rubrike", "+ + + +   ");
    LoadProgramSettings(ws);
    EXPECT_EQ(ws.settings.kox, "E: ");
    EXPECT_EQ(ws.settings.koz, "H: ");
    EXPECT_EQ(ws.settings.axisnames, "E\tN\tH");
    EXPECT_EQ(ws.settings.decimals, 5);
    EXPECT_EQ(ws.settings.unitname, "ft");
    EXPECT_DOUBLE_EQ(ws.settings.unitfactor, 0.3048);
    EXPECT_EQ(ws.settings.statrows, "+ + + +   ");

    // The single word "gk" stands for three axis names. A unit of 0 drops the stored name "ft"
    // too, giving metres with factor 1. Decimals that are no number give 0, not the default 3.
    store.Set("sistem", "osi", "gk");
    store.Set("sistem", "enota", "0");
    store.Set("sistem", "decimalke", "abc");
    LoadProgramSettings(ws);
    EXPECT_EQ(ws.settings.kox, "GK-Y: ");
    EXPECT_EQ(ws.settings.koy, "GK-X: ");
    EXPECT_EQ(ws.settings.koz, "N.m.: ");
    EXPECT_EQ(ws.settings.unitname, "m");
    EXPECT_EQ(ws.settings.unitfactor, 1);
    EXPECT_EQ(ws.settings.decimals, 0);

    // Two names where three are needed are not used, and the axis goes back to X.
    store.Set("sistem", "osi", "A\tB");
    store.Set("sistem", "enota", "-2");
    LoadProgramSettings(ws);
    EXPECT_EQ(ws.settings.kox, "X: ");
    EXPECT_EQ(ws.settings.unitfactor, 1); // a negative stored unit is ignored
}

TEST_F(SettingsTest, ApplyWritesEveryKey) {
    SettingsForm f;
    f.imeenote = "Foot";
    // The factor is raze / razm, metres in one unit: 0.3048 / 1 here, and 1 / 100 = .01 for the
    // centimetres below. The store gets it without the leading zero.
    f.razm = "1";
    f.raze = "0.3048";
    f.decim = "2";
    f.os1 = "GK-Y";
    f.os2 = "GK-X";
    f.os3 = "N.m.";
    f.diacritics = false;
    // Rows 1, 3 and 7 are ticked, so pluses stand at those places of the ten-character text and
    // blanks elsewhere.
    f.rowTicks = {true, false, true, false, false, false, true};
    ApplyProgramSettings(ws, f);
    EXPECT_EQ(ws.settings.unitname, "Foot");
    EXPECT_DOUBLE_EQ(ws.settings.unitfactor, 0.3048);
    EXPECT_EQ(store.Get("sistem", "enota"), ".3048");
    EXPECT_EQ(store.Get("sistem", "enotaime"), "Foot");
    EXPECT_EQ(store.Get("sistem", "decimalke"), "2");
    EXPECT_EQ(store.Get("sistem", "osi"), "GK-Y\tGK-X\tN.m.");
    EXPECT_EQ(store.Get("sistem", "sumniki"), "false");
    EXPECT_EQ(store.Get("sistem", "rubrike"), "+ +   +   ");
    EXPECT_EQ(ws.settings.statrows, "+ +   +   ");
    EXPECT_EQ(ws.settings.kox, "GK-Y: ");
    EXPECT_EQ(ws.settings.koy, "GK-X: ");
    EXPECT_EQ(ws.settings.koz, "N.m.: ");
    EXPECT_TRUE(ws.letters.plain());

    f.imeenote = "cm";
    f.razm = "100";
    f.raze = "1";
    f.diacritics = true;
    ApplyProgramSettings(ws, f);
    EXPECT_EQ(store.Get("sistem", "enota"), ".01");
    EXPECT_EQ(store.Get("sistem", "sumniki"), "true");
    EXPECT_FALSE(ws.letters.plain());

    // Confirmed settings read back at the next start.
    Workspace next;
    // A fresh workspace shares only the store and the prompter, so what it loads can only have
    // come from the stored keys.
    next.settingsStore = &store;
    next.prompter = &prompter;
    LoadProgramSettings(next);
    EXPECT_EQ(next.settings.unitname, "cm");
    EXPECT_DOUBLE_EQ(next.settings.unitfactor, 0.01);
    EXPECT_EQ(next.settings.decimals, 2);
    EXPECT_EQ(next.settings.kox, "GK-Y: ");
    EXPECT_FALSE(next.letters.plain());
}

TEST(StatRows, TextsWithAndWithoutDiacritics) {
    EXPECT_EQ(StatRowText(1, true), "Število vizur");
    EXPECT_EQ(StatRowText(2, true), "Število tock");
    EXPECT_EQ(StatRowText(6, false), "Globina od fiksne tocke");
    EXPECT_EQ(StatRowText(7, true), "Groba prostornina");
    // Rows are numbered from 1; a number past the last row gives an empty text.
    for (int i = 1; i <= kStatRows; ++i) EXPECT_FALSE(HasDiacritics(StatRowText(i, false)));
    EXPECT_EQ(StatRowText(8, true), "");
}

TEST(CommandLine, PathsAreTakenAsGiven) {
    // Quotes are removed and an absolute path ignores the directory. A relative one is joined with
    // a single slash, whether or not the directory ends in one. An empty argument stays empty and
    // does not become the directory.
    EXPECT_EQ(ResolveCommandLinePath("\"/home/jama/moja jama.kvx\"", "/tmp"), "/home/jama/moja jama.kvx");
    EXPECT_EQ(ResolveCommandLinePath("jama.kvx", "/home/podatki"), "/home/podatki/jama.kvx");
    EXPECT_EQ(ResolveCommandLinePath("sub/jama.kvx", "/home/podatki/"), "/home/podatki/sub/jama.kvx");
    EXPECT_EQ(ResolveCommandLinePath("", "/home"), "");
}

} // namespace
} // namespace vl

#include "services/startup/startup.h"

namespace vl {
namespace {

TEST(StartUp, PreparesAnEmptyWorkspace) {
    Workspace ws;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    ws.settingsStore = &store;
    ws.prompter = &prompter;
    // With the letters already stored, start-up has nothing to ask, which the empty list of shown
    // boxes confirms below.
    store.Set("sistem", "sumniki", "true");
    store.Set("sistem", "decimalke", "4");
    RunStartUp(ws, "/home/jamar", "\"jama 1.kvx\"");
    EXPECT_EQ(ws.mydir, "/home/jamar");
    EXPECT_EQ(ws.commandlinefile, "/home/jamar/jama 1.kvx");
    EXPECT_EQ(ws.store.objectcount(), 0);
    EXPECT_EQ(ws.store.currentobject, 0);
    EXPECT_EQ(ws.store.shotcapacity(), 256);
    EXPECT_EQ(ws.viewReload, "+++");
    EXPECT_EQ(ws.toolReload, "++++");
    EXPECT_EQ(ws.pdf1.substr(0, 8), "%PDF-1.1");
    EXPECT_EQ(ws.settings.decimals, 4);
    EXPECT_TRUE(prompter.shown.empty());
    // This workspace is given no prompter; the stored letters key means no question is needed. An
    // empty command line leaves no file to open.
    Workspace none;
    none.settingsStore = &store;
    RunStartUp(none, "/x", "");
    EXPECT_EQ(none.commandlinefile, "");
}

} // namespace
} // namespace vl
