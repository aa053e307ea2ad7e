// The CAD, GIS, 3-D and web exports in the main window's menu, on the offscreen platform: the items,
// the two-run requests through the export-options dialog, and the HTML dialog.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "exchange/ui/export_options_dialog.h"
#include "exchange/ui/html_dialog.h"
#include "mainwindow/ui/main.h"
#include "platform/clipboard.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"

using namespace vl;

namespace {

// Keeps the copied text in a public string, so a test can read what a dialog copied without using
// the desktop's clipboard.
class MemoryClipboard : public Clipboard {
  public:
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    std::string text;
};

// The workspace stores the addresses of the other members, so a Fixture has to outlive any window
// or dialog built on its ws. The tests therefore declare it first.
struct Fixture {
    QTemporaryDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    MemoryClipboard clipboard;
    // The services and the setting are in place before RunStartUp is handed the workspace, so
    // start-up runs against the scripted versions.
    Fixture() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        ws.clipboard = &clipboard;
        settings.Set("sistem", "sumniki", "true");
        RunStartUp(ws, dir.path().toStdString(), "");
    }
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // Queues one answer for the file dialog. Call it before the action that asks for a path, since
    // nobody is there to answer later.
    void Choose(const std::string& path) {
        FileDialogResult r;
        r.paths = {path};
        dialogs.results.push_back(r);
    }
    void OpenSample() { ObjOpen(ws, std::string(VOTLINARJI_SOURCE_DIR) + "/examples/sample.kvx"); }
};

// A file that cannot be opened reads as an empty string, so callers test for content to prove that
// the file was written.
std::string Read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Opened without text mode, so the bytes come back unchanged and the searches for "\r\n" see
    // the real line ends.
    return f.readAll().toStdString();
}

} // namespace

class CadWebMenuTest : public QObject {
    Q_OBJECT
  private slots:
    void itemsInTheExportMenu() {
        Fixture f;
        Main main(f.ws);
        const char* names[] = {"objexhtml", "objexsvg", "objexvrml", "objexobj",
                               "objexpax",  "objexshp", "objexdxf"};
        for (const char* n : names) QVERIFY2(main.Item(n) != nullptr, n);
        QCOMPARE(main.Item("objexdxf")->text(), QStringLiteral("AutoCAD Drawing Interchange (.DXF)"));
        QCOMPARE(main.Item("objexhtml")->text(),
                 QStringLiteral("Interaktivna spletna prezentacija (.HTML + .OBJ)"));
        // The window is not shown in this test, so these two checks see the item's own visible
        // flag. The objexpax item exists but stays hidden.
        QVERIFY(!main.Item("objexpax")->isVisible());
        QVERIFY(main.Item("objexshp")->isVisible());
    }

    // DXF and Shapefile through the whole request: the dialog's OK hands its options to the writer.
    void requestsWriteWithTheDialogsOptions() {
        Fixture f;
        Main main(f.ws);
        WindowHost::show(&main);
        f.OpenSample();
        // Stands in for the user: the callback gets the dialog, sets its controls and presses OK.
        // It has to be set before the item is triggered.
        main.answerExportDialog = [](Izvozi& d) {
            d.Check[7]->setChecked(false); // no legs
            d.Text1->setText(QStringLiteral("2,5"));
            d.Command1_Click();
        };
        // The path has no extension, and the export adds ".dxf".
        f.Choose(f.Path("jama"));
        main.Item("objexdxf")->trigger();
        const std::string dxf = Read(f.Path("jama.dxf"));
        QVERIFY(!dxf.empty());
        // The line ends around LINE make this match a whole line, so a longer entity name such as
        // POLYLINE would not count as a leg.
        QVERIFY(dxf.find("\r\nLINE\r\n") == std::string::npos);
        // The value "2,5" typed with a decimal comma must reach the file with a point, on the line
        // after group code 40.
        QVERIFY(dxf.find(" 40\r\n2.5\r\n") != std::string::npos);

        main.answerExportDialog = [](Izvozi& d) {
            d.Check[2]->setChecked(false); // no polygons
            d.Command1_Click();
        };
        // One chosen name gives several files: "jama.shp" becomes jama_lines, jama_points and so
        // on, and a kind switched off gets no file.
        f.Choose(f.Path("jama.shp"));
        main.Item("objexshp")->trigger();
        QVERIFY(QFile::exists(QString::fromStdString(f.Path("jama_lines.shp"))));
        QVERIFY(QFile::exists(QString::fromStdString(f.Path("jama_points.dbf"))));
        QVERIFY(!QFile::exists(QString::fromStdString(f.Path("jama_shapes.shp"))));
        // The shape type is a little-endian integer at byte 32 of the .shp header, so its low byte
        // is enough for this check.
        QCOMPARE(static_cast<unsigned char>(Read(f.Path("jama_lines.shp"))[32]), 3); // "2D tip": PolyLine

        // Cancel writes nothing.
        main.answerExportDialog = [](Izvozi& d) { d.Command2_Click(); };
        // Measured before the path is queued. If the count is still one higher after the trigger,
        // the path was not taken, so Cancel ended the request before a file was asked for.
        const std::size_t before = f.dialogs.results.size();
        f.Choose(f.Path("never.svg"));
        main.Item("objexsvg")->trigger();
        QCOMPARE(f.dialogs.results.size(), before + 1);
        QVERIFY(!QFile::exists(QString::fromStdString(f.Path("never.svg"))));
    }

    void htmlDialog() {
        Fixture f;
        f.OpenSample();
        Html dialog(f.ws);
        dialog.show();
        QCOMPARE(dialog.Text1->text(), QStringLiteral("300"));
        // The scale box keeps its "%".
        dialog.Text3->clear();
        // Typing into the emptied box brings the sign back: "5" reads "5%".
        QTest::keyClicks(dialog.Text3, QStringLiteral("5"));
        QCOMPARE(dialog.Text3->text(), QStringLiteral("5%"));
        // End puts the cursor behind the "%", so Backspace aims at the sign itself, and the text
        // must not change.
        QTest::keyClick(dialog.Text3, Qt::Key_End);
        QTest::keyClick(dialog.Text3, Qt::Key_Backspace);
        QCOMPARE(dialog.Text3->text(), QStringLiteral("5%"));
        // Ctrl+C copies the note's selection whatever holds the focus; a plain C does not.
        QTextCursor c = dialog.Text4->textCursor();
        // Selects positions 0 to 9, the eight letters of "Izdelani" and the space after it.
        c.setPosition(0);
        c.setPosition(9, QTextCursor::KeepAnchor);
        dialog.Text4->setTextCursor(c);
        // The focus moves away from the note, so the copy below cannot come from the note box
        // handling the key itself.
        dialog.Text1->setFocus();
        QTest::keyClick(dialog.Text1, Qt::Key_C);
        QCOMPARE(f.clipboard.text, std::string());
        QTest::keyClick(dialog.Text1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f.clipboard.text, std::string("Izdelani "));
        // OK writes the model and the page.
        dialog.Text3->setText(QStringLiteral("200%"));
        dialog.Check1->setChecked(true);
        // The space in the chosen name becomes an underscore in both written files.
        f.Choose(f.Path("moja jama"));
        dialog.Command1_Click();
        QVERIFY(!dialog.isVisible());
        // The scale goes into the page as a factor, not a percentage: "200%" is written as 2.
        QVERIFY(Read(f.Path("moja_jama.html")).find("value=\"2\">") != std::string::npos);
        QVERIFY(!Read(f.Path("moja_jama.obj")).empty());
    }
};

QTEST_MAIN(CadWebMenuTest)
#include "cad_web_menu_test.moc"
