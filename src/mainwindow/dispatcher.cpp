#include "mainwindow/dispatcher.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/compute/coordinate_grid.h"
#include "core/compute/measures.h"
#include "core/files/project_commands.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "mainwindow/input_replay.h"
#include "platform/prompter.h"
#include "state/mailboxes.h"
#include "state/requests.h"

namespace vl {

namespace {

// Takes a request word out of its mailbox.
std::string Take(std::string& mailbox) {
    std::string word = std::move(mailbox);
    mailbox.clear();
    return word;
}

} // namespace

bool RebuildMeasuresFromDialog(Workspace& ws) {
    MisclosureDialog& dis = ws.mail.dis;
    const int c = ws.store.currentobject;
    if (!dis.loaded || c < 1 || c > ws.store.objectcount()) return false;
    std::string measures;
    // The groups and targets are typed station names: a "_" in them is the blank the names hold, and
    // "_" separates the measures string's elements. Each name of a group is filed by the names' rule.
    for (const std::string& line : text::SplitText(dis.groups, "\r\n"))
        measures += MeasuresNamesAsFiled(UnderscoresAsBlanks(line));
    for (MisclosureDialogRow& row : dis.rows) {
        // Each target (they are separated by ",") is a station name by the rule every name follows, so
        // that it names the station the shots hold.
        const std::vector<std::string> names = text::SplitText(row.target, ",");
        row.target.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) row.target += ',';
            row.target += StationNameAsFiled(names[i]);
        }
        if (row.target == row.station) row.target.clear();
        measures += "_";
        measures += row.station;
        measures += "\\";
        measures += row.moveOn ? "+" : "-";
        measures += "\\";
        measures += row.target;
    }
    ws.store.object(c).ukrep = std::move(measures);
    return true;
}

Dispatcher::Dispatcher(Workspace& ws, RequestHost& host, SurveyRoutines& routines, CorrectionEngine* engine)
    : ws_(ws), host_(host), routines_(routines), engine_(engine) {}

void Dispatcher::Form_Activate() {
    try {
        // An entry window's own commit hands its object over to it, and the window follows when it is
        // shown again.
        if (!Serve(ws_.store.currentobject)) EntryWindowsFollow();
    } catch (...) {
        // The request was taken out of its mailbox before it was served: say once that it failed
        // instead of trying it again silently at every activation.
        ReportFailure();
    }
    CommonExit();
}

void Dispatcher::ReportFailure() {
    if (ws_.prompter)
        ws_.prompter->MessageBox("Zahteve ni bilo mogo" + ws_.letters.letterch + "e izvesti do konca.",
                                 kOkOnly | kIconExclamation);
}

void Dispatcher::CommonExit() {
    if (ws_.prompter) ws_.prompter->SetBusy(false);
    if (ws_.commandlinefile.empty()) return;
    const std::string path = Take(ws_.commandlinefile);
    try {
        routines_.OpenFile(ws_, path);
    } catch (...) {
        ReportFailure();
    }
    if (ws_.prompter) ws_.prompter->SetBusy(false);
}

bool Dispatcher::IsObject(int i) const {
    return i >= 1 && i <= ws_.store.objectcount();
}

void Dispatcher::RequestExtendedProfileReload() {
    if (ws_.extendedProfileOpen) ws_.extendedProfileTag = req::kNalozi;
}

void Dispatcher::MarkUnsaved(int object) {
    SetUnsavedMark(object, true, true);
}

void Dispatcher::SetUnsavedMark(int object, bool marked, bool showPath) {
    SurveyObject& o = ws_.store.object(object);
    if (marked)
        o.MarkUnsaved();
    else if (o.unsaved())
        o.objectpath.erase(0, 1);
    // The path box belongs to the current object: another object's mark shows in its own row only.
    if (showPath && object == ws_.store.currentobject) host_.ShowObjectPath(o.objectpath);
}

