// The entry windows' edit box "Vnos:" and the names and notes that come in by a paste, driven by the
// user's clicks and keys through the windows as main() joins them, with the window system's clipboard.
// Leaving the box writes into its cell only what the user typed or pasted there: a note read from a file
// with quotes, "€", "@" and "é", and a fixed station named "Pé1", keep their text on every route out of
// the box when nothing was typed, and lose only the characters the keys cannot give that the user
// typed when something was. A hyphen a document sets (U+2010, U+2011, the figure dash U+2012) pasted
// into a name or a note is the "-" the keys type, the horizontal bar the em dash; an en or em dash
// pasted into a cell stays.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QMenuBar>
#include <QTableView>
#include <QtTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/project_format.h"
#include "correction/ui/korekcija_program.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/entry_window.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"
#include "support/grid_clicks.h"
#include "support/shown_messages.h"
#include "support/typed_keys.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

const char* const kNote = "kapnik — „velik“ 5€ @ [x] é";

// A survey as its project file holds it: the fixed station Pé1 at east 100, north 200, height 300;
// shot 1 from it to A-1 with the note, shot 2 from A-1 to B, shot 3 from B to Cé. `change` alters it
// before it is written.
std::string SurveyText(const std::function<void(SurveyObject&)>& change = {}) {
    SurveyObject o;
    o.objectid = "KAPNI";
    o.objectname = "Kapniki";
    o.fixt = "Pé1";
    o.fixx = "100", o.fixz = "200", o.fixy = "300";
    const char* rows[][5] = {{"Pé1", "A-1", "10", "0", "0"}, {"A-1", "B", "5", "90", "-10"}, {"B", "Cé", "4", "45", "0"}};
    o.SetShotCount(3);
    for (int r = 0; r < 3; ++r) {
        Shot& s = o.shot(r + 1);
        s.shotfrom = rows[r][0], s.shotto = rows[r][1], s.shotlength = rows[r][2];
        s.shotazimuth = rows[r][3], s.shotinclination = rows[r][4];
        s.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    }
    o.shot(1).shotnote = kNote;
    if (change) change(o);
    return files::WriteProjectText(o);
}

// The cells the tests edit: shot 1's note and its from-station (the fixed station), shot 3's
// to-station, shot 2's note (empty) and from-station; the fixed-station box.
enum Cell : int { kNote1, kFrom1, kTo3, kNote2, kFrom3, kFixedStation };

int RowOf(Cell c) {
    return c == kNote1 || c == kFrom1 ? 1 : c == kNote2 ? 2 : 3;
}

int ColumnOf(Program& p, Cell c) {
    if (p.entry == Entry::kShots) {
        const auto& red = p.shots()->red;
        return red[c == kNote1 || c == kNote2 ? entry::kNote : c == kTo3 ? entry::kTo : entry::kFrom];
    }
    const auto& red = p.coordinates()->red;
    return red[c == kNote1 || c == kNote2 ? entry::kCNote : c == kTo3 ? entry::kCTo : entry::kCFrom];
}

EntryWindowBase* Window(Program& p) {
    return static_cast<EntryWindowBase*>(p.window);
}

QModelIndex IndexOf(Program& p, Cell c) {
    return Window(p)->tabela->model()->index(RowOf(c) - 1, ColumnOf(p, c));
}

// A cell of shot 2 no test edits: its length (F4), its left (F5).
QModelIndex Elsewhere(Program& p) {
    const int col = p.entry == Entry::kShots ? p.shots()->red[entry::kLength] : p.coordinates()->red[entry::kCLeft1];
    return Window(p)->tabela->model()->index(1, col);
}

// The grid's text of a cell, as the window holds it.
std::string CellText(Program& p, Cell c) {
    return p.entry == Entry::kShots ? p.shots()->grid.CellText(RowOf(c), ColumnOf(p, c))
                                    : p.coordinates()->connections.CellText(RowOf(c), ColumnOf(p, c));
}

void ClickBox(QLineEdit* box) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
}

// A menu command chosen as the user chooses it: the menu's title in the menu bar clicked, then the item
// in the menu that opens.
void ChooseFromMenu(QMainWindow* w, QMenu* menu, QAction* item) {
    QMenuBar* bar = w->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
    Settle();
}

