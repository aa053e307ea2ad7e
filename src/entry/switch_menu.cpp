/*
 * Holds the switch menu as fixed tables and works out which of its items carry a check mark. The
 * tables are indexed by the SwitchList and SwitchToggle enums, and the other functions reach them
 * through ListDef and ToggleDef. A row's switch text is first split into tokens; each token is
 * then compared with the tables' keys and words to set marks in a fresh SwitchMenuState. The token
 * editor uses the same SplitSwitchText, so menu and editor cut a text alike.
 */
#include "entry/switch_menu.h"

namespace vl::entry {

namespace {
// Captions, values and words run in parallel, one index for one item. Item 2 is caption "Bela",
// value 7 and word "bela"; TokenSuffix must turn 7 into "=bela", or a token set from the menu
// would not be recognised when read back.
SwitchListDef Colours(std::string name, std::string key) {
    return {std::move(name),
            std::move(key),
            {"Nedoloceno", "-", "Bela", "Modra", "Zelena", "Rumena", "Rdeca", "Vijolicna", "Crna"},
            {255, 255, 7, 1, 2, 6, 4, 5, 0},
            {"", "", "bela", "modra", "zelena", "rumena", "rdeca", "vijolicna", "crna"}};
}
SwitchListDef Sizes(std::string name, std::string key) {
    return {std::move(name),
            std::move(key),
            {"Nedoloceno", "-", "0", "5", "10", "15", "20", "25", "30"},
            {255, 255, 0, 5, 10, 15, 20, 25, 30},
            {"", "", "0", "5", "10", "15", "20", "25", "30"}};
}
SwitchListDef Pair(std::string name, std::string key, std::string c2, std::string c3, std::string w2,
                   std::string w3) {
    return {std::move(name),
            std::move(key),
            {"Nedoloceno", "-", std::move(c2), std::move(c3)},
            {255, 255, 1, 2},
            {"", "", std::move(w2), std::move(w3)}};
}

// The rows stand in the order of the SwitchList enum, because ListDef uses the enum value as
// index; a new list must go in at the same place in both. The static is built on the first call
// and shared by later ones, so references into it stay valid.
const std::array<SwitchListDef, kSwitchListCount>& Lists() {
    static const std::array<SwitchListDef, kSwitchListCount> lists = {
        Pair("stpreklop", "preklop", "Levo", "Desno", "levo", "desno"),
        Colours("stvizbarva", "barvavizure"),
        SwitchListDef{"stlinija",
                      "tiplinije",
                      {"Nedoloceno", "-", "Polna", "Crtkana", "Pikasto-crtkana"},
                      {255, 255, 0, 2, 3},
                      {"", "", "polna", "crtkana", "pikasto-crtkana"}},
        Colours("stbarvat1", "barvatocke1"),
        Sizes("stst1", "velikosttocke1"),
        Colours("stbarvat2", "barvatocke2"),
        Sizes("stst2", "velikosttocke2"),
        Colours("stbarvao1", "barvaoznake1"),
        Sizes("stvelikosto1", "velikostoznake1"),
        Colours("stbarvao2", "barvaoznake2"),
        Sizes("stvelikosto2", "velikostoznake2"),
        Colours("stbarvapro", "barvaprostora"),
        Pair("ststene", "gordol", "Striktno gor/dol", "Normale na os vizure", "striktno", "normale"),
        Pair("stprerez", "prerez", "Pravokotnik", "Romboid", "pravokotnik", "romboid"),
    };
    return lists;
}

// The order follows SwitchToggle. The two contents items of a label share one key, so the key
// alone does not tell them apart.
const std::array<SwitchToggleDef, kSwitchToggleCount>& Toggles() {
    static const std::array<SwitchToggleDef, kSwitchToggleCount> toggles = {
        SwitchToggleDef{"stnevidna", "nevidno", "Nevidna vizura", false},
        SwitchToggleDef{"stvizvedno", "linijavedno", "Risi vedno", true},
        SwitchToggleDef{"stt1vedno", "tocka1vedno", "Risi vedno", true},
        SwitchToggleDef{"stt2vedno", "tocka2vedno", "Risi vedno", true},
        SwitchToggleDef{"sto1vedno", "oznaka1vedno", "Risi vedno", true},
        SwitchToggleDef{"sto2vedno", "oznaka2vedno", "Risi vedno", true},
        SwitchToggleDef{"stop1", "oznaka1", "Opombo", false},
        SwitchToggleDef{"stop1b", "oznaka1", "Globino", false},
        SwitchToggleDef{"stop2", "oznaka2", "Opombo", false},
        SwitchToggleDef{"stop2b", "oznaka2", "Globino", false},
    };
    return toggles;
}
} // namespace

const SwitchListDef& ListDef(SwitchList l) {
    return Lists()[static_cast<std::size_t>(l)];
}
const SwitchToggleDef& ToggleDef(SwitchToggle t) {
    return Toggles()[static_cast<std::size_t>(t)];
}

SwitchMenuState InitialSwitchMenuState() {
    SwitchMenuState s;
    for (int l = 0; l < kSwitchListCount; ++l) {
        s.lists[l].assign(ListDef(static_cast<SwitchList>(l)).captions.size(), false);
        // kStSt1 starts with no mark at all, not even on item 0.
        s.lists[l][0] = l != kStSt1;
    }
    return s;
}

std::vector<std::string> SplitSwitchText(const std::string& text) {
    std::vector<std::string> pieces;
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ') compact += c;
    // Without this return a blank text would give one empty piece instead of none.
    if (compact.empty()) return pieces;
    // The first piece must exist before the loop appends to back(). "a; ;b" gives "a", "" and "b";
    // a closing ";" leaves an empty piece at the end.
    pieces.emplace_back();
    for (char c : compact) {
        if (c == ';')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

SwitchMenuState SwitchMenuStateFromText(const std::string& switchText) {
    SwitchMenuState s;
    for (int l = 0; l < kSwitchListCount; ++l) {
        s.lists[l].assign(ListDef(static_cast<SwitchList>(l)).captions.size(), false);
        s.lists[l][0] = true;
    }
    for (const std::string& token : SplitSwitchText(switchText)) {
        if (token.empty()) continue;
        if (token == "nevidno" || token == "nevidna") s.toggles[kStNevidna] = true;
        // Relies on the five "vedno" flags being neighbours in the enum.
        for (int t = kStVizVedno; t <= kStO2Vedno; ++t)
            if (token == ToggleDef(static_cast<SwitchToggle>(t)).key) s.toggles[t] = true;
        for (int n = 1; n <= 2; ++n) {
            const std::string key = "oznaka" + std::to_string(n) + "=";
            const int a = n == 1 ? kStOp1 : kStOp2, b = n == 1 ? kStOp1b : kStOp2b;
            if (token == key + "opomba") s.toggles[a] = true;
            if (token == key + "globina") s.toggles[b] = true;
            if (token == key + "opombaglobina") s.toggles[a] = s.toggles[b] = true;
        }
        for (int l = 0; l < kSwitchListCount; ++l) {
            const SwitchListDef& def = ListDef(static_cast<SwitchList>(l));
            // The "=" is part of the comparison, so a bare key does not match. A token shorter
            // than the prefix compares unequal, so the substr below stays within the token.
            if (token.compare(0, def.key.size() + 1, def.key + "=") != 0) continue;
            const std::string value = token.substr(def.key.size() + 1);
            // Starts at 2 because items 0 and 1 have empty words, which "prerez=" without a value
            // would match. An unknown value leaves item 0 checked; two tokens of one key with
            // different known values check both items.
            for (std::size_t i = 2; i < def.words.size(); ++i)
                if (value == def.words[i]) {
                    s.lists[l][i] = true;
                    s.lists[l][0] = false;
                }
        }
    }
    return s;
}

} // namespace vl::entry
