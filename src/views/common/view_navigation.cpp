/*
 * Holds the logic the drawing views share: zoom factors, stepping the selection, the manual
 * misclosure move and the measured path. Object and shot numbers count from 1. The move goes from
 * a shot's ties through ManualMoveCandidates to a list of places, finds the one the shot shows
 * now, picks the next and returns a new measures string, leaving the store unchanged.
 * ExactPointSet removes duplicate places, while ShownPoint compares points as their printed text.
 * CopyPath and SavePath turn the path's records into text and report to the user.
 */
#include "views/common/view_navigation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "core/compute/measures.h"
#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "services/messages.h"

namespace vl {

// ---- zoom ------------------------------------------------------------------------------------------

double ZoomWithFloor(double requested, double current) {
    // An infinite or not-a-number request keeps the current zoom when that is itself usable, so
    // one failed computation does not stay in the view.
    if (!std::isfinite(requested)) return std::isfinite(current) && current >= kZoomFloor ? current : kZoomFloor;
    return requested < kZoomFloor ? kZoomFloor : requested;
}

// A rotation of 120 multiplies the zoom by 1.12. A rotation of -1000 or less gives a factor of
// zero or below, which is left to ZoomWithFloor.
double WheelZoom(double zoom, int rotation) {
    return ZoomWithFloor(zoom * (1 + rotation / 1000.0), zoom);
}

// A `y` smaller than `lasty` enlarges: 100 less multiplies the zoom by 1.1.
double DragZoom(double zoom, double lasty, double y) {
    return ZoomWithFloor(zoom * (1 + (lasty - y) / 1000), zoom);
}

// The two factors are inverses, so one press each way returns to the start, apart from rounding
// and the floor. The zoom stands first in the product to keep the arithmetic floating: 11 / 10
// alone would be the integer 1.
double KeyZoom(double zoom, bool in) {
    return ZoomWithFloor(in ? zoom * 11 / 10 : zoom * 10 / 11, zoom);
}

// Fits the page into two thirds of the window in both directions by taking the smaller ratio. With
// a unit factor and scale of 1, a 900 by 600 window and a 200 by 100 page give 3000 and 4000, so
// 3000 is used. The negated test also catches sizes that are not numbers and keeps the current
// zoom.
double PagePreviewZoom(double width, double height, double wMm, double hMm, double unitfactor, double scale,
                       double current) {
    if (!(wMm > 0 && hMm > 0 && scale > 0)) return current;
    const double zw = 1000 * unitfactor * (width / 1.5) / (wMm * scale);
    const double zh = 1000 * unitfactor * (height / 1.5) / (hMm * scale);
    return ZoomWithFloor(zw < zh ? zw : zh, current);
}

// ---- selection -------------------------------------------------------------------------------------

namespace {

// Answers '0', the status the stepping functions skip, for an object or shot out of range and for
// a shot beyond the end of the status string.
char StatusAt(const SurveyStore& store, int obj, int shot) {
    if (obj < 1 || obj > store.objectcount()) return '0';
    const std::string& s = store.object(obj).shotstatus;
    return shot >= 1 && static_cast<std::size_t>(shot) <= s.size() ? s[static_cast<std::size_t>(shot) - 1] : '0';
}

bool Checked(const SurveyStore& store, int obj) {
    return obj >= 1 && obj <= store.objectcount() && store.object(obj).drawobject;
}

int ShotCountOf(const SurveyStore& store, int obj) {
    return obj >= 1 && obj <= store.objectcount() ? store.object(obj).shotcount() : 0;
}

} // namespace

bool SelectionValid(const SurveyStore& store, int obizbor, int izbor) {
    return obizbor >= 1 && obizbor <= store.objectcount() && izbor >= 1 &&
           izbor <= store.object(obizbor).shotcount();
}

bool HasDrawnShot(const SurveyStore& store, int obj) {
    return obj >= 1 && obj <= store.objectcount() &&
           store.object(obj).shotstatus.find('2') != std::string::npos;
}

// Searches from the shot next to the selected one through the checked objects and continues once
// from the other end of the object list. Reaching the end a second time stops it, so a store
// without a match does not loop forever. With two checked objects of two valid shots each, forward
// goes from (1,2) to (2,1), and from (2,2) to (1,1).
void StepShot(const SurveyStore& store, int& obizbor, int& izbor, bool forward) {
    const int count = store.objectcount();
    int o = obizbor, k = izbor;
    bool wrapped = false, found = false;
    if (forward) {
        while (true) {
            ++k;
            if (k <= ShotCountOf(store, o) && Checked(store, o)) {
                if (StatusAt(store, o, k) != '0') {
                    found = true;
                    break;
                }
                continue;
            }
            do ++o;
            while (o <= count && !Checked(store, o));
            if (o > count) {
                if (wrapped) break;
                wrapped = true;
                // Object 1 may be unchecked; the test at the top of the loop then moves on from
                // it.
                o = 1;
            }
            k = 0;
        }
    } else {
        while (true) {
            --k;
            if (k > 0 && Checked(store, o)) {
                if (StatusAt(store, o, k) != '0') {
                    found = true;
                    break;
                }
                continue;
            }
            do --o;
            while (o > 0 && !Checked(store, o));
            if (o <= 0) {
                if (wrapped) break;
                wrapped = true;
                o = count;
            }
            // One past the last shot, because the loop decrements before it tests; the forward
            // branch starts at 0 for the same reason.
            k = ShotCountOf(store, o) + 1;
        }
    }
    // A search that found nothing (no checked object with a valid shot) keeps the selection.
    if (found && SelectionValid(store, o, k)) {
        obizbor = o;
        izbor = k;
    }
}

// Looks for the next checked object that has a drawn shot. A step past either end of the list
// stops at the object on the other end, whatever its check state.
void StepObject(const SurveyStore& store, int& obizbor, int& izbor, bool forward) {
    const int count = store.objectcount();
    if (count < 1) return;
    int o = obizbor;
    for (int guard = 0; guard <= count; ++guard) {
        o += forward ? 1 : -1;
        if (forward && o > count) {
            o = 1;
            break;
        }
        if (!forward && o < 1) {
            o = count;
            break;
        }
        if (Checked(store, o) && HasDrawnShot(store, o)) break;
    }
    obizbor = o;
    const int n = ShotCountOf(store, o);
    for (int j = 0; j < n; ++j) {
        // Forward takes the object's first valid shot and backward its last: with three shots the
        // backward order is 3, 2, 1.
        const int k = forward ? j + 1 : n - j;
        if (StatusAt(store, o, k) != '0') {
            izbor = k;
            return;
        }
    }
    // No valid shot: the shot index stays; SelectionValid keeps it from being used where it no
    // longer names a shot.
}

// ---- manual misclosure move ------------------------------------------------------------------------

namespace {

// These four characters structure the measures string: `_` separates its elements, braces enclose
// a group and `|` stands between the two shot names. A name holding one of them would be split
// wrongly when the string is read.
bool FitsMeasures(const std::string& name) {
    return name.find_first_of("_{}|") == std::string::npos;
}

std::uint64_t Mix(std::uint64_t v) { // splitmix64: near points must not take neighbouring slots
    v += 0x9e3779b97f4a7c15ULL;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
    return v ^ (v >> 31);
}

std::uint64_t Bits(double v) {
    // -0 equals 0, so both hash alike.
    return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v);
}

// Two values whose 15-digit texts agree differ by at most a unit of their 15th digit, some 1e-14 of
// their size, so values much further apart need no text made. Zero and the values that are not
// finite (all shown as "0") are left to the text.
bool ShownApart(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b) || a == 0 || b == 0) return false;
    return std::fabs(a - b) > 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

