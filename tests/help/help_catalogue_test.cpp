// The help catalogue as the program carries it: every listed key finds its topic, aliases and
// composed keys, the layout of the texts, the controls table, the search, and the spelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "help/controls_reference.h"
#include "help/help_catalogue.h"
#include "support/outside_tools.h"

using namespace vl;
using namespace vl::help;
namespace fs = std::filesystem;

namespace {
// Checks the help texts as data, reading them from the source tree. The catalogue is parsed once
// and shared by the tests, which look topics up by key, list and filter the keys, and compare the
// layout of the texts with fixed counts. Lookups and lists take a set of letters, so keys are
// tried both with diacritics and without. The controls tables are checked cell by cell, and the
// last test passes the help texts to the hunspell program.
const fs::path kTexts = fs::path(VOTLINARJI_SOURCE_DIR) / "src/help/ui/texts";

// The local static is parsed at the first call and lives until the program ends, so tests may keep
// references into it.
const HelpCatalogue& Catalogue() {
    static const HelpCatalogue c = HelpCatalogue::Parse(vl::testing::ReadAll(kTexts / "topics.txt"));
    return c;
}
const text::Letters kWith = text::Letters::With(true);
const text::Letters kPlain = text::Letters::With(false);

// Drops all line ends at the end of the text and splits the rest at blank lines.
// "A\r\n\r\nB\r\nC\r\n" gives "A" and "B\r\nC": a single line break stays inside its paragraph. An
// empty text still gives one, empty, paragraph.
std::vector<std::string> Paragraphs(std::string t) {
    while (t.size() >= 2 && t.ends_with("\r\n")) t.resize(t.size() - 2);
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = t.find("\r\n\r\n", pos);
        out.push_back(t.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
        if (at == std::string::npos) break;
        // Steps over the four characters of the separator, CR LF CR LF.
        pos = at + 4;
    }
    return out;
}
} // namespace

// Compares the key list with the topics in both directions: no listed key without a topic, no
// visible topic key missing from the list. There are more keys than topics because a topic may
// have several.
TEST(HelpCatalogue, EveryListedKeyHasItsTopicAndEveryTopicIsListed) {
    const auto& c = Catalogue();
    ASSERT_EQ(c.topics().size(), 80u);
    const auto keys = c.ListHelpTopicKeys(kWith);
    ASSERT_EQ(keys.size(), 100u);
    // A set drops repeated entries, so a size of 100 means that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 100u);
    std::set<std::string> topicKeys;
    for (const auto& t : c.topics()) {
        EXPECT_FALSE(t.text.empty()) << t.keys[0];
        for (std::size_t i = t.text.find('\n'); i != std::string::npos; i = t.text.find('\n', i + 1))
            EXPECT_TRUE(i > 0 && t.text[i - 1] == '\r') << t.keys[0]; // CR LF line ends only
        // `keys` and `hidden` run in parallel. Hidden keys are left out because the list does not
        // show them.
        for (std::size_t i = 0; i < t.keys.size(); ++i)
            if (!t.hidden[i]) {
                EXPECT_TRUE(topicKeys.insert(t.keys[i]).second) << "twice: " << t.keys[i];
            }
    }
    EXPECT_EQ(topicKeys, std::set<std::string>(keys.begin(), keys.end()));
    // An unknown key yields an empty text, so a text that is not empty shows that the key was
    // found.
    for (const auto& k : keys) EXPECT_FALSE(c.GetHelpTopicText(k, kWith).empty()) << k;
    for (const auto& k : c.ListHelpTopicKeys(kPlain)) EXPECT_FALSE(c.GetHelpTopicText(k, kPlain).empty()) << k;
}

