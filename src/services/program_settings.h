#pragma once
// The program settings as a group (section "sistem" of the settings store): unit name and ratio,
// decimals, axis names, diacritics and the statistics rows. The settings window edits copies of
// them; these routines hold the window's rules that need no window, read the settings at start-up
// and apply confirmed ones.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vl {

struct Workspace;
namespace text {
struct Letters;
}

inline constexpr int kStatRows = 7;
inline constexpr const char* kSettingsSection = "sistem";
inline constexpr const char* kDefaultStatRows = "+++++++   ";

// Caption of statistics row i (1..7) with or without diacritics.
std::string StatRowText(int row, bool diacritics);

// Ratio "metre : unit" for a recognised unit word ("km" -> {"1", "1000"}); nullopt for any other
// name. The name is trimmed of blanks; case counts and only the listed forms are known.
std::optional<std::pair<std::string, std::string>> UnitWordRatio(std::string_view unitName);

// Value of a box as the settings window reads it: blanks, tabs and line breaks ignored, the leading
// number with "." as the point, 0 when there is none. A number too large to be held reads as an
// infinity of its sign, beyond every limit the window checks (never the 0 that passes them).
double BoxValue(std::string_view text);

// The two ratio labels for unit name u and the ratio boxes m : e; `suffix` is " meter" after the
// unit name was typed and " metrov" after a ratio box changed.
std::pair<std::string, std::string> RatioLabels(const std::string& u, const std::string& m,
                                                const std::string& e, const std::string& suffix);

// Example label of the decimals box ("Primer: 0.123"), or the range warning.
std::string DecimalsExample(const std::string& decim);
// The decimals box after it loses the focus: a whole number clamped to 0..10.
std::string NormaliseDecimals(const std::string& decim);

// What the settings window hands over on "OK".
struct SettingsForm {
    std::string imeenote = "m", razm = "1", raze = "1", decim = "3";
    std::string os1 = "X", os2 = "Y", os3 = "Z";
    bool diacritics = true;
    std::array<std::string, kStatRows> rowTexts;
    std::array<bool, kStatRows> rowTicks{};
};

// The checks of "OK" in their order; the message of the first that fails, "" when all pass.
// A ratio side that is zero or negative is refused: a unit must be a positive length.
std::string CheckSettingsForm(const SettingsForm& form, const text::Letters& letters);

// Applies confirmed settings to the workspace and saves them in "sistem": unit name and factor,
// letters, decimals, axis names and captions, statistics rows. Window texts are the caller's.
void ApplyProgramSettings(Workspace& ws, const SettingsForm& form);

// Start-up: letters from "sumniki" (asking once when it is missing), shot capacity 256 written to
// "stvizur", unit, decimals, axis names and statistics rows from the settings store.
void LoadProgramSettings(Workspace& ws);

// The diacritics question of the first start, then the letters. Part of LoadProgramSettings.
void LoadDiacriticsSetting(Workspace& ws);

// The file named on the command line: quotes removed, a relative path taken against `mydir`.
std::string ResolveCommandLinePath(const std::string& argument, const std::string& mydir);

} // namespace vl
