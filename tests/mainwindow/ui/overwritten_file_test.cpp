// A project file written over from another loading: the object loaded from that file no longer holds
// what its file holds unless it equals what was written. It then carries "*", so that "Zapri objekt"
// asks before its data are lost; an object equal to what was written stays unmarked.
#include <QAction>
#include <QLineEdit>
#include <QtTest>
#include <fstream>
#include <iterator>

#include "core/files/project_format.h"
#include "core/workspace.h"
#include "correction/ui/correction_program.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/program_windows.h"

using namespace vl;
using vl::testing::AzimuthInFile;
using vl::testing::ProgramWindows;

// How the file is written over: "Shrani" of a second copy of the file, "Shrani kot..." of another
// object into the file, or "Shrani vse v enega" into the file.
enum class Route { SaveCopy, SaveOtherAs, SaveAllInOne };
// What the first loading of the file holds when it is written over, and how it got there.
enum class First {
    AsOpened,             // nothing changed
    Renamed,              // its name changed in the main window, not saved: it carries "*"
    RenamedAndSaved,      // its name changed in the main window, then "Shrani"
    CorrectedAndSaved,    // "Popravi smeri vizur" 10 in the correction window, then "Shrani"
    CorrectedSavedUndone, // as above, then "Razveljavi" in the correction window
};
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(First)

namespace {

const char* const kQuestionOpenElsewhere = "Izbrana datoteka je trenutno odprta. Jo povozim?";

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class OverwrittenFileTest : public QObject {
    Q_OBJECT
  private slots:
    void anObjectWhoseFileIsWrittenOverIsMarkedUnlessItEqualsIt_data();
    void anObjectWhoseFileIsWrittenOverIsMarkedUnlessItEqualsIt();
};

void OverwrittenFileTest::anObjectWhoseFileIsWrittenOverIsMarkedUnlessItEqualsIt_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<First>("first");
    QTest::addColumn<bool>("marked");
    QTest::newRow("Shrani of the copy, first renamed and saved") << Route::SaveCopy << First::RenamedAndSaved << true;
    // The first is open on the file although its path carries the mark.
    QTest::newRow("Shrani of the copy, first renamed") << Route::SaveCopy << First::Renamed << true;
    QTest::newRow("Shrani vse v enega, first renamed") << Route::SaveAllInOne << First::Renamed << true;
    QTest::newRow("Shrani of the copy, first corrected and saved")
        << Route::SaveCopy << First::CorrectedAndSaved << true;
    QTest::newRow("Shrani kot of another object") << Route::SaveOtherAs << First::AsOpened << true;
    QTest::newRow("Shrani vse v enega") << Route::SaveAllInOne << First::AsOpened << true;
    QTest::newRow("Shrani vse v enega, first corrected and saved")
        << Route::SaveAllInOne << First::CorrectedAndSaved << true;
    // The copy writes what the first holds: the first still holds what its file holds.
    QTest::newRow("Shrani of an identical copy") << Route::SaveCopy << First::AsOpened << false;
    // The Undo after the save marked the first, which then differed from its file; a loading marked
    // already keeps its mark when its file is written over.
    QTest::newRow("Shrani of an identical copy, first corrected, saved and undone")
        << Route::SaveCopy << First::CorrectedSavedUndone << true;
}

