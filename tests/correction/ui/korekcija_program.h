// The program as main() joins its windows, driven by the user's gestures in the correction tests: the
// shot entry (F4) and the coordinate window (F5) with their cells, rows, points, variants and pastes,
// the correction window with its corrections (stations picked in its point picker, its dialogs), Undo,
// Redo, OK and "Ne", Space in the plan, the profile and the extended profile, the extended profile's
// flips, and the main window's name and fixed-station boxes. `Whole` is the object as the user's input
// leaves it.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QWidget>
#include <QtTest>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "correction/ui/dis.h"
#include "correction/ui/korek.h"
#include "correction/ui/korekcija.h"
#include "correction/ui/kortocka.h"
#include "correction_program.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/typed_keys.h"
#include "support/window_system.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"

namespace vl::testing {

// A line of four shots: A-B north, B-C east, C-D south, D-E 5 m west, so that E lies 5 m east of A.
inline constexpr ShotRow kLineRows[] = {{"A", "B", "10", "0", "0"},
                                        {"B", "C", "10", "90", "0"},
                                        {"C", "D", "10", "180", "0"},
                                        {"D", "E", "5", "270", "0"}};
// A loop B-C-D-B whose last shot misses B, so that B has two places (variants), and a tail C-E.
inline constexpr ShotRow kLoopRows[] = {{"A", "B", "10", "0", "0"},
                                        {"B", "C", "10", "90", "0"},
                                        {"C", "D", "10", "180", "0"},
                                        {"D", "B", "10.2", "271", "2"},
                                        {"C", "E", "5", "135", "-10"}};

// Where the user commits their edit.
enum class Entry { kShots, kCoordinates };
// The survey: the line of shots, the sample (a loop with a misclosure moved to V4), the loop.
enum class Survey { kLine, kSample, kLoop, kFixedLoop };
// A loop A-B-C-D-A whose last shot misses A, its fixed station, and a tail D-E.
inline constexpr ShotRow kFixedLoopRows[] = {{"A", "B", "10", "0", "0"},
                                             {"B", "C", "10", "90", "0"},
                                             {"C", "D", "10", "180", "0"},
                                             {"D", "A", "10.2", "271", "2"},
                                             {"D", "E", "5", "135", "-10"}};
// What the user edits before the commit.
enum class Edit {
    kValue,       // F4: shot 2's length 12.5; F5: V3's north 12.5
    kRowInserted, // F4: a row inserted above shot 2, then shot 2's length 12.5
    kRowRemoved,  // F4: the sample's shot 8 (S1-S2) removed, then shot 2's length 12.5
    kValueAfter,  // F4: shot 2's length 12.5 typed after the correction, not before it;
                  // F5: opened after the correction, the point's north 12.5
};
// How the corrections are taken back.
enum class Ending {
    kUndo,
    kUndoRedo,
    kDiscard,
    kUndoDiscard,
    kNoStep, // no correction made: the window closed (discarding without a question) after the commit
};

// The object as the user's input leaves it: the project file's text, every shot's computed ends to
// the last bit, and the unsaved mark.
inline QStringList Whole(const SurveyObject& o) {
    QStringList lines =
        QString::fromLatin1(QByteArray::fromStdString(ProjectText(o))).split(QStringLiteral("\r\n"));
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        QString ends = QStringLiteral("ends %1:").arg(k);
        for (double v : {s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2}) {
            char b[32];
            const auto r = std::to_chars(b, b + sizeof b, v);
            ends += QLatin1Char(' ') + QString::fromLatin1(b, static_cast<int>(r.ptr - b));
        }
        lines << ends;
    }
    lines << (o.unsaved() ? QStringLiteral("unsaved") : QStringLiteral("saved"));
    return lines;
}

// The object less its saved or unsaved mark (any commit sets it).
inline QStringList WholeUnmarked(const SurveyObject& o) {
    QStringList whole = Whole(o);
    whole.removeLast();
    return whole;
}

// The object of an F4 edit: the line of shots, or the sample (its shot 8, S1-S2, is a dead end:
// taking it out leaves every station connected).
inline Survey SurveyOf(Entry entry, Edit edit) {
    return entry == Entry::kCoordinates || edit == Edit::kRowRemoved ? Survey::kSample : Survey::kLine;
}

