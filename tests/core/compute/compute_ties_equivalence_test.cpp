// The tie lists kept per station against the per-shot lists they replaced. The reference below builds
// a list for every shot (a station where n ends meet costs n squared) and runs the propagation, the
// tie evaluation, the misclosure moves, the manual groups, the shift and the drawing flags on those
// lists, as the computation did before. On a large network with loops and moves, on a star and on
// shots between two stations, the lists must hold the same entries in the same order with the same
// statuses, and the coordinates, measures string and flags must be the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "compute_fixture.h"
#include "core/compute/measures.h"
#include "core/text/number.h"

namespace vl {
namespace {

using Lists = std::vector<std::vector<TieEntry>>;

struct P3 {
    double x, y, z;
};
P3 EndOf(const Shot& s, int e) { return e == 1 ? P3{s.endx1, s.endy1, s.endz1} : P3{s.endx2, s.endy2, s.endz2}; }
void SetEnd(Shot& s, int e, const P3& p) {
    if (e == 1)
        s.endx1 = p.x, s.endy1 = p.y, s.endz1 = p.z;
    else
        s.endx2 = p.x, s.endy2 = p.y, s.endz2 = p.z;
}
// Compares axis by axis, not by distance, and a difference equal to the tolerance still counts as
// meeting. A NaN coordinate fails the test, so such ends are reported as apart.
bool Same(const P3& a, const P3& b) {
    return std::fabs(a.x - b.x) <= kMeetTolerance && std::fabs(a.y - b.y) <= kMeetTolerance &&
           std::fabs(a.z - b.z) <= kMeetTolerance;
}
int EndNo(char c) { return c == '2' ? 2 : 1; }
double Num(const std::string& s) { return s.empty() ? 0.0 : text::NumericValue(s); }

// Vector from the end where the shot is entered to its far end, with y as height. With `reverse`
// the shot is walked from end 2, so the inclination changes sign and the direction turns by half a
// circle. Length 10, azimuth 0, inclination 0 and no declination give z = 10 forward and z = -10
// in reverse.
P3 Offset(const Shot& s, double declination, bool reverse) {
    double length = Num(s.shotlength), az = Num(s.shotazimuth), inc = Num(s.shotinclination);
    // Written as a negated comparison so that a NaN length is caught as well as a huge one; both
    // become 0 and the two ends coincide.
    if (!(std::fabs(length) <= 1e12)) length = 0;
    double v = reverse ? (kComputePi * (-inc)) / 180 : (kComputePi * inc) / 180;
    double h = reverse ? (kComputePi * ((270 - az) - declination)) / 180 : (kComputePi * ((90 - az) - declination)) / 180;
    double hz = length * std::cos(v);
    return {hz * std::cos(h), length * std::sin(v), hz * std::sin(h)};
}

// The computation's tie steps on per-shot lists. `o` holds the statuses and station numbers of the
// computation under test and the coordinates from before it.
class Reference {
  public:
    explicit Reference(SurveyObject o) : o_(std::move(o)), n_(o_.shotcount()) {}

    // The steps build on each other: propagation walks the lists, evaluation judges the propagated
    // coordinates, and the moves need both the statuses and the station names it returns. The
    // groups are read after Move because Move replaces `ukrep`. Flags comes last since it reads
    // the final `status2` values.
    void Run() {
        Build();
        Propagate();
        Move(Evaluate());
        std::string_view groups = ManualGroupsOf(o_.ukrep);
        if (!o_.ukrep.empty() && groups.find_first_not_of(' ') != std::string_view::npos) Groups(std::string(groups));
        Shift();
        Flags();
    }

    // Must stay declared above `n_`: members are initialised in declaration order, and the
    // constructor takes `n_` from the object already moved in here.
    SurveyObject o_;
    int n_;
    // Indexed by shot number, which starts at 1, so slot 0 stays empty. Once built, the entries
    // keep their number and order; later steps change only their statuses.
    Lists lists;

