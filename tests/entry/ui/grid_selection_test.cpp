// The three entry grids (the shot grid of F4, the connections grid and the points grid of F5), driven in
// the program as main() joins its windows, on the sample survey, by the mouse and the keyboard: the
// current cell is where the user began the selection and the selection's other corner is the one that
// moves. A drag (down, up, left or right, and on past the grid's edge), a Shift+click and Shift with the
// cursor keys move only the corner, and no cell is left or entered on the way; a click, a column heading
// and a row's fixed cell set both. A paste fills the selected block from its top-left cell, whichever
// corner the selection began at, and leaves that cell current: it commits what the same values typed by
// hand from that cell commit. Every other command tied to the current cell acts as on the selection the
// window sets itself with the same current cell and corner: a value typed through the edit box, a find
// and the value typed where it lands, a row inserted, a switch of the "Stikala" menu, a variant command of
// the points grid. "Potrdi" commits, and the survey committed is compared whole, as the project file
// stores it. A drag let go beyond the grid's edge keeps the block it reached, and Ctrl+C copies it.
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/files/project_format.h"
#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/switch_menu.h"
#include "entry/ui/switch_menus.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "platform/clipboard.h"
#include "support/grid_clicks.h"
#include "support/program_windows.h"

using namespace vl;
using testing::AllEnds;
using testing::CompareEnds;
using testing::Ends;
using testing::SetEveryEnd;

