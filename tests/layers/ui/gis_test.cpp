// The point-overlay window and the coordinate calculator on the offscreen platform: open an overlay,
// type into a cell, sort, paste with LF line ends, save as text and Shapefile and reopen; convert the
// table; the calculator's buttons and its conversion for the GPX import.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QAction>
#include <QtTest>

#include <functional>

#include "core/files/file_io.h"
#include "core/text/codepage.h"
#include "core/workspace.h"
#include "layers/coordinate_conversion.h"
#include "layers/ui/calc.h"
#include "layers/ui/gis.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "layers/layer_state.h"
#include "support/outside_tools.h"
#include "support/typed_keys.h"

using namespace vl;
using vl::testing::TypeKeys;
using namespace vl::layers;

namespace {

struct Env {
    Workspace ws;
    CalculatorWindow calc{ws}; // the calculator the conversions load, as the program connects it
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemoryClipboard clipboard;
    QTemporaryDir dir;
    QPointer<Gis> w;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
        ws.settings.kox = "GK-Y: ";
        w = new Gis(ws);
        WindowHost::show(w);
    }
    ~Env() { delete w.data(); }
    std::string Path(const char* name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    void Choose(const std::string& path) {
        FileDialogResult r;
        r.paths = {path};
        dialogs.results.push_back(r);
    }
    PointTable& t() { return ws.layers.overlay; }
    std::string Col(int c) {
        std::string s;
        for (int r = 1; r <= t().rowCount(); ++r) s += (r > 1 ? "|" : "") + t().cell(r, c);
        return s;
    }
    // Every cell of every row.
    QString Whole() {
        std::string all;
        for (const OverlayRow& row : t().rows)
            for (const std::string& v : row) all += v + "|";
        return QString::fromStdString(all);
    }
};

// A window of two empty rows, `gesture` made in it, then the table it leaves, every cell of every row.
QString TableAfter(const std::function<void(Env&)>& gesture) {
    Env e;
    e.prompter.inputs.push_back(std::string("2"));
    e.w->mnuvrstice_Click();
    e.w->tabela->setFocus();
    gesture(e);
    return e.Whole();
}

} // namespace

class GisTest : public QObject {
    Q_OBJECT
  private slots:
    void loadsWithDefaults();
    void openEditSortPasteSaveReopen();
    void shapefileSaveAndReopen();
    void conversionMenusAndCalculator();
    void progressBarWhileReadingAndSaving();
    void rowCountRenumbersEveryKeyAfterASort();
    void sizeRule();
    void overlayItemsOfPlanAndProfileCarryTheMark();
    void pastedAndTypedNumbersAreFiledAsPlainOnes();
    void labelFilterPastedWithANoBreakSpaceFindsANameReadWithIt();
    void fileWithMinusSignsAndNarrowSpacesSavesAsTextAndReopens();
    void shapefileFromOgr2ogrKeepsItsTexts();
    void noDataWordTypedOrPastedIsNoCoordinate();
};

void GisTest::loadsWithDefaults() {
    Env e;
    QVERIFY(e.ws.overlayOpen);
    QCOMPARE(e.t().rowCount(), 1);
    QCOMPARE(e.t().cell(1, 0), std::string("1"));
    QCOMPARE(e.w->Combo1->currentText(), QStringLiteral("[Tab]"));
    QVERIFY(e.w->Check3->isChecked());
    QVERIFY(!e.w->Check2->isChecked());
    QCOMPARE(e.w->tabela->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("GK-Y: "));
    QCOMPARE(e.w->tabela->columnWidth(7), 0); // the label column stays hidden
    // Closing with no object loaded asks nothing.
    e.w->Command2_Click();
    QVERIFY(!e.ws.overlayOpen);
    QCOMPARE(e.prompter.shown.size(), std::size_t{0});
}