bool Dispatcher::SettleUnsavedMark(const GeometryBackup& b, int o, CorrectionAnswer answer, bool openedOn,
                                   bool showPath) {
    SurveyObject& obj = ws_.store.object(o);
    if (NeedsUnsavedMark(b, obj, answer, openedOn)) {
        SetUnsavedMark(o, true, showPath);
        return true;
    }
    if (!obj.unsaved() || !SavedSince(b, obj) || !SaveWouldWriteWhatItsFileHolds(obj)) return false;
    SetUnsavedMark(o, false, showPath);
    return true;
}

void Dispatcher::SettleStep(int o) {
    if (!IsObject(o)) return;
    const CorrectionBackups& backups = ws_.mail.backups;
    if (const GeometryBackup* b = WindowBackupOf(backups, ws_.store.object(o)))
        SettleUnsavedMark(*b, o, CorrectionAnswer::Step, b == &backups.corr);
}

void Dispatcher::ComputeOtherObject(int object) {
    const int current = ws_.store.currentobject;
    ws_.store.currentobject = object;
    routines_.ComputeObject(ws_);
    ws_.store.currentobject = current;
    // The computation showed the object it computed; the boxes go back to the current object, so that
    // what they show, and what a box the user leaves commits, is the current object's.
    if (object != current) ws_.UpdateStatistics();
}

PendingUserInput Dispatcher::BeforeUserChange(int object) const {
    if (!IsObject(object) || !HoldsBackupOf(ws_.mail.backups, ws_.store.object(object))) return {};
    return BeforeUserInput(ws_.mail.backups, ws_.store.object(object));
}

void Dispatcher::AfterUserChange(int object, const PendingUserInput& pending,
                                 std::shared_ptr<const RecordedInput> input) {
    if (!pending || !IsObject(object)) return;
    RecordUserInput(pending, ws_.store.object(object), std::move(input));
}

bool Dispatcher::RestoreBackup(const GeometryBackup& b, int o) {
    InputReplay replay(ws_, routines_);
    if (!RestoreWithInputs(replay, b, o)) return false;
    // The main window's figures follow the restored object: a restore of the object whole (the Redo
    // after inputs made again) computes nothing, and replays computing another object than the
    // current one leave the boxes showing the current object.
    ws_.UpdateStatistics();
    return true;
}

void Dispatcher::EntryWindowsFollow() {
    const auto follow = [this](EntryGrid* grid, const std::string& klabel) {
        if (!grid || klabel.empty()) return;
        if (const int o = ws_.store.FindObjectById(klabel)) grid->TakeObjectChanges(ws_.store.object(o));
    };
    follow(host_.ShotEntryGrid(), ws_.shotEntry.klabel);
    follow(host_.CoordinateEntryHeader(), ws_.coordEntry.klabel);
}

bool Dispatcher::Serve(int activationObject) {
    Mailboxes& mail = ws_.mail;

    // 1-3: the drawing windows. A manual move of the plan or the profile ends the activation; opening
    // the correction lets it go on.
    if (ServeViewRequest(mail.tloris, RequestWindow::kTloris)) return false;
    if (ServeViewRequest(mail.profil, RequestWindow::kProfil)) return false;
    if (ws_.extendedProfileOpen && mail.iprofil == req::kAjmokorekcijo) {
        mail.iprofil.clear();
        objcorr_Click();
    }

    // 5: an answered export is completed before anything else of step 4 is looked at.
    if (mail.objexp == req::kPlus) {
        ServeExport();
        return false;
    }

    // 4: at most one of these per activation.
    if (ws_.shotEntry.open && mail.vnos == req::kPlus) {
        ServeShotEntryCommit();
        return true;
    }
    if (ws_.coordEntry.open && mail.vnostock == req::kPlus) {
        ServeCoordinateEntryCommit();
        return true;
    }
    if (ws_.correctionWindowTag == req::kOkPlus) {
        ServeAccept(activationObject);
        return false;
    }
    if (ws_.correctionWindowTag == req::kOkMinus) {
        ServeDiscard();
        return false;
    }
    if (ws_.correctionWindowTag != req::kPlus) {
        if (!mail.mnudis.empty()) {
            ServeMisclosureDialogReturn();
            return false;
        }
        if (ws_.extendedProfileOpen && mail.iprofil == req::kRocniukrep) ServeExtendedManualMove();
        if (ws_.settingsRequest == req::kPlus) {
            ws_.settingsRequest.clear();
            if (ws_.hooks) ws_.hooks->ApplyConfirmedSettings();
        }
        return false;
    }
    ServeCorrectionRequest();
    return false;
}

