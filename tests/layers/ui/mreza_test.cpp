// The surface-grid window on the offscreen platform: open a file, type into a node, paste a block
// with LF line ends, mirror, flip, negate, add, multiply, save and reopen; the hand-off and closing.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "core/files/file_io.h"
#include "core/workspace.h"
#include "layers/exchange_seams.h"
#include "layers/ui/mreza.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "layers/layer_state.h"
#include "support/grid_store_whole.h"

using namespace vl;

namespace {

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemoryClipboard clipboard;
    QTemporaryDir dir;
    QPointer<Mreza> w;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
        w = new Mreza(ws);
        WindowHost::show(w);
    }
    ~Env() { delete w.data(); }
    std::string Path(const char* name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    void Choose(const std::string& path, int filter) {
        FileDialogResult r;
        r.paths = {path};
        r.filterIndex = filter;
        dialogs.results.push_back(r);
    }
    std::string Cell(int r, int c) const { return ws.layers.grid.cell(r, c); }
    std::string Row(int r) const {
        std::string s;
        for (int c = 1; c <= ws.layers.grid.cols(); ++c) s += (c > 1 ? "|" : "") + Cell(r, c);
        return s;
    }
};

} // namespace

class MrezaTest : public QObject {
    Q_OBJECT
  private slots:
    void loadsWithDefaults();
    void openEditPasteTransformSaveReopen();
    void keysAddAndRemoveRows();
    void failedReadKeepsGridAndSaysWhy();
    void cancelledOpenRecomputesCellSizes();
    void handOffPublishesSnapshotAndCloseAsks();
    void colourStopsClickAndDrag();
    void importedGridReplacesTheWindowsGrid();
    void pastedNumbersAreFiledAsTypedOnes();
    void spreadsheetXyzListOpensWithItsHeights();
    void groupedNumbersPastedAndAnsweredAreTypedOnes();
};

void MrezaTest::loadsWithDefaults() {
    Env e;
    QVERIFY(e.ws.gridOpen);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("10"));
    QCOMPARE(e.w->tabela->model()->rowCount(), 10);
    QCOMPARE(e.w->tabela->model()->headerData(9, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("10"));
    QCOMPARE(e.w->Label3->text(), QStringLiteral("Širina celice (m):"));
    QVERIFY(e.w->x1->text().isEmpty());
    e.w->Command1_Click();
    QCOMPARE(e.w->x1->text(), QStringLiteral("1"));
    QCOMPARE(e.w->x2->text(), QStringLiteral("10"));
    QCOMPARE(e.w->y1->text(), QStringLiteral("10"));
    QCOMPARE(e.w->y2->text(), QStringLiteral("1"));
    QVERIFY(!e.w->isVisible());
    QVERIFY(e.ws.gridOpen);
    QVERIFY(e.ws.layers.gridSnapshot);
}

