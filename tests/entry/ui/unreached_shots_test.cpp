// A piece of the survey that no tie joins to the rest (a station name mistyped, a piece entered before
// its tie shot) keeps its place through the entry windows' commits. The program runs as main() joins
// its windows; a commit of nothing in the shot entry (F4) or the coordinate window (F5), made again and
// again, changes nothing the user can see or take away: the object (the project file's text and every
// computed end to the bit), the main window's statistics and the plot export's bytes. And the same
// coordinate typed in the coordinate window gives the same object, whatever commits came before it.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QtTest>
#include <string>

#include "correction/ui/korekcija_program.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/ui/main.h"
#include "platform/file_dialogs.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

// A>B and B>C tied, X>Y apart: the computation says "Vizura 3 ni povezana!".
SurveyFile TwoPieces(const char* fixed) {
    SurveyFile s{"DVEJA", "Dva kosa", fixed, "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "-30"}, {"X", "Y", "5", "45", "-20"}};
    return s;
}

// The program with the survey opened from its project file.
struct Apart : Program {
    explicit Apart(const char* fixed) : Program(TwoPieces(fixed)) {}

    // What the user sees and takes away: the object (less the unsaved mark, which any commit sets),
    // the statistics of the current object and of all, and the bytes of a plot export.
    QStringList Seen() {
        QStringList seen = Whole(object());
        seen.removeLast();
        if (!UserActivates(main)) return {QStringLiteral("the main window is not active")};
        for (int i = 1; i <= kStatisticsRows; ++i)
            seen << QStringLiteral("statistics %1: %2 | %3")
                        .arg(i)
                        .arg(main->Label5[i]->text(), main->Label7[i]->text());
        const QString path = dir.filePath(QStringLiteral("izvoz%1.plt").arg(++exports));
        FileDialogResult chosen;
        chosen.paths = {path.toStdString()};
        dialogs.results.push_back(chosen);
        main->Item("objexpax")->trigger();
        QFile plot(path);
        if (!plot.open(QIODevice::ReadOnly)) return {QStringLiteral("no plot written")};
        seen << QString::fromLatin1(plot.readAll()).split(QStringLiteral("\r\n"));
        return seen;
    }
    int exports = 0;
};

} // namespace

class UnreachedPieceTest : public QObject {
    Q_OBJECT
  private slots:
    void aCommitOfNothingChangesNothing_data();
    void aCommitOfNothingChangesNothing();
    void aTypedCoordinateGivesTheSameObjectWhateverCameBefore_data();
    void aTypedCoordinateGivesTheSameObjectWhateverCameBefore();
    void aCommitDuringACorrectionOutlivesItsUndo_data();
    void aCommitDuringACorrectionOutlivesItsUndo();
};

void UnreachedPieceTest::aCommitOfNothingChangesNothing_data() {
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<bool>("coordinates");
    for (const char* fixed : {"C", "A", "X"})
        for (bool coordinates : {false, true})
            QTest::addRow("fixed %s, %s", fixed, coordinates ? "F5" : "F4")
                << QString::fromLatin1(fixed) << coordinates;
}

void UnreachedPieceTest::aCommitOfNothingChangesNothing() {
    QFETCH(QString, fixed);
    QFETCH(bool, coordinates);
    Apart p(qPrintable(fixed));
    QCOMPARE(p.object().shotstatus, std::string("222"));
    const QStringList before = p.Seen();
    QVERIFY(before.size() > 1);
    for (int commit = 1; commit <= 3; ++commit) {
        p.Use(coordinates ? Entry::kCoordinates : Entry::kShots);
        p.Commit();
        QVERIFY(p.object().unsaved());
        QCOMPARE(p.Seen(), before);
    }
}

void UnreachedPieceTest::aTypedCoordinateGivesTheSameObjectWhateverCameBefore_data() {
    QTest::addColumn<QString>("fixed");
    for (const char* fixed : {"C", "A", "X"}) QTest::addRow("fixed %s", fixed) << QString::fromLatin1(fixed);
}

void UnreachedPieceTest::aTypedCoordinateGivesTheSameObjectWhateverCameBefore() {
    QFETCH(QString, fixed);
    QStringList first;
    for (int earlier = 0; earlier <= 2; ++earlier) {
        Apart p(qPrintable(fixed));
        p.Use(Entry::kCoordinates);
        for (int commit = 1; commit <= earlier; ++commit) p.Commit();
        p.PointCell("X", 2, QStringLiteral("250"));
        p.Commit();
        if (QTest::currentTestFailed()) return;
        const QStringList whole = Whole(p.object());
        // X stands where its north was typed.
        Vnostock* v = p.coordinates();
        QVERIFY(v->points.Find("X") > 0);
        QCOMPARE(v->points.rows[static_cast<std::size_t>(v->points.Find("X") - 1)].full[1],
                 std::string("250"));
        if (earlier == 0)
            first = whole;
        else
            QCOMPARE(whole, first);
    }
}

// While the correction window holds a correction ("Popravi smeri vizur" 10), the coordinate window
// commits X's north 250, or nothing; the correction's Undo or "Ne" makes the commit again on the object
// without the correction: the object is the one the same commit gives where no correction was made.
void UnreachedPieceTest::aCommitDuringACorrectionOutlivesItsUndo_data() {
    QTest::addColumn<QString>("north");
    QTest::addColumn<bool>("undo");
    for (const char* north : {"", "250"})
        for (bool undo : {true, false})
            QTest::addRow("north '%s', %s", north, undo ? "Undo" : "Ne")
                << QString::fromLatin1(north) << undo;
}

void UnreachedPieceTest::aCommitDuringACorrectionOutlivesItsUndo() {
    QFETCH(QString, north);
    QFETCH(bool, undo);
    auto commit = [&](Apart& p) {
        p.Use(Entry::kCoordinates);
        if (!north.isEmpty()) p.PointCell("X", 2, north);
        p.Commit();
    };
    QStringList alone;
    {
        Apart p("C");
        commit(p);
        alone = Whole(p.object());
    }
    Apart p("C");
    p.Correct(true);
    commit(p);
    if (undo)
        p.Toolbar("tbundo");
    else
        p.Discard();
    QCOMPARE(Whole(p.object()), alone);
}

QTEST_MAIN(UnreachedPieceTest)
#include "unreached_shots_test.moc"
