// An entry window's commit keeps what other windows wrote into its object since the window loaded it
// or last committed: the extended profile's flips (F9, written into the switch records), a
// correction's angles. The user's own edits go in with them; a cell the user wrote after the other
// window's change keeps the user's text. Rows inserted or removed in the grid keep their shots. The
// entry window shows the other window's change once the user is back in it. The program runs as main()
// joins its windows, and the committed object is compared whole, as the project file stores it.
#include <QAction>
#include <QTableView>
#include <QtTest>
#include <string>

#include "core/model/switches.h"
#include "correction/ui/correction_program.h"
#include "correction/ui/korekcija.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/switch_menu.h"
#include "entry/ui/switch_menus.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/link_clock.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"
#include "views/extended/ui/iprofil.h"

using namespace vl;
using testing::ClickCell;
using testing::ProjectText;
using testing::UserActivates;

namespace {

constexpr int kFlipped = 9; // V4 - D1 of the sample
constexpr int kAbove = 8;   // S1 - S2, a dead end: taking it out changes no loop

// The object as the project file stores it, a line a string (the bytes as Latin-1, so that a switch
// record compares byte for byte): a difference is named by its line.
QStringList Stored(const SurveyObject& o) {
    return QString::fromLatin1(QByteArray::fromStdString(ProjectText(o))).split(QStringLiteral("\r\n"));
}

// What the other window writes into the object.
enum class Other { kFlip, kCorrection, kFlipWhileDriving };
// What the user does in the entry window after the other window's change (or, committing twice, before it).
enum class Edit {
    kNone,
    kNoteElsewhere,   // a note typed into row 5
    kNoteSameRow,     // a note typed into the flipped shot's row
    kSwitchMenu,      // the leg colour "Rdeca" chosen for the flipped shot's row
    kSwitchesDeleted, // the flipped shot's switch cell emptied
    kKeysPassOver,    // the cursor stood on the shot's switch cell before, and moves on by a key
    kRowInsertedAbove,
    kRowRemovedAbove,
};
// How the grid is committed.
enum class Commit {
    kPotrdi,
    kTwice,           // "Potrdi" after the edit, the other window's change, "Potrdi" again
    kPlanFollows,     // "Tloris - marioneta": the edit is committed as the cursor moves on
    kExtendedFollows, // "Iztegnjeni profi - marioneta"
};

struct Program : testing::ProgramWindows {
    Program() { OpenSample(); }
    ~Program() { testing::CloseCorrectionWindows(*this); }
    SurveyObject& object() { return ws.store.object(1); }
    template <class W>
    W* Loaded(const char* name) {
        return qobject_cast<W*>(main->Window(name));
    }
    // A key typed where the user is in `w`.
    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QVERIFY(UserActivates(w));
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to && to->window() == w ? to : w, key, mods);
        testing::Settle();
    }
    // F3 in `from`, the extended profile's shot chosen and F9; the user goes back to `from`. Where the
    // extended profile `drives` the plan ("Tloris - marioneta"), the user is back before the link's
    // timer has shown the plan.
    void FlipInTheExtendedProfile(QWidget* from, bool drives = false) {
        Key(from, Qt::Key_F3);
        auto* ext = Loaded<Iprofil>("iprofil");
        QVERIFY(ext);
        QVERIFY(UserActivates(ext));
        if (drives) {
            ext->Item("mnuklictloris")->trigger();
            testing::KeepOffTheRealClock(ext->Timer1); // the link ticks where the test says
            QVERIFY(testing::TickNow(ext->Timer1));    // the plan is shown for the first time
            QVERIFY(Loaded<Tloris>("tloris") && Loaded<Tloris>("tloris")->isVisible());
            testing::Settle();
            QVERIFY(UserActivates(ext));
        }
        ext->model.obizbor = 1;
        ext->model.izbor = kFlipped;
        const std::string before = object().shot(kFlipped).shotswitches;
        QTest::keyClick(ext->centralWidget(), Qt::Key_F9); // "Preklopi vizuro"
        QVERIFY(ext->model.flipsChanged);
        if (drives) {
            // The flip asks the plan to follow: the link's next tick shows it, on its own; the user is
            // back before it.
            QCOMPARE(ws.extendedProfileTag, std::string("poslji"));
            from->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(from, testing::kWindowSystemBoundMs));
            QVERIFY2(object().shot(kFlipped).shotswitches != before, "the flip was not written at leaving");
            QVERIFY(testing::TickNow(ext->Timer1)); // the plan follows while the user is back
            testing::Settle();
        }
        QVERIFY(UserActivates(from)); // leaving writes the flips into the switch records
        QVERIFY2(object().shot(kFlipped).shotswitches != before, "the flip was not written");
    }
    // "Popravi smeri vizur" by 10 degrees in the correction window opened on the object; the user
    // goes back to `from`.
    void CorrectTheAzimuths(QWidget* from) {
        const std::string before = object().shot(1).shotazimuth;
        main->Item("objcorr")->trigger();
        auto* w = Loaded<Korekcija>("korekcija");
        QVERIFY(w);
        prompter.inputs.push_back(std::string("10"));
        w->Item("ko1")->trigger();
        QVERIFY(UserActivates(from));
        QVERIFY2(object().shot(1).shotazimuth != before, "the correction changed nothing");
    }
    void Change(Other other, QWidget* from) {
        if (other == Other::kFlip || other == Other::kFlipWhileDriving)
            FlipInTheExtendedProfile(from, other == Other::kFlipWhileDriving);
        else
            CorrectTheAzimuths(from);
    }
};

