// "Shrani kot" of the point overlay and the surface grid, as the user works the windows: what the
// save writes, "Odpri" opens again as the same table with the window's settings as they are; what it
// cannot write so (a name holding the delimiter or a line end, a value at the edge of the range) is
// refused with a message naming the row or node, without a beep, and the old file keeps its bytes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/file_io.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/layer_state.h"
#include "layers/overlay_writer.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/grid_store_whole.h"
#include "support/shown_messages.h"

using namespace vl;
using namespace vl::layers;

namespace {

using vl::testing::Messages;

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemoryClipboard clipboard;
    QTemporaryDir dir;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
    }
    std::string Path(const char* name) const {
        return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
    }
    void Choose(const std::string& path, int filter = 1) {
        FileDialogResult r;
        r.paths = {path};
        r.filterIndex = filter;
        dialogs.results.push_back(r);
    }
};

// Three points T1..T3 at 100.., 5 north, 7 high, attribute A 1..3, every column ticked.
void FillOverlay(PointTable& t) {
    t.SetRowCountFromAnswer("3");
    for (int r = 1; r <= 3; ++r) {
        t.cell(r, kNameColumn) = "T" + std::to_string(r);
        t.cell(r, kEastColumn) = std::to_string(100 * r);
        t.cell(r, kNorthColumn) = "5";
        t.cell(r, kHeightColumn) = "7";
        t.cell(r, kAttributeA) = std::to_string(r);
    }
    t.columns.fill(true);
}

// Types `text` into row r, column c of the overlay table, as the user does.
void TypeInto(Gis& g, int r, int c, const char* text) {
    g.tabela->setFocus();
    g.SetCurrentCell(r, c);
    QTest::keyClicks(g.tabela, QString::fromUtf8(text));
    g.SetCurrentCell(r == 1 ? 2 : 1, c); // leave the cell
}

// Types the delimiter into the window's delimiter box.
void TypeDelimiter(Gis& g, const char* text) {
    g.Combo1->lineEdit()->selectAll();
    QTest::keyClick(g.Combo1->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(g.Combo1->lineEdit(), QString::fromUtf8(text));
}

// The overlay window on the table FillOverlay gives, with that table's point Shapefile set already in
// t.shp (.shx, .dbf), for a save over it.
struct OverOldShapefile {
    Env e;
    QPointer<Gis> g = new Gis(e.ws);
    std::string file = e.Path("t.shp");
    std::string base = file.substr(0, file.size() - 3);
    ShapefileSet old;
    OverOldShapefile() {
        WindowHost::show(g);
        FillOverlay(table());
        g->RefreshAll();
        old = WriteOverlayShapefile(table());
        QVERIFY(WriteFilesTogether({{base + "shp", old.shp}, {base + "shx", old.shx}, {base + "dbf", old.dbf}},
                                   nullptr));
    }
    ~OverOldShapefile() { delete g.data(); }
    OverOldShapefile(const OverOldShapefile&) = delete;
    OverOldShapefile& operator=(const OverOldShapefile&) = delete;
    PointTable& table() { return e.ws.layers.overlay; }
    std::string Asked() const { return "Datoteka " + file + " že obstaja. Naj jo povozim?"; }
    // "Shrani" into t.shp, the overwrite question answered: refused saying `why` (no beep, the old set
    // keeps its bytes), or, for an empty `why`, written (with the two beeps of a save).
    void Save(const std::string& why) {
        e.Choose(file);
        g->mnusave_Click();
        if (why.empty()) {
            QCOMPARE(Messages(e.prompter), std::vector<std::string>{Asked()});
            QCOMPARE(e.prompter.beeps, 2);
            return;
        }
        QCOMPARE(Messages(e.prompter),
                 (std::vector<std::string>{Asked(), "Datoteke " + file + " ni mogoče shraniti. " + why}));
        QCOMPARE(e.prompter.beeps, 0);
        QCOMPARE(files::ReadWholeFile(base + "shp"), old.shp);
        QCOMPARE(files::ReadWholeFile(base + "shx"), old.shx);
        QCOMPARE(files::ReadWholeFile(base + "dbf"), old.dbf);
    }
};

// The overlay's settings as the file reader and writer take them.
std::string Settings(const PointTable& t) {
    std::string s = t.separator + "|" + (t.titleLine ? "1" : "0") + "|";
    for (bool b : t.columns) s += b ? "1" : "0";
    return s;
}

// A grid store's whole (GridStoreWhole) with its extent and cell-size boxes as the numbers they hold:
// a reader writes ".1" where the user typed "0.1".
std::vector<std::string> Numbers(std::vector<std::string> whole) {
    for (std::size_t i = 3; i < 9; ++i) whole[i] = text::PlainNumber(GridStore::Value(whole[i]));
    return whole;
}

} // namespace

