// A piece of the survey that no tie joins to the rest (a station name mistyped, a piece entered before
// its tie shot) takes its places from its own shots alone, through the real windows as main() joins
// them: a commit of nothing in the shot entry (F4) or the coordinate window (F5), made again and again,
// changes nothing the user can see or take away (the object, the main window's statistics, the plot
// export's bytes); a saved survey shows the same once opened again; rows inserted or deleted above the
// piece move nothing of it; its fixed station stands at its fixed coordinates; a correction that does
// not move it keeps its texts; and retying it in F5 gives the object that retying it in F4 gives.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <cmath>
#include <string>

#include "correction/ui/korekcija_program.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/ui/main.h"
#include "platform/file_dialogs.h"
#include "support/program_windows.h"
#include "support/shown_messages.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

// A>B and B>C tied, X>Y apart: the computation says "Vizura 3 ni povezana!".
SurveyFile TwoPieces(const char* fixed, const char* north = "200", const char* height = "300") {
    SurveyFile s{"DVEJA", "Dva kosa", fixed, "100", height, north, {}};
    s.shots = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "-30"}, {"X", "Y", "5", "45", "-20"}};
    return s;
}

// The program with the survey opened from its project file.
struct Apart : Program {
    explicit Apart(const SurveyFile& file) : Program(file), path(ObjectPath(*this, file.id.c_str())) {}
    explicit Apart(const char* fixed) : Apart(TwoPieces(fixed)) {}

    // What the user sees and takes away: the object (less the unsaved mark, which any commit sets),
    // the statistics of the current object and of all, and the bytes of a plot export.
    QStringList Seen() {
        QStringList seen = WholeUnmarked(object());
        if (!UserActivates(main)) return {QStringLiteral("the main window is not active")};
        for (int i = 1; i <= kStatisticsRows; ++i)
            seen << QStringLiteral("statistics %1: %2 | %3")
                        .arg(i)
                        .arg(main->Label5[i]->text(), main->Label7[i]->text());
        const QString plotPath = dir.filePath(QStringLiteral("izvoz%1.plt").arg(++exports));
        FileDialogResult chosen;
        chosen.paths = {plotPath.toStdString()};
        dialogs.results.push_back(chosen);
        main->Item("objexpax")->trigger();
        QFile plot(plotPath);
        if (!plot.open(QIODevice::ReadOnly)) return {QStringLiteral("no plot written")};
        seen << QString::fromLatin1(plot.readAll()).split(QStringLiteral("\r\n"));
        return seen;
    }
    // F4: row `row` typed whole (stations and the three measures).
    void TypeRow(int row, const std::array<const char*, 5>& texts) {
        const int fields[5] = {entry::kFrom, entry::kTo, entry::kLength, entry::kAzimuth,
                               entry::kInclination};
        for (int i = 0; i < 5; ++i)
            ShotCell(row, fields[i], QString::fromLatin1(texts[static_cast<std::size_t>(i)]));
    }
    int exports = 0;
    std::string path;
};

// The object of a program opened afresh on a file holding `file`.
QStringList Fresh(const SurveyFile& file) {
    Apart fresh(file);
    return WholeUnmarked(fresh.object());
}

// A shot's measured texts read as numbers.
std::array<double, 3> Measured(const SurveyObject& o, int k) {
    return {std::stod(o.shot(k).shotlength), std::stod(o.shot(k).shotazimuth),
            std::stod(o.shot(k).shotinclination)};
}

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
    void aCoordinateThatStoodOnlyInTheCorrectionIsNoInputOnceItIsTakenBack_data();
    void aCoordinateThatStoodOnlyInTheCorrectionIsNoInputOnceItIsTakenBack();
    void aSavedSurveyShowsTheSameOpenedAgain_data();
    void aSavedSurveyShowsTheSameOpenedAgain();
    void aRowAboveThePieceMovesNothingOfIt_data();
    void aRowAboveThePieceMovesNothingOfIt();
    void theFixedStationInThePieceStandsAtItsCoordinates();
    void aCorrectionKeepsThePieceItDoesNotMove_data();
    void aCorrectionKeepsThePieceItDoesNotMove();
    void aPieceRetiedInTheCoordinateWindowIsTheOneRetiedInTheShotEntry_data();
    void aPieceRetiedInTheCoordinateWindowIsTheOneRetiedInTheShotEntry();
    void aCoordinateOfAPieceApartStandsOrIsRefused_data();
    void aCoordinateOfAPieceApartStandsOrIsRefused();
    void aShotLeftOutLendsNoEndToACoordinate();
    void aRetieAndACoordinateInOneCommitAreTheTwoCommits();
    void aRetieAndACoordinateDuringACorrectionOutliveItsUndo_data();
    void aRetieAndACoordinateDuringACorrectionOutliveItsUndo();
    void aWindowKeptOpenAcrossACorrectionRenamesAsOneOpenedAfresh_data();
    void aWindowKeptOpenAcrossACorrectionRenamesAsOneOpenedAfresh();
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