void GisTest::openEditSortPasteSaveReopen() {
    Env e;
    const std::string src = e.Path("tocke.txt");
    QVERIFY(files::WriteFileAtomically(src, text::Utf8ToCp1250("Jama, vhod\t463190\t103869\t512\t3\t\t\r\n"
                                                              "Čuk\t463200,5\t103880\t520\t1\t\t\r\n"
                                                              "Brezno\t463100\t103800\t480\t2\t\t\r\n")));
    e.Choose(src);
    e.w->mnuopen_Click();
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - tocke.txt"));
    QCOMPARE(e.Col(1), std::string("Jama, vhod|Čuk|Brezno"));
    QCOMPARE(e.t().cell(2, 2), std::string("463200.5"));

    // Browsing does not rewrite a name read from the file; typing does, and is normalised on leaving.
    e.w->tabela->setFocus();
    e.w->SetCurrentCell(1, 1);
    e.w->SetCurrentCell(2, 1);
    QCOMPARE(e.t().cell(1, 1), std::string("Jama, vhod"));
    e.w->SetCurrentCell(3, 5);
    QTest::keyClicks(e.w->tabela, "1,5");
    QCOMPARE(e.t().cell(3, 5), std::string("1,5"));
    QTest::keyClick(e.w->tabela, Qt::Key_Up);
    QCOMPARE(e.t().cell(3, 5), std::string("1.5"));

    // Sort by the name, then back.
    e.w->SetCurrentCell(1, 1);
    e.w->tabela_DblClick();
    QCOMPARE(e.Col(1), std::string("Brezno|Čuk|Jama, vhod"));
    e.w->tabela_DblClick();
    QCOMPARE(e.Col(0), std::string("1|2|3"));

    // Paste from a Linux program: LF line ends.
    e.clipboard.SetText("7\n8\n9\n10\n");
    e.w->SetCurrentCell(2, 7);
    e.w->mnupaste_Click();
    QCOMPARE(e.Col(7), std::string("|7|8"));
    QCOMPARE(e.t().rowCount(), 3);

    // Ctrl+plus appends a row; Enter on the last row appends one too.
    QTest::keyClick(e.w->tabela, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(e.t().rowCount(), 4);
    QCOMPARE(e.t().cell(4, 0), std::string("4"));
    QTest::keyClick(e.w->tabela, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(e.t().rowCount(), 3);

    // Save as text with ";" and reopen: the same table.
    e.w->Combo1->setCurrentText(QStringLiteral(";"));
    const std::string out = e.Path("izhod.csv");
    e.Choose(out);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.beeps, 1);
    const auto saved = files::ReadWholeFile(out);
    QVERIFY(saved);
    QCOMPARE(saved->substr(0, saved->find("\r\n")), std::string("Jama, vhod;463190;103869;512;3;;"));
    const std::string before = e.Col(1) + e.Col(2) + e.Col(7);
    e.Choose(out);
    e.w->mnuopen_Click();
    QCOMPARE(e.Col(1) + e.Col(2) + e.Col(7), before);

    // Labels and extents are rebuilt when the user leaves the window.
    e.w->Form_Deactivate();
    QCOMPARE(e.t().cell(1, kLabelColumn), std::string("Jama, vhod"));
    QCOMPARE(e.t().extents.geoXmax, 463200.5);
    QCOMPARE(e.ws.viewReload, std::string("+++"));
}

void GisTest::shapefileSaveAndReopen() {
    Env e;
    e.t().rows.clear();
    for (const char* name : {"Čuk", "Vhod"}) {
        OverlayRow r{};
        r[1] = name;
        r[2] = name[0] == 'V' ? "463200" : "463190.25";
        r[3] = "103869";
        r[4] = "500";
        r[5] = "3";
        e.t().rows.push_back(r);
    }
    e.t().Renumber();
    e.w->RefreshAll();
    const std::string shp = e.Path("tocke.shp");
    e.Choose(shp);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.beeps, 2);
    QVERIFY(files::RegularFileSize(e.Path("tocke.shx")));
    QVERIFY(files::RegularFileSize(e.Path("tocke.dbf")));
    e.t().rows.clear();
    e.w->RefreshAll();
    e.Choose(shp);
    e.w->mnuopen_Click();
    QCOMPARE(e.t().rowCount(), 2);
    QCOMPARE(e.Col(1), std::string("Čuk|Vhod"));
    QCOMPARE(e.Col(2), std::string("463190.25|463200"));
    QCOMPARE(e.Col(4), std::string("500|500"));
    QVERIFY(e.w->rubrika[3]->isChecked());
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - tocke.dbf"));

    // A Shapefile set without the easting ticked is refused and nothing is written.
    e.w->rubrika[1]->setChecked(false);
    const std::string other = e.Path("drugo.shp");
    e.Choose(other);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.shown.back().text,
             std::string("Za izvoz v format Shapefile morata biti izbrani rubriki za X in Y koordinato!"));
    QVERIFY(!files::RegularFileSize(other));
}