// Clicks the cell of `field` in grid row `row` of the shot entry and types `text` into it.
void TypeIntoCell(Vnos* v, int row, int field, const QString& text) {
    v->tabela->setFocus();
    ClickCell(v->tabela, v->model->index(row - 1, v->red[field]));
    if (!text.isEmpty()) QTest::keyClicks(v->tabela, text);
}

// The user's edit in the shot entry, and what it makes of the object `expected`.
void EditShots(Program& p, Vnos* v, Edit edit, SurveyObject& expected) {
    switch (edit) {
    case Edit::kNone:
        return;
    case Edit::kNoteElsewhere:
        TypeIntoCell(v, 5, entry::kNote, QStringLiteral("nova"));
        expected.shot(5).shotnote = "nova";
        return;
    case Edit::kNoteSameRow:
        TypeIntoCell(v, kFlipped, entry::kNote, QStringLiteral("nova"));
        expected.shot(kFlipped).shotnote = "nova";
        return;
    case Edit::kSwitchMenu: {
        TypeIntoCell(v, kFlipped, entry::kSwitches, {});
        v->stikala->List_Click(entry::kStVizBarva, 6); // "Rdeca"
        // The shot's record as the object held it, with the colour set.
        std::string& rec = expected.shot(kFlipped).shotswitches;
        rec = ParseSwitchText(DecodeSwitchRecord(p.object().shot(kFlipped).shotswitches) + "barvavizure=rdeca; ");
        return;
    }
    case Edit::kSwitchesDeleted:
        TypeIntoCell(v, kFlipped, entry::kSwitches, {});
        QTest::keyClick(v->tabela, Qt::Key_Delete);
        expected.shot(kFlipped).shotswitches = EmptySwitchRecord();
        return;
    case Edit::kKeysPassOver:
        // Every key writes the edit box back into its cell: the box shows the cell as it is now.
        QTest::keyClick(v->tabela, Qt::Key_Right);
        return;
    case Edit::kRowInsertedAbove: {
        TypeIntoCell(v, kAbove, entry::kFrom, {});
        QTest::keyClick(v->tabela, Qt::Key_Insert, Qt::ControlModifier);
        Shot empty;
        empty.shotswitches = EmptySwitchRecord();
        expected.shots.insert(expected.shots.begin() + kAbove, empty);
        return;
    }
    case Edit::kRowRemovedAbove:
        TypeIntoCell(v, kAbove, entry::kFrom, {});
        QTest::keyClick(v->tabela, Qt::Key_Delete, Qt::ControlModifier);
        expected.shots.erase(expected.shots.begin() + kAbove);
        return;
    }
}

