// The shot-entry window's keyboard, rows, clipboard, find and automatic numbering.
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QtTest/QtTest>
#include <functional>

#include "entry/shot_fields.h"
#include "vnos_env.h"

using namespace vl;
using namespace vl::test;
using entry::kFrom;
using entry::kTo;

class VnosRowsTest : public QObject {
    Q_OBJECT
  private slots:
    void tenShotTraverseWithEnterAndNumbering();
    void numberingRulesOfTheRowCommands();
    void aNameWithABlankInsideCountsOnFromItsFirstNumber();
    void copyABlockAndPasteItIntoAnotherObject();
    void insertAndRemoveKeepRowKeys();
    void keyboardRowCommands();
    void findWalksThroughMatches();
    void pasteIntoHeaderBoxDropsLineBreaks();
    void limitOfShots();
    void addAndDropKeysOfBothKeyboards();
    void enterScrollsBackToTheFirstField();
    void rowCommandsRaiseTheCellEvents();
};

namespace {
void EnterRow(Vnos* v, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells[i].isEmpty()) Type(v->tabela, cells[i]);
        if (i + 1 < cells.size()) QTest::keyClick(v->tabela, Qt::Key_Right);
    }
    QTest::keyClick(v->tabela, Qt::Key_Return);
}
} // namespace

void VnosRowsTest::tenShotTraverseWithEnterAndNumbering() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    // The first shot by hand, then numbering on: every Enter starts the next shot where the last ended.
    EnterRow(v, {"0", "1", "10", "90", "0"});
    QCOMPARE(v->grid.RowCount(), 2);
    v->mnuavto_Click();
    QVERIFY(v->ToolbarButton(QStringLiteral("gauto"))->isChecked());
    QCOMPARE(v->grid.Text(2, kFrom), std::string("1"));
    QCOMPARE(v->grid.Text(2, kTo), std::string("2"));
    for (int s = 2; s <= 10; ++s) {
        QCOMPARE(v->Row(), s);
        QCOMPARE(v->Col(), 1);
        QTest::keyClick(v->tabela, Qt::Key_Right);
        QTest::keyClick(v->tabela, Qt::Key_Right);
        EnterRow(v, {"10", "90", "0"});
    }
    // Enter on the last row added row 11, numbered 10 -> 11; drop it with Ctrl and the drop key.
    QCOMPARE(v->grid.RowCount(), 11);
    QTest::keyClick(v->tabela, Qt::Key_Slash, Qt::ControlModifier);
    QCOMPARE(v->grid.RowCount(), 10);
    for (int s = 1; s <= 10; ++s) {
        QCOMPARE(v->grid.Text(s, kFrom), std::to_string(s - 1));
        QCOMPARE(v->grid.Text(s, kTo), std::to_string(s));
        QCOMPARE(v->grid.CellText(s, 0), " " + std::to_string(s));
    }
    v->zakljucivnos->trigger();
    const SurveyObject& o = env.ws.store.current();
    QCOMPARE(o.shotcount(), 10);
    QCOMPARE(o.shot(10).shotto, std::string("10"));
    QVERIFY(std::abs(o.shot(10).endx2 - o.shot(1).endx1 - 100) < 1e-6);
}

void VnosRowsTest::numberingRulesOfTheRowCommands() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    v->grid.SetRowCount(3);
    v->model->Reset([] {});
    v->grid.SetText(3, kFrom, "A1");
    v->grid.SetText(3, kTo, "AZ");
    v->mnuavto_Click();
    v->SetCurrentCell(3, 3);
    // Enter on the last row: from-station "AZ" kept, the to-station stays empty.
    QTest::keyClick(v->tabela, Qt::Key_Return);
    QCOMPARE(v->grid.Text(4, kFrom), std::string("AZ"));
    QCOMPARE(v->grid.Text(4, kTo), std::string(""));
    // Ctrl with an add key after a digits-only to-station "012": "12" to "13"; the cursor stays.
    v->grid.SetText(4, kTo, "012");
    v->SetCurrentCell(2, 1);
    QTest::keyClick(v->tabela, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(v->grid.RowCount(), 5);
    QCOMPARE(v->grid.Text(5, kFrom), std::string("12"));
    QCOMPARE(v->grid.Text(5, kTo), std::string("13"));
    QCOMPARE(v->Row(), 2);
    // Insert on row 4 under row 3 "A1" -> "AZ": numeric values, "0" and "1".
    v->SetCurrentCell(4, 2);
    v->vizdodaj_Click();
    QCOMPARE(v->grid.Text(4, kFrom), std::string("0"));
    QCOMPARE(v->grid.Text(4, kTo), std::string("1"));
    QCOMPARE(v->Row(), 4);
    QCOMPARE(v->Col(), 2);
    QCOMPARE(v->grid.Text(5, kFrom), std::string("AZ"));
    // The row count numbers only the rows it adds; existing station names stay.
    env.prompter.inputs.push_back(std::string("9"));
    v->mnustevilo_Click();
    QCOMPARE(v->grid.RowCount(), 9);
    QCOMPARE(v->grid.Text(6, kFrom), std::string("12"));
    QCOMPARE(v->grid.Text(7, kFrom), std::string("7"));
    QCOMPARE(v->grid.Text(9, kTo), std::string("10"));
    for (auto [answer, rows] :
         {std::pair{"abc", 1}, std::pair{"12.9", 12}, std::pair{"", 12}, std::pair{"-5", 1}}) {
        env.prompter.inputs.push_back(std::string(answer));
        v->mnustevilo_Click();
        QCOMPARE(v->grid.RowCount(), rows);
    }
}