// Y's north typed in the coordinate window after none, one or two commits of nothing: the same object,
// which is the one a file holding its survey opens as. (X, the piece's first station, stands where the
// computation places the piece: a north typed for it is refused.)
void UnreachedPieceTest::aTypedCoordinateGivesTheSameObjectWhateverCameBefore() {
    QFETCH(QString, fixed);
    QStringList first;
    for (int earlier = 0; earlier <= 2; ++earlier) {
        Apart p(qPrintable(fixed));
        p.Use(Entry::kCoordinates);
        for (int commit = 1; commit <= earlier; ++commit) p.Commit();
        p.PointCell("Y", 2, QStringLiteral("250"));
        p.Commit();
        if (QTest::currentTestFailed()) return;
        const QStringList whole = WholeUnmarked(p.object());
        QVERIFY(p.object().shot(3).shotlength != "5"); // X>Y was derived from the typed north
        QCOMPARE(whole, Fresh(SurveyFileOf(p.object())));
        if (earlier == 0)
            first = whole;
        else
            QCOMPARE(whole, first);
    }
}

// While the correction window holds a correction ("Popravi smeri vizur" 10), the coordinate window
// commits Y's north 250, or nothing; the correction's Undo or "Ne" makes the commit again on the object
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
        if (!north.isEmpty()) p.PointCell("Y", 2, north);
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

void UnreachedPieceTest::aCoordinateThatStoodOnlyInTheCorrectionIsNoInputOnceItIsTakenBack_data() {
    QTest::addColumn<bool>("undo");
    QTest::newRow("Undo") << true;
    QTest::newRow("Ne") << false;
}

// "Popravi smeri vizur" 10 turns the piece holding the fixed station C, and so moves X, the first station
// of the piece apart, which stands where the computation puts it; F5 then takes X's north typed where it
// lists it. Once Undo or "Ne" takes the correction back, X stands elsewhere and the same keys are
// refused there: the commit made again writes nothing, and the object is the one the same keys give on
// the survey never corrected.
void UnreachedPieceTest::aCoordinateThatStoodOnlyInTheCorrectionIsNoInputOnceItIsTakenBack() {
    QFETCH(bool, undo);
    Apart p("C");
    p.Correct(true);
    p.Use(Entry::kCoordinates);
    Vnostock* v = p.coordinates();
    const int x = v->points.Find("X");
    QVERIFY(x > 0);
    const QString listed = QString::fromStdString(v->points.CellText(x, 2));
    p.PointCell("X", 2, listed);
    const std::size_t shown = p.prompter.shown.size();
    p.Commit();
    auto refused = [](const ScriptedPrompter& prompter, std::size_t from) {
        for (std::size_t m = from; m < prompter.shown.size(); ++m)
            if (prompter.shown[m].text.find("vpisanih koordinat") != std::string::npos) return true;
        return false;
    };
    QVERIFY(!refused(p.prompter, shown)); // it stands where it was typed
    QStringList alone;
    {
        Apart q("C");
        q.Use(Entry::kCoordinates);
        q.PointCell("X", 2, listed);
        q.Commit();
        QVERIFY(refused(q.prompter, 0)); // on the survey never corrected
        alone = WholeUnmarked(q.object());
    }
    if (undo)
        p.Toolbar("tbundo");
    else
        p.Discard();
    QCOMPARE(WholeUnmarked(p.object()), alone);
}

// A survey cut in two by a station name retyped in F4: the statistics, the object and the plot export
// are the same before Ctrl+S and once the file is opened again.
void UnreachedPieceTest::aSavedSurveyShowsTheSameOpenedAgain_data() {
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::newRow("fixed C, C>X cut") << "C" << 3 << int(entry::kFrom);
    QTest::newRow("fixed A, B>C cut") << "A" << 2 << int(entry::kTo);
}