// "Potrdi" chosen from the menu "Objekt".
void Confirm(Program& p) {
    ChooseFromMenu(Window(p), Window(p)->mnuobjekt, Window(p)->zakljucivnos);
}

// The window's "Shrani".
void Save(Program& p) {
    QAction* save = p.entry == Entry::kShots ? p.shots()->mnusave : p.coordinates()->mnushrani;
    ChooseFromMenu(Window(p), Window(p)->mnuobjekt, save);
}

// `text` put on the window system's clipboard, whence the program pastes.
void Copied(Program& p, QtClipboard& system, const QString& text) {
    p.ws.clipboard = &system;
    QGuiApplication::clipboard()->setText(text);
}

// The caret of the focused box where a user puts it by keys: at the end, or after `after` characters.
void CaretAfter(QLineEdit* box, int after) {
    QTest::keyClick(box, Qt::Key_Home);
    for (int k = 0; k < after; ++k) QTest::keyClick(box, Qt::Key_Right);
}

const std::string kPath = "KAPNI";

// An item of the box's own context menu, as the user chooses it: the right button on the box (through
// the window, which makes Qt's context-menu event of it), then a click on the item of the menu that
// opens, named by its caption ("Paste", "Delete", "Undo", "Select All").
void ChooseFromBoxMenu(QLineEdit* box, const char* item) {
    QWindow* window = box->window()->windowHandle();
    QVERIFY(window);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, box->mapTo(box->window(), box->rect().center()));
    QPointer<QMenu> menu;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == QLatin1String(item)) action = a;
    if (!action) menu->close();
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu || !menu->isVisible());
    Settle();
}

// `text` dragged from elsewhere and dropped on the middle of `box`.
void DropOn(QLineEdit* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&enter);
    qApp->notify(box, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    qApp->notify(box, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&drop);
    qApp->notify(box, &drop);
    QVERIFY(drop.isAccepted());
    Settle();
}

// The edit box edited by the mouse alone.
enum Gesture : int { kMenuPaste, kMenuPasteOverName, kMenuDelete, kMenuUndo, kMiddlePaste, kDrop };

// The routes out of a box typed into, before "Potrdi".
enum Leaving : int { kByAnotherCell, kByConfirm, kByToolbarConfirm, kByAnotherWindow, kByNameBox, kByClose };

// The routes out of the edit box.
enum Out : int { kAnotherCell, kAnotherBox, kConfirmed, kMenuCommand, kAnotherWindow };

} // namespace

class EditBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void aCellNothingWasTypedIntoKeepsItsText_data();
    void aCellNothingWasTypedIntoKeepsItsText();
    void theShotWindowOpenedInTheBoxKeepsTheFixedStation();
    void whatIsTypedIntoTheBoxLosesOnlyItsRefusedCharacters_data();
    void whatIsTypedIntoTheBoxLosesOnlyItsRefusedCharacters();
    void aHyphenPastedIsTheDashTheKeysType_data();
    void aHyphenPastedIsTheDashTheKeysType();
    void aHyphenPastedIntoTheGridIsFiledWhicheverClipboardGivesIt_data();
    void aHyphenPastedIntoTheGridIsFiledWhicheverClipboardGivesIt();
    void theBoxEditedByTheMouseIsEditedAsByKeys_data();
    void theBoxEditedByTheMouseIsEditedAsByKeys();
    void leavingTheBoxByAnyRouteLeavesItsCell_data();
    void leavingTheBoxByAnyRouteLeavesItsCell();
};

// A cell read from a file, clicked, then the edit box clicked (its text read), then the box left by
// another cell, another box, "Potrdi", a menu command or another window; "Potrdi": the object is the
// one opened, as the project file stores it, and so is the file "Shrani" writes; nothing is said.
void EditBoxTest::aCellNothingWasTypedIntoKeepsItsText_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("out");
    const char* outs[] = {"another cell", "another box", "Potrdi", "a menu command", "another window"};
    const char* cells[] = {"shot 1's note", "the fixed station Pé1 as shot 1's from-station", "shot 3's to-station Cé"};
    for (const Entry e : {Entry::kShots, Entry::kCoordinates})
        for (const Cell c : {kNote1, kFrom1, kTo3})
            for (int o = kAnotherCell; o <= kAnotherWindow; ++o)
                QTest::addRow("%s, %s, left by %s", e == Entry::kShots ? "F4" : "F5", cells[c], outs[o])
                    << int(e) << int(c) << o;
}