// A station name is no typed number: a blank inside it ends the number it begins with, so the
// numbering counts on from that number ("1 2" is followed by "2", as "1a" is), by Enter on the last
// row, by Ctrl with an add key and by "Vstavi vrstico"; a no-break space typed is the blank.
void VnosRowsTest::aNameWithABlankInsideCountsOnFromItsFirstNumber() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    v->mnuavto_Click();
    EnterRow(v, {"0", "1 2", "10", "90", "0"});
    QCOMPARE(v->grid.RowCount(), 2);
    QCOMPARE(v->grid.Text(2, kFrom), std::string("1 2"));
    QCOMPARE(v->grid.Text(2, kTo), std::string("2"));
    // Row 2 ends at "3 4", typed with a no-break space; Ctrl with an add key appends row 3.
    v->SetCurrentCell(2, v->red[kTo]);
    Type(v->tabela, QStringLiteral("3\u00A04"));
    QTest::keyClick(v->tabela, Qt::Key_Left);
    QCOMPARE(v->grid.Text(2, kTo), std::string("3 4"));
    QTest::keyClick(v->tabela, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(v->grid.RowCount(), 3);
    QCOMPARE(v->grid.Text(3, kFrom), std::string("3 4"));
    QCOMPARE(v->grid.Text(3, kTo), std::string("4"));
    // A row inserted under row 2 takes the numbers its names begin with.
    v->SetCurrentCell(3, v->red[kFrom]);
    v->vizdodaj_Click();
    QCOMPARE(v->grid.Text(3, kFrom), std::string("1"));
    QCOMPARE(v->grid.Text(3, kTo), std::string("4"));
}

void VnosRowsTest::copyABlockAndPasteItIntoAnotherObject() {
    EntryEnv env;
    const int a = env.Open(EntryEnv::Sample());
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    v->SetSelection(2, 1, 4, 5);
    v->mnucopy_Click();
    const std::string block = env.clipboard.Text();
    QCOMPARE(block, v->grid.CopyBlock(2, 1, 4, 5));
    QCOMPARE(std::count(block.begin(), block.end(), '\n'), 3);
    QVERIFY(block.find('\t') != std::string::npos);
    v->zakljucivnos->trigger();
    QVERIFY(v->close());

    QVERIFY(ObjNew(env.ws));
    const int b = env.ws.store.currentobject;
    QVERIFY(b != a);
    env.host.vnos = nullptr;
    Vnos* w = env.OpenEntry();
    w->tabela->setFocus();
    env.prompter.inputs.push_back(std::string("3"));
    w->mnustevilo_Click();
    w->SetCurrentCell(1, 1);
    w->mnupaste_Click();
    QCOMPARE(w->RowSel(), 3);
    QCOMPARE(w->ColSel(), 5);
    QCOMPARE(w->zakljucivnosTag, std::string("!"));
    w->zakljucivnos->trigger();
    const SurveyObject& src = env.ws.store.object(a);
    const SurveyObject& dst = env.ws.store.object(b);
    QCOMPARE(dst.shotcount(), 3);
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(dst.shot(k).shotfrom, src.shot(k + 1).shotfrom);
        QCOMPARE(dst.shot(k).shotto, src.shot(k + 1).shotto);
        QCOMPARE(entry::NumVal(dst.shot(k).shotlength), entry::NumVal(src.shot(k + 1).shotlength));
    }
}