// The grid row that shows the object's shot `shot` after the edit.
int RowOf(Edit edit, int shot) {
    return edit == Edit::kRowInsertedAbove ? shot + 1 : edit == Edit::kRowRemovedAbove ? shot - 1 : shot;
}

} // namespace

class OtherWindowsChangesTest : public QObject {
    Q_OBJECT
  private slots:
    void theShotEntryKeepsWhatAnotherWindowWrote_data();
    void theShotEntryKeepsWhatAnotherWindowWrote();
    void theCoordinateEntryKeepsWhatAnotherWindowWrote_data();
    void theCoordinateEntryKeepsWhatAnotherWindowWrote();
};

void OtherWindowsChangesTest::theShotEntryKeepsWhatAnotherWindowWrote_data() {
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("commit");
    const struct {
        const char* name;
        Other other;
        Edit edit;
        Commit commit;
    } cases[] = {
        {"F9, nothing typed", Other::kFlip, Edit::kNone, Commit::kPotrdi},
        {"F9, a note elsewhere", Other::kFlip, Edit::kNoteElsewhere, Commit::kPotrdi},
        {"F9, a note in the shot's row", Other::kFlip, Edit::kNoteSameRow, Commit::kPotrdi},
        {"F9, the shot's leg colour from the menu", Other::kFlip, Edit::kSwitchMenu, Commit::kPotrdi},
        {"F9, the shot's switches deleted", Other::kFlip, Edit::kSwitchesDeleted, Commit::kPotrdi},
        {"F9, the cursor on the shot's switches moving on", Other::kFlip, Edit::kKeysPassOver, Commit::kPotrdi},
        {"F9, a row inserted above", Other::kFlip, Edit::kRowInsertedAbove, Commit::kPotrdi},
        {"F9, a row removed above", Other::kFlip, Edit::kRowRemovedAbove, Commit::kPotrdi},
        {"a committed leg colour, F9", Other::kFlip, Edit::kSwitchMenu, Commit::kTwice},
        {"a committed note in the shot's row, F9", Other::kFlip, Edit::kNoteSameRow, Commit::kTwice},
        {"a committed row inserted above, F9", Other::kFlip, Edit::kRowInsertedAbove, Commit::kTwice},
        {"a committed row removed above, F9", Other::kFlip, Edit::kRowRemovedAbove, Commit::kTwice},
        {"F9, a note, the plan following", Other::kFlip, Edit::kNoteElsewhere, Commit::kPlanFollows},
        {"F9, a row inserted, the plan following", Other::kFlip, Edit::kRowInsertedAbove, Commit::kPlanFollows},
        {"F9, a note, the extended profile following", Other::kFlip, Edit::kNoteSameRow,
         Commit::kExtendedFollows},
        {"F9 while the extended profile drives the plan, a note", Other::kFlipWhileDriving, Edit::kNoteElsewhere,
         Commit::kPotrdi},
        {"correction, a note", Other::kCorrection, Edit::kNoteSameRow, Commit::kPotrdi},
        {"correction, a row removed above", Other::kCorrection, Edit::kRowRemovedAbove, Commit::kPotrdi},
        {"a committed note, correction", Other::kCorrection, Edit::kNoteElsewhere, Commit::kTwice},
    };
    for (const auto& c : cases) QTest::newRow(c.name) << int(c.other) << int(c.edit) << int(c.commit);
}