void EditBoxTest::aCellNothingWasTypedIntoKeepsItsText() {
    QFETCH(int, entry);
    QFETCH(int, cell);
    QFETCH(int, out);
    Program p(SurveyText(), kPath.c_str());
    const QStringList opened = WholeUnmarked(p.object());
    QCOMPARE(p.object().shot(1).shotnote, std::string(kNote));
    p.Use(Entry(entry));
    QVERIFY(UserActivates(p.window));
    EntryWindowBase* w = Window(p);
    const std::string held = CellText(p, Cell(cell));
    ClickCell(w->tabela, IndexOf(p, Cell(cell)));
    ClickBox(w->pisi);
    QCOMPARE(QApplication::focusWidget(), w->pisi);
    QCOMPARE(S(w->pisi->text()), held);
    switch (out) {
    case kAnotherCell:
        ClickCell(w->tabela, Elsewhere(p));
        break;
    case kAnotherBox:
        ClickBox(w->ime);
        QCOMPARE(QApplication::focusWidget(), w->ime);
        break;
    case kConfirmed:
        break;
    case kMenuCommand:
        ChooseFromMenu(w, w->mnuuredi, w->mnucopy);
        break;
    case kAnotherWindow:
        QVERIFY(UserActivates(p.main));
        QVERIFY(UserActivates(p.window));
        break;
    }
    QCOMPARE(CellText(p, Cell(cell)), held);
    p.prompter.shown.clear();
    Confirm(p);
    QCOMPARE(Messages(p.prompter), std::vector<std::string>());
    QCOMPARE(WholeUnmarked(p.object()), opened);
    QCOMPARE(CellText(p, Cell(cell)), held);
    Save(p);
    QCOMPARE(Messages(p.prompter), std::vector<std::string>());
    QVERIFY(!p.object().unsaved());
    p.SaveCloseAndOpenAgain(ObjectPath(p, kPath.c_str()));
    QCOMPARE(WholeUnmarked(p.object()), opened);
}

// F4 opened on a survey whose fixed station, shot 1's from-station, is "Pé1": the focus is in the edit
// box, which shows that name; one click on another cell, "Potrdi": nothing is said and the survey keeps
// its fixed station and every shot.
void EditBoxTest::theShotWindowOpenedInTheBoxKeepsTheFixedStation() {
    Program p(SurveyText(), kPath.c_str());
    const QStringList opened = WholeUnmarked(p.object());
    p.Use(Entry::kShots);
    QVERIFY(UserActivates(p.window));
    Vnos* v = p.shots();
    QCOMPARE(QApplication::focusWidget(), v->pisi);
    QCOMPARE(v->pisi->text(), QStringLiteral("Pé1"));
    ClickCell(v->tabela, Elsewhere(p));
    p.prompter.shown.clear();
    Confirm(p);
    QCOMPARE(Messages(p.prompter), std::vector<std::string>());
    QCOMPARE(p.object().fixt, std::string("Pé1"));
    QCOMPARE(WholeUnmarked(p.object()), opened);
}

// Keys typed, or the same text pasted, into the edit box of a cell read from a file (the note, after
// "kapnik"; the name Cé, at its end), the box left for another cell, "Potrdi": the cell holds its text
// with what the same keys typed into the edit box of an empty cell give, in the place typed, and the
// object is the one a file holding that text opens as; "Shrani" says nothing and writes it.
void EditBoxTest::whatIsTypedIntoTheBoxLosesOnlyItsRefusedCharacters_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("pasted");
    for (const Entry e : {Entry::kShots, Entry::kCoordinates})
        for (const Cell c : {kNote1, kTo3})
            for (const bool pasted : {false, true})
                QTest::addRow("%s, %s, %s", e == Entry::kShots ? "F4" : "F5", c == kNote1 ? "the note" : "the name Cé",
                              pasted ? "pasted" : "typed")
                    << int(e) << int(c) << pasted;
}