// The point whose north the user types in the coordinate window: on the sample V3 (three shots meet
// it), on the loop B (where the loop misses it, so that it has two places).
inline const char* TypedPointOf(Survey survey) {
    return survey == Survey::kLoop ? "B" : "V3";
}

// A survey as its project file holds it: the object's code and name, the fixed station with its three
// coordinates, and each shot's stations and measured texts.
struct SurveyFile {
    std::string id, name, fixt, fixx, fixy, fixz;
    std::vector<std::array<std::string, 5>> shots; // from, to, length, azimuth, inclination
};

// The survey a file holding the object's data would give: its code, name, fixed station and shots.
inline SurveyFile SurveyFileOf(const SurveyObject& o) {
    SurveyFile s{o.objectid, o.objectname, o.fixt, o.fixx, o.fixy, o.fixz, {}};
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& sh = o.shot(k);
        s.shots.push_back({sh.shotfrom, sh.shotto, sh.shotlength, sh.shotazimuth, sh.shotinclination});
    }
    return s;
}

// Writes the project file of `s` into the test's folder and opens it through the open dialog: a
// saved object.
inline void OpenSurveyFile(ProgramWindows& pw, const SurveyFile& s) {
    SurveyObject o;
    o.objectid = s.id;
    o.objectname = s.name;
    o.fixt = s.fixt;
    o.fixx = s.fixx, o.fixy = s.fixy, o.fixz = s.fixz;
    o.SetShotCount(static_cast<int>(s.shots.size()));
    for (std::size_t r = 0; r < s.shots.size(); ++r) {
        Shot& shot = o.shot(static_cast<int>(r + 1));
        shot.shotfrom = s.shots[r][0], shot.shotto = s.shots[r][1], shot.shotlength = s.shots[r][2];
        shot.shotazimuth = s.shots[r][3], shot.shotinclination = s.shots[r][4];
        shot.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    }
    const std::string path = ObjectPath(pw, s.id.c_str());
    std::ofstream(path, std::ios::binary) << files::WriteProjectText(o);
    OpenObjectFile(pw, path);
}

