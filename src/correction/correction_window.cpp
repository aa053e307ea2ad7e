#include "correction/correction_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/compute/placement.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "state/geometry_backup.h"
#include "state/requests.h"
#include "tools/point_tools.h"

namespace vl {

namespace {

bool ValidObject(const Workspace& ws, int o) {
    return o >= 1 && o <= ws.store.objectcount();
}

void Set(std::string& mask, int k, char mark) {
    if (k >= 1 && static_cast<std::size_t>(k) <= mask.size()) mask[static_cast<std::size_t>(k - 1)] = mark;
}

// Marks a signed end (+k from-end, -k to-end) with `mark`.
void MarkEnd(CorrectionSelection& sel, int w, char mark) {
    if (w > 0) Set(sel.izbraneto, w, mark);
    if (w < 0) Set(sel.izbraneta, -w, mark);
}

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The leading number of a typed answer (blanks inside it skipped: "- 1 5" is -15), and whether it
// begins with one.
double Leading(const std::string& s, bool& isNumber) {
    const std::string t = Trimmed(s);
    isNumber = text::BeginsWithNumber(t);
    // A number too large to be held lies beyond every limit: never the 0 a refusal or a range takes.
    return text::NumericValue(t);
}

} // namespace

bool PickerOffersObject(const Workspace& ws, PickRole role, int k) {
    if (!ValidObject(ws, k) || !ws.store.object(k).drawobject) return false;
    return role == PickRole::kTarget || k == ws.store.currentobject;
}

std::vector<ObjectItem> PickerObjects(const Workspace& ws, PickRole role) {
    std::vector<ObjectItem> items = PointToolObjects(ws.store);
    std::erase_if(items, [&](const ObjectItem& item) { return !PickerOffersObject(ws, role, item.object); });
    return items;
}

bool ApplyPointPick(Workspace& ws, PickRole role, int object, int end) {
    if (!PickerOffersObject(ws, role, object)) return false;
    if (end == 0 || std::abs(end) > ws.store.object(object).shotcount()) return false;
    CorrectionSelection& sel = ws.correction;
    if (role == PickRole::kTarget) {
        sel.glavaq = object;
        sel.glavaw = end;
    } else {
        MarkEnd(sel, end, role == PickRole::kPoint ? 'i' : 's');
    }
    return true;
}

void ResetCorrectionMasks(Workspace& ws, int n) {
    CorrectionSelection& sel = ws.correction;
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    sel.izbrane.assign(size, '0');
    sel.izbraneto.assign(size, '0');
    sel.izbraneta.assign(size, '0');
}

bool TakeCurrentObject(Workspace& ws, bool force) {
    const int c = ws.store.currentobject;
    if (!ValidObject(ws, c)) return false;
    CorrectionWindowState& kor = ws.mail.korekcija;
    const SurveyObject& o = ws.store.object(c);
    // The window holds a loading of an object, not a code: an object saved under a new code since
    // is still the one it corrects, with its selections and its backups.
    const bool held = kor.okvirLoad != 0 && kor.okvirLoad == o.loadnumber;
    kor.okvir = o.objectid;
    if (held && !force) return false;
    // Corrections of the object taken now are kept or discarded with the others: its state before
    // them is backed up here.
    BackUpTakenObject(ws.mail.backups, ws.store, c);
    kor.tbok.clear();
    kor.okvirLoad = o.loadnumber;
    ResetCorrectionMasks(ws, o.shotcount());
    CorrectionSelection& sel = ws.correction;
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (o.shot(k).shotfrom == o.fixt) Set(sel.izbraneto, k, 's');
        if (o.shot(k).shotto == o.fixt) Set(sel.izbraneta, k, 's');
    }
    sel.glavaq = sel.glavaw = sel.repq = sel.repw = 0;
    return true;
}

void ResetCorrectionRoles(Workspace& ws) {
    CorrectionSelection& sel = ws.correction;
    const int c = ws.store.currentobject;
    if (sel.repq == c) MarkEnd(sel, sel.repw, 'i');
    if (sel.glavaq == c) MarkEnd(sel, sel.glavaw, 'i');
    if (sel.glavaq == c) sel.glavaq = sel.glavaw = 0;
    if (sel.repq == c) sel.repq = sel.repw = 0;
    ws.correctionTag.clear();
}

void ClearCorrectionSelection(Workspace& ws) {
    const int c = ws.store.currentobject;
    ResetCorrectionMasks(ws, ValidObject(ws, c) ? ws.store.object(c).shotcount() : 0);
    ws.correction.glavaq = ws.correction.glavaw = 0;
}

void ShowAllMisclosures(Workspace& ws) {
    CorrectionSelection& sel = ws.correction;
    std::fill(sel.izbraneto.begin(), sel.izbraneto.end(), '0');
    std::fill(sel.izbraneta.begin(), sel.izbraneta.end(), '0');
    const int c = ws.store.currentobject;
    if (!ValidObject(ws, c)) return;
    const SurveyObject& o = ws.store.object(c);
    for (int i = 1; i <= o.shotcount(); ++i)
        if (HasTieWithStatus(o, i, 0, '-'))
            for (const TieEntry& e : TieList(o, i))
                if (e.status2 == '-') Set(e.otherEnd == '1' ? sel.izbraneto : sel.izbraneta, e.other, 'i');
}