// Several keys may lead to one text. The test also fixes how strict a lookup is about letters and
// case.
TEST(HelpCatalogue, AliasesComposedAndHiddenKeys) {
    const auto& c = Catalogue();
    auto text = [&](const char* k, const text::Letters& l = kWith) { return c.GetHelpTopicText(k, l); };
    const std::pair<const char*, const char*> aliases[] = {
        {"predogled strani", "področje tiskanja"}, {"robovi tiskanja", "področje tiskanja"},
        {"razdalje", "merjenje razdalj in poti"},  {"*", "radialne vizure"},
        {"DMR", ".XYZ"},                           {"digitalni model reliefa", ".XYZ"},
        {"Shapefile", ".SHP"},                     {"GK", "Gauss-Kruger"},
        {"vrzel", "diskrepanca"},                  {".GRD", "mreža površja"},
        {"križci", "mrežni križci"},               {"omejitev števila objektov", "objekti"}};
    for (const auto& [alias, key] : aliases) EXPECT_EQ(text(alias), text(key)) << alias;
    EXPECT_NE(text("enačba ravnine").find("ravnin"), std::string::npos);
    // A key is found only in the spelling of the chosen letters: "enačba" with diacritics,
    // "enacba" without. Both lead to the same text.
    EXPECT_EQ(text("enacba ravnine"), "");
    EXPECT_EQ(text("enačba ravnine", kPlain), "");
    EXPECT_EQ(text("enacba ravnine", kPlain), text("enačba ravnine"));
    // Lookup by key respects case, unlike the search in the texts.
    EXPECT_EQ(text("gis"), "");
    EXPECT_FALSE(text("GIS").empty());
    const auto listed = c.ListHelpTopicKeys(kWith);
    // "Shapefile" opens its topic, as checked among the aliases, yet stays out of the list because
    // it is hidden.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Shapefile"), 0);
    // Fourteen keys follow the letter variables.
    const auto plain = c.ListHelpTopicKeys(kPlain);
    int differing = 0;
    // The two lists are compared position by position, so the letters may change the spelling of a
    // key but not its place.
    for (std::size_t i = 0; i < listed.size(); ++i) differing += listed[i] != plain[i];
    EXPECT_EQ(differing, 14);
    EXPECT_EQ(plain[55], "omejitev stevila objektov");
}

// Fixes the number of paragraphs of each topic and the exact line ends after the last one. A
// change to a topic's paragraphs in topics.txt needs its count here changed too.
TEST(HelpCatalogue, ParagraphsAndLayoutOfEveryTopic) {
    const std::map<std::string, int> counts = {
        {"barvanje po opombah", 4}, {".KVX format", 4}, {"Compass", 3}, {"deklinacija", 2}, {"dvorane", 2},
        {".DXF", 2}, {"enačba ravnine", 1}, {"enota", 3}, {"fiksna točka", 3}, {"tiskanje", 2}, {"FM", 2},
        {"Gauss-Kruger", 5}, {"georeferenciranje", 2}, {"Gi-Ci-Pi faktor", 3}, {"GIS", 2}, {"globina", 2},
        {".GPX", 4}, {"hitro premikanje", 3}, {"ID koda", 3}, {"infrastruktura", 2},
        {"interaktivna spletna prezentacija", 3}, {"iztegnjeni profil", 4}, {"izvoz podatkov", 3},
        {"izvoz grafike", 5}, {"JAMA", 1}, {"kartezijske koordinate", 4}, {"kompas", 3}, {"kontrole", 1},
        {"levo/desno/gor/dol", 2}, {"levo'/desno'/gor'/dol'", 2}, {"marioneta", 3}, {"merilo", 1},
        {"merjenje razdalj in poti", 6}, {"mrežni križci", 3}, {"navezava", 4}, {"normale", 3}, {"objekti", 2},
        {"omejitve", 3}, {"opombe", 5}, {"osi", 1}, {"osnovna enota", 2}, {"oznake točk", 2},
        {"področje tiskanja", 2}, {"poligon", 1}, {"pritikline", 2}, {"profil", 3}, {"prostori", 4},
        {"radialne vizure", 2}, {"ravnilo", 3}, {".SHP", 3}, {"smer", 1}, {".SVG", 4}, {"tarča", 2},
        {"tloris", 3}, {"točka", 2}, {"vizure", 2}, {"vnos podatkov", 1}, {"zaokroževanje", 2},
        {"diskrepanca", 4}, {"nezveznost", 1}, {"korekcija", 6}, {"deformacija", 1}, {"zanke", 3},
        {"presek", 1}, {"mreža površja", 4}, {"vpadni kot ravnine", 1}, {"smer vpada ravnine", 1},
        {"stikala", 2}, {"On-Station", 3}, {".OBJ", 2}, {".JGW", 2}, {".TFW", 2}, {"konformacija", 2},
        {"relativne koordinate", 1}, {"potapljaške vizure", 2}, {"prosojnica s točkami", 3},
        {"slikovna podlaga", 3}, {".VRML", 1}, {".XYZ", 3}, {"zlivanje objektov", 3}};
    // As many entries as the catalogue has topics, so a new topic needs an entry here.
    ASSERT_EQ(counts.size(), 80u);
    const auto& c = Catalogue();
    for (const auto& [key, n] : counts) {
        const std::string t = c.GetHelpTopicText(key, kWith);
        EXPECT_EQ(static_cast<int>(Paragraphs(t).size()), n) << key;
        EXPECT_FALSE(t.starts_with("\r")) << key;
        // Paragraphs() drops closing line ends before it counts, so they are checked separately
        // here. Two topics end with a blank line, two with a single line break, the others with
        // none.
        if (key == "profil" || key == "deformacija") {
            EXPECT_TRUE(t.ends_with(".\r\n\r\n")) << key;
        } else if (key == ".JGW" || key == ".TFW") {
            EXPECT_TRUE(t.ends_with(".\r\n") && !t.ends_with("\r\n\r\n")) << key;
        } else {
            EXPECT_FALSE(t.ends_with("\n")) << key;
        }
    }
    const auto kvx = Paragraphs(c.GetHelpTopicText(".KVX format", kWith));
    int items = 0;
    // Counts "- " only at the start of a line, that is at the start of the paragraph or right
    // after CR LF. A dash within a sentence is passed over.
    for (std::size_t pos = 0; (pos = kvx[2].find("- ", pos)) != std::string::npos; pos += 2)
        if (pos == 0 || kvx[2].compare(pos - 2, 2, "\r\n") == 0) ++items;
    EXPECT_EQ(items, 11);
    EXPECT_TRUE(c.GetHelpTopicText("Gi-Ci-Pi faktor", kWith).ends_with("\r\n\r\n: )"));
    const auto gis = Paragraphs(c.GetHelpTopicText("GIS", kWith));
    // One line break inside the paragraph means two lines; the four in "korekcija" below mean
    // five.
    EXPECT_EQ(std::count(gis[0].begin(), gis[0].end(), '\n'), 1);
    const auto korekcija = Paragraphs(c.GetHelpTopicText("korekcija", kWith));
    EXPECT_EQ(std::count(korekcija[2].begin(), korekcija[2].end(), '\n'), 4);
    for (const char* key : {"interaktivna spletna prezentacija", ".OBJ"}) {
        const auto p = Paragraphs(c.GetHelpTopicText(key, kWith));
        EXPECT_TRUE(p[0].ends_with("\r\nThreeD.class\r\nFileFormatException.class")) << key;
    }
}

