// The profile window and the printed profile on the sample survey, offscreen: the window shows the
// legs where the profile projection puts them, and a profile printed through QPrinter into a PDF
// file carries the view-direction texts and a ruler of its true length at the scale.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "platform/qt/window_host.h"
#include "support/ground_grid.h"
#include "support/view_print.h"
#include "views/common/view_navigation.h"
#include "views/output/recording_canvas.h"
#include "views/profile/profile_view.h"
#include "views/profile/ui/profil.h"

using vl::testing::SampleEnv;

class ProfilTest : public QObject {
    Q_OBJECT
  private slots:
    void windowDrawsTheLegsWhereTheProjectionPutsThem() {
        SampleEnv e;
        QCOMPARE(e.ws.store.objectcount(), 1);
        vl::Profil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.objectName(), QStringLiteral("profil"));
        QVERIFY(w.scene.built);
        QVERIFY(w.scene.nearestFirst);
        QCOMPARE(e.ws.viewReload[0], '-');
        const QImage img = w.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor background = img.pixelColor(img.width() - 2, img.height() - 2);
        const vl::PlanProjection p = vl::ProfileProjection(w.view, w.tilt, w.view.width / 2, w.view.height / 2);
        const double tpp = w.view.tppx;
        int legs = 0, checked = 0;
        for (const vl::PlanItem& it : w.scene.items) {
            if (it.record.hall) continue;
            const vl::CanvasPoint a = p.ToTwips(it.u1, it.v1, w.scene.centrey - it.height1);
            const vl::CanvasPoint b = p.ToTwips(it.u2, it.v2, w.scene.centrey - it.height2);
            if (std::hypot(a.x - b.x, a.y - b.y) < 20 * tpp) continue; // too short to find its middle
            ++checked;
            const int mx = static_cast<int>(std::lround((a.x + b.x) / 2 / tpp));
            const int my = static_cast<int>(std::lround((a.y + b.y) / 2 / tpp));
            bool painted = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    painted = painted || img.pixelColor(mx + dx, my + dy) != background;
            if (painted) ++legs;
        }
        QVERIFY(checked >= 5);
        QVERIFY2(legs >= checked - 1, qPrintable(QString("%1 of %2").arg(legs).arg(checked)));