namespace {

enum class Kind { kShots, kConnections, kPoints };
enum class Gesture { kClick, kDrag, kShiftClick, kShiftKeys, kHeading, kRowKey };
enum class Command { kPaste, kEditBox, kFind, kRowTool, kSwitch, kVariant };

// A grid cell: rows from 1, columns as the grid shows them (column 0 is the fixed one).
struct Cell {
    int row = 0, col = 0;
    bool operator==(const Cell&) const = default;
};

// The top-left cell of the block two corners span.
Cell TopLeft(Cell a, Cell b) {
    return {std::min(a.row, b.row), std::min(a.col, b.col)};
}

QString CellName(Cell c) {
    return QStringLiteral("(%1, %2)").arg(c.row).arg(c.col);
}

struct Program : vl::testing::ProgramWindows {
    MemoryClipboard clipboard;
    Program() {
        ws.clipboard = &clipboard;
        OpenSample();
    }
    // The sample as the project file would store it now.
    std::string Stored() {
        SurveyObject o = ws.store.object(1);
        return files::WriteProjectText(o);
    }
};

// One grid of an open entry window, as a case drives it.
struct Grid {
    EntryWindowBase* window = nullptr;
    Vnostock* coordinates = nullptr; // the coordinate window, for the points grid's own commands
    QTableView* view = nullptr;
    std::function<Cell()> current, corner;
    // The window's own selection: current cell and corner set as its commands set them.
    std::function<void(Cell, Cell)> select;
    std::function<std::string(Cell)> text;
    std::function<int(const std::string& point)> pointRow; // points grid: a point's row
    int rows = 0, lastColumn = 0;
};

template <class W> W* OpenActive(Program& p, const char* item, const char* name) {
    p.main->Item(item)->trigger();
    auto* w = qobject_cast<W*>(p.main->Window(name));
    if (!w) return nullptr;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

Grid Open(Program& p, Kind kind) {
    Grid g;
    if (kind == Kind::kShots) {
        Vnos* v = OpenActive<Vnos>(p, "objvnos", "vnos");
        if (!v) return g;
        g.window = v;
        g.view = v->tabela;
        g.current = [v] { return Cell{v->Row(), v->Col()}; };
        g.corner = [v] { return Cell{v->RowSel(), v->ColSel()}; };
        g.select = [v](Cell s, Cell e) { v->SetSelection(s.row, s.col, e.row, e.col); };
        g.text = [v](Cell c) { return v->grid.CellText(c.row, c.col); };
        g.rows = v->grid.RowCount();
        g.lastColumn = entry::kFieldCount;
        return g;
    }
    Vnostock* v = OpenActive<Vnostock>(p, "mnutocke", "vnostock");
    if (!v) return g;
    g.window = v;
    g.coordinates = v;
    if (kind == Kind::kConnections) {
        g.view = v->tabela;
        g.current = [v] { return Cell{v->Row(), v->Col()}; };
        g.corner = [v] { return Cell{v->RowSel(), v->ColSel()}; };
        g.select = [v](Cell s, Cell e) { v->SetSelection(s.row, s.col, e.row, e.col); };
        g.text = [v](Cell c) { return v->connections.CellText(c.row, c.col); };
        g.rows = v->connections.RowCount();
        g.lastColumn = entry::kCoordFields;
        return g;
    }
    g.view = v->tabela2;
    g.current = [v] { return Cell{v->Row2(), v->Col2()}; };
    g.corner = [v] {
        const auto [r, c] = v->Corner(v->tabela2);
        return Cell{r, c};
    };
    g.select = [v](Cell s, Cell e) {
        v->SetPointCell(s.row, s.col);
        v->tabela2->selectionModel()->select(
            QItemSelection(v->model2->index(std::min(s.row, e.row) - 1, std::min(s.col, e.col)),
                           v->model2->index(std::max(s.row, e.row) - 1, std::max(s.col, e.col))),
            QItemSelectionModel::ClearAndSelect);
    };
    g.text = [v](Cell c) { return v->points.CellText(c.row, c.col); };
    g.pointRow = [v](const std::string& name) { return v->points.Find(name); };
    g.rows = v->points.RowCount();
    g.lastColumn = 4; // the hidden column of the connection ends
    return g;
}

QModelIndex Index(const Grid& g, Cell c) {
    return g.view->model()->index(c.row - 1, c.col);
}

QPoint Centre(const Grid& g, Cell c) {
    g.view->scrollTo(Index(g, c));
    return g.view->visualRect(Index(g, c)).center();
}

void ClickAt(const Grid& g, Cell c, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(g.view->viewport(), Qt::LeftButton, modifiers, Centre(g, c));
}

// A gesture of the table: where it begins (`start`) and where the pointer or the keys end (`end`); a
// heading click names its column in `end.col`, a row's fixed cell its row in `end.row`.
struct Move {
    Gesture gesture;
    Cell start, end;
};

// The current cell and corner the gesture leaves, as the grid control the windows were designed on
// leaves them.
std::pair<Cell, Cell> Expected(const Grid& g, const Move& m) {
    switch (m.gesture) {
    case Gesture::kClick:
        return {m.start, m.start};
    case Gesture::kHeading:
        return {{1, m.end.col}, {g.rows, m.end.col}};
    case Gesture::kRowKey:
        return {{m.end.row, 1}, {m.end.row, g.lastColumn}};
    default:
        return {m.start, m.end};
    }
}

// The gesture, through the mouse and the keyboard. Every gesture that extends a selection begins with the
// press or click that makes its start the current cell; from then on, no cell is left or entered.
void Perform(const Grid& g, const Move& m) {
    QSignalSpy moves(g.view->selectionModel(), &QItemSelectionModel::currentChanged);
    switch (m.gesture) {
    case Gesture::kClick:
        ClickAt(g, m.start);
        return;
    case Gesture::kHeading: {
        QHeaderView* h = g.view->horizontalHeader();
        const QPoint pos(h->sectionViewportPosition(m.end.col) + h->sectionSize(m.end.col) / 2,
                         h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        return;
    }
    case Gesture::kRowKey:
        ClickAt(g, {m.end.row, 0});
        return;
    case Gesture::kDrag: {
        // On past the end by one cell where the grid has one, and back: the corner follows the pointer.
        const Cell beyond{m.end.row + (m.end.row - m.start.row), m.end.col + (m.end.col - m.start.col)};
        const bool overshoot =
            beyond.row >= 1 && beyond.row <= g.rows && beyond.col >= 1 && g.view->columnWidth(beyond.col) > 0;
        const QPoint from = Centre(g, m.start);
        QTest::mousePress(g.view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        moves.clear();
        if (overshoot) QTest::mouseMove(g.view->viewport(), g.view->visualRect(Index(g, beyond)).center());
        const QPoint to = g.view->visualRect(Index(g, m.end)).center();
        QTest::mouseMove(g.view->viewport(), to);
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        break;
    }
    case Gesture::kShiftClick:
        ClickAt(g, m.start);
        moves.clear();
        ClickAt(g, m.end, Qt::ShiftModifier);
        break;
    case Gesture::kShiftKeys:
        ClickAt(g, m.start);
        moves.clear();
        for (int r = m.start.row; r != m.end.row; r += m.end.row > r ? 1 : -1)
            QTest::keyClick(g.view, m.end.row > r ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
        for (int c = m.start.col; c != m.end.col; c += m.end.col > c ? 1 : -1)
            QTest::keyClick(g.view, m.end.col > c ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
        break;
    }
    QVERIFY2(moves.isEmpty(), "a cell was left and entered while the selection was extended");
}

// The block each grid's paste takes, and the text its find looks for.
std::string Block(Kind kind) {
    switch (kind) {
    case Kind::kShots:
        return "11.5\t96\r\n12.5\t41\r\n";
    case Kind::kConnections:
        // Names not met before, each once: a typed name met again would take its point's coordinates.
        return "X1\tX2\r\nX3\tX4\r\n";
    case Kind::kPoints:
        return "12.5\t7.1\r\n13.5\t8.2\r\n";
    }
    return {};
}

std::string Sought(Kind kind) {
    switch (kind) {
    case Kind::kShots:
        return "5";
    case Kind::kConnections:
        return "V";
    case Kind::kPoints:
        return ".";
    }
    return {};
}

void Run(Program& p, const Grid& g, Kind kind, Command command) {
    switch (command) {
    case Command::kPaste:
        p.clipboard.SetText(Block(kind));
        QTest::keyClick(g.view, Qt::Key_V, Qt::ControlModifier);
        break;
    case Command::kEditBox:
        QTest::keyClicks(g.view, QStringLiteral("7"));
        break;
    case Command::kFind:
        p.prompter.inputs.push_back(Sought(kind));
        QTest::keyClick(g.view, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(g.view, QStringLiteral("9"));
        break;
    case Command::kRowTool:
        g.window->ToolbarButton(QStringLiteral("ginsert"))->trigger(); // "Vstavi vrstico"
        QTest::keyClicks(g.view, QStringLiteral("8"));
        break;
    case Command::kSwitch:
        // "Stikala" -> "Nevidna vizura": its mark inverts what the current row shows, on every row selected.
        g.window->stikala->stToggles[entry::kStNevidna]->trigger();
        break;
    case Command::kVariant:
        // "Nesklenjenost" -> "Povprečje", offered while the current point's variants are listed.
        if (g.coordinates->mnud->menuAction()->isVisible()) g.coordinates->mnudpovp->trigger();
        break;
    }
}

// The lines of a pasted text (at CR LF, a last one left empty by its break dropped) and their fields (at
// TAB), as a user reads them.
std::vector<std::vector<std::string>> Fields(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        for (std::size_t f = pos;;) {
            const std::size_t tab = text.find('\t', f);
            if (tab == std::string::npos || tab >= end) {
                fields.push_back(text.substr(f, end - f));
                break;
            }
            fields.push_back(text.substr(f, tab - f));
            f = tab + 1;
        }
        lines.push_back(std::move(fields));
        pos = end + 2;
    }
    return lines;
}

// The text's values typed by hand, a click on each cell and its value, row by row from `first`; then
// `first` is clicked again, so that the last cell typed is left as after any typing.
void TypeBlock(const Grid& g, Cell first, const std::string& text) {
    const auto lines = Fields(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            const Cell at{first.row + static_cast<int>(i), first.col + static_cast<int>(j)};
            // What lies beyond the grid's last row or column is not pasted (the points grid's hidden
            // column takes no text).
            if (at.row > g.rows || at.col > g.lastColumn || g.view->columnWidth(at.col) == 0) continue;
            ClickAt(g, at);
            QTest::keyClicks(g.view, QString::fromStdString(lines[i][j]));
        }
    ClickAt(g, first);
}

// Two surveys as stored compare byte for byte; a difference names the first line that differs.
void CompareStored(const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    auto lines = [](const std::string& t) {
        return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())).split(QStringLiteral("\r\n"));
    };
    const QStringList a = lines(actual), e = lines(expected);
    qsizetype i = 0;
    while (i < a.size() && i < e.size() && a[i] == e[i]) ++i;
    QFAIL(qPrintable(QStringLiteral("the surveys differ at line %1:\n  %2\nexpected\n  %3")
                         .arg(i + 1)
                         .arg(i < a.size() ? a[i] : QString(), i < e.size() ? e[i] : QString())));
}

// "Potrdi", and the survey as stored afterwards.
std::string Commit(Program& p, const Grid& g) {
    g.window->zakljucivnos->trigger();
    return p.Stored();
}

const char* KindName(Kind k) {
    return k == Kind::kShots ? "shots" : k == Kind::kConnections ? "connections" : "points";
}
const char* CommandName(Command c) {
    switch (c) {
    case Command::kPaste:
        return "paste";
    case Command::kEditBox:
        return "edit box";
    case Command::kFind:
        return "find";
    case Command::kRowTool:
        return "row inserted";
    case Command::kSwitch:
        return "switch";
    case Command::kVariant:
        return "variant mean";
    }
    return "";
}

// What a paste is compared with: the same values typed by hand, cell by cell from the block's top-left
// cell, or the same paste after a plain click on that cell.
enum class PasteReference { kTyped, kClicked };

struct Case {
    QString name;
    Kind kind;
    Move move;
    Command command;
    const char* firstPoint; // points grid: the point of row 1 of the move
    PasteReference paste;
};

// The gestures of each grid, over rows r and r + 1 and columns c1 and c2: in the shot grid around the
// lengths and azimuths of rows 3 and 4, in the connections grid around the points and targets of rows 5
// and 6, in the points grid around the east and north of V4 and V5, and of V1 and V2. V4 has two variants
// in the sample (the loop V1-V2-V3-V4-V5-V1): while they are listed, the selection keeps to V4's row, and
// the variant command averages them. A paste is compared with the same values typed, but on V4: a typed
// coordinate carries all three of its point's to every end and so closes V4's misclosure in height too,
// which a paste of east and north leaves; there it is compared with the same paste after a click.
std::vector<Case> Cases() {
    struct Named {
        const char* name;
        Gesture gesture;
        Cell start, end;
    };
    auto moves = [](int r, int c1, int c2) {
        return std::vector<Named>{
            {"click", Gesture::kClick, {r, c1}, {r, c1}},
            {"drag down", Gesture::kDrag, {r, c1}, {r + 1, c1}},
            {"drag up", Gesture::kDrag, {r + 1, c1}, {r, c1}},
            {"drag right", Gesture::kDrag, {r, c1}, {r, c2}},
            {"drag left", Gesture::kDrag, {r, c2}, {r, c1}},
            {"drag down and right", Gesture::kDrag, {r, c1}, {r + 1, c2}},
            {"drag up and left", Gesture::kDrag, {r + 1, c2}, {r, c1}},
            {"drag up and right", Gesture::kDrag, {r + 1, c1}, {r, c2}},
            {"Shift+click below", Gesture::kShiftClick, {r, c1}, {r + 1, c1}},
            {"Shift+click above", Gesture::kShiftClick, {r + 1, c1}, {r, c1}},
            {"Shift+click left", Gesture::kShiftClick, {r, c2}, {r, c1}},
            {"Shift+click above and left", Gesture::kShiftClick, {r + 1, c2}, {r, c1}},
            {"Shift+Down, Shift+Right", Gesture::kShiftKeys, {r, c1}, {r + 1, c2}},
            {"Shift+Up", Gesture::kShiftKeys, {r + 1, c1}, {r, c1}},
            {"Shift+Left", Gesture::kShiftKeys, {r, c2}, {r, c1}},
            {"Shift+Up, Shift+Left", Gesture::kShiftKeys, {r + 1, c2}, {r, c1}},
            {"heading", Gesture::kHeading, {}, {0, c2}},
            {"row's fixed cell", Gesture::kRowKey, {}, {r + 1, 0}},
        };
    };
    std::vector<Case> out;
    auto add = [&](Kind kind, const QString& where, const std::vector<Named>& named,
                   std::initializer_list<Command> commands, const char* firstPoint = nullptr,
                   PasteReference paste = PasteReference::kTyped) {
        for (const Named& n : named)
            for (Command command : commands)
                out.push_back({QStringLiteral("%1 %2: %3, %4")
                                   .arg(QLatin1String(KindName(kind)), where, QLatin1String(n.name),
                                        QLatin1String(CommandName(command))),
                               kind,
                               {n.gesture, n.start, n.end},
                               command,
                               firstPoint,
                               paste});
    };
    const auto rowCommands = {Command::kPaste, Command::kEditBox, Command::kFind, Command::kRowTool,
                              Command::kSwitch};
    add(Kind::kShots, QStringLiteral("rows 3-4"), moves(3, 3, 4), rowCommands);
    add(Kind::kConnections, QStringLiteral("rows 5-6"), moves(5, 1, 2), rowCommands);
    // Points-grid rows are counted from the point named (1) here.
    add(Kind::kPoints, QStringLiteral("V4-V5"), moves(1, 1, 2),
        {Command::kPaste, Command::kEditBox, Command::kFind, Command::kVariant}, "V4",
        PasteReference::kClicked);
    add(Kind::kPoints, QStringLiteral("V1-V2"), moves(1, 1, 2), {Command::kPaste}, "V1");
    return out;
}

// Points-grid rows counted from the case's first point become the grid's rows.
Move Resolved(const Grid& g, const Case& k) {
    Move m = k.move;
    if (k.kind != Kind::kPoints) return m;
    const int first = g.pointRow(k.firstPoint);
    auto at = [&](Cell& c) {
        if (c.row > 0) c.row = first + c.row - 1;
    };
    at(m.start);
    at(m.end);
    return m;
}

struct Example {
    const char* name;
    Kind kind;
    Gesture gesture;
    Cell start, end; // points-grid rows as the number of the point V<row>
    const char* block;
    // Cells and their texts afterwards, in the order a user would type them.
    std::vector<std::pair<Cell, const char*>> after;
};

const std::vector<Example>& Examples() {
    static const std::vector<Example> examples = [] {
        const std::vector<std::pair<Cell, const char*>> twoLines = {{{2, 2}, "12.5"}, {{3, 2}, "13.5"}};
        const std::vector<std::pair<Cell, const char*>> twoFields = {{{3, 1}, "12.5"}, {{3, 2}, "7.1"}};
        const std::vector<std::pair<Cell, const char*>> oneAbove = {{{2, 2}, "12.5"}};
        const std::vector<std::pair<Cell, const char*>> oneLeft = {{{3, 1}, "12.5"}};
        const std::vector<std::pair<Cell, const char*>> names = {
            {{5, 1}, "X1"}, {{5, 2}, "X2"}, {{6, 1}, "X2"}, {{6, 2}, "X3"}, {{7, 1}, "V3"}, {{7, 2}, "S1"}};
        const std::vector<std::pair<Cell, const char*>> lengths = {
            {{3, 3}, "11.5"}, {{4, 3}, "12.5"}, {{5, 3}, "5.6"}};
        const char* lines = "12.5\r\n13.5\r\n";
        const char* fields = "12.5\t7.1";
        const char* block = "X1\tX2\r\nX2\tX3\r\n";
        const char* typed = "11.5\r\n12.5\r\n";
        const char* one = "12.5";
        std::vector<Example> out;
        auto add = [&](const char* name, Kind kind, Gesture gesture, Cell start, Cell end, const char* text,
                       const std::vector<std::pair<Cell, const char*>>& after) {
            out.push_back({name, kind, gesture, start, end, text, after});
        };
        const Kind P = Kind::kPoints, C = Kind::kConnections, S = Kind::kShots;
        add("points, V2 north dragged to V3 north, two lines", P, Gesture::kDrag, {2, 2}, {3, 2}, lines,
            twoLines);
        add("points, V2 north, Shift+click V3 north", P, Gesture::kShiftClick, {2, 2}, {3, 2}, lines,
            twoLines);
        add("points, V2 north, Shift+Down, two lines", P, Gesture::kShiftKeys, {2, 2}, {3, 2}, lines,
            twoLines);
        add("points, V3 east dragged to V3 north, two fields", P, Gesture::kDrag, {3, 1}, {3, 2}, fields,
            twoFields);
        add("points, V3 east, Shift+Right, two fields", P, Gesture::kShiftKeys, {3, 1}, {3, 2}, fields,
            twoFields);
        add("connections, row 5 dragged to row 6", C, Gesture::kDrag, {5, 1}, {6, 1}, block, names);
        add("connections, row 5, Shift+click row 6", C, Gesture::kShiftClick, {5, 1}, {6, 1}, block, names);
        add("connections, row 5, Shift+Down", C, Gesture::kShiftKeys, {5, 1}, {6, 1}, block, names);
        add("shots, row 3 dragged to row 4", S, Gesture::kDrag, {3, 3}, {4, 3}, typed, lengths);
        add("shots, row 3, Shift+click row 4", S, Gesture::kShiftClick, {3, 3}, {4, 3}, typed, lengths);
        add("shots, row 3, Shift+Down", S, Gesture::kShiftKeys, {3, 3}, {4, 3}, typed, lengths);
        // Selected upward or leftward, the block is filled from its top-left cell all the same.
        add("points, V3 north dragged up to V2 north, two lines", P, Gesture::kDrag, {3, 2}, {2, 2}, lines,
            twoLines);
        add("points, V3 north, Shift+click V2 north, two lines", P, Gesture::kShiftClick, {3, 2}, {2, 2},
            lines, twoLines);
        add("points, V3 north, Shift+Up, two lines", P, Gesture::kShiftKeys, {3, 2}, {2, 2}, lines, twoLines);
        add("points, V3 north dragged left to V3 east, two fields", P, Gesture::kDrag, {3, 2}, {3, 1}, fields,
            twoFields);
        add("points, V3 north, Shift+Left, two fields", P, Gesture::kShiftKeys, {3, 2}, {3, 1}, fields,
            twoFields);
        // Where the first value goes does not depend on a line break or TAB in the text.
        add("points, V3 north dragged up to V2 north, one value", P, Gesture::kDrag, {3, 2}, {2, 2}, one,
            oneAbove);
        add("points, V3 north dragged left to V3 east, one value", P, Gesture::kDrag, {3, 2}, {3, 1}, one,
            oneLeft);
        add("connections, row 6 dragged up to row 5", C, Gesture::kDrag, {6, 1}, {5, 1}, block, names);
        add("connections, row 6, Shift+click row 5", C, Gesture::kShiftClick, {6, 1}, {5, 1}, block, names);
        add("connections, row 6, Shift+Up", C, Gesture::kShiftKeys, {6, 1}, {5, 1}, block, names);
        add("shots, row 4 dragged up to row 3", S, Gesture::kDrag, {4, 3}, {3, 3}, typed, lengths);
        add("shots, row 4, Shift+click row 3", S, Gesture::kShiftClick, {4, 3}, {3, 3}, typed, lengths);
        add("shots, row 4, Shift+Up", S, Gesture::kShiftKeys, {4, 3}, {3, 3}, typed, lengths);
        return out;
    }();
    return examples;
}

} // namespace

class GridSelectionTest : public QObject {
    Q_OBJECT
  private slots:
    void theCurrentCellIsWhereTheSelectionBegan_data();
    void theCurrentCellIsWhereTheSelectionBegan();
    void theIssuedExamples_data();
    void theIssuedExamples();
    void aDragHeldBeyondTheEdgeScrollsOn();
    void aDragLetGoBeyondTheEdgeKeepsItsBlock_data();
    void aDragLetGoBeyondTheEdgeKeepsItsBlock();
    void shiftWithTheOtherCursorKeys_data();
    void shiftWithTheOtherCursorKeys();

  private:
    // The survey committed after a command on the window's own selection, by case.
    std::map<QString, std::string> reference_;
};

void GridSelectionTest::theCurrentCellIsWhereTheSelectionBegan_data() {
    QTest::addColumn<int>("index");
    const std::vector<Case> cases = Cases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].name)) << static_cast<int>(i);
}