void GisTest::conversionMenusAndCalculator() {
    Env e;
    e.t().cell(1, 1) = "vhod";
    e.t().cell(1, 2) = "5463190";
    e.t().cell(1, 3) = "5103869";
    e.t().AppendRow(); // an empty row: no point at 0, 0
    e.w->RefreshAll();
    QVERIFY(!e.ws.layers.calcOpen);
    e.prompter.answers.push_back(kAnswerYes);
    e.w->mnuwgs_Click();
    QCOMPARE(e.prompter.shown.back().text, std::string("Ali podatki vsebujejo vodilno petico?"));
    QCOMPARE(e.t().cell(1, 2).substr(0, 9), std::string("14.519299"));
    QVERIFY(e.t().cell(1, 2).size() >= 11); // at least 8 decimals, whatever the program shows
    QCOMPARE(e.t().cell(2, 2), std::string());
    // The conversion loaded the calculator, hidden, with the answer in its option; it shows the point.
    QVERIFY(e.ws.layers.calcOpen);
    Calc* loaded = e.calc.Loaded();
    QVERIFY(loaded);
    QVERIFY(!loaded->isVisible());
    QVERIFY(loaded->Check1->isChecked());
    QCOMPARE(loaded->cordy->text(), QStringLiteral("5463190"));
    QVERIFY(loaded->long0->text().startsWith(QStringLiteral("14.519299")));
    // "… v GK" asks nothing and keeps the option as it stands: the values get their leading five.
    const std::size_t asked = e.prompter.shown.size();
    e.w->mnugk_Click();
    QCOMPARE(e.prompter.shown.size(), asked);
    QCOMPARE(e.t().cell(1, 2), std::string("5463190"));
    QCOMPARE(e.t().cell(1, 3), std::string("5103869"));
    QVERIFY(loaded->Check1->isChecked());
    QCOMPARE(loaded->cordy->text(), QStringLiteral("5463190"));
    // Answering No clears the option: the values are read, and written back, without the five.
    e.t().cell(1, 2) = "463190";
    e.t().cell(1, 3) = "103869";
    e.prompter.answers.push_back(kAnswerNo);
    e.w->mnuwgs_Click();
    QCOMPARE(e.prompter.shown.size(), asked + 1);
    QCOMPARE(e.t().cell(1, 2).substr(0, 9), std::string("14.519299"));
    QVERIFY(!loaded->Check1->isChecked());
    e.w->mnugk_Click();
    QCOMPARE(e.prompter.shown.size(), asked + 1);
    QCOMPARE(e.t().cell(1, 2), std::string("463190"));
    QCOMPARE(e.t().cell(1, 3), std::string("103869"));
    QCOMPARE(e.calc.Loaded(), loaded); // one calculator throughout

    Calc c(e.ws);
    QVERIFY(e.ws.layers.calcOpen);
    c.Command1_Click();
    QVERIFY(c.long0->text().startsWith(QStringLiteral("14.519299")));
    QCOMPARE(c.longa->text(), QStringLiteral("14"));
    QCOMPARE(c.longb->text(), QStringLiteral("31"));
    QVERIFY(c.longc->text().startsWith(QStringLiteral("9.4766")));
    QVERIFY(c.lat0->text().startsWith(QStringLiteral("46.077984")));
    QVERIFY(c.latc->text().startsWith(QStringLiteral("40.7427")));
    c.Command2_Click();
    QCOMPARE(c.cordy->text(), QStringLiteral("5463190"));
    QCOMPARE(c.cordx->text(), QStringLiteral("5103869"));
    // The seconds show five decimals; the whole value stays behind them, so the way back from
    // degrees, minutes and seconds lands on the same metre. A typed value is read as typed.
    QVERIFY(c.longc->text().size() <= 7);
    c.Command4_Click();
    QCOMPARE(c.cordy->text(), QStringLiteral("5463190"));
    QCOMPARE(c.cordx->text(), QStringLiteral("5103869"));
    const QString seconds = c.latc->text();
    c.latc->setText(QStringLiteral("10"));
    c.Command4_Click();
    QVERIFY(c.cordx->text() != QStringLiteral("5103869"));
    c.latc->setText(seconds);
    c.Command4_Click();
    QCOMPARE(c.cordx->text(), QStringLiteral("5103869"));

    // The GPX import's conversion: a WGS84 track point, decimal comma allowed, without the prefix.
    const QString lon = c.long0->text(), lat = c.lat0->text();
    c.togk(S(QString(lon).replace('.', ',')), S(lat), false);
    QVERIFY(!c.Check1->isChecked());
    QCOMPARE(c.cordy->text(), QStringLiteral("463190"));
    QCOMPARE(c.cordx->text(), QStringLiteral("103869"));
    const auto gk = WgsTextToGk(S(lon), S(lat));
    QVERIFY(gk);
    QCOMPARE(gk->y, std::string("463190"));

    c.cordy->setText(QStringLiteral("1e100"));
    c.Command1_Click(); // overflow shows 0
    QCOMPARE(c.long0->text(), QStringLiteral("0"));
}

