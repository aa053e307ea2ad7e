#pragma once
// The coordinate calculator as the rest of the program reaches it. The calculator is a window
// (`calc`, layers/ui/calc.h) that converts through its own fields, so that its offsets ("zamik GKY",
// "zamik GKX") and its leading-five option take part and it shows the last point converted; the
// point overlay's conversion menus and the GPX import reach it through this interface, which the
// window implements, without including the window.

#include <functional>
#include <optional>
#include <string>

namespace vl::layers {

// The overlay window's progress bar as the batch conversion drives it: laid over the status line
// with the range 0..maximum and shown (`start`), set to a value and repainted at once (`step`), hidden
// with the status line shown again (`finish`). Empty functions show nothing.
struct BatchProgress {
    std::function<void(int maximum)> start;
    std::function<void(int value)> step;
    std::function<void()> finish;
};

class CoordinateCalculator {
  public:
    virtual ~CoordinateCalculator() = default;

    // The single-point conversion `togk`: WGS84 longitude and latitude texts as the caller has them
    // ("." or "," as the decimal point) to Gauss-Krüger, with the leading-five option set from
    // `leadingFive`. The result stays in the calculator's fields; `gky` (east) and `gkx` (north) get
    // their texts. False when the conversion failed.
    virtual bool ConvertToGaussKruger(const std::string& longitude, const std::string& latitude, bool leadingFive,
                                      std::string& gky, std::string& gkx) = 0;

    // The batch conversion `sluga` of the overlay table (the Workspace's point overlay), east and north
    // of every point: `toWgs` from Gauss-Krüger to WGS84 (the request "gis:gk"), otherwise from WGS84 to
    // Gauss-Krüger ("gis:wgs"). The leading-five option is the calculator's own, as the user or the
    // last caller left it, unless `leadingFive` sets it first. A row that cannot be converted ends the
    // batch with the calculator's message; the rows before it stay converted.
    virtual void ConvertOverlay(bool toWgs, std::optional<bool> leadingFive, const BatchProgress& progress) = 0;
};

} // namespace vl::layers