// The gesture leaves the current cell where it began and the corner where it ended, and the edit box shows
// the current cell. A paste then starts at the block's top-left cell, which it leaves current, and commits
// what the same values typed by hand from there commit (after a column's heading, on the window's own
// selection: the whole column is chosen, and in the points grid each of its cells is carried to its
// point's ends, pasted into or not). Every other command commits what it commits on the window's own
// selection of that current cell and corner.
void GridSelectionTest::theCurrentCellIsWhereTheSelectionBegan() {
    QFETCH(int, index);
    const Case k = Cases()[static_cast<std::size_t>(index)];
    std::pair<Cell, Cell> expected;
    std::string committed;
    const bool byHand = k.command == Command::kPaste && k.move.gesture != Gesture::kHeading;
    {
        Program p;
        Grid g = Open(p, k.kind);
        QVERIFY(g.window);
        const Move m = Resolved(g, k);
        expected = Expected(g, m);
        // In the points grid the start is clicked first, so that the variants its click lists or hides
        // have moved the grid before the gesture's press.
        if (k.kind == Kind::kPoints && m.gesture != Gesture::kHeading && m.gesture != Gesture::kRowKey)
            ClickAt(g, m.start);
        Perform(g, m);
        if (QTest::currentTestFailed()) return;
        if (k.kind == Kind::kPoints && g.coordinates->variantsShown())
            expected.second.row = expected.first.row;
        QVERIFY2(g.current() == expected.first,
                 qPrintable(QStringLiteral("current cell %1, expected %2")
                                .arg(CellName(g.current()), CellName(expected.first))));
        QVERIFY2(g.corner() == expected.second,
                 qPrintable(QStringLiteral("corner %1, expected %2")
                                .arg(CellName(g.corner()), CellName(expected.second))));
        QCOMPARE(g.window->pisi->text().toStdString(), g.text(expected.first));
        QVERIFY(g.view->hasFocus());
        const std::string loaded = p.Stored();
        const bool averaged = k.command == Command::kVariant && g.coordinates->variantsShown();
        Run(p, g, k.kind, k.command);
        if (k.command == Command::kPaste) {
            const Cell first = TopLeft(expected.first, expected.second);
            QVERIFY2(g.current() == first,
                     qPrintable(QStringLiteral("current cell %1 after the paste, expected %2")
                                    .arg(CellName(g.current()), CellName(first))));
        }
        committed = Commit(p, g);
        // Every command here changes the survey, except the mean of a point without variants.
        QVERIFY((committed != loaded) == (k.command != Command::kVariant || averaged));
    }
    if (byHand) {
        const Cell first = TopLeft(expected.first, expected.second);
        const bool typed = k.paste == PasteReference::kTyped;
        const QString key =
            QStringLiteral("%1 %2 %3").arg(KindName(k.kind), CellName(first), typed ? "typed" : "clicked");
        if (!reference_.count(key)) {
            Program p;
            Grid g = Open(p, k.kind);
            QVERIFY(g.window);
            if (typed) {
                TypeBlock(g, first, Block(k.kind));
            } else {
                ClickAt(g, first);
                Run(p, g, k.kind, Command::kPaste);
            }
            reference_[key] = Commit(p, g);
        }
        CompareStored(committed, reference_[key]);
        return;
    }
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(KindName(k.kind), CellName(expected.first), CellName(expected.second),
                                 CommandName(k.command));
    if (!reference_.count(key)) {
        Program p;
        Grid g = Open(p, k.kind);
        QVERIFY(g.window);
        g.view->setFocus();
        g.select(expected.first, expected.second);
        QVERIFY(g.current() == expected.first);
        QVERIFY(g.corner() == expected.second);
        Run(p, g, k.kind, k.command);
        reference_[key] = Commit(p, g);
    }
    CompareStored(committed, reference_[key]);
}

