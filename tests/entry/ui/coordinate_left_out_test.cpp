// The coordinate window (F5) and shots the computation leaves out (an inclination beyond a right
// angle), through the real windows as main() joins them: a station only such shots name is listed as a
// point without a place, and a commit stays possible, changing nothing that was not typed; a coordinate
// typed for a point no shot the computation takes names is refused by name, nothing written; a choice
// among a point's variants (or a mean), held across a correction or made again after its "Ne", never
// rewrites a shot left out; and a window kept open across its commits lists the points one opened
// afresh lists, a name gone from the survey no longer among them.
#include <QAction>
#include <QtTest>
#include <string>
#include <vector>

#include "correction/ui/korekcija_program.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/program_windows.h"
#include "support/shown_messages.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

// A>B, B>C and B>E placed; C>D left out (-92.5): D has no shot the computation takes.
SurveyFile WithStationLeftOut() {
    SurveyFile s{"IZPDD", "Izpuscena D", "A", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"},
               {"B", "C", "10", "90", "-30"},
               {"C", "D", "5", "45", "-92.5"},
               {"B", "E", "12", "60", "-10"}};
    return s;
}

// B>C measured twice, the two disagreeing (two variants of C), B>F, and C>F left out (95).
SurveyFile TwiceWithShotLeftOut() {
    SurveyFile s{"IZPZA", "Dvakrat z izpusceno", "A", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"},
               {"B", "C", "10", "90", "0"},
               {"B", "C", "12", "95", "5"},
               {"B", "F", "9", "20", "0"},
               {"C", "F", "8", "30", "95"}};
    return s;
}

// The points grid as the user sees it: each point's name and shown coordinates.
QStringList Listed(Program& p) {
    QStringList rows;
    Vnostock* v = p.coordinates();
    if (!v) return rows;
    for (int r = 1; r <= v->points.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c <= 3; ++c) cells << QString::fromStdString(v->points.CellText(r, c));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// F5 closed and opened afresh on the object as it stands: what it lists.
QStringList ListedAfresh(Program& p) {
    p.CloseEntry();
    p.Use(Entry::kCoordinates);
    return Listed(p);
}

// The measured texts of shot k as its file gives them.
std::array<std::string, 3> Measured(const SurveyObject& o, int k) {
    return {o.shot(k).shotlength, o.shot(k).shotazimuth, o.shot(k).shotinclination};
}

} // namespace

class CoordinateLeftOutTest : public QObject {
    Q_OBJECT
  private slots:
    void aStationOnlyAShotLeftOutNamesIsListedWithoutPlace_data();
    void aStationOnlyAShotLeftOutNamesIsListedWithoutPlace();
    void aCoordinateNoPlacedShotCarriesIsRefusedByName_data();
    void aCoordinateNoPlacedShotCarriesIsRefusedByName();
    void aChoiceNeverRewritesAShotLeftOut_data();
    void aChoiceNeverRewritesAShotLeftOut();
    void aWindowKeptOpenListsNoNameGoneFromTheSurvey();
};

// D (named only by C>D, left out): F5 commits; with nothing typed the object stays as it was; with an
// edit it is the object a file of it gives; the window kept open lists what one opened afresh lists,
// the station without coordinates.
void CoordinateLeftOutTest::aStationOnlyAShotLeftOutNamesIsListedWithoutPlace_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("unplaced");
    QTest::newRow("nothing typed") << 0 << "D";
    QTest::newRow("B north typed") << 1 << "D";
    QTest::newRow("D renamed D2 in C>D") << 2 << "D2";
}

void CoordinateLeftOutTest::aStationOnlyAShotLeftOutNamesIsListedWithoutPlace() {
    QFETCH(int, edit);
    QFETCH(QString, unplaced);
    Program p(WithStationLeftOut());
    QCOMPARE(p.object().shotstatus.substr(0, 4), std::string("2202"));
    const QStringList before = WholeUnmarked(p.object());
    p.Use(Entry::kCoordinates);
    QVERIFY2(Listed(p).contains(QStringLiteral("D|||")), qPrintable(Listed(p).join(QLatin1Char('\n'))));
    if (edit == 1) p.PointCell("B", 2, QStringLiteral("312.5"));
    if (edit == 2) p.ConnectionCell(3, entry::kCTo, QStringLiteral("D2"));
    if (QTest::currentTestFailed()) return;
    p.prompter.shown.clear();
    p.Commit();
    // Handed over (the computation's own word on the shot left out aside): no refusal, the mark set.
    for (const std::string& m : Messages(p.prompter))
        QVERIFY2(m.find("koordinat") == std::string::npos, m.c_str());
    QVERIFY(p.object().unsaved());
    if (edit == 0) QCOMPARE(WholeUnmarked(p.object()), before);
    {
        Program fresh(SurveyFileOf(p.object()));
        QCOMPARE(WholeUnmarked(p.object()), WholeUnmarked(fresh.object()));
    }
    const QStringList kept = Listed(p);
    QVERIFY2(kept.contains(unplaced + QStringLiteral("|||")), qPrintable(kept.join(QLatin1Char('\n'))));
    QCOMPARE(kept, ListedAfresh(p));
}

