/*
 * Lets a test run the real Dispatcher against in-memory collaborators and compare what happened
 * with an expected list of strings. A Bench owns the log, the workspace and the fakes. A test adds
 * objects, sets request fields in the workspace, calls Activate and then reads the log and the
 * objects. The host and hooks just record, while FakeRoutines and FakeEngine also change the
 * survey, so that a call leaves a trace in the data. Messages to the user are kept apart from the
 * log, in the scripted prompter.
 */
#pragma once
// Recording stand-ins for the dispatcher's collaborators: every call is written to one shared log,
// so that tests can check what ran and in which order.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/compute/coordinate_grid.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/entry_grid.h"
#include "platform/scripted.h"

namespace vl::testing {

using Log = std::vector<std::string>;

// These words end up in log entries such as "show:tloris", which the tests compare literally, so
// changing one here changes what the tests must expect.
inline std::string Name(RequestWindow w) {
    switch (w) {
    case RequestWindow::kTloris:
        return "tloris";
    case RequestWindow::kProfil:
        return "profil";
    case RequestWindow::kIprofil:
        return "iprofil";
    case RequestWindow::kVnos:
        return "vnos";
    case RequestWindow::kVnostock:
        return "vnostock";
    case RequestWindow::kKorekcija:
        return "korekcija";
    }
    // Reached when the value matches none of the cases; the log then shows "show:?" instead of the
    // function ending without a return value.
    return "?";
}

// An entry window's header and grid as plain tables.
class TableGrid : public EntryGrid {
  public:
    // A field that a test leaves out of the map reads as an empty string.
    std::map<EntryHeaderField, std::string> header;
    std::vector<std::vector<std::string>> rows; // rows[r-1][k-1]
    std::string HeaderField(EntryHeaderField f) const override {
        auto it = header.find(f);
        return it == header.end() ? std::string() : it->second;
    }
    int DataRowCount() const override { return static_cast<int>(rows.size()); }
    // Both indexes count from 1, so Field(2, 3) reads rows[1][2]. A row outside the table throws
    // std::out_of_range from at(), row 0 included, because -1 wraps to a huge index. A column past
    // the end of a short row gives an empty string, so tests may leave out trailing fields.
    std::string Field(int row, int k) const override {
        const auto& r = rows.at(static_cast<std::size_t>(row - 1));
        return static_cast<std::size_t>(k - 1) < r.size() ? r[static_cast<std::size_t>(k - 1)]
                                                          : std::string();
    }
};

// Columns map to their own field number, plain cells are blank and coordinates read "0", so a test
// has just the row count to set.
class TableCoordinateGrid : public CoordinateGridSource {
  public:
    int rows = 1;
    int Rows() const override { return rows; }
    int Column(int field) const override { return field; }
    std::string Cell(int, int) const override { return {}; }
    std::string CoordinateCell(int, int) const override { return "0"; }
};

class RecordingHost : public RequestHost {
  public:
    explicit RecordingHost(Log& log) : log_(log) {}
    // The host does not own these three. Each stays null until a test points it at a grid, which
    // must outlive the dispatcher calls that read it. The getters that hand them out write nothing
    // to the log.
    EntryGrid* shotGrid = nullptr;
    EntryGrid* coordHeader = nullptr;
    const CoordinateGridSource* coordGrid = nullptr;

    void Show(RequestWindow w) override { log_.push_back("show:" + Name(w)); }
    void ShowCorrectionWindowAfresh() override { log_.push_back("korekcija:afresh"); }
    void UnloadCorrectionWindow() override { log_.push_back("unload:korekcija"); }
    void UnloadMisclosureDialog() override { log_.push_back("unload:dis"); }
    void UnloadExportDialog() override { log_.push_back("unload:izvozi"); }
    void RunExporter(std::string_view kind) override { log_.push_back("export:" + std::string(kind)); }
    void ShowObjectPath(const std::string& path) override { log_.push_back("path:" + path); }
    void FocusObjectName() override { log_.push_back("focus"); }
    EntryGrid* ShotEntryGrid() override { return shotGrid; }
    EntryGrid* CoordinateEntryHeader() override { return coordHeader; }
    const CoordinateGridSource* CoordinateEntryGrid() override { return coordGrid; }