// ---- Drawing windows ------------------------------------------------------------------------------

bool Dispatcher::ServeViewRequest(ViewRequests& view, RequestWindow window) {
    if (!view.open) return false;
    if (view.request == req::kRocniukrep) {
        view.request.clear();
        ServeViewManualMove(view, window);
        return true;
    }
    if (view.request == req::kAjmokorekcijo) {
        view.request.clear();
        objcorr_Click();
    }
    return false;
}

void Dispatcher::ServeViewManualMove(ViewRequests& view, RequestWindow window) {
    std::string measures = Take(ws_.mail.postedmeasures);
    std::shared_ptr<const RecordedInput> move = std::move(ws_.mail.postedmove);
    ws_.mail.postedmove.reset();
    // A window that posts the measures string alone is recorded as having written it.
    if (!move) move = MeasuresInput(measures);
    const int o = view.obizbor;
    if (IsObject(o)) {
        const PendingUserInput pending = BeforeUserChange(o);
        InputReplay writer(ws_, routines_);
        WriteMeasures(writer, o, std::move(measures));
        if (o != ws_.store.currentobject) ws_.UpdateStatistics();
        AfterUserChange(o, pending, std::move(move));
        ws_.SetReloadFlags();
        MarkUnsaved(o);
        // The extended profile picks the change up on its next activation, unless a full reload
        // already waits there.
        if (ws_.extendedProfileOpen && ws_.extendedProfileTag != req::kNalozi)
            ws_.extendedProfileTag = req::kRocniukrep;
    }
    host_.Show(window);
}

void Dispatcher::ServeExtendedManualMove() {
    Mailboxes& mail = ws_.mail;
    mail.iprofil.clear();
    const std::string groups = Take(mail.iprofilUkrep);
    std::shared_ptr<const RecordedInput> move = std::move(mail.iprofilMove);
    mail.iprofilMove.reset();
    const int o = mail.iprofilObizbor;
    if (IsObject(o)) {
        const PendingUserInput pending = BeforeUserChange(o);
        InputReplay writer(ws_, routines_);
        WriteMeasures(writer, o, MeasuresWithGroups(ws_.store.object(o).ukrep, groups));
        if (!move) move = MeasuresInput(ws_.store.object(o).ukrep);
        if (o != ws_.store.currentobject) ws_.UpdateStatistics();
        AfterUserChange(o, pending, std::move(move));
        MarkUnsaved(o);
        // The extended profile reloads its manual moves when it is shown.
        if (ws_.extendedProfileTag != req::kNalozi) ws_.extendedProfileTag = req::kRocniukrep;
    }
    host_.Show(RequestWindow::kIprofil);
}

// ---- Entry-grid commits ---------------------------------------------------------------------------

int Dispatcher::FindOrCreateEntryObject(std::string& klabel) {
    if (const int found = ws_.store.FindObjectById(klabel); found != 0 && !klabel.empty()) return found;
    const int before = ws_.store.objectcount();
    if (!routines_.NewObject(ws_) || ws_.store.objectcount() != before + 1) return 0;
    const int created = ws_.store.objectcount();
    // The window now edits the new object: a second confirmation goes into the same object instead
    // of creating yet another one.
    klabel = ws_.store.object(created).objectid;
    return created;
}

