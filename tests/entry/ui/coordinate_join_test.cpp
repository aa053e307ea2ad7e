// A piece of the survey cut off in the coordinate window (F5: a tie the survey hangs by retyped a new
// name), then tied again with a coordinate of the tie's station typed in the same commit: the object
// is the one the retie and the coordinate give as two commits, whether F5 stayed open since the cut or
// was opened afresh after it, and whether the coordinate was typed in the session or in a program
// opened afresh on a file of the retied survey; the coordinate stands where it was typed.
#include <QtTest>
#include <cmath>
#include <string>

#include "correction/ui/korekcija_program.h"
#include "entry/coord_fields.h"
#include "entry/ui/vnostock.h"
#include "support/program_windows.h"

using namespace vl;
using namespace vl::testing;

namespace {

// Fixed A; A>B, B>X, X>C and A>C: a loop that misses C, so that C has two places, the one X>C gives
// (the first shot naming C) and the one A>C gives (the shot the computation's walk reaches first
// at C, from A); C>D and D>E hang on C.
SurveyFile TwoPlaces() {
    SurveyFile s{"DVAME", "Dve mesti", "A", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"},  {"B", "X", "12", "80", "10"}, {"X", "C", "9", "170", "-5"},
               {"A", "C", "14", "20", "3"}, {"C", "D", "8", "250", "12"}, {"D", "E", "6", "300", "-8"}};
    return s;
}

// Fixed T9; the loop T9>T15>T16 closed by T9>T16, with T16>T17.. hanging on T16 and a loop T12>T13>T12.
SurveyFile Loops() {
    SurveyFile s{"ZANKA", "Zanke", "T9", "2976.49", "7091.46", "1385.82", {}};
    s.shots = {{"T9", "T10", "10.59", "204.0", "-41.8"},  {"T9", "T11", "6.72", "277.1", "30.4"},
               {"T10", "T12", "11.07", "159.1", "-43.9"}, {"T12", "T13", "8.03", "69.9", "41.6"},
               {"T13", "T12", "10.39", "330.1", "18.2"},  {"T11", "T14", "18.78", "342.3", "-13.0"},
               {"T9", "T15", "8.68", "119.8", "-92.5"},   {"T15", "T10", "27.46", "355.8", "31.0"},
               {"T15", "T16", "28.29", "217.3", "32.0"},  {"T16", "T17", "12.70", "271.2", "7.5"},
               {"T17", "T18", "23.50", "130.1", "-33.3"}, {"T18", "T19", "16.98", "355.7", "29.1"},
               {"T19", "T20", "4.46", "226.0", "4.5"},    {"T9", "T16", "4.08", "327.3", "-22.0"},
               {"T18", "T21", "1.78", "229.3", "16.7"}};
    return s;
}

// Fixed P1, which only the second shot names: P9>R1 comes first, so that the computation walks from P9
// and shifts the whole survey to P1 afterwards; loops P1>P2>P3>P1.
SurveyFile FixedLater() {
    SurveyFile s{"POZNI", "Pozni", "P1", "576.69", "7719.60", "400.90", {}};
    s.shots = {{"P9", "R1", "2.37", "0", "0"},          {"P1", "P2", "26.95", "157.3", "35.7"},
               {"P2", "P3", "33.38", "74.6", "-22.7"},  {"P3", "P1", "5.64", "164.4", "-4.2"},
               {"P3", "P4", "20.78", "177.3", "8.2"},   {"P4", "P5", "14.05", "98.9", "-30.9"},
               {"P5", "P6", "10.23", "92.7", "-25.1"},  {"P1", "P7", "29.32", "51.3", "15.5"},
               {"P3", "P8", "12.27", "152.8", "-36.7"}, {"P8", "P9", "21.84", "130.1", "-43.0"},
               {"P9", "P10", "14.86", "269.3", "-20.8"}};
    return s;
}

// The survey, and what happens to it before the cut.
enum class Before {
    kNothing,    // TwoPlaces as it is
    kMisclosure, // Loops with the misclosure of T9>T15>T16 moved onto T9>T16 by Space in the plan
    kFixedLater, // FixedLater as it is
};

enum class Path {
    kKeptOpen,   // retie and coordinate in one commit, F5 kept open since the cut
    kAfresh,     // the same in an F5 opened afresh after the cut
    kTwoCommits, // the retie committed, then the coordinate
    kFile,       // the retie committed, then the coordinate in a program opened afresh on its file
};

} // namespace

