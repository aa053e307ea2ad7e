/*
 * Takes an import from the open dialog to computed objects in the workspace. RunSingleImport and
 * RunMultiImport choose a file, read it whole and pass the bytes to the caller's reader, whose
 * plain result is then checked for failures, shot counts and number bounds. What passes goes to
 * StoreImportedSurveys, which adds and fills the rows, ties several surveys together through
 * LinkImportedSubsurveys and computes them. The order matters: Fill and the linking do not refuse
 * anything, so each check has to come before the first row is made. The chosen path is handed on
 * through ws.exchange.exchangepath.
 */
#include "exchange/import_frame.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "core/compute/compute.h"
#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "exchange/exchange_state.h"

namespace vl::exchange {

namespace {

constexpr const char* kOpenTitle = "Uvozi objekt";

// Without a prompter the text is dropped and the caller carries on, so a refusal must also show in
// the control flow and not in the message alone.
void Message(Workspace& ws, const std::string& text) {
    if (ws.prompter) ws.prompter->MessageBox(text, kOkOnly);
}

// Scope guard for the busy state: the destructor clears it on each of the early returns in the Run
// functions. Messages shown while it is in scope appear with the state still set.
struct Busy {
    Workspace& ws;
    explicit Busy(Workspace& w) : ws(w) {
        if (ws.prompter) ws.prompter->SetBusy(true);
    }
    ~Busy() {
        if (ws.prompter) ws.prompter->SetBusy(false);
    }
};

// The open dialog; the chosen path (kept in exchangepath) or none when cancelled.
std::optional<FileDialogResult> AskFile(Workspace& ws, const std::string& filter) {
    // Having no dialog service counts as a cancelled dialog, and so does a path made of blanks
    // alone. Only an accepted path replaces exchangepath, and it is stored with its blanks
    // untouched.
    if (!ws.fileDialogs) return std::nullopt;
    FileDialogResult r = ws.fileDialogs->Open(kOpenTitle, filter, false);
    if (r.cancelled()) return std::nullopt;
    std::string path = r.paths.front();
    const auto b = path.find_first_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    ws.exchange.exchangepath = path;
    return r;
}

// Asked before the dialog opens, so that nobody picks a file that cannot be loaded. It proves room
// for one object only; a file with several surveys needs its own count check once it is read.
bool BelowObjectLimit(Workspace& ws) {
    if (ws.store.objectcount() < kMaxObjects) return true;
    Message(ws, ObjectLimitMessage(ws));
    return false;
}

void Beep(Workspace& ws) {
    if (ws.prompter) ws.prompter->Beep();
}

// Station names and the other shot cells come in as the project file will give them back ("_" as a
// blank, names trimmed, every space character a blank, the numbers filed as typed ones), so that what
// an import loads is what its saved file opens as.
void Fill(SurveyObject& o, ImportedSurvey&& s, const std::string& path) {
    // The name without the blanks at its ends, as the project file's reader gives it back.
    if (s.name) o.objectname = std::string(text::TrimBlanks(text::PlainSpacesAndSigns(std::move(*s.name))));
    o.objectcomment = text::PlainSpacesAndSigns(std::move(s.comment));
    o.fixt = StationNameAsFiled(std::move(s.fixt));
    o.fixx = FixedCoordinateAsFiled(std::move(s.fixx));
    o.fixy = FixedCoordinateAsFiled(std::move(s.fixy));
    o.fixz = FixedCoordinateAsFiled(std::move(s.fixz));
    // The frame has refused a declination beyond the bound before any row was made.
    o.declination = ImportedDeclination(s.declination).value_or(0.0);
    for (Shot& shot : s.shots) ShotCellsAsFiled(shot);
    // Moves every shot up by one, so the first shot read ends at index 1. With three shots read
    // the vector holds indices 0 to 3. No reallocation happens when the capacity already covers
    // the extra element.
    s.shots.insert(s.shots.begin(), Shot{}); // the object's shot 0, which is never a shot
    o.shots = std::move(s.shots);
    o.objectpath = path;
}

} // namespace

void ReserveShots(ImportedSurvey& survey, std::size_t count) {
    std::vector<Shot>& shots = survey.shots;
    // Only the capacity grows and the vector's size is unchanged, so a reader still has to append
    // its shots.
    shots.reserve(count + 1);
#ifdef MADV_HUGEPAGE
    // The shots of a large survey fill tens of megabytes of fresh memory, and the first touch of each
    // page costs a fault, tens of microseconds on a virtual machine. Backed by huge pages where the
    // system offers them, the same memory takes some hundred faults instead of thousands.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(shots.data());
    // Measured by capacity and not by size, because the reserved memory is normally still empty
    // here and the advice is meant to precede its first use.
    const std::uintptr_t end = begin + shots.capacity() * sizeof(Shot);
    // The start is rounded up and the end down, so the advice covers only whole pages inside this
    // buffer, and madvise gets the page-aligned start it requires. With 4096-byte pages, a buffer
    // from 10000 to 5000000 gives 12288 to 4997120.
    const std::uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
    // The comparison must come first: in a buffer smaller than a page, first can exceed last, and
    // the unsigned difference would wrap to a huge number. A range under 2 MiB cannot hold one
    // huge page and is left alone.
    if (last > first && last - first >= kHugePage)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // only advice: no matter if refused
#endif
}

std::optional<double> ImportedDeclination(std::string_view text) {
    // "2,5" and "2.5" give the same value. The bound check and Fill both read through this
    // function, so what the check accepts is exactly what the object gets.
    return SurveyValue(text, {.commaIsPoint = true});
}

std::string ValueBeyondTheBoundMessage(const Workspace& ws, const std::vector<ImportedSurvey>& surveys,
                                       const std::string& path) {
    // Stops at the first value refused, in file order, so the user is told of one value at a time.
    // An empty list of surveys passes.
    for (const ImportedSurvey& s : surveys) {
        // A survey without a name is reported with an empty one, since its row, and with it the
        // default name, does not exist yet.
        const std::string name = s.name.value_or(std::string());
        // In the order a project file holds them: the coordinates, then the declination.
        // Each coordinate as the object will file it, by the reader the placement takes it with: what
        // passes here places the object where the file says and opens again once saved.
        for (const std::string* c : {&s.fixx, &s.fixy, &s.fixz}) {
            const std::string filed = FixedCoordinateAsFiled(*c);
            if (!FixedCoordinateValue(filed))
                return TooLargeValueMessage(ws, path, SurveyValueKind::FixedCoordinate, filed, name);
        }
        if (!ImportedDeclination(s.declination))
            return TooLargeValueMessage(ws, path, SurveyValueKind::Declination, text::TrimBlanks(s.declination),
                                        name);
    }
    return {};
}

ImportResult NotANumberFailure(std::size_t line, std::string_view text) {
    ImportResult r;
    r.failure = ImportFailure::NotANumber;
    r.line = line;
    r.text = std::string(text);
    return r;
}

ImportResult NoShotFailure(std::size_t line, std::string_view text) {
    ImportResult r;
    r.failure = ImportFailure::NoShot;
    r.line = line;
    // Trimmed because this is a whole line of the file, quoted inside a message; NotANumberFailure
    // keeps its field exactly as given.
    r.text = std::string(text::TrimBlanks(text));
    return r;
}

std::string ReaderFailureMessage(const Workspace& ws, const ImportResult& result, const std::string& path) {
    const auto& l = ws.letters;
    // Closes only the two messages composed here; a reader's own message is shown without it.
    const std::string nothing = " Ni" + l.letterch + " ni uvo" + l.letterzh + "eno.";
    // An empty result tells the caller to use its own text: RunSingleImport falls back to
    // CannotOpenMessage, RunMultiImport to kNotStandard.
    switch (result.failure) {
    case ImportFailure::NotANumber:
        return path + ": vrednost \"" + result.text + "\" v vrstici " + std::to_string(result.line) + " ni " +
               l.lettersh + "tevilo." + nothing;
    case ImportFailure::NoShot:
        return path + ": datoteka nima nobene vizure, ki bi jo bilo mogo" + l.letterch +
               "e prebrati; vrstica " + std::to_string(result.line) + " (\"" + result.text +
               "\") ni zapisana kot vizura te oblike." + nothing;
    // A reader's own message names the file as every refusal does.
    default: return result.message.empty() ? std::string() : path + ": " + result.message;
    }
}

std::string ShotLimitMessage(const Workspace& ws, const std::string& path) {
    const auto& l = ws.letters;
    return path + ": Datoteke ni mogo" + l.letterch + "e uvoziti, ker ima ve" + l.letterch +
           " vizur, kot jih lahko ima en objekt. Maksimalno " + l.lettersh +
           "tevilo vizur v objektu programa Votlinarji je " + std::to_string(kMaxShots) + ".";
}

int StoreImportedSurveys(Workspace& ws, std::vector<ImportedSurvey>&& surveys, const std::string& path,
                         const ComputeOptions& compute) {
    // Expects surveys that have already passed ValueBeyondTheBoundMessage and the shot limit.
    // Neither is tested again here, and Fill would turn a declination beyond the bound into 0.
    if (surveys.empty()) return 0;
    SurveyStore& store = ws.store;
    // The whole batch is weighed before the first row is made, which is what keeps the import all
    // or nothing: 3 loaded objects and 2 surveys need room for 5.
    if (store.objectcount() + static_cast<int>(surveys.size()) > kMaxObjects) {
        Message(ws, ObjectLimitMessage(ws));
        return 0;
    }
    const int before = store.objectcount();
    int largest = 0;
    for (ImportedSurvey& s : surveys) {
        if (!ObjNew(ws)) break; // cannot happen: the room was checked above
        // The count has to be taken before Fill, which moves the shots out of the survey. It
        // leaves out shot 0, so it equals the highest shot index of the object.
        largest = std::max(largest, static_cast<int>(s.shots.size()));
        // Rows count from 1 and ObjNew adds at the end, so objectcount() is the index of the row
        // just made.
        Fill(store.object(store.objectcount()), std::move(s), path);
    }
    if (largest > 0) store.EnsureShotFits(largest);
    const int after = store.objectcount();
    // Tied objects are computed after the tying, so that each starts from the station it is tied at.
    if (after - before > 1) LinkImportedSubsurveys(store, before);
    // Only the new rows are computed. Each is made the current object first, and the loaded ones
    // keep their results.
    for (int i = before + 1; i <= after; ++i) {
        store.currentobject = i;
        ComputeObject(ws, compute);
    }
    // The last new object stays current, while the return value names the first one.
    // RunSingleImport uses that value, which is not 0 on success, to decide on the beep.
    store.currentobject = after;
    if (ws.extendedProfileOpen) ws.extendedProfileTag = "nalozi";
    ws.SetReloadFlags();
    if (ws.hooks) ws.hooks->RefreshObjectList();
    ws.SelectObjectRow();
    ws.UpdateStatistics();
    return before + 1;
}

void RunSingleImport(Workspace& ws, const std::string& filter, const SingleReader& read) {
    if (!BelowObjectLimit(ws)) return;
    const auto chosen = AskFile(ws, filter);
    if (!chosen) return;
    // A copy, so that the reading, the messages and the stored object path all use one path even
    // if the shared field changes later.
    const std::string path = ws.exchange.exchangepath;
    // Set only after the dialog has closed, so the user does not choose a file in the busy state.
    Busy busy(ws);
    const auto bytes = files::ReadWholeFile(path);
    ImportResult result;
    if (!bytes)
        result.failure = ImportFailure::CannotOpen;
    else
        result = read(*bytes, chosen->filterIndex);
    // Zero surveys or several are refused alike. This test also guards the access to surveys[0] in
    // the next one.
    if (result.failure == ImportFailure::None && result.surveys.size() != 1) result.failure = ImportFailure::NotStandard;
    if (result.failure == ImportFailure::None && static_cast<int>(result.surveys[0].shots.size()) > kMaxShots)
        result.failure = ImportFailure::TooLarge;
    // Handled ahead of the other failures, so the limit message appears whether the reader or the
    // frame found the excess.
    if (result.failure == ImportFailure::TooLarge) {
        Message(ws, ShotLimitMessage(ws, path));
        return;
    }
    if (result.failure != ImportFailure::None) {
        const std::string told = ReaderFailureMessage(ws, result, path);
        Message(ws, told.empty() ? CannotOpenMessage(ws, path) : told);
        return;
    }
    // The last check before the workspace changes; from here on the surveys are moved into rows.
    if (const std::string refused = ValueBeyondTheBoundMessage(ws, result.surveys, path); !refused.empty()) {
        Message(ws, refused);
        return;
    }
    if (StoreImportedSurveys(ws, std::move(result.surveys), path)) Beep(ws);
}

void RunMultiImport(Workspace& ws, const std::string& filter, UnitQuestion question, const MultiReader& read,
                    const AfterImport& after) {
    if (!BelowObjectLimit(ws)) return;
    if (!AskFile(ws, filter)) return;
    const std::string path = ws.exchange.exchangepath;
    const auto& l = ws.letters;
    const std::string text =
        "Ali naj se uvo" + l.letterzh + "ene dol" + l.letterzh +
        "ine prilagodijo merski enoti, ki jo trenutno uporablja program Votlinarji?\r\n\r\n" + l.capitalch +
        "e izberete YES, bodo dol" + l.letterzh +
        "ine po potrebi prilagojene merski enoti, ki jo trenutno uporablja program Votlinarji.\r\n\r\n" +
        l.capitalch + "e izberete NO, bodo uvo" + l.letterzh + "ene nespremenjene dol" + l.letterzh +
        "ine, zaradi " + l.letterch + "esar bo " +
        (question == UnitQuestion::OnStation ? "objekt ali njegov del" : "objekt") +
        " morda prikazan v napa" + l.letterch + "nem merilu!";
    // Without a prompter the question counts as answered with no, and the lengths stay as the file
    // has them.
    const bool adapt = ws.prompter && ws.prompter->MessageBox(text, kYesNo) == kAnswerYes;
    // A factor of zero or less is replaced by 1, which keeps the divisions below finite.
    const double unit = ws.settings.unitfactor > 0 ? ws.settings.unitfactor : 1.0;
    double lengthfactor = 1;
    // 0.3048 is the number of metres in a foot. With a unitfactor of 1, Compass lengths are
    // multiplied by 0.3048 and On Station lengths by 1; with 0.3048 the factors are 1 and about
    // 3.28. If the user declines, the factor stays 1.
    if (adapt) lengthfactor = question == UnitQuestion::Compass ? 0.3048 / unit : 1.0 / unit;

    Busy busy(ws);
    const auto bytes = files::ReadWholeFile(path);
    if (!bytes) {
        Message(ws, kNotAccessible);
        return;
    }
    ImportResult result = read(*bytes, lengthfactor, adapt);
    // One survey over the limit refuses the whole file, so no part of it is loaded.
    if (result.failure == ImportFailure::None)
        for (const ImportedSurvey& s : result.surveys)
            if (static_cast<int>(s.shots.size()) > kMaxShots) result.failure = ImportFailure::TooLarge;
    if (result.failure == ImportFailure::CannotOpen) {
        Message(ws, kNotAccessible);
        return;
    }
    if (result.failure == ImportFailure::TooLarge) {
        Message(ws, ShotLimitMessage(ws, path));
        return;
    }
    if (result.failure != ImportFailure::None) {
        const std::string told = ReaderFailureMessage(ws, result, path);
        Message(ws, told.empty() ? kNotStandard : told);
        return;
    }
    if (const std::string refused = ValueBeyondTheBoundMessage(ws, result.surveys, path); !refused.empty()) {
        Message(ws, refused);
        return;
    }
    // StoreImportedSurveys makes the same test, but its result is not looked at below. Testing
    // here stops the import before the hint about several objects, the `after` step and the beep.
    if (ws.store.objectcount() + static_cast<int>(result.surveys.size()) > kMaxObjects) {
        Message(ws, ObjectLimitMessage(ws));
        return;
    }
    if (result.surveys.size() > 1)
        Message(ws, path + ": Datoteka vsebuje ve" + l.letterch +
                        " podobjektov. Vsak od njih bo uvo" + l.letterzh +
                        "en posebej. Za pravilne navezave med njimi jih vse skupaj shranite kot en sam "
                        "objekt z opcijo 'Objekt/Shrani vse v enega'.");
    if (!result.surveys.empty()) StoreImportedSurveys(ws, std::move(result.surveys), path);
    // Runs after the objects are stored and computed. A reading that succeeds without any survey
    // still gets here and ends with the beep.
    if (after) after(ws);
    Beep(ws);
}

// ---- Linking ----------------------------------------------------------------------------------

void LinkImportedSubsurveys(SurveyStore& store, int objectsbefore) {
    // Works in two stages: number all station names, then walk breadth first, taking one placed
    // object q at a time and tying to it each unplaced object that shares a station. Tabulating
    // q's names once per round spares comparing every shot of q with every shot of the others. The
    // shots must already hold their final names, so Fill has to run first.
    const int last = store.objectcount();
    const int first = objectsbefore + 1;
    if (first >= last) return;
    // Every station name of the new objects as a small number; -1 for a name that cannot be shared.
    std::unordered_map<std::string_view, int> ids;
    // Name numbers of one object's shots, without shot 0: entry j belongs to shot j + 1.
    struct Ends {
        std::vector<int> from, to;
    };
    // Indexed by row number, so the entries of the objects loaded earlier stay empty.
    std::vector<Ends> ends(static_cast<std::size_t>(last + 1));
    auto id = [&ids](const std::string& name) {
        if (name.empty() || name.find('/') != std::string::npos) return -1;
        // Numbers are given in order of first appearance: A, B, A become 0, 1, 0. The keys are
        // views into the shots' own strings, so those strings must not change while names are
        // being numbered.
        auto [it, fresh] = ids.try_emplace(name, static_cast<int>(ids.size()));
        return it->second;
    };
    for (int k = first; k <= last; ++k) {
        const SurveyObject& o = store.object(k);
        Ends& e = ends[static_cast<std::size_t>(k)];
        e.from.reserve(static_cast<std::size_t>(o.shotcount()));
        e.to.reserve(static_cast<std::size_t>(o.shotcount()));
        for (int j = 1; j <= o.shotcount(); ++j) {
            e.from.push_back(id(o.shot(j).shotfrom));
            e.to.push_back(id(o.shot(j).shotto));
        }
    }
    // First shot of q whose from-station (and to-station) carries each name; stamped per q.
    const std::size_t names = ids.size();
    // The stamp tells in which round a name's two entries were written, so the tables need no
    // clearing for each q. Rounds start at 1, so a stamp of 0 means the name was not seen yet.
    std::vector<int> firstFrom(names), firstTo(names), stamp(names, 0);
    // Larger than any shot index, so std::min passes over it whenever a real index is present.
    constexpr int kNone = 1 << 30;

    std::vector<char> placed(static_cast<std::size_t>(last + 1), 0);
    // The first new object is the root: it keeps the fixed station its file gave and is never tied
    // to another.
    placed[static_cast<std::size_t>(first)] = 1;
    std::deque<int> queue{first};
    int round = 0;
    while (!queue.empty()) {
        const int q = queue.front();
        queue.pop_front();
        ++round;
        const Ends& eq = ends[static_cast<std::size_t>(q)];
        auto note = [&](int name, std::vector<int>& firstOf, int s) {
            if (name < 0) return;
            const auto n = static_cast<std::size_t>(name);
            // Both tables share one stamp, so both entries are reset together; otherwise the
            // second table would show an index left from an earlier round.
            if (stamp[n] != round) {
                stamp[n] = round;
                firstFrom[n] = kNone;
                firstTo[n] = kNone;
            }
            firstOf[n] = std::min(firstOf[n], s);
        };
        for (std::size_t s = 0; s < eq.from.size(); ++s) {
            note(eq.from[s], firstFrom, static_cast<int>(s));
            note(eq.to[s], firstTo, static_cast<int>(s));
        }
        auto firstOf = [&](const std::vector<int>& table, int name) {
            // A name not stamped in this round does not occur in q, and what the tables hold for
            // it is stale.
            if (name < 0 || stamp[static_cast<std::size_t>(name)] != round) return kNone;
            return table[static_cast<std::size_t>(name)];
        };
        for (int k = first; k <= last; ++k) {
            // An object is tied once only, to the first object reached that shares a station with
            // it, so the links cannot form a circle.
            if (placed[static_cast<std::size_t>(k)] || k == q) continue;
            const Ends& ek = ends[static_cast<std::size_t>(k)];
            for (std::size_t j = 0; j < ek.from.size(); ++j) {
                // Suppose q has shots A-B and B-C, and this shot is C-D. Only firstTo holds C, at
                // index 1, so s is 1, sf is B and st is C. The third test below matches, and the
                // object is tied at C, its from-station.
                const int jf = ek.from[j], jt = ek.to[j];
                // The first shot s of q that meets shot j at all, then the first test that holds there.
                const int s = std::min({firstOf(firstFrom, jf), firstOf(firstFrom, jt), firstOf(firstTo, jf),
                                        firstOf(firstTo, jt)});
                if (s == kNone) continue;
                const int sf = eq.from[static_cast<std::size_t>(s)], st = eq.to[static_cast<std::size_t>(s)];
                // The order decides when both ends meet: for A-B in q and B-A here, the second
                // test holds first and the tie is at A, the to-station. The final false needs no
                // test, since s was found through one of the four matches. The checks for 0 or
                // more keep two unshareable names, both -1, from counting as equal.
                const bool atFrom = (sf >= 0 && sf == jf) ? true
                                    : (sf >= 0 && sf == jt) ? false
                                    : (st >= 0 && st == jf) ? true
                                                            : false;
                SurveyObject& ko = store.object(k);
                const Shot& shot = ko.shot(static_cast<int>(j) + 1);
                const std::string name = atFrom ? shot.shotfrom : shot.shotto;
                ko.fixt = name;
                // The link names q by its object id and not by its row. All three coordinates
                // carry the same link string, replacing what the file gave for them.
                ko.fixx = BuildLinkString(store.object(q).objectid, name);
                ko.fixy = ko.fixx;
                ko.fixz = ko.fixx;
                placed[static_cast<std::size_t>(k)] = 1;
                // Queued so that further objects can be tied through this one. An object that no
                // chain of shared stations reaches keeps its own fixed station.
                queue.push_back(k);
                // The object's first shot that meets q decides the tie; later shared stations are
                // not considered.
                break;
            }
        }
    }
}

} // namespace vl::exchange
