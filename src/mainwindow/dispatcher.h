#pragma once
// The main window's activation handler: the one place where the requests of the other windows are
// served. Every time the main window becomes active, Form_Activate tests the mailboxes of
// Workspace::mail in a fixed order, serves what it finds and ends in one common exit that resets the
// busy pointer and opens a file named on the command line.
//
// Order of the tests:
//   1. plan "rocniukrep" (served, ends the activation); plan "ajmokorekcijo" (opens the correction, goes on);
//   2. the same for the profile;
//   3. extended profile "ajmokorekcijo" (goes on);
//   4. unless an answered export waits, the first of: shot-entry commit, coordinate-entry commit,
//      "ok+", "ok-", the misclosure-dialog return (or else the extended profile's manual move followed
//      by confirmed program settings), a correction request;
//   5. an answered export: the exporter's second run, or the unload of a cancelled dialog;
//   6. the common exit.
//
// Core code: windows that the requests show or unload, and the services that belong to other windows,
// are reached through RequestHost; the survey routines through SurveyRoutines; the correction
// operations through CorrectionEngine.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/entry_grid.h"
#include "state/geometry_backup.h"

namespace vl {

struct Workspace;
struct SurveyObject;
struct ViewRequests;
class CoordinateGridSource;

enum class RequestWindow { kTloris, kProfil, kIprofil, kVnos, kVnostock, kKorekcija };

// What the main window's Qt side does for the dispatcher. Every default does nothing, so the
// dispatcher runs headless.
class RequestHost {
  public:
    virtual ~RequestHost() = default;
    // Shows a window (and runs its activation handler).
    virtual void Show(RequestWindow) {}
    // `main.objcorr Click` after the backup: unloads the correction window and shows it afresh.
    virtual void ShowCorrectionWindowAfresh() {}
    // The correction window's Tag is "xxx": it closes without asking.
    virtual void UnloadCorrectionWindow() {}
    virtual void UnloadMisclosureDialog() {}
    virtual void UnloadExportDialog() {}
    // The second run of the exporter of `kind` ("compass", "onstation", "shapefile", "autocad",
    // "svg", "vrml"): reads the chosen options, closes the export dialog and writes the file.
    virtual void RunExporter(std::string_view /*kind*/) {}
    // The main window's path box `dato` shows `path`.
    virtual void ShowObjectPath(const std::string& /*path*/) {}
    // Gives the focus to the name box of the current object's row.
    virtual void FocusObjectName() {}
    // The grids of the open entry windows; null when the window is not open. The coordinate-entry
    // window answers for its header boxes through EntryGrid and for its connections and end
    // coordinates through CoordinateGridSource.
    virtual EntryGrid* ShotEntryGrid() { return nullptr; }
    virtual EntryGrid* CoordinateEntryHeader() { return nullptr; }
    virtual const CoordinateGridSource* CoordinateEntryGrid() { return nullptr; }
};

// The survey routines that the requests run, all on `ws.store.currentobject` unless an object is named.
class SurveyRoutines {
  public:
    virtual ~SurveyRoutines() = default;
    virtual void ComputeObject(Workspace& ws) = 0;
    virtual void ParseSwitchText(Workspace& ws, int shot, const std::string& text) = 0;
    virtual void CompileRoomList(Workspace& ws) = 0;
    // Copies the coordinate-entry grids into the current object and computes it.
    virtual void ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource& grid) = 0;
    virtual void ComputePassageWallPoints(Workspace& ws, int object) = 0;
    // The command "Nov": adds an object row and makes it current. With 255 objects loaded it shows
    // the limit message, adds nothing and returns false.
    virtual bool NewObject(Workspace& ws) = 0;
    // The command "Shrani" on the current object.
    virtual void SaveCurrentObject(Workspace& ws) = 0;
    // Opens a project file into a new object row, without a dialog.
    virtual void OpenFile(Workspace& ws, const std::string& path) = 0;
};

// The loop-correction engine: runs the operation `operation` (a word of req::kCorrectionOperations)
// on the current object. Returns false when it changed nothing (the correction was refused with a
// message, or the word is none of its operations); may throw on a fault, after which the dispatcher
// restores the object from the backup it took just before.
class CorrectionEngine {
  public:
    virtual ~CorrectionEngine() = default;
    virtual bool ApplyCorrection(Workspace& ws, const std::string& operation) = 0;
};

class Dispatcher {
  public:
    // `engine` may be null until the correction engine exists: operations then apply nothing.
    Dispatcher(Workspace& ws, RequestHost& host, SurveyRoutines& routines,
               CorrectionEngine* engine = nullptr);

    // `main Form_Activate`: serves what waits in the mailboxes.
    void Form_Activate();

