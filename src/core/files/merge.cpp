/*
 * Joins the objects marked with drawobject into one new object and leaves the sources in place.
 * All checks and the confirmation come before ObjNew adds the row, so a refusal up to there
 * changes nothing. The shots, rooms and names are then gathered in list order, moved into the new
 * row and computed as the current object.
 */
#include "core/files/merge.h"

#include <algorithm>

#include "core/compute/compute.h"
#include "core/files/project_commands.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "platform/prompter.h"

namespace vl {

namespace {

// Without a prompter the answer is Cancel, so a merge that needs confirmation stops before it
// changes the store.
int Ask(Workspace& ws, const std::string& text, int buttons) {
    return ws.prompter ? ws.prompter->MessageBox(text, buttons) : kAnswerCancel;
}

// Only the destructor acts: the busy pointer is switched on later, after the questions, and this
// guard switches it off on every return.
struct Busy {
    Workspace& ws;
    explicit Busy(Workspace& w) : ws(w) {}
    ~Busy() {
        if (ws.prompter) ws.prompter->SetBusy(false);
    }
};

} // namespace

bool MergeObjects(Workspace& ws) {
    Busy restore(ws); // the normal pointer comes back whatever the outcome
    SurveyStore& st = ws.store;
    const auto& L = ws.letters;
    const int count = st.objectcount();
    int checked = 0;
    long long total = 0;
    for (int r = 1; r <= count; ++r)
        if (st.object(r).drawobject) {
            ++checked;
            total += st.object(r).shotcount();
        }
    // The capacity may stand above the most shots an object can hold (it grows to 100 beyond the
    // largest object): the message names whichever bound the merge passes first.
    const int limit = std::min(st.shotcapacity(), kMaxShots);
    // This test comes before the minimum of two objects, so a single marked object above the limit
    // gets the limit message.
    if (total > limit) {
        Ask(ws,
            "Izbrani objekti skupaj vsebujejo " + text::SpacedNumber(static_cast<double>(total)) +
                " vizur, kar je ve" + L.letterch + ", kot jih dopu" + L.lettersh + L.letterch +
                "a trenutna omejitev " + text::IntText(limit) +
                ". Uporabite nadomestno opcijo 'Objekt/Shrani vse v enega'.",
            kOkOnly);
        return false;
    }
    if (checked < 2) {
        Ask(ws, "Izbrana morata biti vsaj 2 objekta.", kOkOnly);
        return false;
    }
    const std::string c = text::SpacedNumber(checked);
    const std::string tail =
        " v nov objekt. Predvidevamo, da ste poskrbeli, da ne bo prihajalo do nepravilnih "
        "podvajanj imen to" +
        L.letterch + "k v teh objektih.";
    std::string question;
    if (checked == 2)
        question = "Izbrana " + c + " objekta bosta zlita" + tail;
    else if (checked <= 4)
        question = "Izbrani " + c + " objekti bodo zliti" + tail;
    else
        question = "Izbranih " + c + " objektov bo zlitih" + tail;
    if (Ask(ws, question, kOkCancel) != kAnswerOk) return false;

    // The new row; with 255 objects loaded "Nov" refuses with its limit message and nothing changes.
    if (!ObjNew(ws)) return false;
    if (ws.prompter) ws.prompter->SetBusy(true);
    // The new row is the last one. The gathering loop below stops before it, so the merged object
    // cannot take in itself.
    const int n = st.objectcount();

    // Finds the lowest free number: with "Zlitek 1" and "Zlitek 3" loaded, k becomes 2. The search
    // ends because n objects can occupy at most n names.
    int k = 1;
    for (;; ++k) {
        const std::string name = "Zlitek " + std::to_string(k);
        bool used = false;
        for (int r = 1; r <= n && !used; ++r) used = st.object(r).objectname == name;
        if (!used) break;
    }

    std::string comment = "Zlito iz objektov ";
    std::string rooms;
    double declination = 0;
    // Element 0 is a filler, because shots are numbered from 1.
    std::vector<Shot> shots(1);
    shots.reserve(static_cast<std::size_t>(total) + 1);
    for (int r = 1; r < n; ++r) {
        const SurveyObject& o = st.object(r);
        if (!o.drawobject) continue;
        comment += o.objectname + ", ";
        // The first declination other than 0 in list order wins: 0, 3.5 and 2 give 3.5.
        if (declination == 0 && o.declination != 0) declination = o.declination;
        rooms += o.roomlist + ";";
        for (int s = 1; s <= o.shotcount(); ++s) {
            const Shot& from = o.shot(s);
            // Only the entered texts are copied. Station indexes and end coordinates belong to the
            // source object's computation, so they keep their defaults here.
            Shot to;
            to.shotfrom = from.shotfrom;
            to.shotto = from.shotto;
            to.shotlength = from.shotlength;
            to.shotazimuth = from.shotazimuth;
            to.shotinclination = from.shotinclination;
            to.left1 = from.left1;
            to.right1 = from.right1;
            to.up1 = from.up1;
            to.down1 = from.down1;
            to.left2 = from.left2;
            to.right2 = from.right2;
            to.up2 = from.up2;
            to.down2 = from.down2;
            to.shotnote = from.shotnote;
            to.shotswitches = from.shotswitches;
            shots.push_back(std::move(to));
        }
    }
    if (comment.size() >= 2 && comment.compare(comment.size() - 2, 2, ", ") == 0)
        comment.resize(comment.size() - 2);
    // Each list was given a closing ';', so one that already ended in ';' now has two. A pair is
    // reduced to one: "A;;B;" becomes "A;B;". This is a single pass, so three in a row become two.
    std::string merged;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i] == ';' && i + 1 < rooms.size() && rooms[i + 1] == ';') {
            merged += ';';
            ++i;
        } else {
            merged += rooms[i];
        }
    }

    SurveyObject& m = st.object(n);
    m.roomlist = merged;
    m.objectname = "Zlitek " + std::to_string(k);
    m.objectcomment = comment;
    m.declination = declination;
    m.shots = std::move(shots);
    // ComputeObject is given no index, so the new row must be made current, with its shots in
    // place, before that call.
    st.currentobject = n;
    if (ws.hooks) ws.hooks->RefreshObjectList();
    ComputeObject(ws);
    return true;
}

} // namespace vl
