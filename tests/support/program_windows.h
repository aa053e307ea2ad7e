// The program as main() puts it together for the window tests: one workspace with scripted dialogs and
// settings, the main window, both entry windows and the three views registered with the hosts main()
// gives them (a follower can be loaded hidden). Tests that drive windows together build on this, so a
// seam between windows is tested the way the program joins it.
#pragma once

#include <QAction>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

namespace vl::testing {

class EntryHost : public VnosHost {
  public:
    explicit EntryHost(Main& main) : main_(main) {}
    bool ShowWindow(const std::string& name) override { return main_.ShowWindow(name); }
    bool HasWindow(const std::string& name) override { return name == "main" || main_.HasWindow(name); }

  private:
    Main& main_;
};

struct ProgramWindows {
    QTemporaryDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    std::unique_ptr<Main> main;
    std::unique_ptr<EntryHost> entryHost;

    explicit ProgramWindows(bool diacritics = true) {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        settings.Set("sistem", "sumniki", diacritics ? "true" : "false");
        RunStartUp(ws, dir.path().toStdString(), "");
        main = std::make_unique<Main>(ws);
        entryHost = std::make_unique<EntryHost>(*main);
        EntryHost* eh = entryHost.get();
        main->RegisterEntryWindow(
            "vnos", [this, eh](Main&) -> QWidget* { return new Vnos(ws, eh); },
            [](QWidget* w) {
                if (auto* v = dynamic_cast<Vnos*>(w)) v->Tag = "main";
            });
        main->RegisterEntryWindow(
            "vnostock", [this, eh](Main&) -> QWidget* { return new Vnostock(ws, eh); },
            [](QWidget* w) {
                if (auto* v = dynamic_cast<Vnostock*>(w)) v->Tag = "main";
            });
        auto viewHost = [](Main& m) {
            TlorisHost host;
            host.show = [&m](const std::string& name) { return m.ShowWindow(name); };
            host.has = [&m](const std::string& name) { return name == "main" || m.HasWindow(name); };
            host.load = [&m](const std::string& name) { return m.LoadWindow(name); };
            return host;
        };
        main->RegisterWindow("tloris", [this, viewHost](Main& m) -> QWidget* { return new Tloris(ws, nullptr, viewHost(m)); });
        main->RegisterWindow("profil", [this, viewHost](Main& m) -> QWidget* { return new Profil(ws, nullptr, viewHost(m)); });
        main->RegisterWindow("iprofil", [this, viewHost](Main& m) -> QWidget* { return new Iprofil(ws, nullptr, viewHost(m)); });
        WindowHost::show(main.get());
    }
    ~ProgramWindows() {
        // An entry window still waiting on a commit would ask the main window to serve it while closing.
        if (auto* v = dynamic_cast<Vnos*>(main->Window("vnos"))) v->zakljucivnosTag.clear();
        if (auto* v = dynamic_cast<Vnostock*>(main->Window("vnostock"))) v->zakljucivnosTag.clear();
        for (const char* n : {"tloris", "profil", "iprofil", "vnos", "vnostock"})
            if (QWidget* w = main->Window(n)) delete w;
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The sample survey, copied into the test's folder and opened through the open dialog.
    void OpenSample() {
        const std::string path = dir.filePath(QStringLiteral("sample.kvx")).toStdString();
        std::filesystem::copy_file(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx", path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        FileDialogResult r;
        r.paths = {path};
        dialogs.results.push_back(r);
        main->Item("objopen")->trigger();
    }
    template <class W>
    W* Show(const char* name) {
        main->ShowWindow(name);
        return qobject_cast<W*>(main->Window(name));
    }
};

} // namespace vl::testing