// LOOPA.kvx is opened (the first) and, for "Shrani" of a copy, opened again; for the other routes,
// OTHER.kvx is opened. The first is changed as the row says; then the file is written over from the
// copy, from OTHER or from all checked objects, answering "Da" to "Izbrana datoteka je trenutno
// odprta. Jo povozim?". With the correction window, the first is made current and the window closed
// with "Da". The first carries "*" exactly when it differs from what was written, and "Zapri objekt"
// asks then and only then.
void OverwrittenFileTest::anObjectWhoseFileIsWrittenOverIsMarkedUnlessItEqualsIt() {
    QFETCH(Route, route);
    QFETCH(First, first);
    QFETCH(bool, marked);
    ProgramWindows pw;
    struct CloseWindows {
        ProgramWindows& pw;
        ~CloseWindows() { vl::testing::CloseCorrectionWindows(pw); }
    } closeWindows{pw};
    const std::string path = vl::testing::ObjectPath(pw, "LOOPA");
    auto clickRow = [&](int row) {
        QTest::mouseClick(pw.main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
        QCOMPARE(pw.ws.store.currentobject, row);
    };

    vl::testing::OpenRowsObject(pw, "LOOPA", "Zanka", "0", vl::testing::kLoopaRows);
    QCOMPARE(pw.ws.store.objectcount(), 1);
    const std::uint64_t firstLoad = pw.ws.store.object(1).loadnumber;
    auto firstRow = [&] { return pw.ws.store.FindObjectByLoadNumber(firstLoad); };
    int writer = 0;
    if (route == Route::SaveCopy) {
        vl::testing::OpenObjectFile(pw, path); // "Da" to opening another copy
        QCOMPARE(pw.ws.store.objectcount(), 2);
        writer = 2;
    } else {
        // "Shrani vse v enega" needs two objects.
        vl::testing::OpenRowsObject(pw, "OTHER", "Druga", "0", vl::testing::kOtherRows);
        QCOMPARE(pw.ws.store.objectcount(), 2);
        if (route == Route::SaveOtherAs) writer = 2;
    }
    clickRow(firstRow());
    QCOMPARE(pw.ws.store.object(firstRow()).objectpath, path);

    Korekcija* w = nullptr;
    if (first == First::Renamed || first == First::RenamedAndSaved) {
        pw.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pw.main));
        QLineEdit* name = pw.main->ime[static_cast<std::size_t>(firstRow())];
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, QStringLiteral(" X3"));
        QTest::keyClick(name, Qt::Key_Tab);
        QCOMPARE(pw.ws.store.object(firstRow()).objectname, std::string("Zanka X3"));
        QVERIFY(pw.ws.store.object(firstRow()).unsaved());
    } else if (first != First::AsOpened) {
        pw.main->Item("objcorr")->trigger();
        w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
        QVERIFY(w);
        pw.prompter.inputs.push_back(std::string("10"));
        w->Item("ko1")->trigger();
        QCOMPARE(pw.ws.store.object(firstRow()).shot(1).shotazimuth, std::string("10"));
    }
    if (first != First::AsOpened && first != First::Renamed) {
        pw.main->Item("objsave")->trigger();
        QVERIFY(!pw.ws.store.object(firstRow()).unsaved());
    }
    if (first == First::CorrectedSavedUndone) {
        WindowHost::show(w);
        w->Button("tbundo")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(pw.ws.store.object(firstRow()).shot(1).shotazimuth, std::string("0"));
        QVERIFY(pw.ws.store.object(firstRow()).unsaved()); // its file holds the corrected azimuth
        WindowHost::show(w);
    }

    // The file is written over, "Da" to every question on the way.
    const std::size_t before = pw.prompter.shown.size();
    FileDialogResult chosen;
    chosen.paths = {path};
    if (route == Route::SaveCopy) {
        clickRow(writer);
        pw.main->Item("objsave")->trigger();
    } else if (route == Route::SaveOtherAs) {
        clickRow(writer);
        pw.dialogs.results.push_back(chosen);
        pw.prompter.answers = {kAnswerOk, kAnswerNo, kAnswerYes}; // overwrite, new code, open elsewhere
        pw.main->Item("objsaveas")->trigger();
    } else {
        pw.dialogs.results.push_back(chosen);
        pw.main->Item("objsavetoone")->trigger();
    }
    QVERIFY(pw.prompter.shown.size() > before);
    QCOMPARE(pw.prompter.shown.back().text, std::string(kQuestionOpenElsewhere));
    QCOMPARE(pw.ws.store.objectcount(), 2);
    // The merged file begins with the first's shots.
    const bool corrected = route == Route::SaveAllInOne && first == First::CorrectedAndSaved;
    QCOMPARE(AzimuthInFile(path), std::string(route == Route::SaveOtherAs ? "90" : corrected ? "10" : "0"));

    clickRow(firstRow());
    if (w) {
        pw.prompter.answers.push_back(kAnswerYes);
        w->close();
        FlushDeletes();
        QVERIFY(!pw.main->Window("korekcija"));
        QCOMPARE(pw.prompter.shown.back().text, std::string("Potrdim spremembe?"));
        QCOMPARE(pw.ws.store.currentobject, firstRow());
    }

    const SurveyObject& now = pw.ws.store.object(firstRow());
    QCOMPARE(now.unsaved(), marked);
    QCOMPARE(pw.main->dato->text(), QString::fromStdString((marked ? "*" : "") + path));

    // "Zapri objekt" asks exactly when the first is marked; "Prekliči" keeps it loaded.
    const std::size_t asked = pw.prompter.shown.size();
    const int count = pw.ws.store.objectcount();
    const std::string name = now.objectname;
    if (marked) pw.prompter.answers.push_back(kAnswerCancel);
    pw.main->Item("objclose")->trigger();
    QCOMPARE(pw.prompter.shown.size(), asked + (marked ? 1 : 0));
    QCOMPARE(pw.ws.store.objectcount(), marked ? count : count - 1);
    if (marked)
        QCOMPARE(pw.prompter.shown.back().text, "Objekt '" + name + "' je bil spremenjen.\r\n\r\nGa shranim?");
}

QTEST_MAIN(OverwrittenFileTest)
#include "overwritten_file_test.moc"
