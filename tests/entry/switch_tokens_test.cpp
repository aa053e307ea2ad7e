/*
 * Checks that the switch menus and a row's switch text agree. Text made of "key=word; " tokens
 * becomes menu marks, and a menu choice is written back as a token, which the encoder must parse
 * and decode to the same text. Keys match by exact case, and 255 stands for a switch that is not
 * set.
 */
#include <gtest/gtest.h>

#include "core/model/switches.h"
#include "entry/switch_menu.h"
#include "entry/switch_tokens.h"

namespace vl::entry {
namespace {

TEST(SwitchMenu, InitialMarks) {
    SwitchMenuState s = InitialSwitchMenuState();
    // The starting state is not the state of an empty text: here list kStSt1 has entry 0 unmarked,
    // while reading "" marks entry 0 in each list.
    for (int l = 0; l < kSwitchListCount; ++l) EXPECT_EQ(s.lists[l][0], l != kStSt1) << l;
    for (bool t : s.toggles) EXPECT_FALSE(t);
}

TEST(SwitchMenu, MarksFromRowText) {
    SwitchMenuState s = SwitchMenuStateFromText("");
    for (int l = 0; l < kSwitchListCount; ++l) EXPECT_TRUE(s.lists[l][0]);

    s = SwitchMenuStateFromText("preklop=levo; barvavizure=rdeca");
    EXPECT_TRUE(s.lists[kStPreklop][2]);
    EXPECT_FALSE(s.lists[kStPreklop][0]);
    EXPECT_TRUE(s.lists[kStVizBarva][6]);
    EXPECT_TRUE(s.lists[kStBarvaT1][0]);

    // Blanks inside the key and around "=" do not matter, but a capital letter, a number in place
    // of the colour word or a size outside the list matches nothing, so the list falls back to
    // entry 0.
    EXPECT_TRUE(SwitchMenuStateFromText("barva vizure = rdeca").lists[kStVizBarva][6]);
    EXPECT_TRUE(SwitchMenuStateFromText("Barvavizure=rdeca").lists[kStVizBarva][0]);
    EXPECT_TRUE(SwitchMenuStateFromText("barvavizure=3").lists[kStVizBarva][0]);
    EXPECT_TRUE(SwitchMenuStateFromText("velikosttocke1=12").lists[kStSt1][0]);

    s = SwitchMenuStateFromText("velikosttocke1=5");
    EXPECT_TRUE(s.lists[kStSt1][3]);
    EXPECT_TRUE(s.lists[kStSt2][0]);

    // Repeated tokens add up: both colours are marked, and entry 0 is cleared.
    s = SwitchMenuStateFromText("barvatocke1=bela;barvatocke1=crna");
    EXPECT_TRUE(s.lists[kStBarvaT1][2]);
    EXPECT_TRUE(s.lists[kStBarvaT1][8]);
    EXPECT_FALSE(s.lists[kStBarvaT1][0]);

    // One combined word sets both toggles of the pair, and the empty token between the semicolons
    // is skipped.
    s = SwitchMenuStateFromText("oznaka1=opombaglobina;;nevidna; tocka2vedno;");
    EXPECT_TRUE(s.toggles[kStOp1]);
    EXPECT_TRUE(s.toggles[kStOp1b]);
    EXPECT_TRUE(s.toggles[kStNevidna]);
    EXPECT_TRUE(s.toggles[kStT2Vedno]);
    EXPECT_FALSE(s.toggles[kStOp2]);
}

// The new token goes to the front and the others keep their order, each closed by "; ". Keys
// compare whole, so changing oznaka1 leaves oznaka1vedno alone.
TEST(SwitchTokens, SetReplaceAndRemove) {
    struct Case {
        const char* text;
        const char* key;
        int value;
        const char* result;
    } cases[] = {
        {"", "preklop", 1, "preklop=levo; "},
        {"nevidno; barvavizure=modra; ", "barvavizure", 7, "barvavizure=bela; nevidno; "},
        {"nevidno; barvavizure=modra; ", "barvavizure", 255, "nevidno; "},
        {"barvavizure=modra; ", "barvavizure", 255, ""},
        {"oznaka1vedno; oznaka1=opomba; ", "oznaka1", 2, "oznaka1=globina; oznaka1vedno; "},
        {"oznaka1vedno; oznaka1=opomba; ", "oznaka1vedno", 255, "oznaka1=opomba; "},
        {"nevidna; ", "nevidno", 255, "nevidna; "},
        {"Nevidno; ", "nevidno", 255, "Nevidno; "},
        {"nevidno; x", "nevidno", 1, "nevidno; x; "},
        {" a ;; b ", "velikostoznake1", 15, "velikostoznake1=15; a; b; "},
        {"", "tiplinije", 3, "tiplinije=pikasto-crtkana; "},
        {"", "linijavedno", 1, "linijavedno; "},
    };
    for (const auto& c : cases) EXPECT_EQ(SetSwitchTokenText(c.text, c.key, c.value), c.result) << c.text;
    // The first flag counts 1 and the second 2, so both give 3. Neither gives 255, not 0, which
    // makes SetSwitchTokenText remove the token.
    EXPECT_EQ(PairValue(true, false), 1);
    EXPECT_EQ(PairValue(true, true), 3);
    EXPECT_EQ(PairValue(false, true), 2);
    EXPECT_EQ(PairValue(false, false), 255);
}

TEST(SwitchTokens, EveryMenuChoiceIsReadBackByTheEncoder) {
    for (int l = 0; l < kSwitchListCount; ++l) {
        const SwitchListDef& def = ListDef(static_cast<SwitchList>(l));
        for (std::size_t i = 2; i < def.values.size(); ++i) {
            std::string text = SetSwitchTokenText("", def.key, def.values[i]);
            EXPECT_EQ(SwitchMenuStateFromText(text).lists[l][i], true) << text;
            // An unknown word would parse to the empty record, so this catches a menu value the
            // encoder does not know.
            EXPECT_NE(ParseSwitchText(text), EmptySwitchRecord()) << text;
            EXPECT_EQ(DecodeSwitchRecord(ParseSwitchText(text)), text) << text;
        }
    }
}

TEST(SwitchTokens, ResetKeepsOnlyTheFlip) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"nevidno; preklop=desno; barvavizure=bela; ", "preklop=desno; "},
        {"barvavizure=rdeca", ""},
        {"", ""},
        {"preklop = levo ; nevidno", "preklop=levo; "},
        {"Preklop=levo; preklop=0", ""},
        // Two flip tokens stay two tokens, so the encoder still reads a flip.
        {"preklop=levo; x; preklop=desno", "preklop=levo; preklop=desno; "},
    };
    for (const auto& c : cases) EXPECT_EQ(ResetSwitchText(c.text), c.result) << c.text;
    const std::string two = "preklop=levo; x; preklop=desno";
    // Compared with the encoder's reading of the full text, whichever flip it picks. The check
    // against 255 keeps two unset values from passing as equal.
    EXPECT_EQ(SwitchValue(ParseSwitchText(ResetSwitchText(two)), kSwFlip),
              SwitchValue(ParseSwitchText(two), kSwFlip));
    EXPECT_NE(SwitchValue(ParseSwitchText(ResetSwitchText(two)), kSwFlip), 255);
}

} // namespace
} // namespace vl::entry