// The slot count starts at 16 and doubles, so it stays a power of two, which the mask in Insert
// needs. Nine points need 18 slots and get 32.
void ExactPointSet::Reserve(std::size_t n) {
    std::size_t slots = 16;
    while (slots < 2 * n) slots *= 2; // at most half full
    if (slots > slots_.size()) Grow(slots);
}

// A key's slot depends on the table size, so the held keys are taken out and inserted afresh. The
// count is zeroed first because Insert counts them again, and `slots` must be at least twice the
// number held, or Insert would call Grow in the middle of the loop.
void ExactPointSet::Grow(std::size_t slots) {
    std::vector<Key> held;
    held.reserve(count_);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (used_[i]) held.push_back(slots_[i]);
    slots_.assign(slots, Key{});
    used_.assign(slots, 0);
    count_ = 0;
    for (const Key& k : held) Insert(k.x, k.y, k.z);
}

// Returns true when the point was not held before. The search starts at the hashed slot and walks
// on, wrapping at the end, until it meets the same point or a free slot.
bool ExactPointSet::Insert(double x, double y, double z) {
    // Not a number equals nothing, itself neither: such a point is always new and never held.
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) return true;
    // Growing before the search keeps at least half the slots free, so the loop without an end
    // condition finds one. With 16 slots, eight points fit and the next call grows the table to
    // 32.
    if (2 * (count_ + 1) > slots_.size()) Grow(slots_.empty() ? 16 : 2 * slots_.size());
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(Mix(Bits(x) ^ Mix(Bits(y) ^ Mix(Bits(z))))) & mask;;
         i = (i + 1) & mask) {
        if (!used_[i]) {
            slots_[i] = Key{x, y, z};
            used_[i] = 1;
            ++count_;
            return true;
        }
        const Key& k = slots_[i];
        // This comparison treats -0 and 0 as equal, in step with Bits; otherwise equal points
        // could start their search at different slots.
        if (k.x == x && k.y == y && k.z == z) return false;
    }
}