  private:
    bool Valid(int k) const { return o_.shotstatus[static_cast<std::size_t>(k - 1)] != '0'; }
    bool Radial(int k) const { return !o_.shot(k).shotto.empty() && o_.shot(k).shotto[0] == '*'; }

    // Collects the shot ends by station number, then gives each valid shot an entry for each end
    // it is tied to. Shots with status '0' enter no bucket, so they have empty lists and appear in
    // no other list.
    void Build() {
        lists.assign(static_cast<std::size_t>(n_ + 1), {});
        std::unordered_map<int, std::vector<std::pair<int, int>>> at; // station -> (shot, end)
        for (int i = 1; i <= n_; ++i) {
            if (!Valid(i)) continue;
            at[o_.shot(i).fromindex].push_back({i, 1});
            at[o_.shot(i).toindex].push_back({i, 2});
        }
        // The pair is first put in order of shot number, so asking from either side gives the same
        // answer and each tie has a mirror entry in the other shot's list. Two from ends are
        // always tied. If the lower shot meets with its from end and the other with its to end,
        // the higher shot must not be radial; if the lower shot meets with its to end, the lower
        // one must not be.
        auto tied = [&](int k, int ek, int o, int eo) {
            int i = k, ei = ek, j = o, ej = eo;
            if (o < k) i = o, ei = eo, j = k, ej = ek;
            if (ei == 1 && ej == 1) return true;
            if (ei == 1) return !Radial(j);
            return !Radial(i);
        };
        for (int k = 1; k <= n_; ++k) {
            if (!Valid(k)) continue;
            auto& list = lists[static_cast<std::size_t>(k)];
            // Two shots that join the same two stations get one entry for each common station, so
            // an entry is identified by the other shot together with both ends.
            for (int ek = 1; ek <= 2; ++ek)
                for (auto [o, eo] : at[ek == 1 ? o_.shot(k).fromindex : o_.shot(k).toindex])
                    if (o != k && tied(k, ek, o, eo))
                        list.push_back({o, static_cast<char>('0' + ek), static_cast<char>('0' + eo), ' ', ' '});
            // The order affects results: propagation places a shot through the first tie that
            // reaches it, and a manual group uses the first matching tie. Entries with equal keys
            // keep the order in which they were collected.
            std::stable_sort(list.begin(), list.end(), [k](const TieEntry& a, const TieEntry& b) {
                return TieOrderKey(k, EndNo(a.thisEnd), a.other, EndNo(a.otherEnd)) <
                       TieOrderKey(k, EndNo(b.thisEnd), b.other, EndNo(b.otherEnd));
            });
        }
    }

    // Breadth-first walk from the first valid shot, whose from end is put at the origin. Each shot
    // is placed once, through the first tie that reaches it; later ties around a loop do not move
    // it, and this is what leaves a misclosure. A shot that no tie leads to keeps the coordinates
    // it came with.
    void Propagate() {
        double d = std::isfinite(o_.declination) ? o_.declination : 0;
        int seed = 0;
        for (int k = 1; k <= n_ && !seed; ++k)
            if (Valid(k)) seed = k;
        std::vector<char> reached(static_cast<std::size_t>(n_ + 1), 0);
        std::vector<int> queue{seed};
        SetEnd(o_.shot(seed), 1, {0, 0, 0});
        SetEnd(o_.shot(seed), 2, Offset(o_.shot(seed), d, false));
        reached[static_cast<std::size_t>(seed)] = 1;
        // Runs by index because the queue grows inside the loop, which would invalidate iterators.
        for (std::size_t h = 0; h < queue.size(); ++h) {
            int c = queue[h];
            for (const TieEntry& e : lists[static_cast<std::size_t>(c)]) {
                if (reached[static_cast<std::size_t>(e.other)]) continue;
                Shot& s = o_.shot(e.other);
                P3 p = EndOf(o_.shot(c), EndNo(e.thisEnd));
                // The common end is copied, so the tie used for placing matches exactly. The far
                // end is then computed from it, in reverse when the shot is entered at end 2; 3
                // minus the end number gives the opposite end.
                SetEnd(s, EndNo(e.otherEnd), p);
                P3 off = Offset(s, d, EndNo(e.otherEnd) == 2);
                SetEnd(s, 3 - EndNo(e.otherEnd), {p.x + off.x, p.y + off.y, p.z + off.z});
                reached[static_cast<std::size_t>(e.other)] = 1;
                queue.push_back(e.other);
            }
        }
    }