void EditBoxTest::whatIsTypedIntoTheBoxLosesOnlyItsRefusedCharacters() {
    QFETCH(int, entry);
    QFETCH(int, cell);
    QFETCH(bool, pasted);
    // Outside the keys' set: "@", "€", the Slovenian opening quote, "é"; inside: "X", "2", "-".
    const QString keys = QStringLiteral("X@€„2é-");
    // The keys typed or pasted into the edit box of `c`, the caret after `after` characters (the end
    // when -1); the box left for another cell, "Potrdi". The object committed.
    const auto edited = [&](Cell c, int after, bool paste) {
        QtClipboard system;
        Program p(SurveyText(), kPath.c_str());
        p.Use(Entry(entry));
        [&] { QVERIFY(UserActivates(p.window)); }();
        EntryWindowBase* w = Window(p);
        ClickCell(w->tabela, IndexOf(p, c));
        ClickBox(w->pisi);
        if (after >= 0)
            CaretAfter(w->pisi, after);
        else
            QTest::keyClick(w->pisi, Qt::Key_End);
        if (paste) {
            Copied(p, system, keys);
            QTest::keyClick(w->pisi, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeKeys(w->pisi, keys);
        }
        [&] { QCOMPARE(S(w->pisi->text()).find(S(keys)) != std::string::npos, true); }();
        ClickCell(w->tabela, Elsewhere(p));
        p.prompter.shown.clear();
        Confirm(p);
        [&] { QCOMPARE(Messages(p.prompter), std::vector<std::string>()); }();
        return p.object();
    };
    // What the keys give an empty cell's edit box: shot 2's note.
    const std::string fresh = edited(kNote2, -1, false).shot(2).shotnote;
    QVERIFY(!fresh.empty());
    QVERIFY(fresh != S(keys));
    const SurveyObject got = edited(Cell(cell), cell == kNote1 ? 6 : -1, pasted);
    const std::string expected = cell == kNote1 ? "kapnik" + fresh + std::string(kNote).substr(6) : "Cé" + fresh;
    QCOMPARE(cell == kNote1 ? got.shot(1).shotnote : got.shot(3).shotto, expected);
    const auto file = SurveyText([&](SurveyObject& o) {
        (cell == kNote1 ? o.shot(1).shotnote : o.shot(3).shotto) = expected;
    });
    QCOMPARE(WholeUnmarked(got), WholeUnmarked(Program(file, kPath.c_str()).object()));
}

// A name or a note pasted with a hyphen a document sets: into a cell ("Prilepi"), into the edit box,
// into the fixed-station box; the window left, "Shrani". The object is the one the same keys typed
// with "-" give (the name A-1 names the station the survey holds), nothing is said, and the survey
// opened again is that object. The horizontal bar is the em dash; an en or em dash pasted into a cell
// or the fixed-station box stays as it is, and the object is the one a file holding the text opens as.
void EditBoxTest::aHyphenPastedIsTheDashTheKeysType_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("route"); // 0 a cell, 1 the edit box, 2 the fixed-station box
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");  // the same text by keys; empty: compared with a file instead
    QTest::addColumn<QString>("stored"); // the text the object then holds
    const char* routes[] = {"a cell", "the edit box", "the fixed-station box"};
    for (const Entry e : {Entry::kShots, Entry::kCoordinates}) {
        const char* window = e == Entry::kShots ? "F4" : "F5";
        for (const char16_t dash : {u'\u2010', u'\u2011', u'\u2012'}) {
            const QString d{QChar(dash)}, h = QStringLiteral("-");
            for (int route = 0; route < 3; ++route) {
                if (route < 2)
                    QTest::addRow("%s, U+%04X in a note, %s", window, unsigned(dash), routes[route])
                        << int(e) << route << int(kNote2) << QStringLiteral("kapnik ") + d + QStringLiteral(" velik")
                        << QStringLiteral("kapnik - velik") << QStringLiteral("kapnik - velik");
                QTest::addRow("%s, U+%04X in a name, %s", window, unsigned(dash), routes[route])
                    << int(e) << route << int(route == 2 ? kFixedStation : kFrom3) << QStringLiteral("A") + d + QStringLiteral("1")
                    << QStringLiteral("A") + h + QStringLiteral("1") << QStringLiteral("A-1");
            }
        }
        QTest::addRow("%s, the horizontal bar in a note, a cell", window)
            << int(e) << 0 << int(kNote2) << QStringLiteral("kapnik \u2015 velik") << QString()
            << QStringLiteral("kapnik \u2014 velik");
        for (const char16_t dash : {u'\u2013', u'\u2014'}) {
            const QString d{QChar(dash)};
            QTest::addRow("%s, U+%04X in a note, a cell", window, unsigned(dash))
                << int(e) << 0 << int(kNote2) << QStringLiteral("kapnik ") + d + QStringLiteral(" velik") << QString()
                << QStringLiteral("kapnik ") + d + QStringLiteral(" velik");
            QTest::addRow("%s, U+%04X in a name, a cell", window, unsigned(dash))
                << int(e) << 0 << int(kTo3) << QStringLiteral("C") + d + QStringLiteral("2") << QString()
                << QStringLiteral("C") + d + QStringLiteral("2");
            QTest::addRow("%s, U+%04X in a name, the fixed-station box", window, unsigned(dash))
                << int(e) << 2 << int(kFixedStation) << QStringLiteral("P") + d + QStringLiteral("1") << QString()
                << QStringLiteral("P") + d + QStringLiteral("1");
        }
    }
}

