#pragma once
// Conversion between the Slovenian Gauss-Krüger grid (GK-Y easting, GK-X northing, metres, full
// seven-digit values with the zone prefix 5) and WGS84 longitude and latitude in decimal degrees, by
// four fixed polynomials of degree 4 in each input (25 terms each). The polynomials carry the datum
// shift, so the result agrees with PROJ's MGI 1901 -> WGS 84 transformation to about a metre over
// Slovenia.
//
// The coordinate calculator (window `calc`), the overlay table's conversion menus and the GPX import
// all convert through the functions here.

#include <optional>
#include <string>

namespace vl::layers {

// Which polynomial: "y" longitude and "x" latitude from (GK-Y, GK-X); "long" GK-Y and "lat" GK-X from
// (longitude, latitude).
enum class Polynomial { y, x, lon, lat };

// Offsets of the calculator ("zamik GKY", "zamik GKX"): added to the Gauss-Krüger inputs before the
// conversion to WGS84 and subtracted from its results in the other direction.
struct GkOffsets {
    double offy = 0, offx = 0;
    bool unreadable = false; // an offset text held a number beyond the range of a double
};

// The offsets from the calculator's two texts (lenient reading; empty reads as 0).
GkOffsets ReadGkOffsets(const std::string& offy, const std::string& offx);

// The polynomial at (first, second); nullopt when a power, product or sum leaves the range of a
// double (or an offset could not be read): the calculator's overflow.
std::optional<double> EvaluateCoordinatePolynomial(double first, double second, Polynomial kind,
                                                   const GkOffsets& offsets = {});

struct Wgs84 {
    double lon = 0, lat = 0;
};
struct GaussKruger {
    double y = 0, x = 0; // whole metres
};

// Gauss-Krüger to WGS84. Without `leadingFive` the inputs lack the zone prefix (463190, 103869) and
// 5,000,000 is added to both first. nullopt on overflow.
std::optional<Wgs84> GkToWgs(double gky, double gkx, bool leadingFive, const GkOffsets& offsets = {});

// WGS84 to Gauss-Krüger: both results floored to whole metres, and without `leadingFive` given
// without the zone prefix. nullopt on overflow.
std::optional<GaussKruger> WgsToGk(double lon, double lat, bool leadingFive, const GkOffsets& offsets = {});

// The GPX import's conversion of one track point: longitude and latitude as the file gives them ("."
// or "," as the decimal point), to Gauss-Krüger without the zone prefix, as texts; nullopt when the
// point cannot be converted.
struct GkTexts {
    std::string y, x;
};
std::optional<GkTexts> WgsTextToGk(const std::string& lon, const std::string& lat, bool leadingFive = false);

// Whether WGS84 longitude and latitude texts, read as the calculator reads them ("," taken as the
// decimal point), name a place on the globe: the longitude within ±180, the latitude within ±90.
// The polynomials give metres for any input, so a value beyond these bounds is no point to convert.
bool WgsTextsOnTheGlobe(const std::string& lon, const std::string& lat);

// Decimal degrees split into whole degrees, whole minutes and seconds (floor rule, so -15.5 gives
// -16, 30, 0) and joined back.
struct DegreesMinutesSeconds {
    double degrees = 0, minutes = 0, seconds = 0;
};
DegreesMinutesSeconds SplitDegrees(double v);
// Degrees from the three boxes; not finite when a part is too large to be held.
double JoinDegrees(const std::string& degrees, const std::string& minutes, const std::string& seconds);

// Decimal degrees as written into a table or a file: rounded to at least 8 decimals (a thousandth of a
// degree moves a point by up to 111 m), more when the program shows more.
std::string DegreesText(double v, int decimals);

} // namespace vl::layers
