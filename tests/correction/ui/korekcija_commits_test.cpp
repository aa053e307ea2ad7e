// The correction window's undo, redo and discarding take back the corrections only. While the
// correction window is open with a correction applied, the user commits their own edit from the shot
// entry (F4) or the coordinate window (F5): a length typed, a point's north typed, rows inserted or
// removed. Undo, undo and redo, and closing the correction window with "Ne" keep that edit and take
// back the correction, whatever the edit did to the order and number of the shots. The program runs
// as main() joins its windows, and each result is compared whole (the object as the project file
// stores it, the computed coordinates and the unsaved mark) with what the user's own input gives:
// the same edit committed in a program where no correction was made, or, after a redo, the object as
// it stood right after the user's commit.
#include <QAction>
#include <QTableView>
#include <QtTest>
#include <charconv>
#include <string>

#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "correction_program.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "platform/prompter.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

// A line of four shots: A-B north, B-C east, C-D south, D-E 5 m west, so that E lies 5 m east of A.
inline constexpr ShotRow kLineRows[] = {{"A", "B", "10", "0", "0"},
                                        {"B", "C", "10", "90", "0"},
                                        {"C", "D", "10", "180", "0"},
                                        {"D", "E", "5", "270", "0"}};

// Where the user commits their edit.
enum class Entry { kShots, kCoordinates };
// What the user edits before the commit.
enum class Edit {
    kValue,           // F4: shot 2's length 12.5; F5: V3's north 12.5
    kRowInserted,     // F4: a row inserted above shot 2, then shot 2's length 12.5
    kRowRemoved,      // F4: the sample's shot 8 (S1-S2) removed, then shot 2's length 12.5
    kValueAfter,      // F4: shot 2's length 12.5 typed after the correction, not before it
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
QStringList Whole(const SurveyObject& o) {
    QStringList lines = QString::fromLatin1(QByteArray::fromStdString(ProjectText(o))).split(QStringLiteral("\r\n"));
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

// The object: the line of shots, or the sample (its shot 8, S1-S2, is a dead end: taking it out
// leaves every station connected).
bool OnTheSample(Entry entry, Edit edit) {
    return entry == Entry::kCoordinates || edit == Edit::kRowRemoved;
}

struct Program : ProgramWindows {
    Entry entry;
    bool sample;
    QWidget* window = nullptr; // the entry window
    Korekcija* korekcija = nullptr;

    Program(Entry e, Edit edit) : entry(e), sample(OnTheSample(e, edit)) {
        if (sample)
            OpenSample();
        else
            OpenRowsObject(*this, "CRTAA", "Crta", "0", kLineRows);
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
        if (!text.isEmpty()) QTest::keyClicks(v->tabela, text);
    }
    void RowKey(int row, Qt::Key key) {
        TypeShot(row, entry::kFrom, {});
        QTest::keyClick(shots()->tabela, key, Qt::ControlModifier);
    }
    // Clicks the points grid's north cell of `point` and types `text`.
    void TypeNorth(const char* point, const QString& text) {
        QVERIFY(UserActivates(window));
        Vnostock* v = coordinates();
        const int row = v->points.Find(point);
        QVERIFY(row > 0);
        v->tabela2->setFocus();
        ClickCell(v->tabela2, v->model2->index(row - 1, 2));
        QTest::keyClicks(v->tabela2, text);
    }

    // The user's edit: before the correction, or (kValueAfter) after it.
    void EditBefore(Edit edit) {
        if (entry == Entry::kCoordinates) return TypeNorth("V3", QStringLiteral("12.5"));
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
        if (edit == Edit::kValueAfter) TypeShot(2, entry::kLength, QStringLiteral("12.5"));
    }

    // "Korekcija" in the main window and, when `step`, one correction: E moved onto A on the line of
    // shots, every azimuth of the sample turned by 10 degrees.
    void Correct(bool step) {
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
            prompter.inputs.push_back(std::string("10"));
            korekcija->Item("ko1")->trigger();
        }
        Settle();
        QCOMPARE(QString::fromStdString(ws.correctionWindowTag), QStringLiteral("ok"));
        QVERIFY2(ProjectText(object()) != before, "the correction changed nothing");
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

} // namespace

class KorekcijaCommitsTest : public QObject {
    Q_OBJECT
  private slots:
    void theUsersCommitOutlivesUndoRedoAndDiscard_data();
    void theUsersCommitOutlivesUndoRedoAndDiscard();
};

void KorekcijaCommitsTest::theUsersCommitOutlivesUndoRedoAndDiscard_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("ending");
    const struct {
        const char* name;
        Entry entry;
        Edit edit;
        Ending ending;
    } cases[] = {
        {"F4 length, undo", Entry::kShots, Edit::kValue, Ending::kUndo},
        {"F4 length, undo, redo", Entry::kShots, Edit::kValue, Ending::kUndoRedo},
        {"F4 length, Ne", Entry::kShots, Edit::kValue, Ending::kDiscard},
        {"F4 length, undo, Ne", Entry::kShots, Edit::kValue, Ending::kUndoDiscard},
        {"F4 length, no correction, closed", Entry::kShots, Edit::kValue, Ending::kNoStep},
        {"F4 length typed after the correction, undo", Entry::kShots, Edit::kValueAfter, Ending::kUndo},
        {"F4 row inserted and length, undo, redo", Entry::kShots, Edit::kRowInserted, Ending::kUndoRedo},
        {"F4 row inserted and length, Ne", Entry::kShots, Edit::kRowInserted, Ending::kDiscard},
        {"F4 row removed and length, undo, redo", Entry::kShots, Edit::kRowRemoved, Ending::kUndoRedo},
        {"F4 row removed and length, Ne", Entry::kShots, Edit::kRowRemoved, Ending::kDiscard},
        {"F5 north, undo", Entry::kCoordinates, Edit::kValue, Ending::kUndo},
        {"F5 north, undo, redo", Entry::kCoordinates, Edit::kValue, Ending::kUndoRedo},
        {"F5 north, Ne", Entry::kCoordinates, Edit::kValue, Ending::kDiscard},
    };
    for (const auto& c : cases) QTest::newRow(c.name) << int(c.entry) << int(c.edit) << int(c.ending);
}

void KorekcijaCommitsTest::theUsersCommitOutlivesUndoRedoAndDiscard() {
    QFETCH(int, entry);
    QFETCH(int, edit);
    QFETCH(int, ending);

    // The user's own input alone: the same edit committed where no correction was made.
    QStringList alone;
    {
        Program p{Entry(entry), Edit(edit)};
        p.OpenEntry();
        p.EditBefore(Edit(edit));
        p.EditAfter(Edit(edit));
        p.Commit();
        alone = Whole(p.object());
        QVERIFY(p.object().unsaved());
    }

    Program p{Entry(entry), Edit(edit)};
    p.OpenEntry();
    p.EditBefore(Edit(edit));
    p.Correct(Ending(ending) != Ending::kNoStep);
    if (QTest::currentTestFailed()) return;
    const std::size_t said = p.prompter.shown.size();
    p.EditAfter(Edit(edit));
    p.Commit();
    const QStringList committed = Whole(p.object());
    if (Ending(ending) != Ending::kNoStep) QVERIFY2(committed != alone, "the correction did not reach the commit");

    switch (Ending(ending)) {
    case Ending::kUndo:
        p.Toolbar("tbundo");
        QCOMPARE(Whole(p.object()), alone);
        break;
    case Ending::kUndoRedo:
        p.Toolbar("tbundo");
        QCOMPARE(Whole(p.object()), alone);
        p.Toolbar("tbredo");
        QCOMPARE(Whole(p.object()), committed);
        break;
    case Ending::kDiscard:
        p.Discard();
        QCOMPARE(Whole(p.object()), alone);
        break;
    case Ending::kUndoDiscard:
        p.Toolbar("tbundo");
        p.Discard();
        QCOMPARE(Whole(p.object()), alone);
        break;
    case Ending::kNoStep:
        QCOMPARE(committed, alone);
        p.Discard();
        QCOMPARE(Whole(p.object()), alone);
        break;
    }
    // Nothing was refused: no message but the closing question.
    for (std::size_t i = said; i < p.prompter.shown.size(); ++i)
        QVERIFY2(p.prompter.shown[i].text == "Potrdim spremembe?", p.prompter.shown[i].text.c_str());
}

QTEST_MAIN(KorekcijaCommitsTest)
#include "korekcija_commits_test.moc"