// The cases the faults were found by: each paste fills the selected block from its top-left cell,
// whichever way it was selected, and leaves that cell current. The survey committed is the one committed
// after the same values typed cell by cell from there. In the connections grid the two shots renamed
// keep their lengths and angles, the new point X2 named twice (a point without coordinates leaves each
// shot's own ends as they are). In the points grid every end of every connection is as the pasted cells
// say: the text's line break (TAB) takes the block one row (column) past the two cells selected, and that
// cell, which nothing was pasted into (V4's north, V3's height), keeps its point's ends.
void GridSelectionTest::theIssuedExamples_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Examples().size(); ++i)
        QTest::newRow(Examples()[i].name) << static_cast<int>(i);
}

void GridSelectionTest::theIssuedExamples() {
    QFETCH(int, index);
    const Example& e = Examples()[static_cast<std::size_t>(index)];
    Program p;
    Grid g = Open(p, e.kind);
    QVERIFY(g.window);
    auto place = [&](Cell c) {
        if (e.kind == Kind::kPoints) c.row = g.pointRow("V" + std::to_string(c.row));
        return c;
    };
    const Move m{e.gesture, place(e.start), place(e.end)};
    Ends expected;
    if (e.kind == Kind::kPoints) {
        expected = AllEnds(g.coordinates);
        for (const auto& [cell, text] : e.after) {
            const Cell at = place(cell);
            SetEveryEnd(g.coordinates, expected, g.text({at.row, 0}), at.col, text);
        }
    }
    Perform(g, m);
    if (QTest::currentTestFailed()) return;
    QVERIFY(g.current() == m.start);
    p.clipboard.SetText(e.block);
    QTest::keyClick(g.view, Qt::Key_V, Qt::ControlModifier);
    const Cell first = TopLeft(m.start, m.end);
    QVERIFY2(g.current() == first, qPrintable(QStringLiteral("current cell %1 after the paste, expected %2")
                                                  .arg(CellName(g.current()), CellName(first))));
    for (const auto& [cell, text] : e.after)
        QVERIFY2(g.text(place(cell)) == text,
                 qPrintable(QStringLiteral("cell %1 holds %2, expected %3")
                                .arg(CellName(cell), QString::fromStdString(g.text(place(cell))),
                                     QLatin1String(text))));
    if (e.kind == Kind::kPoints) CompareEnds(AllEnds(g.coordinates), expected);
    if (QTest::currentTestFailed()) return;
    auto measures = [&](int shot) {
        const Shot& s = p.ws.store.object(1).shot(shot);
        return s.shotlength + "/" + s.shotazimuth + "/" + s.shotinclination;
    };
    const std::string measured5 = measures(5), measured6 = measures(6);
    const std::string committed = Commit(p, g);
    if (e.kind == Kind::kConnections) {
        // The chain X1-X2-X3 meets no other station (the computation says so), but it keeps its shots.
        QCOMPARE(measures(5), measured5);
        QCOMPARE(measures(6), measured6);
    }

    Program reference;
    Grid r = Open(reference, e.kind);
    QVERIFY(r.window);
    for (const auto& [cell, text] : e.after) {
        ClickAt(r, place(cell));
        QTest::keyClicks(r.view, QString::fromLatin1(text));
    }
    ClickAt(r, place(e.after.front().first)); // the last cell typed is left
    CompareStored(committed, Commit(reference, r));
}

