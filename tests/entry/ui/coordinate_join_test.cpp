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

// The object less its saved or unsaved mark.
QStringList Data(const SurveyObject& o) {
    QStringList whole = Whole(o);
    whole.removeLast();
    return whole;
}

// Fixed A; A>B, B>X, X>C and A>C: a loop that misses C, so that C has two places, the one X>C gives
// (the first shot naming C) and the one A>C gives (the shot the computation's walk reaches first
// at C, from A); C>D and D>E hang on C.
SurveyFile TwoPlaces() {
    SurveyFile s{"DVAME", "Dve mesti", "A", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"},  {"B", "X", "12", "80", "10"}, {"X", "C", "9", "170", "-5"},
               {"A", "C", "14", "20", "3"}, {"C", "D", "8", "250", "12"}, {"D", "E", "6", "300", "-8"}};
    return s;
}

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
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    QTest::newRow("C north") << 2 << "212.5";
    QTest::newRow("C height") << 3 << "305.25";
    QTest::newRow("C east") << 1 << "97.75";
}

void CoordinateJoinTest::aRetieAndACoordinateGiveOneObjectWhicheverWay() {
    QFETCH(int, col);
    QFETCH(QString, value);
    auto run = [&](Path path) -> QStringList {
        Program p(TwoPlaces());
        // C>D cut off: its from-station retyped Cq.
        p.ConnectionCell(5, entry::kCFrom, QStringLiteral("Cq"));
        p.Commit();
        if (path == Path::kAfresh) p.CloseEntry();
        p.ConnectionCell(5, entry::kCFrom, QStringLiteral("C"));
        if (path == Path::kTwoCommits || path == Path::kFile) p.Commit();
        if (QTest::currentTestFailed()) return {};
        if (path == Path::kFile) {
            Program fresh(ProjectText(p.object()), "DVAME");
            fresh.PointCell("C", col, value);
            fresh.Commit();
            if (QTest::currentTestFailed()) return {};
            return Data(fresh.object());
        }
        p.PointCell("C", col, value);
        p.Commit();
        if (QTest::currentTestFailed()) return {};
        // The coordinate stands where it was typed: F5 opened afresh lists it so, as it rounds it.
        p.CloseEntry();
        p.Use(Entry::kCoordinates);
        Vnostock* v = p.coordinates();
        const int c = v->points.Find("C");
        if (c <= 0) return {QStringLiteral("C is not listed")};
        const std::string& listed =
            v->points.rows[static_cast<std::size_t>(c - 1)].full[static_cast<std::size_t>(col - 1)];
        if (std::fabs(entry::CoordValue(listed) - entry::CoordValue(value.toStdString())) > 0.0005)
            return {QStringLiteral("C listed at %1").arg(QString::fromStdString(listed))};
        return Data(p.object());
    };
    const QStringList two = run(Path::kTwoCommits);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(run(Path::kFile), two);
    QCOMPARE(run(Path::kAfresh), two);
    QCOMPARE(run(Path::kKeptOpen), two);
}

QTEST_MAIN(CoordinateJoinTest)
#include "coordinate_join_test.moc"