    bool Coincide(int t, const TieEntry& e) const {
        return Same(EndOf(o_.shot(t), EndNo(e.thisEnd)), EndOf(o_.shot(e.other), EndNo(e.otherEnd)));
    }

    // Sets the first statuses and returns the stations with misclosures. Both mirror entries are
    // judged, but a name is added only from the lower shot, so once for each open tie; a station
    // with several open ties is still repeated. The views point into the shot names of `o_`, which
    // must not change while they are in use.
    std::vector<std::string_view> Evaluate() {
        std::vector<std::string_view> stations;
        for (int k = 1; k <= n_; ++k)
            for (TieEntry& e : lists[static_cast<std::size_t>(k)]) {
                bool same = Coincide(k, e);
                // `status1` keeps the result from before any move, while `status2` follows later
                // changes. An entry with 'b' and '+' is therefore a misclosure that was closed
                // afterwards.
                e.status1 = same ? 'a' : 'b';
                e.status2 = same ? '+' : '-';
                const std::string& name = e.thisEnd == '1' ? o_.shot(k).shotfrom : o_.shot(k).shotto;
                if (!same && e.other > k && !HasMeasuresReservedChar(name)) stations.push_back(name);
            }
        return stations;
    }

    // Judges one tie again and copies the result to its mirror entry. Both ends are compared in
    // the search because two shots may be tied at two stations, and only the entry for the same
    // station may change.
    void Refresh(int t, TieEntry& e) {
        char now = Coincide(t, e) ? '+' : '-';
        e.status2 = now;
        for (TieEntry& b : lists[static_cast<std::size_t>(e.other)])
            if (b.other == t && b.thisEnd == e.otherEnd && b.otherEnd == e.thisEnd) {
                b.status2 = now;
                break;
            }
    }