void UnreachedPieceTest::aSavedSurveyShowsTheSameOpenedAgain() {
    QFETCH(QString, fixed);
    QFETCH(int, row);
    QFETCH(int, field);
    SurveyFile file{"DOLGA", "Dolga", fixed.toStdString(), "100", "300", "200", {}};
    file.shots = {{"A", "B", "10", "0", "0"},
                  {"B", "C", "10", "90", "-30"},
                  {"C", "X", "5", "45", "-20"},
                  {"X", "Y", "4", "10", "5"},
                  {"Y", "Z", "30", "100", "-40"}};
    Apart p(file);
    p.ShotCell(row, field, QStringLiteral("Cq"));
    p.Commit();
    QVERIFY(p.object().shotstatus == "22222");
    const QStringList seen = p.Seen();
    p.SaveCloseAndOpenAgain(p.path);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(p.Seen(), seen);
}

// Rows inserted or deleted in F4 above a piece not yet tied (and a piece X placed in F5 first): the
// object is the one a file holding the final survey opens as (Y placed in F5 first).
void UnreachedPieceTest::aRowAboveThePieceMovesNothingOfIt_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("row 1 deleted") << "delete";
    QTest::newRow("row inserted above") << "insert";
    QTest::newRow("Y placed in F5, then a row inserted above") << "placed";
}

void UnreachedPieceTest::aRowAboveThePieceMovesNothingOfIt() {
    QFETCH(QString, edit);
    Apart p("C");
    if (edit == QLatin1String("placed")) {
        p.PointCell("Y", 2, QStringLiteral("250"));
        p.Commit();
    }
    p.Use(Entry::kShots);
    if (edit == QLatin1String("delete")) {
        p.RowKey(1, Qt::Key_Delete);
    } else {
        p.RowKey(1, Qt::Key_Insert);
        p.TypeRow(1, {"Q", "A", "3", "180", "0"});
    }
    p.Commit();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(p.object().shotcount(), edit == QLatin1String("delete") ? 2 : 4);
    QCOMPARE(WholeUnmarked(p.object()), Fresh(SurveyFileOf(p.object())));
}

// Y's north typed in F5, then X made the fixed station in F4: F5 opened again shows X at its fixed
// coordinates.
void UnreachedPieceTest::theFixedStationInThePieceStandsAtItsCoordinates() {
    Apart p("C");
    p.PointCell("Y", 2, QStringLiteral("250"));
    p.Commit();
    p.Use(Entry::kShots);
    QVERIFY(UserActivates(p.window));
    QLineEdit* box = p.shots()->fixt;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("X"));
    p.Commit();
    QCOMPARE(p.object().fixt, std::string("X"));
    p.Use(Entry::kCoordinates);
    Vnostock* v = p.coordinates();
    const int x = v->points.Find("X");
    QVERIFY(x > 0);
    const entry::PointRow& point = v->points.rows[static_cast<std::size_t>(x - 1)];
    QCOMPARE(point.full, (std::array<std::string, 3>{"100", "200", "300"}));
    QCOMPARE(WholeUnmarked(p.object()), Fresh(SurveyFileOf(p.object())));
}

// The piece apart, just opened (fixed C at 100/300/200): a correction that moves the walked piece
// keeps X>Y's texts; the vertical stretch, which moves every piece, gives X>Y what its own rule gives
// the shot as measured (after a length retyped 8 in F4, from that length).
void UnreachedPieceTest::aCorrectionKeepsThePieceItDoesNotMove_data() {
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QString>("length");
    QTest::newRow("B moved east 2") << "new"
                                    << "";
    QTest::newRow("stretched 2") << "stretch"
                                 << "";
    QTest::newRow("X>Y length 8, stretched 2") << "stretch"
                                               << "8";
}