// The texts are made once here because one point is compared with many candidates.
ShownPoint::ShownPoint(double x, double y, double z) : v_{x, y, z} {
    for (int i = 0; i < 3; ++i) text_[i] = text::PlainNumber(v_[i]);
}

// Points match when their printed coordinates agree, so small rounding differences, such as those
// from computing a from-end as `q - v`, do not hide a match.
bool ShownPoint::Shows(double x, double y, double z) const {
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        // An equal value shows the same text; only a value near this one needs its text made.
        if (v[i] == v_[i]) continue;
        if (ShownApart(v[i], v_[i]) || text::PlainNumber(v[i]) != text_[i]) return false;
    }
    return true;
}

// Lists the places the shot can move to without changing its vector `v`. A from-end tie puts the
// shot's start on the other shot's end `q`, a to-end tie puts its end there. For v = (3,0,0) and q
// = (10,0,0) the first runs in x from 10 to 13, the second from 7 to 10. From-end places come
// first, whatever the order of `ties`, and the first tie that gives a place names its shot.
MoveCandidates ManualMoveCandidates(const SurveyObject& o, int shot, const std::vector<TieEntry>& ties) {
    MoveCandidates r;
    if (shot < 1 || shot > o.shotcount()) return r;
    const Shot& s = o.shot(shot);
    const double v[3] = {s.endx2 - s.endx1, s.endy2 - s.endy1, s.endz2 - s.endz1};
    // The from-ends of the places while the from-end entries are read; then their to-ends, which
    // the to-end entries are compared with.
    ExactPointSet taken;
    taken.Reserve(ties.size());
    for (const char end : {'1', '2'}) {
        if (end == '2') {
            taken = ExactPointSet{};
            taken.Reserve(ties.size());
            // A to-end tie that leads to a place already listed is thereby dropped: after a place
            // from 10 to 13, a to-end tie at 13 adds nothing.
            for (const MoveCandidate& c : r.places) taken.Insert(c.to[0], c.to[1], c.to[2]);
        }
        for (const TieEntry& t : ties) {
            if (t.thisEnd != end || t.other < 1 || t.other > o.shotcount()) continue;
            const Shot& other = o.shot(t.other);
            const double q[3] = {t.otherEnd == '1' ? other.endx1 : other.endx2,
                                 t.otherEnd == '1' ? other.endy1 : other.endy2,
                                 t.otherEnd == '1' ? other.endz1 : other.endz2};
            // Read before the duplicate test, so a '+' tie counts even when its place is already
            // listed; the first such tie is kept.
            if (t.status2 == '+' && r.home == 0) r.home = t.other;
            if (!taken.Insert(q[0], q[1], q[2])) continue;
            MoveCandidate c;
            for (int i = 0; i < 3; ++i) {
                c.from[i] = end == '1' ? q[i] : q[i] - v[i];
                c.to[i] = end == '1' ? q[i] + v[i] : q[i];
            }
            c.shot = t.other;
            r.places.push_back(std::move(c));
        }
    }
    return r;
}

