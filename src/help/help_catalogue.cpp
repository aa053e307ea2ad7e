/*
 * Reads the help document into topics and looks their texts up by key. Parse splits the document
 * at its "@@" lines, each of which names the keys of the topic that follows. Keys are stored with
 * diacritics and converted by ComposeKey at lookup, so callers must pass the same letters with
 * which their key list was made. Searching runs over the topic texts and narrows a given list of
 * keys.
 */
#include "help/help_catalogue.h"

#include "entry/shot_grid.h"

namespace vl::help {

namespace {
// The listed keys in the order the help window receives them.
const std::vector<std::string> kListOrder = {
    "barvanje po opombah", "barvanje po parametrih", ".CDI", "Compass", ".KVX format", ".DAT", "deformacija",
    "deklinacija", "digitalni model reliefa", "diskrepanca", "DMR", "dvorane", ".DXF", "enačba ravnine", "enota",
    "fiksna točka", "FM", "Gauss-Kruger", "georeferenciranje", "Gi-Ci-Pi faktor", "GIS", "GK", "globina", ".GPX",
    ".GRD", "hitro premikanje", "ID koda", "infrastruktura", "interaktivna spletna prezentacija",
    "iztegnjeni profil", "izvoz podatkov", "izvoz grafike", "JAMA", ".JGW", "kartezijske koordinate", "kompas",
    "konformacija", "kontrole", "korekcija", "križci", "levo/desno/gor/dol", "levo'/desno'/gor'/dol'",
    "marioneta", "merilo", "merjenje razdalj in poti", "mreža površja", "mrežni križci", "navezava",
    "nesklenjenost", "nezveznost", "normale", ".OBJ", "objekti", "omejitve", "odklon",
    "omejitev števila objektov", "On-Station", "opombe", "osi", "osnovna enota", "oznake točk", "pasaže",
    "podlaga", "področje tiskanja", "poligon", "potapljaške vizure", "predogled strani", "presek", "pritikline",
    "prosojnica s točkami", "profil", "prostori", "radialne vizure", "ravnilo", "razdalje",
    "relativne koordinate", "robovi tiskanja", "slikovna podlaga", ".SHP", "smer", "smer vpada ravnine", "stene",
    "stikala", ".SVG", "tarča", ".TFW", "tiskanje", "tloris", "točka", "vizure", "vnos podatkov",
    "vpadni kot ravnine", ".VRML", "vrzel", ".XYZ", "zanke", "zaokroževanje", "zlivanje objektov", "znaki", "*"};

// Strips spaces, tabs and carriage returns from both ends; a text of nothing else becomes empty.
std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

// Joins the collected lines into the topic's text and empties the buffer for the next topic. Empty
// lines at the end are dropped, while a line holding just "~" stands for a blank line that is
// kept: "A", "~", "", "" becomes "A" followed by one line break.
void Finish(HelpTopic& t, std::vector<std::string>& lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) t.text += "\r\n";
        if (lines[i] != "~") t.text += lines[i];
    }
    lines.clear();
}
} // namespace

// Replaces "š", "č" and "ž" by the given letters and copies the rest byte by byte, which keeps
// other UTF-8 characters whole. With "c" as the letter for "č", "točka" becomes "tocka".
std::string ComposeKey(std::string_view key, const text::Letters& letters) {
    std::string out;
    out.reserve(key.size());
    for (std::size_t i = 0; i < key.size();) {
        const std::string_view rest = key.substr(i);
        if (rest.starts_with("š")) {
            out += letters.lettersh;
        } else if (rest.starts_with("č")) {
            out += letters.letterch;
        } else if (rest.starts_with("ž")) {
            out += letters.letterzh;
        } else {
            out += key[i];
            ++i;
            continue;
        }
        i += 2; // each of the three is two bytes in UTF-8
    }
    return out;
}

HelpCatalogue HelpCatalogue::Parse(std::string_view document) {
    HelpCatalogue c;
    std::vector<std::string> lines;
    HelpTopic* current = nullptr;
    std::size_t pos = 0;
    // The bound includes the document's size, so text after the last line break is read even when
    // it is empty; the empty line this adds is removed by Finish.
    while (pos <= document.size()) {
        std::size_t end = document.find('\n', pos);
        if (end == std::string_view::npos) end = document.size();
        std::string line(document.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        if (line.starts_with("@@")) {
            // The previous topic must be finished before emplace_back, which may move the topics
            // and leave `current` dangling; the pointer is taken anew afterwards.
            if (current) Finish(*current, lines);
            c.topics_.emplace_back();
            current = &c.topics_.back();
            std::string_view rest = std::string_view(line).substr(2);
            while (!rest.empty()) {
                const std::size_t bar = rest.find('|');
                std::string key = Trim(rest.substr(0, bar));
                // A leading "!" marks a hidden key and is not part of it: "@@tloris|!plan" gives
                // "tloris" shown and "plan" hidden. Empty parts are skipped, and both vectors grow
                // together so that their indexes match.
                const bool hidden = !key.empty() && key[0] == '!';
                if (hidden) key.erase(0, 1);
                if (!key.empty()) {
                    current->keys.push_back(key);
                    current->hidden.push_back(hidden);
                }
                if (bar == std::string_view::npos) break;
                rest = rest.substr(bar + 1);
            }
            continue;
        }
        // Lines before the first "@@" belong to no topic and are ignored.
        if (current) lines.push_back(line);
        if (end == document.size()) break;
    }
    // No "@@" line follows the last topic, so its text is joined here.
    if (current) Finish(*current, lines);
    return c;
}

const std::vector<std::string>& HelpCatalogue::ListOrder() {
    return kListOrder;
}

// Lists the fixed keys in their order, whether or not the catalogue has a topic for them.
std::vector<std::string> HelpCatalogue::ListHelpTopicKeys(const text::Letters& letters) const {
    std::vector<std::string> keys;
    keys.reserve(kListOrder.size());
    for (const std::string& k : kListOrder) keys.push_back(ComposeKey(k, letters));
    return keys;
}

// Compares the key in its converted form, with case respected. Hidden keys match too, the first
// topic in document order wins, and an unknown key gives an empty text.
std::string HelpCatalogue::GetHelpTopicText(std::string_view key, const text::Letters& letters) const {
    for (const HelpTopic& t : topics_)
        for (const std::string& k : t.keys)
            if (ComposeKey(k, letters) == key) return t.text;
    return {};
}

// Gives a byte offset, or npos for no match. An empty word counts as no match, although a plain
// find would report offset 0, so FilterHelpKeys returns nothing for it.
std::size_t FindNoCase(std::string_view text, std::string_view word) {
    if (word.empty()) return std::string::npos;
    // Folding keeps the byte length of every letter the texts use, so the offset holds in `text` too.
    return entry::FoldCase(std::string(text)).find(entry::FoldCase(std::string(word)));
}

// Keeps the order of `keys` and tests the topic's text, not the key itself; a key without a topic
// has an empty text and drops out.
std::vector<std::string> FilterHelpKeys(const HelpCatalogue& catalogue, const std::vector<std::string>& keys,
                                        std::string_view word, const text::Letters& letters) {
    std::vector<std::string> out;
    for (const std::string& k : keys)
        if (FindNoCase(catalogue.GetHelpTopicText(k, letters), word) != std::string::npos) out.push_back(k);
    return out;
}

} // namespace vl::help