        // Turning the view re-sorts the records and repaints; the rotation is brought into range.
        w.view.obrat = 450;
        w.view.tag = "start";
        w.Form_Activate();
        QCOMPARE(w.view.obrat, 90.0);
    }

    // At its default size the window fits the sample at a zoom other than the starting 100; the
    // zoom panel shows that zoom from the start, and one wheel notch later the new one.
    void zoomPanelShowsTheFittedZoomFromTheStart() {
        SampleEnv e;
        vl::Profil w(e.ws);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.view.zoom != 100);
        auto shown = [&] { return QString::fromStdString("Zoom: " + vl::ViewNumber(w.view.zoom, e.ws.settings.decimals)); };
        QCOMPARE(w.Panel("zoom")->text(), shown());
        const double before = w.view.zoom;
        w.MouseWheel(120);
        QVERIFY(w.view.zoom != before);
        QCOMPARE(w.Panel("zoom")->text(), shown());
    }

    // The profile's third station filter reads "Prikazuj", the plan's "Prikazuje"; the profile carries
    // the hidden "Provizorične cevi" mark (unchecked) and the hidden "Natisni" with its disabled
    // "PrintForm tiskanje". Its menus hold its own items with their separators, and none of the plan's
    // crops.
    void menuItemsOfTheProfile() {
        SampleEnv e;
        vl::Profil w(e.ws);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        vl::Tloris plan(e.ws);
        plan.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(w.Item("mnusfilter(2)")->text(), QStringLiteral("Prikazuj samo križiščne točke"));
        QCOMPARE(plan.Item("mnusfilter(2)")->text(), QStringLiteral("Prikazuje samo križiščne točke"));
        QAction* pasaze = w.Item("mnupasaze");
        QVERIFY(pasaze);
        QCOMPARE(pasaze->text(), QStringLiteral("Provizorične cevi"));
        QVERIFY(pasaze->isCheckable());
        QVERIFY(!pasaze->isChecked());
        QVERIFY(!pasaze->isVisible());
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("mnupasaze")), pasaze);
        // In "Pogled" between "Poligon" and "Prostori".
        auto menuOf = [](QAction* a) { return qobject_cast<QMenu*>(a->associatedObjects().value(0)); };
        QVERIFY(menuOf(w.Item("mnuvizure")));
        const QList<QAction*> pogled = menuOf(w.Item("mnuvizure"))->actions();
        const qsizetype at = pogled.indexOf(pasaze);
        QVERIFY(at > 0 && at + 1 < pogled.size());
        QCOMPARE(pogled[at - 1]->objectName(), QStringLiteral("mnuvizure"));
        QCOMPARE(pogled[at + 1]->objectName(), QStringLiteral("mnustene"));
        auto* p = w.findChild<QMenu*>(QStringLiteral("mnup"));
        QVERIFY(p);
        QCOMPARE(p->title(), QStringLiteral("Natisni"));
        QVERIFY(!p->menuAction()->isVisible());
        QAction* form = w.Item("mnuprintform");
        QVERIFY(form);
        QCOMPARE(form->text(), QStringLiteral("PrintForm tiskanje"));
        QVERIFY(!form->isEnabled());
        QVERIFY(p->actions().contains(form));
        // Right after "Natisni" in "Okno".
        QVERIFY(menuOf(w.Item("mnuprint")));
        const QList<QAction*> okno = menuOf(w.Item("mnuprint"))->actions();
        QCOMPARE(okno.indexOf(p->menuAction()), okno.indexOf(w.Item("mnuprint")) + 1);

        // The whole menu bar, hidden items included, separators as "-".
        const QStringList want = {
            "Okno: Tloris | Iztegnjeni profil | Urejanje vizur | - | Predogled strani | "
            "Nastavitev strani | Merilo | - | Izvozi sliko | Natisni | Natisni | - | Zapri",
            "Pogled: Označi izbrano vizuro | - | Fiksne točke | Točke | Oznake točk | Poligon | "
            "Provizorične cevi | Prostori | - | Imena objektov | Pritikline | Nesklenjenosti | - | "
            "Slikovna podlaga | Mreža površja | Prosojnica s točkami | - | "
            "Naslov načrta | Ravnilo | Kompas",
            "Nastavitve: Grafične nastavitve | Barvanje po objektih | Barvanje po opombah | - | "
            "Določi ravnilo | Določi zoom | Določi smer | - | Omogoči vrtenje | "
            "Omogoči nagibanje | Hitro premikanje | Rotacija okoli težišča | - | "
            "Upoštevaj stikala | Filter za točke | Filter za vizure",
            "Orodja: Naloži slikovno podlago | Naloži mrežo površja | "
            "Naloži prosojnico s točkami | - | Merjenje poti | Odstrani zadnji segment poti | "
            "Kopiraj pot | Shrani pot | - | Razdalja med točkami | Ravnine med točkami | "
            "Korekcija zank in deformacije poligona | Prestavi nesklenjenost | - | "
            "Tloris - marioneta",
            "Info: Kontrole | Pomoč | - | O programu"};
        QStringList menus;
        for (QAction* m : w.menuBar()->actions()) {
            QStringList items;
            for (QAction* a : m->menu()->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            menus << m->text() + ": " + items.join(QStringLiteral(" | "));
        }
        QCOMPARE(menus, want);
    }

    void gridItemFollowsTheLoadedGrid() {
        SampleEnv e;
        vl::Profil w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.Item("mnumre")->isEnabled());
        QCOMPARE(vl::testing::GroundPixels(w.picture()), 0);
        // A grid handed over: the activation offers the item checked, and the level grid lies as one
        // line across the level view.
        vl::testing::PublishGround(e.ws);
        w.view.tag = "start";
        w.Form_Activate();
        QVERIFY(w.Item("mnumre")->isEnabled());
        QVERIFY(w.Item("mnumre")->isChecked());
        QVERIFY(w.view.checks.mre);
        w.DrawPlanView();
        QVERIFY(vl::testing::GroundPixels(w.picture()) > 100);
        w.Item("mnumre")->trigger(); // switched off by hand: no grid
        QVERIFY(!w.view.checks.mre);
        QCOMPARE(vl::testing::GroundPixels(w.picture()), 0);
    }

    void printedDirectionTextsAndRuler() {
        SampleEnv e;
        vl::PlanViewState view;
        view.tppx = view.tppy = 15;
        view.width = 12000;
        view.height = 9000;
        view.obrat = 30;
        const double tilt = 20;
        vl::PlanScene scene;
        QVERIFY(vl::ActivateProfile(e.ws, view, tilt, scene));
        view.checks.podrocje = true; // printing shows the page
        view.checks.stene = true;

        QTemporaryDir dir;
        const QString pdf = dir.filePath("profil.pdf");
        vl::testing::PrintViewToPdf(pdf, e.ws, view, [&](vl::Canvas& page) {
            vl::RecordingCanvas window;
            vl::DrawProfileView(e.ws, view, tilt, scene, window, &page);
        });

        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(text.waitForFinished(30000), "pdftotext (poppler-utils) must be installed");
        QCOMPARE(text.exitCode(), 0);
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(page.contains(QRegularExpression(QString::fromUtf8("Smer pogleda:\\s+330\\s*°"))), qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression(QString::fromUtf8("Naklon pogleda:\\s+20\\s*°"))), qPrintable(page));

        // The ruler bar: at 10 pixels per millimetre, the dark run across y = 10 mm from x = 5 mm
        // is 10 m at 1:500, 20 mm.
        const QImage img = vl::testing::RenderPageAt10PerMm(pdf, dir.filePath("page"));
        QVERIFY2(!img.isNull(), "pdftoppm (poppler-utils) must be installed");
        double start = 0, length = 0;
        QVERIFY(vl::testing::DarkRunMm(img, 10, 60, start, length));
        QVERIFY2(std::fabs(start - 5) < 0.3, qPrintable(QString::number(start)));
        QVERIFY2(std::fabs(length - 20) < 0.3, qPrintable(QString::number(length)));

        // The ruler's label, 1 mm left of the bar: the length as plain text, then the scale printed
        // as a number, with a blank on either side.
        const auto label = vl::testing::LineOfWord(vl::testing::PageWords(pdf), "(merilo");
        QCOMPARE(vl::testing::Texts(label), QStringList({"10", "m", "(merilo", "=", "1:", "500", ")"}));
        QVERIFY2(std::fabs(label[0].xMm - (start - 1)) < 0.3, qPrintable(QString::number(label[0].xMm)));
    }
};

QTEST_MAIN(ProfilTest)
#include "profil_test.moc"