  private:
    Log& log_;
};

class RecordingHooks : public MainWindowHooks {
  public:
    explicit RecordingHooks(Log& log) : log_(log) {}
    void SelectObjectRow() override { log_.push_back("select"); }
    void ApplyConfirmedSettings() override { log_.push_back("settings"); }

  private:
    Log& log_;
};

// Survey routines that record their calls. ComputeObject stamps `glomax` with a count of
// computations so that tests can see which object was computed.
class FakeRoutines : public SurveyRoutines {
  public:
    explicit FakeRoutines(Log& log) : log_(log) {}
    // Matched from the start of the entry, so "compute" hits every object and "compute:1" also
    // hits "compute:12". Empty means that nothing throws.
    std::string throwOn; // a log entry prefix whose call throws
    // Numbers the ids made by NewObject: 0 gives "NEWAA" and 27 gives "NEWBB".
    int nextId = 0;

    // Recording comes first here and in the other routines, so a fault set by throwOn leaves the
    // survey as it was before the call.
    void ComputeObject(Workspace& ws) override {
        Record("compute:" + std::to_string(ws.store.currentobject));
        ws.store.current().glomax += 1;
    }
    void ParseSwitchText(Workspace& ws, int shot, const std::string& text) override {
        Record("switch:" + std::to_string(shot) + ":" + text);
        ws.store.current().shot(shot).shotswitches = "parsed:" + text;
    }
    void CompileRoomList(Workspace& ws) override {
        Record("rooms:" + std::to_string(ws.store.currentobject));
        ws.store.current().roomrecord = "compiled:" + ws.store.current().roomlist;
    }
    void ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource&) override {
        Record("coordgrid:" + std::to_string(ws.store.currentobject));
    }
    // Changes shot 1 of the object passed in, which need not be the current one.
    void ComputePassageWallPoints(Workspace& ws, int object) override {
        Record("walls:" + std::to_string(object));
        ws.store.object(object).shot(1).wallax1 += 1;
    }
    // At kMaxObjects it shows a message and returns false with the store unchanged, though "new"
    // is already in the log. Otherwise the added object becomes the current one.
    bool NewObject(Workspace& ws) override {
        Record("new");
        if (ws.store.objectcount() >= kMaxObjects) {
            ws.prompter->MessageBox("limit", kOkOnly, "");
            return false;
        }
        const int i = ws.store.objectcount() + 1;
        // The count must grow before object(i) is used; the shot capacity is passed on as it is.
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), i, "Preserve");
        ws.store.object(i).objectid = "NEW" + std::string(1, static_cast<char>('A' + nextId / 26)) +
                                      std::string(1, static_cast<char>('A' + nextId % 26));
        ++nextId;
        ws.store.object(i).objectname = "Objekt" + std::to_string(i);
        ws.store.currentobject = i;
        return true;
    }
    // Writes no file. It just strips one leading '*' from the path, turning "*C:/jame/A.kvx" into
    // "C:/jame/A.kvx".
    void SaveCurrentObject(Workspace& ws) override {
        Record("save:" + std::to_string(ws.store.currentobject));
        std::string& p = ws.store.current().objectpath;
        if (!p.empty() && p[0] == '*') p.erase(0, 1);
    }
    void OpenFile(Workspace&, const std::string& path) override { Record("open:" + path); }

  private:
    void Record(const std::string& entry) {
        // Logged before the throw, so a failing call still appears in the log.
        log_.push_back(entry);
        if (!throwOn.empty() && entry.rfind(throwOn, 0) == 0) throw std::runtime_error("fault in " + entry);
    }
    Log& log_;
};

