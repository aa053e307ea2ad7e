/*
 * Edits a row's switch text as a list of tokens: SplitSwitchText cuts it, pieces are dropped or
 * replaced, and the rest is joined with "; " after each token. Setting a key clears its old tokens
 * and puts the new one, the key plus its TokenSuffix, in front. The closing "; " reads back as an
 * empty piece, which readers skip.
 */
#include "entry/switch_tokens.h"

#include <vector>

#include "core/text/number.h"
#include "entry/switch_menu.h"

namespace vl::entry {

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a shorter string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool IsColourKey(const std::string& key) {
    return key == "barvavizure" || key == "barvatocke1" || key == "barvatocke2" || key == "barvaoznake1" ||
           key == "barvaoznake2" || key == "barvaprostora";
}
} // namespace

std::string TokenSuffix(const std::string& key, int value) {
    if (key == "nevidno" || EndsWith(key, "vedno")) return {};
    if (IsColourKey(key)) {
        switch (value) {
        case 7:
            return "=bela";
        case 1:
            return "=modra";
        case 2:
            return "=zelena";
        case 6:
            return "=rumena";
        case 4:
            return "=rdeca";
        case 5:
            return "=vijolicna";
        case 0:
            return "=crna";
        default:
            break;
        }
    } else if (key == "tiplinije") {
        if (value == 0) return "=polna";
        if (value == 2) return "=crtkana";
        if (value == 3) return "=pikasto-crtkana";
    } else if (key == "prerez") {
        if (value == 1) return "=pravokotnik";
        if (value == 2) return "=romboid";
    } else if (key == "gordol") {
        if (value == 1) return "=striktno";
        if (value == 2) return "=normale";
    } else if (key == "preklop") {
        if (value == 1) return "=levo";
        if (value == 2) return "=desno";
    } else if (key == "oznaka1" || key == "oznaka2") {
        if (value == 1) return "=opomba";
        if (value == 2) return "=globina";
        if (value == 3) return "=opombaglobina";
    }
    // Size keys come straight here, as 15 gives "=15"; so does a value its key's branch does not
    // list.
    return "=" + text::IntText(value);
}

std::string SetSwitchTokenText(const std::string& text, const std::string& key, int value) {
    std::vector<std::string> pieces = SplitSwitchText(text);
    // The placeholder reserves the front, so the assignment below does not overwrite another key's
    // token, and front() exists even for an empty text.
    if (value != 255) pieces.insert(pieces.begin(), "...");
    // "oznaka1" also begins "oznaka1vedno", so the prefix test alone would remove that flag too.
    // Setting "oznaka1" to 2 in "oznaka1=opomba; oznaka1vedno" gives "oznaka1=globina;
    // oznaka1vedno; ".
    const std::string keep = key == "oznaka1" ? "oznaka1vedno" : key == "oznaka2" ? "oznaka2vedno" : "";
    for (auto& p : pieces) {
        if (p.compare(0, key.size(), key) != 0 || p.size() < key.size()) continue;
        if (!keep.empty() && p.compare(0, keep.size(), keep) == 0) continue;
        p.clear();
    }
    if (value != 255) pieces.front() = key + TokenSuffix(key, value);
    std::string out;
    for (const auto& p : pieces)
        if (!p.empty()) out += p + "; ";
    return out;
}

std::string ResetSwitchText(const std::string& text) {
    // Every flip token that stays keeps its own "; ", so that two of them remain two tokens (joined
    // by blanks alone they would read back as one unknown token and the flip would be lost).
    std::string out;
    for (const auto& p : SplitSwitchText(text))
        if (p == "preklop=levo" || p == "preklop=desno") out += p + "; ";
    return out;
}

} // namespace vl::entry
