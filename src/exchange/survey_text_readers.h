#pragma once
// Readers of the one-object text files of other survey programs: PocketTopo text exports and Jama
// files. Both read values as they stand (no unit conversion) and rewrite numbers as spaced number
// text.

#include <string_view>

#include "exchange/import_frame.h"

namespace vl::exchange {

inline constexpr const char* kPocketTopoFilter = "Pocket Topo (*.txt)|*.txt";
inline constexpr const char* kJamaFilter = "Datoteke programa Jama (*.*)|*.*";

// First line: name (before the first "(") and comment; then leg lines (from, to, length, azimuth,
// inclination), splay lines (from, length, azimuth, inclination) and quoted notes. A run of the same
// leg measured again is stored once.
ImportResult ReadPocketTopo(std::string_view bytes);

// Name line, header of comment lines closed by the second separator line (byte 216), then one
// station a line: station, length, inclination, azimuth, reference station (0: the fixed station
// with its east, north and height).
ImportResult ReadJama(std::string_view bytes);

} // namespace vl::exchange
