// The export-options dialog on the offscreen platform: its layout per kind, the options handed
// over at OK, and the whole two-run request through the main window's dispatcher.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "exchange/ui/export_options_dialog.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "exchange/exchange_state.h"

using namespace vl;
using exchange::ExportKind;
using exchange::ExportOptions;
using exchange::ExportScope;

namespace {

// The workspace stores the addresses of the three scripted services beside it, so a fixture has to
// stay where it was built and outlive each dialog or main window made from its ws. In the tests it
// is therefore declared first, and locals are destroyed in reverse order.
struct Fixture {
    QTemporaryDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    explicit Fixture(bool diacritics = true) {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        // Set before RunStartUp, so that the setting is in place by the time start-up runs;
        // plainLetters passes false and gets captions without carons.
        settings.Set("sistem", "sumniki", diacritics ? "true" : "false");
        RunStartUp(ws, dir.path().toStdString(), "");
    }
};

// isHidden() looks at the widget's own hidden state, while isVisible() also depends on its
// ancestors, so this tells what the dialog itself decided about the widget.
bool Shown(QWidget* w) { return !w->isHidden(); }

} // namespace

// Qt Test runs each private slot as a separate test. Settings, options and mail values don't carry
// over, because each slot builds its own Fixture.
class ExportOptionsDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void layoutPerKind() {
        Fixture f;
        struct Case {
            const char* kind;
            bool scope, lengths, shapefileNote, dxf, svgWidth, compress, note;
        };
        // One row per kind, with the widgets expected on show. For "svg" these are the width
        // field, the compress box and the note, while scope, lengths and DXF field stay hidden.
        // The unknown kind "xxx" leaves just the two buttons that are checked for every row.
        const Case cases[] = {
            {"compass", true, true, false, false, false, false, true},
            {"onstation", true, true, false, false, false, false, true},
            {"shapefile", false, false, true, false, false, false, false},
            {"autocad", false, false, false, true, false, false, false},
            {"svg", false, false, false, false, true, true, true},
            {"vrml", true, false, false, false, false, true, false},
            {"xxx", false, false, false, false, false, false, false},
        };
        for (const Case& c : cases) {
            // The dialog takes its kind from ws.mail.izvozi, not from an argument, so the value
            // has to be there before the dialog is built and shown.
            f.ws.mail.izvozi = c.kind;
            Izvozi d(f.ws);
            WindowHost::show(&d);
            QCOMPARE(Shown(d.Option1[0]), c.scope);
            QCOMPARE(Shown(d.Frame1), c.lengths);
            QCOMPARE(Shown(d.Label5), c.shapefileNote);
            QCOMPARE(Shown(d.Text1), c.dxf);
            QCOMPARE(Shown(d.Text2), c.svgWidth);
            QCOMPARE(Shown(d.Check[10]), c.compress);
            QCOMPARE(Shown(d.Text4), c.note);
            QVERIFY(Shown(d.Command1) && Shown(d.Command2));
            if (c.compress) QVERIFY(!d.Check[10]->isChecked());
        }
    }

    void captionsAndNotes() {
        Fixture f;
        f.ws.mail.izvozi = "shapefile";
        Izvozi d(f.ws);
        WindowHost::show(&d);
        QCOMPARE(d.CheckLabel[3]->text(), QString::fromUtf8("Točke (ime_points.shp)"));
        QVERIFY(!Shown(d.Check[4]));
        QVERIFY(d.Option3[0]->isChecked());
        f.ws.mail.izvozi = "svg";
        // The dialog stays open while the kind changes; calling Form_Activate() directly makes it
        // lay itself out again, so captions and notes of the previous kind must be replaced, not
        // just filled in once.
        d.Form_Activate();
        QCOMPARE(d.CheckLabel[4]->text(), QString::fromUtf8("Oznake točk"));
        const QString note = d.Text4->toPlainText();
        QVERIFY(note.startsWith(QStringLiteral("Izdelana bo datoteka SVG")));
        QVERIFY(!note.contains(QStringLiteral("gzip.exe")));
        QVERIFY(!note.contains(QStringLiteral("http")));
        QVERIFY(!note.contains(QStringLiteral("Adobe")));
        f.ws.mail.izvozi = "compass";
        d.Form_Activate();
        // The blank and line break after "objektov" are part of the expected text, so wrapping the
        // note differently fails here.
        QVERIFY(d.Text4->toPlainText().startsWith(QStringLiteral("V primeru pakiranja več objektov \n")));
        QVERIFY(d.Text4->toPlainText().contains(QStringLiteral("opcijo Prilagodi glede na mersko enoto.")));
    }

    // With VOTLINARJI_SHOTS set, saves a picture of the dialog per kind there (to look at).
    void pictures() {
        // Unset and empty both give an empty array; the slot then returns at once and counts as
        // passed.
        const QByteArray dir = qgetenv("VOTLINARJI_SHOTS");
        if (dir.isEmpty()) return;
        Fixture f;
        for (const char* kind : {"compass", "shapefile", "autocad", "svg", "vrml"}) {
            f.ws.mail.izvozi = kind;
            Izvozi d(f.ws);
            WindowHost::show(&d);
            d.grab().save(QString::fromUtf8(dir) + QStringLiteral("/izvozi-") + QString::fromLatin1(kind) +
                          QStringLiteral(".png"));
        }
        Main main(f.ws);
        WindowHost::show(&main);
        for (const char* name : {"mnuim", "objexp"}) {
            auto* menu = main.findChild<QMenu*>(QString::fromLatin1(name));
            QVERIFY(menu);
            // popup() returns straight away, where exec() would wait for a choice and the picture
            // would never be taken.
            menu->popup(QPoint(0, 0));
            menu->grab().save(QString::fromUtf8(dir) + QStringLiteral("/menu-") + QString::fromLatin1(name) +
                              QStringLiteral(".png"));
            menu->hide();
        }
    }

    void plainLetters() {
        Fixture f(false);
        f.ws.mail.izvozi = "compass";
        Izvozi d(f.ws);
        WindowHost::show(&d);
        QCOMPARE(d.Label1[2]->text(), QStringLiteral("Vse nalozene objekte"));
        QCOMPARE(d.Command2->text(), QStringLiteral("Preklici"));
        QVERIFY(d.Text4->toPlainText().startsWith(QStringLiteral("V primeru pakiranja vec objektov")));
        f.ws.mail.izvozi = "svg";
        // The switch to plain letters has to hold for a second layout too, not just for the texts
        // set at first show.
        d.Form_Activate();
        QVERIFY(d.Text4->toPlainText().contains(QStringLiteral("vkljucite")));
        QCOMPARE(d.CheckLabel[3]->text(), QStringLiteral("Tocke"));
    }

    void optionsAtOk() {
        Fixture f;
        f.ws.mail.izvozi = "autocad";
        Izvozi d(f.ws);
        WindowHost::show(&d);
        d.Check[6]->setChecked(false);
        d.Text1->setText(QStringLiteral("5000"));
        QTest::mouseClick(d.Command1, Qt::LeftButton);
        QCOMPARE(f.ws.mail.objexp, std::string("+"));
        // A reference into the workspace, not a copy: the next OK writes to the same options, so
        // the DXF checks come before the VRML dialog.
        const ExportOptions& o = f.ws.exchange.exportOptions;
        QVERIFY(!o.dxf.names);
        // Check[6] was the one box unticked, so the other four flags show the ticks the dialog
        // starts with for DXF.
        QVERIFY(o.dxf.points && o.dxf.heights && o.dxf.legs && o.dxf.walls);
        // The 5000 typed into Text1 comes back as 1023, so a value this large is not handed over
        // as typed.
        QCOMPARE(o.dxf.TextHeight(), 1023.0);

        f.ws.mail.izvozi = "vrml";
        Izvozi v(f.ws);
        WindowHost::show(&v);
        QVERIFY(!v.Check[7]->isChecked()); // legs start unticked for VRML
        // A click on the caption must select its radio button, just as a click on the button
        // would.
        QTest::mouseClick(v.Label1[1], Qt::LeftButton);
        QVERIFY(v.Option1[1]->isChecked());
        v.Check[10]->setChecked(true);
        v.Command1_Click();
        QCOMPARE(f.ws.exchange.exportOptions.scope, ExportScope::CheckedObjects);
        QVERIFY(f.ws.exchange.exportOptions.vrml.compress);
        QVERIFY(!f.ws.exchange.exportOptions.vrml.legs);
    }

    // The scope and the Shapefile type are independent choices: picking 3-D keeps the scope, and
    // picking a scope keeps 3-D.
    void scopeAndTypeAreSeparateChoices() {
        Fixture f;
        f.ws.mail.izvozi = "shapefile";
        Izvozi d(f.ws);
        WindowHost::show(&d);
        QTest::mouseClick(d.Label1[2], Qt::LeftButton);
        // Qt makes radio buttons with the same parent exclusive by default. Unless scope and type
        // are grouped apart, this click would clear Option1[2].
        d.Option3[1]->click();
        QVERIFY(d.Option1[2]->isChecked());
        QVERIFY(!d.Option3[0]->isChecked());
        QTest::mouseClick(d.Label1[1], Qt::LeftButton);
        QVERIFY(d.Option3[1]->isChecked());
        d.Command1_Click();
        QVERIFY(f.ws.exchange.exportOptions.shapefile.threeD);
        QCOMPARE(f.ws.exchange.exportOptions.scope, ExportScope::CheckedObjects);
    }

    // The whole request through the main window: the first run shows the dialog, OK hands the
    // options to the dispatcher's second run; "Prekliči" writes nothing.
    void requestThroughMainWindow() {
        Fixture f;
        Main main(f.ws);
        WindowHost::show(&main);
        QVERIFY(ObjNew(f.ws));
        QVERIFY(ObjNew(f.ws));
        int writes = 0;
        ExportOptions seen;
        // Stands in for a real exporter: it counts its calls and copies the options, so the checks
        // after the trigger see what this run received.
        main.AddRequestExportItem("objextest", "Test", ExportKind::Vrml, [&](const ExportOptions& o) {
            ++writes;
            seen = o;
        });
        // The hook answers the dialog in place of a user, so it has to be set before the item is
        // triggered.
        main.answerExportDialog = [](Izvozi& d) {
            QTest::mouseClick(d.Label4[1], Qt::LeftButton);
            d.Option1[2]->setChecked(true);
            d.Command1_Click();
        };
        // The checks follow directly, so the dialog, the OK and the second run must all be
        // finished when trigger() returns.
        main.Item("objextest")->trigger();
        QCOMPARE(writes, 1);
        QCOMPARE(seen.scope, ExportScope::AllObjects);
        QVERIFY(seen.adaptLengths);
        // Both mail fields must be empty again after the request, or the next one would start with
        // this one's kind or answer.
        QCOMPARE(f.ws.mail.izvozi, std::string());
        QCOMPARE(f.ws.mail.objexp, std::string());

        main.answerExportDialog = [](Izvozi& d) { d.Command2_Click(); };
        main.Item("objextest")->trigger();
        // Still 1 from the first request: the cancelled one never reached the callback.
        QCOMPARE(writes, 1);
        QCOMPARE(f.ws.mail.izvozi, std::string());
        QCOMPARE(f.ws.mail.objexp, std::string());

        // The survey-format items of the two submenus, and the Compass export through the menu.
        const char* imports[] = {"objimany", "objimpockettopo", "objimgpx", "objimjama", "objimcompass",
                                 "objimonstat"};
        // The item's name is the failure message, so a missing entry can be told from the others
        // in the loop.
        for (const char* item : imports) QVERIFY2(main.Item(item), item);
        for (const char* item : {"objexcsv", "objexcompass", "objexonstat", "objexml"}) QVERIFY2(main.Item(item), item);
        QCOMPARE(main.Item("objimjama")->text(), QStringLiteral("Jama  (*.*)"));
        QVERIFY(main.Item("objexp")->isEnabled());
        main.answerExportDialog = [](Izvozi& d) {
            d.Option1[2]->setChecked(true);
            d.Command1_Click();
        };
        FileDialogResult target;
        // The path has no extension; the check for jama1.dat below shows that the export adds it.
        // The result is queued before the trigger so that the file dialog finds it.
        target.paths = {f.dir.filePath(QStringLiteral("jama1")).toStdString()};
        f.dialogs.results.push_back(target);
        main.Item("objexcompass")->trigger();
        QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("jama1.dat"))));

        // Closed without an answer: as "Prekliči".
        main.answerExportDialog = [](Izvozi& d) { d.reject(); };
        main.Item("objextest")->trigger();
        QCOMPARE(writes, 1);
        QCOMPARE(f.ws.mail.izvozi, std::string());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it must
// stay, since the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ExportOptionsDialogTest)
#include "export_options_dialog_test.moc"