// Common start of both entry commits: reload flags, the object that carries the window's code (a new
// one when none does), made current and marked unsaved. Returns 0 when no object can receive the grid
// (255 objects loaded; the limit message has been shown): nothing is written, the window keeps its
// grid and is shown again.
int Dispatcher::BeginEntryCommit(std::string& klabel, RequestWindow window) {
    RequestExtendedProfileReload();
    ws_.SetReloadFlags();
    ws_.correctionTag = req::kNalozi;

    const int o = FindOrCreateEntryObject(klabel);
    if (o == 0) {
        host_.Show(window);
        return 0;
    }
    ws_.store.currentobject = o;
    MarkUnsaved(o);
    ws_.SelectObjectRow();
    return o;
}

void Dispatcher::ServeShotEntryCommit() {
    ws_.mail.vnos.clear();
    EntryGrid* grid = host_.ShotEntryGrid();
    if (!grid) return;
    const int n = grid->DataRowCount();
    if (n < 0 || n > kMaxShots) throw std::length_error("shot-entry grid too long");

    const int o = BeginEntryCommit(ws_.shotEntry.klabel, RequestWindow::kVnos);
    if (o == 0) return;
    grid->TakeObjectChanges(ws_.store.object(o));
    const PendingUserInput pending = BeforeUserChange(o);
    // The user's input as the grid holds it, taken before the commit writes the rows.
    std::shared_ptr<const RecordedInput> input = pending ? grid->RecordCommit(ws_.store.object(o)) : nullptr;
    WriteShotEntry(ws_, routines_, *grid);
    AfterUserChange(o, pending, std::move(input));
    grid->HandedOver(ws_.store.object(o));
    if (ws_.mail.vnosMnusave == req::kPlus) {
        ws_.mail.vnosMnusave.clear();
        routines_.SaveCurrentObject(ws_);
    } else if (ws_.prompter) {
        ws_.prompter->Beep();
    }
    ws_.SelectObjectRow();
    host_.FocusObjectName();
    host_.Show(RequestWindow::kVnos);
}

void Dispatcher::ServeCoordinateEntryCommit() {
    ws_.mail.vnostock.clear();
    EntryGrid* header = host_.CoordinateEntryHeader();
    const CoordinateGridSource* grid = host_.CoordinateEntryGrid();
    if (!header || !grid) return;
    const int n = grid->Rows() - 1;
    if (n < 0 || n > kMaxShots) throw std::length_error("coordinate-entry grid too long");

    const int o = BeginEntryCommit(ws_.coordEntry.klabel, RequestWindow::kVnostock);
    if (o == 0) return;
    header->TakeObjectChanges(ws_.store.object(o));
    const PendingUserInput pending = BeforeUserChange(o);
    std::shared_ptr<const RecordedInput> input = pending ? header->RecordCommit(ws_.store.object(o)) : nullptr;
    WriteCoordinateEntry(ws_, routines_, *header, *grid);
    AfterUserChange(o, pending, std::move(input));
    header->HandedOver(ws_.store.object(o));
    if (ws_.mail.vnostockMnushrani == req::kPlus)
        routines_.SaveCurrentObject(ws_);
    else if (ws_.prompter)
        ws_.prompter->Beep();
    // Tells the window that its grids are current and need no reload.
    ws_.mail.vnostockMnushrani = req::kMinus;
    ws_.SelectObjectRow();
    host_.FocusObjectName();
    host_.Show(RequestWindow::kVnostock);
}

// ---- Accepting and discarding corrections ---------------------------------------------------------

void Dispatcher::CloseCorrectionWindow() {
    ws_.correctionWindowTag = req::kXxx;
    host_.UnloadCorrectionWindow();
    ws_.mail.korekcija = CorrectionWindowState{};
    ws_.correction = CorrectionSelection{};
    ws_.correctionWindowTag.clear();
    ws_.correctionOpen = false;
}