// Ties statements in the texts to fixed words and numbers, both those that must appear and those
// that must not.
TEST(HelpCatalogue, TextsStateWhatTheProgramDoes) {
    const auto& c = Catalogue();
    const std::string gk = c.GetHelpTopicText("GK", kWith);
    for (const char* fact : {"15°", "0,9999", "5"}) EXPECT_NE(gk.find(fact), std::string::npos) << fact;
    EXPECT_EQ(gk.find("60"), std::string::npos); // one zone, not the world's sixty
    const std::string svg = c.GetHelpTopicText(".SVG", kWith);
    EXPECT_EQ(svg.find(".exe"), std::string::npos);
    const std::string underlay = c.GetHelpTopicText("slikovna podlaga", kWith);
    EXPECT_EQ(underlay.find("Windows"), std::string::npos);
    // The kinds the open dialog offers (no .PNG) and the memory budget of a picture.
    for (const char* kind : {".JPG", ".GIF", ".BMP", ".TIF"}) EXPECT_NE(underlay.find(kind), std::string::npos) << kind;
    EXPECT_EQ(underlay.find(".PNG"), std::string::npos);
    for (const char* limit : {"1 GB", "polovico prostega pomnilnika", "14 000 × 14 000", "okvarjeno"})
        EXPECT_NE(underlay.find(limit), std::string::npos) << limit;
    const std::string limits = c.GetHelpTopicText("omejitve", kWith);
    for (const char* n : {"255", "32767", "65025"}) EXPECT_NE(limits.find(n), std::string::npos) << n;
    for (const auto& t : c.topics()) {
        EXPECT_EQ(t.text.find("http"), std::string::npos) << t.keys[0];
    }
}

// FilterHelpKeys keeps the keys whose topic text contains the search words; a match in the key
// alone is not enough.
TEST(HelpCatalogue, SearchIgnoresCaseAndLooksInTextsOnly) {
    const auto& c = Catalogue();
    const auto keys = c.ListHelpTopicKeys(kWith);
    const auto lower = FilterHelpKeys(c, keys, "tloris", kWith);
    EXPECT_EQ(lower, FilterHelpKeys(c, keys, "TLORIS", kWith));
    EXPECT_FALSE(lower.empty());
    // The result must be smaller than the full list, otherwise a filter that lets everything
    // through would pass.
    EXPECT_LT(lower.size(), keys.size());
    EXPECT_TRUE(FilterHelpKeys(c, keys, "qqqzzz", kWith).empty());
    // "JAMA" is a key, but its own text does not say "pritikline".
    const auto p = FilterHelpKeys(c, keys, "pritikline", kWith);
    EXPECT_EQ(std::count(p.begin(), p.end(), "JAMA"), 0);
    EXPECT_EQ(FindNoCase("Tloris in TLORIS", "tLORis"), 0u);
    // The position counts bytes from 0: "a" and the blank take 0 and 1, so "Č" starts at 2. Upper
    // and lower case match for letters with diacritics too.
    EXPECT_EQ(FindNoCase("a Č b", "č"), 2u);
    // Ignoring case does not mean ignoring diacritics: "C" and "č" remain different letters.
    EXPECT_EQ(FindNoCase("a C b", "č"), std::string::npos);
}