// Clicks the row of the object with the code `id` in the main window: it becomes current.
inline void ClickRow(ProgramWindows& pw, const std::string& id) {
    QVERIFY(UserActivates(pw.main));
    const int row = pw.ws.store.FindObjectById(id);
    QVERIFY(row > 0);
    QTest::mouseClick(pw.main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
    Settle();
    QCOMPARE(pw.ws.store.currentobject, row);
}

struct Program : ProgramWindows {
    Entry entry;
    Survey survey;
    bool sample;               // a survey corrected by turning its azimuths
    QWidget* window = nullptr; // the entry window
    Korekcija* korekcija = nullptr;
    Tloris* plan = nullptr;

    Program(Entry e, Survey which) : entry(e), survey(which), sample(which != Survey::kLine) {
        if (survey == Survey::kSample)
            OpenSample();
        else if (survey == Survey::kLoop)
            OpenRowsObject(*this, "ZANKA", "Zanka", "100", kLoopRows);
        else if (survey == Survey::kFixedLoop)
            OpenRowsObject(*this, "KROGA", "Krog", "0", kFixedLoopRows);
        else
            OpenRowsObject(*this, "CRTAA", "Crta", "0", kLineRows);
    }
    Program(Entry e, Edit edit) : Program(e, SurveyOf(e, edit)) {}
    explicit Program(const SurveyFile& file) : entry(Entry::kShots), survey(Survey::kLoop), sample(true) {
        OpenSurveyFile(*this, file);
    }
    // A program opened afresh on a file `file`.kvx holding `projectText` (as Ctrl+S writes it).
    Program(const std::string& projectText, const char* file)
        : entry(Entry::kShots), survey(Survey::kLoop), sample(true) {
        const std::string path = ObjectPath(*this, file);
        std::ofstream(path, std::ios::binary) << projectText;
        OpenObjectFile(*this, path);
    }
    ~Program() { CloseCorrectionWindows(*this); }
    SurveyObject& object() { return ws.store.object(1); }

    void OpenEntry() {
        main->Item(entry == Entry::kShots ? "objvnos" : "mnutocke")->trigger();
        window = main->Window(entry == Entry::kShots ? "vnos" : "vnostock");
        QVERIFY(window);
        QVERIFY(UserActivates(window));
    }
    Vnos* shots() const { return qobject_cast<Vnos*>(window); }
    Vnostock* coordinates() const { return qobject_cast<Vnostock*>(window); }

    // Clicks the shot entry's cell of `field` in row `row` and types `text`.
    void TypeShot(int row, int field, const QString& text) {
        QVERIFY(UserActivates(window));
        Vnos* v = shots();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[field]));
        if (!text.isEmpty()) TypeKeys(v->tabela, text);
    }
    void RowKey(int row, Qt::Key key) {
        TypeShot(row, entry::kFrom, {});
        QTest::keyClick(shots()->tabela, key, Qt::ControlModifier);
    }
    // Clicks the points grid's north cell of `point` and types `text`, then clicks the point's east
    // cell, as the user leaves the cell typed.
    void TypeNorthAndLeave(const char* point, const QString& text) {
        TypeNorth(point, text);
        Vnostock* v = coordinates();
        ClickCell(v->tabela2, v->model2->index(v->points.Find(point) - 1, 1));
    }
    // Clicks the points grid's north cell of `point` and types `text`.
    void TypeNorth(const char* point, const QString& text) {
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        const int row = v->points.Find(point);
        QVERIFY(row > 0);
        v->tabela2->setFocus();
        ClickCell(v->tabela2, v->model2->index(row - 1, 2));
        TypeKeys(v->tabela2, text);
    }

    // The user's edit: before the correction, or (kValueAfter) after it.
    void EditBefore(Edit edit) {
        if (entry == Entry::kCoordinates) {
            if (edit == Edit::kValueAfter) return;
            return TypeNorth(TypedPointOf(survey), QStringLiteral("12.5"));
        }
        switch (edit) {
        case Edit::kValue:
            return TypeShot(2, entry::kLength, QStringLiteral("12.5"));
        case Edit::kRowInserted:
            RowKey(2, Qt::Key_Insert);
            return TypeShot(3, entry::kLength, QStringLiteral("12.5"));
        case Edit::kRowRemoved:
            RowKey(8, Qt::Key_Delete);
            return TypeShot(2, entry::kLength, QStringLiteral("12.5"));
        case Edit::kValueAfter:
            return;
        }
    }
    void EditAfter(Edit edit) {
        if (edit != Edit::kValueAfter) return;
        if (entry == Entry::kShots) return TypeShot(2, entry::kLength, QStringLiteral("12.5"));
        // The coordinate window opened now, on the corrected object.
        if (!window) OpenEntry();
        TypeNorth(TypedPointOf(survey), QStringLiteral("12.5"));
    }

    // "Korekcija" in the main window and, when `step`, one correction: E moved onto A on the line of
    // shots, every azimuth of the sample turned by 10 degrees.
    void Correct(bool step, const char* degrees = "10") {
        QVERIFY(UserActivates(main));
        const std::string before = ProjectText(object());
        main->Item("objcorr")->trigger();
        korekcija = qobject_cast<Korekcija*>(main->Window("korekcija"));
        QVERIFY(korekcija);
        QVERIFY(UserActivates(korekcija));
        if (!step) return;
        if (!sample) {
            korekcija->view.tilt = -90; // seen from above, so that every station has a place of its own
            korekcija->RedrawCorrectionView();
            korekcija->Button("tbglava")->trigger();
            SelectAround(*korekcija, 1, 1, true, true); // A
            QCOMPARE(ws.correction.glavaw, 1);
            korekcija->Button("tbtocke")->trigger();
            SelectAround(*korekcija, 1, 4, false, true); // E
            korekcija->Item("mnudef00")->trigger();
        } else {
            prompter.inputs.push_back(std::string(degrees));
            korekcija->Item("ko1")->trigger();
        }
        Settle();
        QCOMPARE(QString::fromStdString(ws.correctionWindowTag), QStringLiteral("ok"));
        QVERIFY2(ProjectText(object()) != before, "the correction changed nothing");
    }

    // In the plan, with "Označi izbrano vizuro" on, the user moves the selection with Down until the
    // shot from>to is selected and presses Space: a misclosure move the plan posts to the main window.
    void PlanMoveOn(const char* from, const char* to) {
        if (!plan) {
            main->ShowWindow("tloris");
            plan = qobject_cast<Tloris*>(main->Window("tloris"));
            QVERIFY(plan);
            QVERIFY(UserActivates(plan));
            plan->Item("mnuizbor")->trigger();
            QVERIFY(plan->view.checks.izbor);
        }
        QVERIFY(UserActivates(plan));
        auto selected = [&] {
            const int k = plan->view.izbor;
            return k >= 1 && k <= object().shotcount() && object().shot(k).shotfrom == from &&
                   object().shot(k).shotto == to;
        };
        for (int press = 0; press < 2 * object().shotcount() && !selected(); ++press)
            QTest::keyClick(plan->surface(), Qt::Key_Down);
        QVERIFY2(selected(), "Down never selected the shot");
        const std::string before = object().ukrep;
        QTest::keyClick(plan->surface(), Qt::Key_Space);
        Settle();
        QVERIFY2(object().ukrep != before, "the plan moved no misclosure");
    }

    // F3, "Izberi vizuro" shot `shot`, F9, and a click on the main window, which leaves the extended
    // profile (and writes its flips into the shots).
    Iprofil* extended = nullptr;
    // F3, and shot `shot` chosen by "Izberi vizuro" (none chosen for 0).
    void OpenExtendedOn(int shot) {
        QVERIFY(UserActivates(main));
        main->Item("mnuiprofil")->trigger();
        extended = qobject_cast<Iprofil*>(main->Window("iprofil"));
        QVERIFY(extended);
        QVERIFY(UserActivates(extended));
        if (shot <= 0) return;
        prompter.inputs.push_back(std::to_string(shot));
        extended->Item("mnuskoci")->trigger();
        QCOMPARE(extended->model.izbor, shot);
    }
    void FlipInTheExtendedProfile(int shot) {
        OpenExtendedOn(shot);
        if (QTest::currentTestFailed()) return;
        QTest::keyClick(extended->centralWidget(), Qt::Key_F9);
        QVERIFY(UserActivates(main));
    }
    // F3 again: the way the extended profile draws every shot of the object.
    QList<double> Drawn() {
        QList<double> flips;
        if (!UserActivates(main)) return flips;
        main->Item("mnuiprofil")->trigger();
        auto* w = qobject_cast<Iprofil*>(main->Window("iprofil"));
        if (!w || !UserActivates(w)) return flips;
        const auto& p = w->model.object(1).preklop;
        flips = QList<double>(p.begin() + 1, p.end());
        UserActivates(main);
        return flips;
    }

    // The extended profile closed (when open) and opened again: how it draws every shot of the object
    // as loaded from the object. (While it stays open, a reload lets the limits "Preklopi po izbiri"
    // was given decide every shot the user has not flipped since, whenever the data change.)
    QList<double> DrawnAfresh() {
        CloseExtended();
        return Drawn();
    }
    // The extended profile closed, when it is open (its flips written into the shots as it goes).
    void CloseExtended() {
        if (QWidget* w = main->Window("iprofil"); w && w->isVisible()) {
            QVERIFY(UserActivates(w));
            w->close();
            Settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        extended = nullptr;
    }

    // The points grid as the user sees it (every point's name and shown coordinates), and the end
    // coordinates of every connection that the commit derives the shots from.
    QStringList Points() {
        QStringList rows;
        Vnostock* v = coordinates();
        for (int r = 1; r <= v->points.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c <= 3; ++c) cells << QString::fromStdString(v->points.CellText(r, c));
            rows << cells.join(QLatin1Char('|'));
        }
        for (int r = 1; r <= v->connections.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << QString::fromStdString(v->connections.End(r, c));
            rows << QStringLiteral("ends %1: ").arg(r) + cells.join(QLatin1Char(' '));
        }
        return rows;
    }

    // ---- gestures of the user's edits, each in the window it belongs to ----

    // The entry window `e` on the object: the other entry window, when open, is closed first (the
    // program edits an object in one entry window at a time); a window already open stays.
    void Use(Entry e) {
        if (window && entry != e) {
            QVERIFY(UserActivates(window));
            QWidget* w = window;
            window = nullptr;
            w->close();
            Settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        entry = e;
        if (!window || !main->Window(e == Entry::kShots ? "vnos" : "vnostock")) OpenEntry();
    }
    // F4: the cell of `field` in row `row` typed, then "Potrdi".
    void ShotCell(int row, int field, const QString& text) {
        Use(Entry::kShots);
        TypeShot(row, field, text);
    }
    // F5: a point's coordinate cell (1 east, 2 north, 3 height) typed and left.
    void PointCell(const char* point, int col, const QString& text) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        QVERIFY(v->points.Find(point) > 0);
        ClickPointCell(v, point, col);
        TypeKeys(v->tabela2, text);
        ClickPointCell(v, point, col == 1 ? 2 : 1);
    }
    // F4: `text` pasted into the cell of `field` in row `row` by "Prilepi", from the tests' memory
    // clipboard.
    void PasteShotCell(int row, int field, const std::string& text) {
        Use(Entry::kShots);
        QVERIFY(UserActivates(window));
        ws.clipboard = &clipboard;
        clipboard.SetText(text);
        Vnos* v = shots();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[field]));
        v->mnupaste->trigger();
        Settle();
    }
    // F5: `text` pasted into a point's coordinate cell (1 east, 2 north, 3 height) by "Prilepi", from
    // the tests' memory clipboard, and the cell left.
    void PastePointCell(const char* point, int col, const std::string& text) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        ws.clipboard = &clipboard;
        clipboard.SetText(text);
        Vnostock* v = coordinates();
        QVERIFY(v->points.Find(point) > 0);
        ClickPointCell(v, point, col);
        v->mnupaste->trigger();
        Settle();
        ClickPointCell(v, point, col == 1 ? 2 : 1);
    }
    // F5: a cell of variant `k` (1..) of `point` typed (col 1 east, 2 north, 3 height) and left.
    void VariantCell(const char* point, int k, int col, const QString& text) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        ClickPointCell(v, point, 1);
        QVERIFY(v->model3->rowCount() >= k);
        v->tabela3->setFocus();
        ClickCell(v->tabela3, v->model3->index(k - 1, col));
        TypeKeys(v->tabela3, text);
        ClickPointCell(v, point, 1);
    }
    // F5: the point's cell clicked and "Izberi varianto k" (k >= 1), or a mean (k 0: "Povpreči",
    // k -1: "Uteženo povpreči").
    void ChooseVariant(const char* point, int k) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        ClickPointCell(v, point, 1);
        if (k >= 1) {
            QVERIFY(v->dvar[static_cast<std::size_t>(k)]->isVisible());
            v->dvar[static_cast<std::size_t>(k)]->trigger();
        } else {
            (k == 0 ? v->mnudpovp : v->mnudutez)->trigger();
        }
    }
    // F5: a connection cell of `field` in row `row` clicked, `text` typed, and the cell left.
    void ConnectionCell(int row, int field, const QString& text) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[field]));
        TypeKeys(v->tabela, text);
        QTest::keyClick(v->tabela, Qt::Key_Right);
    }
    // F5: a row inserted above row `row` (its "Točka" cell clicked, Ctrl+Insert) naming `from` and `to`.
    void InsertConnection(int row, const char* from, const char* to) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[entry::kCFrom]));
        QTest::keyClick(v->tabela, Qt::Key_Insert, Qt::ControlModifier);
        ConnectionCell(row, entry::kCFrom, QString::fromLatin1(from));
        ConnectionCell(row, entry::kCTo, QString::fromLatin1(to));
    }
    // The extended profile (F3): shot `shot` chosen by "Izberi vizuro", the menu command `item` (a flip
    // command "mnuprekla0".."mnuprekla5", or "mnuos" answered with `answer`), then the main window.
    void ExtendedCommand(int shot, const char* item, const char* answer = nullptr) {
        OpenExtendedOn(shot);
        if (QTest::currentTestFailed()) return;
        if (answer) prompter.inputs.push_back(answer);
        extended->Item(item)->trigger();
        QVERIFY(UserActivates(main));
    }

    // ---- more gestures of the user's: pastes, the views' space bar, the main window's boxes ----

    MemoryClipboard clipboard;
    // F5: the connections grid's cell of `field` in row `row` clicked and `text` (cells apart by TAB,
    // rows by CR LF) pasted there by "Prilepi".
    void PasteConnections(int row, int field, const std::string& text) {
        Use(Entry::kCoordinates);
        QVERIFY(UserActivates(window));
        ws.clipboard = &clipboard;
        clipboard.SetText(text);
        Vnostock* v = coordinates();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[field]));
        v->mnupaste->trigger();
        Settle();
    }

    // The plan ("tloris") or the profile ("profil") with "Označi izbrano vizuro" on: Down until shot
    // `shot` is selected, then Space. A shot the keys never reach (one the views do not draw) gets no
    // Space; a shot without a misclosure the view moves is refused or left, as the view decides.
    Tloris* profile = nullptr;
    void ViewSpace(const char* name, int shot) {
        Tloris*& view = std::string(name) == "profil" ? profile : plan;
        if (!view || !main->Window(name)) {
            main->ShowWindow(name);
            view = qobject_cast<Tloris*>(main->Window(name));
            QVERIFY(view);
        }
        QVERIFY(UserActivates(view));
        if (!view->view.checks.izbor) view->Item("mnuizbor")->trigger();
        QVERIFY(view->view.checks.izbor);
        for (int press = 0; press < 2 * object().shotcount() + 2 && view->view.izbor != shot; ++press)
            QTest::keyClick(view->surface(), Qt::Key_Down);
        if (view->view.izbor != shot) return;
        QTest::keyClick(view->surface(), Qt::Key_Space);
        Settle();
    }

    // The extended profile (F3): shot `shot` chosen by "Izberi vizuro", Space, then the main window.
    void ExtendedSpace(int shot) {
        OpenExtendedOn(shot);
        if (QTest::currentTestFailed()) return;
        QTest::keyClick(extended->centralWidget(), Qt::Key_Space);
        Settle();
        QVERIFY(UserActivates(main));
    }

    // The entry window closed, as the main window's own boxes ask before they take an edit.
    void CloseEntry() {
        if (!window) return;
        if (main->Window(entry == Entry::kShots ? "vnos" : "vnostock")) {
            QVERIFY(UserActivates(window));
            window->close();
            Settle();
        }
        window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ctrl+S, "Zapri objekt", and the file at `path` (the one object's) opened again.
    void SaveCloseAndOpenAgain(const std::string& path) {
        CloseEntry();
        QVERIFY(UserActivates(main));
        main->Item("objsave")->trigger();
        QVERIFY(!object().unsaved());
        main->Item("objclose")->trigger();
        QCOMPARE(ws.store.objectcount(), 0);
        OpenObjectFile(*this, path);
        QCOMPARE(ws.store.objectcount(), 1);
    }
    // The main window: the object's name box retyped.
    void MainName(const QString& name) {
        CloseEntry();
        QVERIFY(UserActivates(main));
        main->ime[1]->setFocus();
        main->ime[1]->selectAll();
        QTest::keyClicks(main->ime[1], name);
        main->komentar[1]->setFocus();
    }
    // The main window: a fixed-station box (0 "legaa", 1 "legab", 2 "legac") retyped and left.
    void MainFix(int box, const QString& value) {
        CloseEntry();
        QVERIFY(UserActivates(main));
        QLineEdit* boxes[3] = {main->legaa, main->legab, main->legac};
        QLineEdit* b = boxes[box];
        b->setFocus();
        b->selectAll();
        TypeKeys(b, value);
        boxes[(box + 1) % 3]->setFocus();
        QVERIFY(UserActivates(main));
    }

    // ---- the correction window's gestures ----

    // "Korekcija" in the main window: the correction window opened on the object, nothing corrected.
    void OpenCorrection() { Correct(false); }
    // "Celoten objekt": "Popravi smeri vizur" (1), "Popravi dolžine vizur" (2) or "Vertikalni razteg"
    // (3), answered `value`.
    void CorrectWhole(int which, const std::string& value) {
        QVERIFY(UserActivates(korekcija));
        prompter.inputs.push_back(value);
        korekcija->Item("ko" + std::to_string(which))->trigger();
        Settle();
    }
    // "Izbor" -> `item` ("mnuizborstart", "mnuizborcilj", "mnuizborsidra"): the station listed as `text`
    // picked in the point picker, OK.
    void Pick(const char* item, const QString& text) {
        QVERIFY(UserActivates(korekcija));
        korekcija->Item(item)->trigger();
        Settle();
        auto* picker = qobject_cast<Kortocka*>(main->Window("kortocka"));
        QVERIFY(picker);
        QVERIFY(UserActivates(picker));
        QVERIFY(picker->objekti1->count() >= 1);
        picker->objekti1->setCurrentRow(0);
        const auto found = picker->tocke1->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("the picker lists no station %1").arg(text)));
        picker->tocke1->setCurrentItem(found[0]);
        QTest::mouseClick(picker->Command2, Qt::LeftButton);
        Settle();
        QVERIFY(!main->Window("kortocka"));
    }
    // A correction's menu item, or a toolbar button's key.
    void CorrectionItem(const std::string& item) {
        QVERIFY(UserActivates(korekcija));
        QAction* a = korekcija->Item(item);
        if (!a) a = korekcija->Button(item);
        QVERIFY(a);
        a->trigger();
        Settle();
    }
    // "Določi nove koordinate" on the point picked before: in the dialog, the shift of each axis (east,
    // north, up) typed where it is not empty, OK.
    void NewCoordinates(const std::array<QString, 3>& shifts) {
        QVERIFY(UserActivates(korekcija));
        korekcija->Item("mnukordt")->trigger();
        Settle();
        auto* dialog = qobject_cast<Korek*>(main->Window("korek"));
        QVERIFY(dialog);
        QVERIFY(UserActivates(dialog));
        for (int r = 0; r < 3; ++r) {
            if (shifts[static_cast<std::size_t>(r)].isEmpty()) continue;
            dialog->po[r]->setFocus();
            dialog->po[r]->selectAll();
            QTest::keyClicks(dialog->po[r], shifts[static_cast<std::size_t>(r)]);
        }
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        Settle();
    }
    // "Prestavi nesklenjenost": in the dialog, row `row`'s target typed `target` and its "po zanki
    // naprej ..." ticked or not, OK.
    void MoveMisclosure(int row, const QString& target, bool onward) {
        QVERIFY(UserActivates(korekcija));
        korekcija->Item("mnuukrep")->trigger();
        Settle();
        auto* dis = qobject_cast<Dis*>(main->Window("dis"));
        QVERIFY(dis);
        QVERIFY(UserActivates(dis));
        QVERIFY(row >= 1 && row <= dis->rows->rowCount());
        dis->rows->item(row - 1, 1)->setText(target);
        dis->rows->item(row - 1, 2)->setCheckState(onward ? Qt::Checked : Qt::Unchecked);
        QTest::mouseClick(dis->Command2, Qt::LeftButton);
        Settle();
        Settle(); // the correction window posts the move once its activation has ended
    }
    // The correction window's OK ("tbok"): the changes kept, "Ali želite potrditi spremembe?"
    // answered OK where it is asked; the entry window is closed first, as the program asks.
    void Accept() {
        CloseEntry();
        QVERIFY(UserActivates(korekcija));
        prompter.answers.push_back(kAnswerOk);
        korekcija->Button("tbok")->trigger();
        Settle();
        prompter.answers.clear(); // not asked: left for no later question
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main->Window("korekcija"));
        QVERIFY(!ws.correctionOpen);
    }

    void Commit() {
        QVERIFY(UserActivates(window));
        (entry == Entry::kShots ? shots()->zakljucivnos : coordinates()->zakljucivnos)->trigger();
        Settle();
    }

    void Toolbar(const char* key) {
        QVERIFY(UserActivates(korekcija));
        QVERIFY(korekcija->Button(key)->isEnabled());
        korekcija->Button(key)->trigger();
        Settle();
    }
    // The correction window closed, "Potrdim spremembe?" (asked once a correction was made) answered "Ne".
    void Discard() {
        QVERIFY(UserActivates(korekcija));
        if (ws.correctionWindowTag == "ok") prompter.answers.push_back(kAnswerNo);
        korekcija->close();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main->Window("korekcija"));
        QVERIFY(!ws.correctionOpen);
    }
};

} // namespace vl::testing