void Dispatcher::ServeAccept(int activationObject) {
    CorrectionBackups& backups = ws_.mail.backups;
    ws_.correctionWindowTag.clear();
    RequestExtendedProfileReload();
    ws_.SetReloadFlags();
    // Each object the correction holds a backup of is marked by the one rule of SettleUnsavedMark (the
    // object the window was opened on, and those it took over); without any backup, the current one.
    bool any = false;
    auto settle = [&](const GeometryBackup& b, bool openedOn) {
        const int o = BackupObject(b, ws_.store);
        if (IsObject(o)) any = SettleUnsavedMark(b, o, CorrectionAnswer::Keep, openedOn, false) || any;
    };
    if (backups.corr.exists()) {
        settle(backups.corr, true);
    } else if (backups.takenOver.empty() && IsObject(activationObject)) {
        SetUnsavedMark(activationObject, true, false);
        any = true;
    }
    for (const GeometryBackup& b : backups.takenOver) settle(b, false);
    // The path box belongs to the current object, whichever objects were marked.
    if (any && IsObject(ws_.store.currentobject)) host_.ShowObjectPath(ws_.store.current().objectpath);
    backups.DeleteAll();
    CloseCorrectionWindow();
    ws_.UpdateStatistics();
}

// The closed object's backups and its undo step went with it. Nothing is restored without the user's
// answer, so what the window corrected in the objects it held before stays in them, and each gets its
// unsaved mark by the rule of keeping for an object taken over, whether or not the window was opened
// on it: marked when a correction changed it (or, saved meanwhile, when it differs from its file), so
// that closing it asks to save. Their backups can no longer be reached and go with the window.
void Dispatcher::HeldObjectClosed() {
    CorrectionBackups& backups = ws_.mail.backups;
    bool any = false;
    auto settle = [&](const GeometryBackup& b) {
        const int o = b.exists() ? BackupObject(b, ws_.store) : 0;
        if (IsObject(o)) any = SettleUnsavedMark(b, o, CorrectionAnswer::Keep, false, false) || any;
    };
    settle(backups.corr);
    for (const GeometryBackup& b : backups.takenOver) settle(b);
    if (any && IsObject(ws_.store.currentobject)) host_.ShowObjectPath(ws_.store.current().objectpath);
    backups.DeleteAll();
    CloseCorrectionWindow();
    ws_.UpdateStatistics();
}

void Dispatcher::ServeDiscard() {
    CorrectionBackups& backups = ws_.mail.backups;
    ws_.correctionWindowTag.clear();
    // Each backup is restored only into the object it was taken from (that loading of it, whatever
    // code it has been given since), and only when its shot count is unchanged; the object need not
    // be the current one. A backup whose object was closed restores nothing, also not into an object
    // opened later under the same code.
    // Saved during the correction, the file holds what that save wrote: an object that differs from
    // it once restored is marked, or closing it would keep the file's data without a word
    // (SettleUnsavedMark).
    // A change the user committed meanwhile from another window has been recorded into the backups
    // as the user's input and is made again: it stays, the shots it added or removed included.
    auto restore = [&](const GeometryBackup& b, bool openedOn) {
        const int o = b.exists() ? BackupObject(b, ws_.store) : 0;
        if (!IsObject(o)) return;
        RestoreBackup(b, o);
        SettleUnsavedMark(b, o, CorrectionAnswer::Discard, openedOn);
    };
    restore(backups.corr, true);
    for (const GeometryBackup& b : backups.takenOver) restore(b, false);
    RequestExtendedProfileReload();
    ws_.SetReloadFlags();
    backups.DeleteAll();
    CloseCorrectionWindow();
    // The statistics panel shows the figures of what is stored now, not the corrected ones.
    ws_.UpdateStatistics();
}

// ---- Misclosure-move requests ---------------------------------------------------------------------

