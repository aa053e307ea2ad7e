// The extended-profile window on the sample survey, offscreen: it loads and draws on its first
// activation, writes the flips back when it loses the focus and when it closes, and prints to a PDF
// file with the passages on the legs and a ruler of its true length.
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "core/files/project_commands.h"
#include "support/ground_grid.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/extended/ui/iprofil.h"
#include "views/output/page_mapping.h"
#include "support/view_print.h"
#include "layers/layer_state.h"

namespace {

struct SampleEnv {
    vl::Workspace ws;
    vl::ScriptedPrompter prompter;
    vl::ScriptedFileDialogs dialogs;
    vl::MemorySettingsStore settings;
    SampleEnv() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        vl::ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
        ws.store.object(1).drawobject = true;
    }
};

} // namespace

class IprofilTest : public QObject {
    Q_OBJECT
  private slots:
    void drawsAndWritesFlipsBack() {
        SampleEnv e;
        QCOMPARE(e.ws.store.objectcount(), 1);
        vl::Iprofil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(e.ws.extendedProfileOpen);
        QVERIFY(w.model.viewhasdata);
        QVERIFY(!w.picture().isNull());
        // Every drawn leg's midpoint is painted (within a pixel) in something other than the background.
        const QImage img = w.picture();
        const QColor bg = img.pixelColor(img.width() - 2, img.height() - 2);
        const vl::SurveyObject& o = e.ws.store.object(1);
        int legs = 0;
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (vl::extended::ShotStatus(o, k) != '2') continue;
            const auto a = vl::extended::ExtendedToScreen(w.model, w.view, 1, w.model.object(1).unfold[k].p1);
            const auto b = vl::extended::ExtendedToScreen(w.model, w.view, 1, w.model.object(1).unfold[k].p2);
            const int x = static_cast<int>(std::lround((a.x + b.x) / 2 / w.view.tppx));
            const int y = static_cast<int>(std::lround((a.y + b.y) / 2 / w.view.tppy));
            bool painted = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) painted |= img.pixelColor(x + dx, y + dy) != bg;
            QVERIFY2(painted, qPrintable(QString("leg %1 at %2,%3").arg(k).arg(x).arg(y)));
            ++legs;
        }
        QVERIFY(legs > 5);

        // Changed misclosure moves: the activation leaves "+", and the next drawing unfolds the selected
        // object again with its moves rebuilt.
        e.ws.extendedProfileTag = "nalozidiskrepanco";
        w.Form_Activate();
        QCOMPARE(QString::fromStdString(e.ws.extendedProfileTag), QStringLiteral("+"));
        QVERIFY(w.model.reloadMoves);
        w.DrawExtendedProfile();
        QVERIFY(e.ws.extendedProfileTag.empty());
        QVERIFY(!w.model.reloadMoves);

        // A flip command's result reaches the switch records when the window loses the focus.
        const double before = w.model.object(1).preklop[1];
        w.model.object(1).preklop[1] = before == 90 ? 270 : 90;
        w.model.flipsChanged = true;
        w.Form_Deactivate();
        QCOMPARE(vl::SwitchValue(e.ws.store.object(1).shot(1).shotswitches, vl::kSwFlip), before == 90 ? 1 : 2);
        QVERIFY(e.ws.store.object(1).unsaved());
        QVERIFY(!w.model.flipsChanged);
        // Closing writes pending flips too, and clears the open flag.
        w.model.object(1).preklop[2] = 270;
        w.model.flipsChanged = true;
        w.close();
        QCOMPARE(vl::SwitchValue(e.ws.store.object(1).shot(2).shotswitches, vl::kSwFlip), 1);
        QVERIFY(!e.ws.extendedProfileOpen);
        // Showing it again loads it afresh from the switch records.
        vl::WindowHost::show(&w);
        QCOMPARE(w.model.object(1).preklop[2], 270.0);
        QVERIFY(e.ws.extendedProfileOpen);
    }

    // The window opens at the top right corner of the screen, 300 twips in from its edges, at its
    // designed size or larger, inside the screen.
    void opensAtTheTopRightOfTheScreen() {
        SampleEnv e;
        vl::Iprofil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.screen());
        const QRect screen = w.screen()->geometry();
        const QRect frame = w.frameGeometry();
        QVERIFY(frame.width() >= vl::Twips(6690));
        QVERIFY(frame.height() >= vl::TwipsY(6120));
        QVERIFY(w.width() >= w.minimumSizeHint().width());
        QCOMPARE(frame.top(), screen.top() + vl::TwipsY(300));
        // Placed before it had a frame: the frame the system adds afterwards may stand out by its width.
        const int border = frame.width() - w.width();
        const int right = frame.left() + frame.width(), wantRight = screen.left() + screen.width() - vl::Twips(300);
        QVERIFY2(right >= wantRight && right <= wantRight + border, qPrintable(QString("%1, not %2").arg(right).arg(wantRight)));
        QVERIFY(w.screen()->availableGeometry().contains(frame));
    }

    // With "Prostori" checked, a drag that comes back to its press point before the release ends
    // with the full picture (stations, labels, passages), not the fast one of the drag.
    void aDragBackToItsStartEndsWithTheFullPicture() {
        SampleEnv e;
        vl::Iprofil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (!w.view.checks.stene) w.Item("mnustene")->trigger();
        QVERIFY(w.view.checks.stene);
        QVERIFY(w.view.checks.hitro);
        const double x = 4000, y = 3000;
        w.Form_MouseMove(0, 0, x, y); // a redraw still pending after the resize comes first
        w.DrawExtendedProfile();
        const QImage full = w.picture().copy();
        w.Form_MouseDown(1, x, y);
        w.Form_MouseMove(1, 0, x + 600, y + 450);
        QVERIFY(w.picture() != full); // the fast picture, moved
        w.Form_MouseMove(1, 0, x, y);
        w.Form_MouseUp(1, x, y);
        QVERIFY(!w.view.moving);
        const QImage after = w.picture().copy();
        w.DrawExtendedProfile(); // the full picture of the view as it now stands
        QVERIFY(after == w.picture());
        // A right drag that turns the view and turns it back likewise.
        w.Form_MouseDown(2, x, y);
        w.Form_MouseMove(2, 0, x + 150, y);
        w.Form_MouseMove(2, 0, x, y);
        w.Form_MouseUp(2, x, y);
        const QImage turned = w.picture().copy();
        w.DrawExtendedProfile();
        QVERIFY(turned == w.picture());
    }

    void groundItemFollowsTheLoadedGrid() {
        SampleEnv e;
        vl::Iprofil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.Item("mnumre")->isEnabled());
        QVERIFY(!w.view.checks.mre);
        // A grid handed over: the next activation offers the item checked and draws the ground.
        vl::testing::PublishGround(e.ws);
        w.Form_Activate();
        QVERIFY(w.Item("mnumre")->isEnabled());
        QVERIFY(w.Item("mnumre")->isChecked());
        QVERIFY(vl::testing::GroundPixels(w.picture()) > 50);
        // Switched off by hand it stays off until the next ordinary activation, which ticks it again
        // while the grid is loaded, as the plan and the profile do.
        w.Item("mnumre")->trigger();
        QVERIFY(!w.view.checks.mre);
        QCOMPARE(vl::testing::GroundPixels(w.picture()), 0);
        w.Form_Activate();
        QVERIFY(w.view.checks.mre);
        QVERIFY(w.Item("mnumre")->isChecked());
        QVERIFY(vl::testing::GroundPixels(w.picture()) > 50);
        // The grid closed: the item is disabled and the ground gone.
        w.Item("mnumre")->trigger();
        e.ws.layers.gridSnapshot.reset();
        w.Form_Activate();
        QVERIFY(!w.Item("mnumre")->isEnabled());
        QVERIFY(!w.view.checks.mre);
        QCOMPARE(vl::testing::GroundPixels(w.picture()), 0);
    }

    void printsPassagesOnTheLegsAndATrueRuler() {
        SampleEnv e;
        e.ws.graphics.modelfilled = 1;
        e.ws.graphics.modelcolors[0] = vl::RgbColour(0, 200, 0);
        e.ws.graphics.rulertype = 1;
        vl::Iprofil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.view.checks.stene = true;
        w.view.checks.tocke = false;
        w.view.checks.imeobj = false;
        w.view.checks.izbor = false; // no highlight over the passages

        QTemporaryDir dir;
        const QString pdf = dir.filePath("iprofil.pdf");
        QVERIFY(w.PrintExtendedProfile(vl::testing::ToPdf(pdf)));
        QVERIFY(w.view.checks.podrocje); // printing showed the page and leaves it shown
        QProcess ppm;
        ppm.start("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, dir.filePath("page")});
        QVERIFY2(ppm.waitForFinished(30000), "pdftoppm (poppler-utils) must be installed");
        QCOMPARE(ppm.exitCode(), 0);
        const QImage img(dir.filePath("page.png"));
        QVERIFY(!img.isNull());

        // Ruler: 10 m at 1:500 is 20 mm, from 5 mm, across y = 10 mm (10 pixels per millimetre).
        int first = -1, last = -1;
        for (int x = 0; x < 600; ++x) {
            if (qGray(img.pixel(x, 100)) < 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        QVERIFY(first >= 0);
        QVERIFY2(std::fabs(first / 10.0 - 5) < 0.3, qPrintable(QString::number(first)));
        QVERIFY2(std::fabs((last - first + 1) / 10.0 - 20) < 0.3, qPrintable(QString::number(last - first + 1)));
        // Its label, 1 mm left of the bar: the length with a blank in front (which moves it right by
        // a blank's width, 0.8 mm at 8.25 points), then the scale with a blank on either side.
        const auto label = vl::testing::LineOfWord(vl::testing::PageWords(pdf), "(merilo");
        QCOMPARE(vl::testing::Texts(label), QStringList({"10", "m", "(merilo", "=", "1:", "500", ")"}));
        const double blank = label[0].xMm - (first / 10.0 - 1);
        QVERIFY2(blank > 0.5 && blank < 1.2, qPrintable(QString::number(blank)));

        // Passages: halfway up the wall above each leg's midpoint the page is the passage's green.
        const double k = vl::PaperMmPerTwip(w.model.zoom, w.model.drawingscale, 1);
        const double pagehalfw = vl::PageHalfOnScreen(e.ws.pageSetup.WidthMm(), w.model.zoom, w.model.drawingscale, 1);
        const double pagehalfh = vl::PageHalfOnScreen(e.ws.pageSetup.HeightMm(), w.model.zoom, w.model.drawingscale, 1);
        const vl::SurveyObject& o = e.ws.store.object(1);
        int checked = 0;
        for (int s = 1; s <= o.shotcount(); ++s) {
            const vl::Shot& sh = o.shot(s);
            const double up = std::atof(sh.up1.c_str()), up2 = sh.up2.empty() ? up : std::atof(sh.up2.c_str());
            if (vl::extended::ShotStatus(o, s) != '2' || !(sh.drawflags & 128) || std::min(up, up2) < 1) continue;
            const auto a = vl::extended::ExtendedToScreen(w.model, w.view, 1, w.model.object(1).unfold[s].p1);
            const auto b = vl::extended::ExtendedToScreen(w.model, w.view, 1, w.model.object(1).unfold[s].p2);
            const double mx = ((a.x + b.x) / 2 - w.view.width / 2 + pagehalfw) * k;
            const double my = ((a.y + b.y) / 2 - w.view.height / 2 + pagehalfh) * k;
            const double lift = std::min(up, up2) / 2 * w.model.zoom * k; // mm above the leg
            const QColor c = img.pixelColor(static_cast<int>(std::lround(mx * 10)),
                                            static_cast<int>(std::lround((my - lift) * 10)));
            QVERIFY2(c.green() > 150 && c.red() < 100 && c.blue() < 100,
                     qPrintable(QString("shot %1 at %2,%3 mm: %4").arg(s).arg(mx).arg(my - lift).arg(c.name())));
            ++checked;
        }
        QVERIFY2(checked >= 3, qPrintable(QString::number(checked)));
    }

    // The "Okno" items of printing: "Merilo" sets the drawing scale and panel 4, "Predogled strani"
    // fits the page at that scale into the window, "Raster bitmap (.BMP)" saves the picture.
    void scalePagePreviewAndBitmapItems() {
        SampleEnv e;
        vl::Iprofil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char* name : {"mnuprintrobovi", "mnuprintsetup", "mnuprint", "mnuexpbmp"})
            QVERIFY2(w.Item(name) && w.Item(name)->isEnabled(), name);
        e.prompter.inputs = {std::string("250")};
        w.Item("mnuprintsetup")->trigger();
        QCOMPARE(w.model.drawingscale, 250.0);
        QCOMPARE(w.PanelText(4), QStringLiteral("Merilo 1: 250"));
        e.prompter.inputs = {std::string("0")};
        w.Item("mnuprintsetup")->trigger();
        QCOMPARE(w.model.drawingscale, 250.0);
        QCOMPARE(QString::fromStdString(e.prompter.shown.back().text), QStringLiteral("Merilo mora biti pozitivno!"));

        // The page at 1:250 fills two thirds of the window in its tighter direction.
        QVERIFY(!w.view.checks.podrocje);
        w.mnupodrocje_Click();
        QVERIFY(w.view.checks.podrocje && w.Item("mnupodrocje")->isChecked());
        const double pageW = vl::PageHalfOnScreen(e.ws.pageSetup.WidthMm(), w.model.zoom, 250, 1) * 2;
        const double pageH = vl::PageHalfOnScreen(e.ws.pageSetup.HeightMm(), w.model.zoom, 250, 1) * 2;
        QVERIFY(std::fabs(pageW - w.view.width / 1.5) < 1 || std::fabs(pageH - w.view.height / 1.5) < 1);
        QVERIFY(pageW <= w.view.width / 1.5 + 1 && pageH <= w.view.height / 1.5 + 1);

        QTemporaryDir dir;
        e.dialogs.results.push_back({{dir.filePath("iprofil").toStdString()}, 1});
        w.Item("mnuexpbmp")->trigger();
        const QImage bmp(dir.filePath("iprofil.bmp"), "BMP");
        QVERIFY(!bmp.isNull());
        QCOMPARE(bmp.size(), w.picture().size());
    }

    void aPrintThatCannotBeDrawnIsAbortedAndReported() {
        SampleEnv e;
        vl::Iprofil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QTemporaryDir dir;
        // A printer that cannot start the job (no such printer).
        QVERIFY(!w.PrintExtendedProfile([](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(QStringLiteral("votlinarji-no-such-printer"));
            return true;
        }));
        QCOMPARE(e.prompter.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(e.prompter.shown[0].text), QStringLiteral("Tiskanje ni uspelo."));
        // A print to a file in a folder that does not exist cannot be written: the exporters' message.
        e.prompter.shown.clear();
        const QString pdf = dir.filePath("none/x.pdf");
        QVERIFY(!w.PrintExtendedProfile(vl::testing::ToPdf(pdf)));
        QCOMPARE(e.prompter.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(e.prompter.shown[0].text),
                 QStringLiteral("Datoteke ") + pdf + QStringLiteral(" ni mogoče shraniti. Obstoječa datoteka ostaja nespremenjena."));
    }
};

QTEST_MAIN(IprofilTest)
#include "iprofil_test.moc"
