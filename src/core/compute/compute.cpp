#include "core/compute/compute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/compute/measures.h"
#include "core/compute/walls.h"
#include "core/model/survey_range.h"
#include "core/model/ties_walk.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/prompter.h"

namespace vl {

double ArcTanDegrees(double ratio, double pi) {
    return std::clamp(180 * std::atan(ratio) / pi, -90.0, 90.0);
}

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kHighestStationNumber = 65535;
constexpr int kReportLines = 10;

// A reading: a number too large to be held is an infinity of its sign, which lies beyond every limit
// the validation holds it to (it is no 0 that passes).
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

using Point = TiePoint;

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
// A number beyond the survey range counts as 0 here: the validation refuses such lengths and angles,
// and the readers refuse such a declination, but a run that kept the previous statuses skips the
// validation, and a declination may come from elsewhere. Every offset is then finite.
Point ShotOffset(const Readings& r, double declination, bool reverse) {
    const double length = UsableSurveyValue(r.length), azimuth = UsableSurveyValue(r.azimuth),
                 inclination = UsableSurveyValue(r.inclination);
    declination = UsableSurveyValue(declination);
    double v, h;
    if (!reverse) {
        v = (kComputePi * inclination) / 180;
        h = (kComputePi * ((90 - azimuth) - declination)) / 180;
    } else {
        v = (kComputePi * (-inclination)) / 180;
        h = (kComputePi * ((270 - azimuth) - declination)) / 180;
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

// A live puppet edit computes without the validation's report and counts nothing.
bool LiveComputation(const Workspace& ws) {
    return ws.shotEntry.livePuppetEdit() || ws.coordEntry.livePuppetEdit();
}

void ShowComputationReport(Workspace& ws, const SurveyObject& obj, const std::string& text) {
    if (ws.prompter) ws.prompter->MessageBox(text, kOkOnly, obj.objectname + " - Pozor !");
}

// What every computation of an object ends with, one taken over as well.
void FinishComputation(Workspace& ws, int index, bool wallPoints, bool live) {
    if (wallPoints) ComputePassageWallPoints(ws, std::string(1, static_cast<char>(static_cast<unsigned char>(index))));
    SurveyObject& obj = ws.store.object(index);
    if (obj.glomax < obj.glomin) obj.glomin = obj.glomax = 0;
    if (!live) ws.UpdateStatistics();
}

class ObjectComputation {
  public:
    ObjectComputation(Workspace& ws, int index)
        : ws_(ws), index_(index), obj_(ws.store.object(index)), n_(obj_.shotcount()) {}

    void Run(const ComputeOptions& options) {
        live_ = LiveComputation(ws_);
        reports_ = options.reports;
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
                ApplyGroups(std::string(groups), false); // sealed below, after the shift
            ShiftToFixedStation();
            obj_.ties.Seal();
        }
        RangesAndFlags();
        FinishComputation(ws_, index_, options.wallPoints, live_);
    }

    // `seal`: bring the stations' bounds up to date (the computation does so once, at its end).
    void ApplyGroups(const std::string& groups, bool seal = true);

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
        if (reports_)
            reports_->push_back(std::move(text));
        else
            ShowComputationReport(ws_, obj_, text);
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
    void FindLowerMeetings();
    int TieCount(int k, int end) const;
    bool MeetsLower(int k, int end) const;

    Workspace& ws_;
    int index_;
    SurveyObject& obj_;
    int n_;
    bool live_ = false;
    std::vector<std::string>* reports_ = nullptr;
    int problemCount_ = 0;
    std::vector<std::string> problems_; // the first lines of the validation report
    std::vector<Readings> readings_;    // length, azimuth, inclination of every shot as numbers
    std::vector<int> position_;         // per shot end (TieGroups::Slot): its place in the ties' ends
    std::vector<char> misclosesUp_;     // per shot end: misses an end of a higher shot it is tied to
    std::vector<char> meetsLower_;      // per shot end: coincides now with an end of a lower shot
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
        ShotAsComputed(s);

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
        if (!WithinSurveyRange(length)) {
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
            // A dimension too large to be held draws no wall (the walls take it as none): said, as for
            // a length, not passed over.
            else if (!dim.empty() && !WithinSurveyRange(Num(dim)))
                AddProblem(kDims[f][0], i, " je prevelika !!!");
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

    // The ranks are kept over the span of the positions given only: a table of every position would
    // be a quarter of a megabyte of fresh memory for each object computed.
    auto given = [&used](int p) { return used[static_cast<std::size_t>(p)] != 0; };
    int lo = 1, hi = kHighestStationNumber;
    while (lo <= hi && !given(lo)) ++lo;
    while (hi >= lo && !given(hi)) --hi;
    std::vector<int> rank(static_cast<std::size_t>(std::max(hi - lo + 1, 0)), 0);
    int count = 0;
    for (int p = lo; p <= hi; ++p)
        if (given(p)) rank[static_cast<std::size_t>(p - lo)] = ++count;
    for (int i = 1; i <= n_; ++i) {
        Shot& s = obj_.shot(i);
        int pf = provFrom[static_cast<std::size_t>(i)], pt = provTo[static_cast<std::size_t>(i)];
        s.fromindex = pf > 0 ? rank[static_cast<std::size_t>(pf - lo)] : 0;
        s.toindex = pt > 0 ? rank[static_cast<std::size_t>(pt - lo)] : 0;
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
    TieGroups& g = obj_.ties;
    g.built = true;
    g.judged = false;
    g.radial.assign(static_cast<std::size_t>(n_ + 1), 0);
    g.groupOf.assign(static_cast<std::size_t>(2 * (n_ + 1)), -1);
    // One pass over the shots (they are large; the rest works on the small arrays): each valid
    // end's station number goes to groupOf for now.
    int maxStation = 0;
    for (int i = 1; i <= n_; ++i) {
        Shot& s = obj_.shot(i);
        if (s.shotswitches.size() >= 2 && static_cast<unsigned char>(s.shotswitches[1]) == 1 && Valid(i))
            obj_.shotstatus[static_cast<std::size_t>(i - 1)] = '1';
        s.shotties.clear();
        if (!Valid(i)) continue;
        maxStation = std::max({maxStation, s.fromindex, s.toindex});
        g.radial[static_cast<std::size_t>(i)] = IsRadial(s);
        g.groupOf[TieGroups::Slot(i, 1)] = std::max(0, s.fromindex);
        g.groupOf[TieGroups::Slot(i, 2)] = std::max(0, s.toindex);
    }
    g.stations = maxStation + 1;

    // Shot ends of valid shots bucketed by station number, in shot order, from-end before to-end.
    // The to-ends of radial shots are kept apart: they meet nothing but (with inconsistent numbers)
    // a plain to-end, and a station with many radial shots must not cost their square.
    g.first.assign(static_cast<std::size_t>(2 * g.stations + 1), 0);
    for (int i = 1; i <= n_; ++i) {
        for (int end = 1; end <= 2; ++end) {
            int& group = g.groupOf[TieGroups::Slot(i, end)];
            if (group < 0) continue;
            if (end == 2 && g.radial[static_cast<std::size_t>(i)]) group += g.stations;
            ++g.first[static_cast<std::size_t>(group) + 1];
        }
    }
    for (std::size_t b = 1; b < g.first.size(); ++b) g.first[b] += g.first[b - 1];
    g.ends.assign(static_cast<std::size_t>(g.first.back()), TieEnd{});
    position_.assign(g.groupOf.size(), -1);
    std::vector<int> fill(g.first.begin(), g.first.end() - 1);
    for (int i = 1; i <= n_; ++i) {
        for (int end = 1; end <= 2; ++end) {
            int group = g.groupOf[TieGroups::Slot(i, end)];
            if (group < 0) continue;
            int p = fill[static_cast<std::size_t>(group)]++;
            g.ends[static_cast<std::size_t>(p)] = TieEnd{i, end};
            position_[TieGroups::Slot(i, end)] = p;
        }
    }
    // Filled by EvaluateTies(); nothing reads them before (the statuses are not judged yet).
    g.judgedAt.resize(g.groupOf.size());
    g.nowAt.resize(g.groupOf.size());
}

void ObjectComputation::Propagate() {
    const double declination = obj_.declination;
    // A seed's from-end lies at the origin, its to-end a forward step away.
    std::vector<int>& piece = obj_.ties.piece;
    piece.assign(static_cast<std::size_t>(n_ + 1), 0);
    auto plant = [&](int k) {
        piece[static_cast<std::size_t>(k)] = k;
        Shot& s = obj_.shot(k);
        SetEnd(s, 1, Point{0, 0, 0});
        SetEnd(s, 2, ShotOffset(readings_[static_cast<std::size_t>(k)], declination, false));
    };
    int seed = 0;
    for (int k = 1; k <= n_ && seed == 0; ++k)
        if (Valid(k)) seed = k;
    plant(seed);
    std::vector<char> reached(static_cast<std::size_t>(n_ + 1), 0);
    reached[static_cast<std::size_t>(seed)] = 1;
    // A piece of the survey that no tie joins to the pieces before it is walked from its own first
    // valid shot, as the first piece is: every place follows from the shots alone, the same however
    // often the object is computed, whatever rows stand above the piece, and after a project file
    // (which stores no places) is opened again. The first shot the first walk did not reach is named
    // in the report.
    int unconnected = 0;
    int next = seed + 1;
    WalkTies(
        obj_, seed, [](int) { return true; },
        [&](int c, int ec, int o, int eo) {
            Shot& other = obj_.shot(o);
            Point p = EndOf(obj_.shot(c), ec);
            SetEnd(other, eo, p);
            const Readings& r = readings_[static_cast<std::size_t>(o)];
            if (eo == 1)
                SetEnd(other, 2, Add(p, ShotOffset(r, declination, false)));
            else
                SetEnd(other, 1, Add(p, ShotOffset(r, declination, true)));
            reached[static_cast<std::size_t>(o)] = 1;
            piece[static_cast<std::size_t>(o)] = piece[static_cast<std::size_t>(c)];
        },
        [&] {
            while (next <= n_ && (!Valid(next) || reached[static_cast<std::size_t>(next)])) ++next;
            if (next > n_) return 0;
            if (unconnected == 0) unconnected = next;
            reached[static_cast<std::size_t>(next)] = 1;
            plant(next);
            return next;
        });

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
    if (unconnected != 0)
        report_ = "Vizura " + text::IntText(unconnected) + " ni povezana!" + std::string(kCrLf) + report_;
    if (!report_.empty()) ShowReport(report_);
}

namespace {

// Bounds of the points of a run of g.ends (one large station), to find the first end of a part of
// the run that lies apart from a point without comparing the whole part.
class DeviationTree {
  public:
    DeviationTree(const TieGroups& g, int from, int to) : g_(g), from_(from) {
        n_ = 1;
        while (n_ < to - from) n_ *= 2;
        nodes_.assign(static_cast<std::size_t>(2 * n_), Node{});
        for (int p = from; p < to; ++p) {
            const TiePoint& q = Point(p);
            Node& leaf = nodes_[static_cast<std::size_t>(n_ + p - from)];
            leaf.lo = leaf.hi = q;
            leaf.odd = !(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
            leaf.used = true;
        }
        for (int i = n_ - 1; i >= 1; --i) {
            const Node& a = nodes_[static_cast<std::size_t>(2 * i)];
            const Node& b = nodes_[static_cast<std::size_t>(2 * i + 1)];
            Node& m = nodes_[static_cast<std::size_t>(i)];
            m.used = a.used || b.used;
            m.odd = a.odd || b.odd;
            if (!a.used || !b.used) {
                const Node& u = a.used ? a : b;
                m.lo = u.lo, m.hi = u.hi;
                continue;
            }
            m.lo = {std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)};
            m.hi = {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)};
        }
    }

    // The first position in [from, to) whose point is not within the tolerance of p, or -1.
    int FirstApart(int from, int to, const TiePoint& p) const {
        if (from >= to) return -1;
        if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return from;
        int r = Search(1, 0, n_, from - from_, to - from_, p);
        return r < 0 ? -1 : r + from_;
    }

  private:
    struct Node {
        TiePoint lo, hi;
        bool odd = false, used = false;
    };
    const TiePoint& Point(int p) const {
        const TieEnd& e = g_.ends[static_cast<std::size_t>(p)];
        return g_.judgedAt[TieGroups::Slot(e.shot, e.end)];
    }
    bool MayDiffer(const Node& m, const TiePoint& p) const {
        return m.odd || m.hi.x - p.x > kMeetTolerance || p.x - m.lo.x > kMeetTolerance ||
               m.hi.y - p.y > kMeetTolerance || p.y - m.lo.y > kMeetTolerance ||
               m.hi.z - p.z > kMeetTolerance || p.z - m.lo.z > kMeetTolerance;
    }
    int Search(int node, int lo, int hi, int from, int to, const TiePoint& p) const {
        if (hi <= from || lo >= to) return -1;
        const Node& m = nodes_[static_cast<std::size_t>(node)];
        if (!m.used || !MayDiffer(m, p)) return -1;
        if (hi - lo == 1) return SamePoint(p, Point(lo + from_)) ? -1 : lo;
        int mid = (lo + hi) / 2;
        int r = Search(2 * node, lo, mid, from, to, p);
        return r >= 0 ? r : Search(2 * node + 1, mid, hi, from, to, p);
    }

    const TieGroups& g_;
    int from_ = 0;
    int n_ = 1;
    std::vector<Node> nodes_;
};

// The first end in [from, to) of g.ends that lies apart from p, or -1: compared one by one on a
// small station, through a tree of bounds on a large one.
class ApartFinder {
  public:
    explicit ApartFinder(const TieGroups& g) : g_(g) {}
    int FirstApart(int group, int from, int to, const TiePoint& p) {
        if (from >= to) return -1;
        int gFirst = g_.first[static_cast<std::size_t>(group)],
            gStop = g_.first[static_cast<std::size_t>(group) + 1];
        if (gStop - gFirst <= kSmall) {
            for (int q = from; q < to; ++q) {
                const TieEnd& e = g_.ends[static_cast<std::size_t>(q)];
                if (!SamePoint(p, g_.judgedAt[TieGroups::Slot(e.shot, e.end)])) return q;
            }
            return -1;
        }
        auto it = trees_.find(group);
        if (it == trees_.end()) it = trees_.try_emplace(group, g_, gFirst, gStop).first;
        return it->second.FirstApart(from, to, p);
    }

  private:
    static constexpr int kSmall = 32;
    const TieGroups& g_;
    std::unordered_map<int, DeviationTree> trees_; // one per large station, built when first needed
};

} // namespace

std::vector<std::string_view> ObjectComputation::EvaluateTies() {
    TieGroups& g = obj_.ties;
    for (int k = 1; k <= n_; ++k) {
        const Shot& s = obj_.shot(k);
        for (int end = 1; end <= 2; ++end)
            g.judgedAt[TieGroups::Slot(k, end)] = Valid(k) ? EndOf(s, end) : TiePoint{};
    }
    g.nowAt = g.judgedAt;
    g.judged = true;

    // A station is named for every misclosing tie, from the lower-numbered shot, in list order;
    // the rebuild keeps the first naming of each station only. So per shot end the first misclosing
    // entry towards a higher-numbered shot is enough: its position in the shot's list orders it.
    struct Naming {
        int shot;
        long long key;
        std::string_view name;
    };
    std::vector<Naming> namings;
    misclosesUp_.assign(g.groupOf.size(), 0);
    ApartFinder finder(g);
    // A piece apart from the first one (cut off by a mistyped or missing tie) keeps the misclosure
    // entries the user gave its stations, also where its own walk finds no misclosure: where its loops
    // meet depends on where the walk enters them, which tying it again changes, and the entry must then
    // still be there rather than be dropped for a meeting that only the cut made.
    const std::vector<int>& piece = g.piece;
    int first = 0;
    for (int k = 1; k <= n_ && first == 0; ++k)
        if (Valid(k)) first = k;
    auto apart = [&](int k) {
        return static_cast<std::size_t>(k) < piece.size() && piece[static_cast<std::size_t>(k)] != first;
    };
    bool anyApart = false;
    for (int k = 1; k <= n_ && !anyApart; ++k) anyApart = Valid(k) && apart(k);
    std::unordered_set<std::string> entered;
    if (anyApart) {
        std::vector<std::string> elements = SplitAt(obj_.ukrep, '_');
        for (std::size_t j = 1; j < elements.size(); ++j)
            entered.insert(elements[j].substr(0, elements[j].find('\\')));
    }
    // Whether a station (by its number) holds an entry: asked once per station, not once per end.
    std::vector<signed char> stationEntered(entered.empty() ? 0 : static_cast<std::size_t>(g.stations), -1);
    auto isEntered = [&](int group, const std::string& name) {
        if (entered.empty() || group < 0) return false;
        signed char& known = stationEntered[static_cast<std::size_t>(group)];
        if (known < 0) known = entered.count(name) ? 1 : 0;
        return known == 1;
    };
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        const Shot& s = obj_.shot(k);
        for (int ek = 1; ek <= 2; ++ek) {
            int group = g.GroupOf(k, ek);
            if (group >= g.stations) continue; // a radial to-end meets only lower-numbered shots
            const TiePoint& p = g.judgedAt[TieGroups::Slot(k, ek)];
            long long best = std::numeric_limits<long long>::max();
            auto consider = [&](int grp, int from, int to) {
                int q = finder.FirstApart(grp, from, to, p);
                if (q < 0) return;
                const TieEnd& e = g.ends[static_cast<std::size_t>(q)];
                best = std::min(best, TieOrderKey(k, ek, e.shot, e.end));
            };
            int from = position_[TieGroups::Slot(k, ek)];
            int stop = g.first[static_cast<std::size_t>(group) + 1];
            while (from < stop && g.ends[static_cast<std::size_t>(from)].shot <= k) ++from;
            consider(group, from, stop);
            if (ek == 2 && !g.radial[static_cast<std::size_t>(k)]) {
                int rFirst = g.first[static_cast<std::size_t>(group + g.stations)];
                int rStop = g.first[static_cast<std::size_t>(group + g.stations) + 1];
                auto it = std::upper_bound(g.ends.begin() + rFirst, g.ends.begin() + rStop, k,
                                           [](int shot, const TieEnd& e) { return shot < e.shot; });
                consider(group + g.stations, static_cast<int>(it - g.ends.begin()), rStop);
            }
            const std::string& name = ek == 1 ? s.shotfrom : s.shotto;
            if (best == std::numeric_limits<long long>::max()) {
                if (anyApart && apart(k) && isEntered(group, name))
                    namings.push_back({k, TieOrderKey(k, ek, n_ + 1, 1), name});
                continue;
            }
            misclosesUp_[TieGroups::Slot(k, ek)] = 1;
            // A name that would break the measures string gets no entry, so it is never a
            // misclosure with a target.
            if (!HasMeasuresReservedChar(name)) namings.push_back({k, best, name});
        }
    }
    std::sort(namings.begin(), namings.end(), [](const Naming& a, const Naming& b) {
        return a.shot != b.shot ? a.shot < b.shot : a.key < b.key;
    });
    std::vector<std::string_view> stations;
    stations.reserve(namings.size());
    for (const Naming& m : namings) stations.push_back(m.name);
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
    // Only a station's first entry counts, and only with targets: without any, nothing moves.
    bool anyTargets = false;
    for (const auto& [station, j] : entryOf) anyTargets = anyTargets || !entries[j].targets.empty();
    if (!anyTargets) return;

    // The target names of an entry, looked up by hash; split once per entry.
    std::vector<std::vector<std::string>> targetNames(entries.size());
    std::vector<std::unordered_set<std::string_view>> targetSets(entries.size());
    std::vector<char> targetsReady(entries.size(), 0);
    auto targetsOf = [&](std::size_t j) -> const std::unordered_set<std::string_view>& {
        if (!targetsReady[j]) {
            targetsReady[j] = 1;
            targetNames[j] = SplitAt(entries[j].targets, ',');
            for (const std::string& t : targetNames[j])
                if (!HasMeasuresReservedChar(t)) targetSets[j].insert(t);
        }
        return targetSets[j];
    };
    // The entry with targets that a misclosure at end ek of shot k would use, or -1.
    auto entryAt = [&](int k, int ek) -> long {
        const Shot& sk = obj_.shot(k);
        const std::string& station = ek == 1 ? sk.shotfrom : sk.shotto;
        // Looked up first: nearly every station has no entry, and the lookup is the cheaper test.
        auto found = entryOf.find(station);
        if (found == entryOf.end() || entries[found->second].targets.empty()) return -1;
        if (HasMeasuresReservedChar(station)) return -1;
        return static_cast<long>(found->second);
    };

    TieGroups& g = obj_.ties;
    std::vector<unsigned> mark(static_cast<std::size_t>(n_ + 1), 0);
    unsigned stamp = 0;
    std::vector<int> moving;
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        // Only a misclosure towards a higher shot moves anything (known per end from the evaluation).
        bool up1 = misclosesUp_[TieGroups::Slot(k, 1)], up2 = misclosesUp_[TieGroups::Slot(k, 2)];
        if (!up1 && !up2) continue;
        long at[3] = {-1, up1 ? entryAt(k, 1) : -1, up2 ? entryAt(k, 2) : -1};
        if (at[1] < 0 && at[2] < 0) continue;
        const std::vector<TieEntry> list = TieList(obj_, k);
        for (const TieEntry& e : list) {
            int ek = EndNumber(e.thisEnd), eo = EndNumber(e.otherEnd);
            if (e.status1 != 'b' || e.other < k || at[ek] < 0) continue;
            const std::unordered_set<std::string_view>& targets = targetsOf(static_cast<std::size_t>(at[ek]));
            const MisclosureEntry& entry = entries[static_cast<std::size_t>(at[ek])];
            auto touches = [&](int t) {
                const Shot& s = obj_.shot(t);
                return targets.contains(s.shotfrom) || targets.contains(s.shotto);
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
                    for (int es = 1; es <= 2; ++es) {
                        const TiePoint& ps = g.nowAt[TieGroups::Slot(s, es)];
                        g.ForEachTied(s, es, [&](int t, int et) {
                            if (mark[static_cast<std::size_t>(t)] == stamp) return;
                            if (!SamePoint(ps, g.nowAt[TieGroups::Slot(t, et)])) return;
                            mark[static_cast<std::size_t>(t)] = stamp;
                            moving.push_back(t);
                            if (touches(t)) targetReached = true;
                        });
                    }
                }
            }
            if (!targetReached) continue;

            Point pk = EndOf(obj_.shot(k), ek);
            Point po = EndOf(obj_.shot(o), eo);
            Point d = forward ? Point{pk.x - po.x, pk.y - po.y, pk.z - po.z}
                              : Point{po.x - pk.x, po.y - pk.y, po.z - pk.z};
            for (int t : moving) {
                Shot& st = obj_.shot(t);
                st.endx1 += d.x, st.endx2 += d.x;
                st.endy1 += d.y, st.endy2 += d.y;
                st.endz1 += d.z, st.endz2 += d.z;
                // The second status of every tie of t now compares t's ends as they stand.
                g.nowAt[TieGroups::Slot(t, 1)] = EndOf(st, 1);
                g.nowAt[TieGroups::Slot(t, 2)] = EndOf(st, 2);
            }
        }
    }
}