// Reading and saving lay the progress bar over the status line while they run and take it away at
// the end: reading runs up to 100 (the position after the last line), saving up to 99 (row i of R
// rows with the title row shows i x 100 / R), whatever range a batch conversion left on the bar.
void GisTest::progressBarWhileReadingAndSaving() {
    Env e;
    struct Seen {
        int value, maximum;
        bool bar, status;
    };
    std::vector<Seen> seen;
    QObject::connect(e.w->Probar, &QProgressBar::valueChanged, e.w, [&](int v) {
        seen.push_back({v, e.w->Probar->maximum(), e.w->Probar->isVisible(), e.w->pisi->isVisible()});
    });
    auto values = [&seen] {
        std::vector<int> v;
        for (const Seen& s : seen) {
            if (!s.bar || s.maximum != 100) return std::vector<int>{-1};
            if (s.value > 0) v.push_back(s.value);
        }
        return v;
    };
    // 200 lines of 10 bytes: after line k the next byte is 10 k + 1 of 2000.
    std::string text;
    for (int i = 0; i < 200; ++i) text += "p\t" + std::to_string(1000 + i) + "\t1\r\n";
    QCOMPARE(text.size(), std::size_t{2000});
    const std::string src = e.Path("veliko.txt");
    QVERIFY(files::WriteFileAtomically(src, text));
    e.Choose(src);
    e.w->mnuopen_Click();
    QCOMPARE(e.t().rowCount(), 200);
    std::vector<int> expected;
    for (int k = 1; k <= 200; ++k)
        if (const int p = (10 * k + 1) * 100 / 2000; expected.empty() ? p > 0 : p != expected.back())
            expected.push_back(std::min(p, 100));
    QCOMPARE(values(), expected);
    QCOMPARE(values().back(), 100);
    QVERIFY(!e.w->Probar->isVisible());
    QVERIFY(e.w->pisi->isVisible());

    // A batch leaves its own range on the bar; the save sets 0..100 again and runs 1 to 99.
    e.prompter.answers.push_back(kAnswerNo);
    e.w->mnuwgs_Click();
    QCOMPARE(e.w->Probar->maximum(), 200);
    for (const char* name : {"shranjeno.txt", "shranjeno.dxf", "shranjeno.shp"}) {
        seen.clear();
        e.Choose(e.Path(name));
        e.w->mnusave_Click();
        std::vector<int> saved;
        for (int i = 1; i <= 200; ++i)
            if (const int p = i * 100 / 201; p > 0 && (saved.empty() || p != saved.back())) saved.push_back(p);
        QCOMPARE(values(), saved);
        QCOMPARE(values().back(), 99);
        QVERIFY(!e.w->Probar->isVisible());
        QVERIFY(e.w->pisi->isVisible());
    }
}