// F4; row 3's length pressed and the pointer taken below the grid's last row in view, the button held:
// the grid scrolls on to its last row, the corner with it, while the current cell stays on row 3.
void GridSelectionTest::aDragHeldBeyondTheEdgeScrollsOn() {
    Program p;
    Grid g = Open(p, Kind::kShots);
    QVERIFY(g.window);
    const Cell start{3, 3};
    QVERIFY(g.view->rowAt(g.view->viewport()->height() - 1) < g.rows - 1); // the last row is out of view
    QSignalSpy moves(g.view->selectionModel(), &QItemSelectionModel::currentChanged);
    QTest::mousePress(g.view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(g, start));
    moves.clear();
    const QPoint below(g.view->visualRect(Index(g, start)).center().x(), g.view->viewport()->height() + 20);
    QTest::mouseMove(g.view->viewport(), below);
    QTRY_VERIFY(g.corner() == (Cell{g.rows, start.col}));
    QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QVERIFY(g.current() == start);
    QVERIFY(moves.isEmpty());
    QCOMPARE(g.window->pisi->text().toStdString(), g.text(start));
}

void GridSelectionTest::aDragLetGoBeyondTheEdgeKeepsItsBlock_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row"); // points grid: the point V<row>
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("side");
    // The start cell clicked before it is pressed, and so already selected when the drag begins.
    QTest::addColumn<bool>("clickedFirst");
    const int shots = static_cast<int>(Kind::kShots), connections = static_cast<int>(Kind::kConnections),
              points = static_cast<int>(Kind::kPoints);
    for (bool clicked : {true, false}) {
        const char* how = clicked ? "clicked, then dragged" : "dragged";
        QTest::addRow("shots, row 3's length %s below the grid", how)
            << shots << 3 << 3 << "below" << clicked;
        QTest::addRow("shots, row 3's length %s right of the grid", how)
            << shots << 3 << 3 << "right" << clicked;
        QTest::addRow("shots, row 3's length %s above the grid", how)
            << shots << 3 << 3 << "above" << clicked;
        QTest::addRow("shots, row 3's azimuth %s left of the grid", how)
            << shots << 3 << 4 << "left" << clicked;
        QTest::addRow("connections, row 5's from %s below the grid", how)
            << connections << 5 << 1 << "below" << clicked;
        QTest::addRow("connections, row 5's from %s right of the grid", how)
            << connections << 5 << 1 << "right" << clicked;
        QTest::addRow("points, V2's north %s below the grid", how) << points << 2 << 2 << "below" << clicked;
        QTest::addRow("points, V2's east %s right of the grid", how)
            << points << 2 << 1 << "right" << clicked;
    }
}

