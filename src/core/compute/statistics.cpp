/*
 * Sums the shots of survey objects into figures, formats them as the two panel columns, and
 * separately derives the Gi-Ci-Pi factor. ComputeStatistics takes each object's figures from the
 * cache or straight from ComputeObjectFigures, adds them up, places the height ranges in a common
 * frame and turns the results into text. The station data (stationuse, tmin, tmax, glomin, glomax)
 * are only read here, so they must be computed beforehand. ComputeGiCiPi walks the shots itself
 * and does not use the cache.
 */
#include "core/compute/statistics.h"

#include <cmath>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"

namespace vl {

namespace {

double Value(const std::string& s) {
    return s.empty() ? 0.0 : text::NumericValue(s);
}

// Shots count from 1 but shotstatus from 0, so shot 1 reads character 0. A shot past the end of
// the string is invalid; a character other than '0' makes it valid.
bool Valid(const SurveyObject& o, int k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    return i < o.shotstatus.size() && o.shotstatus[i] != '0';
}

double Radians(double degrees) {
    return degrees * kComputePi / 180.0;
}

// Slot k of stationuse belongs to station tmin + k: tmin -2 and tmax 3 give a span of 6, slots 0
// to 5. The subtraction is done in long long so that extreme indexes cannot overflow an int, and a
// reversed range counts as no stations.
long long StationCount(const SurveyObject& o) {
    long long n = 0;
    const long long span = static_cast<long long>(o.tmax) - o.tmin + 1;
    const std::size_t limit = span > 0 ? static_cast<std::size_t>(span) : 0;
    for (std::size_t k = 0; k < limit && k < o.stationuse.size(); ++k)
        if (o.stationuse[k] == '1') ++n;
    return n;
}

std::string CountText(long long v) {
    return text::SpacedNumber(static_cast<double>(v));
}

// The suffix follows the unit name without a space, so unit "m" with suffix "3" reads "m3".
std::string LengthText(double v, const Workspace& ws, const char* suffix = "") {
    return text::PlainNumber(text::RoundHalfEven(v, ws.settings.decimals)) + " " + ws.settings.unitname +
           suffix;
}

} // namespace

namespace {

// Shape and slope factors of a shot's volume from its switch record; false when the record holds
// a code the rule does not know or is too short (the shot adds no volume).
bool VolumeFactors(const std::string& record, double& shape, bool& strict) {
    if (record.size() < 21) return false;
    switch (SwitchValue(record, kSwSection)) {
    case 1:
        shape = 1;
        break;
    case 2:
        shape = 0.5;
        break;
    case 255:
        shape = 0.75;
        break;
    default:
        return false;
    }
    // `shape` may already be set when this second switch makes the function return false, so the
    // outputs count only after a true result.
    switch (SwitchValue(record, kSwUpDown)) {
    case 1:
        strict = true;
        break;
    case 2:
    case 255:
        strict = false;
        break;
    default:
        return false;
    }
    return true;
}

// Volume with the cosine of the inclination already known.
double Volume(const Shot& s, double length, double cosInclination) {
    double shape = 0;
    bool strict = false;
    if (!VolumeFactors(s.shotswitches, shape, strict)) return 0;
    const double across = Value(s.left1) + Value(s.right1);
    if (across == 0) return 0;
    // Width times height times length, scaled by the section shape. Left 1, right 2, up 1.5, down
    // 0.5, length 10 and shape 0.5 give 3 * 2 * 10 * 0.5 = 30; in strict mode at 60 degrees the
    // cosine halves that to 15.
    return across * (Value(s.up1) + Value(s.down1)) * length * shape * (strict ? cosInclination : 1.0);
}

} // namespace

double ShotVolume(const SurveyObject& o, int k) {
    const Shot& s = o.shot(k);
    return Volume(s, Value(s.shotlength), std::cos(Radians(Value(s.shotinclination))));
}

ObjectFigures ComputeObjectFigures(const SurveyObject& o) {
    ObjectFigures f;
    const int n = o.shotcount();
    for (int k = 1; k <= n; ++k) {
        if (!Valid(o, k)) continue;
        const Shot& s = o.shot(k);
        ++f.shots;
        const double len = Value(s.shotlength);
        const double c = std::cos(Radians(Value(s.shotinclination)));
        // A target starting with '*' marks a radial shot: it counts as a shot and adds volume but
        // leaves both length sums alone. Another shot of length 10 at 60 degrees adds 10 to the
        // length and 5 to the horizontal length.
        if (s.shotto.empty() || s.shotto[0] != '*') {
            f.length += len;
            f.horizontal += len * c;
        }
        f.volume += Volume(s, len, c);
    }
    f.stations = StationCount(o);
    return f;
}

// The reference points into entries_, so it holds only until a later Get enlarges the vector or
// Invalidate clears it. Object numbers index the vector directly; a negative index shares slot 0.
const ObjectFigures& StatisticsCache::Get(const SurveyObject& o, int index) {
    if (index < 0) index = 0;
    if (entries_.size() <= static_cast<std::size_t>(index))
        entries_.resize(static_cast<std::size_t>(index) + 1);
    Entry& e = entries_[static_cast<std::size_t>(index)];
    // These comparisons do not look at the shots' own texts. An edited length or passage dimension
    // can leave them all equal, and then only Invalidate brings new sums.
    if (!e.valid || e.shotcount != o.shotcount() || e.glomin != o.glomin || e.glomax != o.glomax ||
        e.tmin != o.tmin || e.tmax != o.tmax || e.shotstatus != o.shotstatus) {
        e.figures = ComputeObjectFigures(o);
        e.shotcount = o.shotcount();
        e.shotstatus = o.shotstatus;
        e.glomin = o.glomin;
        e.glomax = o.glomax;
        e.tmin = o.tmin;
        e.tmax = o.tmax;
        e.valid = true;
    }
    return e.figures;
}

StatisticsTexts ComputeStatistics(const Workspace& ws, StatisticsCache* cache) {
    StatisticsTexts t;
    const SurveyStore& st = ws.store;
    const int count = st.objectcount();
    const int c = st.currentobject;
    if (count < 1) return t;
    const bool haveCurrent = c >= 1 && c <= count;
    const PlacementOffsets offsets = ComputePlacementOffsets(st);

    // The starting values lie outside the expected heights, so the first object with stations
    // replaces both. If no object has stations they stay, and `fill` then leaves the height rows
    // empty.
    double lowest = 999999999, highest = -999999999;
    for (int i = 1; i <= count; ++i) {
        const SurveyObject& o = st.object(i);
        ObjectFigures local;
        // Without a cache the result is stored in `local`, which keeps the reference alive for
        // this pass of the loop.
        const ObjectFigures& f = cache ? cache->Get(o, i) : (local = ComputeObjectFigures(o));
        t.allFigures.shots += f.shots;
        t.allFigures.stations += f.stations;
        t.allFigures.length += f.length;
        t.allFigures.horizontal += f.horizontal;
        t.allFigures.volume += f.volume;
        if (i == c) t.currentFigures = f;
        // An object without computed stations (a new, empty one) has no heights: its zeros would
        // stretch the span of all objects to its fixed station.
        if (f.stations == 0) continue;
        const double y =
            static_cast<std::size_t>(i) < offsets.y.size() ? offsets.y[static_cast<std::size_t>(i)] : 0;
        // glomin and glomax are relative to the object, so its vertical offset is added before
        // objects are compared: offset 100 with heights -20 to 5 spans 80 to 105.
        highest = std::max(highest, y + o.glomax);
        lowest = std::min(lowest, y + o.glomin);
    }
    const double yc = haveCurrent && static_cast<std::size_t>(c) < offsets.y.size()
                          ? offsets.y[static_cast<std::size_t>(c)]
                          : 0;
    if (haveCurrent) {
        t.currentHeight = st.object(c).glomax - st.object(c).glomin;
        t.currentDepth = st.object(c).glomin;
    }
    t.allHeight = highest - lowest;
    // Subtracting the current object's offset gives the depth in the same frame as currentDepth:
    // lowest 80 with offset 100 gives -20.
    t.allDepth = lowest - yc;

    auto fill = [&](std::array<std::string, kStatisticsRows>& col, const ObjectFigures& f, double height,
                    double depth) {
        col[0] = CountText(f.shots);
        col[1] = CountText(f.stations);
        if (f.stations == 0) return; // rows that depend on stations stay empty
        col[2] = LengthText(f.length, ws);
        col[3] = LengthText(f.horizontal, ws);
        col[4] = LengthText(height, ws);
        col[5] = LengthText(depth, ws);
        col[6] = LengthText(f.volume, ws, "3");
    };
    fill(t.current, t.currentFigures, t.currentHeight, t.currentDepth);
    fill(t.all, t.allFigures, t.allHeight, t.allDepth);
    return t;
}

GiCiPi ComputeGiCiPi(const SurveyObject& o) {
    GiCiPi g;
    const int n = o.shotcount();
    long long valid = 0;
    double total = 0;
    const long long span = static_cast<long long>(o.tmax) - o.tmin + 1;
    // One counter per station from tmin to tmax. An empty range, or one of 10,000,000 stations or
    // more, gets no counters, and `p` below then stays 0.
    std::vector<long long> degree(span > 0 && span < 10'000'000 ? static_cast<std::size_t>(span) : 0, 0);
    auto addDegree = [&](int station) {
        const long long i = static_cast<long long>(station) - o.tmin;
        if (i >= 0 && static_cast<std::size_t>(i) < degree.size()) ++degree[static_cast<std::size_t>(i)];
    };
    for (int k = 1; k <= n; ++k) {
        if (!Valid(o, k)) continue;
        ++valid;
        total += Value(o.shot(k).shotlength);
        addDegree(o.shot(k).fromindex);
        addDegree(o.shot(k).toindex);
    }
    // Negative lengths are valid shots, so the arguments of the logarithms can drop to zero or below.
    g.gi = total + 10 > 0 ? std::log10(total + 10) - 1 : 0;
    if (valid > 0) {
        // One plus the mean shot length: 10 shots totalling 90 give 10, whose logarithm is 1, so
        // ci is 1. A mean of 0 makes the logarithm 0, which must not be divided by.
        const double v = 1 + total / static_cast<double>(valid);
        const double lv = v > 0 ? std::log10(v) : 0;
        g.ci = lv != 0 ? 1 / lv : 0;
    }
    // Sums how far each used station is from having exactly two shot ends. A plain chain scores 2,
    // one for each end station; a three-way junction adds 1.
    double p = 0;
    for (std::size_t s = 0; s < degree.size() && s < o.stationuse.size(); ++s)
        if (o.stationuse[s] == '1') p += std::fabs(static_cast<double>(degree[s]) - 2);
    // The natural logarithm is used here, base 10 in the other two factors. Adding 1 makes a
    // network without ends or junctions give 0.
    g.pi = std::log(p + 1);
    g.factor = g.gi * g.ci * g.pi;
    // Only the product is reset when it is not finite; the three factors keep their values.
    if (!std::isfinite(g.factor)) g.factor = 0;
    return g;
}

std::string GiCiPiMessage(const GiCiPi& g) {
    return "Gi-Ci-Pi faktor:\r\n\r\n" + text::FixedNumber(g.gi, 2) + " * " + text::FixedNumber(g.ci, 2) +
           " * " + text::FixedNumber(g.pi, 2) + "  =  " + text::FixedNumber(g.factor, 2);
}

} // namespace vl