    // For each misclosure whose station has an entry with targets, shifts one side of the tie so
    // that its ends meet. Ties are handled in order of shot number and position in the list, and
    // each move starts from the coordinates and statuses left by the one before, so this order
    // affects the result.
    void Move(const std::vector<std::string_view>& stations) {
        o_.ukrep = RebuildMisclosureEntries(o_.ukrep, stations);
        if (o_.ukrep.empty()) return;
        std::vector<std::string> el = SplitAt(o_.ukrep, '_');
        std::vector<MisclosureEntry> entries;
        // Starts at 1 because element 0 is the text before the first '_', where manual groups
        // stand.
        for (std::size_t j = 1; j < el.size(); ++j) entries.push_back(ParseMisclosureEntry(el[j]));
        for (int k = 1; k <= n_; ++k) {
            for (std::size_t x = 0; x < lists[static_cast<std::size_t>(k)].size(); ++x) {
                const TieEntry e = lists[static_cast<std::size_t>(k)][x];
                // Tests `status1`, so a tie that an earlier move closed is still handled, with a
                // shift no larger than the tolerance. Skipping lower shot numbers handles each tie
                // once.
                if (e.status1 != 'b' || e.other < k) continue;
                const std::string& station = e.thisEnd == '1' ? o_.shot(k).shotfrom : o_.shot(k).shotto;
                if (HasMeasuresReservedChar(station)) continue;
                const MisclosureEntry* entry = nullptr;
                for (const MisclosureEntry& m : entries)
                    if (m.station == station) {
                        entry = &m;
                        break;
                    }
                if (!entry || entry->targets.empty()) continue;
                std::vector<std::string> targets = SplitAt(entry->targets, ',');
                auto touches = [&](int t) {
                    for (const std::string& name : targets)
                        if (!HasMeasuresReservedChar(name) && (o_.shot(t).shotfrom == name || o_.shot(t).shotto == name))
                            return true;
                    return false;
                };
                int o = e.other;
                bool forward = entry->flag == "+";
                std::vector<char> mark(static_cast<std::size_t>(n_ + 1), 0);
                // Both shots of the misclosure are marked from the start, so the search cannot go
                // around the loop and add the shot that has to stay.
                mark[static_cast<std::size_t>(k)] = mark[static_cast<std::size_t>(o)] = 1;
                std::vector<int> moving{forward ? o : k};
                bool reached = touches(moving[0]);
                // If the first shot already touches a target, it moves alone. Otherwise the search
                // spreads over ties; a shot that touches a target is moved too, but the search
                // does not continue past it.
                if (!reached)
                    for (std::size_t h = 0; h < moving.size(); ++h) {
                        int s = moving[h];
                        if (h > 0 && touches(s)) continue;
                        for (const TieEntry& t : lists[static_cast<std::size_t>(s)]) {
                            // Follows ties that meet at present, so an open misclosure stops the
                            // search and one closed by an earlier move lets it through.
                            if (t.status2 != '+' || mark[static_cast<std::size_t>(t.other)]) continue;
                            mark[static_cast<std::size_t>(t.other)] = 1;
                            moving.push_back(t.other);
                            if (touches(t.other)) reached = true;
                        }
                    }
                // Without a target within reach nothing is moved and the misclosure stays open.
                if (!reached) continue;
                P3 pk = EndOf(o_.shot(k), EndNo(e.thisEnd)), po = EndOf(o_.shot(o), EndNo(e.otherEnd));
                // Taken before any coordinate changes. With the tied ends at x = 10.00 for k and
                // 10.02 for the other shot, "+" moves the other side by -0.02 and any other flag
                // moves k's side by +0.02.
                P3 d = forward ? P3{pk.x - po.x, pk.y - po.y, pk.z - po.z} : P3{po.x - pk.x, po.y - pk.y, po.z - pk.z};
                for (int t : moving) {
                    Shot& st = o_.shot(t);
                    st.endx1 += d.x, st.endx2 += d.x, st.endy1 += d.y, st.endy2 += d.y, st.endz1 += d.z, st.endz2 += d.z;
                    // A tie between two moving shots can turn to '-' after the first is shifted;
                    // it is judged again when the second one is, so the final status fits the
                    // final coordinates.
                    for (TieEntry& te : lists[static_cast<std::size_t>(t)]) Refresh(t, te);
                }
            }
        }
    }

    // For each pair of shot names, moves a shot with the first name, without turning it, onto the
    // end of a tied shot with the second name. If one shot with the first name has no such tie,
    // the next one with that name is tried; after a placement the next pair follows.
    void Groups(const std::string& groups) {
        for (const auto& [first, second] : ParseManualGroups(groups)) {
            for (int i = 1; i <= n_; ++i) {
                if (ShotName(o_.shot(i)) != first) continue;
                Shot& s = o_.shot(i);
                bool placed = false;
                for (const TieEntry& e : lists[static_cast<std::size_t>(i)]) {
                    if (ShotName(o_.shot(e.other)) != second) continue;
                    // The shot's own vector has to be saved before SetEnd overwrites one of its
                    // ends.
                    P3 v{s.endx2 - s.endx1, s.endy2 - s.endy1, s.endz2 - s.endz1};
                    P3 p = EndOf(o_.shot(e.other), EndNo(e.otherEnd));
                    SetEnd(s, EndNo(e.thisEnd), p);
                    if (EndNo(e.thisEnd) == 1)
                        SetEnd(s, 2, {p.x + v.x, p.y + v.y, p.z + v.z});
                    else
                        SetEnd(s, 1, {p.x - v.x, p.y - v.y, p.z - v.z});
                    placed = true;
                    break;
                }
                // Moving the shot affects its ties on both sides, so the full lists of its
                // neighbours are judged again too. `status1` is left alone.
                for (TieEntry& e : lists[static_cast<std::size_t>(i)]) {
                    e.status2 = Coincide(i, e) ? '+' : '-';
                    for (TieEntry& f : lists[static_cast<std::size_t>(e.other)]) f.status2 = Coincide(e.other, f) ? '+' : '-';
                }
                if (placed) break;
            }
        }
    }