void EditBoxTest::aHyphenPastedIsTheDashTheKeysType() {
    QFETCH(int, entry);
    QFETCH(int, route);
    QFETCH(int, cell);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // An en or em dash pasted into the fixed-station box names the station shot 3 ends at.
    const bool compareWithFile = typed.isEmpty();
    const std::string survey = SurveyText([&](SurveyObject& o) {
        if (cell == kFixedStation && compareWithFile) o.shot(3).shotto = stored.toStdString();
    });
    // The text pasted (or typed) by the route, the window's "Shrani"; the object saved and opened again.
    const auto made = [&](const QString& text, bool paste, std::string& held) {
        QtClipboard system;
        Program p(survey, kPath.c_str());
        p.Use(Entry(entry));
        [&] { QVERIFY(UserActivates(p.window)); }();
        EntryWindowBase* w = Window(p);
        if (paste) Copied(p, system, text);
        if (route == 2) {
            ClickBox(w->fixt);
            QTest::keyClick(w->fixt, Qt::Key_A, Qt::ControlModifier);
            if (paste)
                QTest::keyClick(w->fixt, Qt::Key_V, Qt::ControlModifier);
            else
                TypeKeys(w->fixt, text);
            ClickCell(w->tabela, Elsewhere(p));
        } else {
            ClickCell(w->tabela, IndexOf(p, Cell(cell)));
            QLineEdit* into = nullptr;
            if (route == 1) {
                ClickBox(w->pisi);
                QTest::keyClick(w->pisi, Qt::Key_A, Qt::ControlModifier);
                into = w->pisi;
            }
            if (paste)
                ChooseFromMenu(w, w->mnuuredi, w->mnupaste);
            else
                TypeKeys(into ? static_cast<QWidget*>(into) : w->tabela, text);
            ClickCell(w->tabela, Elsewhere(p));
        }
        held = cell == kFixedStation ? S(w->fixt->text()) : CellText(p, Cell(cell));
        p.prompter.shown.clear();
        Save(p);
        [&] { QCOMPARE(Messages(p.prompter), std::vector<std::string>()); }();
        [&] { QVERIFY(!p.object().unsaved()); }();
        p.SaveCloseAndOpenAgain(ObjectPath(p, kPath.c_str()));
        return WholeUnmarked(p.object());
    };
    std::string held;
    const QStringList fromPaste = made(pasted, true, held);
    QCOMPARE(QString::fromStdString(held), stored);
    if (!compareWithFile) {
        std::string byKeys;
        QCOMPARE(fromPaste, made(typed, false, byKeys));
        QCOMPARE(byKeys, held);
        return;
    }
    const std::string file = SurveyText([&](SurveyObject& o) {
        const std::string t = stored.toStdString();
        if (cell == kNote2) o.shot(2).shotnote = t;
        if (cell == kTo3) o.shot(3).shotto = t;
        if (cell == kFixedStation) o.shot(3).shotto = o.fixt = t;
    });
    QCOMPARE(fromPaste, WholeUnmarked(Program(file, kPath.c_str()).object()));
}

