#include "correction/loop_commands.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_view.h"
#include "correction/path_search.h"
#include "state/requests.h"

namespace vl {

namespace {

bool ValidObject(const Workspace& ws, int o) {
    return o >= 1 && o <= ws.store.objectcount();
}

// The current object, with the masks padded to one character per shot; null when there is none.
const SurveyObject* CurrentWithMasks(Workspace& ws) {
    const int c = ws.store.currentobject;
    if (!ValidObject(ws, c)) return nullptr;
    const SurveyObject& o = ws.store.object(c);
    const auto size = static_cast<std::size_t>(o.shotcount());
    CorrectionSelection& sel = ws.correction;
    for (std::string* m : {&sel.izbrane, &sel.izbraneto, &sel.izbraneta})
        if (m->size() < size) m->resize(size, '0');
    return &o;
}

char& Mark(CorrectionSelection& sel, int w) {
    std::string& mask = w > 0 ? sel.izbraneto : sel.izbraneta;
    return mask[static_cast<std::size_t>(std::abs(w) - 1)];
}

int StationOf(const SurveyObject& o, int w) {
    const Shot& s = o.shot(std::abs(w));
    return w > 0 ? s.fromindex : s.toindex;
}

// A shot end as a place: its station number and exact coordinates.
struct Place {
    int station = 0;
    double x = 0, y = 0, z = 0;
    bool operator==(const Place& p) const {
        return station == p.station && x == p.x && y == p.y && z == p.z;
    }
};

Place PlaceOf(const SurveyObject& o, int w) {
    const Shot& s = o.shot(std::abs(w));
    return w > 0 ? Place{s.fromindex, s.endx1, s.endy1, s.endz1} : Place{s.toindex, s.endx2, s.endy2, s.endz2};
}

struct PlaceHash {
    std::size_t operator()(const Place& p) const {
        std::uint64_t h = static_cast<std::uint32_t>(p.station);
        for (double v : {p.x, p.y, p.z}) {
            std::uint64_t bits = 0;
            v = v == 0 ? 0.0 : v; // -0 and 0 are one place
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

// Selects the shots of a loop and marks its ends at station t as points to be moved; everything else
// is cleared.
void SelectLoop(Workspace& ws, const std::vector<int>& loop, int t) {
    CorrectionSelection& sel = ws.correction;
    const SurveyObject& o = ws.store.object(ws.store.currentobject);
    const auto n = static_cast<std::size_t>(o.shotcount());
    sel.izbrane.assign(n, '0');
    sel.izbraneto.assign(n, '0');
    sel.izbraneta.assign(n, '0');
    for (int s : loop) {
        if (s < 1 || s > o.shotcount()) continue;
        const auto i = static_cast<std::size_t>(s - 1);
        sel.izbrane[i] = '1';
        if (o.shot(s).fromindex == t) sel.izbraneto[i] = 'i';
        if (o.shot(s).toindex == t) sel.izbraneta[i] = 'i';
    }
}

} // namespace

std::string SelectedLengthHint(const Workspace& ws) {
    const double sum = SelectedShotsLength(ws);
    if (!(sum > 0)) return {};
    return "Dol" + ws.letters.letterzh + "ina: " + text::PlainNumber(sum) + " " + ws.settings.unitname;
}

std::string ListCutMessage(const Workspace& ws) {
    return "Seznam poti je bil prekinjen, ker je dosegel najve" + ws.letters.letterch + "ji obseg (" +
           text::IntText(static_cast<long long>(PathBounds{}.paths)) + " poti); uporabljene so le poti, najdene do tedaj.";
}

// ---- Finding the next open loop ------------------------------------------------------------------

OrderResult FindNextOpenLoop(Workspace& ws, std::string& hint) {
    OrderResult result;
    hint.clear();
    const int c = ws.store.currentobject;
    if (!ValidObject(ws, c)) return result;
    CorrectionSelection& sel = ws.correction;
    const SurveyObject& o = ws.store.object(c);
    const int n = o.shotcount();

    int startShot = 1;
    std::size_t startEntry = 0;
    if (sel.resumeSet) startShot = sel.resumeShot, startEntry = static_cast<std::size_t>(sel.resumeEntry) + 1;
    // Cleared first: a use that fails half way starts the next one from the first shot.
    sel.resumeSet = false;

    int remembered = 0; // the starting end whose list is at hand
    LoopPathList list;
    bool misclosureMet = false, lastMet = false;
    int lastStation = 0;
    const std::vector<int> last = sel.lastLoop;

    auto scan = [&](int fromShot, std::size_t fromEntry) {
        for (int a = std::max(fromShot, 1); a <= n; ++a) {
            if (!HasTieWithStatus(o, a, 0, '-')) continue;
            const std::vector<TieEntry> ties = TieList(o, a);
            for (std::size_t p = a == fromShot ? fromEntry : 0; p < ties.size(); ++p) {
                const TieEntry& e = ties[p];
                // Each misclosure is looked at once, from the lower-numbered of its two shots.
                if (e.status2 != '-' || e.other <= a || e.other > n) continue;
                misclosureMet = true;
                const int start = e.otherEnd == '1' ? e.other : -e.other;
                const int t = e.thisEnd == '1' ? o.shot(a).fromindex : o.shot(a).toindex;
                if (start != remembered) {
                    list = EnumerateLoopPaths(o, start);
                    result.cut = result.cut || list.cut;
                    remembered = start;
                }
                const LoopPath* taken = nullptr;
                for (const LoopPath& path : list.paths) {
                    if (path.end != LoopEnd::kClosed) continue;
                    if (path.shots == last) {
                        if (!lastMet) lastMet = true, lastStation = t;
                        continue;
                    }
                    if (!taken || path.shots.size() < taken->shots.size()) taken = &path;
                }
                if (taken) {
                    SelectLoop(ws, taken->shots, t);
                    sel.resumeSet = true;
                    sel.resumeShot = a;
                    sel.resumeEntry = static_cast<int>(p);
                    sel.lastLoop = taken->shots;
                    return true;
                }
            }
        }
        return false;
    };

    bool taken = scan(startShot, startEntry);
    if (!taken) taken = scan(1, 0);
    if (!taken) {
        if (!misclosureMet) result.message = "V objektu ni odprtih zank.";
        sel.resumeSet = true;
        sel.resumeShot = 1;
        sel.resumeEntry = 0;
        // The only loop there is, shown again.
        if (lastMet) SelectLoop(ws, last, lastStation);
    }
    hint = SelectedLengthHint(ws);
    return result;
}

// ---- Closing an open loop ------------------------------------------------------------------------

namespace {

using Order = OrderResult (*)(Workspace&, const SurveyObject&, std::string&);

// Runs an order on the current object, with the masks padded to it; nothing without one.
OrderResult OnCurrent(Workspace& ws, std::string& word, Order order) {
    const SurveyObject* current = CurrentWithMasks(ws);
    return current ? order(ws, *current, word) : OrderResult{};
}

OrderResult CloseLoopOf(Workspace& ws, const SurveyObject& o, std::string& word) {
    OrderResult result;
    const int c = ws.store.currentobject, n = o.shotcount();
    CorrectionSelection& sel = ws.correction;

    if (!word.empty() && word.front() == '!') {
        // Handed back by the section deformation, which has chosen both points.
        word.erase(0, 1);
    } else {
        // Count the selected points; ends that coincide with a counted one (a tie of status "a+")
        // are the same point and are not counted again.
        int count = 0, first = 0, second = 0;
        for (int k = 1; k <= n; ++k) {
            for (int w : {k, -k}) {
                if (Mark(sel, w) != 'i') continue;
                ++count;
                if (count == 1) first = w;
                if (count == 2) second = w;
                const char end = w > 0 ? '1' : '2';
                for (const TieEntry& e : TieList(o, k))
                    if (e.thisEnd == end && e.status2 == '+' && e.other >= 1 && e.other <= n)
                        Mark(sel, e.otherEnd == '1' ? e.other : -e.other) = 'x';
            }
        }
        for (std::string* m : {&sel.izbraneto, &sel.izbraneta})
            for (char& ch : *m)
                if (ch == 'x') ch = 'i';
        if (count != 2) {
            result.message = "Izberite 2 to" + ws.letters.letterch + "ki - kraji" + ws.letters.lettersh + ws.letters.letterch +
                             "i odprte zanke!";
            return result;
        }
        sel.repq = sel.glavaq = c;
        sel.repw = first;
        sel.glavaw = second;
    }

    if (!ValidObject(ws, sel.repq) || !ValidObject(ws, sel.glavaq) || sel.repw == 0 || sel.glavaw == 0 ||
        std::abs(sel.repw) > ws.store.object(sel.repq).shotcount() ||
        std::abs(sel.glavaw) > ws.store.object(sel.glavaq).shotcount())
        return result;
    auto name = [&](int q, int w) {
        const Shot& s = ws.store.object(q).shot(std::abs(w));
        return w > 0 ? s.shotfrom : s.shotto;
    };
    if (name(sel.repq, sel.repw) != name(sel.glavaq, sel.glavaw)) {
        // Two different stations: a section to bend, not a loop.
        const std::pair<std::string_view, std::string_view> polygon[] = {
            {req::kZankaenakomerno, req::kPoligonenakomerno},
            {req::kZankadolzine, req::kPoligondolzine},
            {req::kZankakoti, req::kPoligonkoti}};
        for (const auto& [zanka, poligon] : polygon)
            if (word == zanka) {
                word = std::string(poligon);
                return DeformPolygonSection(ws, word);
            }
        return result;
    }

    const LoopPathList list = EnumerateLoopPaths(o, sel.repw);
    result.cut = list.cut;
    const LoopPath* chosen = nullptr;
    std::size_t chosenSelected = 0;
    for (const LoopPath& path : list.paths) {
        if (path.end != LoopEnd::kClosed) continue;
        std::size_t selected = 0;
        for (int s : path.shots) selected += CorrectionSelection::Marked(sel.izbrane, s, '1') ? 1 : 0;
        if (!chosen || selected > chosenSelected ||
            (selected == chosenSelected && path.shots.size() < chosen->shots.size()))
            chosen = &path, chosenSelected = selected;
    }
    if (!chosen) return result;

    // The loop steps, in walking order from the point to be moved.
    std::vector<WalkStep> steps;
    int station = StationOf(o, sel.repw);
    for (int s : chosen->shots) {
        const Shot& shot = o.shot(s);
        bool forward = true;
        if (station == shot.fromindex)
            station = shot.toindex;
        else if (station == shot.toindex)
            station = shot.fromindex, forward = false;
        else
            continue;
        if (CorrectionSelection::Marked(sel.izbrane, s, '1')) steps.push_back({s, forward});
    }
    if (steps.empty()) {
        result.message = "V zanki ni izbrana nobena vizura, ki naj bi bila prilagojena.";
        return result;
    }
    sel.loopSteps = std::move(steps);
    result.post = true;
    return result;
}

} // namespace

OrderResult CloseOpenLoop(Workspace& ws, std::string& word) {
    return OnCurrent(ws, word, &CloseLoopOf);
}

// ---- Deforming a section -------------------------------------------------------------------------

namespace {

// The point marks of the current object spread over every end at the same place. Ends at one place
// form a group; a group that has just been given one mark throughout remembers it, so a group is
// rewritten in full only when its mark changes, and only the ends written one by one since are put
// back otherwise.
class MarkSpreader {
  public:
    MarkSpreader(const SurveyObject& o, CorrectionSelection& sel) : sel_(sel), n_(o.shotcount()) {
        std::unordered_map<Place, int, PlaceHash> ids;
        group_.resize(2 * static_cast<std::size_t>(n_));
        for (int k = 1; k <= n_; ++k)
            for (int w : {k, -k}) {
                auto [it, fresh] = ids.emplace(PlaceOf(o, w), static_cast<int>(members_.size()));
                if (fresh) members_.emplace_back();
                members_[static_cast<std::size_t>(it->second)].push_back(w);
                group_[Index(w)] = it->second;
            }
        uniform_.assign(members_.size(), 0);
        written_.resize(members_.size());
        places_ = std::move(ids);
    }
    // The group of the ends at `p`, -1 when no end of the object lies there.
    int GroupAt(const Place& p) const {
        auto it = places_.find(p);
        return it == places_.end() ? -1 : it->second;
    }
    int GroupOf(int w) const { return group_[Index(w)]; }
    void Spread(int w, char mark) {
        const auto g = static_cast<std::size_t>(GroupOf(w));
        if (uniform_[g] == mark) {
            for (int e : written_[g]) Mark(sel_, e) = mark;
        } else {
            for (int e : members_[g]) Mark(sel_, e) = mark;
            uniform_[g] = mark;
        }
        written_[g].clear();
    }
    void Write(int w, char mark) {
        Mark(sel_, w) = mark;
        const auto g = static_cast<std::size_t>(GroupOf(w));
        if (uniform_[g] != 0 && uniform_[g] != mark) written_[g].push_back(w);
    }

  private:
    std::size_t Index(int w) const { return 2 * static_cast<std::size_t>(std::abs(w) - 1) + (w > 0 ? 0 : 1); }
    CorrectionSelection& sel_;
    int n_;
    std::vector<int> group_;
    std::vector<std::vector<int>> members_;
    std::vector<char> uniform_;
    std::vector<std::vector<int>> written_;
    std::unordered_map<Place, int, PlaceHash> places_;
};

bool IsDeformationWord(const std::string& word) {
    return word == req::kPoligonenakomerno || word == req::kPoligondolzine || word == req::kPoligonkoti;
}

OrderResult DeformSectionOf(Workspace& ws, const SurveyObject& o, std::string& word) {
    OrderResult result;
    const int c = ws.store.currentobject, n = o.shotcount();
    CorrectionSelection& sel = ws.correction;
    const std::string& ch = ws.letters.letterch;
    const std::string noPoints = "Izberite eno to" + ch + "ko prijemali" + ws.letters.lettersh + ch + "a ter tar" + ch +
                                 "no to" + ch + "ko.";
    // A target that names nothing counts as none.
    if (sel.glavaq != 0 && (!ValidObject(ws, sel.glavaq) || sel.glavaw == 0 ||
                            std::abs(sel.glavaw) > ws.store.object(sel.glavaq).shotcount()))
        sel.glavaq = sel.glavaw = 0;

    // The selected points; an end at a place already collected is the same point.
    std::unordered_map<Place, int, PlaceHash> collected;
    int points = 0, first = 0, second = 0;
    for (int k = 1; k <= n; ++k)
        for (int w : {k, -k}) {
            if (Mark(sel, w) != 'i') continue;
            if (!collected.emplace(PlaceOf(o, w), w).second) {
                Mark(sel, w) = '0';
                continue;
            }
            ++points;
            if (points == 1) first = w;
            if (points == 2) second = w;
        }

    // The point to be moved and the target.
    if (points == 1 && sel.glavaq != 0) {
        sel.repq = c, sel.repw = first;
    } else if (points == 2 && sel.glavaq == 0) {
        sel.repq = c, sel.repw = first;
        sel.glavaq = c, sel.glavaw = second;
    } else if (points >= 2 && sel.glavaq != 0) {
        if (sel.glavaq == c && Mark(sel, sel.glavaw) == 'i') Mark(sel, sel.glavaw) = '0';
        // Every end still marked must lie at the first one's place, to the shown decimals.
        const int decimals = ws.settings.decimals;
        int candidate = 0;
        double cx = 0, cy = 0, cz = 0;
        bool one = true;
        for (int k = 1; k <= n && one; ++k)
            for (int w : {k, -k}) {
                if (Mark(sel, w) != 'i') continue;
                const Place p = PlaceOf(o, w);
                const double x = text::RoundHalfEven(p.x, decimals), y = text::RoundHalfEven(p.y, decimals),
                             z = text::RoundHalfEven(p.z, decimals);
                if (candidate == 0) {
                    candidate = w, cx = x, cy = y, cz = z;
                } else if (x != cx || y != cy || z != cz) {
                    one = false;
                    break;
                }
            }
        if (!one || candidate == 0) {
            result.message = noPoints;
            return result;
        }
        sel.repq = c, sel.repw = candidate;
    } else {
        result.message = noPoints;
        return result;
    }

    if (word != kNajkrajsa && sel.izbrane.find('1') == std::string::npos) {
        result.message = "Dolo" + ch + "ite vizure, ki naj bodo prilagojene.";
        return result;
    }

    // Spread the marks over every end at the same place; "i" and "s" of a later shot overwrite the
    // "g" and "r" written for earlier ones.
    {
        MarkSpreader spread(o, sel);
        const SurveyObject& to = ws.store.object(sel.glavaq);
        const int targetGroup = spread.GroupAt(PlaceOf(to, sel.glavaw));
        const int pointGroup = spread.GroupOf(sel.repw);
        for (int k = 1; k <= n; ++k) {
            for (char mark : {'i', 's'})
                for (int w : {k, -k})
                    if (Mark(sel, w) == mark) spread.Spread(w, mark);
            for (int w : {k, -k})
                if (targetGroup >= 0 && spread.GroupOf(w) == targetGroup) spread.Write(w, 'g');
            for (int w : {k, -k})
                if (spread.GroupOf(w) == pointGroup) spread.Write(w, 'r');
        }
    }

    // Points on one station: an open loop, closed as such.
    const bool oneStation = sel.glavaq == c && StationOf(o, sel.glavaw) == StationOf(o, sel.repw);
    if (oneStation && IsDeformationWord(word)) {
        for (std::string* m : {&sel.izbraneto, &sel.izbraneta})
            for (char& mark : *m)
                if (mark == 'i') mark = '0';
        word = "!zanka" + word.substr(std::string_view("poligon").size());
        return CloseOpenLoop(ws, word);
    }

    bool cut = false;
    FindChainBetweenPoints(ws, sel.repq, sel.repw, sel.glavaq, sel.glavaw, sel.chainpaths, cut);
    result.cut = cut;

    if (word == kNajkrajsa) {
        // Only the shortest chain that reaches the target is selected; nothing is posted. Points on
        // one station give the shortest loop through it.
        const Chain* shortest = nullptr;
        for (const Chain& chain : sel.chainpaths)
            if (chain.end == ChainEnd::kTarget && !chain.steps.empty() &&
                (!shortest || chain.steps.size() < shortest->steps.size()))
                shortest = &chain;
        if (shortest)
            for (const WalkStep& step : shortest->steps) sel.izbrane[static_cast<std::size_t>(step.shot - 1)] = '1';
        return result;
    }

    sel.chainOrder = ChainIndexList(sel.chainpaths);
    result.post = true;
    return result;
}

} // namespace

OrderResult DeformPolygonSection(Workspace& ws, std::string& word) {
    return OnCurrent(ws, word, &DeformSectionOf);
}

OrderResult SelectShortestChain(Workspace& ws, std::string& hint) {
    CorrectionSelection& sel = ws.correction;
    const std::string to = sel.izbraneto, ta = sel.izbraneta;
    const int repq = sel.repq, repw = sel.repw;
    std::string word(kNajkrajsa);
    OrderResult result = DeformPolygonSection(ws, word);
    sel.izbraneto = to, sel.izbraneta = ta;
    sel.repq = repq, sel.repw = repw;
    hint = SelectedLengthHint(ws);
    return result;
}

} // namespace vl