void OtherWindowsChangesTest::theShotEntryKeepsWhatAnotherWindowWrote() {
    QFETCH(int, other);
    QFETCH(int, edit);
    QFETCH(int, commit);
    Program p;
    p.Key(p.main, Qt::Key_F4);
    auto* v = p.Loaded<Vnos>("vnos");
    QVERIFY(v && UserActivates(v));
    if (Commit(commit) == Commit::kPlanFollows || Commit(commit) == Commit::kExtendedFollows) {
        v->findChild<QAction*>(QLatin1String(Commit(commit) == Commit::kPlanFollows ? "mnutloris" : "mnuiprofil"))
            ->trigger();
        testing::Settle();
        QVERIFY(UserActivates(v));
    }

    SurveyObject expected;
    if (Commit(commit) == Commit::kTwice) {
        SurveyObject committed = p.object();
        EditShots(p, v, Edit(edit), committed);
        v->zakljucivnos->trigger();
        QCOMPARE(Stored(p.object()), Stored(committed));
        p.Change(Other(other), v);
        expected = p.object();
    } else {
        if (Edit(edit) == Edit::kKeysPassOver) TypeIntoCell(v, kFlipped, entry::kSwitches, {});
        p.Change(Other(other), v);
        expected = p.object();
        if (Other(other) != Other::kCorrection) {
            // Back in the shot entry, the user sees the flip in the shot's switch cell.
            QVERIFY2(QString::fromStdString(v->grid.Text(kFlipped, entry::kSwitches)).contains(QLatin1String("preklop=")),
                     v->grid.Text(kFlipped, entry::kSwitches).c_str());
        }
        EditShots(p, v, Edit(edit), expected);
    }

    if (Commit(commit) == Commit::kPotrdi || Commit(commit) == Commit::kTwice) {
        v->zakljucivnos->trigger();
    } else {
        // The cursor moves on: the edit is committed and the view follows.
        QTest::keyClick(v->tabela, Qt::Key_Down);
        QTRY_VERIFY(p.ws.shotEntry.puppetPlan == "ok" || p.ws.shotEntry.puppetExtended == "ok");
        testing::Settle();
    }
    QCOMPARE(Stored(p.object()), Stored(expected));
    // The grid shows what was committed: the shot's switches as the object holds them.
    const int row = Commit(commit) == Commit::kTwice ? kFlipped : RowOf(Edit(edit), kFlipped);
    QCOMPARE(PadSwitchRecord(ParseSwitchText(v->grid.Text(row, entry::kSwitches))),
             PadSwitchRecord(p.object().shot(row).shotswitches));
}

// The coordinate entry: the flip and the correction kept, a connection's note typed by the user.
void OtherWindowsChangesTest::theCoordinateEntryKeepsWhatAnotherWindowWrote_data() {
    QTest::addColumn<int>("other");
    QTest::addColumn<bool>("twice");
    QTest::newRow("F9") << int(Other::kFlip) << false;
    QTest::newRow("a committed note, F9") << int(Other::kFlip) << true;
    QTest::newRow("correction") << int(Other::kCorrection) << false;
    QTest::newRow("a committed note, correction") << int(Other::kCorrection) << true;
}

void OtherWindowsChangesTest::theCoordinateEntryKeepsWhatAnotherWindowWrote() {
    QFETCH(int, other);
    QFETCH(bool, twice);
    Program p;
    p.Key(p.main, Qt::Key_F5);
    auto* v = p.Loaded<Vnostock>("vnostock");
    QVERIFY(v && UserActivates(v));
    auto typeNote = [&](SurveyObject& into) {
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(kFlipped - 1, v->red[entry::kCNote]));
        QTest::keyClicks(v->tabela, QStringLiteral("nova"));
        into.shot(kFlipped).shotnote = "nova";
    };
    SurveyObject expected;
    if (twice) {
        SurveyObject committed = p.object();
        typeNote(committed);
        v->zakljucivnos->trigger();
        QCOMPARE(Stored(p.object()), Stored(committed));
        p.Change(Other(other), v);
        expected = p.object();
    } else {
        p.Change(Other(other), v);
        expected = p.object();
        typeNote(expected);
    }
    if (Other(other) == Other::kFlip)
        QCOMPARE(v->connections.Text(kFlipped, entry::kCSwitches),
                 DecodeSwitchRecord(p.object().shot(kFlipped).shotswitches));
    v->zakljucivnos->trigger();
    QCOMPARE(Stored(p.object()), Stored(expected));
}

QTEST_MAIN(OtherWindowsChangesTest)
#include "other_windows_changes_test.moc"