void GisTest::rowCountRenumbersEveryKeyAfterASort() {
    Env e;
    const std::string src = e.Path("tri.txt");
    QVERIFY(files::WriteFileAtomically(src, "C\t1\t1\t1\r\nA\t2\t2\t2\r\nB\t3\t3\t3\r\n"));
    e.Choose(src);
    e.w->mnuopen_Click();
    e.w->SetCurrentCell(1, 1);
    e.w->tabela_DblClick(); // by the name: the keys move with their rows
    QCOMPARE(e.Col(1), std::string("A|B|C"));
    QCOMPARE(e.Col(0), std::string("2|3|1"));
    // "Število vrstic" rewrites every row's key, kept rows included, whether the count stays, grows
    // or shrinks; the rows keep their order.
    for (int n : {3, 5, 2}) {
        // Sorted by the east or the name column until the keys are out of order.
        std::string inOrder;
        for (int r = 1; r <= e.t().rowCount(); ++r) inOrder += (r > 1 ? "|" : "") + std::to_string(r);
        for (int k = 0; k < 4 && e.Col(0) == inOrder; ++k) {
            e.w->SetCurrentCell(1, k % 2 == 0 ? 2 : 1);
            e.w->tabela_DblClick();
        }
        QVERIFY(e.Col(0) != inOrder);
        std::string keys, names;
        for (int r = 1; r <= n; ++r) {
            keys += (r > 1 ? "|" : "") + std::to_string(r);
            names += (r > 1 ? "|" : "") + (r <= e.t().rowCount() ? e.t().cell(r, 1) : std::string());
        }
        e.prompter.inputs.push_back(std::to_string(n));
        e.w->mnuvrstice_Click();
        QCOMPARE(e.t().rowCount(), n);
        QCOMPARE(e.Col(0), keys);
        QCOMPARE(e.Col(1), names);
    }
}

void GisTest::sizeRule() {
    // Narrower than 9150 twips takes 9150; lower than 6405 takes 6720 (not 6405); between 6405 and
    // 6720 the height stays.
    Env e;
    const struct {
        double w, h, wantW, wantH;
    } cases[] = {{8000, 6000, 9150, 6720}, {9150, 6300, 9150, 6720}, {9500, 6420, 9500, 6420}, {10000, 8000, 10000, 8000}};
    for (const auto& c : cases) {
        // The rule is on the window's outer size, frame included.
        const int frameW = e.w->frameGeometry().width() - e.w->width();
        const int frameH = e.w->frameGeometry().height() - e.w->height();
        e.w->resize(Twips(c.w) - frameW, TwipsY(c.h) - frameH);
        QVERIFY(std::abs(e.w->frameGeometry().width() - Twips(c.wantW)) <= 1);
        QVERIFY(std::abs(e.w->frameGeometry().height() - TwipsY(c.wantH)) <= 1);
        // The table follows: 5280 + (height - 6720) high.
        QVERIFY(std::abs(e.w->tabela->height() - TwipsY(5280 + c.wantH - 6720)) <= 2);
    }
}

void GisTest::overlayItemsOfPlanAndProfileCarryTheMark() {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    Tloris plan(ws);
    Profil profile(ws);
    for (Tloris* v : {&plan, static_cast<Tloris*>(&profile)}) {
        QVERIFY(!v->Item("mnuprosoj")->isChecked());
        QVERIFY(!v->Item("mnuproso")->isEnabled());
    }
    QPointer<Gis> gis = new Gis(ws);
    for (Tloris* v : {&plan, static_cast<Tloris*>(&profile)}) {
        QVERIFY(v->Item("mnuprosoj")->isCheckable());
        QVERIFY(v->Item("mnuprosoj")->isChecked());
        QVERIFY(v->Item("mnuproso")->isEnabled());
        QVERIFY(v->Item("mnuproso")->isChecked());
    }
    // Choosing the item again only shows the loaded window: the mark stays.
    plan.Item("mnuprosoj")->trigger();
    QVERIFY(plan.Item("mnuprosoj")->isChecked());
    // A drawing window opened while the overlay is loaded shows the mark on activation.
    Tloris later(ws);
    later.Form_Activate();
    QVERIFY(later.Item("mnuprosoj")->isChecked());
    gis->Command2_Click(); // no object loaded: closes without a question
    for (Tloris* v : {&plan, static_cast<Tloris*>(&profile)}) {
        QVERIFY(!v->Item("mnuprosoj")->isChecked());
        QVERIFY(!v->Item("mnuproso")->isEnabled());
        QVERIFY(!v->Item("mnuproso")->isChecked());
    }
    delete gis.data();
}

