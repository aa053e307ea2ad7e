/*
 * Builds the help table of mouse gestures and keys for one view. Rows picks the list that belongs
 * to the tab caption, and ControlsTable copies it under a heading row, passing the texts through
 * ComposeKey so that they follow the letter mode. The grid has a fixed size, and rows a tab does
 * not fill stay empty.
 */
#include "help/controls_reference.h"

#include <vector>

#include "help/help_catalogue.h"

namespace vl::help {

namespace {
using Row = std::array<const char*, 3>;

// The columns are mouse, keyboard and action; an empty text means there is no gesture of that
// kind. The named rows are shared by the first three tabs, so a change to one shows in all of
// them.
const Row kMove = {"LEVI miškin gumb  +  miš levo/desno/gor/dol", "[CTRL]   +   kurzorji levo/desno/gor/dol",
                   "PREMIKANJE objekta"};
const Row kMeasure = {"DESNI miškin gumb", "", "merjenje RAZDALJ, če je ta opcija vklopljena"};
const Row kZoom = {"LEVI+DESNI miškin gumb   ali   SREDNJI miškin gumb   +    miš gor/dol",
                   "[CTRL]+[ALT]   +   kurzorji gor/dol", "ZOOM"};
const Row kNextObject = {"", "[TAB]",
                         "premik IZBORA na NASLEDNJI OBJEKT (če je označevanje izbrane vizure vklopljeno in če je "
                         "prikazanih več objektov)"};
const Row kNextShot = {"", "kurzorji gor/dol",
                       "premik IZBORA na NASLEDNJO VIZURO (če je označevanje izbrane vizure vklopljeno)"};
const Row kGap = {"", "[SPACE]",
                  "premik DISKREPANCE na NASLEDNJO VIZURO (če je označevanje izbrane vizure vklopljeno in če izbrana "
                  "vizura leži ob diskrepanci)"};

// Compares with the exact captions in kControlsTabs, so a renamed tab must be changed in both
// places. The longest list is that of "Iztegnjeni profil": seven rows as in "Tloris" plus five of
// its own make 12, which fills the grid below its heading.
std::vector<Row> Rows(std::string_view tab) {
    if (tab == "Tloris")
        return {kMove, {"DESNI miškin gumb  +  miš levo/desno", "[ALT]   +   kurzorji levo/desno", "ROTACIJA objekta"},
                kMeasure, kZoom, kNextObject, kNextShot, kGap};
    if (tab == "Profil")
        return {kMove,
                {"DESNI miškin gumb  +  miš levo/desno/gor/dol", "[ALT]   +   kurzorji levo/desno/gor/dol",
                 "ROTACIJA objekta"},
                kMeasure, kZoom, kNextObject, kNextShot, kGap};
    if (tab == "Iztegnjeni profil")
        // The flip and straighten rows name the keys the extended-profile window binds.
        return {kMove,
                {"DESNI miškin gumb  +  miš levo/desno", "[ALT]   +   kurzorji levo/desno",
                 "ROTACIJA fiksnih točk nepovezanih objektov (če je prikazanih več objektov in če je vklopljena "
                 "opcija 'Kosinus ročice v smeri pogleda'"},
                kMeasure, kZoom, kNextObject, kNextShot, kGap,
                {"", "kurzorji levo/desno", "PREKLOP vizure"},
                {"", "[SHIFT]   +   kurzorji levo/desno", "PREKLOP odseka"},
                {"", "[SHIFT]+[CTRL]   +   kurzorji levo/desno", "PREKLOP objekta"},
                {"", "[SHIFT]   +   kurzorji gor/dol", "IZRAVNAVA odseka"},
                {"", "[SHIFT]+[CTRL]   +   kurzorji gor/dol", "IZRAVNAVA objekta"}};
    // Spells out its own rows instead of using the shared ones, because these gestures have no
    // keyboard counterpart.
    if (tab == "Korekcija")
        return {{"LEVI miškin gumb   +   miš levo/desno/gor/dol", "", "PREMIKANJE objekta"},
                {"DESNI miškin gumb   +   miš levo/desno/gor/dol", "", "ROTACIJA objekta"},
                {"LEVI+DESNI miškin gumb   ali   SREDNJI miškin gumb   +    miš gor/dol", "", "ZOOM"},
                {"[SHIFT]   +   levi miškin gumb   +   miš levo/desno/gor/dol", "",
                 "DODAJANJE točk ali vizur v izbor"},
                {"[CTRL]   +   levi miškin gumb   +   miš levo/desno/gor/dol", "",
                 "ODSTRANJEVANJE točk ali vizur iz izbora"}};
    // An unknown caption gives no rows, which leaves just the headings in the grid.
    return {};
}
} // namespace

ControlsGrid ControlsTable(std::string_view tab, const text::Letters& letters) {
    // Default-initialised: the strings start empty either way, and clang 14 crashes on the
    // value-initialisation of this nested array in an AddressSanitizer build (the fuzz tree).
    ControlsGrid g;
    // ComposeKey replaces the lower-case letters only, so the capital of this heading is joined in
    // directly.
    g[0] = {"MI" + letters.capitalsh, "TIPKOVNICA", "AKCIJA"};
    const auto rows = Rows(tab);
    // Table row r goes to grid row r + 1, below the headings. The second condition stops at the
    // grid's last row, so a 13th entry in a list would be left out.
    for (std::size_t r = 0; r < rows.size() && r + 1 < g.size(); ++r)
        for (int c = 0; c < 3; ++c) g[r + 1][static_cast<std::size_t>(c)] = ComposeKey(rows[r][static_cast<std::size_t>(c)], letters);
    return g;
}

} // namespace vl::help