class CoordinateJoinTest : public QObject {
    Q_OBJECT
  private slots:
    void aRetieAndACoordinateGiveOneObjectWhicheverWay_data();
    void aRetieAndACoordinateGiveOneObjectWhicheverWay();
};

void CoordinateJoinTest::aRetieAndACoordinateGiveOneObjectWhicheverWay_data() {
    QTest::addColumn<int>("before");
    // The cut: row `row`'s station `field` retyped `cut`, committed, then retyped `tie` again.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("tie");
    // The coordinate typed with the retie.
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    const int from = entry::kCFrom, to = entry::kCTo;
    const int nothing = static_cast<int>(Before::kNothing), moved = static_cast<int>(Before::kMisclosure),
              later = static_cast<int>(Before::kFixedLater);
    QTest::newRow("C north") << nothing << 5 << from << "Cq"
                             << "C"
                             << "C" << 2 << "212.5";
    QTest::newRow("C height") << nothing << 5 << from << "Cq"
                              << "C"
                              << "C" << 3 << "305.25";
    QTest::newRow("C east") << nothing << 5 << from << "Cq"
                            << "C"
                            << "C" << 1 << "97.75";
    // The misclosure moved onto T9>T16 places T16 after the computation's walk: the piece tied on at
    // T16 goes with it.
    QTest::newRow("misclosure moved, T16 north") << moved << 10 << from << "R1"
                                                 << "T16"
                                                 << "T16" << 2 << "4951.439";
    // The piece apart holds shot 1: the computation walks it first, and the fixed station's piece is
    // the one the shift to P1 moves, to the last bits of its stations.
    QTest::newRow("fixed piece moves, P8 height") << later << 9 << to << "P8q"
                                                  << "P8"
                                                  << "P8" << 3 << "7736.6";
}

void CoordinateJoinTest::aRetieAndACoordinateGiveOneObjectWhicheverWay() {
    QFETCH(int, before);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(QString, cut);
    QFETCH(QString, tie);
    QFETCH(QString, point);
    QFETCH(int, col);
    QFETCH(QString, value);
    const Before what = static_cast<Before>(before);
    const SurveyFile survey = what == Before::kFixedLater   ? FixedLater()
                              : what == Before::kMisclosure ? Loops()
                                                            : TwoPlaces();
    const std::string name = point.toStdString();
    auto run = [&](Path path) -> QStringList {
        Program p(survey);
        if (what == Before::kMisclosure) {
            p.PlanMoveOn("T9", "T16");
            if (QTest::currentTestFailed()) return {};
        }
        // The piece cut off: the station retyped a new name.
        p.ConnectionCell(row, field, cut);
        p.Commit();
        if (path == Path::kAfresh) p.CloseEntry();
        p.ConnectionCell(row, field, tie);
        if (path == Path::kTwoCommits || path == Path::kFile) p.Commit();
        if (QTest::currentTestFailed()) return {};
        if (path == Path::kFile) {
            Program fresh(ProjectText(p.object()), survey.id.c_str());
            fresh.PointCell(name.c_str(), col, value);
            fresh.Commit();
            if (QTest::currentTestFailed()) return {};
            return WholeUnmarked(fresh.object());
        }
        p.PointCell(name.c_str(), col, value);
        p.Commit();
        if (QTest::currentTestFailed()) return {};
        // The coordinate stands where it was typed: F5 opened afresh lists it so, as it rounds it.
        p.CloseEntry();
        p.Use(Entry::kCoordinates);
        Vnostock* v = p.coordinates();
        const int c = v->points.Find(name);
        if (c <= 0) return {point + QStringLiteral(" is not listed")};
        const std::string& listed =
            v->points.rows[static_cast<std::size_t>(c - 1)].full[static_cast<std::size_t>(col - 1)];
        if (std::fabs(entry::CoordValue(listed) - entry::CoordValue(value.toStdString())) > 0.0005)
            return {point + QStringLiteral(" listed at %1").arg(QString::fromStdString(listed))};
        return WholeUnmarked(p.object());
    };
    const QStringList two = run(Path::kTwoCommits);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(run(Path::kFile), two);
    QCOMPARE(run(Path::kAfresh), two);
    QCOMPARE(run(Path::kKeptOpen), two);
}

QTEST_MAIN(CoordinateJoinTest)
#include "coordinate_join_test.moc"