// A table is read as [row][column]: row 0 holds the headings, column 0 the mouse, column 1 the
// keys and column 2 the action.
TEST(ControlsReference, TablesOfTheFourTabs) {
    const auto tloris = ControlsTable("Tloris", kWith);
    EXPECT_EQ(tloris[0][0], "MIŠ");
    EXPECT_EQ(tloris[1][0], "LEVI miškin gumb  +  miš levo/desno/gor/dol");
    EXPECT_EQ(tloris[4][0], "LEVI+DESNI miškin gumb   ali   SREDNJI miškin gumb   +    miš gor/dol");
    // The table has a fixed number of rows, and those a tab does not need hold empty strings.
    // "Tloris" uses rows 0 to 7.
    for (int r = 8; r < kControlsRows; ++r)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(tloris[r][col], "");
    EXPECT_EQ(ControlsTable("Profil", kWith)[2][1], "[ALT]   +   kurzorji levo/desno/gor/dol");
    const auto ext = ControlsTable("Iztegnjeni profil", kWith);
    EXPECT_EQ(ext[12][2], "IZRAVNAVA objekta");
    EXPECT_EQ(ext[10][1], "[SHIFT]+[CTRL]   +   kurzorji levo/desno");
    EXPECT_EQ(ext[11][1], "[SHIFT]   +   kurzorji gor/dol");
    EXPECT_TRUE(ext[2][2].ends_with("'Kosinus ročice v smeri pogleda'"));
    const auto kor = ControlsTable("Korekcija", kWith);
    // The mouse actions of "Korekcija" have no counterpart on the keyboard, so column 1 stays
    // empty.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(kor[r][1], "");
    EXPECT_EQ(kor[1][0], "LEVI miškin gumb   +   miš levo/desno/gor/dol");
    EXPECT_EQ(kor[6][0], "");
    // The letters apply to the headings and the descriptions alike: "MIŠ" becomes "MIS" and "leži"
    // becomes "lezi".
    const auto plain = ControlsTable("Tloris", kPlain);
    EXPECT_EQ(plain[0][0], "MIS");
    EXPECT_EQ(plain[7][2], "premik DISKREPANCE na NASLEDNJO VIZURO (ce je oznacevanje izbrane vizure vklopljeno in ce "
                           "izbrana vizura lezi ob diskrepanci)");
    // The tab name must match in case as well; an unknown name gives empty cells instead of an
    // error.
    EXPECT_EQ(ControlsTable("tloris", kWith)[1][0], "");
}

TEST(HelpSpelling, HunspellFindsOnlyListedWords) {
    // Every text the help and about windows show, through the Slovenian dictionary, with the word
    // list of names and terms beside the texts.
    vl::testing::TempDir dir;
    std::string all;
    for (const auto& t : Catalogue().topics()) {
        // Each key goes on a line of its own, so the keys are spell-checked as well, hidden ones
        // included.
        for (const auto& k : t.keys) all += k + "\n";
        all += t.text + "\r\n";
    }
    all += vl::testing::ReadAll(kTexts / "predstavitev.txt") + "\n" + vl::testing::ReadAll(kTexts / "avtor.txt");
    const fs::path file = dir.path / "besedila.txt";
    {
        // The stream closes at the end of this block, so the whole text is on disk before hunspell
        // opens the file.
        std::ofstream out(file, std::ios::binary);
        out << all;
    }
    // With -l hunspell prints only the words it does not know, and -p adds the project's own word
    // list to the dictionary.
    const auto run = vl::testing::RunCapture(
        {"hunspell", "-d", "sl_SI", "-i", "UTF-8", "-p", (kTexts / "besede.txt").string(), "-l", file.string()});
    // The status is checked first, because a run that failed could also print no words and would
    // then look like a text without mistakes.
    ASSERT_EQ(run.status, 0) << "hunspell (packages hunspell, hunspell-sl) did not run: " << run.out;
    EXPECT_EQ(run.out, "") << "words neither in the dictionary nor in besede.txt";
}
