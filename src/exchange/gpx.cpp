#include "exchange/gpx.h"

#include <cmath>
#include <optional>

#include "core/compute/compute.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "exchange/import_text.h"

namespace vl::exchange {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimSpace(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Removes every occurrence of `word` (letter case ignored) and of each character of `chars`.
std::string Remove(std::string_view s, std::string_view word, std::string_view chars) {
    const std::string lower = LowerAscii(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (!word.empty() && lower.compare(i, word.size(), word) == 0) {
            i += word.size();
            continue;
        }
        if (chars.find(s[i]) == std::string_view::npos) out += s[i];
        ++i;
    }
    return out;
}

// The line of `text` (from 1) on which `piece`, a view of it, begins: its line ends before it
// counted, CR LF as one.
std::size_t LineOf(std::string_view text, std::string_view piece) {
    const std::size_t end = static_cast<std::size_t>(piece.data() - text.data());
    std::size_t line = 1;
    for (std::size_t i = 0; i < end && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    return line;
}

bool Contains(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }
bool Begins(const std::string& lower, std::string_view word) { return lower.compare(0, word.size(), word) == 0; }

struct Point {
    double e = 0, n = 0, h = 0;
};

std::string Degrees(double radians) { return text::PlainNumber(radians * 180 / kComputePi); }

void ComputeShot(Shot& shot, const Point& a, const Point& b) {
    const double dE = b.e - a.e, dH = b.h - a.h, dN = b.n - a.n;
    shot.shotlength = text::PlainNumber(std::sqrt(dE * dE + dH * dH + dN * dN));
    const double h = std::sqrt(dE * dE + dN * dN);
    if (h != 0)
        shot.shotinclination = Degrees(std::atan(dH / h));
    else
        shot.shotinclination = dH < 0 ? "-90" : "90";
    double az;
    if (dE != 0) {
        const double t = std::atan(dN / dE) * 180 / kComputePi;
        az = dE > 0 ? 90 - t : 270 - t;
    } else {
        az = dN < 0 ? 180 : 0;
    }
    shot.shotazimuth = text::PlainNumber(az);
}

} // namespace

ImportResult ReadGpx(std::string_view bytes, const GaussKrugerConversion* convert, std::string_view letterch) {
    ImportResult result;
    ImportedSurvey& s = result.surveys.emplace_back();
    if (const std::size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : text::Cp1250ToUtf8(bytes);

    enum class Section { None, Trkseg, Metadata } section = Section::None;
    std::vector<Point> points;
    bool segmentStart = false;
    bool haveName = false, haveDesc = false;
    const std::string kNoSwitches(23, '\xFF');
    std::string filedBuffers[3]; // the point's numbers filed anew (longitude, latitude, height)

    std::size_t pos = text.find('<');
    while (pos != std::string::npos) {
        const std::size_t next = text.find('<', pos + 1);
        const std::string_view piece =
            std::string_view(text).substr(pos + 1, (next == std::string::npos ? text.size() : next) - pos - 1);
        pos = next;
        const std::string lower = LowerAscii(piece);
        if (Contains(lower, "trkpt") && !Contains(lower, "/trkpt")) {
            // A track point: attributes separated by blanks, tabs or line breaks.
            std::string lon, lat, ele = "0", time;
            bool haveLon = false, haveLat = false;
            std::size_t i = 0;
            bool firstPart = true;
            while (i < piece.size()) {
                while (i < piece.size() && IsSpace(piece[i])) ++i;
                std::size_t j = i;
                while (j < piece.size() && !IsSpace(piece[j])) ++j;
                if (j == i) break;
                const std::string_view part = piece.substr(i, j - i);
                i = j;
                if (firstPart) {
                    firstPart = false;
                    continue;
                }
                const std::string lp = LowerAscii(part);
                // A self-closing tag leaves its "/" after the last value.
                auto value = [&part](std::string_view key, std::string_view extra) {
                    std::string v = Remove(part, key, std::string("='\">") + std::string(extra));
                    if (!v.empty() && v.back() == '/') v.pop_back();
                    return v;
                };
                if (Begins(lp, "lon")) {
                    lon = value("lon", "");
                    haveLon = true;
                } else if (Begins(lp, "lat")) {
                    lat = value("lat", "");
                    haveLat = true;
                } else if (Begins(lp, "ele")) {
                    ele = value("ele", "nm");
                } else if (Begins(lp, "time")) {
                    time = value("time", "");
                }
            }
            if (!haveLon || !haveLat || lon.empty() || lat.empty()) continue;
            // Each number filed as a typed number is, by the number at its start (its unit after it
            // aside: degrees, the height in metres), and read from that text by the shots; a value
            // that gives no number, or one in another unit, stops the import, naming it. The
            // conversion takes the degrees as the file writes them (the calculator files them by the
            // same rule and shows them so), or the number alone where its unit follows it.
            // Each filed text is the field itself where it is a number as it stands (the points of
            // the longest tracks, without a copy), its buffer otherwise.
            std::string_view filed[3];
            const std::string* values[3] = {&lon, &lat, &ele};
            for (std::size_t k = 0; k < 3; ++k) {
                if (k == 2 && ele.empty()) continue; // no height, as without the attribute
                const auto number =
                    LeadingNumberAsFiled(*values[k], k == 2 ? ImportUnit::Metres : ImportUnit::Degrees, filedBuffers[k]);
                if (!number) return NotANumberFailure(LineOf(text, piece), TrimSpace(*values[k]));
                filed[k] = *number;
            }
            std::string east(filed[0]), north(filed[1]);
            if (convert && *convert) {
                std::string e, n;
                if (!(*convert)(*DegreesAsWritten(lon), *DegreesAsWritten(lat), e, n)) {
                    ImportResult failed{{}, ImportFailure::NotStandard, {}};
                    const std::string c(letterch);
                    failed.message = "To" + c + "ke " + text::IntText(static_cast<int>(points.size()) + 1) +
                                     " sledi ni mogo" + c + "e pretvoriti v koordinate GK (" + lon + ", " + lat +
                                     "). Uvoz je prekinjen.";
                    return failed;
                }
                east = e;
                north = n;
            }
            Point p{FiledNumberValue(east), FiledNumberValue(north), FiledNumberValue(filed[2])};
            if (points.empty()) {
                s.fixt = "1";
                s.fixx = east;
                s.fixz = north;
                s.fixy = filed[2];
            } else {
                if (static_cast<int>(s.shots.size()) >= kMaxShots) return {{}, ImportFailure::TooLarge, {}};
                const int k = static_cast<int>(s.shots.size()) + 1;
                Shot& shot = s.shots.emplace_back();
                shot.shotfrom = text::IntText(k);
                shot.shotto = text::IntText(k + 1);
                shot.shotnote = time;
                shot.shotswitches = kNoSwitches;
                if (segmentStart) {
                    shot.shotswitches[0] = '\x01';
                    shot.shotswitches[1] = '\x01';
                    segmentStart = false;
                }
            }
            points.push_back(p);
            continue;
        }
        if (Begins(lower, "/trkseg")) {
            section = Section::None;
            continue;
        }
        if (Begins(lower, "trkseg")) {
            section = Section::Trkseg;
            if (!s.shots.empty()) segmentStart = true;
            continue;
        }
        if (section == Section::Trkseg) {
            if (Contains(lower, "ele") && !Contains(lower, "/ele")) {
                const std::string value = TrimSpace(Remove(piece, "ele", "></"));
                // Empty: no height, as a point without the element.
                std::string_view filed = value;
                if (!value.empty()) {
                    const auto number = LeadingNumberAsFiled(value, ImportUnit::Metres, filedBuffers[2]);
                    if (!number) return NotANumberFailure(LineOf(text, piece), value);
                    filed = *number;
                }
                if (!points.empty()) points.back().h = FiledNumberValue(filed);
                if (s.shots.empty()) {
                    if (!points.empty()) s.fixy = filed;
                }
            } else if (Contains(lower, "time") && !Contains(lower, "/time")) {
                const std::string value = TrimSpace(Remove(piece, "time", "></"));
                if (!s.shots.empty()) s.shots.back().shotnote = value;
            }
            continue;
        }
        if (Begins(lower, "/metadata")) {
            section = Section::None;
        } else if (Begins(lower, "metadata")) {
            section = Section::Metadata;
        } else if (section == Section::Metadata) {
            if (Contains(lower, "name") && !Contains(lower, "/name") && !haveName) {
                std::string v = TrimSpace(Remove(piece, "name", "></"));
                if (!v.empty()) {
                    s.name = v;
                    haveName = true;
                }
            } else if (Contains(lower, "desc") && !Contains(lower, "/desc") && !haveDesc) {
                std::string v = TrimSpace(Remove(piece, "desc", "></"));
                if (!v.empty()) {
                    s.comment = v;
                    haveDesc = true;
                }
            }
        }
    }
    // A coordinate or height too large to be held places the point nowhere: the shots to and from it
    // would be no shots (read as 0 they ran to the origin). The import stops, as for a point that
    // cannot be converted.
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Point& p = points[k];
        if (std::isfinite(p.e) && std::isfinite(p.n) && std::isfinite(p.h)) continue;
        ImportResult failed{{}, ImportFailure::NotStandard, {}};
        failed.message = "Koordinata to" + std::string(letterch) + "ke " + text::IntText(static_cast<int>(k) + 1) +
                         " sledi je prevelika. Uvoz je prekinjen.";
        return failed;
    }
    for (std::size_t k = 0; k < s.shots.size(); ++k) ComputeShot(s.shots[k], points[k], points[k + 1]);
    // A file without a track point would make an empty object.
    if (points.empty()) {
        ImportResult failed{{}, ImportFailure::NotStandard, {}};
        failed.message = "V datoteki ni nobene to" + std::string(letterch) + "ke sledi. Uvoz je prekinjen.";
        return failed;
    }
    return result;
}

} // namespace vl::exchange