class LayerSavesReadBackTest : public QObject {
    Q_OBJECT
  private slots:
    // A name typed holding a delimiter the reader takes no quotes for (a blank, "[Enter]"), and a name
    // holding a line end from an opened Shapefile: the save as delimited text is refused naming the
    // row; the old file stays.
    void overlayRowReadOtherwiseIsRefused() {
        struct Case {
            const char* what;
            const char* delimiter;
            const char* name; // typed into row 2 ("" : a Shapefile with a line end in its name is opened)
        } cases[] = {
            {"[Space] and Vhod 1", "[Space]", "Vhod 1"},
            {"[Enter] and A[Enter]B", "[Enter]", "A[Enter]B"},
            {"a line end from a Shapefile", ";", ""},
        };
        for (const Case& c : cases) {
            Env e;
            QPointer<Gis> g = new Gis(e.ws);
            WindowHost::show(g);
            PointTable& t = e.ws.layers.overlay;
            FillOverlay(t);
            g->RefreshAll();
            if (!*c.name) {
                PointTable other = t;
                other.cell(2, kNameColumn) = "Vhod\nzgornji";
                const ShapefileSet set = WriteOverlayShapefile(other);
                const std::string shp = e.Path("s.shp");
                QVERIFY(files::WriteFileAtomically(shp, set.shp));
                QVERIFY(files::WriteFileAtomically(e.Path("s.dbf"), set.dbf));
                e.Choose(shp);
                g->mnuopen_Click();
                QCOMPARE(t.cell(2, kNameColumn), std::string("Vhod\nzgornji"));
            } else {
                TypeInto(*g, 2, kNameColumn, c.name);
                QCOMPARE(t.cell(2, kNameColumn), std::string(c.name));
            }
            TypeDelimiter(*g, c.delimiter);
            QCOMPARE(t.separator, std::string(c.delimiter));
            const auto before = t.rows;
            const std::string file = e.Path("t.txt");
            const std::string old = "T1;100;5\r\n";
            QVERIFY(files::WriteFileAtomically(file, old));
            e.prompter.shown.clear();
            e.Choose(file);
            g->mnusave_Click();
            const std::vector<std::string> shown = Messages(e.prompter);
            QVERIFY2(!shown.empty(), c.what);
            QCOMPARE(shown.back(),
                     "Datoteke " + file +
                         " ni mogoče shraniti. Točke v vrstici 2 ni mogoče zapisati tako, da bi se "
                         "prebrala enako.");
            QCOMPARE(e.prompter.beeps, 0);
            QCOMPARE(files::ReadWholeFile(file), old);
            QVERIFY2(t.rows == before, c.what);
            delete g.data();
        }
    }

    // Saves that succeed open again through "Odpri" as the same table with the same settings: a
    // delimiter of two blanks typed (read as one blank), a name holding a blank under ";", a name
    // holding the delimiter or quotes, which the save writes in quotes.
    void overlaySaveOpensAgainAsTheSameTable() {
        struct Case {
            const char* what;
            const char* delimiter;
            const char* name;
        } cases[] = {
            {"two blanks", "  ", "Vhod"},
            {"; and Vhod 1", ";", "Vhod 1"},
            {"[Tab] and A;B", "[Tab]", "A;B"},
            {"; and A;B", ";", "A;B"},
            {", and \"Jama\" 2", ",", "\"Jama\" 2"},
        };
        for (const Case& c : cases) {
            Env e;
            QPointer<Gis> g = new Gis(e.ws);
            WindowHost::show(g);
            PointTable& t = e.ws.layers.overlay;
            FillOverlay(t);
            g->RefreshAll();
            TypeInto(*g, 2, kNameColumn, c.name);
            TypeInto(*g, 3, kAttributeA + 1, "suh");
            TypeDelimiter(*g, c.delimiter);
            const auto saved = t.rows;
            const std::string settings = Settings(t);
            const std::string file = e.Path("t.txt");
            e.Choose(file);
            g->mnusave_Click();
            QVERIFY2(Messages(e.prompter).empty(), c.what);
            QCOMPARE(e.prompter.beeps, 1);
            e.Choose(file);
            g->mnuopen_Click();
            QVERIFY2(Messages(e.prompter).empty(), c.what);
            QVERIFY2(t.rows == saved, c.what);
            QCOMPARE(Settings(t), settings);
            delete g.data();
        }
    }