// "Prilepi" of a note holding a hyphen a document sets (U+2010, U+2011, the figure dash) or the
// horizontal bar, into shot 2's note cell or as shot 2's whole row (its other cells as they stand),
// from the window system's clipboard or from one that hands the text as it was put there; "Shrani".
// Nothing is said, and the survey opened again is the one the same note typed by keys gives ("-" for
// the hyphens, the em dash for the bar).
void EditBoxTest::aHyphenPastedIntoTheGridIsFiledWhicheverClipboardGivesIt_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("wholeRow");
    QTest::addColumn<bool>("systemClipboard");
    QTest::addColumn<QString>("dash");
    QTest::addColumn<QString>("typed");
    for (const Entry e : {Entry::kShots, Entry::kCoordinates})
        for (const char16_t dash : {u'\u2010', u'\u2011', u'\u2012', u'\u2015'})
            for (const bool row : {false, true})
                for (const bool system : {false, true})
                    QTest::addRow("%s, U+%04X, %s, %s", e == Entry::kShots ? "F4" : "F5", unsigned(dash),
                                  row ? "a whole row" : "a note cell", system ? "the system's clipboard" : "a plain clipboard")
                        << int(e) << row << system << QString(QChar(dash))
                        << (dash == u'\u2015' ? QStringLiteral("\u2014") : QStringLiteral("-"));
}

void EditBoxTest::aHyphenPastedIntoTheGridIsFiledWhicheverClipboardGivesIt() {
    QFETCH(int, entry);
    QFETCH(bool, wholeRow);
    QFETCH(bool, systemClipboard);
    QFETCH(QString, dash);
    QFETCH(QString, typed);
    const auto note = [](const QString& d) { return QStringLiteral("kapnik ") + d + QStringLiteral(" velik"); };
    // The note pasted (or typed by keys), the window's "Shrani"; the object saved and opened again.
    const auto made = [&](bool paste) {
        QtClipboard system;
        MemoryClipboard plain;
        Program p(SurveyText(), kPath.c_str());
        p.Use(Entry(entry));
        [&] { QVERIFY(UserActivates(p.window)); }();
        EntryWindowBase* w = Window(p);
        if (!paste) {
            // By keys.
            ClickCell(w->tabela, IndexOf(p, kNote2));
            TypeKeys(w->tabela, note(typed));
        } else {
            QString text = note(dash);
            if (wholeRow) {
                QStringList cells;
                const int note2 = ColumnOf(p, kNote2);
                for (int c = 1; c < w->tabela->model()->columnCount(); ++c)
                    cells << (c == note2 ? text
                                         : QString::fromStdString(p.entry == Entry::kShots
                                                                      ? p.shots()->grid.CellText(2, c)
                                                                      : p.coordinates()->connections.CellText(2, c)));
                text = cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
            }
            if (systemClipboard) {
                Copied(p, system, text);
            } else {
                p.ws.clipboard = &plain;
                plain.SetText(text.toStdString());
            }
            ClickCell(w->tabela, wholeRow ? w->tabela->model()->index(1, 1) : IndexOf(p, kNote2));
            ChooseFromMenu(w, w->mnuuredi, w->mnupaste);
        }
        ClickCell(w->tabela, Elsewhere(p));
        [&] { QCOMPARE(CellText(p, kNote2), note(typed).toStdString()); }();
        p.prompter.shown.clear();
        Save(p);
        [&] { QCOMPARE(Messages(p.prompter), std::vector<std::string>()); }();
        [&] { QVERIFY(!p.object().unsaved()); }();
        p.SaveCloseAndOpenAgain(ObjectPath(p, kPath.c_str()));
        return WholeUnmarked(p.object());
    };
    // The keys type "-" for every dash: the em dash the bar is filed as is compared with a file holding it.
    const QStringList expected = typed == QStringLiteral("-") ? made(false)
                                                              : WholeUnmarked(Program(SurveyText([&](SurveyObject& o) {
                                                                                  o.shot(2).shotnote = note(typed).toStdString();
                                                                              }),
                                                                                      kPath.c_str())
                                                                                  .object());
    QCOMPARE(made(true), expected);
}