// A correction engine that moves every station of the current object by a known amount and rewrites
// the measured texts, so that restores can be checked.
class FakeEngine : public CorrectionEngine {
  public:
    explicit FakeEngine(Log& log) : log_(log) {}
    bool ApplyCorrection(Workspace& ws, const std::string& operation) override {
        log_.push_back("apply:" + operation + ":" + std::to_string(ws.store.currentobject));
        SurveyObject& o = ws.store.current();
        // Raised before use, so the first run works with 1 and writes "c1.1" as the length of shot
        // 1. The second run adds 0.2 to endx1, which makes 0.3 in total, so a test can tell one
        // correction from two.
        ++applied;
        for (int k = 1; k <= o.shotcount(); ++k) {
            Shot& s = o.shot(k);
            s.endx1 += 0.1 * applied;
            // The shift is tiny on purpose of the check: a restore that is merely close passes a
            // loose comparison but fails an exact one.
            s.endy1 -= 1e-9 * applied;
            s.endz2 = s.endz2 * 1.000000001 + applied;
            s.shotlength = "c" + std::to_string(applied) + "." + std::to_string(k);
            s.shotazimuth = "az" + std::to_string(applied);
            s.shotinclination = "-" + std::to_string(applied);
        }
        return true;
    }
    int applied = 0;

  private:
    Log& log_;
};

// A workspace with services wired to one log.
struct Bench {
    // Declared before the fakes because they keep a reference to it. Members are built in the
    // order written, so the dispatcher comes last, after what it is given.
    Log log;
    Workspace ws;
    ScriptedPrompter prompter;
    RecordingHost host{log};
    RecordingHooks hooks{log};
    FakeRoutines routines{log};
    FakeEngine engine{log};
    Dispatcher dispatcher{ws, host, routines, &engine};

    Bench() {
        // Both pointers lead into this Bench, so it has to stay where it was built.
        ws.prompter = &prompter;
        ws.hooks = &hooks;
    }

    // Appends an object with `shots` shots whose geometry depends on the object and shot index.
    int AddObject(const std::string& id, int shots, const std::string& path = "C:/jame/") {
        // Objects are numbered from 1, so the new index is the old count plus one; it is also the
        // return value.
        const int i = ws.store.objectcount() + 1;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), i, "Preserve");
        SurveyObject& o = ws.store.object(i);
        o.objectid = id;
        o.objectname = "Jama " + id;
        // An empty path stays empty; otherwise the id names the file, as in "C:/jame/AAAAA.kvx".
        o.objectpath = path.empty() ? path : path + id + ".kvx";
        o.roomlist = "dvorana " + id;
        o.SetShotCount(shots);
        for (int k = 1; k <= shots; ++k) {
            Shot& s = o.shot(k);
            // The shots form one chain: in object "A", shot 1 runs from A0 to A1 and shot 2 from
            // A1 to A2.
            s.shotfrom = id + std::to_string(k - 1);
            s.shotto = id + std::to_string(k);
            s.shotlength = std::to_string(k) + ".25";
            // Depends on shot and object alike: shot 2 of object 1 gets "21" and shot 2 of object
            // 2 gets "22".
            s.shotazimuth = std::to_string(10 * k + i);
            s.shotinclination = "-" + std::to_string(k);
            // Values that do not survive a 15-digit round trip.
            s.endx1 = 0.1 + 0.2 * k + i;
            s.endy1 = -1.0 / 3.0 * k;
            s.endz1 = 1e-300 * k;
            s.endx2 = 123456.78901234567 + k;
            s.endy2 = -0.000012345678901234567 * k;
            s.endz2 = 2.0 / 7.0 + i;
        }
        // The first object added becomes current; later ones leave the choice alone.
        if (ws.store.currentobject == 0) ws.store.currentobject = i;
        return i;
    }

    void Activate() {
        // Cleared first, so the log holds the entries of this one activation.
        log.clear();
        dispatcher.Form_Activate();
    }
    int Messages() const { return static_cast<int>(prompter.shown.size()); }
};

} // namespace vl::testing
