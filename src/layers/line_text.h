#pragma once
// Text rules of the layer readers (grids, point overlays) and of pasted cell blocks. Files from GIS
// programs and the Linux clipboard end their lines with a lone LF, so here CR LF, CR and LF all end a
// line (the program's own files keep CR LF).

#include <string>
#include <string_view>
#include <vector>

namespace vl::layers {

// Lines of `bytes`, each ended by CR LF, CR or LF; a last line without an end counts too.
std::vector<std::string_view> SplitAnyLines(std::string_view bytes);

// The text with every CR LF and every lone LF turned into a CR.
std::string OneLineEnd(std::string_view s);

// A typed box or cell as it is kept: blanks at both ends removed and every "," made a ".".
std::string NormalisedBox(std::string_view s);

// Fields of a line split at runs of blanks and tabs (none at the ends).
std::vector<std::string_view> BlankFields(std::string_view line);

// Text of an outside file as UTF-8: a UTF-8 byte-order mark is dropped and the text taken as UTF-8;
// so is text that is valid UTF-8 with letters beyond ASCII, or any text when `utf8` says so (a
// Shapefile's .cpg); anything else is Windows-1250, the program's code page.
std::string OutsideTextToUtf8(std::string_view bytes, bool utf8 = false);

} // namespace vl::layers