QTEST_MAIN(GisTest)
// A row copied from a document, its numbers with digit groups parted by a blank, a no-break or a
// narrow no-break space and a decimal comma, a height with the minus sign: pasted through the window
// system's clipboard, as the user pastes, or typed with those blanks inside, the table holds what the
// same numbers typed plainly give. The name and an attribute that is a text keep their blanks.
void GisTest::pastedAndTypedNumbersAreFiledAsPlainOnes() {
    const auto& table = TableAfter;
    const QString pasted = table([](Env& e) {
        QtClipboard system;
        e.ws.clipboard = &system;
        QGuiApplication::clipboard()->setText(QString::fromUtf8(
            "Jama\u00A0pod skalo\t463\u00A0190,5\t103\u202F869\t\u2212 1 2\t1 250\tvhod 2\r\n"));
        e.w->SetCurrentCell(1, 1);
        e.w->mnupaste_Click();
        e.ws.clipboard = &e.clipboard;
    });
    // Typed cell by cell, each left for the next (the last one by going down to the next row).
    auto typed = [&table](const std::vector<QString>& cells) {
        return table([&cells](Env& e) {
            for (std::size_t c = 0; c < cells.size(); ++c) {
                e.w->SetCurrentCell(1, static_cast<int>(c) + 1);
                TypeKeys(e.w->tabela, cells[c]);
            }
            e.w->SetCurrentCell(2, 1);
        });
    };
    const QString spaced = typed({QStringLiteral("Jama pod skalo"), QString::fromUtf8("463\u00A0190,5"),
                                  QStringLiteral("103 869"), QString::fromUtf8("\u2212 1 2"),
                                  QStringLiteral("1 250"), QStringLiteral("vhod 2")});
    const QString plain =
        typed({QStringLiteral("Jama pod skalo"), QStringLiteral("463190,5"), QStringLiteral("103869"),
               QStringLiteral("-12"), QStringLiteral("1250"), QStringLiteral("vhod 2")});
    QCOMPARE(plain, QStringLiteral("1|Jama pod skalo|463190.5|103869|-12|1250|vhod 2|||2|||||||||"));
    QCOMPARE(pasted, plain);
    QCOMPARE(spaced, plain);

    // Numbers printed with "." digit groups, pasted, are the numbers typed (a paste that made every
    // "," a point first gave 463.19 and 1.195); a name's comma is a point pasted as typed.
    const QString grouped = table([](Env& e) {
        e.clipboard.SetText("Brezno, zgornje\t463.190,5\t\u2014103.869,25\t1.195,5\t1.250\r\n");
        e.w->SetCurrentCell(1, 1);
        e.w->mnupaste_Click();
    });
    const QString groupedTyped = typed({QStringLiteral("Brezno, zgornje"), QStringLiteral("463190,5"),
                                        QStringLiteral("-103869,25"), QStringLiteral("1195,5"), QStringLiteral("1.250")});
    QCOMPARE(groupedTyped, QStringLiteral("1|Brezno. zgornje|463190.5|-103869.25|1195.5|1.250||||2|||||||||"));
    QCOMPARE(grouped, groupedTyped);

    // A row of a quoted tab file, as an editor or a spreadsheet copies it: each cell is the text in
    // its quotes (a doubled quote one quote, a tab in it kept), filed as that text typed.
    const QString quoted = table([](Env& e) {
        e.clipboard.SetText("\"Brezno, zgornje\"\t\"463.190,5\"\t \"\u2212103.869,25\" \t\"1.195,5\"\t\"1.250\"\t"
                            "\"vhod \"\"2\"\"\"\r\n");
        e.w->SetCurrentCell(1, 1);
        e.w->mnupaste_Click();
    });
    const QString quotedTyped =
        typed({QStringLiteral("Brezno, zgornje"), QStringLiteral("463190,5"), QStringLiteral("-103869,25"),
               QStringLiteral("1195,5"), QStringLiteral("1.250"), QStringLiteral("vhod \"2\"")});
    QCOMPARE(quotedTyped, QStringLiteral("1|Brezno. zgornje|463190.5|-103869.25|1195.5|1.250|vhod \"2\"|||2|||||||||"));
    QCOMPARE(quoted, quotedTyped);
}