// Gives the measures string that moves the shot to its next candidate place. An invalid selection,
// no matching misclosure or no candidate returns the result untouched, and a shot name that cannot
// be written returns Refused with the message.
ManualMoveResult ManualMisclosureMove(const SurveyStore& store, int obj, int shot, MoveWhen when) {
    ManualMoveResult r;
    if (!SelectionValid(store, obj, shot)) return r;
    const SurveyObject& o = store.object(obj);
    const Shot& s = o.shot(shot);
    bool misclosure = false;
    const std::vector<TieEntry> ties = TieList(o, shot);
    // A tie counts as a misclosure when its second status is '-'; for a `when` other than
    // EndsApart its first status must also be 'b'.
    for (const TieEntry& t : ties)
        misclosure = misclosure || (t.status2 == '-' && (when == MoveWhen::EndsApart || t.status1 == 'b'));
    if (!misclosure) return r;

    const MoveCandidates found = ManualMoveCandidates(o, shot, ties);
    const std::vector<MoveCandidate>& cands = found.places;
    if (cands.empty()) return r;

    const std::string self = ShotName(s);
    const ShownPoint f(s.endx1, s.endy1, s.endz1);
    int current = -1;
    for (std::size_t k = 0; k < cands.size() && current < 0; ++k)
        if (f.Shows(cands[k].from[0], cands[k].from[1], cands[k].from[2])) current = static_cast<int>(k);
    // Repeated moves cycle through the places. With three candidates a shot on index 1 goes to 2,
    // and from 2 back to 0; a shot that stands on none of them also starts at 0.
    const std::size_t next = current >= 0 && current + 1 < static_cast<int>(cands.size()) ? current + 1 : 0;
    const std::string target = ShotName(o.shot(cands[next].shot));
    r.message = ManualMoveRefusal(self, target);
    if (!r.message.empty()) {
        r.kind = ManualMoveResult::Refused;
        return r;
    }
    const std::string g = self + "|" + target;
    const bool hasOld = current >= 0;
    // The group for the first '+' tie, which ReplaceManualGroup compares with the last group in
    // the string. Without such a tie the text ends at the bar.
    const std::string h = self + "|" + (found.home > 0 ? ShotName(o.shot(found.home)) : std::string());

    r.kind = ManualMoveResult::Posted;
    const std::string& measures = o.ukrep;
    if (measures.empty()) {
        r.measures = "{" + g + "}";
        return r;
    }
    // The groups stand before the first `_`; the later elements are joined back as they were, so
    // in "{a|b}_x_y" only "{a|b}" is worked on.
    std::vector<std::string> elements = SplitAt(measures, '_');
    const std::string rebuilt = ReplaceManualGroup(elements[0], hasOld ? &h : nullptr, g);
    elements[0] = rebuilt;
    r.measures = elements[0];
    for (std::size_t i = 1; i < elements.size(); ++i) r.measures += "_" + elements[i];
    return r;
}

std::string ReplaceManualGroup(const std::string& groups, const std::string* oldGroup, const std::string& newGroup) {
    if (groups.empty()) return "{" + newGroup + "}";
    std::string e0;
    for (char c : groups)
        if (c != '{') e0 += c;
    // Each group closes with a brace, so the split leaves an empty item at the end, the place for
    // an added group. "{a|b}" gives "a|b" and "", and adding "a|c" makes "{a|b}{a|c}". The last
    // existing group is therefore the item before the final one.
    std::vector<std::string> items = SplitAt(e0, '}');
    if (items.size() < 2) {
        items = {newGroup};
    } else if (oldGroup && items[items.size() - 2] == *oldGroup) {
        items[items.size() - 2].clear();
    } else {
        items.back() = newGroup;
    }
    std::string rebuilt;
    // Empty items are skipped so that no "{}" gets into the string.
    for (const std::string& it : items)
        if (!it.empty()) rebuilt += "{" + it + "}";
    return rebuilt;
}

// An empty result means both names can be written. When neither fits, the message names `self`.
std::string ManualMoveRefusal(const std::string& self, const std::string& target) {
    if (FitsMeasures(self) && FitsMeasures(target)) return {};
    return std::string("Premika ni mogoče zapisati: ime vizure ") + (FitsMeasures(self) ? target : self) +
           " vsebuje znak _, {, } ali |.";
}

// ---- measured path ---------------------------------------------------------------------------------

