#pragma once
// A small program around the shot-entry window for its tests: a workspace with scripted services,
// the real dispatcher and survey routines, and a stand-in main window named "main" whose activation
// runs the dispatcher, as the program's main window does.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QtTest>
#include <memory>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/survey_routines.h"
#include "platform/clipboard.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

namespace vl::test {

// Types text by keys; characters beyond ASCII (č, š, ž...) go as key events carrying their text.
inline void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

class StandInMain : public QWidget, public ActivatedWindow {
  public:
    explicit StandInMain(Dispatcher& d) : dispatcher(d) { setObjectName(QStringLiteral("main")); }
    void Form_Activate() override {
        ++activations;
        dispatcher.Form_Activate();
    }
    Dispatcher& dispatcher;
    int activations = 0;
};

class TestRequestHost : public RequestHost {
  public:
    QPointer<Vnos> vnos;
    // As the program's main window: the entry window, or the view that sent the request, shown again.
    void Show(RequestWindow w) override {
        if (w == RequestWindow::kVnos && vnos) WindowHost::show(vnos);
        const char* view = w == RequestWindow::kTloris   ? "tloris"
                           : w == RequestWindow::kProfil ? "profil"
                                                         : nullptr;
        if (!view) return;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(view) && top->isVisible()) WindowHost::show(top);
    }
    EntryGrid* ShotEntryGrid() override {
        return vnos ? static_cast<EntryGrid*>(vnos.data()) : nullptr;
    }
};

// The program around an entry window: `Host` hands the dispatcher the window's grids.
template <class Host>
struct EntryEnvBase {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    MemoryClipboard clipboard;
    ProgramSurveyRoutines routines;
    Host host;
    Dispatcher dispatcher{ws, host, routines};
    StandInMain main{dispatcher};
    QTemporaryDir dir;

    EntryEnvBase() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        ws.clipboard = &clipboard;
        main.resize(200, 100);
    }

    // Copies a survey file into the temporary folder and opens it; returns its object index.
    int Open(const QString& source, const QString& name = QStringLiteral("jama.kvx")) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path)) return 0;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ObjOpen(ws, path.toStdString());
        return ws.store.currentobject;
    }
    static QString Sample() { return QStringLiteral(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx"); }

    // What the main window's entry commands do: create the window (once), ask it to load the
    // current object, give it the object's code and caption, and show it.
    template <class Window>
    Window* OpenWindow(QPointer<Window>& window, EntryWindowState& state, const char* caption) {
        if (!window) window = new Window(ws);
        const SurveyObject& o = ws.store.current();
        window->Tag = "main";
        state.klabel = o.objectid;
        window->setWindowTitle(QString::fromUtf8(caption) + QString::fromStdString(o.objectid) + QStringLiteral(")"));
        WindowHost::show(window);
        (void)QTest::qWaitForWindowActive(window);
        return window;
    }
    // Deletes the window without its closing question.
    template <class Window>
    static void Discard(QPointer<Window>& window) {
        if (!window) return;
        window->zakljucivnosTag.clear();
        delete window.data();
    }
};

struct EntryEnv : EntryEnvBase<TestRequestHost> {
    ~EntryEnv() { Discard(host.vnos); }
    Vnos* OpenEntry() { return OpenWindow(host.vnos, ws.shotEntry, "Votlinarji - Urejanje vizur ("); }
};

} // namespace vl::test
