#pragma once
// The switch-token editor of the entry windows: sets, replaces or removes one key's token in a
// row's switch text, and the reset that keeps only the extended-profile flip.

#include <string>

namespace vl::entry {

// The text a token of `key` with `value` carries after the key: "=bela", "=romboid", "=15", or "" for
// the bare flag keys ("nevidno" and the keys ending in "vedno").
std::string TokenSuffix(const std::string& key, int value);

// One row's switch text after setting `key` to `value` (255 removes the key's tokens). Blanks and
// empty pieces disappear; the new token comes first, the tokens of other keys follow in their order.
std::string SetSwitchTokenText(const std::string& text, const std::string& key, int value);

// One row's switch text after "Reset stikal": only "preklop=levo" / "preklop=desno" tokens stay.
std::string ResetSwitchText(const std::string& text);

// Value of the label-contents pair ("Opombo", "Globino"): 255 neither, 1, 2, 3 both.
inline int PairValue(bool opomba, bool globina) {
    return opomba ? (globina ? 3 : 1) : (globina ? 2 : 255);
}

} // namespace vl::entry
