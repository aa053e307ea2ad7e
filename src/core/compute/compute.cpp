#include "core/compute/compute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/compute/measures.h"
#include "core/compute/walls.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/prompter.h"

namespace vl {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kHighestStationNumber = 65535;
constexpr int kReportLines = 10;
// A length beyond this (in any unit) is no survey shot; it is refused so that sums of coordinates
// stay finite.
constexpr double kMaxShotLength = 1e12;

double Num(const std::string& s) {
    return s.empty() ? 0.0 : text::NumericValue(s);
}

// Puts the letter variables in force into a message written with diacritics.
std::string WithLetters(std::string_view tmpl, const text::Letters& l) {
    static constexpr std::string_view kFrom[] = {"š", "č", "ž", "Š", "Č", "Ž"};
    const std::string* to[] = {&l.lettersh,  &l.letterch,  &l.letterzh,
                               &l.capitalsh, &l.capitalch, &l.capitalzh};
    std::string out;
    out.reserve(tmpl.size());
    for (std::size_t i = 0; i < tmpl.size();) {
        bool replaced = false;
        for (int k = 0; k < 6; ++k) {
            if (tmpl.substr(i, kFrom[k].size()) == kFrom[k]) {
                out += *to[k];
                i += kFrom[k].size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += tmpl[i++];
    }
    return out;
}

struct Point {
    double x, y, z;
};

Point EndOf(const Shot& s, int end) {
    return end == 1 ? Point{s.endx1, s.endy1, s.endz1} : Point{s.endx2, s.endy2, s.endz2};
}

void SetEnd(Shot& s, int end, const Point& p) {
    if (end == 1) {
        s.endx1 = p.x, s.endy1 = p.y, s.endz1 = p.z;
    } else {
        s.endx2 = p.x, s.endy2 = p.y, s.endz2 = p.z;
    }
}

bool SamePoint(const Point& a, const Point& b) {
    return std::fabs(a.x - b.x) <= kMeetTolerance && std::fabs(a.y - b.y) <= kMeetTolerance &&
           std::fabs(a.z - b.z) <= kMeetTolerance;
}

int EndNumber(char c) {
    return c == '2' ? 2 : 1;
}

// The readings of a shot as numbers.
struct Readings {
    double length = 0, azimuth = 0, inclination = 0;
};

Readings ReadingsOf(const Shot& s) {
    return {Num(s.shotlength), Num(s.shotazimuth), Num(s.shotinclination)};
}

// The step from one end of a shot to the other: forward from the from-end to the to-end, reverse
// the other way. The reverse step has angles of its own; it is not the negated forward step.
Point ShotOffset(const Readings& r, double declination, bool reverse) {
    double length = r.length;
    if (!(std::fabs(length) <= kMaxShotLength)) length = 0; // only reachable when validation was skipped
    double v, h;
    if (!reverse) {
        v = (kComputePi * r.inclination) / 180;
        h = (kComputePi * ((90 - r.azimuth) - declination)) / 180;
    } else {
        v = (kComputePi * (-r.inclination)) / 180;
        h = (kComputePi * ((270 - r.azimuth) - declination)) / 180;
    }
    double horizontal = length * std::cos(v);
    return {horizontal * std::cos(h), length * std::sin(v), horizontal * std::sin(h)};
}

// Whether a text can begin with a number (blanks in front allowed); a text that cannot reads as 0.
bool MayBeNumber(const std::string& s) {
    std::size_t i = s.find_first_not_of(" \t\n");
    if (i == std::string::npos) return false;
    char c = s[i];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

Point Add(const Point& a, const Point& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Station number of a numeric station name ("1" .. "65535", digits only, no leading 0), else 0.
int NumericStation(std::string_view name) {
    if (name.empty() || name.size() > 5 || name[0] == '0') return 0;
    int v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v <= kHighestStationNumber ? v : 0;
}

bool IsRadial(const Shot& s) {
    return !s.shotto.empty() && s.shotto[0] == '*';
}

// Position of a tie entry in its list: by the other shot's number, then by the order in which the
// pairwise tests (from-from, from-to, to-from, to-to, seen from the lower-numbered shot) made it.
long long TieOrderKey(int k, const TieEntry& e) {
    int ek = EndNumber(e.thisEnd), eo = EndNumber(e.otherEnd);
    int test = k < e.other ? (ek - 1) * 2 + (eo - 1) : (eo - 1) * 2 + (ek - 1);
    return static_cast<long long>(e.other) * 4 + test;
}

// Refreshes the second status character of one entry of shot t from the coordinates as they stand.
bool EndsCoincide(const SurveyObject& obj, int t, const TieEntry& e) {
    return SamePoint(EndOf(obj.shot(t), EndNumber(e.thisEnd)),
                     EndOf(obj.shot(e.other), EndNumber(e.otherEnd)));
}

// Sets character 6 of the entry of shot t and of its counterpart in the other shot's list.
void RefreshTiePair(SurveyObject& obj, int t, TieEntry& e) {
    char now = EndsCoincide(obj, t, e) ? '+' : '-';
    e.status2 = now;
    auto& other = obj.shot(e.other).shotties;
    auto it = std::lower_bound(other.begin(), other.end(), t,
                               [](const TieEntry& x, int shot) { return x.other < shot; });
    for (; it != other.end() && it->other == t; ++it) {
        if (it->thisEnd == e.otherEnd && it->otherEnd == e.thisEnd) {
            it->status2 = now;
            break;
        }
    }
}

class ObjectComputation {
  public:
    ObjectComputation(Workspace& ws, int index)
        : ws_(ws), index_(index), obj_(ws.store.object(index)), n_(obj_.shotcount()) {}

    void Run(const ComputeOptions& options) {
        live_ = ws_.shotEntry.livePuppetEdit() || ws_.coordEntry.livePuppetEdit();
        bool anyValid = options.keepStatuses ? KeepStatuses() : ValidateAndNumber();
        if (anyValid) {
            BuildTies();
            if (!obj_.drawobject) ws_.viewReload = "+++"; // the row's check box changes
            obj_.drawobject = true;
            obj_.drawable = true;
            Propagate();
            std::vector<std::string_view> misclosures = EvaluateTies();
            MoveMisclosures(misclosures);
            std::string_view groups = ManualGroupsOf(obj_.ukrep);
            if (!obj_.ukrep.empty() && groups.find_first_not_of(' ') != std::string_view::npos)
                ApplyGroups(std::string(groups));
            ShiftToFixedStation();
        }
        RangesAndFlags();
        ComputePassageWallPoints(ws_, std::string(1, static_cast<char>(static_cast<unsigned char>(index_))));
        if (obj_.glomax < obj_.glomin) obj_.glomin = obj_.glomax = 0;
        if (!live_) ws_.UpdateStatistics();
    }

    void ApplyGroups(const std::string& groups);

  private:
    char Status(int k) const {
        return k >= 1 && k <= static_cast<int>(obj_.shotstatus.size()) ? obj_.shotstatus[k - 1] : '0';
    }
    bool Valid(int k) const { return Status(k) != '0'; }

    void AddProblem(std::string_view before, int shot, std::string_view after) {
        ++problemCount_;
        if (static_cast<int>(problems_.size()) < kReportLines)
            problems_.push_back(WithLetters(before, ws_.letters) + " " + text::IntText(shot) +
                                WithLetters(after, ws_.letters));
    }

    void ShowReport(std::string text) {
        if (text.compare(0, 2, kCrLf) == 0) text.erase(0, 2);
        if (ws_.prompter) ws_.prompter->MessageBox(text, kOkOnly, obj_.objectname + " - Pozor !");
    }

    void LeaveRowOut() {
        // The row's check box goes through its third state, so the views rebuild in any case.
        ws_.viewReload = "+++";
        obj_.drawobject = false;
        obj_.drawable = false;
    }

    bool KeepStatuses();
    bool ValidateAndNumber();
    bool NumberStations();
    void BuildTies();
    void Propagate();
    std::vector<std::string_view> EvaluateTies();
    void MoveMisclosures(const std::vector<std::string_view>& stations);
    void ShiftToFixedStation();
    void RangesAndFlags();

    Workspace& ws_;
    int index_;
    SurveyObject& obj_;
    int n_;
    bool live_ = false;
    int problemCount_ = 0;
    std::vector<std::string> problems_; // the first lines of the validation report
    std::vector<Readings> readings_;    // length, azimuth, inclination of every shot as numbers
    std::string report_;
};

bool ObjectComputation::KeepStatuses() {
    readings_.assign(static_cast<std::size_t>(n_ + 1), Readings{});
    bool any = false;
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        readings_[static_cast<std::size_t>(k)] = ReadingsOf(obj_.shot(k));
        any = true;
    }
    if (any) return true;
    // Nothing to start the propagation from: the object is left out as after a normal run.
    LeaveRowOut();
    return false;
}

bool ObjectComputation::ValidateAndNumber() {
    obj_.tmin = 65536;
    obj_.tmax = 0;
    obj_.shotstatus.assign(static_cast<std::size_t>(n_), '0');
    readings_.assign(static_cast<std::size_t>(n_ + 1), Readings{});
    int valid = 0;
    static constexpr std::string_view kDims[8][2] = {
        {"Gor v vizuri", " ima negativno vrednost !!!"},   {"Dol v vizuri", " ima negativno vrednost !!!"},
        {"Levo v vizuri", " ima negativno vrednost !!!"},  {"Desno v vizuri", " ima negativno vrednost !!!"},
        {"Gor' v vizuri", " ima negativno vrednost !!!"},  {"Dol' v vizuri", " ima negativno vrednost !!!"},
        {"Levo' v vizuri", " ima negativno vrednost !!!"}, {"Desno' v vizuri", " ima negativno vrednost !!!"},
    };
    for (int i = 1; i <= n_; ++i) {
        Shot& s = obj_.shot(i);
        if (s.shotswitches.size() < static_cast<std::size_t>(kSwitchRecordLength))
            s.shotswitches.append(kSwitchRecordLength - s.shotswitches.size(),
                                  static_cast<char>(kSwitchUnset));
        if (s.shotto == "*") s.shotto = "*" + s.shotfrom;

        bool canBeValid = true;
        Readings& r = readings_[static_cast<std::size_t>(i)];
        double azimuth = r.azimuth = Num(s.shotazimuth);
        if (azimuth < -360 || azimuth > 360) {
            AddProblem("Smer vizure", i, " je manjša od -360 ali večja od 360 !!!");
            canBeValid = false;
        }
        double inclination = r.inclination = Num(s.shotinclination);
        if (inclination < -90 || inclination > 90) {
            AddProblem("Naklon vizure", i, " je manjši od -90 ali večji od 90 !!!");
            continue;
        }
        double length = r.length = Num(s.shotlength);
        if (length < 0) AddProblem("Dolžina vizure", i, " je negativna !!!");
        if (std::fabs(length) > kMaxShotLength) {
            AddProblem("Dolžina vizure", i, " je prevelika !!!");
            canBeValid = false;
        }
        if (s.shotfrom == s.shotto && !s.shotfrom.empty()) {
            AddProblem("Ista startna in tarčna točka v vizuri", i, " !!!");
            continue;
        }
        for (int f = 0; f < 8; ++f) {
            const std::string& dim = RawShotField(s, 6 + f);
            // Only a text holding a minus sign can read as a negative number.
            if (dim.find('-') != std::string::npos && Num(dim) < 0) AddProblem(kDims[f][0], i, kDims[f][1]);
        }
        if (canBeValid && !s.shotfrom.empty() && !s.shotto.empty() && !s.shotlength.empty() &&
            !s.shotazimuth.empty() && !s.shotinclination.empty()) {
            obj_.shotstatus[i - 1] = '2';
            ++valid;
            if (obj_.fixt.empty()) obj_.fixt = s.shotfrom;
        }
    }

    if (problemCount_ > 0 && !live_) {
        report_ = kCrLf;
        for (const std::string& line : problems_) report_ += line + std::string(kCrLf);
        if (problemCount_ >= kReportLines) report_ += "...";
    }

    if (valid == 0 || !NumberStations()) {
        LeaveRowOut();
        if (!report_.empty()) ShowReport(report_);
        return false;
    }
    return true;
}

// Gives every station name a number 1..N. Numeric names keep their order; the other names fill the
// gaps above the lowest numeric name in the order in which they first occur, then go on above the
// highest, and when no position is left above, take positions downwards from the lowest numeric one.
// Returns false when no valid shot is left (only possible when the names do not fit).
bool ObjectComputation::NumberStations() {
    std::vector<int> provFrom(static_cast<std::size_t>(n_ + 1), 0),
        provTo(static_cast<std::size_t>(n_ + 1), 0);
    std::vector<char> used(kHighestStationNumber + 2, 0);
    int tmin = 65536, tmax = 0;
    for (int i = 1; i <= n_; ++i) {
        const Shot& s = obj_.shot(i);
        for (int end = 1; end <= 2; ++end) {
            int v = NumericStation(end == 1 ? s.shotfrom : s.shotto);
            if (v == 0) continue;
            (end == 1 ? provFrom : provTo)[static_cast<std::size_t>(i)] = v;
            used[static_cast<std::size_t>(v)] = 1;
            tmin = std::min(tmin, v);
            tmax = std::max(tmax, v);
        }
    }

    constexpr int kNoRoom = -1;
    std::unordered_map<std::string_view, int> provisional;
    provisional.reserve(static_cast<std::size_t>(n_) * 2);
    int up = tmin + 1, down = tmin;
    bool overflow = false;
    for (int i = 1; i <= n_; ++i) {
        const Shot& s = obj_.shot(i);
        for (int end = 1; end <= 2; ++end) {
            int& p = (end == 1 ? provFrom : provTo)[static_cast<std::size_t>(i)];
            const std::string& name = end == 1 ? s.shotfrom : s.shotto;
            if (p != 0 || name.empty()) continue;
            auto [it, fresh] = provisional.try_emplace(name, 0);
            if (fresh) {
                int pos = 0;
                while (up <= kHighestStationNumber && used[static_cast<std::size_t>(up)]) ++up;
                if (up <= kHighestStationNumber) {
                    pos = up++;
                } else {
                    if (down > kHighestStationNumber) down = kHighestStationNumber;
                    while (down >= 1 && used[static_cast<std::size_t>(down)]) --down;
                    if (down >= 1) pos = down--;
                }
                if (pos > 0) {
                    used[static_cast<std::size_t>(pos)] = 1;
                    it->second = pos;
                } else {
                    it->second = kNoRoom;
                    overflow = true;
                }
            }
            p = it->second;
        }
    }

    std::vector<int> rank(kHighestStationNumber + 2, 0);
    int count = 0;
    for (int p = 1; p <= kHighestStationNumber; ++p)
        if (used[static_cast<std::size_t>(p)]) rank[static_cast<std::size_t>(p)] = ++count;
    for (int i = 1; i <= n_; ++i) {
        Shot& s = obj_.shot(i);
        int pf = provFrom[static_cast<std::size_t>(i)], pt = provTo[static_cast<std::size_t>(i)];
        s.fromindex = pf > 0 ? rank[static_cast<std::size_t>(pf)] : 0;
        s.toindex = pt > 0 ? rank[static_cast<std::size_t>(pt)] : 0;
    }
    obj_.tmin = 1;
    obj_.tmax = count;
    obj_.stationuse.assign(static_cast<std::size_t>(count), '1');

    if (!overflow) return true;
    // More distinct names than station numbers: the shots whose names got no number are left out.
    bool anyValid = false;
    for (int i = 1; i <= n_; ++i) {
        if (!Valid(i)) continue;
        if (provFrom[static_cast<std::size_t>(i)] == kNoRoom ||
            provTo[static_cast<std::size_t>(i)] == kNoRoom)
            obj_.shotstatus[static_cast<std::size_t>(i - 1)] = '0';
        else
            anyValid = true;
    }
    if (!live_) {
        if (report_.empty())
            report_ = kCrLf;
        else if (!report_.ends_with(kCrLf))
            report_ += kCrLf;
        report_ +=
            WithLetters("Objekt ima več kot 65535 različnih imen točk; vizure z imeni brez številke so "
                        "izpuščene !!!",
                        ws_.letters) +
            std::string(kCrLf);
    }
    return anyValid;
}

void ObjectComputation::BuildTies() {
    int maxStation = 0;
    for (int i = 1; i <= n_; ++i) {
        Shot& s = obj_.shot(i);
        if (s.shotswitches.size() >= 2 && static_cast<unsigned char>(s.shotswitches[1]) == 1 && Valid(i))
            obj_.shotstatus[static_cast<std::size_t>(i - 1)] = '1';
        s.shotties.clear();
        if (Valid(i)) maxStation = std::max({maxStation, s.fromindex, s.toindex});
    }
    std::vector<char> radial(static_cast<std::size_t>(n_ + 1), 0);
    for (int i = 1; i <= n_; ++i) radial[static_cast<std::size_t>(i)] = Valid(i) && IsRadial(obj_.shot(i));

    // Shot ends of valid shots bucketed by station number, in shot order, from-end before to-end.
    // The to-ends of radial shots are kept apart: they meet nothing but (with inconsistent numbers)
    // a plain to-end, and a station with many radial shots must not cost their square.
    struct End {
        int shot;
        int end;
    };
    auto bucket = [&](bool radialEnds, std::vector<int>& first, std::vector<End>& ends) {
        first.assign(static_cast<std::size_t>(maxStation + 2), 0);
        auto belongs = [&](int i, int end) { return end == 2 && radial[static_cast<std::size_t>(i)]; };
        for (int i = 1; i <= n_; ++i) {
            if (!Valid(i)) continue;
            const Shot& s = obj_.shot(i);
            for (int end = 1; end <= 2; ++end)
                if (belongs(i, end) == radialEnds)
                    ++first[static_cast<std::size_t>((end == 1 ? s.fromindex : s.toindex) + 1)];
        }
        for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
        ends.assign(static_cast<std::size_t>(first.back()), End{0, 0});
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int i = 1; i <= n_; ++i) {
            if (!Valid(i)) continue;
            const Shot& s = obj_.shot(i);
            for (int end = 1; end <= 2; ++end) {
                if (belongs(i, end) != radialEnds) continue;
                int station = end == 1 ? s.fromindex : s.toindex;
                ends[static_cast<std::size_t>(fill[static_cast<std::size_t>(station)]++)] = End{i, end};
            }
        }
    };
    std::vector<int> plainFirst, radialFirst;
    std::vector<End> plainEnds, radialEnds;
    bucket(false, plainFirst, plainEnds);
    bucket(true, radialFirst, radialEnds);

    // Whether the pairwise tests tie end ek of shot k to end eo of shot o (same station number).
    auto tied = [&](int k, int ek, int o, int eo) {
        int i = k, ei = ek, j = o, ej = eo;
        if (o < k) i = o, ei = eo, j = k, ej = ek;
        if (ei == 1 && ej == 1) return true;
        if (ei == 1) return !radial[static_cast<std::size_t>(j)];
        return !radial[static_cast<std::size_t>(i)];
    };

    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        Shot& s = obj_.shot(k);
        auto& list = s.shotties;
        auto scan = [&](int ek, int station, const std::vector<int>& first, const std::vector<End>& ends) {
            for (int x = first[static_cast<std::size_t>(station)];
                 x < first[static_cast<std::size_t>(station + 1)]; ++x) {
                const End& e = ends[static_cast<std::size_t>(x)];
                if (e.shot == k || !tied(k, ek, e.shot, e.end)) continue;
                list.push_back(
                    TieEntry{e.shot, static_cast<char>('0' + ek), static_cast<char>('0' + e.end), ' ', ' '});
            }
        };
        bool radialK = radial[static_cast<std::size_t>(k)];
        scan(1, s.fromindex, plainFirst, plainEnds);
        scan(2, s.toindex, plainFirst, plainEnds);
        if (!radialK) scan(2, s.toindex, radialFirst, radialEnds);
        std::sort(list.begin(), list.end(), [k](const TieEntry& a, const TieEntry& b) {
            return TieOrderKey(k, a) < TieOrderKey(k, b);
        });
    }
}

void ObjectComputation::Propagate() {
    double declination = std::isfinite(obj_.declination) ? obj_.declination : 0;
    int seed = 0;
    for (int k = 1; k <= n_ && seed == 0; ++k)
        if (Valid(k)) seed = k;

    std::vector<char> reached(static_cast<std::size_t>(n_ + 1), 0);
    std::vector<int> queue;
    queue.reserve(static_cast<std::size_t>(n_));
    {
        Shot& s = obj_.shot(seed);
        SetEnd(s, 1, Point{0, 0, 0});
        SetEnd(s, 2, ShotOffset(readings_[static_cast<std::size_t>(seed)], declination, false));
        reached[static_cast<std::size_t>(seed)] = 1;
        queue.push_back(seed);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        int current = queue[head];
        const Shot& cur = obj_.shot(current);
        for (const TieEntry& e : cur.shotties) {
            int o = e.other;
            if (reached[static_cast<std::size_t>(o)]) continue;
            Shot& other = obj_.shot(o);
            int copied = EndNumber(e.otherEnd);
            Point p = EndOf(cur, EndNumber(e.thisEnd));
            SetEnd(other, copied, p);
            if (copied == 1)
                SetEnd(other, 2,
                       Add(p, ShotOffset(readings_[static_cast<std::size_t>(o)], declination, false)));
            else
                SetEnd(other, 1,
                       Add(p, ShotOffset(readings_[static_cast<std::size_t>(o)], declination, true)));
            reached[static_cast<std::size_t>(o)] = 1;
            queue.push_back(o);
        }
    }

    // The fixed station must be a station of a valid shot. (An empty name, which only a run that kept
    // the previous statuses can meet, stands for the first valid shot's from-station.)
    bool fixedFound = obj_.fixt.empty();
    for (int k = 1; k <= n_ && !fixedFound; ++k) {
        const Shot& s = obj_.shot(k);
        if (Valid(k) && (s.shotfrom == obj_.fixt || s.shotto == obj_.fixt)) fixedFound = true;
    }
    if (!fixedFound) {
        std::string line = WithLetters("Fiksna točka ", ws_.letters) + obj_.fixt + " ne obstaja!";
        if (report_.empty())
            report_ = line + std::string(kCrLf);
        else
            report_ += std::string(kCrLf) + line;
    }
    for (int k = 1; k <= n_; ++k) {
        if (Valid(k) && !reached[static_cast<std::size_t>(k)]) {
            report_ = "Vizura " + text::IntText(k) + " ni povezana!" + std::string(kCrLf) + report_;
            break;
        }
    }
    if (!report_.empty()) ShowReport(report_);
}

std::vector<std::string_view> ObjectComputation::EvaluateTies() {
    std::vector<std::string_view> stations;
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        Shot& s = obj_.shot(k);
        for (TieEntry& e : s.shotties) {
            if (EndsCoincide(obj_, k, e)) {
                e.status1 = 'a';
                e.status2 = '+';
            } else {
                e.status1 = 'b';
                e.status2 = '-';
                // A name that would break the measures string gets no entry, so it is never a
                // misclosure with a target.
                if (e.other > k) {
                    const std::string& name = e.thisEnd == '1' ? s.shotfrom : s.shotto;
                    if (!HasMeasuresReservedChar(name)) stations.push_back(name);
                }
            }
        }
    }
    return stations;
}

void ObjectComputation::MoveMisclosures(const std::vector<std::string_view>& stations) {
    obj_.ukrep = RebuildMisclosureEntries(obj_.ukrep, stations);
    if (obj_.ukrep.empty()) return;

    std::vector<std::string> elements = SplitAt(obj_.ukrep, '_');
    std::vector<MisclosureEntry> entries;
    std::unordered_map<std::string_view, std::size_t> entryOf; // station -> first entry
    entries.reserve(elements.size());
    for (std::size_t j = 1; j < elements.size(); ++j) entries.push_back(ParseMisclosureEntry(elements[j]));
    for (std::size_t j = 0; j < entries.size(); ++j) entryOf.try_emplace(entries[j].station, j);
    if (entries.empty()) return;

    std::vector<unsigned> mark(static_cast<std::size_t>(n_ + 1), 0);
    unsigned stamp = 0;
    std::vector<int> moving;
    for (int k = 1; k <= n_; ++k) {
        std::size_t count = obj_.shot(k).shotties.size();
        for (std::size_t x = 0; x < count; ++x) {
            const TieEntry e = obj_.shot(k).shotties[x];
            if (e.status1 != 'b' || e.other < k) continue;
            const Shot& sk = obj_.shot(k);
            const std::string& station = e.thisEnd == '1' ? sk.shotfrom : sk.shotto;
            if (HasMeasuresReservedChar(station)) continue;
            auto found = entryOf.find(station);
            if (found == entryOf.end()) continue;
            const MisclosureEntry& entry = entries[found->second];
            if (entry.targets.empty()) continue;
            std::vector<std::string> targets = SplitAt(entry.targets, ',');
            std::erase_if(targets, [](const std::string& t) { return HasMeasuresReservedChar(t); });
            auto touches = [&](int t) {
                const Shot& s = obj_.shot(t);
                for (const std::string& name : targets)
                    if (s.shotfrom == name || s.shotto == name) return true;
                return false;
            };

            int o = e.other;
            bool forward = entry.flag == "+";
            int start = forward ? o : k;
            if (++stamp == 0) { // wrapped: start the marks afresh
                std::fill(mark.begin(), mark.end(), 0);
                stamp = 1;
            }
            mark[static_cast<std::size_t>(k)] = mark[static_cast<std::size_t>(o)] = stamp;
            moving.assign(1, start);
            bool targetReached = touches(start);
            if (!targetReached) {
                // Every shot reachable from the start through coinciding ties, without passing the two
                // shots of the misclosure and without going on from a shot at a target.
                for (std::size_t head = 0; head < moving.size(); ++head) {
                    int s = moving[head];
                    if (head > 0 && touches(s)) continue;
                    for (const TieEntry& t : obj_.shot(s).shotties) {
                        if (t.status2 != '+' || mark[static_cast<std::size_t>(t.other)] == stamp) continue;
                        mark[static_cast<std::size_t>(t.other)] = stamp;
                        moving.push_back(t.other);
                        if (touches(t.other)) targetReached = true;
                    }
                }
            }
            if (!targetReached) continue;

            Point pk = EndOf(obj_.shot(k), EndNumber(e.thisEnd));
            Point po = EndOf(obj_.shot(o), EndNumber(e.otherEnd));
            Point d = forward ? Point{pk.x - po.x, pk.y - po.y, pk.z - po.z}
                              : Point{po.x - pk.x, po.y - pk.y, po.z - pk.z};
            for (int t : moving) {
                Shot& st = obj_.shot(t);
                st.endx1 += d.x, st.endx2 += d.x;
                st.endy1 += d.y, st.endy2 += d.y;
                st.endz1 += d.z, st.endz2 += d.z;
                for (TieEntry& te : st.shotties) RefreshTiePair(obj_, t, te);
            }
        }
    }
}

void ObjectComputation::ApplyGroups(const std::string& groups) {
    auto parsed = ParseManualGroups(groups);
    if (parsed.empty()) return;
    std::vector<std::string> names(static_cast<std::size_t>(n_ + 1));
    std::unordered_map<std::string_view, std::vector<int>> shotsNamed;
    for (int i = 1; i <= n_; ++i) names[static_cast<std::size_t>(i)] = ShotName(obj_.shot(i));
    for (int i = 1; i <= n_; ++i) shotsNamed[names[static_cast<std::size_t>(i)]].push_back(i);

    for (const auto& [first, second] : parsed) {
        auto candidates = shotsNamed.find(first);
        if (candidates == shotsNamed.end()) continue;
        for (int i : candidates->second) {
            Shot& s = obj_.shot(i);
            bool placed = false;
            for (const TieEntry& e : s.shotties) {
                if (names[static_cast<std::size_t>(e.other)] != second) continue;
                Point v{s.endx2 - s.endx1, s.endy2 - s.endy1, s.endz2 - s.endz1};
                int end = EndNumber(e.thisEnd);
                Point p = EndOf(obj_.shot(e.other), EndNumber(e.otherEnd));
                SetEnd(s, end, p);
                if (end == 1)
                    SetEnd(s, 2, Point{p.x + v.x, p.y + v.y, p.z + v.z});
                else
                    SetEnd(s, 1, Point{p.x - v.x, p.y - v.y, p.z - v.z});
                placed = true;
                break;
            }
            for (TieEntry& e : s.shotties) {
                e.status2 = EndsCoincide(obj_, i, e) ? '+' : '-';
                for (TieEntry& f : obj_.shot(e.other).shotties)
                    f.status2 = EndsCoincide(obj_, e.other, f) ? '+' : '-';
            }
            if (placed) break;
        }
    }
}

void ObjectComputation::ShiftToFixedStation() {
    int fixshot = 0;
    Point origin{0, 0, 0};
    for (int k = 1; k <= n_ && fixshot == 0; ++k) {
        if (!Valid(k)) continue;
        const Shot& s = obj_.shot(k);
        if (obj_.fixt.empty() || s.shotfrom == obj_.fixt) {
            fixshot = k;
            origin = EndOf(s, 1);
        } else if (s.shotto == obj_.fixt) {
            fixshot = -k;
            origin = EndOf(s, 2);
        }
    }
    if (fixshot == 0) return; // the fixed station names no valid shot: reported by the propagation
    obj_.fixshot = fixshot;
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        Shot& s = obj_.shot(k);
        s.endx1 -= origin.x, s.endy1 -= origin.y, s.endz1 -= origin.z;
        s.endx2 -= origin.x, s.endy2 -= origin.y, s.endz2 -= origin.z;
    }
}