void Dispatcher::ServeMisclosureDialogReturn() {
    Mailboxes& mail = ws_.mail;
    const std::string word = Take(mail.mnudis);
    if (word == req::kOdstranirocneukrepe) mail.dis.groups.clear();
    const PendingUserInput pending = BeforeUserChange(ws_.store.currentobject);
    bool changed = false;
    if (RebuildMeasures(changed)) routines_.ComputeObject(ws_);
    if (changed) {
        AfterUserChange(ws_.store.currentobject, pending, MeasuresInput(ws_.store.current().ukrep));
        MarkUnsaved(ws_.store.currentobject);
    }
    if (ws_.extendedProfileOpen) ws_.extendedProfileTag = req::kNalozidiskrepanco;
    ws_.SetReloadFlags();

    auto unloadAndShow = [&](std::optional<RequestWindow> window) {
        host_.UnloadMisclosureDialog();
        mail.dis = MisclosureDialog{};
        if (window) host_.Show(*window);
    };
    if (word == req::kDisProfil)
        unloadAndShow(RequestWindow::kProfil);
    else if (word == req::kDisIprofil)
        unloadAndShow(RequestWindow::kIprofil);
    else if (word == req::kDisTloris)
        unloadAndShow(RequestWindow::kTloris);
    else if (word == req::kDisMain)
        unloadAndShow(std::nullopt);
    // "odstranirocneukrepe": the dialog stays open with its groups box empty.

    // An open extended profile ends in front, whichever window opened the dialog.
    if (ws_.extendedProfileOpen && ws_.extendedProfileTag == req::kNalozidiskrepanco)
        host_.Show(RequestWindow::kIprofil);
}

// The measures string rebuilt from the dialog; `changed` tells whether it differs from before. A
// changed string is a change of the survey that must reach the file: the caller marks the object
// unsaved once it has recomputed it.
bool Dispatcher::RebuildMeasures(bool& changed) {
    const int c = ws_.store.currentobject;
    const std::string before = IsObject(c) ? ws_.store.object(c).ukrep : std::string();
    if (!RebuildMeasuresFromDialog(ws_)) return false;
    changed = ws_.store.object(c).ukrep != before;
    return true;
}

// ---- Correction steps -----------------------------------------------------------------------------

// A correction that is still open with applied changes (state "ok") is settled before a new one
// takes its backup: unloading the window afresh skips its own question, and the new backup would
// otherwise hold the corrected geometry, so that the changes could neither be discarded nor were
// ever kept. Yes keeps them (the object is marked unsaved), No restores the object from the old
// backup, Cancel opens nothing. Returns false when the new correction is not to be opened.
bool Dispatcher::SettlePendingCorrection() {
    if (!ws_.correctionOpen || ws_.correctionWindowTag != req::kOk || !ws_.prompter) return true;
    const int answer = ws_.prompter->MessageBox("Potrdim spremembe?", kYesNoCancel, "Korekcija");
    if (answer == kAnswerYes) {
        if (ws_.shotEntry.open || ws_.coordEntry.open) {
            ws_.prompter->MessageBox("Najprej prosim zaprite tabelo z vnosom podatkov.", kOkOnly, "Korekcija");
            return false;
        }
        ServeAccept(ws_.store.currentobject);
        return true;
    }
    if (answer == kAnswerNo) {
        ServeDiscard();
        return true;
    }
    return false;
}

bool Dispatcher::CorrectionPendingFor(int o) const {
    if (!ws_.correctionOpen || ws_.correctionWindowTag != req::kOk || !IsObject(o)) return false;
    const SurveyObject& obj = ws_.store.object(o);
    const GeometryBackup* b = WindowBackupOf(ws_.mail.backups, obj);
    // Saved since the backup, the object is marked exactly when it differs from its file, and
    // closing it asks to save it.
    return b && !SavedSince(*b, obj) && !GeometryUnchanged(*b, obj);
}

bool Dispatcher::SettleCorrectionBeforeClosing(const std::vector<int>& objects) {
    if (std::none_of(objects.begin(), objects.end(), [&](int o) { return CorrectionPendingFor(o); }))
        return true;
    return SettlePendingCorrection();
}