// A cell pressed and the pointer taken beyond the grid's edge, the button held until the grid has scrolled
// the corner to its last row or column (its first, above or left), then let go out there: the block the
// drag reached stays selected, and Ctrl+C copies all of it (TAB between cells, CR LF after each row).
void GridSelectionTest::aDragLetGoBeyondTheEdgeKeepsItsBlock() {
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, side);
    QFETCH(bool, clickedFirst);
    Program p;
    Grid g = Open(p, static_cast<Kind>(kind));
    QVERIFY(g.window);
    const Cell start{static_cast<Kind>(kind) == Kind::kPoints ? g.pointRow("V" + std::to_string(row)) : row,
                     col};
    QVERIFY(start.row > 0);
    if (clickedFirst) ClickAt(g, start);
    const QPoint centre = Centre(g, start);
    const QSize area = g.view->viewport()->size();
    int lastShown = g.lastColumn;
    while (lastShown > 1 && g.view->columnWidth(lastShown) == 0) --lastShown;
    QPoint out;
    Cell corner = start;
    if (side == QLatin1String("below")) {
        out = {centre.x(), area.height() + 20};
        corner.row = g.rows;
    } else if (side == QLatin1String("above")) {
        out = {centre.x(), -20};
        corner.row = 1;
    } else if (side == QLatin1String("right")) {
        out = {area.width() + 20, centre.y()};
        corner.col = lastShown;
    } else {
        out = {-20, centre.y()};
        corner.col = 1;
    }
    QTest::mousePress(g.view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(g.view->viewport(), out);
    QTRY_VERIFY2(
        g.corner() == corner,
        qPrintable(QStringLiteral("corner %1, expected %2").arg(CellName(g.corner()), CellName(corner))));
    QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, Qt::NoModifier, out);
    QVERIFY2(g.corner() == corner,
             qPrintable(QStringLiteral("corner %1 after the button was let go, expected %2")
                            .arg(CellName(g.corner()), CellName(corner))));
    QVERIFY(g.current() == start);
    p.clipboard.SetText("");
    QTest::keyClick(g.view, Qt::Key_C, Qt::ControlModifier);
    std::string block;
    const Cell first = TopLeft(start, corner);
    const Cell last{std::max(start.row, corner.row), std::max(start.col, corner.col)};
    for (int r = first.row; r <= last.row; ++r) {
        for (int c = first.col; c <= last.col; ++c) block += (c > first.col ? "\t" : "") + g.text({r, c});
        block += "\r\n";
    }
    QCOMPARE(QString::fromStdString(p.clipboard.Text()), QString::fromStdString(block));
}