void UnreachedPieceTest::aCorrectionKeepsThePieceItDoesNotMove() {
    QFETCH(QString, correction);
    QFETCH(QString, length);
    Apart p(TwoPieces("C", "300", "200"));
    if (!length.isEmpty()) {
        p.ShotCell(3, entry::kLength, length);
        p.Commit();
        p.CloseEntry();
    }
    const std::vector<std::string> before = ShotTexts(p.object());
    p.OpenCorrection();
    if (correction == QLatin1String("new")) {
        p.Pick("mnuizborstart", QStringLiteral("B"));
        p.NewCoordinates({QStringLiteral("2"), QString(), QString()});
    } else {
        p.CorrectWhole(3, "2");
    }
    p.Accept();
    if (QTest::currentTestFailed()) return;
    const std::vector<std::string> after = ShotTexts(p.object());
    QVERIFY(after[1] != before[1]); // the walked piece moved
    if (correction == QLatin1String("new")) {
        QCOMPARE(after[2], before[2]);
    } else {
        const double l = length.isEmpty() ? 5 : 8, pi = std::acos(-1.0);
        const double across = l * std::cos(20 * pi / 180), rise = 2 * l * std::sin(20 * pi / 180);
        const std::array<double, 3> got = Measured(p.object(), 3);
        QVERIFY2(std::fabs(got[0] - std::hypot(across, rise)) < 1e-9, p.object().shot(3).shotlength.c_str());
        QVERIFY2(std::fabs(got[1] - 45) < 1e-9, p.object().shot(3).shotazimuth.c_str());
        QVERIFY2(std::fabs(got[2] + std::atan(rise / across) * 180 / pi) < 1e-4,
                 p.object().shot(3).shotinclination.c_str());
    }
    // Saved and opened again, the object is the same.
    QCOMPARE(WholeUnmarked(p.object()), Fresh(SurveyFileOf(p.object())));
}

// B>Cq (a mistyped tie) retied to C: typed in the coordinate window's connection row or in the shot
// entry, the same object (the shot keeps what was measured); on a piece apart that is a line with
// fixed A, and on one that is a loop with fixed C.
void UnreachedPieceTest::aPieceRetiedInTheCoordinateWindowIsTheOneRetiedInTheShotEntry_data() {
    QTest::addColumn<bool>("loop");
    QTest::newRow("line, fixed A") << false;
    QTest::newRow("loop, fixed C") << true;
}

void UnreachedPieceTest::aPieceRetiedInTheCoordinateWindowIsTheOneRetiedInTheShotEntry() {
    QFETCH(bool, loop);
    SurveyFile file{"PREVE", "Prevez", loop ? "C" : "A", "100", "300", "200", {}};
    file.shots = {{"A", "B", "10", "0", "0"},
                  {"B", "Cq", "10", "90", "-30"},
                  {"C", "D", "5", "45", "-20"},
                  {"D", "E", "4", "10", "5"}};
    if (loop) file.shots.push_back({"E", "C", "6", "250", "10"});
    QStringList shotEntry;
    {
        Apart p(file);
        p.ShotCell(2, entry::kTo, QStringLiteral("C"));
        p.Commit();
        QCOMPARE(p.object().shot(2).shotto, std::string("C"));
        QCOMPARE(ShotTexts(p.object())[1], std::string("B|C|10|90|-30"));
        shotEntry = WholeUnmarked(p.object());
    }
    Apart p(file);
    p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
    p.Commit();
    QCOMPARE(WholeUnmarked(p.object()), shotEntry);
}

// A coordinate typed in F5 for a station of the piece apart: the piece's first station (which the
// computation places by convention, no shot tying it to the fixed station) cannot stand where it was
// typed, so the commit is refused with a message naming it and nothing is written; the piece's other
// station stands where it was typed, in the object and in the window kept open or opened afresh, as
// in a file of the final survey opened again. So for the fixed station C, which the computation puts
// at the fixed-station boxes: typed elsewhere it is refused; typed where it stands, or where the north
// box, retyped in the same commit (before or after it), puts it, it stands. Shown relative to the
// fixed station ("Prikazuj relativne koordinate"), C stands at 0.
void UnreachedPieceTest::aCoordinateOfAPieceApartStandsOrIsRefused_data() {
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("stands");
    // "" the boxes untouched; "before" or "after": the north box retyped `value` before or after the
    // point's cell; "relative": the window shown relative to the fixed station first.
    QTest::addColumn<QString>("also");
    QTest::newRow("X north") << "X" << 2 << "250" << false << "";
    QTest::newRow("X east") << "X" << 1 << "17.5" << false << "";
    QTest::newRow("Y north") << "Y" << 2 << "250" << true << "";
    QTest::newRow("Y height") << "Y" << 3 << "310.25" << true << "";
    QTest::newRow("fixed C north elsewhere") << "C" << 2 << "250" << false << "";
    QTest::newRow("fixed C height elsewhere") << "C" << 3 << "299.9" << false << "";
    QTest::newRow("fixed C north where it stands") << "C" << 2 << "200" << true << "";
    // A digit beyond those shown is an edit: the fixed station is not where it is typed.
    QTest::newRow("fixed C north a digit beyond the decimals shown") << "C" << 2 << "200.0004" << false << "";
    QTest::newRow("fixed C north, then the north box") << "C" << 2 << "250" << true << "after";
    QTest::newRow("the north box, then fixed C north") << "C" << 2 << "250" << true << "before";
    QTest::newRow("relative, fixed C north elsewhere") << "C" << 2 << "50" << false << "relative";
    QTest::newRow("relative, fixed C north where it stands") << "C" << 2 << "0" << true << "relative";
}