void Dispatcher::objcorr_Click() {
    const int c = ws_.store.currentobject;
    if (!IsObject(c)) return;
    if (!SettlePendingCorrection()) return;
    CorrectionBackups& backups = ws_.mail.backups;
    backups.undo.Empty();
    backups.redo.Empty();
    backups.takenOver.clear();
    WriteGeometryBackup(backups.corr, ws_.store.object(c));
    // The correction window is loaded afresh on the current object.
    ws_.mail.korekcija = CorrectionWindowState{};
    ws_.correction = CorrectionSelection{};
    ws_.correctionWindowTag = req::kStart;
    ws_.correctionOpen = true;
    ws_.mail.korekcija.okvir = ws_.store.object(c).objectid;
    ws_.mail.korekcija.okvirLoad = ws_.store.object(c).loadnumber;
    // Set before the window is shown, so that its first activation (which runs inside the show)
    // serves it, as a window activated after this handler would.
    ws_.correctionTag = req::kNalozi;
    host_.ShowCorrectionWindowAfresh();
}

void Dispatcher::ServeCorrectionRequest() {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    ws_.correctionWindowTag.clear();
    const std::string word = Take(kor.toolbar);
    RequestExtendedProfileReload();
    ws_.SetReloadFlags();
    if (word == req::kUndo)
        ServeUndoRedo(true);
    else if (word == req::kRedo)
        ServeUndoRedo(false);
    else if (word == req::kUkrep)
        ServeCorrectionMeasures();
    else
        ServeCorrectionOperation(word);
}

void Dispatcher::ServeCorrectionOperation(const std::string& word) {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    const std::string previousTbok = kor.tbok;
    kor.tbok = req::kPlus;
    const int o = ws_.store.FindObjectByLoadNumber(kor.okvirLoad);
    if (o == 0) {
        // The object being corrected is no longer loaded. The operation was made on its selections,
        // so it is dropped rather than left to run later on whatever object the window takes over.
        if (ws_.prompter)
            ws_.prompter->MessageBox("Objekta, ki ga popravljate, ni ve" + ws_.letters.letterch +
                                         " med odprtimi objekti.",
                                     kOkOnly | kIconExclamation);
    } else {
        ServeOperationOn(o, word, previousTbok);
    }
    ws_.correction.chainpaths.clear();
    ws_.correction.chainOrder.clear();
    host_.Show(RequestWindow::kKorekcija);
}

void Dispatcher::ServeOperationOn(int o, const std::string& word, const std::string& previousTbok) {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    CorrectionBackups& backups = ws_.mail.backups;
    // What a refused or failed operation puts back: the undo backup of the last served operation
    // stays reachable, and the window's state says whether anything has been applied.
    GeometryBackup previousUndo = std::move(backups.undo);
    const int previousUndoImage = kor.tbundoImage, previousRedoImage = kor.tbredoImage;
    auto putBack = [&] {
        backups.undo = std::move(previousUndo);
        kor.tbundoImage = previousUndoImage;
        kor.tbredoImage = previousRedoImage;
        kor.tbok = previousTbok;
        ws_.correctionWindowTag = kor.tbok == req::kPlus ? std::string(req::kOk) : std::string();
    };

    ws_.store.currentobject = o;
    WriteGeometryBackup(backups.undo, ws_.store.object(o));
    kor.tbundoImage = kImageUndoOn;
    kor.tbredoImage = kImageRedoOff;
    bool applied = false;
    try {
        applied = engine_ && engine_->ApplyCorrection(ws_, word);
    } catch (...) {
        // A half-corrected object is never left behind: it goes back to the state just before.
        RestoreBackup(backups.undo, o);
        putBack();
        ReportFailure();
        return;
    }
    if (!applied) {
        putBack();
        return;
    }
    ws_.correctionWindowTag = req::kOk;
    ws_.correctionTag = req::kNalozi;
    SettleStep(o);
}

