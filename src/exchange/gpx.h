#pragma once
// GPX track import: every track point becomes a station ("1", "2", ...) reached by one shot from the
// point before it, with length, azimuth and inclination derived from the two points. Tracks and
// segments continue one chain; the shot that joins a segment to the one before it is hidden.

#include <string_view>

#include "exchange/exchange_state.h"
#include "exchange/import_frame.h"

namespace vl::exchange {

inline constexpr const char* kGpxFilter =
    "GPS Exchange Format (GPX; XML;)|*.gpx;*.xml;|GPX (*.gpx)|*.gpx|XML (*.xml)|*.xml";

// `convert` null: east and north are the longitude and latitude texts as they stand. A point the
// conversion refuses fails the whole import (degrees never stand among metres), with a message that
// names the point by its number in the track, its "č" taken from `letterch`.
ImportResult ReadGpx(std::string_view bytes, const GaussKrugerConversion* convert, std::string_view letterch = "č");

} // namespace vl::exchange