void UnreachedPieceTest::aCoordinateOfAPieceApartStandsOrIsRefused() {
    QFETCH(QString, point);
    QFETCH(int, col);
    QFETCH(QString, value);
    QFETCH(bool, stands);
    QFETCH(QString, also);
    Apart p("C");
    const QStringList before = Whole(p.object());
    auto northBox = [&] {
        Vnostock* v = p.coordinates();
        QVERIFY(UserActivates(p.window));
        v->fixz->setFocus();
        v->fixz->selectAll();
        QTest::keyClicks(v->fixz, value);
        v->fixx->setFocus(); // the box left: the window shows the fixed station at its new place
    };
    p.Use(Entry::kCoordinates);
    if (also == QLatin1String("relative")) {
        QVERIFY(UserActivates(p.window));
        QTest::mouseClick(p.coordinates()->Check1, Qt::LeftButton);
        QVERIFY(p.coordinates()->Check1->isChecked());
    }
    if (also == QLatin1String("before")) northBox();
    p.PointCell(qPrintable(point), col, value);
    if (also == QLatin1String("after")) northBox();
    p.prompter.shown.clear();
    p.Commit();
    if (QTest::currentTestFailed()) return;
    const std::vector<std::string> messages = Messages(p.prompter);
    const std::string named = p.ws.letters.letterch + "ka " + point.toStdString() + " ";
    if (!stands) {
        QVERIFY(!messages.empty());
        QVERIFY2(messages[0].find(named) != std::string::npos, messages[0].c_str());
        QCOMPARE(Whole(p.object()), before);
        return;
    }
    for (const std::string& m : messages) QVERIFY2(m.find(named) == std::string::npos, m.c_str());
    auto listed = [&] {
        Vnostock* v = p.coordinates();
        const int r = v->points.Find(point.toStdString());
        return r > 0 ? entry::CoordValue(v->points.rows[static_cast<std::size_t>(r - 1)]
                                             .full[static_cast<std::size_t>(col - 1)])
                     : std::nan("");
    };
    const double typed = entry::CoordValue(value.toStdString());
    QVERIFY2(std::fabs(listed() - typed) < 0.0005, qPrintable(QString::number(listed())));
    p.CloseEntry();
    p.Use(Entry::kCoordinates);
    // Opened afresh, the window shows the object's own coordinates, not relative ones.
    const double shift = also == QLatin1String("relative") ? 200 : 0;
    QVERIFY2(std::fabs(listed() - (typed + shift)) < 0.0005, qPrintable(QString::number(listed())));
    QCOMPARE(WholeUnmarked(p.object()), Fresh(SurveyFileOf(p.object())));
}

// A>B, B>C left out (an inclination of 95), C>D and B>D: C's north typed in F5 on the survey opened
// from its file, and on the same survey reached in a session (B>C's inclination retyped 95 in F4):
// the same shots, C's east and height being where the window lists C (from C>D), never B>C's ends.
void UnreachedPieceTest::aShotLeftOutLendsNoEndToACoordinate() {
    auto file = [](const char* inclination) {
        SurveyFile s{"IZPUS", "Izpuscena", "A", "100", "300", "200", {}};
        s.shots = {{"A", "B", "10", "0", "0"},
                   {"B", "C", "10", "90", inclination},
                   {"C", "D", "5", "45", "-20"},
                   {"B", "D", "12", "60", "-10"}};
        return s;
    };
    auto typeNorth = [](Apart& p) {
        p.Use(Entry::kCoordinates);
        Vnostock* v = p.coordinates();
        const int c = v->points.Find("C");
        QVERIFY(c > 0);
        QCOMPARE(v->points.CellText(c, 1), std::string("106.912"));
        p.PointCell("C", 2, QStringLiteral("207.5"));
        p.Commit();
    };
    std::string opened;
    {
        Apart p(file("95"));
        QCOMPARE(p.object().shotstatus.substr(0, 4), std::string("2022"));
        typeNorth(p);
        if (QTest::currentTestFailed()) return;
        opened = ProjectText(p.object());
    }
    Apart p(file("-30"));
    p.ShotCell(2, entry::kInclination, QStringLiteral("95"));
    p.Commit();
    QCOMPARE(p.object().shotstatus.substr(0, 4), std::string("2022"));
    typeNorth(p);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(QString::fromStdString(ProjectText(p.object())).split(QStringLiteral("\r\n")),
             QString::fromStdString(opened).split(QStringLiteral("\r\n")));
}

