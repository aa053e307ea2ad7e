// Numbers too large to compute with, met by the whole program: a project file whose declination or
// fixed-station coordinate is one, the same typed into the boxes, and coordinates that are not finite
// reaching the three views. Nothing may crash, and what is refused says so in Slovenian.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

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

#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;

namespace {

// The program as main() puts it together: the main window, the three views and the shot entry.
struct Program : vl::testing::ProgramWindows {

    // The sample survey with `from` replaced by `to` (the file's own bytes, Windows-1250), opened
    // through the open dialog. Returns the file's path.
    std::string Open(const std::string& from = {}, const std::string& to = {}, const char* name = "jama.kvx") {
        std::ifstream in(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string bytes = all.str();
        if (!from.empty()) {
            const std::size_t at = bytes.find(from);
            if (at == std::string::npos) return {};
            bytes.replace(at, from.size(), to);
        }
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        FileDialogResult r;
        r.paths = {path};
        dialogs.results.push_back(r);
        main->Item("objopen")->trigger();
        return path;
    }

    // Shows the three views and has each paint its picture; true when every one painted.
    bool DrawEveryView() {
        for (const char* name : {"tloris", "profil", "iprofil"}) {
            if (!main->ShowWindow(name)) return false;
            QWidget* w = main->Window(name);
            if (!w || !QTest::qWaitForWindowExposed(w)) return false;
            QWidget* surface = nullptr;
            if (auto* t = qobject_cast<Tloris*>(w))
                surface = t->surface();
            else
                surface = w->findChild<QWidget*>(QStringLiteral("slika"));
            if (!surface || surface->grab().isNull()) return false;
        }
        return true;
    }

    std::string LastMessage() const { return prompter.shown.empty() ? std::string() : prompter.shown.back().text; }
};

const std::string kDeclination = "\xDF 4.2\r\n"; // the sample's declination line (Windows-1250)

} // namespace

class OversizedNumbersTest : public QObject {
    Q_OBJECT

  private slots:
    // The sample whose declination reads 1E+308, or whose fixed station lies at 1e307, is refused
    // with the cannot-open message naming the object and the value; the objects loaded stay.
    void damagedFileIsRefusedAndTheViewsDraw() {
        struct Case {
            std::string from, to, message;
        } cases[] = {
            {kDeclination, "\xDF 1E+308\r\n", "Odklon smeri 1E+308 v objektu Jama pod Škrbino je prevelik."},
            {"@x 0\r\n", "@x 1e307\r\n", "Koordinata fiksne točke 1e307 v objektu Jama pod Škrbino je prevelika."},
        };
        for (const Case& c : cases) {
            Program p;
            p.Open({}, {}, "cela.kvx");
            QCOMPARE(p.ws.store.objectcount(), 1);
            p.prompter.shown.clear();
            const std::string path = p.Open(c.from, c.to);
            QVERIFY(!path.empty());
            QVERIFY(p.DrawEveryView());
            QCOMPARE(p.ws.store.objectcount(), 1);
            QCOMPARE(p.ws.store.currentobject, 1);
            QCOMPARE(p.ws.store.object(1).declination, 4.2);
            QCOMPARE(p.ws.store.object(1).fixx, std::string("0"));
            QCOMPARE(p.LastMessage(), path + ": Datoteke ni mogoče odpreti.\r\n" + c.message);
            // F2 in the main window opens the profile, as in the report of the fault.
            p.main->activateWindow();
            QTest::keyClick(p.main, Qt::Key_F2);
            QVERIFY(p.DrawEveryView());
        }
    }

