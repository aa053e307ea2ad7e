// "Potrdi" and "Shrani" of both entry windows, driven in the program as main() joins its windows: a
// refused commit leaves no save request behind, a committed cell takes the next key as a new value,
// and the coordinate window refuses a typed coordinate too large to compute with.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

struct Program : vl::testing::ProgramWindows {
    explicit Program(bool diacritics = true) : ProgramWindows(diacritics) { OpenSample(); }
    SurveyObject& object() { return ws.store.object(1); }
    QByteArray FileBytes() {
        QFile f(QString::fromStdString(object().objectpath.substr(object().unsaved() ? 1 : 0)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Vnos* OpenShots() {
        main->Item("objvnos")->trigger();
        return qobject_cast<Vnos*>(main->Window("vnos"));
    }
    Vnostock* OpenCoordinates() {
        main->Item("mnutocke")->trigger();
        return qobject_cast<Vnostock*>(main->Window("vnostock"));
    }
    std::string LastMessage() const {
        return prompter.shown.empty() ? std::string() : prompter.shown.back().text;
    }
};

using testing::ClickCell;
using testing::ShotTexts;

QAction* Button(EntryWindowBase* w, const char* key) {
    return w->ToolbarButton(QLatin1String(key));
}

} // namespace

class EntryCommitCommandTest : public QObject {
    Q_OBJECT
  private slots:
    void aRefusedSaveLeavesNoRequestBehind_data();
    void aRefusedSaveLeavesNoRequestBehind();
    void aCommittedCellTakesTheNextKeyAsANewValue_data();
    void aCommittedCellTakesTheNextKeyAsANewValue();
    void aCoordinateBeyondTheBoundIsRefused_data();
    void aCoordinateBeyondTheBoundIsRefused();
    void theRelativeSwitchKeepsACoordinateBeyondTheBoundAsTyped_data();
    void theRelativeSwitchKeepsACoordinateBeyondTheBoundAsTyped();
};

// A "Shrani" refused for a header box too large to compute with, then "Potrdi" once the box is put
// right: the commit goes through and marks the object unsaved, and the project file is not written.
// "Shrani" afterwards still saves.
void EntryCommitCommandTest::aRefusedSaveLeavesNoRequestBehind_data() {
    QTest::addColumn<bool>("shots");
    QTest::addColumn<bool>("toolbar"); // "Shrani" and "Potrdi" from the toolbar, else from the menu
    QTest::newRow("shots, menu") << true << false;
    QTest::newRow("shots, toolbar") << true << true;
    QTest::newRow("coordinates, menu") << false << false;
    QTest::newRow("coordinates, toolbar") << false << true;
}

void EntryCommitCommandTest::aRefusedSaveLeavesNoRequestBehind() {
    QFETCH(bool, shots);
    QFETCH(bool, toolbar);
    Program p;
    const QByteArray saved = p.FileBytes();
    QVERIFY(!saved.isEmpty() && !p.object().unsaved());

    EntryWindowBase* w = nullptr;
    QLineEdit* box = nullptr;
    QAction* save = nullptr;
    std::string refusal;
    if (shots) {
        Vnos* v = p.OpenShots();
        QVERIFY(v);
        w = v;
        box = v->dec;
        save = toolbar ? Button(v, "gsave") : v->mnusave;
        refusal = "Odklon smeri 1e308 je prevelik.";
    } else {
        Vnostock* v = p.OpenCoordinates();
        QVERIFY(v);
        w = v;
        box = v->fixx;
        save = toolbar ? Button(v, "gsave") : v->mnushrani;
        refusal = "Koordinata fiksne točke 1e308 je prevelika.";
    }
    QAction* commit = toolbar ? Button(w, "gok") : w->zakljucivnos;
    const QString before = box->text();

    box->setText(QStringLiteral("1e308"));
    save->trigger();
    QCOMPARE(QString::fromStdString(p.LastMessage()), QString::fromStdString(refusal));
    QVERIFY(!p.object().unsaved());

    box->setText(shots ? QStringLiteral("2.5") : before);
    p.prompter.shown.clear();
    commit->trigger();
    QCOMPARE(QString::fromStdString(p.LastMessage()), QString());
    if (shots) QCOMPARE(p.object().declination, 2.5);
    QVERIFY2(p.object().unsaved(), "the commit marks the object unsaved");
    QVERIFY2(p.FileBytes() == saved, "the project file was written");
    QVERIFY(p.ws.mail.vnosMnusave != "+" && p.ws.mail.vnostockMnushrani != "+");

    save->trigger();
    QVERIFY2(!p.object().unsaved(), "Shrani saves");
    if (shots) QVERIFY(p.FileBytes() != saved);
}

// After "Potrdi" or "Shrani" the cell is entered afresh: clicked again and typed into, it takes the
// new value instead of extending the one committed. Typing on after a click without a commit still
// extends the cell.
enum class Grid { kShots, kConnections, kPoints };
enum class Command { kPotrdiMenu, kPotrdiToolbar, kShraniMenu, kShraniToolbar };

void EntryCommitCommandTest::aCommittedCellTakesTheNextKeyAsANewValue_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("command");
    const struct {
        const char* name;
        Grid grid;
    } grids[] = {{"shots", Grid::kShots}, {"connections", Grid::kConnections}, {"points", Grid::kPoints}};
    const struct {
        const char* name;
        Command command;
    } commands[] = {{"Potrdi", Command::kPotrdiMenu},
                    {"toolbar Potrdi", Command::kPotrdiToolbar},
                    {"Shrani", Command::kShraniMenu},
                    {"toolbar Shrani", Command::kShraniToolbar}};
    for (const auto& g : grids)
        for (const auto& c : commands)
            QTest::addRow("%s: %s", g.name, c.name) << int(g.grid) << int(c.command);
}

void EntryCommitCommandTest::aCommittedCellTakesTheNextKeyAsANewValue() {
    QFETCH(int, grid);
    QFETCH(int, command);
    Program p;
    EntryWindowBase* w = nullptr;
    QTableView* view = nullptr;
    QModelIndex cell;
    std::function<std::string()> text;      // the cell's text
    std::function<std::string()> committed; // what the object holds of it (none for a point)
    QAction* save = nullptr;
    if (Grid(grid) == Grid::kShots) {
        Vnos* v = p.OpenShots();
        QVERIFY(v);
        w = v;
        view = v->tabela;
        const int col = v->grid.map.red[entry::kLength];
        cell = v->model->index(0, col);
        text = [v, col] { return v->grid.CellText(1, col); };
        committed = [&p] { return p.object().shot(1).shotlength; };
        save = v->mnusave;
    } else {
        Vnostock* v = p.OpenCoordinates();
        QVERIFY(v);
        w = v;
        save = v->mnushrani;
        if (Grid(grid) == Grid::kConnections) {
            view = v->tabela;
            const int col = v->red[entry::kCLeft1];
            cell = v->model->index(0, col);
            text = [v, col] { return v->connections.CellText(1, col); };
            committed = [&p] { return p.object().shot(1).left1; };
        } else {
            QVERIFY(v->points.RowCount() >= 2);
            view = v->tabela2;
            cell = v->model2->index(1, 3); // the height of the second point
            text = [v] { return v->points.CellText(2, 3); };
        }
    }
    QAction* act = Command(command) == Command::kPotrdiMenu      ? w->zakljucivnos
                   : Command(command) == Command::kPotrdiToolbar ? Button(w, "gok")
                   : Command(command) == Command::kShraniMenu    ? save
                                                                 : Button(w, "gsave");

    view->setFocus();
    ClickCell(view, cell);
    QCOMPARE(view->currentIndex(), cell);
    QTest::keyClicks(view, QStringLiteral("40"));
    ClickCell(view, cell);
    QTest::keyClicks(view, QStringLiteral("0"));
    QCOMPARE(QString::fromStdString(text()), QStringLiteral("400")); // typing on extends the cell

    act->trigger();
    if (committed) QCOMPARE(QString::fromStdString(committed()), QStringLiteral("400"));
    ClickCell(view, cell);
    QTest::keyClicks(view, QStringLiteral("4.405"));
    QCOMPARE(QString::fromStdString(text()), QStringLiteral("4.405"));

    w->zakljucivnos->trigger();
    if (committed) QCOMPARE(QString::fromStdString(committed()), QStringLiteral("4.405"));
    QCOMPARE(QString::fromStdString(p.LastMessage()), QString());
}

// A coordinate typed into the points grid, or given through "Vpiši koordinate", beyond the bound
// the boxes hold: "Potrdi" names it as typed and commits nothing. A coordinate within the bound
// commits.
void EntryCommitCommandTest::aCoordinateBeyondTheBoundIsRefused_data() {
    QTest::addColumn<bool>("diacritics");
    QTest::addColumn<bool>("dialog"); // through "Vpiši koordinate", else typed into the points grid
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: committed
    QTest::newRow("points grid 1e200") << true << false << "1e200"
                                       << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("points grid, too large to hold") << false << false << "1e400"
                                                    << "Koordinata tocke 1e400 je prevelika.";
    QTest::newRow("points grid, negative") << true << false << "-2e12"
                                           << "Koordinata točke -2e12 je prevelika.";
    QTest::newRow("dialog 1e200") << true << true << "1e200"
                                  << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("points grid within the bound") << true << false << "1e11"
                                                  << "";
}

void EntryCommitCommandTest::aCoordinateBeyondTheBoundIsRefused() {
    QFETCH(bool, diacritics);
    QFETCH(bool, dialog);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Program p(diacritics);
    Vnostock* v = p.OpenCoordinates();
    QVERIFY(v);
    const std::vector<std::string> before = ShotTexts(p.object());
    QVERIFY(v->points.RowCount() >= 2);

    v->tabela2->setFocus();
    ClickCell(v->tabela2, v->model2->index(1, 1)); // east of the second point
    if (dialog) {
        p.prompter.inputs.push_back(typed.toStdString() + "//");
        v->mnudvpis->trigger();
        p.prompter.shown.clear(); // the dialog's own question
    } else {
        QTest::keyClicks(v->tabela2, typed);
    }
    v->zakljucivnos->trigger();
    if (message.isEmpty()) {
        QCOMPARE(QString::fromStdString(p.LastMessage()), QString());
        QVERIFY(p.object().unsaved());
        QVERIFY(ShotTexts(p.object()) != before);
        return;
    }
    QCOMPARE(p.prompter.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(p.LastMessage()), message);
    QCOMPARE(QString::fromStdString(p.prompter.shown.back().title), QStringLiteral("Urejanje koordinat"));
    QVERIFY(p.ws.mail.vnostock.empty());
    QVERIFY(!p.object().unsaved());
    QVERIFY(ShotTexts(p.object()) == before);
    // The edit is kept for the user to put right.
    QCOMPARE(QString::fromStdString(v->zakljucivnosTag), QStringLiteral("!"));
}

// A coordinate too large to compute with, typed into the points grid (or the east box of the fixed
// station) and left, then the relative-coordinates switch ticked (and cleared again): the switch
// leaves the value as typed, and every other coordinate as it shows it (the sample's fixed station
// lies at 0, 0, 0, so every shift is one of nothing), and "Potrdi" refuses the value by the text the
// user typed; nothing is committed. A value of the fixed station itself (its east cell, or the box)
// cannot be carried by the switch at all: every click is refused with a message and the switch keeps
// its state.
void EntryCommitCommandTest::theRelativeSwitchKeepsACoordinateBeyondTheBoundAsTyped_data() {
    QTest::addColumn<bool>("diacritics");
    QTest::addColumn<int>("row"); // 0 the fixed station's east cell, 1 another point's, -1 the east box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ticked"); // 1: the switch is ticked before the value is typed
    QTest::addColumn<int>("clicks"); // clicks on the switch after it: 1 ticks it, 2 ticks and clears it
    QTest::addColumn<QString>("message");
    QTest::newRow("1e400, ticked") << true << 1 << "1e400" << 0 << 1
                                   << "Koordinata točke 1e400 je prevelika.";
    QTest::newRow("1e200, ticked") << true << 1 << "1e200" << 0 << 1
                                   << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("1e400, ticked and cleared")
        << true << 1 << "1e400" << 0 << 2 << "Koordinata točke 1e400 je prevelika.";
    QTest::newRow("1e200, ticked and cleared")
        << true << 1 << "1e200" << 0 << 2 << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("-2e12, ticked, plain letters")
        << false << 1 << "-2e12" << 0 << 1 << "Koordinata tocke -2e12 je prevelika.";
    QTest::newRow("the fixed station 1e200, ticked")
        << true << 0 << "1e200" << 0 << 1 << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("the fixed station 1e200, ticked and cleared")
        << true << 0 << "1e200" << 0 << 2 << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("1e200 typed in relative display, cleared")
        << true << 1 << "1e200" << 1 << 1 << "Koordinata točke 1e200 je prevelika.";
    QTest::newRow("east box 1e200, ticked and cleared")
        << true << -1 << "1e200" << 0 << 2 << "Koordinata fiksne točke 1e200 je prevelika.";
}

void EntryCommitCommandTest::theRelativeSwitchKeepsACoordinateBeyondTheBoundAsTyped() {
    QFETCH(bool, diacritics);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, ticked);
    QFETCH(int, clicks);
    QFETCH(QString, message);
    Program p(diacritics);
    Vnostock* v = p.OpenCoordinates();
    QVERIFY(v);
    const std::vector<std::string> before = ShotTexts(p.object());
    QVERIFY(v->points.RowCount() >= 2);
    // The fixed station's row of the points grid, and another point's.
    int fixedRow = -1;
    for (int r = 0; r < v->model2->rowCount(); ++r)
        if (v->model2->index(r, 0).data().toString() == v->fixt->text()) fixedRow = r;
    QVERIFY(fixedRow >= 0);
    const int otherRow = fixedRow == 0 ? 1 : 0;
    auto pointTexts = [&] {
        QStringList out;
        for (int r = 0; r < v->model2->rowCount(); ++r)
            for (int c = 1; c <= 3; ++c) out << v->model2->index(r, c).data().toString();
        return out;
    };
    QStringList expected = pointTexts();
    for (int i = 0; i < ticked; ++i) QTest::mouseClick(v->Check1, Qt::LeftButton);
    QCOMPARE(pointTexts(), expected);