namespace {

double Distance(PathVertex a, PathVertex b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Messages go through ShowMessage, which shows them without diacritics in plain-letters mode.
constexpr const char* kEmptyPathHint = "Pot začnete meriti s pritiskom na desni miškin gumb.";

} // namespace

std::string ViewNumber(double v, int decimals) {
    return text::PlainNumber(text::RoundHalfEven(v, decimals));
}

// The first vertex adds no length. Later ones use the same formula as RunningLength, so the
// completed length equals the one given for a pointer at `v` with the same decimals.
void MeasuredPath::Add(PathVertex v, int decimals) {
    if (!vertices_.empty()) completed_ = text::RoundHalfEven(completed_ + Distance(vertices_.back(), v), decimals);
    vertices_.push_back(v);
}

void MeasuredPath::RemoveLast(int decimals) {
    if (!vertices_.empty()) vertices_.pop_back();
    double sum = 0;
    for (std::size_t k = 1; k < vertices_.size(); ++k) sum += Distance(vertices_[k - 1], vertices_[k]);
    completed_ = text::RoundHalfEven(sum, decimals);
}

void MeasuredPath::Clear() {
    vertices_.clear();
    completed_ = 0;
}

double MeasuredPath::RunningLength(PathVertex pointer, int decimals) const {
    if (vertices_.empty()) return 0;
    return text::RoundHalfEven(completed_ + Distance(vertices_.back(), pointer), decimals);
}

// `at` throws for an index out of range; a negative `k` converts to a huge one and throws too.
std::string MeasuredPath::Record(int k, int decimals) const {
    const PathVertex& v = vertices_.at(static_cast<std::size_t>(k));
    return ViewNumber(v.x, decimals) + "\t" + ViewNumber(v.z, decimals);
}

// Line breaks stand between records only, so two vertices give one break; FileText ends every
// record with one and gives two.
std::string MeasuredPath::ClipboardText(int decimals) const {
    std::string t;
    for (int k = 0; k < size(); ++k) {
        if (k > 0) t += "\r\n";
        t += Record(k, decimals);
    }
    return t;
}

std::string MeasuredPath::FileText(int decimals) const {
    std::string t;
    for (int k = 0; k < size(); ++k) t += Record(k, decimals) + "\r\n";
    return t;
}

// Counts the edges met going from the point towards larger x; an odd count means inside. For a
// square from 0 to 10 and the point (5,5), the edge at x = 10 flips the flag and the one at x = 0
// does not, so the result is true. Starting `j` at the last vertex closes the polygon.
bool InsidePath(const std::vector<PathVertex>& p, double x, double z) {
    const std::size_t n = p.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = p[i].x, zi = p[i].z, xj = p[j].x, zj = p[j].z;
        // The half-open ranges count a vertex at exactly height `z` for just one of two edges that
        // pass through it upwards or downwards. An edge with equal `zi` and `zj` meets neither
        // condition, which also keeps the division below from a zero divisor.
        if ((zi <= z && z < zj) || (zj <= z && z < zi)) {
            if (x < xi + (z - zi) * (xj - xi) / (zj - zi)) inside = !inside;
        }
    }
    return inside;
}

void CopyPath(Workspace& ws, const MeasuredPath& path) {
    if (path.empty()) {
        ShowMessage(ws, kMeasuringTitle, kEmptyPathHint, kOkOnly);
        return;
    }
    if (ws.clipboard) ws.clipboard->SetText(path.ClipboardText(ws.settings.decimals));
    ShowMessage(ws, kMeasuringTitle, "Podatki so skopirani na odložišče.",
                kOkOnly);
}

void SavePath(Workspace& ws, const MeasuredPath& path) {
    if (path.empty()) {
        ShowMessage(ws, kMeasuringTitle, kEmptyPathHint, kOkOnly);
        return;
    }
    if (!ws.fileDialogs) return;
    const FileDialogResult r = ws.fileDialogs->Save("Shrani pot", "");
    if (r.cancelled() || r.paths.front().empty()) return;
    const std::string& file = r.paths.front();
    std::error_code ec;
    // The form with an error code does not throw. If the check itself fails, it answers false and
    // the write that follows reports any trouble.
    if (std::filesystem::exists(file, ec)) {
        ShowMessage(ws, "Datoteka", FileOverwriteQuestion(ws, file), kOkCancel);
        if (!ws.lastanswer.isText && ws.lastanswer.code == kAnswerCancel) return;
    }
    // A failed write returns here, so the file is noted and the beep sounds only after a write
    // reported as successful.
    if (!files::WriteFileAtomically(file, path.FileText(ws.settings.decimals))) {
        ShowFileWriteFailure(ws, file);
        return;
    }
    NoteFileWritten(ws, file);
    if (ws.prompter) ws.prompter->Beep();
}

} // namespace vl