// The edit box of a cell edited by the mouse alone: its context menu's "Paste" (into shot 2's empty
// note; over shot 3's to-station Cé, selected by the menu's "Select All", the new name Dx), its
// "Delete" (shot 1's note selected by "Select All"), its "Undo" (a second paste taken back), a
// middle-click paste of the X selection, a drop of a text dragged from elsewhere (the focus in the
// grid before). Then the window is asked to close: it asks "Spremembe niso shranjene", and stays when
// the user cancels; "Potrdi" from the menu, the focus still in the box. Nothing is said, and the object
// is the one the same text typed by keys into the box gives (the box left for another cell, "Potrdi"),
// as the project file stores it; "Shrani" says nothing and writes it.
void EditBoxTest::theBoxEditedByTheMouseIsEditedAsByKeys_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("gesture");
    const char* gestures[] = {"its menu's Paste",  "its menu's Paste over a name", "its menu's Delete",
                              "its menu's Undo", "a middle-click paste",         "a drop"};
    for (const Entry e : {Entry::kShots, Entry::kCoordinates})
        for (int g = kMenuPaste; g <= kDrop; ++g)
            QTest::addRow("%s, %s", e == Entry::kShots ? "F4" : "F5", gestures[g]) << int(e) << g;
}

void EditBoxTest::theBoxEditedByTheMouseIsEditedAsByKeys() {
    QFETCH(int, entry);
    QFETCH(int, gesture);
    if (gesture == kMiddlePaste && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("the window system has no selection to paste (the test runs again on an X server)");
    const Cell cell = gesture == kMenuPasteOverName ? kTo3 : gesture == kMenuDelete ? kNote1 : kNote2;
    const QString text = gesture == kMenuPasteOverName ? QStringLiteral("Dx")
                         : gesture == kMenuDelete      ? QString()
                                                       : QStringLiteral("kapnik 5");
    // The same text typed by keys into the box, over what it held.
    const auto byKeys = [&] {
        Program p(SurveyText(), kPath.c_str());
        p.Use(Entry(entry));
        [&] { QVERIFY(UserActivates(p.window)); }();
        EntryWindowBase* w = Window(p);
        ClickCell(w->tabela, IndexOf(p, cell));
        ClickBox(w->pisi);
        QTest::keyClick(w->pisi, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->pisi, Qt::Key_Delete);
        TypeKeys(w->pisi, text);
        ClickCell(w->tabela, Elsewhere(p));
        p.prompter.shown.clear();
        Confirm(p);
        [&] { QCOMPARE(Messages(p.prompter), std::vector<std::string>()); }();
        return WholeUnmarked(p.object());
    };
    const QStringList typed = byKeys();

    QtClipboard system;
    Program p(SurveyText(), kPath.c_str());
    const QStringList opened = WholeUnmarked(p.object());
    p.Use(Entry(entry));
    QVERIFY(UserActivates(p.window));
    EntryWindowBase* w = Window(p);
    ClickCell(w->tabela, IndexOf(p, cell));
    QVERIFY(w->zakljucivnosTag.empty());
    switch (gesture) {
    case kMenuPaste:
        ClickBox(w->pisi);
        Copied(p, system, text);
        ChooseFromBoxMenu(w->pisi, "Paste");
        break;
    case kMenuPasteOverName:
        ClickBox(w->pisi);
        Copied(p, system, text);
        ChooseFromBoxMenu(w->pisi, "Select All");
        ChooseFromBoxMenu(w->pisi, "Paste");
        break;
    case kMenuDelete:
        ClickBox(w->pisi);
        ChooseFromBoxMenu(w->pisi, "Select All");
        ChooseFromBoxMenu(w->pisi, "Delete");
        break;
    case kMenuUndo:
        ClickBox(w->pisi);
        Copied(p, system, text);
        ChooseFromBoxMenu(w->pisi, "Paste");
        Copied(p, system, QStringLiteral(" 12"));
        ChooseFromBoxMenu(w->pisi, "Paste");
        QCOMPARE(w->pisi->text(), text + QStringLiteral(" 12"));
        ChooseFromBoxMenu(w->pisi, "Undo");
        break;
    case kMiddlePaste:
        p.ws.clipboard = &system;
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(w->pisi, Qt::MiddleButton, Qt::NoModifier, w->pisi->rect().center());
        Settle();
        break;
    case kDrop:
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->tabela));
        DropOn(w->pisi, text);
        break;
    }
    QCOMPARE(w->pisi->text(), text);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->pisi));
    // Closing asks; the user stays.
    p.prompter.shown.clear();
    p.prompter.answers.push_back(kAnswerCancel);
    QVERIFY(!w->close());
    QCOMPARE(Messages(p.prompter), std::vector<std::string>{"Spremembe niso shranjene.\r\n\r\nVseeno zaprem?"});
    QVERIFY(w->isVisible());
    QVERIFY(UserActivates(w));
    p.prompter.shown.clear();
    Confirm(p);
    QCOMPARE(Messages(p.prompter), std::vector<std::string>());
    QVERIFY(WholeUnmarked(p.object()) != opened);
    QCOMPARE(WholeUnmarked(p.object()), typed);
    Save(p);
    QCOMPARE(Messages(p.prompter), std::vector<std::string>());
    p.SaveCloseAndOpenAgain(ObjectPath(p, kPath.c_str()));
    QCOMPARE(WholeUnmarked(p.object()), typed);
}

