/*
 * Collects the shots and halls to be painted with an ordering value, and works out where inserting
 * them one by one would leave them. A forward pass finds how many records stand in front of a new
 * one, using a count tree over the distinct keys; a backward pass turns these numbers into final
 * places with a second tree over the free places. The order of the inputs therefore matters where
 * keys are equal.
 */
#include "views/plan/draw_order.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/compute/placement.h"
#include "core/model/survey.h"

namespace vl {

namespace {

constexpr double kKeyLimit = 16581375; // 255 x 255 x 255
constexpr double kKeyOverflow = 16777215;

// Fenwick tree of counts over positions 0..n-1.
class CountTree {
  public:
    explicit CountTree(std::size_t n) : t_(n + 1, 0) {}
    void Add(std::size_t i, int v) {
        // k & (~k + 1) isolates the lowest set bit of k, which is the number of positions node k
        // covers. Position 2 updates nodes 3, 4, 8 and so on up to the end of the tree.
        for (std::size_t k = i + 1; k < t_.size(); k += k & (~k + 1)) t_[k] += v;
    }
    // Sum of positions 0..i-1.
    long long Prefix(std::size_t i) const {
        long long s = 0;
        for (std::size_t k = i; k > 0; k -= k & (~k + 1)) s += t_[k];
        return s;
    }
    // Fills every position with 1 in O(n).
    void FillOnes() {
        const std::size_t n = t_.size() - 1;
        for (std::size_t k = 1; k <= n; ++k) t_[k] = static_cast<long long>(k & (~k + 1));
    }
    // Position of the k-th (1-based) counted element.
    std::size_t FindKth(long long k) const {
        // k must lie between 1 and the total count. Going down in powers of two, pos grows while
        // the skipped prefix still holds fewer than k elements; with counts 1, 0, 1 and k = 2 it
        // ends at 2.
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < t_.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < t_.size() && t_[pos + step] < k) {
                pos += step;
                k -= t_[pos];
            }
        }
        return pos; // 0-based position
    }

  private:
    std::vector<long long> t_;
};

// Where the halving insertion stops among n records whose first A keys are below h and whose
// first B keys are not above h (A <= B): the record goes after record m. Reading key m and key
// m + 1 only compares them with h, which depends on m against B and A alone.
long long HalvingStop(long long n, long long a, long long b) {
    // f is the fraction of the list being probed. With n = 10, a = 7 and b = 8 it reads m = 5,
    // moves f to 0.75 and stops at 7; with n = 8, a = 2 and b = 6 it stops at 4 at once, in the
    // middle of the equal keys.
    double f = 0.5, step = 0.5;
    for (int guard = 0; guard < 4096; ++guard) {
        const long long m = static_cast<long long>(std::floor(static_cast<double>(n) * f));
        if (m > b) {
            step /= 2;
            f -= step;
        } else if (m >= a) {
            return m;
        } else {
            step /= 2;
            f += step;
        }
        if (step == 0) break;
    }
    return std::clamp(a, 0LL, n); // not reached for keys in order
}

} // namespace

double DrawOrderKey(double height) {
    if (std::fabs(height) > kKeyLimit) return height < 0 ? -kKeyOverflow : kKeyOverflow;
    // 2.9 gives 2 and -2.9 gives -2, so heights between -1 and 1 share the key 0.
    return std::trunc(height);
}

std::vector<DrawOrderRecord> OrderByInsertion(const std::vector<DrawOrderInput>& inputs) {
    const std::size_t total = inputs.size();
    std::vector<DrawOrderRecord> out(total);
    if (total == 0) return out;

    std::vector<double> keys(total);
    for (std::size_t i = 0; i < total; ++i) keys[i] = DrawOrderKey(inputs[i].height);
    std::vector<double> values(keys);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());

    // Insertion positions: the number of records in front of each record when it is inserted.
    std::vector<long long> position(total);
    CountTree byKey(values.size());
    long long n = 0;
    double firstKey = 0, lastKey = 0;
    for (std::size_t i = 0; i < total; ++i) {
        const double h = inputs[i].height;
        const double key = keys[i];
        long long pos;
        if (n == 0) {
            pos = 0;
        } else if (std::fabs(h) > kKeyLimit) {
            pos = h < 0 ? 0 : n;
        } else if (h <= firstKey) {
            // The full height is compared with truncated keys: 5.7 goes behind records of key 5,
            // -5.7 in front of records of key -5, and exactly 5.0 in front of them when 5 is the
            // lowest key.
            pos = 0;
        } else if (h >= lastKey) {
            pos = n;
        } else {
            // Prefix over the distinct values below h counts the inserted records below it; values
            // still to come count zero. With values 2, 5, 9, inserted keys 2, 5, 5, 9 and h = 5
            // this gives A = 1, B = 3 and a stop at 2, between the two fives.
            const auto below = std::lower_bound(values.begin(), values.end(), h) - values.begin();
            const auto notAbove = std::upper_bound(values.begin(), values.end(), h) - values.begin();
            pos = HalvingStop(n, byKey.Prefix(static_cast<std::size_t>(below)),
                              byKey.Prefix(static_cast<std::size_t>(notAbove)));
        }
        position[i] = pos;
        const auto slot = std::lower_bound(values.begin(), values.end(), key) - values.begin();
        byKey.Add(static_cast<std::size_t>(slot), 1);
        if (n == 0) {
            firstKey = lastKey = key;
        } else {
            firstKey = std::min(firstKey, key);
            lastKey = std::max(lastKey, key);
        }
        ++n;
    }

    // Final places: the last record inserted keeps its position; going backwards, each record takes
    // the free place with as many free places in front of it as records stood in front of it.
    CountTree free(total);
    free.FillOnes();
    for (std::size_t i = total; i-- > 0;) {
        // Record i has at most i records in front of it and i + 1 places are still free, so the
        // place exists. Positions 0, 0, 1 give places 2, 0, 1 for records 0, 1, 2.
        const std::size_t place = free.FindKth(position[i] + 1);
        out[place] = inputs[i].record;
        free.Add(place, -1);
    }
    return out;
}