void Dispatcher::ServeUndoRedo(bool undo) {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    CorrectionBackups& backups = ws_.mail.backups;
    // The step is taken back or made again in the object its backup was taken from, whichever object
    // the window holds now: the user may have made another object current since (by its row in the
    // main window, by a commit of an entry window), which the window then took over.
    const GeometryBackup& step = undo ? backups.undo : backups.redo;
    const int o = BackupObject(step, ws_.store);
    if (IsObject(o) && BackupMatches(step, ws_.store.object(o))) {
        SurveyObject& obj = ws_.store.object(o);
        if (undo) {
            WriteGeometryBackup(backups.redo, obj);
            // Making the user's inputs again changes more than the geometry (the flips the
            // extended profile derives, the shots a commit writes): the redo brings back the
            // object whole.
            if (!backups.undo.inputs.empty()) backups.redo.base = std::make_shared<const SurveyObject>(obj);
        }
        RestoreBackup(step, o);
        kor.tbundoImage = undo ? kImageUndoOff : kImageUndoOn;
        kor.tbredoImage = undo ? kImageRedoOn : kImageRedoOff;
        ws_.correctionTag = req::kNalozi;
        SettleStep(o);
    } else {
        // Nothing is taken back or made again, and the window does not show it as done nor offer the
        // step again. A step that exists but fits its object no longer (its shots were changed in a way
        // no backup records) is refused with a word.
        if (undo)
            kor.tbundoImage = kImageUndoOff;
        else
            kor.tbredoImage = kImageRedoOff;
        if (step.exists() && !step.vizure->empty() && ws_.prompter)
            ws_.prompter->MessageBox("Popravka ni mogo" + ws_.letters.letterch + "e " +
                                         (undo ? "razveljaviti" : "ponoviti") +
                                         ", ker je bil objekt medtem drugje spremenjen.",
                                     kOkOnly | kIconExclamation, "Korekcija");
    }
    ws_.correctionWindowTag = req::kOk;
    host_.Show(RequestWindow::kKorekcija);
}

void Dispatcher::ServeCorrectionMeasures() {
    Mailboxes& mail = ws_.mail;
    if (mail.mnudis == req::kOdstranirocneukrepe) {
        mail.dis.groups.clear();
        mail.mnudis.clear();
    }
    // Inside a correction the move is kept or discarded with the rest: keeping marks the object.
    bool changed = false;
    const bool rebuilt = RebuildMeasures(changed);
    host_.UnloadMisclosureDialog();
    mail.dis = MisclosureDialog{};
    if (rebuilt) {
        routines_.ComputeObject(ws_);
        ws_.correctionTag = req::kNalozi;
        SettleStep(ws_.store.currentobject);
    }
    // A move made after an Undo is a new step: the redo, taken before the move, would bring back the
    // object without it, so it is offered no longer.
    CorrectionWindowState& kor = mail.korekcija;
    if (changed && kor.tbredoImage == kImageRedoOn) {
        mail.backups.redo.Empty();
        kor.tbredoImage = kImageRedoOff;
    }
    ws_.correctionWindowTag = req::kOk;
    host_.Show(RequestWindow::kKorekcija);
    ws_.SetReloadFlags();
}

// ---- Exports --------------------------------------------------------------------------------------

void Dispatcher::ServeExport() {
    Mailboxes& mail = ws_.mail;
    mail.objexp.clear();
    for (std::string_view kind : req::kExportKinds) {
        if (mail.izvozi == kind) {
            host_.RunExporter(kind);
            // The second run closes the dialog: no later kind matches and the next export starts
            // with an empty dialog.
            mail.izvozi.clear();
            break;
        }
    }
    if (mail.izvozi == req::kXxx) {
        mail.izvozi.clear();
        host_.UnloadExportDialog();
        mail.objexp.clear();
    }
}

} // namespace vl