void VnosRowsTest::insertAndRemoveKeepRowKeys() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    env.prompter.inputs.push_back(std::string("10"));
    v->mnustevilo_Click();
    for (int r = 1; r <= 10; ++r) v->grid.SetText(r, kFrom, "s" + std::to_string(r));
    // Remove rows 3..5 with row 3 current: former row 6 is now row 3 and current.
    v->SetSelection(3, 2, 5, 2);
    v->vizodstrani_Click();
    QCOMPARE(v->grid.RowCount(), 7);
    QCOMPARE(v->grid.Text(3, kFrom), std::string("s6"));
    QCOMPARE(v->Row(), 3);
    QCOMPARE(v->Col(), 2);
    // The same block with row 5 current: the former row 8 is current.
    v->SetSelection(5, 1, 3, 1);
    v->vizodstrani_Click();
    QCOMPARE(v->grid.RowCount(), 4);
    QCOMPARE(v->Row(), 4);
    // Insert at row 1: an empty row 1 above, keys 1..n.
    v->SetCurrentCell(1, 1);
    v->Toolbar1_ButtonClick(QStringLiteral("ginsert"));
    QCOMPARE(v->grid.RowCount(), 5);
    QCOMPARE(v->grid.Text(1, kFrom), std::string());
    QCOMPARE(v->grid.Text(2, kFrom), std::string("s1"));
    for (int r = 1; r <= v->grid.RowCount(); ++r) {
        QCOMPARE(v->grid.CellText(r, 0), " " + std::to_string(r));
        QCOMPARE(v->model->data(v->model->index(r - 1, 0), Qt::DisplayRole).toString().toStdString(),
                 " " + std::to_string(r));
    }
    // Every row selected: row 1 stays with its content.
    v->SetSelection(1, 1, 5, 1);
    v->vizodstrani_Click();
    QCOMPARE(v->grid.RowCount(), 1);
    QCOMPARE(v->grid.CellText(1, 0), std::string(" 1"));
    // One row: removing empties it.
    v->grid.SetText(1, kTo, "x");
    v->vizodstrani_Click();
    QCOMPARE(v->grid.RowCount(), 1);
    QCOMPARE(v->grid.Text(1, kTo), std::string());
}