void MrezaTest::openEditPasteTransformSaveReopen() {
    Env e;
    const std::string src = e.Path("dolina.grd");
    QVERIFY(files::WriteFileAtomically(src, "DSAA\r\n3 2\r\n0 20\r\n0 10\r\n1 6\r\n1 2 3\r\n4 5 6\r\n"));
    e.Choose(src, 1);
    e.w->mnuopen_Click();
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - dolina.grd"));
    QCOMPARE(e.prompter.beeps, 1);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("2"));
    QCOMPARE(e.w->stolpci->text(), QStringLiteral("3"));
    QCOMPARE(e.w->dimx->text(), QStringLiteral("10"));
    QCOMPARE(e.Row(1), std::string("4|5|6"));

    // Typing replaces the node's value; Backspace first extends it instead.
    e.w->tabela->setFocus();
    e.w->SetCurrentCell(1, 2);
    QCOMPARE(e.w->pisi->text(), QStringLiteral("5"));
    QTest::keyClicks(e.w->tabela, "12,5");
    QCOMPARE(e.Cell(1, 2), std::string("12,5"));
    QTest::keyClick(e.w->tabela, Qt::Key_Right); // leaving the cell makes the comma a point
    QCOMPARE(e.Cell(1, 2), std::string("12.5"));
    QCOMPARE(e.w->tabela->toolTip(), QStringLiteral("x = 20;  y = 10"));
    QTest::keyClick(e.w->tabela, Qt::Key_Backspace);
    QTest::keyClicks(e.w->tabela, "9x");
    QCOMPARE(e.Cell(1, 3), std::string("9"));

    // A block from a Linux program: LF line ends; the table does not grow.
    e.clipboard.SetText("7\t8\n9\t10\n11\t12\n");
    e.w->SetCurrentCell(1, 2);
    e.w->mnupaste_Click();
    QCOMPARE(e.Row(1), std::string("4|7|8"));
    QCOMPARE(e.Row(2), std::string("1|9|10"));
    QCOMPARE(e.w->tabela->model()->rowCount(), 2);

    e.w->mnuzrcali_Click();
    QCOMPARE(e.Row(1), std::string("8|7|4"));
    e.w->mnuprekucni_Click();
    QCOMPARE(e.Row(1), std::string("10|9|1"));
    e.w->mnuobrni_Click();
    QCOMPARE(e.Row(1), std::string("-10|-9|-1"));
    e.prompter.inputs.push_back(std::string("1,5"));
    e.w->mnupristej_Click();
    QCOMPARE(e.Row(1), std::string("-8.5|-7.5|.5"));
    e.prompter.inputs.push_back(std::string("2"));
    e.w->mnupomnozi_Click();
    QCOMPARE(e.Row(1), std::string("-17|-15|1"));
    e.prompter.inputs.push_back(std::nullopt); // cancelled: nothing changes
    e.w->mnupomnozi_Click();
    QCOMPARE(e.Row(1), std::string("-17|-15|1"));

    // Copy the whole grid, save as Surfer text, reopen it.
    e.w->tabela->selectAll();
    e.w->SetCurrentCell(1, 1);
    e.w->tabela->selectionModel()->select(
        QItemSelection(e.w->model->index(0, 0), e.w->model->index(1, 2)), QItemSelectionModel::ClearAndSelect);
    e.w->tabela->setFocus();
    e.w->mnucopy_Click();
    QCOMPARE(e.clipboard.Text(), std::string("-17\t-15\t1\r\n-13\t-11\t-5\r\n"));
    const std::string out = e.Path("out.grd");
    e.Choose(out, 1);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.beeps, 2);
    const std::string before = e.Row(1) + "/" + e.Row(2);
    e.ws.layers.grid.setCell(1, 1, "0");
    // Saving over the file asks first; Cancel leaves it.
    e.Choose(out, 1);
    e.prompter.answers.push_back(kAnswerCancel);
    e.w->mnusave_Click();
    QCOMPARE(e.prompter.shown.back().text, "Datoteka " + out + " že obstaja. Naj jo povozim?");
    e.Choose(out, 1);
    e.w->mnuopen_Click();
    QCOMPARE(e.Row(1) + "/" + e.Row(2), before);
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - out.grd"));
}