// B>Cq retied to C in F5's connection row and C's north typed in the points grid, in one commit: the
// object the two commits give one after the other.
void UnreachedPieceTest::aRetieAndACoordinateInOneCommitAreTheTwoCommits() {
    SurveyFile file{"PREVE", "Prevez", "A", "100", "300", "200", {}};
    file.shots = {{"A", "B", "10", "0", "0"},
                  {"B", "Cq", "10", "90", "-30"},
                  {"C", "D", "5", "45", "-20"},
                  {"D", "E", "4", "10", "5"}};
    QStringList two;
    {
        Apart p(file);
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        p.Commit();
        p.PointCell("C", 2, QStringLiteral("215"));
        p.Commit();
        if (QTest::currentTestFailed()) return;
        two = WholeUnmarked(p.object());
    }
    Apart p(file);
    p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
    p.PointCell("C", 2, QStringLiteral("215"));
    p.Commit();
    QCOMPARE(WholeUnmarked(p.object()), two);
}

// B>Cq retied to C in F5's connection row and C's north typed, in one commit made while a correction
// ("Popravi smeri vizur" 10) is held; its Undo or "Ne" makes the commit again on the object without the
// correction: the object the same keys give where no correction was made.
void UnreachedPieceTest::aRetieAndACoordinateDuringACorrectionOutliveItsUndo_data() {
    QTest::addColumn<bool>("undo");
    QTest::newRow("Undo") << true;
    QTest::newRow("Ne") << false;
}

void UnreachedPieceTest::aRetieAndACoordinateDuringACorrectionOutliveItsUndo() {
    QFETCH(bool, undo);
    SurveyFile file{"PREVE", "Prevez", "A", "100", "300", "200", {}};
    file.shots = {{"A", "B", "10", "0", "0"},
                  {"B", "Cq", "10", "90", "-30"},
                  {"C", "D", "5", "45", "-20"},
                  {"D", "E", "4", "10", "5"}};
    auto keys = [](Apart& p) {
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        p.PointCell("C", 2, QStringLiteral("215"));
        p.Commit();
    };
    QStringList alone;
    {
        Apart p(file);
        keys(p);
        if (QTest::currentTestFailed()) return;
        alone = Whole(p.object());
    }
    Apart p(file);
    p.Correct(true);
    keys(p);
    if (QTest::currentTestFailed()) return;
    if (undo)
        p.Toolbar("tbundo");
    else
        p.Discard();
    QCOMPARE(Whole(p.object()), alone);
}

// While a correction is open, F5 renames B>Xq's to-station X9 and commits, stays open across "Popravi
// dolžine vizur" 1.1, renames it back to Xq and commits; OK (or "Ne") in the correction window: the
// object the same keys give with F5 closed and opened again between the two renames.
void UnreachedPieceTest::aWindowKeptOpenAcrossACorrectionRenamesAsOneOpenedAfresh_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Ne") << false;
}

void UnreachedPieceTest::aWindowKeptOpenAcrossACorrectionRenamesAsOneOpenedAfresh() {
    QFETCH(bool, accept);
    SurveyFile file{"PREIM", "Preimenovanje", "A", "100", "300", "200", {}};
    file.shots = {{"A", "B", "10", "0", "0"},
                  {"B", "C", "10", "90", "-30"},
                  {"C", "D", "8", "200", "5"},
                  {"B", "Xq", "16.94", "105.1", "-19.6"}};
    auto keys = [&](bool reopen) {
        Apart p(file);
        p.OpenCorrection();
        p.ConnectionCell(4, entry::kCTo, QStringLiteral("X9"));
        p.Commit();
        p.CorrectWhole(2, "1.1");
        if (reopen) p.CloseEntry();
        p.ConnectionCell(4, entry::kCTo, QStringLiteral("Xq"));
        p.Commit();
        if (accept)
            p.Accept();
        else
            p.Discard();
        return WholeUnmarked(p.object());
    };
    const QStringList afresh = keys(true);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(keys(false), afresh);
}

QTEST_MAIN(UnreachedPieceTest)
#include "unreached_shots_test.moc"