// A coordinate typed for D (only C>D, left out, names it) or for E once B>E was renamed B>E2 in the
// window: no shot the computation takes carries it, so "Potrdi" is refused naming the point, and nothing
// is written.
void CoordinateLeftOutTest::aCoordinateNoPlacedShotCarriesIsRefusedByName_data() {
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("D north") << "D" << 2 << false;
    QTest::newRow("D height") << "D" << 3 << false;
    QTest::newRow("E north, B>E renamed") << "E" << 2 << true;
}

void CoordinateLeftOutTest::aCoordinateNoPlacedShotCarriesIsRefusedByName() {
    QFETCH(QString, point);
    QFETCH(int, col);
    QFETCH(bool, renamed);
    Program p(WithStationLeftOut());
    const QStringList before = Whole(p.object());
    if (renamed) p.ConnectionCell(4, entry::kCTo, QStringLiteral("E2"));
    p.PointCell(qPrintable(point), col, QStringLiteral("250"));
    if (QTest::currentTestFailed()) return;
    p.prompter.shown.clear();
    p.Commit();
    const std::vector<std::string> messages = Messages(p.prompter);
    QCOMPARE(messages.size(), std::size_t{1});
    const std::string named = p.ws.letters.letterch + "ke " + point.toStdString() + " ";
    QVERIFY2(messages[0].find(named) != std::string::npos, messages[0].c_str());
    QCOMPARE(Whole(p.object()), before);
}

// C's variant 1, plain mean or weighted mean chosen in F5: held uncommitted across "Vertikalni razteg"
// 0.8, then "Potrdi", gives the object the same choice gives in F5 opened after the correction;
// committed during a correction that is then closed with "Ne", the object the same choice gives with
// no correction made. C>F (left out) keeps its measured texts either way.
void CoordinateLeftOutTest::aChoiceNeverRewritesAShotLeftOut_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("discard");
    for (int k : {1, 0, -1}) {
        const char* kind = k == 1 ? "variant 1" : k == 0 ? "mean" : "weighted mean";
        QTest::addRow("%s held across a correction", kind) << k << false;
        QTest::addRow("%s committed, then Ne", kind) << k << true;
    }
}

void CoordinateLeftOutTest::aChoiceNeverRewritesAShotLeftOut() {
    QFETCH(int, k);
    QFETCH(bool, discard);
    const SurveyFile file = TwiceWithShotLeftOut();
    QStringList made, expected;
    {
        Program p(file);
        QCOMPARE(p.object().shotstatus.substr(4, 1), std::string("0"));
        p.OpenCorrection();
        p.Use(Entry::kCoordinates);
        ClickPointCell(p.coordinates(), "C", 1);
        QCOMPARE(p.coordinates()->variants.size(), std::size_t{2});
        p.ChooseVariant("C", k);
        if (discard) {
            p.Commit();
            p.CloseEntry();
            p.CorrectWhole(3, "0.8");
            p.Discard();
        } else {
            p.CorrectWhole(3, "0.8");
            p.Commit();
        }
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Measured(p.object(), 5), (std::array<std::string, 3>{"8", "30", "95"}));
        made = WholeUnmarked(p.object());
    }
    {
        Program p(file);
        if (!discard) {
            p.OpenCorrection();
            p.CorrectWhole(3, "0.8");
        }
        p.ChooseVariant("C", k);
        p.Commit();
        if (QTest::currentTestFailed()) return;
        expected = WholeUnmarked(p.object());
    }
    QCOMPARE(made, expected);
}

// B>E's target retyped Eq and committed, then typed back E and committed, in F5 kept open: it lists
// what F5 opened afresh lists, Eq no longer among the points.
void CoordinateLeftOutTest::aWindowKeptOpenListsNoNameGoneFromTheSurvey() {
    Program p(WithStationLeftOut());
    p.ConnectionCell(4, entry::kCTo, QStringLiteral("Eq"));
    p.Commit();
    p.ConnectionCell(4, entry::kCTo, QStringLiteral("E"));
    p.Commit();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(p.object().shot(4).shotto, std::string("E"));
    const QStringList kept = Listed(p);
    QVERIFY2(!kept.join(QLatin1Char('\n')).contains(QStringLiteral("Eq|")),
             qPrintable(kept.join(QLatin1Char('\n'))));
    QCOMPARE(kept, ListedAfresh(p));
}

QTEST_MAIN(CoordinateLeftOutTest)
#include "coordinate_left_out_test.moc"
