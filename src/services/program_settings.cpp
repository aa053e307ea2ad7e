/*
 * Reads the settings boxes' text as numbers, checks it, and moves the settings between the form,
 * `ws.settings` and the settings store. The labels, checks and apply step share BoxValue, while
 * start-up reads stored numbers with options of its own. ApplyProgramSettings reports no errors,
 * so CheckSettingsForm has to pass first. The store may be null: saving is then skipped and
 * start-up works with defaults.
 */
#include "services/program_settings.h"

#include <cmath>
#include <vector>

#include "core/text/letters.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"

namespace vl {

using text::TrimBlanks;

namespace {

// Both tables must keep the same order: row i is entry i - 1 here and also character i - 1 of the
// stored row marks.
const char* const kRowsWith[kStatRows] = {"Število vizur",    "Število tock",
                                          "Dolžina poligona", "Horizontalna dolžina",
                                          "Višinska razlika", "Globina od fiksne točke",
                                          "Groba prostornina"};
const char* const kRowsWithout[kStatRows] = {"Stevilo vizur",    "Stevilo tock",
                                             "Dolzina poligona", "Horizontalna dolzina",
                                             "Visinska razlika", "Globina od fiksne tocke",
                                             "Groba prostornina"};

// Slots of `words` that a unit does not fill are null. `left` and `right` stay text because they
// go into the two ratio boxes as they are.
struct UnitWords {
    const char* words[10];
    const char* left;
    const char* right;
};
// Right divided by left is the unit's length in metres: cm has 100 : 1, which gives 0.01, and foot
// has 1 : 0.3048.
const UnitWords kUnitWords[] = {
    {{"foot", "feet", "FEET", "Feet", "f", "fd", "F", "Fd", "FOOT", "Foot"}, "1", "0.3048"},
    {{"cm", "CM", "Cm", "centi"}, "100", "1"},
    {{"dm", "DM", "Dm", "deci"}, "10", "1"},
    {{"km", "KM", "Km", "kilometer", "kilo", "Kilo"}, "1", "1000"},
    {{"m", "M", "meter", "Meter"}, "1", "1"},
    {{"i", "I", "inch", "Inch"}, "1", "0.0254"},
};

// Keeps the joined names and the three captions in step. The tab between names is what
// LoadProgramSettings splits on.
void SetAxes(ProgramSettings& s, const std::string& a, const std::string& b, const std::string& c) {
    s.axisnames = a + "\t" + b + "\t" + c;
    s.kox = a + ": ";
    s.koy = b + ": ";
    s.koz = c + ": ";
}

} // namespace

std::string StatRowText(int row, bool diacritics) {
    if (row < 1 || row > kStatRows) return {};
    return diacritics ? kRowsWith[row - 1] : kRowsWithout[row - 1];
}

std::optional<std::pair<std::string, std::string>> UnitWordRatio(std::string_view unitName) {
    std::string_view name = TrimBlanks(unitName);
    for (const auto& u : kUnitWords)
        for (const char* w : u.words)
            if (w && name == w) return std::make_pair(std::string(u.left), std::string(u.right));
    return std::nullopt;
}

double BoxValue(std::string_view t) {
    text::NumberReadOptions o;
    o.commaIsPoint = false;
    o.skipInnerBlanks = true;
    o.allowExponent = true;
    return text::NumericValue(t, o);
}

std::pair<std::string, std::string> RatioLabels(const std::string& u, const std::string& m,
                                                const std::string& e, const std::string& suffix) {
    // A ratio too large to be held defines no unit, as an empty one does.
    const auto ratio = [](const std::string& box) {
        const double v = BoxValue(box);
        return std::isfinite(v) ? v : 0.0;
    };
    double mv = ratio(m), ev = ratio(e);
    std::string a = ev != 0 ? "1 meter = " + text::PlainNumber(mv / ev) + " " + u : "1 meter = ??? " + u;
    std::string b =
        mv != 0 ? "1 " + u + " = " + text::PlainNumber(ev / mv) + suffix : "1 " + u + " = ??? metrov";
    return {a, b};
}

std::string DecimalsExample(const std::string& decim) {
    double d = std::floor(BoxValue(decim));
    // The range is tested before the cast to int, so an infinity gets the warning and never
    // reaches the cast. Rounding down comes first: 10.7 counts as 10, and -0.5 becomes -1 and is
    // refused.
    if (d < 0 || d > 10) return "Vrednost mora biti med 0 in 10 !!!";
    int n = static_cast<int>(d);
    if (n == 0) return "Primer: 0";
    return "Primer: 0." + std::string("1234567890").substr(0, static_cast<std::size_t>(n));
}

// Rounds down, then clamps: "3.9" gives "3", "-0.5" gives "0", and a number too large to be held
// gives "10".
std::string NormaliseDecimals(const std::string& decim) {
    double d = std::floor(BoxValue(decim));
    if (d < 0) return "0";
    if (d > 10) return "10";
    return text::PlainNumber(d);
}

std::string CheckSettingsForm(const SettingsForm& f, const text::Letters& L) {
    if (TrimBlanks(f.os1).empty()) return "Ime horizontalne osi mora biti vneseno.";
    if (TrimBlanks(f.os2).empty()) return "Ime transverzalne osi mora biti vneseno.";
    if (TrimBlanks(f.os3).empty()) return "Ime vertikalne osi mora biti vneseno.";
    if (TrimBlanks(f.imeenote).empty()) return "Ime osnovne merske enote mora biti vneseno.";
    // Compared without rounding down, so 10.5 is refused here although NormaliseDecimals would
    // turn it into 10.
    double d = BoxValue(f.decim);
    if (d < 0 || d > 10) return L.capitalsh + "tevilo decimalk mora biti med 0 in 10.";
    const std::string& u = f.imeenote;
    double m = BoxValue(f.razm), e = BoxValue(f.raze);
    // An empty box reads as 0 and is reported as undefined. Infinities of either sign stop here
    // too, so the sign test below sees finite values.
    if (m == 0 || !std::isfinite(m)) return "Razmerje med metrom in " + u + " ni definirano.";
    if (e == 0 || !std::isfinite(e)) return "Razmerje med " + u + " in metrom ni definirano.";
    // A negative ratio would turn every length and coordinate shown in this unit inside out.
    if (m < 0 || e < 0)
        return "Razmerje med metrom in " + u + " mora biti pozitivno " + L.lettersh + "tevilo.";
    return {};
}

void ApplyProgramSettings(Workspace& ws, const SettingsForm& f) {
    ProgramSettings& s = ws.settings;
    SettingsStore* store = ws.settingsStore;
    auto save = [&](const char* key, const std::string& value) {
        if (store) store->Set(kSettingsSection, key, value);
    };
    s.unitname = f.imeenote;
    ws.letters = text::Letters::With(f.diacritics);
    save("sumniki", f.diacritics ? "true" : "false");
    double m = BoxValue(f.razm), e = BoxValue(f.raze);
    // The quotient is tested as well, because two finite sides can still overflow: 1e200 over
    // 1e-200 is infinite. The previous factor then stays in force. For cm, 1 / 100 stores 0.01.
    if (m != 0 && std::isfinite(e / m) && e / m > 0) s.unitfactor = e / m;
    save("enotaime", s.unitname);
    save("enota", text::PlainNumber(s.unitfactor));
    double d = std::floor(BoxValue(f.decim));
    // Clamped while still a double, because casting a value outside the range of int is undefined.
    s.decimals = static_cast<int>(d < 0 ? 0 : d > 10 ? 10 : d);
    save("decimalke", text::PlainNumber(s.decimals));
    SetAxes(s, f.os1, f.os2, f.os3);
    save("osi", s.axisnames);
    std::string rows;
    // One mark for each row, '+' for shown and a blank for hidden. The three blanks added below
    // bring the text to the ten characters of kDefaultStatRows.
    for (int i = 0; i < kStatRows; ++i) rows += f.rowTicks[static_cast<std::size_t>(i)] ? '+' : ' ';
    rows += "   ";
    s.statrows = rows;
    save("rubrike", rows);
}

void LoadDiacriticsSetting(Workspace& ws) {
    // Without a store the value is "true", so "undefined" implies that a store exists and the Set
    // in the branch below needs no null test.
    std::string v =
        ws.settingsStore ? ws.settingsStore->Get(kSettingsSection, "sumniki", "undefined") : "true";
    if (v == "undefined") {
        // Asked once per user, always with its diacritics, before the letters are known.
        int a = ws.prompter ? ws.prompter->MessageBox(
                                  "Ali želite podporo za šumnike (čžšČŽŠ)?\r\n\r\nŠumnike lahko sicer vedno "
                                  "vklopite ali izklopite preko menija 'NASTAVITVE/NASTAVITVE PROGRAMA'.",
                                  kYesNo, "Votlinarji - Šumniki")
                            : kAnswerYes;
        v = a == kAnswerYes ? "true" : "false";
        ws.settingsStore->Set(kSettingsSection, "sumniki", v);
    }
    // Any stored value other than "true" means plain letters.
    ws.letters = text::Letters::With(v == "true");
}

void LoadProgramSettings(Workspace& ws) {
    LoadDiacriticsSetting(ws);
    SettingsStore* store = ws.settingsStore;
    auto get = [&](const char* key, const char* def) {
        return store ? store->Get(kSettingsSection, key, def) : std::string(def);
    };
    // The stored capacity is never used: every run starts with 256 shots per object.
    ws.store.SetShotCapacity(kInitialShotCapacity);
    if (store) store->Set(kSettingsSection, "stvizur", "256");

    ProgramSettings& s = ws.settings;
    // Metres are set first, so they remain when the stored name or factor cannot be used.
    s.unitname = "m";
    s.unitfactor = 1;

    text::NumberReadOptions lenient;
    double d = std::floor(text::NumericValue(get("decimalke", "3"), lenient));
    s.decimals = static_cast<int>(d < 0 ? 0 : d > 10 ? 10 : d);

    std::string osi = get("osi", "xyz");
    // Three tab-separated names are taken as stored. Otherwise "gk" selects the GK preset, and
    // anything else, including the default "xyz", gives X, Y, Z.
    auto parts = text::SplitText(osi, "\t");
    if (parts.size() == 3) {
        SetAxes(s, parts[0], parts[1], parts[2]);
        s.axisnames = osi;
    } else if (osi == "gk") {
        SetAxes(s, "GK-Y", "GK-X", "N.m.");
    } else {
        SetAxes(s, "X", "Y", "Z");
    }

    std::string name = get("enotaime", "");
    std::string factor = get("enota", "");
    text::NumberReadOptions comma;
    comma.commaIsPoint = true;
    double f = text::NumericValue(factor, comma);
    // Name and factor are accepted together or not at all, so a stored name never gets the default
    // factor of 1 for want of a valid one.
    if (f > 0 && std::isfinite(f) && !name.empty()) {
        s.unitname = name;
        s.unitfactor = f;
    }
    s.statrows = get("rubrike", kDefaultStatRows);
}

// Quotes are dropped wherever they stand. With `mydir` "/home/x", the argument "a b.txt" in quotes
// becomes /home/x/a b.txt. An empty argument stays empty instead of turning into the folder
// itself.
std::string ResolveCommandLinePath(const std::string& argument, const std::string& mydir) {
    std::string p;
    for (char c : argument)
        if (c != '"') p += c;
    if (p.empty() || p[0] == '/') return p;
    if (mydir.empty()) return p;
    return mydir.back() == '/' ? mydir + p : mydir + "/" + p;
}

} // namespace vl