std::vector<HallPart> ReadHalls(std::string_view rec) {
    std::vector<HallPart> halls;
    // The length is given because a literal of zero bytes would otherwise be read as empty.
    const std::string_view sep("\0\0\0", 3);
    std::size_t start = 0;
    int part = 0;
    while (start < rec.size()) {
        std::size_t end = rec.find(sep, start);
        if (end == std::string_view::npos) end = rec.size();
        const std::string_view p = rec.substr(start, end - start);
        if (p.size() >= 3 && static_cast<unsigned char>(p[0]) == 1) {
            const int declared = static_cast<unsigned char>(p[1]) * 256 + static_cast<unsigned char>(p[2]);
            // Only whole triples after the three-byte header count, so a cut-off last station is
            // dropped.
            const int present = static_cast<int>((p.size() - 3) / 3);
            HallPart h;
            h.part = part;
            for (int st = 0; st < std::min(declared, present); ++st) {
                const std::size_t at = 3 + 3 * static_cast<std::size_t>(st);
                h.stations.push_back({static_cast<unsigned char>(p[at]) * 256 + static_cast<unsigned char>(p[at + 1]),
                                      p[at + 2] == '+'});
            }
            halls.push_back(std::move(h));
        }
        ++part;
        start = end + sep.size();
    }
    return halls;
}

std::vector<DrawOrderInput> DrawOrderInputs(const SurveyStore& store, const PlacementOffsets& offsets,
                                            bool useSwitches) {
    return DrawOrderInputs(store, useSwitches, [&offsets](int i, double, double y, double) {
        // y is indexed by the object number itself; an object beyond the offsets' count is taken
        // as not moved.
        const double offy = i <= offsets.objectcount() ? offsets.y[static_cast<std::size_t>(i)] : 0;
        return offy + y;
    });
}

bool HallLowestValue(const SurveyObject& o, int obj, const HallPart& hall, const PointValue& value, double& lowest) {
    bool counted = false;
    for (const HallStation& st : hall.stations) {
        if (st.shot < 1 || st.shot > o.shotcount()) continue;
        const Shot& s = o.shot(st.shot);
        const double v = st.fromEnd ? value(obj, s.endx1, s.endy1, s.endz1) : value(obj, s.endx2, s.endy2, s.endz2);
        // The first usable station overwrites whatever the caller had in lowest; without one it is
        // left untouched.
        lowest = counted ? std::min(lowest, v) : v;
        counted = true;
    }
    return counted;
}

std::vector<DrawOrderInput> DrawOrderInputs(const SurveyStore& store, bool useSwitches, const PointValue& value) {
    std::vector<DrawOrderInput> in;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& o = store.object(i);
        if (!o.drawobject) continue;
        const int count = o.shotcount();
        for (int k = 1; k <= count; ++k) {
            // A shot with no entry in the status text counts as '0' and is left out.
            const char status =
                static_cast<std::size_t>(k) <= o.shotstatus.size() ? o.shotstatus[static_cast<std::size_t>(k - 1)] : '0';
            if (status == '0' || (status == '1' && useSwitches)) continue;
            const Shot& s = o.shot(k);
            in.push_back({{i, k, false},
                          value(i, (s.endx1 + s.endx2) / 2, (s.endy1 + s.endy2) / 2, (s.endz1 + s.endz2) / 2)});
        }
        for (const HallPart& h : ReadHalls(o.roomrecord)) {
            double lowest = 0;
            if (HallLowestValue(o, i, h, value, lowest)) in.push_back({{i, h.part, true}, lowest});
        }
    }
    return in;
}

std::vector<DrawOrderRecord> BuildDrawOrder(const SurveyStore& store, const PlacementOffsets& offsets,
                                            bool useSwitches) {
    return OrderByInsertion(DrawOrderInputs(store, offsets, useSwitches));
}

} // namespace vl