    // Moves the origin to the station named in `fixt`, found at the first valid shot that has it,
    // with the from end tried first. An empty `fixt` takes the from end of the first valid shot; a
    // name found nowhere leaves the coordinates as they are.
    void Shift() {
        P3 origin{0, 0, 0};
        bool found = false;
        for (int k = 1; k <= n_ && !found; ++k) {
            if (!Valid(k)) continue;
            if (o_.fixt.empty() || o_.shot(k).shotfrom == o_.fixt)
                origin = EndOf(o_.shot(k), 1), found = true;
            else if (o_.shot(k).shotto == o_.fixt)
                origin = EndOf(o_.shot(k), 2), found = true;
        }
        if (!found) return;
        for (int k = 1; k <= n_; ++k) {
            if (!Valid(k)) continue;
            Shot& s = o_.shot(k);
            s.endx1 -= origin.x, s.endy1 -= origin.y, s.endz1 -= origin.z;
            s.endx2 -= origin.x, s.endy2 -= origin.y, s.endz2 -= origin.z;
        }
    }

    // The drawing flags, which depend on the ties of each end.
    void Flags() {
        // True for names that start like a number and have a nonzero multiple of 100 as value:
        // "200" counts, while "150", "0" and "T200" do not.
        auto marksByNumber = [](const std::string& name) {
            std::size_t i = name.find_first_not_of(" \t\n");
            if (i == std::string::npos) return false;
            char c = name[i];
            if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) return false;
            double v = Num(name);
            return v != 0 && std::fmod(v, 100) == 0;
        };
        for (int k = 1; k <= n_; ++k) {
            if (!Valid(k)) continue;
            Shot& s = o_.shot(k);
            if (!s.shotswitches.empty() && static_cast<unsigned char>(s.shotswitches[0]) != kSwitchUnset) {
                s.drawflags = 63;
                continue;
            }
            // Bits 1 and 4 belong to the from end, 2 and 8 to the to end; the masks 250 and 245
            // clear them where the end meets a lower-numbered shot. Shot 5 meeting shot 3 at its
            // from end, with a single tie to shot 6 at the other, gets 15 & 250 = 10, and nothing
            // more if no name or end-of-list rule applies.
            std::uint8_t flags = 15;
            int fromTies = 0, toTies = 0;
            bool drawsFrom = true, drawsTo = true;
            for (const TieEntry& e : lists[static_cast<std::size_t>(k)]) {
                // An open misclosure does not count here, so both shots keep their bits at that
                // station.
                bool lower = e.status2 == '+' && e.other < k;
                if (e.thisEnd == '1') {
                    ++fromTies;
                    if (lower) drawsFrom = false, flags &= 250;
                } else {
                    ++toTies;
                    if (lower) drawsTo = false, flags &= 245;
                }
            }
            // An end with exactly one tie is a plain passage and gets no bit from the last
            // condition; a loose end or a junction does, unless a lower shot meets it. Ties are
            // counted whether they meet or not.
            if (marksByNumber(s.shotfrom) || k == 1 || s.shotfrom == o_.fixt || (drawsFrom && fromTies != 1)) flags |= 16;
            if (marksByNumber(s.shotto) || k == n_ || s.shotto == o_.fixt || (drawsTo && toTies != 1)) flags |= 32;
            if (toTies == 0) flags |= 64;
            s.drawflags = flags;
        }
    }
};

// Runs the computation under test and the reference on the same object and compares them; returns
// how many entries of the reference are misclosures ("b") and how many of those were closed ("b+").
std::pair<int, int> ExpectEquivalent(testing::ComputeFixture& f) {
    // The copy is taken between the two calls, so the second Compute and the reference start from
    // the same statuses, station numbers, coordinates and measures string.
    f.Compute(); // statuses and station numbers, as both sides use them
    SurveyObject before = f.obj();
    f.Compute();
    Reference ref(before);
    ref.Run();
    const SurveyObject& o = f.obj();
    EXPECT_TRUE(o.ties.built);
    int misclosures = 0, closed = 0;
    // Each tie is in the lists of both its shots, so these counts are twice the number of ties.
    for (const auto& list : ref.lists)
        for (const TieEntry& e : list) misclosures += e.status1 == 'b', closed += e.status1 == 'b' && e.status2 == '+';
    EXPECT_EQ(o.ukrep, ref.o_.ukrep);
    int n = o.shotcount(), differing = 0;
    // Stops after five differing shots, so that a general failure does not flood the output.
    for (int k = 1; k <= n && differing < 5; ++k) {
        const Shot& a = o.shot(k);
        const Shot& b = ref.o_.shot(k);
        std::vector<TieEntry> list = TieList(o, k);
        // Coordinates are compared without a tolerance, so the reference has to do its arithmetic
        // in an order that gives the same last bit.
        bool same = list == ref.lists[static_cast<std::size_t>(k)] && a.endx1 == b.endx1 && a.endy1 == b.endy1 &&
                    a.endz1 == b.endz1 && a.endx2 == b.endx2 && a.endy2 == b.endy2 && a.endz2 == b.endz2;
        same = same && a.drawflags == b.drawflags;
        if (!same) {
            ++differing;
            ADD_FAILURE() << "shot " << k << " differs from the reference";
        }
    }
    return {misclosures, closed};
}

std::string Fixed(double v) {
    char buf[32];
    // `to_chars` writes no terminator, so the returned pointer marks the end of the text.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

TEST(ComputeTiesEquivalence, NetworkWithLoopsMovesAndGroups) {
    // A long traverse with a closing shot every 100 stations (a small misclosure each), splays, and
    // then the misclosure entries given targets inside their loops and manual groups.
    testing::ComputeFixture f;
    constexpr int kShots = 65025;
    // Gives "1", "T1", "3", "T3" and so on: names are distinct, and the purely numeric ones are
    // odd, so none is a multiple of 100 for the drawing flags.
    auto station = [](int i) { return i % 2 ? "T" + std::to_string(i) : std::to_string(i + 1); };
    std::vector<testing::ShotRow> rows;
    std::unordered_map<std::string, std::vector<std::string>> loopOf;
    // Coordinates of the traverse by station index, from unrounded values. The closing shots are
    // derived from these, while the rows hold readings rounded to two decimals.
    std::vector<double> x{0}, y{0}, z{0};
    for (int t = 1; static_cast<int>(rows.size()) < kShots; ++t) {
        double az = (t * 37) % 360, inc = (t * 7) % 21 - 10.0, len = 3 + (t % 11);
        double h = len * std::cos(inc * kComputePi / 180);
        x.push_back(x.back() + h * std::sin(az * kComputePi / 180));
        z.push_back(z.back() + h * std::cos(az * kComputePi / 180));
        y.push_back(y.back() + len * std::sin(inc * kComputePi / 180));
        rows.push_back({station(t - 1), station(t), Fixed(len), Fixed(az), Fixed(inc)});
        if (t % 15 == 0 && static_cast<int>(rows.size()) + 2 <= kShots)
            for (int k = 0; k < 2; ++k) rows.push_back({station(t), "*", "2.5", Fixed(90 + 180 * k), "0"});
        if (t % 100 == 0 && static_cast<int>(rows.size()) < kShots) {
            // Closes a loop of three traverse shots; at t = 100 it runs from "T97" to "101". The
            // added 0.013 makes it too long to fit.
            double dx = x[t] - x[t - 3], dy = y[t] - y[t - 3], dz = z[t] - z[t - 3], hd = std::sqrt(dx * dx + dz * dz);
            double a = std::atan2(dx, dz) * 180 / kComputePi;
            rows.push_back({station(t - 3), station(t), Fixed(std::sqrt(hd * hd + dy * dy) + 0.013),
                            Fixed(a < 0 ? a + 360 : a), Fixed(std::atan2(dy, hd) * 180 / kComputePi)});
            std::vector<std::string> loop;
            for (int k = t - 3; k <= t; ++k) loop.push_back(station(k));
            for (const std::string& s : loop) loopOf[s] = loop;
        }
    }
    f.SetShots(rows);
    f.obj().fixt = station(0);
    f.Compute();
    std::string measures;
    std::vector<std::string> entries = SplitAt(f.obj().ukrep, '_');
    int l = 0;
    for (std::size_t j = 1; j < entries.size(); ++j, ++l) {
        std::string s = entries[j].substr(0, entries[j].find('\\'));
        std::string targets;
        for (const std::string& t : loopOf[s])
            if (t != s) targets += (targets.empty() ? "" : ",") + t;
        // Keeps the station of the generated entry but gives it the other three loop stations as
        // targets, with alternating flags so that both sides of a tie get moved.
        measures += "_" + s + "\\" + (l % 2 ? "+" : "-") + "\\" + targets;
        if (l % 5 == 0) {
            const auto& loop = loopOf[s];
            if (loop.size() == 4)
            {
                const std::string join(kShotNameJoin);
                // Put in front of all that is there, since groups must stand before the first '_'.
                measures = "{" + loop[2] + join + loop[3] + "|" + loop[1] + join + loop[2] + "}" + measures;
            }
        }
    }
    f.obj().ukrep = measures;
    ASSERT_GT(entries.size(), 500u);
    auto [misclosures, closed] = ExpectEquivalent(f);
    // These minimums make sure the network really exercises misclosures and moves; equal results
    // alone would also be reached without any.
    EXPECT_GT(misclosures, 1000);
    EXPECT_GT(closed, 500); // the moves closed many of them
}

TEST(ComputeTiesEquivalence, Star) {
    // Shots from one station, with splays, a few shots back to the centre (loops that do not close),
    // a hidden and a left-out shot.
    testing::ComputeFixture f;
    std::vector<testing::ShotRow> rows;
    for (int i = 0; i < 160; ++i) {
        // Names repeat after 50 shots while the readings change, so several shots end at the same
        // station in different places.
        std::string to = i % 7 == 3 ? "*" : "S" + std::to_string(i % 50);
        rows.push_back({"A", to, Fixed(2 + i % 9), Fixed((i * 29) % 360), Fixed(i % 13 - 6.0)});
        if (i % 40 == 5) rows.push_back({"S" + std::to_string(i % 50), "A", "3", "10", "0"});
    }
    rows.push_back({"A", "", "3", "", ""});
    f.SetShots(rows);
    // The first character stays unset, so the flags of this shot are still worked out from its
    // ties and not set to 63.
    f.shot(9).shotswitches = std::string(1, static_cast<char>(kSwitchUnset)) + '\x01';
    f.obj().ukrep = "_A\\+\\S12,S7_S5\\-\\A";
    EXPECT_GT(ExpectEquivalent(f).first, 100);
}

TEST(ComputeTiesEquivalence, TwoStations) {
    // Shots between two stations in both directions; some readings repeat (the ends meet), some
    // differ (misclosures at the far station), with a move there.
    testing::ComputeFixture f;
    std::vector<testing::ShotRow> rows;
    for (int i = 0; i < 150; ++i) {
        bool back = i % 3 == 1;
        // Lengths run from 10.00 to 10.04. Backward rows have the opposite direction and
        // inclination, so they describe the same line as forward ones.
        double len = 10 + (i % 4 == 0 ? 0 : (i % 5) * 0.01);
        rows.push_back({back ? "B" : "A", back ? "A" : "B", Fixed(len), Fixed(back ? 225 : 45), Fixed(back ? -5 : 5)});
    }
    f.SetShots(rows);
    // All shots touch the target A, so each move shifts just the higher-numbered shot of the tie.
    f.obj().ukrep = "_B\\+\\A";
    auto [misclosures, closed] = ExpectEquivalent(f);
    EXPECT_GT(misclosures, 1000);
    EXPECT_GT(closed, 0);
}

} // namespace
} // namespace vl