void VnosRowsTest::keyboardRowCommands() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    env.prompter.inputs.push_back(std::string("5"));
    v->mnustevilo_Click();
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 6; ++c) v->grid.SetCell(r, c, std::to_string(r * 10 + c));
    // Delete empties exactly the selected block.
    v->SetSelection(2, 3, 4, 5);
    QTest::keyClick(v->tabela, Qt::Key_Delete);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 6; ++c) {
            const bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 5;
            QCOMPARE(v->grid.CellText(r, c), inside ? std::string() : std::to_string(r * 10 + c));
        }
    // Shift with Delete empties nothing.
    v->SetCurrentCell(1, 1);
    QTest::keyClick(v->tabela, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(v->grid.CellText(1, 1), std::string("11"));
    // Backspace on a cell just entered shortens it, and typing appends.
    v->SetCurrentCell(5, 6);
    QTest::keyClick(v->tabela, Qt::Key_Backspace);
    QCOMPARE(v->grid.CellText(5, 6), std::string("5"));
    QTest::keyClick(v->tabela, Qt::Key_7);
    QCOMPARE(v->grid.CellText(5, 6), std::string("57"));
    // Characters outside the set are ignored on the grid; the double quote is taken.
    QTest::keyClick(v->tabela, Qt::Key_At);
    QTest::keyClick(v->tabela, Qt::Key_QuoteDbl);
    QCOMPARE(v->grid.CellText(5, 6), std::string("57\""));
    // Ctrl+Delete on rows 2..4 of 5 leaves two rows, the cursor on row 2.
    v->SetSelection(2, 4, 4, 4);
    QTest::keyClick(v->tabela, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(v->grid.RowCount(), 2);
    QCOMPARE(v->Row(), 2);
    QCOMPARE(v->Col(), 4);
    QCOMPARE(v->grid.CellText(2, 1), std::string("51"));
    // Ctrl+Insert on row 1 inserts an empty row 1.
    v->SetCurrentCell(1, 1);
    QTest::keyClick(v->tabela, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(v->grid.RowCount(), 3);
    QCOMPARE(v->grid.CellText(1, 1), std::string());
    // Typed into the edit box, refused characters show there but never reach the cell.
    v->SetCurrentCell(2, 1);
    v->pisi->setFocus();
    v->pisi->selectAll();
    Type(v->pisi, QStringLiteral("a@b_\"c"));
    QCOMPARE(v->pisi->text(), QStringLiteral("a@b_\"c"));
    QCOMPARE(v->grid.CellText(2, 1), std::string("abc"));
    v->tabela->setFocus();
    QVERIFY(v->Label1Tag.empty()); // the binding ends when the box is left
    // Enter typed into the edit box does not move the cursor; keys there still mark the window changed.
    v->zakljucivnosTag.clear();
    v->pisi->setFocus();
    QTest::keyClick(v->pisi, Qt::Key_Return);
    QCOMPARE(v->Row(), 2);
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
}

void VnosRowsTest::findWalksThroughMatches() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    env.prompter.inputs.push_back(std::string("100"));
    v->mnustevilo_Click();
    v->grid.SetText(7, kTo, "A1");
    v->grid.SetText(60, entry::kNote, "xa1x");
    v->SetCurrentCell(1, 1);
    env.prompter.inputs.push_back(std::string("a1"));
    v->mnunajdi_Click();
    QCOMPARE(v->Row(), 7);
    QCOMPARE(v->Col(), 2);
    QCOMPARE(v->TopRow(), 7);
    QCOMPARE(v->mnunajdiTag, std::string("a1"));
    env.prompter.inputs.push_back(std::string("a1"));
    v->mnunajdi_Click();
    QCOMPARE(v->Row(), 60);
    QCOMPARE(v->Col(), 14);
    // Nothing further down: nothing moves, no message.
    const std::size_t shown = env.prompter.shown.size();
    env.prompter.inputs.push_back(std::string("a1"));
    v->mnunajdi_Click();
    QCOMPARE(v->Row(), 60);
    QCOMPARE(env.prompter.shown.size(), shown + 1); // the question only
    // A cancelled question keeps the last search text.
    v->mnunajdi_Click();
    QCOMPARE(v->mnunajdiTag, std::string("a1"));
}

void VnosRowsTest::pasteIntoHeaderBoxDropsLineBreaks() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->komentar->setFocus();
    env.clipboard.SetText("dvorana(A1,\r\nA2)\r\n");
    v->mnupaste_Click();
    QCOMPARE(v->komentar->text(), QStringLiteral("dvorana(A1,A2)"));
    v->komentar->selectAll();
    v->mnucopy_Click();
    QCOMPARE(env.clipboard.Text(), std::string("dvorana(A1,A2)"));
    // With the grid active a copy of the current cell ends in CR LF.
    v->tabela->setFocus();
    v->grid.SetCell(1, 3, "12.5");
    v->SetCurrentCell(1, 3);
    v->mnucopy_Click();
    QCOMPARE(env.clipboard.Text(), std::string("12.5\r\n"));
}

void VnosRowsTest::limitOfShots() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    env.prompter.inputs.push_back(std::string("70000"));
    v->mnustevilo_Click();
    QCOMPARE(v->grid.RowCount(), 65025);
    QCOMPARE(env.prompter.shown.back().text, std::string("Število vizur je omejeno na 65025."));
    v->SetCurrentCell(65025, 1);
    const std::size_t shown = env.prompter.shown.size();
    QTest::keyClick(v->tabela, Qt::Key_Return);
    QCOMPARE(v->grid.RowCount(), 65025);
    QCOMPARE(env.prompter.shown.size(), shown + 1);
    QCOMPARE(env.prompter.shown.back().title, std::string("Urejanje vizur"));
    v->zakljucivnosTag.clear();
    v->vizdodaj_Click();
    QCOMPARE(v->grid.RowCount(), 65025);
    QVERIFY(v->zakljucivnosTag.empty()); // the menu item sets no mark when refused
    v->Toolbar1_ButtonClick(QStringLiteral("ginsert"));
    QCOMPARE(v->zakljucivnosTag, std::string("!")); // the toolbar button does
    v->zakljucivnos->trigger();
    QCOMPARE(env.ws.store.current().shotcount(), 65025);
}