// Shot 3's to-station Cé in the edit box: all selected, "Dx" typed (a name the survey has not), then
// the box left by "Potrdi" from the menu or the toolbar, by another window (and back), by the name box
// "Ime", or by a close request the user cancels; "Potrdi". Nothing is said, and the object is the one
// clicking another cell before "Potrdi" gives, as the project file stores it.
void EditBoxTest::leavingTheBoxByAnyRouteLeavesItsCell_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("leaving");
    const char* routes[] = {"another cell", "Potrdi", "the toolbar's Potrdi", "another window", "the name box",
                            "a close request"};
    for (const Entry e : {Entry::kShots, Entry::kCoordinates})
        for (int l = kByAnotherCell; l <= kByClose; ++l)
            QTest::addRow("%s, left by %s", e == Entry::kShots ? "F4" : "F5", routes[l]) << int(e) << l;
}

void EditBoxTest::leavingTheBoxByAnyRouteLeavesItsCell() {
    QFETCH(int, entry);
    QFETCH(int, leaving);
    const auto committed = [&](int route) {
        Program p(SurveyText(), kPath.c_str());
        p.Use(Entry(entry));
        [&] { QVERIFY(UserActivates(p.window)); }();
        EntryWindowBase* w = Window(p);
        ClickCell(w->tabela, IndexOf(p, kTo3));
        ClickBox(w->pisi);
        QTest::keyClick(w->pisi, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(w->pisi, QStringLiteral("Dx"));
        [&] { QCOMPARE(CellText(p, kTo3), std::string("Dx")); }();
        p.prompter.shown.clear();
        switch (route) {
        case kByAnotherCell:
            ClickCell(w->tabela, Elsewhere(p));
            break;
        case kByConfirm:
        case kByToolbarConfirm:
            break;
        case kByAnotherWindow:
            [&] { QVERIFY(UserActivates(p.main)); }();
            [&] { QVERIFY(UserActivates(p.window)); }();
            break;
        case kByNameBox:
            ClickBox(w->ime);
            break;
        case kByClose:
            p.prompter.answers.push_back(kAnswerCancel);
            [&] { QVERIFY(!w->close()); }();
            [&] { QVERIFY(UserActivates(p.window)); }();
            p.prompter.shown.clear();
            break;
        }
        if (route == kByToolbarConfirm) {
            QAction* ok = w->ToolbarButton(QStringLiteral("gok"));
            QWidget* button = w->Toolbar1->widgetForAction(ok);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            Settle();
        } else {
            Confirm(p);
        }
        [&] { QCOMPARE(Messages(p.prompter), std::vector<std::string>()); }();
        [&] { QCOMPARE(p.object().shot(3).shotto, std::string("Dx")); }();
        return WholeUnmarked(p.object());
    };
    const QStringList clickedElsewhere = committed(kByAnotherCell);
    QCOMPARE(committed(leaving), clickedElsewhere);
}

QTEST_MAIN(EditBoxTest)
#include "edit_box_test.moc"