void GridSelectionTest::shiftWithTheOtherCursorKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("cornerRow"); // 0: the grid's last row
    QTest::addColumn<int>("cornerCol");
    const int shots = static_cast<int>(Kind::kShots), points = static_cast<int>(Kind::kPoints);
    QTest::addRow("shots, Shift+End") << shots << int(Qt::Key_End) << false << 3 << entry::kFieldCount;
    QTest::addRow("shots, Ctrl+Shift+End") << shots << int(Qt::Key_End) << true << 0 << entry::kFieldCount;
    QTest::addRow("shots, Shift+Home") << shots << int(Qt::Key_Home) << false << 3 << 1;
    QTest::addRow("shots, Ctrl+Shift+Home") << shots << int(Qt::Key_Home) << true << 1 << 1;
    QTest::addRow("points, Shift+End (the hidden column stays out)")
        << points << int(Qt::Key_End) << false << 3 << 3;
}

// F4 or F5, the third row's third (points: second) cell clicked, then Shift with End or Home:
// the corner goes where the key alone would take the cursor, and the current cell stays.
void GridSelectionTest::shiftWithTheOtherCursorKeys() {
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(int, cornerRow);
    QFETCH(int, cornerCol);
    Program p;
    Grid g = Open(p, static_cast<Kind>(kind));
    QVERIFY(g.window);
    const Cell start{3, static_cast<Kind>(kind) == Kind::kPoints ? 2 : 3};
    ClickAt(g, start);
    QSignalSpy moves(g.view->selectionModel(), &QItemSelectionModel::currentChanged);
    QTest::keyClick(g.view, static_cast<Qt::Key>(key),
                    ctrl ? Qt::ShiftModifier | Qt::ControlModifier : Qt::ShiftModifier);
    const Cell expected{cornerRow == 0 ? g.rows : cornerRow, cornerCol};
    QVERIFY2(g.corner() == expected, qPrintable(CellName(g.corner())));
    QVERIFY(g.current() == start);
    QVERIFY(moves.isEmpty());
}

QTEST_MAIN(GridSelectionTest)
#include "grid_selection_test.moc"