// A name read from a UTF-8 overlay file with a no-break space in it, and the label filter pasted with
// the same name through the window system's clipboard: the labels the window leaves are those of the
// same file written with a blank and the filter typed with one.
void GisTest::labelFilterPastedWithANoBreakSpaceFindsANameReadWithIt() {
    auto labels = [](const std::string& file, const std::function<void(Env&)>& filter) {
        Env e;
        const std::string src = e.Path("tocke.txt");
        if (!files::WriteFileAtomically(src, file)) return QStringLiteral("not written");
        e.Choose(src);
        e.w->mnuopen_Click();
        filter(e);
        e.w->Form_Deactivate();
        return QString::fromStdString(e.Col(kNameColumn) + "/" + e.Col(kLabelColumn));
    };
    const std::string spaced = "V\u00A03\t463190\t103869\t512\t\t\t\r\nV4\t463200\t103880\t520\t\t\t\r\n"
                               "Brezno\u202Fv\u00A03\t463100\t103800\t480\t\t\t\r\n";
    const std::string plain = "V 3\t463190\t103869\t512\t\t\t\r\nV4\t463200\t103880\t520\t\t\t\r\n"
                              "Brezno v 3\t463100\t103800\t480\t\t\t\r\n";
    const QString typed = labels(plain, [](Env& e) {
        e.w->Text3->setFocus();
        QTest::keyClicks(e.w->Text3, QStringLiteral("v 3"));
    });
    QCOMPARE(typed, QStringLiteral("V 3|V4|Brezno v 3/V 3||Brezno v 3"));
    const QString pasted = labels(spaced, [](Env& e) {
        e.w->Text3->setFocus();
        QGuiApplication::clipboard()->setText(QString::fromUtf8("v\u00A03"));
        QTest::keyClick(e.w->Text3, Qt::Key_V, Qt::ControlModifier);
    });
    QCOMPARE(pasted, typed);
}

// An overlay read from a UTF-8 file whose cells hold the minus sign and narrow no-break spaces, saved
// as text by "Shrani kot" (it was refused: the code page has neither) and opened again: the same
// table, every cell of every row, as the file written plainly gives.
void GisTest::fileWithMinusSignsAndNarrowSpacesSavesAsTextAndReopens() {
    const auto table = [](Env& e) { return e.Whole(); };
    Env plainEnv;
    const std::string plainSrc = plainEnv.Path("navadno.txt");
    QVERIFY(files::WriteFileAtomically(plainSrc, "Jama pod skalo\t463190.5\t103869\t-12.5\t-1\t2000\tvhod\r\n"
                                                 "Brezno\t463200\t103880\t-3\t\t\t\r\n"));
    plainEnv.Choose(plainSrc);
    plainEnv.w->mnuopen_Click();
    const QString plain = table(plainEnv);

    Env e;
    const std::string src = e.Path("tocke.txt");
    QVERIFY(files::WriteFileAtomically(src, "Jama\u202Fpod skalo\t463\u202F190,5\t103\u202F869\t\u221212,5\t\u22121\t"
                                            "2\u202F000\tvhod\r\nBrezno\t463\u00A0200\t103880\t\u22123\t\t\t\r\n"));
    e.Choose(src);
    e.w->mnuopen_Click();
    QCOMPARE(table(e), plain);
    const std::string out = e.Path("izhod.txt");
    e.Choose(out);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.shown.size(), std::size_t{0});
    const auto saved = files::ReadWholeFile(out);
    QVERIFY(saved);
    QCOMPARE(*saved, text::Utf8ToCp1250("Jama pod skalo\t463190.5\t103869\t-12.5\t-1\t2000\tvhod\r\n"
                                        "Brezno\t463200\t103880\t-3\t\t\t\r\n"));
    e.Choose(out);
    e.w->mnuopen_Click();
    QCOMPARE(table(e), plain);
}

