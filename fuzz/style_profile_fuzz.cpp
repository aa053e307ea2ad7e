// The personal style profile as the per-user settings hand it back: any text under any of its keys.
// The input is split into lines "key=value" (a line without "=" is the value of the next key in the
// saving order). Applying the profile must hold every value to its range and rebuild the ramps. Saved
// numbers keep 15 significant digits, so a value read with more digits settles after one save: from
// then on saving and applying again must give the same settings.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/workspace.h"
#include "graphics/style_profile.h"
#include "platform/settings_store.h"

namespace {

using namespace vl;

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

void CheckRanges(const GraphicSettings& gs) {
    for (Colour c : {gs.fixcolor, gs.infracolor, gs.misclosurecolor, gs.backgroundcolor, gs.modeloutlinecolorbox,
                     gs.passageoutlinecolorbox, gs.titlefont.colour})
        if (!IsKnownColour(c)) Fail("colour out of range");
    for (const ColourRamp* r : {&gs.pointcolors, &gs.labelcolors, &gs.shotcolors, &gs.passagecolors, &gs.modelcolors})
        for (Colour c : *r)
            if (!IsKnownColour(c)) Fail("ramp colour out of range");
    for (const SizeRamp* r : {&gs.pointsizes, &gs.labelsizes, &gs.shotwidths})
        for (int i = 0; i <= kSpekter; ++i)
            if (!((*r)[i] >= 0 && (*r)[i] <= 30) || (i > 0 && (*r)[i] < 1)) Fail("size out of range");
    if (gs.modeljoinangle < 0 || gs.modeljoinangle > 180) Fail("join angle out of range");
    if (gs.rulersegments < 1 || gs.rulersegments > 30) Fail("segments out of range");
    if (gs.rulertype < 1 || gs.rulertype > 2 || gs.compasstype < 1 || gs.compasstype > 3) Fail("type");
    if (!(gs.titlefont.size >= 1 && gs.titlefont.size <= 400)) Fail("font size");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    MemorySettingsStore store;
    const auto& keys = StyleProfileKeys();
    std::size_t next = 0, start = 0;
    while (start < in.size()) {
        std::size_t end = in.find('\n', start);
        if (end == std::string_view::npos) end = in.size();
        const std::string_view line = in.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            store.Set(kStyleProfileSection, std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        } else if (next < keys.size()) {
            store.Set(kStyleProfileSection, keys[next++], std::string(line));
        }
        start = end + 1;
    }

    Workspace ws;
    ReadStyleProfile(ws, store);
    CheckRanges(ws.graphics);

    auto saveAndApply = [](const GraphicSettings& from, Workspace& into) {
        MemorySettingsStore again;
        if (!WriteStyleProfile(from, again)) Fail("memory store refused the profile");
        ReadStyleProfile(into, again);
        CheckRanges(into.graphics);
    };
    Workspace ws2, ws3;
    saveAndApply(ws.graphics, ws2);
    saveAndApply(ws2.graphics, ws3);
    const GraphicSettings& a = ws2.graphics;
    const GraphicSettings& b = ws3.graphics;
    if (a.pointcolors != b.pointcolors || a.modelcolors != b.modelcolors || a.labelsizes != b.labelsizes ||
        a.fixcolor != b.fixcolor || a.wallmode != b.wallmode || a.modelrectangular != b.modelrectangular ||
        a.rulersegments != b.rulersegments || a.titlefont.name != b.titlefont.name ||
        a.titlefont.size != b.titlefont.size || a.shotwidthmode != b.shotwidthmode ||
        a.misclosurestyle != b.misclosurestyle)
        Fail("saved profile does not apply to the same settings");
    return 0;
}
