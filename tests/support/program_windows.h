// The program as main() puts it together, for the window tests: one workspace with scripted dialogs and
// settings, and every window registered with the hosts main() gives them (vl::ProgramWiring, the code main()
// runs). Tests that drive windows together build on this, so a seam between windows is tested the way
// the program joins it.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/ui/main.h"
#include "mainwindow/ui/program_wiring.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "services/ui/nasta.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

namespace vl::testing {

// "Nastavitve" -> "Nastavitve programa" in the main window `m`, the letter switch set to `diacritics`,
// OK.
inline void ConfirmLetters(Main& m, bool diacritics) {
    m.Item("mnunasta")->trigger();
    Nasta* nasta = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<Nasta*>(w); n && n->isVisible()) nasta = n;
    QVERIFY(nasta);
    nasta->Check1->setChecked(diacritics);
    QTest::mouseClick(nasta->Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct ProgramWindows {
    QTemporaryDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    std::unique_ptr<ProgramWiring> program;
    Main* main = nullptr;

    explicit ProgramWindows(bool diacritics = true) {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        settings.Set("sistem", "sumniki", diacritics ? "true" : "false");
        RunStartUp(ws, dir.path().toStdString(), "");
        // The windows and their hosts are joined by the code main() runs.
        program = std::make_unique<ProgramWiring>(ws);
        main = &program->main();
        program->Start();
    }
    ~ProgramWindows() {
        // The windows the program has let go (deleted later) go before the workspace they use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program->DeleteLoadedWindows();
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
    // F5 in the main window: the coordinate window, made active so that the focus moves as the user
    // moves it (null when it does not open or is not made active).
    Vnostock* OpenCoordinatesActive() {
        main->Item("mnutocke")->trigger();
        auto* v = qobject_cast<Vnostock*>(main->Window("vnostock"));
        if (!v) return nullptr;
        v->activateWindow();
        return QTest::qWaitForWindowActive(v) ? v : nullptr;
    }
    template <class W>
    W* Show(const char* name) {
        main->ShowWindow(name);
        return qobject_cast<W*>(main->Window(name));
    }
};

} // namespace vl::testing