    if (row < 0) {
        v->fixx->setFocus();
        QTest::mouseClick(v->fixx, Qt::LeftButton);
        v->fixx->selectAll();
        QTest::keyClicks(v->fixx, typed);
    } else {
        const int r = row == 0 ? fixedRow : otherRow;
        v->tabela2->setFocus();
        ClickCell(v->tabela2, v->model2->index(r, 1));
        QTest::keyClicks(v->tabela2, typed);
        expected[r * 3] = typed;
    }
    ClickCell(v->tabela2, v->model2->index(row == 0 ? otherRow : fixedRow, 2)); // another cell
    p.prompter.shown.clear();
    for (int i = 0; i < clicks; ++i) QTest::mouseClick(v->Check1, Qt::LeftButton);
    const bool fixedStation = row <= 0;
    QCOMPARE(v->Check1->isChecked(), (ticked + (fixedStation ? 0 : clicks)) % 2 == 1);
    if (fixedStation) {
        // One refusal per click.
        const std::string refusal =
            (diacritics ? std::string("Koordinata fiksne točke ") : std::string("Koordinata fiksne tocke ")) +
            typed.toStdString() + " je prevelika za prera" + (diacritics ? "č" : "c") +
            "un med absolutnimi in relativnimi koordinatami.";
        QCOMPARE(p.prompter.shown.size(), std::size_t(clicks));
        for (const auto& m : p.prompter.shown) QCOMPARE(m.text, refusal);
    }
    QCOMPARE(pointTexts(), expected);
    if (row < 0) QCOMPARE(v->fixx->text(), typed);

    p.prompter.shown.clear();
    v->zakljucivnos->trigger();
    QCOMPARE(p.prompter.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(p.LastMessage()), message);
    QVERIFY(p.ws.mail.vnostock.empty());
    QVERIFY(!p.object().unsaved());
    QVERIFY(ShotTexts(p.object()) == before);
    QCOMPARE(pointTexts(), expected);
}

QTEST_MAIN(EntryCommitCommandTest)
#include "entry_commit_command_test.moc"