std::optional<std::string> WholeObjectValue(std::string answer, double refused) {
    answer = TypedNumberAsFiled(std::move(answer));
    bool isNumber = false;
    const double v = Leading(answer, isNumber);
    // An answer without a number is refused too: taken as 0 it would zero every length or height.
    if (Trimmed(answer).empty() || !isNumber || v == refused || !std::isfinite(v)) return std::nullopt;
    return answer;
}

std::optional<std::string> PercentValue(std::string answer) {
    answer = TypedNumberAsFiled(std::move(answer));
    const std::string t = Trimmed(answer);
    bool isNumber = false;
    const double v = Leading(t, isNumber);
    if (t.empty() || v < 0 || v > 100) return std::nullopt;
    return t;
}

std::optional<double> PositiveSetting(const std::string& answer) {
    const double v = text::NumericValue(answer, {.commaIsPoint = false, .skipInnerBlanks = true});
    // A number too large to be held is no length, zoom or direction to draw with.
    if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string PrepareNewCoordinates(Workspace& ws) {
    CorrectionSelection& sel = ws.correction;
    PointDialogData& korek = sel.korek;
    korek.fill = false;
    const int c = ws.store.currentobject;
    if (!ValidObject(ws, c)) return "Nobena to" + ws.letters.letterch + "ka ni izbrana. Najprej izberite to" +
                                   ws.letters.letterch + "ko.";
    const SurveyObject& o = ws.store.object(c);
    int found = 0; // signed end
    double px = 0, py = 0, pz = 0;
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        for (int end = 0; end < 2; ++end) {
            const bool marked = CorrectionSelection::Marked(end == 0 ? sel.izbraneto : sel.izbraneta, k, 'i');
            const double x = end == 0 ? s.endx1 : s.endx2, y = end == 0 ? s.endy1 : s.endy2,
                         z = end == 0 ? s.endz1 : s.endz2;
            if (found != 0) {
                if (marked && (x != px || y != py || z != pz))
                    return "Izbranih je ve" + ws.letters.letterch + " to" + ws.letters.letterch +
                           "k. Izberite le eno to" + ws.letters.letterch + "ko.";
            } else if (marked) {
                found = end == 0 ? k : -k;
                px = x, py = y, pz = z;
            }
        }
    }
    if (found == 0)
        return "Nobena to" + ws.letters.letterch + "ka ni izbrana. Najprej izberite to" + ws.letters.letterch + "ko.";
    const Shot& s = o.shot(std::abs(found));
    const PlacementOffsets vez = ComputePlacementOffsets(ws);
    const auto i = static_cast<std::size_t>(c);
    korek.tocka = found > 0 ? s.shotfrom : s.shotto;
    korek.relative[0] = px, korek.relative[1] = pz, korek.relative[2] = py;
    korek.offset[0] = vez.x[i], korek.offset[1] = vez.z[i], korek.offset[2] = vez.y[i];
    korek.fill = true;
    return {};
}

namespace {

// Marks with `mark` every other shot end that a tie entry of a marked end lists as lying exactly at
// the same place, visiting the shots in ascending order; returns how many marked ends were visited.
int CompleteCoincidingEnds(Workspace& ws, char mark) {
    CorrectionSelection& sel = ws.correction;
    const SurveyObject& o = ws.store.object(ws.store.currentobject);
    int count = 0;
    for (int k = 1; k <= o.shotcount(); ++k) {
        for (char end : {'1', '2'}) {
            if (!CorrectionSelection::Marked(end == '1' ? sel.izbraneto : sel.izbraneta, k, 'i')) continue;
            ++count;
            for (const TieEntry& e : TieList(o, k))
                if (e.thisEnd == end && e.status2 == '+')
                    Set(e.otherEnd == '1' ? sel.izbraneto : sel.izbraneta, e.other, mark);
        }
    }
    return count;
}

} // namespace

std::string PrepareMoveToTarget(Workspace& ws) {
    CorrectionSelection& sel = ws.correction;
    const std::string& ch = ws.letters.letterch;
    if (sel.glavaq == 0) return "Tar" + ch + "na to" + ch + "ka ni izbrana!";
    const int c = ws.store.currentobject;
    const bool any = ValidObject(ws, c) &&
                     (sel.izbraneto.find('i') != std::string::npos || sel.izbraneta.find('i') != std::string::npos);
    if (!any) return "Nobena to" + ch + "ka, ki naj bi se jo premaknilo, ni izbrana!";
    CompleteCoincidingEnds(ws, 'i');
    return {};
}

std::string PrepareAverage(Workspace& ws) {
    CorrectionSelection& sel = ws.correction;
    const int c = ws.store.currentobject;
    int count = 0;
    if (ValidObject(ws, c)) count = CompleteCoincidingEnds(ws, 'x');
    std::replace(sel.izbraneto.begin(), sel.izbraneto.end(), 'x', 'i');
    std::replace(sel.izbraneta.begin(), sel.izbraneta.end(), 'x', 'i');
    if (count < 2) return "Izbrani morata biti vsaj 2 to" + ws.letters.letterch + "ki.";
    return {};
}

} // namespace vl
