// Every row command of both entry windows moves the cursor as any move does: the cell left gets its
// leave rules and the cell under the cursor afterwards is entered with a fresh edit box, so the key
// typed next starts a new value there instead of extending what stood in the edit box.
#include <QTableView>
#include <QtTest/QtTest>
#include <functional>

#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;

class RowCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void nextKeyReplacesTheCellUnderTheCursor();
};

namespace {

enum class Window { kShots, kCoordinates };

// What a case needs of either window.
struct Driven {
    EntryWindowBase* window = nullptr;
    QTableView* tabela = nullptr;
    std::function<int()> row, col, rows;
    std::function<void(int, int)> setCell;
    std::function<std::string(int, int)> cell;
    QAction *insert = nullptr, *remove = nullptr; // "Vstavi vrstico", "Odstrani vrstice"
};

Driven Drive(Vnos* v) {
    Driven d;
    d.window = v;
    d.tabela = v->tabela;
    d.row = [v] { return v->Row(); };
    d.col = [v] { return v->Col(); };
    d.rows = [v] { return v->grid.RowCount(); };
    d.setCell = [v](int r, int c) { v->SetCurrentCell(r, c); };
    d.cell = [v](int r, int c) { return v->grid.CellText(r, c); };
    d.insert = v->vizdodaj;
    d.remove = v->vizodstrani;
    return d;
}

Driven Drive(Vnostock* v) {
    Driven d;
    d.window = v;
    d.tabela = v->tabela;
    d.row = [v] { return v->Row(); };
    d.col = [v] { return v->Col(); };
    d.rows = [v] { return v->connections.RowCount(); };
    d.setCell = [v](int r, int c) { v->SetCurrentCell(r, c); };
    d.cell = [v](int r, int c) { return v->connections.CellText(r, c); };
    d.insert = v->mnudodaj;
    d.remove = v->mnuodstrani;
    return d;
}

} // namespace

void RowCommandsTest::nextKeyReplacesTheCellUnderTheCursor() {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, pad = Qt::ControlModifier | Qt::KeypadModifier;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
        return [k, m](Driven& d, ScriptedPrompter&) { QTest::keyClick(d.tabela, k, m); };
    };
    auto count = [](const char* answer) {
        return [answer](Driven& d, ScriptedPrompter& p) {
            p.inputs.push_back(std::string(answer));
            d.window->mnustevilo->trigger();
        };
    };
    auto button = [](const char* name) {
        return [name](Driven& d, ScriptedPrompter&) { d.window->ToolbarButton(QLatin1String(name))->trigger(); };
    };
    struct Case {
        const char* name;
        std::function<void(Driven&, ScriptedPrompter&)> command;
        int row;     // where the value is typed (0: the last row), in column 1
        int wantRow; // the row under the cursor afterwards; typed on the last row n: n + wantRow
        int wantCol;
    };
    const Case cases[] = {
        {"Ctrl+/ on the last row", key(Qt::Key_Slash, ctrl), 0, -1, 1},
        {"Ctrl+/ on another row", key(Qt::Key_Slash, ctrl), 5, 5, 1},
        {"Ctrl+keypad minus on the last row", key(Qt::Key_Minus, pad), 0, -1, 1},
        {"Ctrl+= on the last row", key(Qt::Key_Equal, ctrl), 0, 0, 1},
        {"Ctrl+keypad plus on another row", key(Qt::Key_Plus, pad), 5, 5, 1},
        {"Ctrl+Insert", key(Qt::Key_Insert, ctrl), 5, 5, 1},
        {"Ctrl+Delete", key(Qt::Key_Delete, ctrl), 5, 5, 1},
        {"Enter on another row", key(Qt::Key_Return, Qt::NoModifier), 5, 6, 1},
        {"Enter on the last row", key(Qt::Key_Return, Qt::NoModifier), 0, +1, 1},
        {"Vstavi vrstico", [](Driven& d, ScriptedPrompter&) { d.insert->trigger(); }, 5, 5, 1},
        {"Odstrani vrstice", [](Driven& d, ScriptedPrompter&) { d.remove->trigger(); }, 5, 5, 1},
        {"toolbar: insert", button("ginsert"), 5, 5, 1},
        {"toolbar: remove", button("gdelete"), 5, 5, 1},
        {"Število vrstic, fewer", count("3"), 5, 3, 1},
        {"Število vrstic, more", count("20"), 5, 5, 1},
    };
    for (Window which : {Window::kShots, Window::kCoordinates}) {
        for (const Case& c : cases) {
            const QByteArray label =
                QByteArray(which == Window::kShots ? "Urejanje vizur: " : "Urejanje koordinat: ") + c.name;
            auto run = [&](Driven d, ScriptedPrompter& prompter) {
                const int n = d.rows();
                QVERIFY2(n >= 6, label);
                d.tabela->setFocus();
                const int typedRow = c.row == 0 ? n : c.row;
                d.setCell(typedRow, 1);
                Type(d.tabela, QStringLiteral("X"));
                QVERIFY2(d.cell(typedRow, 1) == "X", label);

                c.command(d, prompter);
                const int wantRow = c.row == 0 ? n + c.wantRow : c.wantRow;
                QVERIFY2(d.row() == wantRow, label + " row " + QByteArray::number(d.row()));
                QVERIFY2(d.col() == c.wantCol, label);

                // The next key starts a new value in the cell now under the cursor.
                Type(d.tabela, QStringLiteral("9"));
                QVERIFY2(d.cell(wantRow, c.wantCol) == "9",
                         label + ": " + QByteArray::fromStdString(d.cell(wantRow, c.wantCol)));
            };
            if (which == Window::kShots) {
                EntryEnv env;
                QVERIFY(env.Open(EntryEnv::Sample()) > 0);
                run(Drive(env.OpenEntry()), env.prompter);
            } else {
                CoordEnv env;
                QVERIFY(env.Open(CoordEnv::Sample()) > 0);
                run(Drive(env.OpenCoordinates()), env.prompter);
            }
            if (QTest::currentTestFailed()) return;
        }
    }
}

QTEST_MAIN(RowCommandsTest)
#include "row_commands_test.moc"