void VnosRowsTest::addAndDropKeysOfBothKeyboards() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, pad = Qt::ControlModifier | Qt::KeypadModifier;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int change; // rows added (+1), dropped (-1) or none
    } cases[] = {
        {Qt::Key_Equal, ctrl, +1},    // the "=/+" key
        {Qt::Key_Plus, ctrl, +1},     // the same key where it carries "+" unshifted
        {Qt::Key_Plus, pad, +1},      // keypad plus
        {Qt::Key_Slash, ctrl, -1},    // the "/?" key
        {Qt::Key_Question, ctrl, -1}, // the same key on layouts that report "?"
        {Qt::Key_Minus, pad, -1},     // keypad minus
        {Qt::Key_Slash, pad, 0},      // keypad divide: neither
        {Qt::Key_Asterisk, pad, 0},   // keypad multiply: neither
        {Qt::Key_Minus, ctrl, 0},     // the main keyboard's minus: neither
        {Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    env.prompter.inputs.push_back(std::string("3"));
    v->mnustevilo_Click();
    for (const Case& c : cases) {
        const int before = v->grid.RowCount();
        v->grid.SetText(before, kFrom, "last");
        v->SetCurrentCell(1, 1);
        QTest::keyClick(v->tabela, c.key, c.mods);
        QVERIFY2(v->grid.RowCount() == before + c.change,
                 QKeySequence(c.key | c.mods).toString().toUtf8().constData());
        if (c.change == 0) QCOMPARE(v->grid.Text(before, kFrom), std::string("last"));
    }
}

void VnosRowsTest::enterScrollsBackToTheFirstField() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    env.prompter.inputs.push_back(std::string("3"));
    v->mnustevilo_Click();
    for (int c = 0; c < entry::kGridColumns; ++c) v->tabela->setColumnWidth(c, 200);
    QScrollBar* h = v->tabela->horizontalScrollBar();
    // Enter on a row above the last, and on the last row (which adds one).
    for (int row : {1, 3}) {
        v->SetCurrentCell(row, 15);
        h->setValue(h->maximum());
        QVERIFY(h->value() > 0);
        QTest::keyClick(v->tabela, Qt::Key_Return);
        QCOMPARE(v->Row(), row + 1);
        QCOMPARE(v->Col(), 1);
        QCOMPARE(h->value(), h->minimum());
        QCOMPARE(v->tabela->columnViewportPosition(0), 0); // the row keys are in sight
    }
}

// "Odstrani vrstice", Ctrl+Delete and "Število vrstic" move the cursor as any move does: the cell
// left gets its leave rules and the cell entered starts a fresh edit, so the next key replaces the
// value of the shot now under the cursor instead of extending it.
void VnosRowsTest::rowCommandsRaiseTheCellEvents() {
    const int len = 3; // column of the length in the default column order
    struct Case {
        const char* name;
        std::function<void(EntryEnv&, Vnos*)> command;
        int row, wantRow; // the typed row, the row under the cursor afterwards
        const char* left;  // the typed cell afterwards ("" when it went with its row)
    };
    const Case cases[] = {
        {"Odstrani vrstice", [](EntryEnv&, Vnos* v) { v->vizodstrani->trigger(); }, 5, 4, ""},
        {"Ctrl+Delete", [](EntryEnv&, Vnos* v) { QTest::keyClick(v->tabela, Qt::Key_Delete, Qt::ControlModifier); },
         2, 2, ""},
        {"Število vrstic, fewer", [](EntryEnv& env, Vnos* v) {
             env.prompter.inputs.push_back(std::string("3"));
             v->mnustevilo->trigger();
         }, 5, 3, ""},
        {"Število vrstic, more", [](EntryEnv& env, Vnos* v) {
             env.prompter.inputs.push_back(std::string("8"));
             v->mnustevilo->trigger();
         }, 2, 2, "1.5"}};
    for (const Case& c : cases) {
        EntryEnv env;
        QVERIFY(ObjNew(env.ws));
        Vnos* v = env.OpenEntry();
        v->tabela->setFocus();
        env.prompter.inputs.push_back(std::string("5"));
        v->mnustevilo_Click();
        for (int r = 1; r <= 5; ++r) {
            v->grid.SetText(r, kFrom, "V" + std::to_string(r));
            v->grid.SetCell(r, len, std::to_string(r) + ".85");
        }
        // A value typed into the cell: "1,5" stands in it until the cell is left.
        v->SetCurrentCell(c.row, len);
        Type(v->tabela, QStringLiteral("1,5"));
        QCOMPARE(v->grid.CellText(c.row, len), std::string("1,5"));
        c.command(env, v);
        QVERIFY2(v->Row() == c.wantRow, c.name);
        QCOMPARE(v->Col(), len);
        if (*c.left) QCOMPARE(v->grid.CellText(c.row, len), std::string(c.left));
        const std::string under = v->grid.CellText(c.wantRow, len);
        QCOMPARE(v->pisi->text().toStdString(), under);
        // The next key starts a new value in the cell now under the cursor.
        Type(v->tabela, QStringLiteral("9"));
        QVERIFY2(v->grid.CellText(c.wantRow, len) == "9", c.name);
        v->zakljucivnosTag.clear();
    }
}

QTEST_MAIN(VnosRowsTest)
#include "vnos_rows_test.moc"