void MrezaTest::keysAddAndRemoveRows() {
    Env e;
    e.ws.layers.grid.y1 = "100";
    e.ws.layers.grid.dimy = "5";
    e.w->tabela->setFocus();
    e.w->SetCurrentCell(10, 1);
    QTest::keyClick(e.w->tabela, Qt::Key_Return);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("11"));
    QCOMPARE(e.w->tabela->currentIndex().row(), 10);
    QCOMPARE(e.w->y2->text(), QStringLiteral("50"));
    QTest::keyClick(e.w->tabela, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("10"));
    QTest::keyClick(e.w->tabela, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("11"));
    e.w->SetCurrentCell(3, 1);
    QTest::keyClicks(e.w->tabela, "7");
    e.w->tabela->selectionModel()->select(QItemSelection(e.w->model->index(1, 0), e.w->model->index(4, 1)),
                                          QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(e.w->tabela, Qt::Key_Delete);
    QCOMPARE(e.Cell(3, 1), std::string());
    QVERIFY(e.w->pisi->text().isEmpty());
    e.w->SetCurrentCell(2, 1);
    e.w->tabela->selectionModel()->select(QItemSelection(e.w->model->index(1, 0), e.w->model->index(4, 0)),
                                          QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(e.w->tabela, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("7"));
    // At the maximum Enter on the last row says so.
    e.prompter.inputs.push_back(std::string("7"));
    e.w->mnumax_Click();
    QCOMPARE(e.w->mnumax->text(), QStringLiteral("Maksimalna velikost tabele: 7"));
    e.w->SetCurrentCell(7, 1);
    QTest::keyClick(e.w->tabela, Qt::Key_Return);
    QCOMPARE(e.prompter.shown.back().text, std::string("Število vrstic je omejeno na 7."));
    e.prompter.inputs.push_back(std::string("99999999"));
    e.w->mnumax_Click();
    QCOMPARE(e.prompter.shown.back().text, std::string("Ni mogoče alocirati toliko spomina!"));
    // Count box: a number out of range is brought into it.
    e.w->vrstice->setText(QStringLiteral("0"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(e.w->vrstice, &out);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("2"));
}

void MrezaTest::failedReadKeepsGridAndSaysWhy() {
    Env e;
    e.ws.layers.grid.setCell(1, 1, "42");
    const std::string bad = e.Path("kratka.grd");
    QVERIFY(files::WriteFileAtomically(bad, std::string("DSRB\x04\x00\x00\x00\x01\x00\x00\x00GRID", 16)));
    e.Choose(bad, 1);
    e.w->mnuopen_Click();
    QCOMPARE(e.Cell(1, 1), std::string("42"));
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - Mreža površja"));
    QCOMPARE(e.prompter.beeps, 0);
    QVERIFY(e.prompter.shown.back().text.find("ni mogoče prebrati") != std::string::npos);
}

void MrezaTest::cancelledOpenRecomputesCellSizes() {
    // The closing steps of "Odpri" run after Cancel too: the cell sizes follow the extent typed in
    // the boxes (0 to 90 over 10 columns is 10 apart), whatever the cell-size box held.
    Env e;
    QCOMPARE(e.w->stolpci->text(), QStringLiteral("10"));
    const struct {
        const char* x1;
        const char* x2;
        const char* dimxBefore;
        const char* dimxAfter;
    } cases[] = {{"0", "90", "3", "10"}, {"90", "0", "7", "10"}, {"-4.5", "4.5", "2.5", "1"}};
    for (const auto& c : cases) {
        for (auto [box, text] : {std::pair{e.w->x1, c.x1}, {e.w->x2, c.x2}, {e.w->dimx, c.dimxBefore}}) {
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        QCOMPARE(e.ws.layers.grid.dimx, std::string(c.dimxBefore));
        e.dialogs.results.push_back(FileDialogResult{}); // Cancel
        e.w->mnuopen_Click();
        QCOMPARE(e.w->dimx->text(), QString::fromLatin1(c.dimxAfter));
        QCOMPARE(e.ws.layers.grid.dimx, std::string(c.dimxAfter));
    }
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - Mreža površja"));
    QCOMPARE(e.prompter.beeps, 0);
    QCOMPARE(e.prompter.shown.size(), std::size_t{0});
}

void MrezaTest::handOffPublishesSnapshotAndCloseAsks() {
    Env e;
    e.ws.layers.grid.setCell(1, 1, "5");
    e.ws.viewReload = "---";
    e.w->Form_Deactivate();
    QCOMPARE(e.ws.viewReload, std::string("+++"));
    QVERIFY(e.ws.layers.gridSnapshot);
    QCOMPARE(e.ws.layers.gridSnapshot->height(1, 1), 5.0f);
    QCOMPARE(e.ws.layers.gridSnapshot->gridstoplast, 1);
    // With no object loaded the window closes without a question.
    e.w->Command2_Click();
    QVERIFY(e.w.isNull() || !e.w->isVisible());
    QCOMPARE(e.prompter.shown.size(), std::size_t{0});
    QVERIFY(!e.ws.gridOpen);
    QVERIFY(!e.ws.layers.gridSnapshot);
}

void MrezaTest::colourStopsClickAndDrag() {
    Env e;
    int asked = 0;
    e.w->chooseColour = [&asked](std::uint32_t) -> std::optional<std::uint32_t> {
        ++asked;
        return 0x123456;
    };
    e.w->Option1_Click(1); // "Po globini": the stops show
    QVERIFY(e.w->barvabox1[0]->isVisible());
    QVERIFY(!e.w->barvabox1[2]->isVisible());
    // A click on a stop opens the colour dialog for it.
    QTest::mouseClick(e.w->barvabox1[1], Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(e.ws.layers.grid.options.stops[1], 0x123456u);
    // Dragging stop 0 onto stop 1 swaps their colours.
    const std::uint32_t first = e.ws.layers.grid.options.stops[0];
    QTest::mousePress(e.w->barvabox1[0], Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), e.w->barvabox1[0]->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.w->barvabox1[0], &move);
    const QPoint over = e.w->barvabox1[1]->geometry().center();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), e.w->mapToGlobal(QPointF(over)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e.w->barvabox1[0], &release);
    QCOMPARE(asked, 1);
    QCOMPARE(e.ws.layers.grid.options.stops[0], 0x123456u);
    QCOMPARE(e.ws.layers.grid.options.stops[1], first);
    // Three stops: the hand-off carries three.
    e.w->UpDown3->setValue(3);
    QVERIFY(e.w->barvabox1[2]->isVisible());
    e.w->Form_Deactivate();
    QCOMPARE(e.ws.layers.gridSnapshot->gridstoplast, 2);
    QCOMPARE(e.ws.layers.gridSnapshot->gridstopred[0], 0x56);
}

void MrezaTest::importedGridReplacesTheWindowsGrid() {
    Env e;
    exchange::SurfaceGrid in;
    in.west = "100";
    in.east = "120";
    in.north = "210";
    in.south = "200";
    in.cellSize = "10";
    in.rows = 2;
    in.cols = 3;
    in.cells = {"1", "2", "3", "4", "", "6"};
    bool cut = false;
    e.w->LoadImportedGrid(layers::GridFromExchange(in, e.ws.layers.grid, &cut), cut);
    QCOMPARE(e.w->vrstice->text(), QStringLiteral("2"));
    QCOMPARE(e.w->stolpci->text(), QStringLiteral("3"));
    QCOMPARE(e.w->x2->text(), QStringLiteral("120"));
    QCOMPARE(e.Row(2), std::string("4||6"));
    QCOMPARE(e.prompter.shown.size(), std::size_t{0});
}

// A row of heights and two corners copied from a document: digit groups parted by a blank, a no-break
// or a narrow no-break space, a decimal comma, the minus sign. Pasted through the window system's
// clipboard, as the user pastes, into the table and into the extent boxes, they are held as the same
// numbers typed plainly: no blank a reader stopping at blanks would split them at.
void MrezaTest::pastedNumbersAreFiledAsTypedOnes() {
    QtClipboard system;
    Env pasted, typed;
    pasted.ws.clipboard = &system;
    // Into a box as the user does it: enter it, paste or type, leave it.
    auto intoBox = [](QLineEdit* box, const std::function<void()>& edit) {
        box->setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        edit();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    };
    QGuiApplication::clipboard()->setText(QString::fromUtf8("405\u202F000,5"));
    intoBox(pasted.w->x1, [&] { pasted.w->mnupaste_Click(); });
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u2212 5 101\u00A0000"));
    intoBox(pasted.w->y1, [&] { pasted.w->mnupaste_Click(); });
    intoBox(typed.w->x1, [&] { QTest::keyClicks(typed.w->x1, QStringLiteral("405000,5")); });
    intoBox(typed.w->y1, [&] { QTest::keyClicks(typed.w->y1, QStringLiteral("-5101000")); });

    QGuiApplication::clipboard()->setText(
        QString::fromUtf8("1 190\t1\u00A0195,5\t\u2212 1 0\t1\u202F000\r\n- 7\t \t\u20145\t\u2013 3,25\r\n"));
    pasted.w->tabela->setFocus();
    pasted.w->SetCurrentCell(2, 3);
    pasted.w->mnupaste_Click();
    typed.w->tabela->setFocus();
    const char* rows[2][4] = {{"1190", "1195,5", "-10", "1000"}, {"-7", "", "-5", "-3,25"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            typed.w->SetCurrentCell(r + 2, c + 3);
            QTest::keyClicks(typed.w->tabela, QString::fromLatin1(rows[r][c]));
        }
    typed.w->SetCurrentCell(1, 1); // the last cell typed is left, as every other one
    QCOMPARE(pasted.Row(2), std::string("||1190|1195.5|-10|1000||||"));
    auto whole = [](const Env& e) {
        std::string all;
        for (const std::string& v : vl::testing::GridStoreWhole(e.ws.layers.grid)) all += v + "|";
        return QString::fromStdString(all);
    };
    QCOMPARE(whole(pasted), whole(typed));
    QCOMPARE(pasted.w->x1->text(), QStringLiteral("405000.5"));
    QCOMPARE(pasted.w->y1->text(), typed.w->y1->text());
}

// An XYZ list as a Slovenian spreadsheet saves it (";" between the columns, decimal commas) opens
// through the window's "Odpri" as the same list written with points: the cells show the heights the
// file means, the drawing gets them, and walking through every cell with the arrow keys, typing
// nothing, changes no stored text.
void MrezaTest::spreadsheetXyzListOpensWithItsHeights() {
    Env comma, plain;
    const std::string commaFile = comma.Path("dmr.xyz"), plainFile = plain.Path("dmr.xyz");
    QVERIFY(files::WriteFileAtomically(commaFile, "X;Y;Z\r\n405000;123500;195,5\r\n405010;123500;196,25\r\n"
                                                  "405000;123510;197,5\r\n405010;123510;198\r\n"));
    QVERIFY(files::WriteFileAtomically(plainFile, "405000 123500 195.5\n405010 123500 196.25\n"
                                                  "405000 123510 197.5\n405010 123510 198\n"));
    comma.Choose(commaFile, 2);
    comma.w->mnuopen_Click();
    plain.Choose(plainFile, 2);
    plain.w->mnuopen_Click();
    QCOMPARE(comma.prompter.beeps, 1);
    auto shown = [](const Env& e) {
        QStringList rows;
        for (int r = 0; r < e.w->model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < e.w->model->columnCount(); ++c)
                cells << e.w->model->index(r, c).data(Qt::DisplayRole).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('/'));
    };
    QCOMPARE(shown(comma), QStringLiteral("197.5|198/195.5|196.25"));
    auto whole = [](const Env& e) {
        std::string all;
        for (const std::string& v : vl::testing::GridStoreWhole(e.ws.layers.grid)) all += v + "|";
        return QString::fromStdString(all);
    };
    QCOMPARE(whole(comma), whole(plain));

    // Every cell entered and left by the arrow keys, round and back.
    const QString opened = whole(comma);
    comma.w->tabela->setFocus();
    comma.w->SetCurrentCell(1, 1);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up,
                      Qt::Key_Left})
        QTest::keyClick(comma.w->tabela, k);
    QCOMPARE(whole(comma), opened);
    QCOMPARE(shown(comma), QStringLiteral("197.5|198/195.5|196.25"));

    // The drawing takes the same heights.
    comma.w->Command1_Click();
    QVERIFY(comma.ws.layers.gridSnapshot);
    const auto& snap = *comma.ws.layers.gridSnapshot;
    QCOMPARE(snap.height(1, 1), 197.5f);
    QCOMPARE(snap.height(1, 2), 198.0f);
    QCOMPARE(snap.height(2, 1), 195.5f);
    QCOMPARE(snap.height(2, 2), 196.25f);
    QCOMPARE(whole(comma), opened);
}

