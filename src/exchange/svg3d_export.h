#pragma once
// Interactive SVG document of the current object: the survey as SVG elements that keep their third
// coordinate in attributes of their own, two arrow buttons and an angle panel, and the embedded script
// that turns the model about the vertical axis in a browser. Optionally gzip-compressed (".svgz").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/export_options.h"

namespace vl {
struct GraphicSettings;
struct SurveyObject;
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

// What the document takes from the graphic settings. Colours are packed RGB (red in the low byte).
struct Svg3dStyle {
    using Ramp = std::array<std::uint32_t, 31>;
    Ramp shotcolors{}, modelcolors{}, pointcolors{}, labelcolors{};
    double shotwidth = 1; // entry 0 of the leg widths
    double labelsize = 8; // entry 0 of the label sizes
    // Colouring modes: "normal", "zaporedje", "globina", "oddaljenost", "naklon" (anything else is "normal").
    std::string shotmode = "normal", modelmode = "normal", pointmode = "normal", labelmode = "normal";
    bool filled = false;                 // "Polni obrisi": outlines as filled polygons
    std::uint32_t background = 0xFFFFFF; // system colours already resolved
};

// The style as the graphic settings give it (outline filling from the "Polni obrisi" box itself).
Svg3dStyle Svg3dStyleFrom(const GraphicSettings& gs);

// "rgb(R,G,B)" of a packed colour.
std::string ColourText(std::uint32_t rgb);

// Writes the document; false (and nothing written) when the object has no valid shot.
bool WriteSvg3d(const SurveyObject& o, const SvgExportOptions& options, const Svg3dStyle& style,
                files::ByteSink& out);

// The command's second half. An object without a valid shot is refused with a message. Save dialog
// (".svg" appended unless present, exact case); with compression the file written is the same name
// ending in ".svgz", and the overwrite question concerns that file. Atomic write, beep.
bool ExportSvg3d(Workspace& ws, const SvgExportOptions& options, const Svg3dStyle& style);

} // namespace vl::exchange
