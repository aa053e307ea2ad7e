#pragma once
// The "Stikala" menu of the entry windows as data: its one-of lists and single items with their
// keys, captions and values, and the check marks that a row's switch text gives them. Both entry
// windows build their menus from these tables.

#include <array>
#include <string>
#include <vector>

namespace vl::entry {

// One-of lists: item 0 "Nedoloceno", item 1 a separator, items 2.. the values.
enum SwitchList : int {
    kStPreklop,
    kStVizBarva,
    kStLinija,
    kStBarvaT1,
    kStSt1,
    kStBarvaT2,
    kStSt2,
    kStBarvaO1,
    kStVelikostO1,
    kStBarvaO2,
    kStVelikostO2,
    kStBarvaPro,
    kStStene,
    kStPrerez,
    kSwitchListCount
};

// Single items with a check mark of their own.
enum SwitchToggle : int {
    kStNevidna,
    kStVizVedno,
    kStT1Vedno,
    kStT2Vedno,
    kStO1Vedno,
    kStO2Vedno,
    kStOp1,  // "Opombo" of label 1
    kStOp1b, // "Globino" of label 1
    kStOp2,
    kStOp2b,
    kSwitchToggleCount
};

struct SwitchListDef {
    std::string name;                  // control name, e.g. "stvizbarva"
    std::string key;                   // switch key, e.g. "barvavizure"
    std::vector<std::string> captions; // items 0.. ("Nedoloceno", "-", ...)
    std::vector<int> values;           // value handed to the token editor per item (255 = remove)
    std::vector<std::string> words;    // token value that checks the item ("" for items 0 and 1)
};
struct SwitchToggleDef {
    std::string name;    // "stnevidna"
    std::string key;     // "nevidno"; the label-contents pair items carry "oznaka1"/"oznaka2"
    std::string caption; // "Nevidna vizura"
    bool hidden = false; // the "Risi vedno" items are never shown
};

const SwitchListDef& ListDef(SwitchList l);
const SwitchToggleDef& ToggleDef(SwitchToggle t);

// Check marks of the whole menu.
struct SwitchMenuState {
    std::array<std::vector<bool>, kSwitchListCount> lists;
    std::array<bool, kSwitchToggleCount> toggles{};
    bool operator==(const SwitchMenuState&) const = default;
};
// The marks a freshly created window shows: every list at "Nedoloceno" except "Tocka 1" > "Velikost".
SwitchMenuState InitialSwitchMenuState();
// The marks a row's switch text gives: blanks removed, split at ";", each token matched exactly.
SwitchMenuState SwitchMenuStateFromText(const std::string& switchText);

// Tokens of a switch text as every reader takes them: blanks removed, split at ";", empty pieces kept
// (callers skip them).
std::vector<std::string> SplitSwitchText(const std::string& text);

} // namespace vl::entry