// Numbers printed with "." digit groups and a decimal comma, as a Slovenian document prints them:
// pasted into the grid by Ctrl+V, they are the numbers the same texts typed into the cells and left
// give (cells, drawing and every save alike); answered to "Prištej" and "Pomnoži", each is the number
// the same answer typed into a node holds. A row of a quoted tab file copied from an editor
// (`"1.000,5"`) is pasted as the texts in its quotes: the nodes those texts typed give.
void MrezaTest::groupedNumbersPastedAndAnsweredAreTypedOnes() {
    Env pasted, typed;
    // Row by row: the texts typed, and as the clipboard holds them.
    const std::vector<std::vector<QString>> texts = {
        {QStringLiteral("1.195,5"), QStringLiteral("463.190,5"), QString::fromUtf8("\u20145")},
        {QStringLiteral("1.000,5"), QStringLiteral("195,5"), QStringLiteral("-12")},
        {QStringLiteral("1.000,5"), QString::fromUtf8("\u221212,25"), QStringLiteral("463 190,5")},
    };
    const QString clipboard = texts[0][0] + '\t' + texts[0][1] + '\t' + texts[0][2] + QStringLiteral("\r\n") +
                              QStringLiteral("\"1.000,5\"\t\"195,5\"\t\"-12\"\r\n") +
                              QString::fromUtf8("\"1.000,5\"\t \"\u221212,25\" \t\"463 190,5\"\r\n");
    pasted.clipboard.SetText(clipboard.toStdString());
    pasted.w->activateWindow(); // the menu's shortcut reaches the window the user is in
    QVERIFY(QTest::qWaitForWindowActive(pasted.w));
    pasted.w->tabela->setFocus();
    pasted.w->SetCurrentCell(1, 1);
    QTest::keyClick(pasted.w->tabela, Qt::Key_V, Qt::ControlModifier);
    pasted.w->SetCurrentCell(4, 1);
    typed.w->tabela->setFocus();
    for (int r = 1; r <= static_cast<int>(texts.size()); ++r)
        for (int c = 1; c <= 3; ++c) {
            typed.w->SetCurrentCell(r, c);
            // Each character a key of its own; the em dash and the minus sign as a keyboard layout
            // types them.
            for (const QChar ch : texts[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)])
                QTest::sendKeyEvent(QTest::Click, typed.w->tabela,
                                    ch.unicode() < 128 ? QTest::asciiToKey(ch.toLatin1()) : Qt::Key_unknown,
                                    QString(ch), Qt::NoModifier);
        }
    typed.w->SetCurrentCell(4, 1); // the last cell typed is left, as every other one
    auto whole = [](const Env& e) {
        std::string all;
        for (const std::string& v : vl::testing::GridStoreWhole(e.ws.layers.grid)) all += v + "|";
        return QString::fromStdString(all);
    };
    QCOMPARE(typed.Row(1), std::string("1195.5|463190.5|-5|||||||"));
    QCOMPARE(typed.Row(2), std::string("1000.5|195.5|-12|||||||"));
    QCOMPARE(typed.Row(3), std::string("1000.5|-12.25|463190.5|||||||"));
    QCOMPARE(whole(pasted), whole(typed));
    pasted.w->Form_Deactivate();
    QCOMPARE(pasted.ws.layers.gridSnapshot->height(1, 1), 1195.5f);
    QCOMPARE(pasted.ws.layers.gridSnapshot->height(1, 2), 463190.5f);

    // "Prištej" answered "1.000,5" in one window, and in the other the same answer typed into a node
    // of a third window and left, answered as that node holds it; then "Pomnoži" likewise with
    // "1.000,0".
    Env scratch;
    scratch.w->tabela->setFocus();
    for (const auto& [command, answer] :
         {std::pair{"mnupristej", QStringLiteral("1.000,5")}, std::pair{"mnupomnozi", QStringLiteral("1.000,0")}}) {
        scratch.w->SetCurrentCell(1, 1);
        QTest::keyClicks(scratch.w->tabela, answer);
        scratch.w->SetCurrentCell(2, 1);
        const std::string asTyped = scratch.Cell(1, 1);
        QCOMPARE(asTyped, std::string(answer == QStringLiteral("1.000,5") ? "1000.5" : "1000.0"));
        pasted.prompter.inputs.push_back(answer.toStdString());
        typed.prompter.inputs.push_back(asTyped);
        pasted.w->findChild<QAction*>(QString::fromLatin1(command))->trigger();
        typed.w->findChild<QAction*>(QString::fromLatin1(command))->trigger();
        QCOMPARE(whole(pasted), whole(typed));
    }
    QCOMPARE(pasted.Row(1), std::string("2196000|464191000|995500|1000500|1000500|1000500|1000500|1000500|1000500|1000500"));
    // The two questions and no other word, in both windows.
    QCOMPARE(pasted.prompter.shown.size(), std::size_t{2});
    QCOMPARE(typed.prompter.shown.size(), std::size_t{2});

    // A no-data word pasted, as a GIS program's list gives it, is a node without a height: the node
    // the Delete key empties, drawn and saved as one. (The keys take no letter into a node.)
    pasted.clipboard.SetText("nan\t-NaN\r\n 5 \tNAN\r\n");
    pasted.w->SetCurrentCell(1, 1);
    QTest::keyClick(pasted.w->tabela, Qt::Key_V, Qt::ControlModifier);
    pasted.w->SetCurrentCell(3, 3);
    for (const auto& [r, c] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
        typed.w->SetCurrentCell(r, c);
        QTest::keyClick(typed.w->tabela, Qt::Key_Delete);
    }
    typed.w->SetCurrentCell(2, 1);
    QTest::keyClicks(typed.w->tabela, "5");
    typed.w->SetCurrentCell(3, 3);
    QCOMPARE(pasted.Row(1).substr(0, 2), std::string("||"));
    QCOMPARE(whole(pasted), whole(typed));
    pasted.w->Form_Deactivate();
    QCOMPARE(pasted.ws.layers.gridSnapshot->height(1, 1), vl::layers::kEmptyNode);
}

QTEST_MAIN(MrezaTest)
#include "mreza_test.moc"
