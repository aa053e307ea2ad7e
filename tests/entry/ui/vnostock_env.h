#pragma once
// A small program around the coordinate-entry window for its tests: the shot window's test program
// (workspace with scripted services, the real dispatcher, a stand-in main window) with a request host
// that hands the dispatcher this window's grids.

#include "core/compute/coordinate_grid.h"
#include "entry/ui/vnostock.h"
#include "vnos_env.h"

namespace vl::test {

class CoordRequestHost : public RequestHost {
  public:
    QPointer<Vnostock> vnostock;
    int shown = 0;
    void Show(RequestWindow w) override {
        if (w == RequestWindow::kVnostock && vnostock) {
            ++shown;
            WindowHost::show(vnostock);
        }
    }
    const EntryGrid* CoordinateEntryHeader() override {
        return vnostock ? static_cast<const EntryGrid*>(vnostock.data()) : nullptr;
    }
    const CoordinateGridSource* CoordinateEntryGrid() override {
        return vnostock ? static_cast<const CoordinateGridSource*>(vnostock.data()) : nullptr;
    }
};

struct CoordEnv {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    MemoryClipboard clipboard;
    ProgramSurveyRoutines routines;
    CoordRequestHost host;
    Dispatcher dispatcher{ws, host, routines};
    StandInMain main{dispatcher};
    QTemporaryDir dir;

    CoordEnv() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        ws.clipboard = &clipboard;
        main.resize(200, 100);
    }
    ~CoordEnv() {
        if (host.vnostock) {
            host.vnostock->zakljucivnosTag.clear();
            delete host.vnostock.data();
        }
    }

    int Open(const QString& source, const QString& name = QStringLiteral("jama.kvx")) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path)) return 0;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ObjOpen(ws, path.toStdString());
        return ws.store.currentobject;
    }
    static QString Sample() { return QStringLiteral(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx"); }

    // What the main window's "Urejanje koordinat" does: create the window, ask it to load, show it.
    Vnostock* OpenCoordinates() {
        if (!host.vnostock) host.vnostock = new Vnostock(ws);
        const SurveyObject& o = ws.store.current();
        host.vnostock->Tag = "main";
        ws.coordEntry.klabel = o.objectid;
        host.vnostock->setWindowTitle(
            QStringLiteral("Votlinarji - Urejanje kartezijskih koordinat (%1)").arg(QString::fromStdString(o.objectid)));
        WindowHost::show(host.vnostock);
        (void)QTest::qWaitForWindowActive(host.vnostock);
        return host.vnostock;
    }
};

} // namespace vl::test