    // "Naslovna vrstica" ticked: a file with a title line opened and saved over itself is the same
    // file, and opens again with both points and its titles.
    void overlayTitleLineOpenedAndSavedOverItself() {
        Env e;
        QPointer<Gis> g = new Gis(e.ws);
        WindowHost::show(g);
        PointTable& t = e.ws.layers.overlay;
        const std::string file = e.Path("naslovi.txt");
        const std::string bytes = "Ime;GK-Y;GK-X;Z;vrsta;globina;opomba\r\n"
                                  "Vhod 1;463190;103869;512;1;20;suh\r\n"
                                  "Brezno;463100;103800;480;2;;\r\n";
        QVERIFY(files::WriteFileAtomically(file, bytes));
        TypeDelimiter(*g, ";");
        QTest::mouseClick(g->Check1, Qt::LeftButton);
        QVERIFY(g->Check1->isChecked());
        e.Choose(file);
        g->mnuopen_Click();
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.header[kAttributeA], std::string("A (vrsta)"));
        const auto rows = t.rows;
        const auto header = t.header;
        const std::string settings = Settings(t);

        e.Choose(file);
        g->mnusave_Click();
        QCOMPARE(Messages(e.prompter),
                 std::vector<std::string>{"Datoteka " + file + " že obstaja. Naj jo povozim?"});
        QCOMPARE(e.prompter.beeps, 1);
        QCOMPARE(files::ReadWholeFile(file), bytes);
        e.Choose(file);
        g->mnuopen_Click();
        QVERIFY(t.rows == rows);
        QVERIFY(t.header == header);
        QCOMPARE(Settings(t), settings);
        delete g.data();
    }

    // An east typed at the edge of the range: the Shapefile reader would give it back as a text too
    // large to be held, so the save is refused naming the row; just inside, the set is written and
    // opens again with the east as its number.
    void overlayShapefileEastAtTheEdge() {
        struct Case {
            const char* typed;
            const char* reopened; // "" refused
        } cases[] = {{"1.7976931348623157e308", ""}, {"1.7976931348623e308", "1.7976931348623E+308"}};
        for (const Case& c : cases) {
            OverOldShapefile o;
            PointTable& t = o.table();
            TypeInto(*o.g, 2, kEastColumn, c.typed);
            QCOMPARE(t.cell(2, kEastColumn), std::string(c.typed));
            if (!*c.reopened) {
                o.Save("Koordinata točke v vrstici 2 je prevelika.");
                continue;
            }
            o.Save("");
            PointTable expected = t;
            expected.cell(2, kEastColumn) = c.reopened;
            o.e.Choose(o.file);
            o.g->mnuopen_Click();
            QCOMPARE(Messages(o.e.prompter), std::vector<std::string>{o.Asked()});
            QCOMPARE(t.rowCount(), 3);
            for (int r = 1; r <= 3; ++r)
                for (int k = kNameColumn; k <= kAttributeA; ++k) QCOMPARE(t.cell(r, k), expected.cell(r, k));
            QCOMPARE(FirstPointTooLarge(t, true), 0);
        }
    }

    // A name typed into the overlay table and saved as a point Shapefile: "ČŽ" (whose Windows-1250
    // bytes are valid UTF-8) opens again through "Odpri", in a window of its own, as the same table;
    // "Ω1", which Windows-1250 lacks, is refused naming the row, without a beep, and the old set
    // keeps its bytes.
    void overlayShapefileNamesOpenAgainAsTyped() {
        struct Case {
            const char* name;
            bool refused;
        } cases[] = {{"ČŽ", false}, {"Ω1", true}, {"Čuk žleb", false}};
        for (const Case& c : cases) {
            OverOldShapefile o;
            PointTable& t = o.table();
            // Pasted into its cell (the table takes no key for a letter beyond the code page).
            o.g->tabela->setFocus();
            o.g->SetCurrentCell(2, kNameColumn);
            o.e.clipboard.SetText(c.name);
            o.g->mnupaste_Click();
            QCOMPARE(t.cell(2, kNameColumn), std::string(c.name));
            const auto saved = t.rows;
            o.Save(c.refused ? "Točke v vrstici 2 ni mogoče zapisati tako, da bi se prebrala enako." : "");
            if (c.refused) {
                QVERIFY(t.rows == saved);
                continue;
            }
            Env f;
            QPointer<Gis> reopened = new Gis(f.ws);
            WindowHost::show(reopened);
            f.Choose(o.file);
            reopened->mnuopen_Click();
            QVERIFY(Messages(f.prompter).empty());
            QCOMPARE(f.ws.layers.overlay.cell(2, kNameColumn), std::string(c.name));
            QVERIFY(f.ws.layers.overlay.rows == saved);
            delete reopened.data();
        }
    }

    // A grid node at the edge of the range, pasted into the grid window: the delimited tables and the
    // Surfer grid are refused naming the node (the table reader gives it back as a text too large to
    // be held, Surfer takes it for its blank); the XYZ list, which keeps the text, opens again with it.
    void gridNodeAtTheEdge() {
        for (int entry = 1; entry <= 6; ++entry) {
            Env e;
            QPointer<Mreza> m = new Mreza(e.ws);
            WindowHost::show(m);
            GridStore& grid = e.ws.layers.grid;
            for (int r = 1; r <= grid.rows(); ++r)
                for (int c = 1; c <= grid.cols(); ++c) grid.setCell(r, c, std::to_string(r * 100 + c));
            // An extent that places every node of the table (x 0, 10, 20..., y ..., 10, 0).
            grid.x1 = "0", grid.dimx = "10", grid.x2 = std::to_string(10 * (grid.cols() - 1));
            grid.y2 = "0", grid.dimy = "10", grid.y1 = std::to_string(10 * (grid.rows() - 1));
            m->RefreshAll();
            m->tabela->setFocus();
            m->SetCurrentCell(2, 2);
            e.clipboard.SetText("1.7976931348623157e308");
            m->mnupaste_Click();
            QCOMPARE(grid.cell(2, 2), std::string("1.7976931348623157e308"));
            const auto saved = vl::testing::GridStoreWhole(grid);
            const std::string file = e.Path("m.grd");
            const std::string old = "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n1 4\r\n1 2\r\n3 4\r\n";
            QVERIFY(files::WriteFileAtomically(file, old));
            e.Choose(file, entry);
            m->mnusave_Click();
            const std::string asked = "Datoteka " + file + " že obstaja. Naj jo povozim?";
            const std::string name = "form " + std::to_string(entry);
            if (entry != 2) {
                QCOMPARE(Messages(e.prompter),
                         (std::vector<std::string>{
                             asked, "Datoteke " + file +
                                        " ni mogoče shraniti. Vozlišča v vrstici 2, stolpcu 2 ni "
                                        "mogoče zapisati tako, da bi se prebralo enako."}));
                QCOMPARE(e.prompter.beeps, 0);
                QCOMPARE(files::ReadWholeFile(file), old);
                QVERIFY2(vl::testing::GridStoreWhole(grid) == saved, name.c_str());
            } else {
                QCOMPARE(Messages(e.prompter), std::vector<std::string>{asked});
                QCOMPARE(e.prompter.beeps, 1);
                e.Choose(file, entry);
                m->mnuopen_Click();
                QCOMPARE(Messages(e.prompter), std::vector<std::string>{asked});
                QVERIFY2(vl::testing::GridStoreWhole(grid) == saved, name.c_str());
            }
            delete m.data();
        }
    }

    // Grids typed into the window as the user makes them (the counts, the extent boxes, the heights
    // pasted as a block), saved with "Shrani kot" over an old file: each form the window offers opens
    // again through "Odpri" with each height at its node, the whole grid as saved; a grid whose file
    // would open with nodes elsewhere is refused with a message that says why, without a beep, and
    // the old file and the grid stay as they were.
    void gridSaveKeepsEachNodeAtItsPlace() {
        struct Case {
            const char* what;
            int rows, cols;
            std::vector<std::pair<const char*, const char*>> boxes; // typed in this order
            int emptyColumn;                                        // 0 none
            int entry;
            const char* refusal; // "" saved and opened again
        } cases[] = {
            {"a new 3x3 grid, no extent typed, as an XYZ list",
             3,
             3,
             {},
             0,
             2,
             "Robova x1 in x2 sta enaka, zato bi seznam XYZ vse stolpce zapisal na isto mesto. Vpišite obseg "
             "mreže."},
            {"4x5 at x1 100, cells of 10, column 2 empty, as an XYZ list",
             4,
             5,
             {{"x1", "100"}, {"dimx", "10"}, {"y2", "0"}, {"dimy", "10"}},
             2,
             2,
             "V stolpcu 2 ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se stolpec "
             "izgubil."},
            {"the same as a Surfer grid",
             4,
             5,
             {{"x1", "100"}, {"dimx", "10"}, {"y2", "0"}, {"dimy", "10"}},
             2,
             1,
             ""},
            {"the same as a table",
             4,
             5,
             {{"x1", "100"}, {"dimx", "10"}, {"y2", "0"}, {"dimy", "10"}},
             2,
             4,
             ""},
            {"a full 3x6 grid at 5100000.125 with cells of 0.1, as an XYZ list",
             3,
             6,
             {{"x1", "5100000.125"}, {"dimx", "0.1"}, {"y2", "103869.4"}, {"dimy", "0.1"}},
             0,
             2,
             ""},
            {"a Surfer grid with extents near 1e308",
             3,
             3,
             {{"x1", "-1e308"}, {"x2", "1e308"}, {"y2", "-1e308"}, {"y1", "1e308"}},
             0,
             1,
             "Obseg mreže je tako velik, da ga ta oblika datoteke ne more zapisati tako, da bi se prebral "
             "enako."},
            {"x1 east of x2, as a Surfer grid",
             3,
             3,
             {{"x1", "90"}, {"x2", "0"}, {"y2", "0"}, {"dimy", "10"}},
             0,
             1,
             "Rob x1 leži vzhodno od x2, ta oblika datoteke pa zapiše stolpce od zahoda proti vzhodu, zato "
             "bi se "
             "prebrali v obratnem redu."},
        };
        for (const Case& c : cases) {
            Env e;
            QPointer<Mreza> m = new Mreza(e.ws);
            WindowHost::show(m);
            GridStore& grid = e.ws.layers.grid;
            auto type = [&](QLineEdit* box, const char* text) {
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(text));
                QFocusEvent out(QEvent::FocusOut);
                QApplication::sendEvent(box, &out);
            };
            type(m->vrstice, std::to_string(c.rows).c_str());
            type(m->stolpci, std::to_string(c.cols).c_str());
            for (const auto& [name, text] : c.boxes)
                type(m->findChild<QLineEdit*>(QLatin1String(name)), text);
            std::string block;
            for (int r = 1; r <= c.rows; ++r)
                for (int k = 1; k <= c.cols; ++k)
                    block += (k == c.emptyColumn ? std::string() : std::to_string(500 + 10 * r + k) + ".25") +
                             (k < c.cols ? "\t" : "\r\n");
            e.clipboard.SetText(block);
            m->tabela->setFocus();
            m->SetCurrentCell(1, 1);
            m->mnupaste_Click();
            QCOMPARE(grid.rows(), c.rows);
            QCOMPARE(grid.cols(), c.cols);
            QCOMPARE(grid.cell(c.rows, c.cols), std::to_string(500 + 10 * c.rows + c.cols) + ".25");
            const auto saved = vl::testing::GridStoreWhole(grid);

            const std::string file = e.Path("m.grd");
            const std::string old = "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n1 4\r\n1 2\r\n3 4\r\n";
            QVERIFY(files::WriteFileAtomically(file, old));
            e.Choose(file, c.entry);
            m->mnusave_Click();
            const std::string asked = "Datoteka " + file + " že obstaja. Naj jo povozim?";
            if (*c.refusal) {
                QCOMPARE(Messages(e.prompter),
                         (std::vector<std::string>{asked, "Datoteke " + file + " ni mogoče shraniti. " +
                                                              c.refusal}));
                QCOMPARE(e.prompter.beeps, 0);
                QCOMPARE(files::ReadWholeFile(file), old);
                QVERIFY2(vl::testing::GridStoreWhole(grid) == saved, c.what);
                delete m.data();
                continue;
            }
            QCOMPARE(Messages(e.prompter), std::vector<std::string>{asked});
            QCOMPARE(e.prompter.beeps, 1);
            // A table's reader gives it the extent of its own indexes: the table typed so, for the
            // whole comparison.
            std::vector<std::string> expected = saved;
            if (c.entry > 2) {
                GridStore indexed = grid;
                indexed.x1 = "0", indexed.x2 = std::to_string(c.cols - 1), indexed.dimx = "1";
                indexed.y1 = std::to_string(c.rows - 1), indexed.y2 = "0", indexed.dimy = "1";
                expected = vl::testing::GridStoreWhole(indexed);
            }
            // Opened in a grid window of its own, so that nothing of this grid carries over.
            Env f;
            QPointer<Mreza> reopened = new Mreza(f.ws);
            WindowHost::show(reopened);
            f.Choose(file, c.entry == 1 ? 1 : c.entry == 2 ? 2 : 3);
            reopened->mnuopen_Click();
            QVERIFY2(Messages(f.prompter).empty(), c.what);
            QVERIFY2(Numbers(vl::testing::GridStoreWhole(f.ws.layers.grid)) == Numbers(expected), c.what);
            delete reopened.data();
            delete m.data();
        }
    }
};

QTEST_MAIN(LayerSavesReadBackTest)
#include "layer_saves_read_back_test.moc"