void ObjectComputation::RangesAndFlags() {
    obj_.glomax = -1000000000;
    obj_.glomin = 1000000000;
    auto marksByNumber = [](const std::string& name) {
        if (!MayBeNumber(name)) return false;
        double v = Num(name);
        return v != 0 && std::fmod(v, 100) == 0;
    };
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        Shot& s = obj_.shot(k);
        if (s.endy1 > obj_.glomax) obj_.glomax = s.endy1;
        if (s.endy2 > obj_.glomax) obj_.glomax = s.endy2;
        if (s.endy1 < obj_.glomin) obj_.glomin = s.endy1;
        if (s.endy2 < obj_.glomin) obj_.glomin = s.endy2;

        if (!s.shotswitches.empty() && static_cast<unsigned char>(s.shotswitches[0]) != kSwitchUnset) {
            s.drawflags = 63;
            continue;
        }
        std::uint8_t flags = 15;
        int fromTies = 0, toTies = 0;
        bool drawsFrom = true, drawsTo = true;
        for (const TieEntry& e : s.shotties) {
            bool coincidesWithLower = e.status2 == '+' && e.other < k;
            if (e.thisEnd == '1') {
                ++fromTies;
                if (coincidesWithLower) drawsFrom = false, flags &= 250;
            } else if (e.thisEnd == '2') {
                ++toTies;
                if (coincidesWithLower) drawsTo = false, flags &= 245;
            }
        }
        if (marksByNumber(s.shotfrom) || k == 1 || s.shotfrom == obj_.fixt ||
            (drawsFrom && (fromTies == 0 || fromTies > 1)))
            flags |= 16;
        if (marksByNumber(s.shotto) || k == n_ || s.shotto == obj_.fixt ||
            (drawsTo && (toTies == 0 || toTies > 1)))
            flags |= 32;
        if (toTies == 0) flags |= 64;
        s.drawflags = flags;
    }
}

// Busy pointer for the length of a computation, also when it ends by an exception.
class BusyPointer {
  public:
    explicit BusyPointer(Prompter* p) : p_(p) {
        if (p_) p_->SetBusy(true);
    }
    ~BusyPointer() {
        if (p_) p_->SetBusy(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    Prompter* p_;
};

} // namespace

void ComputeObject(Workspace& ws, const ComputeOptions& options) {
    int index = ws.store.currentobject;
    if (index < 1 || index > ws.store.objectcount()) return;
    BusyPointer busy(ws.prompter);
    ObjectComputation(ws, index).Run(options);
}

void ApplyManualMeasures(Workspace& ws, const std::string& groups) {
    int index = ws.store.currentobject;
    if (index < 1 || index > ws.store.objectcount()) return;
    ObjectComputation(ws, index).ApplyGroups(groups);
}

} // namespace vl