    // "Odklon smeri" refuses 1e308 on Potrdi: the message names the value, the object keeps its
    // declination, the edits wait (closing still asks) and the views draw.
    void declinationBoxRefusesOnCommit() {
        Program p;
        p.Open();
        QCOMPARE(p.ws.store.objectcount(), 1);
        p.main->Item("objvnos")->trigger();
        auto* vnos = qobject_cast<Vnos*>(p.main->Window("vnos"));
        QVERIFY(vnos);
        QVERIFY(QTest::qWaitForWindowExposed(vnos));
        vnos->activateWindow();
        vnos->dec->setFocus();
        vnos->dec->selectAll();
        QTest::keyClicks(vnos->dec, QStringLiteral("1e308"));
        vnos->tabela->setFocus();
        p.prompter.shown.clear();
        vnos->zakljucivnos->trigger();
        QVERIFY(p.DrawEveryView());
        QCOMPARE(p.LastMessage(), std::string("Odklon smeri 1e308 je prevelik."));
        QCOMPARE(p.ws.store.object(1).declination, 4.2);
        QCOMPARE(vnos->zakljucivnosTag, std::string("!"));
        for (int k = 1; k <= p.ws.store.object(1).shotcount(); ++k) {
            const Shot& s = p.ws.store.object(1).shot(k);
            QVERIFY(std::isfinite(s.endx2) && std::isfinite(s.endy2) && std::isfinite(s.endz2));
        }

        // A fixed-station coordinate in the entry window is refused the same way; a usable value
        // commits.
        vnos->dec->setText(QStringLiteral("2.5"));
        vnos->fixx->setText(QStringLiteral("-1e307"));
        p.prompter.shown.clear();
        vnos->zakljucivnos->trigger();
        QCOMPARE(p.LastMessage(), std::string("Koordinata fiksne točke -1e307 je prevelika."));
        QCOMPARE(p.ws.store.object(1).fixx, std::string("0"));
        vnos->fixx->setText(QStringLiteral("5123456.5"));
        vnos->zakljucivnos->trigger();
        QCOMPARE(p.ws.store.object(1).declination, 2.5);
        QCOMPARE(p.ws.store.object(1).fixx, std::string("5123456.5"));
        QVERIFY(p.DrawEveryView());
    }

    // The coordinate-entry window refuses a fixed-station coordinate too large on Potrdi.
    void coordinateEntryRefusesOnCommit() {
        Program p;
        p.Open();
        p.main->Item("mnutocke")->trigger();
        auto* vnostock = qobject_cast<Vnostock*>(p.main->Window("vnostock"));
        QVERIFY(vnostock);
        QVERIFY(QTest::qWaitForWindowExposed(vnostock));
        vnostock->fixz->setText(QStringLiteral("1,5e307"));
        p.prompter.shown.clear();
        vnostock->zakljucivnos->trigger();
        QVERIFY(p.DrawEveryView());
        QCOMPARE(p.LastMessage(), std::string("Koordinata fiksne točke 1.5e307 je prevelika."));
        QCOMPARE(p.ws.store.object(1).fixz, std::string("0"));
    }

    // The main window's fixed-station box refuses 1e307 when it is left: the box shows the stored
    // value again, nothing is stored and the plan draws.
    void fixedStationBoxRefusesOnLeaving() {
        Program p;
        p.Open();
        QVERIFY(p.DrawEveryView());
        Main& m = *p.main;
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        m.legaa->setFocus();
        m.legaa->selectAll();
        QTest::keyClicks(m.legaa, QStringLiteral("1e307"));
        p.ws.viewReload = "---";
        p.prompter.shown.clear();
        m.legab->setFocus();
        QVERIFY(p.DrawEveryView());
        QCOMPARE(p.LastMessage(), std::string("Koordinata fiksne točke 1e307 je prevelika."));
        QCOMPARE(m.legaa->text(), QStringLiteral("0"));
        QCOMPARE(p.ws.store.object(1).fixx, std::string("0"));

        // A usable value is stored as typed, once the user is back in the main window (the views just
        // shown have had the keyboard).
        QVERIFY(testing::UserActivates(&m));
        m.legac->setFocus();
        m.legac->selectAll();
        QTest::keyClicks(m.legac, QStringLiteral("812.5"));
        m.legaa->setFocus();
        QCOMPARE(p.ws.store.object(1).fixy, std::string("812.5"));
        QVERIFY(p.DrawEveryView());
    }

    // Coordinates that are not finite (data damaged past the readers and the computation) reach
    // the three views: the points are skipped, the rest is drawn.
    void viewsSkipPointsThatAreNotFinite() {
        Program p;
        p.Open();
        QVERIFY(p.DrawEveryView());
        SurveyObject& o = p.ws.store.object(1);
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        o.shot(2).endx2 = nan;
        o.shot(3).endx1 = nan;
        o.shot(5).endz2 = inf;
        o.shot(5).wallax2 = -inf;
        o.shot(5).wallby1 = nan;
        p.ws.SetReloadFlags();
        p.ws.extendedProfileTag = "nalozi";
        QVERIFY(p.DrawEveryView());
    }
};

QTEST_MAIN(OversizedNumbersTest)
#include "oversized_numbers_test.moc"
