#pragma once
// The personal style profile: the look of the drawings kept in the per-user settings (section
// "komponente", 46 keys, numbers with "." as the decimal point) from one run to the next.

#include <string>
#include <vector>

namespace vl {

struct Workspace;
struct GraphicSettings;
class SettingsStore;

inline constexpr const char* kStyleProfileSection = "komponente";

// The 46 keys in the order they are written.
const std::vector<std::string>& StyleProfileKeys();

// "Shrani osebni profil": writes every key. False, with nothing reported yet, when the store could
// not be written.
bool WriteStyleProfile(const GraphicSettings& gs, SettingsStore& store);

// "Uporabi osebni profil": reads every key (a missing key takes the profile's own default), holds
// what it reads to the ranges the window keeps (colours to RGB or a known theme colour, sizes to
// 0..30, font size to 1..400, join angle to 0..180, ruler segments to 1..30, unknown mode words to
// "normal"), rebuilds the colour ramps between their ends and the size ramps from their bases. A
// changed cross-section shape recomputes the wall points of every loaded object.
void ReadStyleProfile(Workspace& ws, const SettingsStore& store);

// The two buttons as the window runs them: the store of the workspace, a beep on success, and on a
// failed save a message instead of the beep.
void SaveStyleProfile(Workspace& ws);
void ApplyStyleProfile(Workspace& ws);

} // namespace vl