    // `main.objcorr Click`: opens the loop correction on the current object (backup "corr" taken,
    // "undo" and "redo" emptied, correction window shown afresh).
    void objcorr_Click();

    // "Zapri objekt" has closed the object the correction window held, and other objects stay
    // loaded: the window unloads without a question (see the definition for what the other objects
    // it corrected keep).
    void HeldObjectClosed();

    // True when closing object `o` would drop work of the correction window that the user has
    // neither confirmed nor saved: a correction applied and not yet answered ("ok") changed the
    // object from the state the window backed up, and the object has not been written since.
    bool CorrectionPendingFor(int o) const;
    // Before an object or the program closes with such work: the correction window's own closing
    // question ("Potrdim spremembe?"). Yes keeps every correction, No takes them back, either way the
    // window unloads; false (Cancel, or Yes refused while an entry window is open) closes nothing.
    // True without a question when nothing of `objects` is pending.
    bool SettleCorrectionBeforeClosing(const std::vector<int>& objects);

  private:
    // Serves one request; true when it was an entry window's commit (which shows that window again).
    bool Serve(int activationObject);
    // The open entry windows take what their objects now hold: whatever a served request changed (a
    // correction, its Undo, "Ne", a misclosure move) an open entry window shows at once, as a window
    // opened afresh would, not once the user enters it again.
    void EntryWindowsFollow();
    bool ServeViewRequest(ViewRequests& view, RequestWindow window);
    void ServeViewManualMove(ViewRequests& view, RequestWindow window);
    void ServeExtendedManualMove();
    void ServeShotEntryCommit();
    void ServeCoordinateEntryCommit();
    // Finds the object an entry window edits by its code, or creates one; 0 when none can be made.
    int FindOrCreateEntryObject(std::string& klabel);
    int BeginEntryCommit(std::string& klabel, RequestWindow window);
    void ServeAccept(int activationObject);
    void ServeDiscard();
    bool SettlePendingCorrection();
    void ServeMisclosureDialogReturn();
    void ServeCorrectionRequest();
    void ServeCorrectionOperation(const std::string& word);
    void ServeOperationOn(int object, const std::string& word, const std::string& previousTbok);
    void ServeUndoRedo(bool undo);
    void ServeCorrectionMeasures();
    bool RebuildMeasures(bool& changed);
    void ServeExport();
    void CommonExit();
    void CloseCorrectionWindow();
    void ReportFailure();

    // A change the user makes to an object outside the corrections (an entry window's commit, a
    // misclosure move made in another window) is recorded into the correction backups of the object as
    // the user's input, so that their undo, redo and discarding take back the corrections only and make
    // the input again. BeforeUserChange readies the backups of the object (none when no backup belongs
    // to it); AfterUserChange records the input once the change is made.
    PendingUserInput BeforeUserChange(int object) const;
    void AfterUserChange(int object, const PendingUserInput& pending, std::shared_ptr<const RecordedInput> input);
    // Restores backup `b` into object `o` (BackupMatches) with the inputs recorded since (the object
    // computed), or with the walls of its geometry. False when it restores nothing.
    bool RestoreBackup(const GeometryBackup& b, int o);

    void RequestExtendedProfileReload();
    void MarkUnsaved(int object);
    // Puts the unsaved mark on `object` or takes it away; the path box shows it when `showPath`.
    void SetUnsavedMark(int object, bool marked, bool showPath);
    // The one rule of the unsaved mark of object `o` while the correction holds `b` of it (its
    // WindowBackupOf), after a step of the window or the answer to its closing question: marked where
    // NeedsUnsavedMark says; saved during the correction and holding again byte for byte what its file
    // holds (a step taken back after the save and made again), it has nothing to lose and the mark goes.
    // True when it marked the object or took the mark away.
    bool SettleUnsavedMark(const GeometryBackup& b, int o, CorrectionAnswer answer, bool openedOn,
                           bool showPath = true);
    // The same after a correction, an Undo or a Redo of object `o`, the window staying open.
    void SettleStep(int o);
    // Computes `object` (a manual move made in a view, whichever object is current) and leaves the
    // main window showing the current object.
    void ComputeOtherObject(int object);
    bool IsObject(int i) const;

    Workspace& ws_;
    RequestHost& host_;
    SurveyRoutines& routines_;
    CorrectionEngine* engine_;
};

// Rebuilds the measures string of the current object from the misclosure-move dialog: the group
// lines first (trimmed, empty ones dropped, joined without separator), then "_" + station + "\" +
// flag + "\" + target for each row; a target equal to its own station is emptied, in the dialog too.
// Does nothing and returns false when the dialog is not open or there is no current object.
bool RebuildMeasuresFromDialog(Workspace& ws);

} // namespace vl