void ObjectComputation::ApplyGroups(const std::string& groups, bool seal) {
    TieGroups& g = obj_.ties;
    if (!g.built || !g.judged || g.shots() != n_) return;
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
            if (g.GroupOf(i, 1) < 0) continue; // a left-out shot has no ties
            for (const TieEntry& e : TieList(obj_, i)) {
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
            g.nowAt[TieGroups::Slot(i, 1)] = EndOf(s, 1);
            g.nowAt[TieGroups::Slot(i, 2)] = EndOf(s, 2);
            if (placed) break;
        }
    }
    if (seal) g.Seal();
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
    // Every piece of the survey, wherever the fixed station lies: it stands at its fixed coordinates.
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        Shot& s = obj_.shot(k);
        s.endx1 -= origin.x, s.endy1 -= origin.y, s.endz1 -= origin.z;
        s.endx2 -= origin.x, s.endy2 -= origin.y, s.endz2 -= origin.z;
    }
    // The coordinates the statuses were judged on move along, so that a later refresh of some
    // shots (a manual placement) compares like with like.
    TieGroups& g = obj_.ties;
    if (!g.built || !g.judged || g.shots() != n_) return;
    for (int k = 1; k <= n_; ++k) {
        if (!Valid(k)) continue;
        for (int end = 1; end <= 2; ++end)
            for (TiePoint* q : {&g.judgedAt[TieGroups::Slot(k, end)], &g.nowAt[TieGroups::Slot(k, end)]})
                q->x -= origin.x, q->y -= origin.y, q->z -= origin.z;
    }
}

