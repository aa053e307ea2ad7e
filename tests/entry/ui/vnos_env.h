#pragma once
// A small program around the shot-entry window for its tests: a workspace with scripted services,
// the real dispatcher and survey routines, and a stand-in main window named "main" whose activation
// runs the dispatcher, as the program's main window does.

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
    void Show(RequestWindow w) override {
        if (w == RequestWindow::kVnos && vnos) WindowHost::show(vnos);
    }
    const EntryGrid* ShotEntryGrid() override {
        return vnos ? static_cast<const EntryGrid*>(vnos.data()) : nullptr;
    }
};

struct EntryEnv {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    MemoryClipboard clipboard;
    ProgramSurveyRoutines routines;
    TestRequestHost host;
    Dispatcher dispatcher{ws, host, routines};
    StandInMain main{dispatcher};
    QTemporaryDir dir;

    EntryEnv() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        ws.clipboard = &clipboard;
        main.resize(200, 100);
    }
    ~EntryEnv() {
        if (host.vnos) {
            host.vnos->zakljucivnosTag.clear();
            delete host.vnos.data();
        }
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

    // What the main window's "Urejanje vizur" does: create the window, ask it to load, show it.
    Vnos* OpenEntry() {
        if (!host.vnos) host.vnos = new Vnos(ws);
        const SurveyObject& o = ws.store.current();
        host.vnos->Tag = "main";
        ws.shotEntry.klabel = o.objectid;
        host.vnos->setWindowTitle(
            QStringLiteral("Votlinarji - Urejanje vizur (%1)").arg(QString::fromStdString(o.objectid)));
        WindowHost::show(host.vnos);
        (void)QTest::qWaitForWindowActive(host.vnos);
        return host.vnos;
    }
};

} // namespace vl::test
