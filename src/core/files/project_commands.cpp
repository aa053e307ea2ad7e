#include "core/files/project_commands.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <random>

#include "core/compute/compute.h"
#include "core/compute/room_list.h"
#include "core/files/file_io.h"
#include "core/files/project_format.h"
#include "core/model/survey_range.h"
#include "core/text/codepage.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "state/geometry_backup.h"

namespace vl {

namespace {

constexpr const char* kFilter = "Votlinarji (*.kvx)|*.kvx";
constexpr const char* kRecentSection = "spomin";
constexpr int kRecentPlaces = 8;
constexpr int kQuestionIcon = 32;
constexpr int kErrorIcon = 16;

// Message box; without a prompter (a headless caller) an OK-only box counts as seen and every
// question as declined, so that nothing is overwritten or discarded unasked.
int Ask(Workspace& ws, const std::string& text, int buttons = kOkOnly) {
    if (ws.prompter) return ws.prompter->MessageBox(text, buttons);
    int style = buttons & 7;
    if (style == kOkOnly) return kAnswerOk;
    if (style == kYesNo) return kAnswerNo;
    return kAnswerCancel;
}

void Beep(Workspace& ws) {
    if (ws.prompter) ws.prompter->Beep();
}

// Busy pointer for the lifetime of the guard.
struct Busy {
    Workspace& ws;
    explicit Busy(Workspace& w) : ws(w) {
        if (ws.prompter) ws.prompter->SetBusy(true);
    }
    ~Busy() {
        if (ws.prompter) ws.prompter->SetBusy(false);
    }
};

void RefreshList(Workspace& ws) {
    if (ws.hooks) ws.hooks->RefreshObjectList();
}

std::string WithoutMark(const std::string& path) {
    return !path.empty() && path[0] == '*' ? path.substr(1) : path;
}

// True when `o` was loaded from, or last saved to, the file at `path`, whether or not it carries the
// unsaved mark.
bool HeldFrom(const SurveyObject& o, const std::string& path) {
    return WithoutMark(o.objectpath) == path;
}

std::string LimitMessage(const Workspace& ws) {
    const auto& l = ws.letters;
    return "Maksimalno " + l.lettersh + "tevilo objektov, ki jih lahko nalo" + l.letterzh +
           "ite s programom Votlinarji je 255.";
}

std::string CannotOpenText(const Workspace& ws, const std::string& path) {
    return path + ": Datoteke ni mogo" + ws.letters.letterch + "e odpreti.";
}

std::string OverwriteQuestion(const Workspace& ws, const std::string& path) {
    return "Datoteka " + path + " " + ws.letters.letterzh + "e obstaja. Naj jo povozim?";
}

void ShowWriteFailure(Workspace& ws, const std::string& path) {
    Ask(ws, "Datoteke " + path + " ni mogo" + ws.letters.letterch + "e shraniti. Obstoje" +
                ws.letters.letterch + "a datoteka ostaja nespremenjena.");
}

// Where in the object the text stands, as the user finds it.
std::string UnheldTextPlace(const Workspace& ws, const files::TextTheFileCannotHold& t) {
    const auto& l = ws.letters;
    if (t.shot != 0)
        return std::string("celica ") + files::ShotValueTitle(t.shotValue) + " v vrstici " + std::to_string(t.shot);
    switch (t.objectValue) {
    case files::ObjectValue::Name: return "ime objekta";
    case files::ObjectValue::Code: return "ID koda objekta";
    case files::ObjectValue::FixedStation: return "fiksna to" + l.letterch + "ka";
    case files::ObjectValue::FixedX: return "koordinata X fiksne to" + l.letterch + "ke";
    case files::ObjectValue::FixedY: return "koordinata Y fiksne to" + l.letterch + "ke";
    case files::ObjectValue::FixedZ: return "koordinata Z fiksne to" + l.letterch + "ke";
    case files::ObjectValue::Comment: return "komentar";
    case files::ObjectValue::Measures: return "niz ukrepov";
    case files::ObjectValue::RoomList: return "seznam dvoran";
    case files::ObjectValue::Declination: return "odklon smeri";
    case files::ObjectValue::Colour: return "barva";
    }
    return {};
}

// A save the file cannot hold is refused before anything is written: the code page has no place for
// the characters, a "?" would stand for them, and the object would open as another.
std::string UnheldTextMessage(const Workspace& ws, const std::string& objectname,
                              const files::TextTheFileCannotHold& t) {
    const auto& l = ws.letters;
    return "Objekta " + objectname + " ni mogo" + l.letterch + "e shraniti: " + UnheldTextPlace(ws, t) + " \"" +
           t.text + "\" ima znake, ki jih datoteka ne more zapisati (" + t.characters +
           ").\r\nPopravite besedilo in objekt shranite znova. Obstoje" + l.letterch +
           "a datoteka ostaja nespremenjena.";
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Whether two paths name one file: the same text, or (after a write, when the file exists) one file
// reached by two spellings.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// The project file a save of `o` would write, under the code `code` ("" for the object's own); the
// object is left exactly as it was (the writer would store the shortened room list back).
std::string ProjectTextUnderCode(SurveyObject& o, std::string_view code) {
    struct Restore {
        SurveyObject& o;
        std::string id, rooms;
        ~Restore() {
            o.objectid = std::move(id);
            o.roomlist = std::move(rooms);
        }
    } restore{o, o.objectid, o.roomlist};
    if (!code.empty()) o.objectid = code;
    return files::WriteProjectText(o);
}

// `bytes` have just been written over the project file at `path`, from the loading `writer` (0 when
// no loading holds the file afterwards: the merged file, a repaired copy); `code` is the
// identification code they carry ("" when the program did not choose it). Every other loading of
// that file held what the file held before; it now holds what its file holds only when a save of
// it would write these very bytes, the code aside (the program never marks a change of code: the
// code command and the new code of a second copy leave the object unmarked). Such a loading counts
// as saved with what it holds; any other carries the unsaved mark, so that every later answer and
// closing sees that its data are in no file. A loading marked already keeps its mark.
void NoteProjectFileWritten(Workspace& ws, const std::string& path, const std::string& bytes,
                            std::string_view code, int writer) {
    for (int i = 1; i <= ws.store.objectcount(); ++i) {
        SurveyObject& other = ws.store.object(i);
        if (i == writer || other.unsaved() || !SameFile(other.objectpath, path)) continue;
        if (ProjectTextUnderCode(other, code) == bytes)
            NoteObjectSaved(other);
        else
            other.MarkUnsaved();
    }
}

// ---- Repair of a file with bare line feeds ----

void SaveRepairedProjectFile(Workspace& ws, const std::string& bytes) {
    if (!ws.fileDialogs) return;
    FileDialogResult r = ws.fileDialogs->Save("Shrani", kFilter);
    if (r.cancelled() || r.paths.front().empty()) return;
    std::string path = r.paths.front();
    if (!files::HasExtension(path, "kvx", true)) path += ".kvx";
    if (FileExists(path) && Ask(ws, OverwriteQuestion(ws, path), kOkCancel) != kAnswerOk) return;
    const std::string repaired = files::RepairLineEnds(bytes);
    if (!files::WriteFileAtomically(path, repaired)) {
        ShowWriteFailure(ws, path);
        return;
    }
    NoteProjectFileWritten(ws, path, repaired, {}, 0);
    RefreshList(ws);
    Beep(ws);
}

// The cannot-open handling: the message (or the repair offer when the last line read holds a line
// feed); the loaded objects are as they were before the file.
void CannotOpen(Workspace& ws, const std::string& path, const std::string& lastLine,
                const std::string& bytes) {
    if (lastLine.find('\n') != std::string::npos) {
        const auto& l = ws.letters;
        std::string text =
            CannotOpenText(ws, path) + "\r\n" +
            "Zgleda, da je problem s formatom prelomov vrstic (npr. zaradi prenosa datoteke med "
            "sistemi Windows in Linux)." +
            "\r\n\r\n" + l.capitalzh + "elite, da Votlinarji poskusijo datoteko popraviti?";
        // The repaired copy is made of the whole file, not only of the line where the reading stopped.
        if (Ask(ws, text, kYesNo | kErrorIcon) == kAnswerYes) SaveRepairedProjectFile(ws, bytes);
        return;
    }
    Ask(ws, CannotOpenText(ws, path));
}

// Appends a row as "Nov" does and moves the read object into it, keeping the row's fresh code
// when the file brought none. Returns the row's index, 0 at the object limit.
int AppendReadObject(Workspace& ws, SurveyObject&& read, bool keepFileId) {
    if (!ObjNew(ws)) return 0;
    const int row = ws.store.objectcount();
    SurveyObject& o = ws.store.object(row);
    std::string freshId = o.objectid;
    const std::uint64_t loadnumber = o.loadnumber;
    o = std::move(read);
    o.loadnumber = loadnumber;
    if (!keepFileId) o.objectid = freshId;
    o.objectpath.clear();
    o.drawobject = false;
    o.drawable = false;
    return row;
}

void MarkReloads(Workspace& ws) {
    if (ws.extendedProfileOpen) ws.extendedProfileTag = "nalozi";
    ws.SetReloadFlags();
}

// Removes the row of a file whose finishing failed and leaves the current object as the last row.
void DropRow(Workspace& ws, int row) {
    ws.store.RemoveObject(row);
    ws.store.currentobject = ws.store.objectcount();
    RefreshList(ws);
}

// A file refused while it was read never got its row; the open ends as if its row had been added
// and removed again, so the last loaded object becomes the current one.
void RefuseFile(Workspace& ws, const std::string& path, const std::string& lastLine,
                const std::string& bytes) {
    ws.store.currentobject = ws.store.objectcount();
    CannotOpen(ws, path, lastLine, bytes);
}

// A file that holds a number too large to compute with: the cannot-open message names the object and
// the value.
void RefuseTooLarge(Workspace& ws, const std::string& path, const files::ProjectReadInfo& info,
                    const SurveyObject& read) {
    ws.store.currentobject = ws.store.objectcount();
    Ask(ws, TooLargeValueMessage(ws, path, info.tooLargeKind, info.tooLargeText, read.objectname));
}

void OpenTextFile(Workspace& ws, const std::string& path, const std::string& bytes) {
    SurveyObject read;
    files::ProjectReadInfo info = files::ReadProjectText(bytes, read);
    // The capacity follows an accepted count even when the rest of the file fails.
    if (info.countAccepted) ws.store.EnsureShotFits(info.shotCount);
    if (info.tooLarge) {
        RefuseTooLarge(ws, path, info, read);
        return;
    }
    if (!info.ok) {
        RefuseFile(ws, path, info.lastLine, bytes);
        return;
    }
    const int row = AppendReadObject(ws, std::move(read), info.idFromFile);
    if (row == 0) return;
    SurveyObject& o = ws.store.object(row);

    // A code that another loaded object already has is replaced for this session.
    for (int i = 1; i < row; ++i) {
        if (ws.store.object(i).objectid != o.objectid) continue;
        o.objectid.clear();
        o.objectid = NewObjectId(ws);
        const auto& l = ws.letters;
        Ask(ws, path + ": Objekt ima enako ID kodo kot " + l.letterzh + "e odprti objekt.\r\nKoda bo za" +
                    l.letterch + "asno spremenjena, " + l.letterch +
                    "e pa objekt ponovno shranite, bo sprememba postala trajna.");
        break;
    }
    AddRecentFile(ws, path);
    RefreshList(ws);
    MarkReloads(ws);
    try {
        ws.store.currentobject = row;
        ComputeObject(ws);
        CompileRoomList(ws);
    } catch (const std::exception&) {
        DropRow(ws, row);
        CannotOpen(ws, path, info.lastLine, bytes);
        return;
    }
    ws.store.object(row).objectpath = path;
    ws.store.currentobject = row;
    RefreshList(ws);
    Beep(ws);
}

void OpenOldFile(Workspace& ws, const std::string& path, const std::string& bytes) {
    SurveyObject read;
    files::ProjectReadInfo info = files::ReadOldProjectFile(bytes, ws.store.shotcapacity(), read);
    if (info.countAccepted) ws.store.EnsureShotFits(info.shotCount);
    if (info.tooLarge) {
        RefuseTooLarge(ws, path, info, read);
        return;
    }
    if (!info.ok) {
        // The repair offer looks at the first text line of the file, as for a text file.
        std::string first;
        text::LineReader(bytes).Next(first);
        RefuseFile(ws, path, first, bytes);
        return;
    }
    const int row = AppendReadObject(ws, std::move(read), false);
    if (row == 0) return;
    ws.store.object(row).objectpath = path;
    AddRecentFile(ws, path);
    RefreshList(ws);
    MarkReloads(ws);
    try {
        ws.store.currentobject = row;
        ComputeObject(ws);
    } catch (const std::exception&) {
        // The object stays loaded as far as it got; the beep is kept for an open that succeeded.
        return;
    }
    Beep(ws);
}

// Opens one name of the queue.
void OpenOne(Workspace& ws, const std::string& path) {
    for (int i = 1; i <= ws.store.objectcount(); ++i) {
        if (!HeldFrom(ws.store.object(i), path)) continue;
        const auto& l = ws.letters;
        if (Ask(ws,
                path + ": Izbrana datoteka je " + l.letterzh + "e odprta. Odprem " + l.lettersh +
                    "e eno kopijo?",
                kYesNo | kQuestionIcon) != kAnswerYes)
            return;
        break;
    }
    auto size = files::RegularFileSize(path);
    if (path.empty() || !size || *size < 2) return;

    Busy busy(ws);
    auto bytes = files::ReadWholeFile(path);
    if (!bytes) {
        RefuseFile(ws, path, {}, {});
        return;
    }
    if (files::DetectProjectFileKind(*bytes) == files::ProjectFileKind::OldFixedRecord)
        OpenOldFile(ws, path, *bytes);
    else
        OpenTextFile(ws, path, *bytes);
}

std::vector<std::string> SplitAtNul(const std::string& s) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == '\0')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

// The names of one handover or dialog selection, in the order given.
std::vector<std::string> ChooseNames(Workspace& ws, const std::string& handover) {
    std::vector<std::string> parts;
    if (!handover.empty()) {
        parts = SplitAtNul(handover);
    } else {
        if (!ws.fileDialogs) return {};
        FileDialogResult r = ws.fileDialogs->Open("Odpri", kFilter, true);
        if (r.cancelled()) return {};
        if (r.paths.size() > 1) return r.paths; // the dialog gives full paths
        if (text::TrimBlanks(r.paths.front()).empty()) return {};
        parts = SplitAtNul(r.paths.front());
    }
    if (parts.size() <= 1) return parts;
    // A folder followed by bare names.
    std::vector<std::string> names;
    for (std::size_t i = 1; i < parts.size(); ++i)
        names.push_back((std::filesystem::path(parts[0]) / parts[i]).string());
    return names;
}

void SaveFailedOrCancelled(SurveyObject& o, bool wasUnsaved) {
    if (wasUnsaved) o.MarkUnsaved();
}

SaveOutcome SaveAs(Workspace& ws, std::string handover, bool wasUnsaved) {
    const int c = ws.store.currentobject;
    if (c < 1 || c > ws.store.objectcount()) return SaveOutcome::Cancelled;
    SurveyObject& o = ws.store.object(c);
    wasUnsaved = wasUnsaved || o.unsaved();
    if (const auto unheld = files::FindTextTheFileCannotHold(o)) {
        Ask(ws, UnheldTextMessage(ws, o.objectname, *unheld), kOkOnly | kErrorIcon);
        SaveFailedOrCancelled(o, wasUnsaved);
        return SaveOutcome::Failed;
    }

    std::string chosen;
    while (true) {
        o.objectpath = WithoutMark(o.objectpath);
        std::string preset = o.objectpath;
        bool allowRename = true;
        if (!handover.empty() && !files::HasExtension(handover, "kvx", true)) {
            allowRename = false;
            handover.clear();
            preset += ".kvx";
        }
        if (!handover.empty()) {
            chosen = handover;
            handover.clear();
        } else {
            if (!ws.fileDialogs) {
                SaveFailedOrCancelled(o, wasUnsaved);
                return SaveOutcome::Cancelled;
            }
            FileDialogResult r = ws.fileDialogs->Save("Shrani", kFilter, preset);
            if (r.cancelled() || r.paths.front().empty()) {
                SaveFailedOrCancelled(o, wasUnsaved);
                return SaveOutcome::Cancelled;
            }
            chosen = r.paths.front();
            if (!files::HasExtension(chosen, "kvx", true)) chosen += ".kvx";
            if (FileExists(chosen) && Ask(ws, OverwriteQuestion(ws, chosen), kOkCancel) != kAnswerOk) {
                SaveFailedOrCancelled(o, wasUnsaved);
                return SaveOutcome::Cancelled;
            }
        }
        if (allowRename && !o.objectpath.empty() && o.objectpath != chosen &&
            Ask(ws, "Spremenili ste ime datoteke.\r\nNaj bo spremenjena tudi ID koda objekta?",
                kYesNo | kQuestionIcon) == kAnswerYes)
            AssignNewObjectId(ws, c);
        bool openElsewhere = false;
        for (int i = 1; i <= ws.store.objectcount(); ++i)
            if (i != c && HeldFrom(ws.store.object(i), chosen)) openElsewhere = true;
        if (!openElsewhere ||
            Ask(ws, "Izbrana datoteka je trenutno odprta. Jo povozim?", kYesNo | kQuestionIcon) == kAnswerYes)
            break;
    }

    Busy busy(ws);
    std::string bytes = files::WriteProjectText(o);
    if (!files::WriteFileAtomically(chosen, bytes)) {
        ShowWriteFailure(ws, chosen);
        SaveFailedOrCancelled(o, wasUnsaved);
        return SaveOutcome::Failed;
    }
    o.objectpath = chosen;
    NoteObjectSaved(o);
    NoteProjectFileWritten(ws, chosen, bytes, o.objectid, c);
    RefreshList(ws);
    Beep(ws);
    AddRecentFile(ws, o.objectpath);
    return SaveOutcome::Saved;
}

class ClockRandom : public RandomSource {
  public:
    ClockRandom()
        : gen_(static_cast<std::mt19937::result_type>(
              std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}
    double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

  private:
    std::mt19937 gen_;
};

} // namespace

std::string FileOverwriteQuestion(const Workspace& ws, const std::string& path) {
    return OverwriteQuestion(ws, path);
}

void ShowFileWriteFailure(Workspace& ws, const std::string& path) {
    ShowWriteFailure(ws, path);
}

bool SaveWouldWriteWhatItsFileHolds(SurveyObject& o) {
    const std::string path = WithoutMark(o.objectpath);
    if (path.empty()) return false;
    const std::optional<std::string> bytes = files::ReadWholeFile(path);
    return bytes && ProjectTextUnderCode(o, "") == *bytes;
}

void NoteFileWritten(Workspace& ws, const std::string& path) {
    for (int i = 1; i <= ws.store.objectcount(); ++i) {
        const SurveyObject& o = ws.store.object(i);
        // A marked object stays as it is: its mark already says its data are in no file.
        if (!o.unsaved() && SameFile(o.objectpath, path)) ws.MarkUnsaved(i);
    }
}

std::string NewObjectId(Workspace& ws) {
    ClockRandom clock;
    RandomSource& rnd = ws.random ? *ws.random : clock;
    std::string id;
    // Codes are drawn again until no loaded object has the code; the bound only stops a broken
    // injected source from looping for ever.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        id.clear();
        for (int k = 0; k < 5; ++k) {
            int letter = static_cast<int>(rnd.Next() * 26);
            id.push_back(static_cast<char>('A' + std::clamp(letter, 0, 25)));
        }
        if (ws.store.FindObjectById(id) == 0) break;
    }
    return id;
}

void AssignNewObjectId(Workspace& ws, int index) {
    if (index < 1 || index > ws.store.objectcount()) return;
    SurveyObject& o = ws.store.object(index);
    const std::string old = o.objectid;
    const std::string fresh = NewObjectId(ws);
    for (EntryWindowState* e : {&ws.shotEntry, &ws.coordEntry})
        if (e->open && e->klabel == old) e->klabel = fresh;
    o.objectid = fresh;
    if (ws.hooks) ws.hooks->ObjectIdChanged();
}

bool ObjNew(Workspace& ws) {
    SurveyStore& st = ws.store;
    if (st.objectcount() >= kMaxObjects) {
        Ask(ws, LimitMessage(ws));
        return false;
    }
    const int n = st.objectcount() + 1;
    st.ResizeObjectArrays(st.shotcapacity(), n, "Preserve");
    int k = 1;
    while (true) {
        const std::string name = "Objekt" + std::to_string(k);
        bool used = false;
        for (int i = 1; i < n && !used; ++i) used = st.object(i).objectname == name;
        if (!used) break;
        ++k;
    }
    SurveyObject& o = st.object(n);
    const std::uint64_t loadnumber = o.loadnumber; // the row's, given when it was made
    o = SurveyObject{};
    o.loadnumber = loadnumber;
    o.objectname = "Objekt" + std::to_string(k);
    st.currentobject = n;
    o.objectid = NewObjectId(ws);
    if (ws.newObjectRequest == "vnos" || ws.newObjectRequest == "vnostock") ws.newObjectRequest.clear();
    MarkReloads(ws);
    RefreshList(ws);
    ws.SelectObjectRow();
    return true;
}

void ObjOpen(Workspace& ws, const std::string& handover) {
    std::vector<std::string> queue;
    bool chosen = false;
    int runs = 0;
    // One run per name, the last name first; every run that the object limit does not stop ends
    // with the row selection.
    while (true) {
        if (ws.store.objectcount() >= kMaxObjects) {
            queue.clear();
            Ask(ws, LimitMessage(ws));
            break;
        }
        if (queue.empty() && !chosen) {
            queue = ChooseNames(ws, handover);
            chosen = true;
        }
        std::string path;
        if (!queue.empty()) {
            path = std::move(queue.back());
            queue.pop_back();
        }
        if (!path.empty()) OpenOne(ws, path);
        ++runs;
        if (queue.empty()) break;
    }
    for (int i = 0; i < runs; ++i) ws.SelectObjectRow();
}

void ObjOpenRecent(Workspace& ws, int index) {
    if (!ws.settingsStore || index < 1 || index > kRecentPlaces) return;
    std::string path = RecentFiles(*ws.settingsStore)[static_cast<std::size_t>(index - 1)];
    if (!path.empty()) ObjOpen(ws, path);
}

SaveOutcome ObjSave(Workspace& ws) {
    const int c = ws.store.currentobject;
    if (c < 1 || c > ws.store.objectcount()) return SaveOutcome::Cancelled;
    SurveyObject& o = ws.store.object(c);
    const bool wasUnsaved = o.unsaved();
    o.objectpath = WithoutMark(o.objectpath);
    return SaveAs(ws, o.objectpath, wasUnsaved);
}

SaveOutcome ObjSaveAs(Workspace& ws, const std::string& handover) {
    return SaveAs(ws, handover, false);
}

SaveOutcome ObjSaveToOne(Workspace& ws) {
    if (const auto unheld = files::FindTextTheMergedFileCannotHold(ws.store)) {
        Ask(ws, UnheldTextMessage(ws, ws.store.object(unheld->object).objectname, *unheld), kOkOnly | kErrorIcon);
        return SaveOutcome::Failed;
    }
    if (!ws.fileDialogs) return SaveOutcome::Cancelled;
    FileDialogResult r = ws.fileDialogs->Save("Shrani", kFilter, "");
    if (r.cancelled() || r.paths.front().empty()) return SaveOutcome::Cancelled;
    std::string path = r.paths.front();
    if (!files::HasExtension(path, "kvx", false)) path += ".kvx";
    if (FileExists(path) && Ask(ws, OverwriteQuestion(ws, path), kOkCancel) != kAnswerOk)
        return SaveOutcome::Cancelled;
    const std::string id = NewObjectId(ws);
    for (int i = 1; i <= ws.store.objectcount(); ++i) {
        if (!HeldFrom(ws.store.object(i), path)) continue;
        if (Ask(ws, "Izbrana datoteka je trenutno odprta. Jo povozim?", kYesNo | kQuestionIcon) != kAnswerYes)
            return SaveOutcome::Cancelled;
        break;
    }
    std::string bytes = files::WriteMergedProjectText(ws.store, id);
    if (bytes.empty()) return SaveOutcome::Cancelled; // no checked object has a valid shot
    Busy busy(ws);
    if (!files::WriteFileAtomically(path, bytes)) {
        ShowWriteFailure(ws, path);
        return SaveOutcome::Failed;
    }
    NoteProjectFileWritten(ws, path, bytes, id, 0);
    RefreshList(ws);
    Beep(ws);
    AddRecentFile(ws, path);
    return SaveOutcome::Saved;
}

bool ObjClose(Workspace& ws) {
    SurveyStore& st = ws.store;
    const int c = st.currentobject;
    auto finish = [&](bool closed) {
        if (!ws.batchClosing()) {
            ws.UpdateStatistics();
            ws.SelectObjectRow();
        }
        return closed;
    };
    if (c < 1 || c > st.objectcount()) return finish(false);

    if (!ws.batchClosing()) {
        const std::string& id = st.object(c).objectid;
        if ((ws.shotEntry.open && ws.shotEntry.klabel == id) ||
            (ws.coordEntry.open && ws.coordEntry.klabel == id)) {
            Ask(ws, "Najprej prosim zaprite tabelo z vnosom podatkov.");
            return finish(false);
        }
        if (st.object(c).unsaved()) {
            int a = Ask(ws, "Objekt '" + st.object(c).objectname + "' je bil spremenjen.\r\n\r\nGa shranim?",
                        kYesNoCancel | kIconExclamation);
            if (a == kAnswerCancel) return finish(false);
            // A save that was cancelled or failed keeps the object open with its unsaved mark, so
            // that nothing is lost.
            if (a == kAnswerYes && ObjSave(ws) != SaveOutcome::Saved) return finish(false);
        }
    }

    // The correction window's backups of the object and its undo step go with the object, and so
    // does the window's hold on it: a file opened later under the same code is another object,
    // which the window takes over afresh.
    CorrectionWindowState& kor = ws.mail.korekcija;
    if (DropObjectBackups(ws.mail.backups, st.object(c))) {
        kor.tbundoImage = kImageUndoOff;
        kor.tbredoImage = kImageRedoOff;
    }
    if (kor.okvirLoad == st.object(c).loadnumber) {
        kor.okvir.clear();
        kor.okvirLoad = 0;
    }
    st.RemoveObject(c);
    ws.correctionTag = "nalozi";
    MarkReloads(ws);
    for (EntryWindowState* e : {&ws.shotEntry, &ws.coordEntry}) {
        if (!e->open) continue;
        if (e->ime > c) {
            --e->ime;
        } else if (e->ime == c) {
            e->open = false;
            if (ws.hooks) ws.hooks->CloseEntryWindow(e == &ws.coordEntry);
        }
    }
    // The correction window names its point to move, its target and the picked point by object
    // row: each follows its object up a row, and one in the closed object is dropped.
    auto follow = [c](int& object, int& end) {
        if (object > c) --object;
        else if (object == c) object = end = 0;
    };
    follow(ws.correction.repq, ws.correction.repw);
    follow(ws.correction.glavaq, ws.correction.glavaw);
    follow(ws.mail.korekcija.pickerObject, ws.mail.korekcija.pickerEnd);
    if (ws.mail.korekcija.pickerObject == 0) ws.mail.korekcija.pickerRow = false;

    if (st.objectcount() == 0) {
        st.currentobject = 0;
        ws.shotEntry.open = false;
        ws.coordEntry.open = false;
        ws.extendedProfileOpen = false;
        ws.correctionWindowTag = "finito";
        ws.correctionOpen = false;
        ws.listingPrintOpen = false;
        ws.pageSetupShown = false;
        ws.graphicSettingsShown = ws.objectColouringShown = ws.noteColouringShown = false;
        if (ws.underlayOpen) ws.underlayShown = false;
        if (ws.overlayOpen) ws.overlayShown = false;
        if (ws.gridOpen) ws.gridShown = false;
        if (ws.hooks) ws.hooks->CloseWindowsAfterLastObject();
    } else {
        st.currentobject = c > st.objectcount() ? c - 1 : c;
    }

    int largest = 0;
    for (int i = 1; i <= st.objectcount(); ++i) largest = std::max(largest, st.object(i).shotcount());
    const int m = std::max(largest + 100, kInitialShotCapacity);
    if (m < st.shotcapacity()) st.SetShotCapacity(m);
    RefreshList(ws);
    return finish(true);
}

std::vector<std::string> RecentFiles(const SettingsStore& settings) {
    std::vector<std::string> list;
    for (int i = 1; i <= kRecentPlaces; ++i)
        list.push_back(settings.Get(kRecentSection, std::to_string(i), ""));
    return list;
}

void AddRecentFile(Workspace& ws, const std::string& path) {
    if (!ws.settingsStore || path.empty()) return;
    // The path moves to place 1; the other places keep their order (empty ones included) and what
    // is pushed beyond place 8 is lost.
    std::vector<std::string> list = RecentFiles(*ws.settingsStore);
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    list.resize(kRecentPlaces);
    for (int i = 1; i <= kRecentPlaces; ++i)
        ws.settingsStore->Set(kRecentSection, std::to_string(i), list[static_cast<std::size_t>(i - 1)]);
    if (ws.hooks) ws.hooks->RecentFilesChanged();
}

std::string ObjectLimitMessage(const Workspace& ws) { return LimitMessage(ws); }
std::string CannotOpenMessage(const Workspace& ws, const std::string& path) { return CannotOpenText(ws, path); }

std::string TooLargeValueMessage(const Workspace& ws, const std::string& path, SurveyValueKind kind,
                                 std::string_view value, std::string_view objectname) {
    return CannotOpenText(ws, path) + "\r\n" + TooLargeValueText(kind, value, ws.letters, objectname);
}

} // namespace vl