void ObjectComputation::RangesAndFlags() {
    FindLowerMeetings();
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
        int fromTies = TieCount(k, 1), toTies = TieCount(k, 2);
        bool drawsFrom = true, drawsTo = true;
        if (MeetsLower(k, 1)) drawsFrom = false, flags &= 250;
        if (MeetsLower(k, 2)) drawsTo = false, flags &= 245;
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

// Whether each end of a plain station coincides (second status "+") with an end of a lower-numbered
// shot, found through a hash of tolerance-sized cells instead of comparing every pair.
void ObjectComputation::FindLowerMeetings() {
    const TieGroups& g = obj_.ties;
    meetsLower_.assign(static_cast<std::size_t>(2 * (n_ + 1)), 0);
    if (!g.built || !g.judged || g.shots() != n_ || position_.size() != g.groupOf.size()) return;
    struct Cell {
        long long x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        static std::uint64_t Mix(std::uint64_t v) { // splitmix64: cells in a row must not share buckets
            v += 0x9e3779b97f4a7c15ULL;
            v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
            v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
            return v ^ (v >> 31);
        }
        std::size_t operator()(const Cell& c) const {
            return static_cast<std::size_t>(
                Mix(static_cast<std::uint64_t>(c.x) ^
                    Mix(static_cast<std::uint64_t>(c.y) ^ Mix(static_cast<std::uint64_t>(c.z)))));
        }
    };
    // Cells much larger than the tolerance: the ends that meet a point lie in the one or few cells
    // that the point's tolerance box touches.
    constexpr double kCell = 64 * kMeetTolerance;
    auto cellOf = [](double v) {
        double c = std::floor(v / kCell);
        return static_cast<long long>(std::clamp(c, -1e18, 1e18));
    };
    auto finite = [](const TiePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    std::unordered_map<Cell, std::vector<int>, CellHash> cells;
    for (int group = 0; group < g.stations; ++group) {
        int from = g.first[static_cast<std::size_t>(group)],
            stop = g.first[static_cast<std::size_t>(group) + 1];
        if (stop - from < 2) continue;
        auto at = [&](int p) -> const TiePoint& {
            const TieEnd& e = g.ends[static_cast<std::size_t>(p)];
            return g.nowAt[TieGroups::Slot(e.shot, e.end)];
        };
        constexpr int kSmall = 24;
        bool small = stop - from <= kSmall;
        cells.clear();
        if (!small) cells.reserve(static_cast<std::size_t>(stop - from));
        int pending = from; // ends of the shots before the current one that are not yet in the cells
        for (int p = from; p < stop; ++p) {
            const TieEnd& e = g.ends[static_cast<std::size_t>(p)];
            const TiePoint& q = at(p);
            bool meets = false;
            if (small) {
                for (int r = from; r < p && !meets; ++r)
                    meets = g.ends[static_cast<std::size_t>(r)].shot < e.shot && SamePoint(at(r), q);
            } else {
                for (; pending < p && g.ends[static_cast<std::size_t>(pending)].shot < e.shot; ++pending) {
                    const TiePoint& r = at(pending);
                    if (finite(r)) cells[Cell{cellOf(r.x), cellOf(r.y), cellOf(r.z)}].push_back(pending);
                }
                if (finite(q)) {
                    const long long x0 = cellOf(q.x - kMeetTolerance), x1 = cellOf(q.x + kMeetTolerance);
                    const long long y0 = cellOf(q.y - kMeetTolerance), y1 = cellOf(q.y + kMeetTolerance);
                    const long long z0 = cellOf(q.z - kMeetTolerance), z1 = cellOf(q.z + kMeetTolerance);
                    for (long long cx = x0; cx <= x1 && !meets; ++cx)
                        for (long long cy = y0; cy <= y1 && !meets; ++cy)
                            for (long long cz = z0; cz <= z1 && !meets; ++cz) {
                                auto it = cells.find(Cell{cx, cy, cz});
                                if (it == cells.end()) continue;
                                for (int r : it->second)
                                    if (SamePoint(at(r), q)) {
                                        meets = true;
                                        break;
                                    }
                            }
                }
            }
            if (meets) meetsLower_[TieGroups::Slot(e.shot, e.end)] = 1;
        }
    }
    // A radial to-end meets only lower plain to-ends at its number, which only stale numbers give.
    for (int k = 1; k <= n_; ++k) {
        int group = g.GroupOf(k, 2);
        if (group < g.stations) continue;
        const TiePoint& q = g.nowAt[TieGroups::Slot(k, 2)];
        g.ForEachTied(k, 2, [&](int o, int eo) {
            if (o < k && SamePoint(q, g.nowAt[TieGroups::Slot(o, eo)])) {
                meetsLower_[TieGroups::Slot(k, 2)] = 1;
                return true;
            }
            return false;
        });
    }
}

bool ObjectComputation::MeetsLower(int k, int end) const {
    std::size_t slot = TieGroups::Slot(k, end);
    return slot < meetsLower_.size() && meetsLower_[slot];
}

// The number of entries of shot k's list at end `end`, up to 2 (the flags tell none, one, several).
int ObjectComputation::TieCount(int k, int end) const {
    const TieGroups& g = obj_.ties;
    int group = g.GroupOf(k, end);
    if (group < 0) return 0;
    int count = 0;
    if (group >= g.stations) { // a radial to-end
        g.ForEachTied(k, end, [&](int, int) { return ++count >= 2; });
        return count;
    }
    // Every plain end of the station meets every other; radial to-ends of higher shots at the same
    // number meet a plain to-end.
    count = g.first[static_cast<std::size_t>(group) + 1] - g.first[static_cast<std::size_t>(group)] - 1;
    if (g.GroupOf(k, 3 - end) == group) --count;
    if (end == 2 && !g.radial[static_cast<std::size_t>(k)]) {
        int rFirst = g.first[static_cast<std::size_t>(group + g.stations)];
        int rStop = g.first[static_cast<std::size_t>(group + g.stations) + 1];
        for (int p = rFirst; p < rStop && count < 2; ++p)
            if (g.ends[static_cast<std::size_t>(p)].shot > k) ++count;
    }
    return std::min(count, 2);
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

void ShotAsComputed(Shot& s) {
    if (s.shotswitches.size() < static_cast<std::size_t>(kSwitchRecordLength))
        s.shotswitches.append(kSwitchRecordLength - s.shotswitches.size(), static_cast<char>(kSwitchUnset));
    if (s.shotto == "*") s.shotto = "*" + s.shotfrom;
}

ComputationValues ComputationValuesOf(const SurveyObject& o) {
    return {o.objectname, o.fixt, o.ukrep, o.fixshot, o.declination, o.drawobject};
}

void ComputeAside(Workspace& ws, ComputedAside& aside) {
    const int index = ws.store.currentobject;
    if (index < 1 || index > ws.store.objectcount()) return;
    const SurveyObject& obj = ws.store.object(index);
    aside.before = ComputationValuesOf(obj);
    aside.taken = false;
    aside.reports.clear();
    aside.letters = ws.letters;
    ws.viewReload.clear();
    ComputeOptions options;
    options.wallPoints = false;
    options.reports = &aside.reports;
    ComputeObject(ws, options);
    aside.reload = ws.viewReload == "+++";
}

bool TakeOverComputation(Workspace& ws, ComputedAside& aside) {
    const int index = ws.store.currentobject;
    if (index < 1 || index > ws.store.objectcount()) return false;
    SurveyObject& obj = ws.store.object(index);
    SurveyObject& c = aside.object;
    // Without a shot taken the computation leaves the tie lists as they were: those of the object.
    if (aside.taken || !c.drawable || LiveComputation(ws) || ComputationValuesOf(obj) != aside.before ||
        ws.letters != aside.letters)
        return false;
    const BusyPointer busy(ws.prompter);
    obj.shots.swap(c.shots);
    obj.shotstatus.swap(c.shotstatus);
    obj.stationuse.swap(c.stationuse);
    std::swap(obj.ties, c.ties);
    obj.ukrep.swap(c.ukrep);
    obj.fixt = c.fixt;
    obj.tmin = c.tmin, obj.tmax = c.tmax;
    obj.glomin = c.glomin, obj.glomax = c.glomax;
    obj.fixshot = c.fixshot;
    obj.drawobject = c.drawobject;
    obj.drawable = c.drawable;
    aside.taken = true;
    if (aside.reload) ws.viewReload = "+++";
    for (const std::string& report : aside.reports) ShowComputationReport(ws, obj, report);
    FinishComputation(ws, index, true, false);
    return true;
}

void ApplyManualMeasures(Workspace& ws, const std::string& groups) {
    int index = ws.store.currentobject;
    if (index < 1 || index > ws.store.objectcount()) return;
    ObjectComputation(ws, index).ApplyGroups(groups);
}

} // namespace vl