// A point Shapefile that ogr2ogr makes from a CSV (UTF-8), its first attribute field a text "Jama,
// vhod": the window's cell shows it so, the label drawn beside the point holds it so, and "Shrani kot"
// .shp writes it so into the dBASE table, a text field, which opens again as the same table.
void GisTest::shapefileFromOgr2ogrKeepsItsTexts() {
    Env e;
    const std::string csv = e.Path("tocke.csv");
    QVERIFY(files::WriteFileAtomically(csv, "ime,opis,globina,x,y\n"
                                            "Vhod,\"Jama, vhod\",\"1.234,5\",463190.25,103869.5\n"
                                            "\"Brezno, zgornje\",Vhod \u2013 spodnji,12,463200,103880\n"));
    const std::string out = e.Path("ogr");
    const int status = vl::testing::Run({"ogr2ogr", "-f", "ESRI Shapefile", "-lco", "ENCODING=UTF-8", "-oo",
                                         "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-oo",
                                         "KEEP_GEOM_COLUMNS=NO", out, csv},
                                        e.Path("ogr2ogr.log"));
    QVERIFY2(status == 0, "ogr2ogr (gdal-bin) is needed");
    e.Choose(out + "/tocke.shp");
    e.w->mnuopen_Click();
    QCOMPARE(e.t().rowCount(), 2);
    QAbstractItemModel* m = e.w->tabela->model();
    // Model columns are the table's from the name on.
    QCOMPARE(m->data(m->index(0, kAttributeA - 1)).toString(), QStringLiteral("Jama, vhod"));
    QCOMPARE(m->data(m->index(0, kAttributeA)).toString(), QStringLiteral("1.234,5"));
    QCOMPARE(m->data(m->index(1, kNameColumn - 1)).toString(), QStringLiteral("Brezno, zgornje"));
    QCOMPARE(m->data(m->index(1, kAttributeA - 1)).toString(), QStringLiteral("Vhod \u2013 spodnji"));
    QCOMPARE(m->headerData(kAttributeA - 1, Qt::Horizontal).toString(), QStringLiteral("opis"));

    // The label beside the point: the name and attribute A, as the user asks for them.
    e.w->Check4->setChecked(true);
    e.w->Form_Deactivate();
    QCOMPARE(e.t().cell(1, kLabelColumn), std::string("Vhod (Jama, vhod )"));
    QCOMPARE(e.t().cell(2, kLabelColumn), std::string("Brezno, zgornje (Vhod \u2013 spodnji )"));

    // Walking over the cells changes none of them.
    const std::vector<OverlayRow> opened = e.t().rows;
    e.w->tabela->setFocus();
    for (int c = 1; c <= 7; ++c) e.w->SetCurrentCell(1 + c % 2, c);
    e.w->SetCurrentCell(1, 1);
    QVERIFY(e.t().rows == opened);

    const std::string saved = e.Path("shranjeno.shp");
    e.Choose(saved);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.beeps, 2);
    const auto dbf = files::ReadWholeFile(e.Path("shranjeno.dbf"));
    QVERIFY(dbf);
    QVERIFY(dbf->find("Jama, vhod") != std::string::npos);
    QVERIFY(dbf->find("Jama. vhod") == std::string::npos);
    QVERIFY(dbf->find("1.234,5") != std::string::npos);
    QVERIFY(dbf->find(text::Utf8ToCp1250("Vhod \u2013 spodnji")) != std::string::npos);
    e.Choose(saved);
    e.w->mnuopen_Click();
    e.w->Form_Deactivate(); // the labels, as the user leaves the window
    QVERIFY(e.t().rows == opened);
}

// A no-data word typed or pasted into a coordinate or a height ("nan" as a GIS program lists a value
// it does not know) is no value, as the file reader takes it: the table is the one the same row
// gives with those cells left empty; in an attribute it is a text and stays.
void GisTest::noDataWordTypedOrPastedIsNoCoordinate() {
    const auto& table = TableAfter;
    auto typed = [&table](const std::vector<QString>& cells) {
        return table([&cells](Env& e) {
            for (std::size_t c = 0; c < cells.size(); ++c) {
                e.w->SetCurrentCell(1, static_cast<int>(c) + 1);
                if (!cells[c].isEmpty()) TypeKeys(e.w->tabela, cells[c]);
            }
            e.w->SetCurrentCell(2, 1);
        });
    };
    const QString pasted = table([](Env& e) {
        e.clipboard.SetText("Vhod\tNaN\t103869\t-nan\tnan\r\n");
        e.w->SetCurrentCell(1, 1);
        e.w->mnupaste_Click();
    });
    const QString words = typed({QStringLiteral("Vhod"), QStringLiteral("nan"), QStringLiteral("103869"),
                                 QStringLiteral("-NAN"), QStringLiteral("nan")});
    const QString plain =
        typed({QStringLiteral("Vhod"), QString(), QStringLiteral("103869"), QString(), QStringLiteral("nan")});
    QCOMPARE(plain, QStringLiteral("1|Vhod||103869||nan||||2|||||||||"));
    QCOMPARE(words, plain);
    QCOMPARE(pasted, plain);
}

#include "gis_test.moc"
