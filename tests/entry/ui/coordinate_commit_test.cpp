// The coordinate window's commit by its three rules, through the real windows as main() joins them:
// a cell given what it holds is no edit; what the window shows is what the commit uses (a name typed
// carries the place the points grid shows, a coordinate typed stands where typed, every other place
// comes from the computation of the names the rows hold, in whatever order the user typed); and no
// typed value is lost without a word, on any route (the points grid, "Vpiši pravilne koordinate", a
// variants cell, a commit a correction's undo makes again).
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <string>

#include "core/compute/placement.h"
#include "correction/ui/korekcija_program.h"
#include "entry/coord_fields.h"
#include "entry/ui/vnostock.h"
#include "exchange/delimited.h"
#include "exchange/import_frame.h"
#include "platform/qt/ibox.h"
#include "platform/qt/qt_platform.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/shown_messages.h"
#include "support/typed_keys.h"

using namespace vl;
using namespace vl::testing;

namespace {

// A>B, B>Cq and C>D, D>E: the second piece is tied on by naming Cq C. Fixed A at east 100, north 200,
// height 300.
SurveyFile Untied() {
    SurveyFile s{"VEZAN", "Vezan", "A", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"}, {"B", "Cq", "10", "90", "-30"}, {"C", "D", "5", "45", "-20"},
               {"D", "E", "4", "10", "5"}};
    return s;
}

// A>B, B>C tied to the fixed station C; X>Y, Y>Z a piece apart.
SurveyFile Apart(const char* east = "100", const char* height = "200", const char* north = "300") {
    SurveyFile s{"NARAZ", "Narazen", "C", east, height, north, {}};
    s.shots = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "-30"}, {"X", "Y", "5", "45", "-20"},
               {"Y", "Z", "6", "100", "10"}};
    return s;
}

// A>B, then the loop B-C-D-B, which the walk from A closes at D: D has two places, its variants.
SurveyFile Loop() {
    SurveyFile s{"ZANKA", "Zanka", "A", "100", "100", "100", {}};
    for (const ShotRow& r : kLoopRows) s.shots.push_back({r.from, r.to, r.length, r.azimuth, r.inclination});
    return s;
}

// The object less its unsaved mark and the ends of the shots the computation leaves out, which have
// no place and are in no file.
QStringList Placed(const SurveyObject& o) {
    QStringList whole = WholeUnmarked(o);
    for (int k = 1; k <= o.shotcount(); ++k)
        if (static_cast<std::size_t>(k) > o.shotstatus.size() || o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
            whole.removeAll(whole.filter(QRegularExpression(QStringLiteral("^ends %1:").arg(k))).value(0));
    return whole;
}

// The shown text of a point's coordinate (1 east, 2 north, 3 height) in the coordinate window.
QString Shown(Program& p, const char* point, int col) {
    Vnostock* v = p.coordinates();
    const int r = v->points.Find(point);
    return r > 0 ? QString::fromStdString(v->points.CellText(r, col)) : QString();
}

// Where the coordinate window lists a point (east, north, height, unrounded).
std::array<double, 3> Listed(Program& p, const char* point) {
    Vnostock* v = p.coordinates();
    const int r = v->points.Find(point);
    std::array<double, 3> out{std::nan(""), std::nan(""), std::nan("")};
    if (r <= 0) return out;
    for (std::size_t c = 0; c < 3; ++c) out[c] = entry::CoordValue(v->points.rows[static_cast<std::size_t>(r - 1)].full[c]);
    return out;
}

// F5: row `row` removed (its point cell clicked, Ctrl+Delete).
void RemoveConnection(Program& p, int row) {
    p.Use(Entry::kCoordinates);
    QVERIFY(UserActivates(p.window));
    Vnostock* v = p.coordinates();
    v->tabela->setFocus();
    ClickCell(v->tabela, v->model->index(row - 1, v->red[entry::kCFrom]));
    QTest::keyClick(v->tabela, Qt::Key_Delete, Qt::ControlModifier);
}

// Two objects as the project file holds them, every number read as a number: the same to `digits`
// significant digits. (The same edits made as one commit or as two derive their shots from ends
// computed once or twice, which may part in the last bits.)
void CompareNumbers(const QStringList& a, const QStringList& b, double relative) {
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        // The project file's fields: apart by blanks or "|", each behind its "_".
        const QRegularExpression apart(QStringLiteral("[ |_]+"));
        const QStringList x = a[i].split(apart, Qt::SkipEmptyParts), y = b[i].split(apart, Qt::SkipEmptyParts);
        QVERIFY2(x.size() == y.size(), qPrintable(a[i] + QStringLiteral(" / ") + b[i]));
        for (int j = 0; j < x.size(); ++j) {
            bool okx = false, oky = false;
            const double u = x[j].toDouble(&okx), w = y[j].toDouble(&oky);
            if (okx && oky)
                QVERIFY2(std::fabs(u - w) <= relative * std::max(1.0, std::fabs(u)),
                         qPrintable(a[i] + QStringLiteral(" / ") + b[i]));
            else
                QVERIFY2(x[j] == y[j], qPrintable(a[i] + QStringLiteral(" / ") + b[i]));
        }
    }
}

// The length, azimuth and inclination of a shot from the east, north and height of its two ends, as a
// compass and a clinometer would read them (azimuth from north clockwise, 0..360).
std::array<double, 3> Measured(const std::array<double, 3>& from, const std::array<double, 3>& to) {
    const double e = to[0] - from[0], n = to[1] - from[1], h = to[2] - from[2];
    const double horizontal = std::hypot(e, n);
    double azimuth = std::atan2(e, n) * 180 / M_PI;
    if (azimuth < 0) azimuth += 360;
    return {std::sqrt(e * e + n * n + h * h), azimuth, std::atan2(h, horizontal) * 180 / M_PI};
}

std::array<double, 3> ShotNumbers(const Shot& s) {
    double azimuth = std::stod(s.shotazimuth);
    if (azimuth < 0) azimuth += 360;
    return {std::stod(s.shotlength), azimuth, std::stod(s.shotinclination)};
}

// The messages of the coordinate window's refusals (the computation's own report of a piece apart,
// "Vizura 3 ni povezana!", is none).
std::vector<std::string> Refusals(const ScriptedPrompter& prompter) {
    std::vector<std::string> out;
    for (const std::string& m : Messages(prompter))
        if (m.find("koordinat") != std::string::npos) out.push_back(m);
    return out;
}

bool Refused(const ScriptedPrompter& prompter, std::size_t from, const std::string& point) {
    for (std::size_t m = from; m < prompter.shown.size(); ++m)
        if (prompter.shown[m].text.find(" " + point + " ") != std::string::npos &&
            prompter.shown[m].text.find("koordinat") != std::string::npos)
            return true;
    return false;
}

} // namespace

class CoordinateCommitTest : public QObject {
    Q_OBJECT
  private slots:
    void aNamePastedOverTheSameNameRenamesNothing();
    void aCoordinateTypedAsShownChangesNothing_data();
    void aCoordinateTypedAsShownChangesNothing();
    void aRowEnteredAgainTakesThePlacesTheWindowShows();
    void aRetieAndACoordinateInOneCommitAreTheTwoCommits_data();
    void aRetieAndACoordinateInOneCommitAreTheTwoCommits();
    void aCoordinateBesideAChangeOfThePiecesStandsOrIsRefused_data();
    void aCoordinateBesideAChangeOfThePiecesStandsOrIsRefused();
    void theFixedStationIsRefusedOnEveryRoute_data();
    void theFixedStationIsRefusedOnEveryRoute();
    void aCommitMadeAgainMakesEveryEditThatCanStand_data();
    void aCommitMadeAgainMakesEveryEditThatCanStand();
    void aDigitBeyondTheShownOnesIsAnEdit_data();
    void aDigitBeyondTheShownOnesIsAnEdit();
    void aRowAddedPlacesNoPoint_data();
    void aRowAddedPlacesNoPoint();
    void aDecimalCommaInAFixedStationBoxIsItsPoint_data();
    void aDecimalCommaInAFixedStationBoxIsItsPoint();
    void aRowWithoutTwoNamesDerivesNoMeasure_data();
    void aRowWithoutTwoNamesDerivesNoMeasure();
    void aWindowKeptOpenListsWhatAFreshOneLists_data();
    void aWindowKeptOpenListsWhatAFreshOneLists();
    void aNumberTypedWithBlanksInsideIsOneNumber_data();
    void aNumberTypedWithBlanksInsideIsOneNumber();
    void aTextOfSeveralNumbersIsReadAsItsFirst_data();
    void aTextOfSeveralNumbersIsReadAsItsFirst();
    void aNumberPastedWithANoBreakSpaceIsSavedAsTheNumber_data();
    void aNumberPastedWithANoBreakSpaceIsSavedAsTheNumber();
    void aFixedBoxLeftAsItWasIsNoEdit();
    void aDashInTheFixedEastBoxIsSavedAsTheMinus_data();
    void aDashInTheFixedEastBoxIsSavedAsTheMinus();
};

// Row 2's "Tarča" clicked and "C\r\nD" pasted, row 3 holding D already: the same object as "C" typed in
// row 2 alone, which is the object the same retie gives in the shot entry (F4): B>C and C>D keep their
// measured shots.
void CoordinateCommitTest::aNamePastedOverTheSameNameRenamesNothing() {
    QStringList shotEntry;
    {
        Program p(Untied());
        p.ShotCell(2, entry::kTo, QStringLiteral("C"));
        p.Commit();
        shotEntry = WholeUnmarked(p.object());
    }
    QStringList typed;
    {
        Program p(Untied());
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        p.Commit();
        typed = WholeUnmarked(p.object());
    }
    Program p(Untied());
    p.PasteConnections(2, entry::kCTo, "C\r\nD");
    p.Commit();
    const std::vector<std::string> shots = ShotTexts(p.object());
    QCOMPARE(shots[1], std::string("B|C|10|90|-30"));
    QCOMPARE(shots[2], std::string("C|D|5|45|-20"));
    QCOMPARE(WholeUnmarked(p.object()), typed);
    QCOMPARE(typed, shotEntry);
}

// A coordinate typed exactly as the points grid shows it (at the decimals shown, whatever the digits
// the number text carries, and whatever the fixed station's boxes hold), or as the point's full value
// the cell rounds (the fixed station C's own 405201.12 over the 405201 shown; a computed point's every
// digit), typed or pasted, changes nothing: no shot is derived, nothing is refused.
void CoordinateCommitTest::aCoordinateTypedAsShownChangesNothing_data() {
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("east"); // the fixed station's east box
    QTest::addColumn<bool>("full");    // the point's full value, not the shown one
    QTest::addColumn<bool>("pasted");
    for (const char* point : {"C", "X", "Y"})
        for (const int decimals : {0, 3, 10})
            for (const int col : {1, 2})
                QTest::addRow("%s %s, %d decimals", point, col == 1 ? "east" : "north", decimals)
                    << QString::fromLatin1(point) << col << decimals << QStringLiteral("405201.12") << false << false;
    QTest::newRow("fixed C east, its box 100,5") << "C" << 1 << 3 << "100,5" << false << false;
    for (const char* point : {"C", "B", "A", "Y"})
        for (const int decimals : {0, 2})
            for (const int col : {1, 2, 3})
                for (const bool pasted : {false, true})
                    QTest::addRow("%s's full %s, %d decimals%s", point, col == 1 ? "east" : col == 2 ? "north" : "height",
                                  decimals, pasted ? ", pasted" : "")
                        << QString::fromLatin1(point) << col << decimals << QStringLiteral("405201.12") << true << pasted;
}

void CoordinateCommitTest::aCoordinateTypedAsShownChangesNothing() {
    QFETCH(QString, point);
    QFETCH(int, col);
    QFETCH(int, decimals);
    QFETCH(QString, east);
    QFETCH(bool, full);
    QFETCH(bool, pasted);
    Program p(Apart(qPrintable(east), "1793.25", "123865.87"));
    p.ws.settings.decimals = decimals;
    const QStringList before = WholeUnmarked(p.object());
    p.Use(Entry::kCoordinates);
    const QString shown = Shown(p, qPrintable(point), col);
    QVERIFY(!shown.isEmpty());
    QString typed = shown;
    if (full) {
        Vnostock* v = p.coordinates();
        typed = QString::fromStdString(
            v->points.rows[static_cast<std::size_t>(v->points.Find(qPrintable(point)) - 1)].full[static_cast<std::size_t>(col - 1)]);
        if (point == QLatin1String("C") && col == 1) QCOMPARE(typed, QStringLiteral("405201.12"));
    }
    if (pasted) {
        QVERIFY(UserActivates(p.window));
        p.ws.clipboard = &p.clipboard;
        p.clipboard.SetText(typed.toStdString());
        Vnostock* v = p.coordinates();
        ClickPointCell(v, qPrintable(point), col);
        v->mnupaste->trigger();
        Settle();
        ClickPointCell(v, qPrintable(point), col == 1 ? 2 : 1);
    } else {
        p.PointCell(qPrintable(point), col, typed);
    }
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    QVERIFY(p.ws.mail.vnostock.empty()); // handed over
    QCOMPARE(WholeUnmarked(p.object()), before);
}

// A>B, B>C, C>D, C>E: row 4 (C>E) removed and a row entered at 3 naming D and E (E still listed): the
// shot D>E is derived from where the points grid shows D and E, as a compass and clinometer would read
// it between them.
void CoordinateCommitTest::aRowEnteredAgainTakesThePlacesTheWindowShows() {
    SurveyFile s{"VRSTA", "Vrsta", "A", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}, {"C", "D", "10", "180", "0"},
               {"C", "E", "5", "45", "10"}};
    Program p(s);
    p.Use(Entry::kCoordinates);
    const std::array<double, 3> d = Listed(p, "D"), e = Listed(p, "E");
    RemoveConnection(p, 4);
    p.InsertConnection(3, "D", "E");
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    const Shot& shot = p.object().shot(3);
    QCOMPARE(shot.shotfrom + ">" + shot.shotto, std::string("D>E"));
    const std::array<double, 3> got = ShotNumbers(shot), expected = Measured(d, e);
    for (std::size_t c = 0; c < 3; ++c) QVERIFY2(std::fabs(got[c] - expected[c]) < 1e-9, shot.shotlength.c_str());
    // As the window showed them before: 13.9512 m at 14.4808 degrees, 3.5681 degrees up.
    const std::array<double, 3> shown{13.9512, 14.4808, 3.5681};
    for (std::size_t c = 0; c < 3; ++c) QVERIFY2(std::fabs(got[c] - shown[c]) < 5e-5, shot.shotlength.c_str());
}

// C's north typed 215 and row 2's "Tarča" typed C (tying C's piece on), in either order, in one
// commit: the object the tie and the coordinate give as two commits, the tie first.
void CoordinateCommitTest::aRetieAndACoordinateInOneCommitAreTheTwoCommits_data() {
    QTest::addColumn<bool>("coordinateFirst");
    QTest::newRow("the coordinate, then the tie") << true;
    QTest::newRow("the tie, then the coordinate") << false;
}

void CoordinateCommitTest::aRetieAndACoordinateInOneCommitAreTheTwoCommits() {
    QFETCH(bool, coordinateFirst);
    QStringList two;
    {
        Program p(Untied());
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        p.Commit();
        p.PointCell("C", 2, QStringLiteral("215"));
        p.Commit();
        two = WholeUnmarked(p.object());
        // B>C 11.1803 m at 60 degrees, 26.565 degrees down; C>D 4.0960 m at 116.793, 24.677 down.
        const std::array<double, 3> bc = ShotNumbers(p.object().shot(2)), cd = ShotNumbers(p.object().shot(3));
        const std::array<double, 3> bcShown{11.1803, 60, -26.565}, cdShown{4.0960, 116.793, -24.677};
        for (std::size_t c = 0; c < 3; ++c) {
            QVERIFY2(std::fabs(bc[c] - bcShown[c]) < 5e-4, p.object().shot(2).shotazimuth.c_str());
            QVERIFY2(std::fabs(cd[c] - cdShown[c]) < 5e-4, p.object().shot(3).shotazimuth.c_str());
        }
    }
    Program p(Untied());
    if (coordinateFirst) {
        p.PointCell("C", 2, QStringLiteral("215"));
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
    } else {
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        p.PointCell("C", 2, QStringLiteral("215"));
    }
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    CompareNumbers(WholeUnmarked(p.object()), two, 1e-9);
    QVERIFY(std::fabs(Listed(p, "C")[1] - 215) < 1e-9);
}

// A coordinate typed together with another edit that changes the pieces of the survey in the same
// commit stands where it was typed (a window opened afresh on the file of the commit lists it so, and
// the object is the one that file opens as), or the commit is refused naming it and writes nothing.
void CoordinateCommitTest::aCoordinateBesideAChangeOfThePiecesStandsOrIsRefused_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("point");
    QTest::addColumn<bool>("stands");
    QTest::newRow("the fixed station X, A's north") << "fixed X" << "A" << false;
    QTest::newRow("the fixed station X, Z's north") << "fixed X" << "Z" << true;
    QTest::newRow("the prefix p, pX's north") << "prefix" << "pX" << false;
    QTest::newRow("the prefix p, pY's north") << "prefix" << "pY" << true;
    QTest::newRow("X>Y removed, Y's north") << "remove" << "Y" << false;
    QTest::newRow("X>Y removed, Z's north") << "remove" << "Z" << true;
    QTest::newRow("Q>X entered above, Q's north") << "insert" << "Q" << false;
    QTest::newRow("Q>X entered above, Y's north") << "insert" << "Y" << true;
    QTest::newRow("A>B's B renamed N, A's north") << "cut" << "A" << false;
    QTest::newRow("A>B's B renamed N, N's north") << "cut" << "N" << true;
}

void CoordinateCommitTest::aCoordinateBesideAChangeOfThePiecesStandsOrIsRefused() {
    QFETCH(QString, change);
    QFETCH(QString, point);
    QFETCH(bool, stands);
    Program p(Apart());
    const QStringList before = Whole(p.object());
    p.Use(Entry::kCoordinates);
    Vnostock* v = p.coordinates();
    if (change == QLatin1String("fixed X")) {
        QVERIFY(UserActivates(p.window));
        v->fixt->setFocus();
        v->fixt->selectAll();
        QTest::keyClicks(v->fixt, QStringLiteral("X"));
        v->fixx->setFocus();
    } else if (change == QLatin1String("prefix")) {
        p.prompter.inputs.push_back("p");
        QVERIFY(UserActivates(p.window));
        v->mnupredpona->trigger();
    } else if (change == QLatin1String("remove")) {
        RemoveConnection(p, 3);
    } else if (change == QLatin1String("insert")) {
        p.InsertConnection(3, "Q", "X");
    } else if (change == QLatin1String("cut")) {
        p.ConnectionCell(1, entry::kCTo, QStringLiteral("N"));
    }
    if (QTest::currentTestFailed()) return;
    const std::string name = point.toStdString();
    QVERIFY2(v->points.Find(name) > 0, name.c_str());
    if (name == "Q") {
        p.PointCell("Q", 1, QStringLiteral("90"));
        p.PointCell("Q", 3, QStringLiteral("300"));
    }
    p.PointCell(name.c_str(), 2, QStringLiteral("250"));
    p.prompter.shown.clear();
    p.Commit();
    if (!stands) {
        QVERIFY2(Refused(p.prompter, 0, name), Messages(p.prompter).empty() ? "no message" : Messages(p.prompter)[0].c_str());
        QCOMPARE(Whole(p.object()), before);
        return;
    }
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    QCOMPARE(Placed(p.object()), Placed(Program(SurveyFileOf(p.object())).object()));
    p.CloseEntry();
    p.Use(Entry::kCoordinates);
    QVERIFY2(std::fabs(Listed(p, name.c_str())[1] - 250) < 1e-9, qPrintable(QString::number(Listed(p, name.c_str())[1])));
}

// The fixed station D (two places: the loop B>C>D>B misses) stands at its boxes: a coordinate given it
// on any route that writes a point's coordinates is refused naming it, as the points grid refuses it,
// and nothing is written.
void CoordinateCommitTest::theFixedStationIsRefusedOnEveryRoute_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("the points grid") << "points";
    QTest::newRow("Vpiši pravilne koordinate") << "typed";
    QTest::newRow("a variants cell") << "variant";
    QTest::newRow("the variants grid's double click") << "double click";
    QTest::newRow("Izberi varianto 2") << "choice";
}

void CoordinateCommitTest::theFixedStationIsRefusedOnEveryRoute() {
    QFETCH(QString, route);
    SurveyFile s{"FIKSA", "Fiksna", "D", "100", "300", "200", {}};
    s.shots = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}, {"C", "D", "10", "180", "0"},
               {"D", "B", "10.2", "271", "2"}, {"C", "E", "5", "135", "-10"}};
    Program p(s);
    const QStringList before = Whole(p.object());
    p.Use(Entry::kCoordinates);
    Vnostock* v = p.coordinates();
    ClickPointCell(v, "D", 2);
    QVERIFY(v->variantsShown());
    if (route == QLatin1String("points")) {
        p.PointCell("D", 2, QStringLiteral("205"));
    } else if (route == QLatin1String("typed")) {
        p.prompter.inputs.push_back("/205/");
        v->mnudvpis->trigger();
    } else if (route == QLatin1String("variant")) {
        // The variant where D stands.
        int k = 1;
        for (int i = 1; i <= static_cast<int>(v->variants.size()); ++i)
            if (v->variants[static_cast<std::size_t>(i - 1)].shown ==
                v->points.rows[static_cast<std::size_t>(v->points.Find("D") - 1)].shown)
                k = i;
        p.VariantCell("D", k, 2, QStringLiteral("205"));
    } else if (route == QLatin1String("double click")) {
        RunVariantCommand(p.prompter, v, VariantCommand::kDoubleClick);
    } else {
        // The variant where D does not stand.
        int k = 1;
        for (int i = 1; i <= static_cast<int>(v->variants.size()); ++i)
            if (v->variants[static_cast<std::size_t>(i - 1)].shown !=
                v->points.rows[static_cast<std::size_t>(v->points.Find("D") - 1)].shown)
                k = i;
        p.ChooseVariant("D", k);
    }
    p.prompter.shown.clear();
    p.Commit();
    QVERIFY2(Refused(p.prompter, 0, "D"), Messages(p.prompter).empty() ? "no message" : Messages(p.prompter)[0].c_str());
    QVERIFY(Messages(p.prompter)[0].find("je fiksna to") != std::string::npos);
    QCOMPARE(Whole(p.object()), before);
}

// "Popravi smeri vizur" 10 held; F5: X's north typed as listed (no edit), and another edit of the
// user's, "Potrdi". The correction's Undo, or the window closed with "Ne", makes the commit again on the
// survey without the correction: the object is the one the same edit gives there in a program that
// never corrected.
void CoordinateCommitTest::aCommitMadeAgainMakesEveryEditThatCanStand_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("undo");
    for (const char* edit : {"Y's height", "B's east", "row 4's Do", "row 3's left dimension"})
        for (const bool undo : {true, false})
            QTest::addRow("%s, %s", edit, undo ? "Undo" : "Ne") << QString::fromLatin1(edit) << undo;
}

void CoordinateCommitTest::aCommitMadeAgainMakesEveryEditThatCanStand() {
    QFETCH(QString, edit);
    QFETCH(bool, undo);
    auto make = [&](Program& p) {
        if (edit == QLatin1String("Y's height"))
            p.PointCell("Y", 3, QStringLiteral("310.25"));
        else if (edit == QLatin1String("B's east"))
            p.PointCell("B", 1, QStringLiteral("95"));
        else if (edit == QLatin1String("row 4's Do"))
            p.ConnectionCell(4, entry::kCTo, QStringLiteral("Z7"));
        else
            p.ConnectionCell(3, entry::kCLeft1, QStringLiteral("2"));
    };
    QStringList alone;
    {
        Program q(Apart());
        q.Use(Entry::kCoordinates);
        make(q);
        q.prompter.shown.clear();
        q.Commit();
        QCOMPARE(Refusals(q.prompter), std::vector<std::string>());
        alone = WholeUnmarked(q.object());
    }
    Program p(Apart());
    p.Correct(true);
    p.Use(Entry::kCoordinates);
    p.PointCell("X", 2, Shown(p, "X", 2));
    make(p);
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    p.CloseEntry();
    if (undo)
        p.Toolbar("tbundo");
    else
        p.Discard();
    CompareNumbers(WholeUnmarked(p.object()), alone, 1e-9);
}

// B's east or north typed with more digits than the cell shows (A>B, B>C to the fixed station C at
// Gauss-Krüger coordinates; X>Y, Y>Z a piece apart): an edit, however close to the shown value. B stands
// where typed, A and C stay, and A>B and B>C are what a compass and a clinometer read between the
// places. The same number as shown, whatever its spelling, is no edit: nothing changes.
void CoordinateCommitTest::aDigitBeyondTheShownOnesIsAnEdit_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("edit");
    QTest::newRow("0 decimals, east 405192.2 over 405192") << 0 << 1 << "405192.2" << true;
    QTest::newRow("3 decimals, north 123865.8702 over 123865.87") << 3 << 2 << "123865.8702" << true;
    QTest::newRow("2 decimals, east 405192.4637 over 405192.46") << 2 << 1 << "405192.4637" << true;
    QTest::newRow("0 decimals, east 405192") << 0 << 1 << "405192" << false;
    QTest::newRow("0 decimals, east 405192.0") << 0 << 1 << "405192.0" << false;
    QTest::newRow("0 decimals, east 405192.00") << 0 << 1 << "405192.00" << false;
    QTest::newRow("0 decimals, east 405192,0") << 0 << 1 << "405192,0" << false;
    QTest::newRow("3 decimals, north 123865.870") << 3 << 2 << "123865.870" << false;
}

void CoordinateCommitTest::aDigitBeyondTheShownOnesIsAnEdit() {
    QFETCH(int, decimals);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, edit);
    Program p(Apart("405201.12", "1793.25", "123865.87"));
    p.ws.settings.decimals = decimals;
    const QStringList before = WholeUnmarked(p.object());
    p.Use(Entry::kCoordinates);
    const std::array<double, 3> a = Listed(p, "A"), c = Listed(p, "C");
    std::array<double, 3> b = Listed(p, "B");
    if (edit) QVERIFY(entry::CoordValue(Shown(p, "B", col).toStdString()) != entry::CoordValue(typed.toStdString()));
    p.PointCell("B", col, typed);
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    if (!edit) {
        QCOMPARE(WholeUnmarked(p.object()), before);
        return;
    }
    b[static_cast<std::size_t>(col - 1)] = entry::CoordValue(typed.toStdString());
    const std::array<double, 3> ab = Measured(a, b), bc = Measured(b, c);
    const std::array<double, 3> gotAb = ShotNumbers(p.object().shot(1)), gotBc = ShotNumbers(p.object().shot(2));
    for (std::size_t k = 0; k < 3; ++k) {
        QVERIFY2(std::fabs(gotAb[k] - ab[k]) < 1e-9, p.object().shot(1).shotlength.c_str());
        QVERIFY2(std::fabs(gotBc[k] - bc[k]) < 1e-9, p.object().shot(2).shotlength.c_str());
    }
    QCOMPARE(ShotTexts(p.object())[2], std::string("X|Y|5|45|-20"));
    // Opened afresh on its file, the window lists B where it was typed, and A and C where they were.
    QCOMPARE(Placed(p.object()), Placed(Program(SurveyFileOf(p.object())).object()));
    p.CloseEntry();
    p.Use(Entry::kCoordinates);
    for (std::size_t k = 0; k < 3; ++k) {
        QVERIFY(std::fabs(Listed(p, "B")[k] - b[k]) < 1e-9);
        QVERIFY(std::fabs(Listed(p, "A")[k] - a[k]) < 1e-9);
        QVERIFY(std::fabs(Listed(p, "C")[k] - c[k]) < 1e-9);
    }
}

// A>B, B>Cq, C>D, D>E (C's piece apart): row 2's "Tarča" retyped C, which ties the piece on, and a row
// A>E entered above row 1, in either order, in one commit. The row added has no measurement of its own:
// it places no point (E's listing stays where the tie puts it) and is derived from the places the tie
// gives, as the two commits give it, the tie first; B>C and C>D keep their measures.
void CoordinateCommitTest::aRowAddedPlacesNoPoint_data() {
    QTest::addColumn<bool>("tieFirst");
    QTest::newRow("the tie, then the row") << true;
    QTest::newRow("the row, then the tie") << false;
}

void CoordinateCommitTest::aRowAddedPlacesNoPoint() {
    QFETCH(bool, tieFirst);
    QStringList two;
    std::array<double, 3> a{}, e{};
    {
        Program p(Untied());
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        p.Commit();
        a = Listed(p, "A");
        e = Listed(p, "E");
        p.InsertConnection(1, "A", "E");
        p.Commit();
        two = WholeUnmarked(p.object());
    }
    Program p(Untied());
    p.Use(Entry::kCoordinates);
    if (tieFirst) {
        p.ConnectionCell(2, entry::kCTo, QStringLiteral("C"));
        QCOMPARE(Listed(p, "E"), e);
    }
    p.InsertConnection(1, "A", "E");
    if (tieFirst) QCOMPARE(Listed(p, "E"), e); // the row added moves no point
    if (!tieFirst) p.ConnectionCell(3, entry::kCTo, QStringLiteral("C"));
    QCOMPARE(Listed(p, "E"), e);
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    const std::vector<std::string> shots = ShotTexts(p.object());
    QCOMPARE(shots[2], std::string("B|C|10|90|-30"));
    QCOMPARE(shots[3], std::string("C|D|5|45|-20"));
    const std::array<double, 3> ae = ShotNumbers(p.object().shot(1)), measured = Measured(a, e);
    for (std::size_t k = 0; k < 3; ++k) QVERIFY2(std::fabs(ae[k] - measured[k]) < 1e-9, shots[0].c_str());
    // As 3f868be gave it: 22.328 m at 36.312 degrees, 16.553 degrees down.
    const std::array<double, 3> shown{22.328, 36.312, -16.553};
    for (std::size_t k = 0; k < 3; ++k) QVERIFY2(std::fabs(ae[k] - shown[k]) < 5e-4, shots[0].c_str());
    CompareNumbers(WholeUnmarked(p.object()), two, 1e-12);
}

// The main window's fixed-station box typed with a decimal comma and left: the number is the one the
// decimal point gives, in every place that reads it. C is placed and listed there, a commit of nothing
// moves nothing, B's east typed stands where typed, and everything is what the same number typed with
// a point gives; a file holding the comma opens as the one holding the point.
void CoordinateCommitTest::aDecimalCommaInAFixedStationBoxIsItsPoint_data() {
    QTest::addColumn<int>("box"); // 0 east, 1 north, 2 height
    QTest::addColumn<QString>("comma");
    QTest::newRow("east 100,5") << 0 << "100,5";
    QTest::newRow("east -1000,5") << 0 << "-1000,5";
    QTest::newRow("north 123865,87") << 1 << "123865,87";
    QTest::newRow("height 1793,25") << 2 << "1793,25";
}

void CoordinateCommitTest::aDecimalCommaInAFixedStationBoxIsItsPoint() {
    QFETCH(int, box);
    QFETCH(QString, comma);
    QString point = comma;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = point.toDouble();
    // Each step's object, by the text typed into the box.
    const auto steps = [&](const QString& typed) {
        QStringList out; // the object whole (one entry), C's listing, ...
        Program p(Apart());
        p.MainFix(box, typed);
        out << WholeUnmarked(p.object()).join(QLatin1Char('\n'));
        p.Use(Entry::kCoordinates);
        const double listed = Listed(p, "C")[static_cast<std::size_t>(box)];
        out << QString::number(listed, 'g', 17);
        p.Commit();
        out << WholeUnmarked(p.object()).join(QLatin1Char('\n'));
        p.PointCell("B", 1, QStringLiteral("92.84"));
        p.Commit();
        out << WholeUnmarked(p.object()).join(QLatin1Char('\n'));
        p.CloseEntry();
        p.Use(Entry::kCoordinates);
        out << QString::number(Listed(p, "B")[0], 'g', 17);
        return out;
    };
    const QStringList withComma = steps(comma), withPoint = steps(point);
    QCOMPARE(withComma, withPoint);
    QCOMPARE(withComma[1].toDouble(), value); // C listed at the number typed
    QCOMPARE(withComma[2], withComma[0]);     // a commit of nothing
    QVERIFY2(std::fabs(withComma[4].toDouble() - 92.84) < 1e-9, qPrintable(withComma[4]));
    // A file holding the comma, and one holding the point.
    const auto file = [&](const QString& text) {
        std::array<std::string, 3> boxes{"100", "200", "300"}; // east, height, north as Apart takes them
        boxes[box == 0 ? 0 : box == 1 ? 2 : 1] = text.toStdString();
        return Apart(boxes[0].c_str(), boxes[1].c_str(), boxes[2].c_str());
    };
    Program fromFile(file(comma));
    QCOMPARE(WholeUnmarked(fromFile.object()), WholeUnmarked(Program(file(point)).object()));
    fromFile.Use(Entry::kCoordinates);
    QCOMPARE(Listed(fromFile, "C")[static_cast<std::size_t>(box)], value);
}

// A row with one station name, or the same name twice, is no connection: nothing is derived from its
// ends. A row added so is saved without measures; a row of a shot keeps the shot's measures (also where
// a coordinate of its named point is typed). Its "Do" typed later in the shot entry makes a shot with
// no measures, which the computation leaves out.
void CoordinateCommitTest::aRowWithoutTwoNamesDerivesNoMeasure_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("saved");
    QTest::newRow("a row entered at 2 with B only") << "insert B" << 2 << "B||||";
    QTest::newRow("a row entered at 4 with B only") << "insert B" << 4 << "B||||";
    QTest::newRow("a row entered at 2 as B>B") << "insert B>B" << 2 << "B|B|||";
    QTest::newRow("row 3's Do emptied") << "empty Do" << 3 << "C||5|45|-20";
    QTest::newRow("row 2's Do emptied, B's east typed") << "empty Do, B typed" << 2 << "B||10|90|-30";
}

void CoordinateCommitTest::aRowWithoutTwoNamesDerivesNoMeasure() {
    QFETCH(QString, edit);
    QFETCH(int, row);
    QFETCH(QString, saved);
    Program p(Untied());
    const std::vector<std::string> before = ShotTexts(p.object());
    p.Use(Entry::kCoordinates);
    Vnostock* v = p.coordinates();
    if (edit.startsWith(QLatin1String("insert"))) {
        QVERIFY(UserActivates(p.window));
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[entry::kCFrom]));
        QTest::keyClick(v->tabela, Qt::Key_Insert, Qt::ControlModifier);
        p.ConnectionCell(row, entry::kCFrom, QStringLiteral("B"));
        if (edit.endsWith(QLatin1String("B>B"))) p.ConnectionCell(row, entry::kCTo, QStringLiteral("B"));
    } else {
        QVERIFY(UserActivates(p.window));
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(row - 1, v->red[entry::kCTo]));
        QTest::keyClick(v->tabela, Qt::Key_Delete);
        QTest::keyClick(v->tabela, Qt::Key_Right);
        if (edit.endsWith(QLatin1String("typed"))) p.PointCell("B", 1, QStringLiteral("95"));
    }
    QCOMPARE(QString::fromStdString(v->connections.Text(row, entry::kCTo)), saved.section(QLatin1Char('|'), 1, 1));
    p.prompter.shown.clear();
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    std::vector<std::string> expected = before;
    if (edit.startsWith(QLatin1String("insert")))
        expected.insert(expected.begin() + (row - 1), saved.toStdString());
    else
        expected[static_cast<std::size_t>(row - 1)] = saved.toStdString();
    std::vector<std::string> got = ShotTexts(p.object());
    if (edit.endsWith(QLatin1String("typed"))) {
        // A>B derived to where B was typed; every other shot as measured.
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got[0] != expected[0]);
        got[0] = expected[0];
    }
    QCOMPARE(got, expected);
    if (!edit.startsWith(QLatin1String("insert")) || edit.endsWith(QLatin1String("B>B"))) return;
    // F4: its "Do" typed.
    p.ShotCell(row, entry::kTo, QStringLiteral("Z"));
    p.Commit();
    QCOMPARE(ShotTexts(p.object())[static_cast<std::size_t>(row - 1)], std::string("B|Z|||"));
    QCOMPARE(p.object().shotstatus[static_cast<std::size_t>(row - 1)], '0');
}

// The coordinate window kept open lists what a window opened afresh on the object lists: after a
// commit of a coordinate typed with more digits than shown, and after a correction held while the
// window committed is taken back by Undo or "Ne" (the window not entered again meanwhile).
// The shot entry (F4) kept open likewise shows every cell a window opened afresh shows.
void CoordinateCommitTest::aWindowKeptOpenListsWhatAFreshOneLists_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("shots");
    for (const bool shots : {false, true}) {
        const char* window = shots ? "F4" : "F5";
        QTest::addRow("%s, a commit", window) << "commit" << shots;
        QTest::addRow("%s, a commit, then Undo", window) << "undo" << shots;
        QTest::addRow("%s, a commit, then Ne", window) << "ne" << shots;
    }
}

void CoordinateCommitTest::aWindowKeptOpenListsWhatAFreshOneLists() {
    QFETCH(QString, route);
    QFETCH(bool, shots);
    Program p(Apart());
    if (route != QLatin1String("commit")) p.Correct(true);
    if (shots) {
        p.ShotCell(3, entry::kLength, QStringLiteral("5.25"));
        QTest::keyClick(p.shots()->tabela, Qt::Key_Left);
    } else {
        p.Use(Entry::kCoordinates);
        p.PointCell("Y", 1, QStringLiteral("94.314257"));
    }
    p.Commit();
    QCOMPARE(Refusals(p.prompter), std::vector<std::string>());
    const QStringList committed = WholeUnmarked(p.object());
    if (route == QLatin1String("undo"))
        p.Toolbar("tbundo");
    else if (route == QLatin1String("ne"))
        p.Discard();
    if (route != QLatin1String("commit")) QVERIFY(WholeUnmarked(p.object()) != committed); // the correction went
    const auto listing = [&] {
        QStringList rows;
        if (shots) {
            const entry::ShotGrid& g = p.shots()->grid;
            for (int r = 1; r <= g.RowCount(); ++r) {
                QString row;
                for (int k = 1; k <= entry::kFieldCount; ++k) row += QString::fromStdString(g.Text(r, k)) + QLatin1Char('|');
                rows << row;
            }
            return rows;
        }
        for (const entry::PointRow& r : p.coordinates()->points.rows)
            rows << QString::fromStdString(r.name + "|" + r.shown[0] + "|" + r.shown[1] + "|" + r.shown[2] + "|" +
                                           r.full[0] + "|" + r.full[1] + "|" + r.full[2]);
        return rows;
    };
    const QStringList kept = listing();
    if (shots)
        QVERIFY2(kept.filter(QStringLiteral("|5.25|")).size() == 1, qPrintable(kept.join(QLatin1Char('\n'))));
    else
        QVERIFY2(kept.filter(QStringLiteral("Y|94.314|")).size() == 1, qPrintable(kept.join(QLatin1Char('\n'))));
    p.CloseEntry();
    p.Use(shots ? Entry::kShots : Entry::kCoordinates);
    QCOMPARE(kept, listing());
}

namespace {

// The routes by which a number reaches the object: typed keys, or (the "pasted" ones) text the window
// system's clipboard holds, as a document or a web page copied it.
enum Route : int {
    // F5: B's east, north or height typed into the points grid.
    kPointEast,
    kPointNorth,
    kPointHeight,
    // F4: shot 1's length, shot 2's azimuth typed.
    kShotLength,
    kShotAzimuth,
    // F5: row 1's left typed.
    kConnectionLeft,
    // F4: the fixed station's east box typed.
    kShotsFixedEast,
    // The main window: the fixed north box typed.
    kMainFixedNorth,
    // F5: a variant cell of D typed.
    kVariant,
    // F5: "Vpiši pravilne koordinate" for B, the answer given to the scripted prompter.
    kTypedCoordinates,
    // F4, F5: a block pasted into shot 2, into row 2, from the tests' memory clipboard.
    kShotsBlock,
    kConnectionsBlock,
    // F4: shot 1's inclination, the object's name box, the declination box typed; the declination box
    // typed and committed while it still has the focus.
    kShotInclination,
    kShotsName,
    kShotsDeclination,
    kShotsDeclinationFocused,
    // F5: the fixed station's east box typed.
    kCoordinatesFixedEast,
    // F5: "Vpiši pravilne koordinate" for B, typed into the program's input box.
    kTypedCoordinatesBox,
    // F5: into B's east, north or height cell.
    kPointEastPasted,
    kPointNorthPasted,
    kPointHeightPasted,
    // F4: into shot 1's length, its inclination.
    kShotLengthPasted,
    kShotInclinationPasted,
    // F5, the main window: Ctrl+V in the fixed station's east box; the main window: in the name box.
    kCoordinatesFixedEastPasted,
    kMainFixedEastPasted,
    kMainNamePasted,
    // F4, F5: a block from shot 2's length on, from row 2's left on.
    kShotsBlockPasted,
    kConnectionsBlockPasted,
    // F5: the whole points grid selected, lines pasted, "Da" to listing the points anew.
    kPointsListingPasted,
    // F5: a block pasted from B's east on.
    kPointsBlockPasted,
    // The main window: the fixed east box typed.
    kMainFixedEast,
    // F5: Ctrl+V in the fixed station's east box, the box left by Tab.
    kCoordinatesFixedEastPastedTab,
    // F4: shot 1's length typed into the edit box, another cell clicked.
    kShotLengthEditBox,
};

// The scripted prompter's answers and messages, but the input box the program's own dialog, so that
// what is typed into it reaches the program as the window system gives it.
class ProgramInputBox : public Prompter {
  public:
    explicit ProgramInputBox(Prompter& rest) : rest_(rest) {}
    int MessageBox(const std::string& text, int buttons, const std::string& title) override {
        return rest_.MessageBox(text, buttons, title);
    }
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultText) override {
        return box_.InputBox(title, prompt, defaultText);
    }

  private:
    Prompter& rest_;
    QtPrompter box_;
};

// Once the program's input box is open: `text` typed into it, OK clicked.
void AnswerInputBox(const QString& text) {
    QTimer::singleShot(0, [text] {
        Ibox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<Ibox*>(w); b && b->isVisible()) box = b;
        QVERIFY(box);
        box->Text1->clear();
        TypeKeys(box->Text1, text);
        QTest::mouseClick(box->Command1, Qt::LeftButton);
    });
}

} // namespace

// A number typed with blanks inside is the number the blanks stand in ("405 193" is 405193, as lists
// print a national-grid coordinate): on every route of the entry windows and the main window's boxes,
// the object is the one the same number typed without them gives, to the last field and end, and a
// cell shows that number. A blank is any space character a document gives between digit groups (the
// no-break, narrow no-break, thin and figure spaces), and a minus sign as documents print it (U+2212,
// the en dash of word processors, or any dash of U+2010 to U+2015 a PDF sets) is the sign, typed or
// pasted; with a decimal comma, "." between three-digit groups marks the groups ("405.193,5"), while
// "1.234" alone is 1.234; a name keeps a blank where the user saw one.
void CoordinateCommitTest::aNumberTypedWithBlanksInsideIsOneNumber_data() {
    QTest::addColumn<int>("route");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("blanks");
    QTest::addColumn<QString>("plain");
    const auto row = [](const char* name, Route route, int decimals, const char16_t* blanks,
                        const char* plain) {
        QTest::newRow(name) << int(route) << decimals << QString::fromUtf16(blanks)
                            << QString::fromUtf8(plain);
    };
    row("F5 B's east", kPointEast, 0, u"405 193", "405193");
    row("F5 B's north, a decimal comma", kPointNorth, 3, u"123 866,5", "123866.5");
    row("F5 B's height, a sign", kPointHeight, 2, u"- 1 793,125", "-1793.125");
    row("F4 shot 1's length", kShotLength, 3, u"10 5", "105");
    row("F4 shot 2's azimuth, wrapped", kShotAzimuth, 3, u"4 00,5", "400.5");
    row("F5 row 1's left", kConnectionLeft, 3, u"1 2,5", "12.5");
    row("F4 fixed east box", kShotsFixedEast, 3, u"405 202,12", "405202.12");
    row("the main window's fixed north box", kMainFixedNorth, 3, u"123 866,87", "123866.87");
    row("F5 a variant cell of D", kVariant, 3, u"1 10,5", "110.5");
    row("F5 Vpisi pravilne koordinate for B", kTypedCoordinates, 0, u"405 193,5/ 123 866/",
        "405193.5/123866/");
    row("F4 a block pasted into shot 2", kShotsBlock, 3, u"10\t4 00,5", "10\t400.5");
    row("F5 a block pasted into row 2", kConnectionsBlock, 3, u"1 2,5\t- 3", "12.5\t-3");
    // Typed: the spaces and signs a keyboard layout or an input method gives.
    row("F5 B's east, a no-break space", kPointEast, 0, u"405\u00A0193", "405193");
    row("F5 B's north, a narrow no-break space", kPointNorth, 3, u"123\u202F866,5", "123866.5");
    row("F5 B's height, a minus sign and a thin space", kPointHeight, 2, u"\u22121\u2009793,125",
        "-1793.125");
    row("F5 B's height, an en dash", kPointHeight, 2, u"\u20131793,125", "-1793.125");
    row("F4 shot 1's length, a no-break space", kShotLength, 3, u"10\u00A05", "105");
    row("F4 shot 1's length, a narrow no-break space", kShotLength, 3, u"10\u202F5", "105");
    row("F4 shot 2's azimuth, a figure space", kShotAzimuth, 3, u"4\u200700,5", "400.5");
    row("F4 shot 1's inclination, a minus sign", kShotInclination, 3, u"\u221212,5", "-12.5");
    row("F4 shot 1's inclination, an en dash", kShotInclination, 3, u"\u201312,5", "-12.5");
    row("F5 row 1's left, a thin space", kConnectionLeft, 3, u"1\u20092,5", "12.5");
    row("F4 fixed east box, a no-break space", kShotsFixedEast, 3, u"405\u00A0202,12", "405202.12");
    row("F4 name box, a no-break space", kShotsName, 3, u"Jama\u00A0pod", "Jama pod");
    row("F4 declination box, a minus sign", kShotsDeclination, 3, u"\u22122", "-2");
    row("F4 declination box still typed in, a minus sign and a decimal comma", kShotsDeclinationFocused, 3,
        u"\u22122,5", "-2.5");
    row("F4 declination box still typed in, an en dash and a blank", kShotsDeclinationFocused, 3,
        u"\u20132 0,5", "-20.5");
    row("F5 fixed east box, a narrow no-break space", kCoordinatesFixedEast, 3, u"405\u202F202,12",
        "405202.12");
    row("F5 fixed east box, a minus sign", kCoordinatesFixedEast, 3, u"\u2212405202.12", "-405202.12");
    row("the main window's fixed north box, a no-break space", kMainFixedNorth, 3, u"123\u00A0866,87",
        "123866.87");
    row("the main window's fixed north box, a minus sign", kMainFixedNorth, 3, u"\u2212123\u202F866,87",
        "-123866.87");
    row("F5 a variant cell of D, a minus sign and a no-break space", kVariant, 3, u"\u22121\u00A010,5",
        "-110.5");
    row("F5 Vpisi pravilne koordinate for B, no-break spaces and a minus sign", kTypedCoordinates, 0,
        u"405\u00A0193,5/\u2212123\u202F866/", "405193.5/-123866/");
    row("F5 Vpisi pravilne koordinate for B, typed into the input box", kTypedCoordinatesBox, 0,
        u"405\u00A0193,5/\u2212123\u202F866/", "405193.5/-123866/");
    // Pasted: the window system's clipboard holding what a document copied.
    row("F5 B's east pasted, a narrow no-break space", kPointEastPasted, 0, u"405\u202F193", "405193");
    row("F5 B's north pasted, a no-break space", kPointNorthPasted, 3, u"123\u00A0866,5", "123866.5");
    row("F5 B's height pasted, a minus sign", kPointHeightPasted, 2, u"\u22121780", "-1780");
    row("F5 B's height pasted, an en dash", kPointHeightPasted, 2, u"\u20131780", "-1780");
    row("F4 shot 1's length pasted, a no-break space", kShotLengthPasted, 3, u"10\u00A05", "105");
    row("F4 shot 1's length pasted, a narrow no-break space", kShotLengthPasted, 3, u"10\u202F5", "105");
    row("F4 shot 1's inclination pasted, a minus sign", kShotInclinationPasted, 3, u"\u221212,5", "-12.5");
    row("F4 shot 1's inclination pasted, an en dash", kShotInclinationPasted, 3, u"\u201312,5", "-12.5");
    row("F5 fixed east box pasted, a no-break space", kCoordinatesFixedEastPasted, 3, u"405\u00A0202,12",
        "405202.12");
    row("the main window's east box pasted, a no-break space", kMainFixedEastPasted, 3, u"405\u00A0202,12",
        "405202.12");
    row("the main window's name box pasted, a narrow no-break space", kMainNamePasted, 3, u"Jama\u202Fpod",
        "Jama pod");
    row("F4 a block pasted into shot 2, no-break spaces and an en dash", kShotsBlockPasted, 3,
        u"1\u00A010\t4\u202F00,5\t\u201312,5", "110\t400.5\t-12.5");
    row("F5 a block pasted into row 2, a narrow no-break space and a minus sign", kConnectionsBlockPasted, 3,
        u"1\u202F2,5\t\u2212\u00A03", "12.5\t-3");
    row("F5 the points listed anew from a paste", kPointsListingPasted, 3,
        u"B\t405\u202F193\t123\u00A0866,5\t\u22121\u2009780", "B\t405193\t123866.5\t-1780");
    // Every dash documents print for the minus in front of the digits (the hyphen, the non-breaking
    // hyphen, the figure dash, the em dash, the horizontal bar), typed key by key or pasted.
    const struct {
        char16_t dash;
        const char* name;
    } dashes[] = {{u'\u2010', "a hyphen"},
                  {u'\u2011', "a non-breaking hyphen"},
                  {u'\u2012', "a figure dash"},
                  {u'\u2014', "an em dash"},
                  {u'\u2015', "a horizontal bar"}};
    for (const auto& d : dashes) {
        const QString m(QChar(d.dash));
        const auto dashed = [&](const char* where, Route route, int decimals, const QString& text, const char* plain) {
            QTest::addRow("%s, %s", where, d.name) << int(route) << decimals << text << QString::fromUtf8(plain);
        };
        dashed("F5 B's height typed", kPointHeight, 2, m + QStringLiteral("1780"), "-1780");
        dashed("F5 B's height pasted", kPointHeightPasted, 2, m + QStringLiteral("1780"), "-1780");
        dashed("F5 a block pasted into B's row", kPointsBlockPasted, 2, QStringLiteral("405193\t123866\t") + m + QStringLiteral("1780"),
               "405193\t123866\t-1780");
        dashed("F5 Vpisi pravilne koordinate for B", kTypedCoordinates, 2, QStringLiteral("//") + m + QStringLiteral("1780"), "//-1780");
        dashed("F5 Vpisi pravilne koordinate for B, typed into the input box", kTypedCoordinatesBox, 2,
               QStringLiteral("//") + m + QStringLiteral("1780"), "//-1780");
        dashed("F5 fixed east box typed", kCoordinatesFixedEast, 3, m + QStringLiteral("405201.12"), "-405201.12");
        dashed("F5 fixed east box pasted", kCoordinatesFixedEastPasted, 3, m + QStringLiteral("405201.12"), "-405201.12");
        dashed("F5 the points listed anew from a paste", kPointsListingPasted, 3,
               QStringLiteral("B\t") + m + QStringLiteral("405193\t123866\t") + m + QStringLiteral("1780"), "B\t-405193\t123866\t-1780");
        dashed("F4 shot 1's inclination typed", kShotInclination, 3, m + QStringLiteral("12,5"), "-12.5");
        dashed("F4 shot 1's inclination pasted", kShotInclinationPasted, 3, m + QStringLiteral("12,5"), "-12.5");
        dashed("F4 declination box typed", kShotsDeclination, 3, m + QStringLiteral("1 2,5"), "-12.5");
        dashed("F4 declination box still typed in", kShotsDeclinationFocused, 3, m + QStringLiteral("1 2,5"), "-12.5");
        dashed("F4 a block pasted into shot 2", kShotsBlockPasted, 3, QStringLiteral("10\t400,5\t") + m + QStringLiteral("12,5"),
               "10\t400.5\t-12.5");
        dashed("F5 a block pasted into row 2", kConnectionsBlockPasted, 3, QStringLiteral("1,5\t") + m + QStringLiteral("3"), "1.5\t-3");
        dashed("F5 a variant cell of D typed", kVariant, 3, m + QStringLiteral("110,5"), "-110.5");
        dashed("the main window's fixed north box typed", kMainFixedNorth, 3, m + QStringLiteral("123866,87"), "-123866.87");
    }
    // "." between three-digit groups before a decimal comma marks the groups, as Slovenian documents
    // print a number; "1.234" alone is read with its "." as the point, as "1,234" is.
    row("F5 B's east, groups marked by dots", kPointEast, 1, u"405.193,5", "405193.5");
    row("F5 B's east pasted, groups marked by dots", kPointEastPasted, 1, u"405.193,5", "405193.5");
    row("F5 a block pasted into B's row, groups marked by dots", kPointsBlockPasted, 1,
        u"405.193,5\t123.866,25\t1.780,5", "405193.5\t123866.25\t1780.5");
    row("F5 Vpisi pravilne koordinate for B, groups marked by dots", kTypedCoordinates, 2,
        u"405.193,5/123.866,25/", "405193.5/123866.25/");
    row("F5 Vpisi pravilne koordinate for B, typed into the input box, groups marked by dots",
        kTypedCoordinatesBox, 2, u"405.193,5/123.866,25/", "405193.5/123866.25/");
    row("F5 the points listed anew from a paste, groups marked by dots", kPointsListingPasted, 3,
        u"B\t405.193,5\t123.866,5\t1.780", "B\t405193.5\t123866.5\t1.780");
    row("F5 fixed east box typed, groups marked by dots", kCoordinatesFixedEast, 3, u"405.202,12", "405202.12");
    row("F5 fixed east box pasted, groups marked by dots", kCoordinatesFixedEastPasted, 3, u"405.202,12",
        "405202.12");
    row("F4 fixed east box, groups marked by dots", kShotsFixedEast, 3, u"405.202,12", "405202.12");
    row("the main window's fixed north box, groups marked by dots", kMainFixedNorth, 3, u"123.866,87",
        "123866.87");
    row("the main window's east box pasted, groups marked by dots", kMainFixedEastPasted, 3, u"405.202,12",
        "405202.12");
    row("F5 a variant cell of D, groups marked by dots", kVariant, 3, u"1.110,5", "1110.5");
    row("F5 row 1's left, groups marked by dots", kConnectionLeft, 3, u"1.012,5", "1012.5");
    row("F4 shot 1's length, groups marked by dots", kShotLength, 3, u"1.005,5", "1005.5");
    row("F4 shot 1's length pasted, groups marked by dots", kShotLengthPasted, 3, u"1.005,5", "1005.5");
    row("F4 a block pasted into shot 2, groups marked by dots", kShotsBlockPasted, 3, u"1.010,5\t45\t-1",
        "1010.5\t45\t-1");
    row("F4 declination box, groups marked by dots", kShotsDeclination, 3, u"1.002,5", "1002.5");
    row("F5 B's east, one dot", kPointEast, 3, u"1.234", "1,234");
    row("F5 B's east pasted, one dot", kPointEastPasted, 3, u"1.234", "1,234");
    row("F4 shot 1's length, one dot", kShotLength, 3, u"1.234", "1,234");
    row("F4 shot 1's length pasted, one dot", kShotLengthPasted, 3, u"1.234", "1,234");
    row("F4 fixed east box, one dot", kShotsFixedEast, 3, u"1.234", "1,234");
}

namespace {

// The gesture of `route` with `text` in the program `p` (the points grid's cell, a number's box and
// the measured cells of the entry window's first two rows as it then shows them in `shown`), then
// "Potrdi" where the route is an entry window's; `systemClipboard` is the program's own, as main()
// gives it: the window system's.
void MakeByRoute(Program& p, int route, int decimals, const QString& text, QString& shown,
                 QtClipboard& systemClipboard) {
    p.ws.settings.decimals = decimals;
    // The text copied into the window system's clipboard, whence the program pastes it.
    const auto copied = [&] {
        p.ws.clipboard = &systemClipboard;
        QGuiApplication::clipboard()->setText(text);
    };
    // The box typed into, or pasted into by Ctrl+V, then left for `next` (kept without one).
    const auto intoBox = [&](QWidget* window, QLineEdit* box, QWidget* next, bool pasted) {
        [&] { QVERIFY(UserActivates(window)); }();
        box->setFocus();
        box->selectAll();
        if (pasted) {
            copied();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeKeys(box, text);
        }
        if (next) next->setFocus();
    };
    switch (route) {
    case kPointEast:
    case kPointNorth:
    case kPointHeight:
        p.PointCell("B", route - kPointEast + 1, text);
        shown = Shown(p, "B", route - kPointEast + 1);
        break;
    case kShotLength:
    case kShotAzimuth:
    case kShotInclination:
        p.ShotCell(route == kShotAzimuth ? 2 : 1,
                   route == kShotLength    ? entry::kLength
                   : route == kShotAzimuth ? entry::kAzimuth
                                           : entry::kInclination,
                   text);
        QTest::keyClick(p.shots()->tabela, Qt::Key_Left);
        break;
    case kConnectionLeft:
        p.ConnectionCell(1, entry::kCLeft1, text);
        break;
    case kShotLengthEditBox: {
        p.Use(Entry::kShots);
        [&] { QVERIFY(UserActivates(p.window)); }();
        Vnos* v = p.shots();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(0, v->red[entry::kLength]));
        QTest::mouseClick(v->pisi, Qt::LeftButton, Qt::NoModifier, v->pisi->rect().center());
        v->pisi->selectAll();
        TypeKeys(v->pisi, text);
        ClickCell(v->tabela, v->model->index(1, v->red[entry::kFrom]));
        break;
    }
    case kShotsFixedEast:
    case kShotsName:
    case kShotsDeclination:
    case kShotsDeclinationFocused: {
        p.Use(Entry::kShots);
        Vnos* v = p.shots();
        intoBox(v,
                route == kShotsFixedEast ? v->fixx
                : route == kShotsName    ? v->ime
                                         : v->dec,
                route == kShotsDeclinationFocused ? nullptr : v->fixz, false);
        break;
    }
    case kCoordinatesFixedEast:
    case kCoordinatesFixedEastPasted: {
        p.Use(Entry::kCoordinates);
        Vnostock* v = p.coordinates();
        intoBox(v, v->fixx, v->fixz, route == kCoordinatesFixedEastPasted);
        shown = v->fixx->text() + QLatin1Char('|'); // as the box is left
        break;
    }
    case kMainFixedNorth:
    case kMainFixedEast:
        p.MainFix(route == kMainFixedEast ? 0 : 1, text);
        shown = (route == kMainFixedEast ? p.main->legaa : p.main->legab)->text(); // as it files it
        return;
    case kCoordinatesFixedEastPastedTab: {
        p.Use(Entry::kCoordinates);
        Vnostock* v = p.coordinates();
        intoBox(v, v->fixx, nullptr, true);
        QTest::keyClick(v->fixx, Qt::Key_Tab);
        // Where the window lists C at once, before any commit; then the box as it is left.
        shown = QString::number(Listed(p, "C")[0], 'g', 17) + QLatin1Char('|') + v->fixx->text() + QLatin1Char('|');
        break;
    }
    case kMainFixedEastPasted:
    case kMainNamePasted:
        p.CloseEntry();
        intoBox(p.main, route == kMainNamePasted ? p.main->ime[1] : p.main->legaa, p.main->legab, true);
        [&] { QVERIFY(UserActivates(p.main)); }();
        if (route == kMainFixedEastPasted) shown = p.main->legaa->text();
        return;
    case kVariant:
        p.VariantCell("D", 2, 1, text);
        break;
    case kShotsBlock:
    case kShotsBlockPasted:
    case kShotLengthPasted:
    case kShotInclinationPasted: {
        p.Use(Entry::kShots);
        [&] { QVERIFY(UserActivates(p.window)); }();
        if (route == kShotsBlock) {
            p.ws.clipboard = &p.clipboard;
            p.clipboard.SetText(text.toStdString());
        } else {
            copied();
        }
        Vnos* v = p.shots();
        v->tabela->setFocus();
        const bool block = route == kShotsBlock || route == kShotsBlockPasted;
        ClickCell(v->tabela,
                  v->model->index(
                      block ? 1 : 0,
                      v->red[route == kShotInclinationPasted ? entry::kInclination : entry::kLength]));
        v->mnupaste->trigger();
        Settle();
        break;
    }
    case kConnectionsBlock:
        p.PasteConnections(2, entry::kCLeft1, text.toStdString());
        break;
    case kConnectionsBlockPasted: {
        p.Use(Entry::kCoordinates);
        [&] { QVERIFY(UserActivates(p.window)); }();
        copied();
        Vnostock* v = p.coordinates();
        v->tabela->setFocus();
        ClickCell(v->tabela, v->model->index(1, v->red[entry::kCLeft1]));
        v->mnupaste->trigger();
        Settle();
        break;
    }
    case kPointsBlockPasted: {
        p.Use(Entry::kCoordinates);
        [&] { QVERIFY(UserActivates(p.window)); }();
        copied();
        Vnostock* v = p.coordinates();
        ClickPointCell(v, "B", 1);
        v->mnupaste->trigger();
        Settle();
        ClickPointCell(v, "A", 1);
        shown =
            Shown(p, "B", 1) + QLatin1Char('|') + Shown(p, "B", 2) + QLatin1Char('|') + Shown(p, "B", 3);
        break;
    }
    case kPointEastPasted:
    case kPointNorthPasted:
    case kPointHeightPasted: {
        const int col = route - kPointEastPasted + 1;
        p.Use(Entry::kCoordinates);
        [&] { QVERIFY(UserActivates(p.window)); }();
        copied();
        Vnostock* v = p.coordinates();
        ClickPointCell(v, "B", col);
        v->mnupaste->trigger();
        Settle();
        ClickPointCell(v, "B", col == 1 ? 2 : 1);
        shown = Shown(p, "B", col);
        break;
    }
    case kPointsListingPasted: {
        p.Use(Entry::kCoordinates);
        [&] { QVERIFY(UserActivates(p.window)); }();
        copied();
        Vnostock* v = p.coordinates();
        ClickPointCell(v, "A", 1);
        QTest::keyClick(v->tabela2, Qt::Key_A, Qt::ControlModifier);
        p.prompter.answers.push_back(kAnswerYes);
        v->mnupaste->trigger();
        Settle();
        shown =
            Shown(p, "B", 1) + QLatin1Char('|') + Shown(p, "B", 2) + QLatin1Char('|') + Shown(p, "B", 3);
        break;
    }
    case kTypedCoordinates:
    case kTypedCoordinatesBox: {
        p.Use(Entry::kCoordinates);
        [&] { QVERIFY(UserActivates(p.window)); }();
        ClickPointCell(p.coordinates(), "B", 1);
        ProgramInputBox box(p.prompter);
        if (route == kTypedCoordinates) {
            p.prompter.inputs.push_back(text.toStdString());
        } else {
            p.ws.prompter = &box;
            AnswerInputBox(text);
        }
        p.coordinates()->mnudvpis->trigger();
        p.ws.prompter = &p.prompter;
        shown = Shown(p, "B", 1) + QLatin1Char('|') + Shown(p, "B", 2);
        break;
    }
    }
    p.prompter.shown.clear();
    p.Commit();
    [&] { QCOMPARE(Refusals(p.prompter), std::vector<std::string>()); }();
    // A number's box shows what the commit filed (a name's box the blank the user saw).
    if (route == kShotsFixedEast || route == kShotsDeclination)
        shown = (route == kShotsFixedEast ? p.shots()->fixx : p.shots()->dec)->text();
    else if (route == kCoordinatesFixedEast || route == kCoordinatesFixedEastPasted ||
             route == kCoordinatesFixedEastPastedTab)
        shown += p.coordinates()->fixx->text();
    // So does a number's cell: the measured cells of the first two rows as the grid shows them.
    if (const Vnos* v = p.shots())
        for (int r = 1; r <= 2; ++r)
            for (int k = entry::kLength; k <= entry::kDown2; ++k)
                shown += QLatin1Char('|') + QString::fromStdString(v->grid.Text(r, k));
    if (const Vnostock* v = p.coordinates())
        for (int r = 1; r <= 2; ++r)
            for (int k = entry::kCLeft1; k <= entry::kCDown2; ++k)
                shown += QLatin1Char('|') + QString::fromStdString(v->connections.Text(r, k));
}

} // namespace

void CoordinateCommitTest::aNumberTypedWithBlanksInsideIsOneNumber() {
    QFETCH(int, route);
    QFETCH(int, decimals);
    QFETCH(QString, blanks);
    QFETCH(QString, plain);
    // The gesture of the route with `text`; the points grid's cell as it then shows it (F5 points).
    const SurveyFile survey = route == kVariant ? Loop() : Apart("405201.12", "1793.25", "123865.87");
    auto made = [&](const QString& text, QString& shown) {
        QtClipboard systemClipboard;
        Program p(survey);
        MakeByRoute(p, route, decimals, text, shown, systemClipboard);
        return WholeUnmarked(p.object());
    };
    QString shownBlanks, shownPlain;
    const QStringList withBlanks = made(blanks, shownBlanks);
    const QStringList without = made(plain, shownPlain);
    QCOMPARE(shownBlanks, shownPlain);
    QCOMPARE(withBlanks, without);
    QVERIFY(withBlanks != WholeUnmarked(Program(survey).object()));
}

// A text of several numbers apart by commas, as a list of x, y, z gives them with three decimals,
// reaching one cell or box: read as its first number, as the program has always read it ("." its
// point, the number ending at the next "." or ","), never as one number made of two, and filed as
// that number. Pasted into F4's length (the cell, a block, the edit box) or typed there, into an
// angle, a dimension, the fixed station's boxes or the declination box of F4, into a dimension, a
// variant cell or a point's east in F5 (the cell, a block, the points listed anew, "Vpiši pravilne
// koordinate"), typed or pasted into the main window's fixed-station boxes, pasted into F5's east box
// and left by Tab: the window shows and lists, the object holds and "Shrani" writes what the first
// number typed plainly gives; opened again, the survey is the one saved, and every delimited export
// of it imports again as the survey it holds.
void CoordinateCommitTest::aTextOfSeveralNumbersIsReadAsItsFirst_data() {
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("first");
    const auto row = [](const char* name, Route route, const char* numbers, const char* first) {
        QTest::newRow(name) << int(route) << QString::fromUtf8(numbers) << QString::fromUtf8(first);
    };
    row("F4 shot 1's length typed", kShotLength, "10.500,45.000,-5.250", "10.5");
    row("F4 shot 1's length pasted", kShotLengthPasted, "10.500,45.000,-5.250", "10.5");
    row("F4 shot 1's length through the edit box", kShotLengthEditBox, "10.500,45.000,-5.250", "10.5");
    row("F4 a block pasted from shot 2's length", kShotsBlockPasted, "10.500,45.000,-5.250\t45.5,3\t-12,5;1",
        "10.5\t45.5\t-12.5");
    row("F4 a block given from shot 2's length", kShotsBlock, "10.500,45.000\t45.5,10", "10.5\t45.5");
    row("F4 shot 2's azimuth typed, wrapped", kShotAzimuth, "400.5,10", "400.5");
    row("F4 shot 1's inclination typed", kShotInclination, "-12.5,3", "-12.5");
    row("F4 shot 1's inclination pasted", kShotInclinationPasted, "-12.500,3.000", "-12.5");
    row("F4 fixed east box typed", kShotsFixedEast, "405201.120,123865.870", "405201.12");
    row("F4 declination box typed", kShotsDeclination, "2.500,1.000", "2.5");
    row("F4 declination box still typed in", kShotsDeclinationFocused, "2.500,1.000", "2.5");
    row("F5 row 1's left typed", kConnectionLeft, "1.500,2.500", "1.5");
    row("F5 a block pasted from row 2's left", kConnectionsBlockPasted, "1.500,2.500\t-3;1", "1.5\t-3");
    row("F5 a variant cell of D typed", kVariant, "110.500,3.000", "110.5");
    row("F5 B's east pasted", kPointEastPasted, "405193.500,123865.870,1793.250", "405193.5");
    row("F5 a block pasted into B's row", kPointsBlockPasted, "405193.500,123865.870,1793.250\t123866\t1780",
        "405193.5\t123866\t1780");
    row("F5 the points listed anew from a paste", kPointsListingPasted,
        "B\t405193.500,123865.870,1793.250\t123866\t1780", "B\t405193.5\t123866\t1780");
    row("F5 Vpisi pravilne koordinate for B", kTypedCoordinates, "405193.500,123865.870,1793.250//",
        "405193.5//");
    row("F5 Vpisi pravilne koordinate for B, typed into the input box", kTypedCoordinatesBox,
        "405193.500,123865.870,1793.250//", "405193.5//");
    row("the main window's fixed east box typed", kMainFixedEast, "405000.500,123500.250", "405000.5");
    row("the main window's fixed east box pasted", kMainFixedEastPasted, "405000.500,123500.250", "405000.5");
    row("the main window's fixed north box typed", kMainFixedNorth, "123500.250;1793.250", "123500.25");
    row("F5 fixed east box pasted, left by Tab", kCoordinatesFixedEastPastedTab, "405201.120,123865.870",
        "405201.12");
    row("F5 fixed east box typed", kCoordinatesFixedEast, "405201.120,123865.870", "405201.12");
}

namespace {

// What a delimited file carries of a survey, each value as the import files it: the name, the
// comment, the fixed station and its coordinates, the declination, and every shot's thirteen fields
// and note.
QStringList Carried(const SurveyObject& o) {
    QStringList out{QString::fromStdString(o.objectname), QString::fromStdString(o.objectcomment),
                    QString::fromStdString(o.fixt),       QString::fromStdString(o.fixx),
                    QString::fromStdString(o.fixy),       QString::fromStdString(o.fixz),
                    QString::number(o.declination, 'g', 17)};
    for (int k = 1; k <= o.shotcount(); ++k) {
        Shot s = o.shot(k);
        QStringList fields;
        for (int f = 1; f <= 13; ++f) fields << QString::fromStdString(RawShotField(s, f));
        out << fields.join(QLatin1Char('|')) + QLatin1Char('|') + QString::fromStdString(s.shotnote);
    }
    return out;
}

QStringList Carried(exchange::ImportedSurvey s) {
    SurveyObject o;
    o.objectname = s.name.value_or(std::string());
    o.objectcomment = s.comment;
    o.fixt = StationNameAsFiled(s.fixt);
    o.fixx = FixedCoordinateAsFiled(s.fixx);
    o.fixy = FixedCoordinateAsFiled(s.fixy);
    o.fixz = FixedCoordinateAsFiled(s.fixz);
    o.declination = exchange::ImportedDeclination(s.declination).value_or(std::nan(""));
    for (Shot& shot : s.shots) ShotCellsAsFiled(shot);
    s.shots.insert(s.shots.begin(), Shot{});
    o.shots = std::move(s.shots);
    return Carried(o);
}

} // namespace

void CoordinateCommitTest::aTextOfSeveralNumbersIsReadAsItsFirst() {
    QFETCH(int, route);
    QFETCH(QString, numbers);
    QFETCH(QString, first);
    // C at an east the boxes move it from; D of two places for a variant cell.
    const SurveyFile survey = route == kVariant ? Loop() : Apart("405100", "1793.25", "123865.87");
    struct Made {
        SurveyObject object;   // as the route leaves it
        QString shown;         // what the window shows or lists (MakeByRoute)
        std::array<double, 3> placed{}; // where the survey is placed: east, up, north
        QByteArray file;       // the project file "Shrani" writes
        QStringList reopened;  // the object opened from it
    };
    const auto made = [&](const QString& text) {
        Made m;
        QtClipboard systemClipboard;
        Program p(survey);
        MakeByRoute(p, route, 3, text, m.shown, systemClipboard);
        m.object = p.object();
        const PlacementOffsets at = ComputePlacementOffsets(p.ws);
        m.placed = {at.x[1], at.y[1], at.z[1]};
        const std::string path = ObjectPath(p, survey.id.c_str());
        p.SaveCloseAndOpenAgain(path);
        QFile file(QString::fromStdString(path));
        [&] { QVERIFY(file.open(QIODevice::ReadOnly)); }();
        m.file = file.readAll();
        m.reopened = WholeUnmarked(p.object());
        return m;
    };
    const Made several = made(numbers);
    const Made plain = made(first);
    QVERIFY(WholeUnmarked(plain.object) != WholeUnmarked(Program(survey).object()));
    // Placed where the first number typed plainly places it; the window shows, the object holds and
    // the file has what that number gives; opened again, the object is the one saved.
    QCOMPARE(several.placed, plain.placed);
    QCOMPARE(several.shown, plain.shown);
    QCOMPARE(WholeUnmarked(several.object), WholeUnmarked(plain.object));
    QCOMPARE(several.file, plain.file);
    QCOMPARE(several.reopened, WholeUnmarked(several.object));
    // Each delimited export (tab, blank, comma, semicolon) imports again as the survey it holds.
    for (const auto& [writeEntry, readEntry] : {std::pair{1, 1}, {2, 3}, {3, 4}, {4, 5}}) {
        const std::string written = exchange::WriteDelimited(several.object, exchange::DelimitedWriteSeparator(writeEntry));
        const exchange::ImportResult back = exchange::ReadDelimited(written, readEntry);
        QVERIFY2(back.failure == exchange::ImportFailure::None && back.surveys.size() == 1,
                 qPrintable(QStringLiteral("entry %1: line %2, \"%3\"")
                                .arg(writeEntry)
                                .arg(back.line)
                                .arg(QString::fromStdString(back.text))));
        QCOMPARE(Carried(back.surveys[0]), Carried(several.object));
    }
}

// The main window's fixed-station boxes clicked into and left without a key: the object stays as it
// was and unsaved by nothing, also where it holds a text that a number typed now would not file as it
// stands (several numbers, from a file written before such a text was filed as its first number).
void CoordinateCommitTest::aFixedBoxLeftAsItWasIsNoEdit() {
    const SurveyFile survey = Apart("405193.500.123865.870", "1793.25;0", "123865.87");
    Program p(survey);
    p.CloseEntry();
    const QStringList before = WholeUnmarked(p.object());
    QVERIFY(!p.object().unsaved());
    QVERIFY(UserActivates(p.main));
    for (QLineEdit* box : {p.main->legaa, p.main->legab, p.main->legac, p.main->legaa}) {
        box->setFocus();
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    }
    p.main->ime[1]->setFocus();
    QVERIFY(UserActivates(p.main));
    QCOMPARE(WholeUnmarked(p.object()), before);
    QVERIFY(!p.object().unsaved());
    QCOMPARE(p.main->legaa->text(), QStringLiteral("405193.500.123865.870"));
}

// A number pasted from a document with a no-break space or a narrow no-break space between its digit
// groups is saved as the number: the project file Ctrl+S writes holds it without the blank, and no
// "?" nor a byte 0xA0 where the space stood; opened again, the object is the one the number typed
// plainly gives.
void CoordinateCommitTest::aNumberPastedWithANoBreakSpaceIsSavedAsTheNumber_data() {
    QTest::addColumn<bool>("shot"); // F4 shot 1's length, or the main window's fixed east box
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::newRow("F4 shot 1's length, a narrow no-break space")
        << true << QStringLiteral("10\u202F5") << "105";
    QTest::newRow("F4 shot 1's length, a no-break space") << true << QStringLiteral("10\u00A05") << "105";
    QTest::newRow("the main window's east box, a no-break space")
        << false << QStringLiteral("405\u00A0201,12") << "405201.12";
}

void CoordinateCommitTest::aNumberPastedWithANoBreakSpaceIsSavedAsTheNumber() {
    QFETCH(bool, shot);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    // The object saved and opened again, and the bytes of its project file.
    std::string filed;
    const auto saved = [&](const QString& text, bool paste, QByteArray& bytes) {
        QtClipboard systemClipboard;
        Program p(Apart());
        if (paste) {
            p.ws.clipboard = &systemClipboard;
            QGuiApplication::clipboard()->setText(text);
        }
        if (shot) {
            p.Use(Entry::kShots);
            Vnos* v = p.shots();
            if (paste) {
                [&] { QVERIFY(UserActivates(p.window)); }();
                v->tabela->setFocus();
                ClickCell(v->tabela, v->model->index(0, v->red[entry::kLength]));
                v->mnupaste->trigger();
                Settle();
            } else {
                p.ShotCell(1, entry::kLength, text);
            }
            p.Commit();
        } else if (paste) {
            p.CloseEntry();
            [&] { QVERIFY(UserActivates(p.main)); }();
            p.main->legaa->setFocus();
            p.main->legaa->selectAll();
            QTest::keyClick(p.main->legaa, Qt::Key_V, Qt::ControlModifier);
            p.main->legab->setFocus();
        } else {
            p.MainFix(0, text);
        }
        const std::string path = ObjectPath(p, "NARAZ");
        p.SaveCloseAndOpenAgain(path);
        QFile file(QString::fromStdString(path));
        [&] { QVERIFY(file.open(QIODevice::ReadOnly)); }();
        bytes = file.readAll();
        if (paste) filed = shot ? p.object().shot(1).shotlength : p.object().fixx;
        return WholeUnmarked(p.object());
    };
    QByteArray pastedBytes, typedBytes;
    const QStringList fromPaste = saved(pasted, true, pastedBytes);
    const QStringList fromTyped = saved(typed, false, typedBytes);
    QVERIFY2(!pastedBytes.contains('\xA0'), pastedBytes.constData());
    QVERIFY2(!typedBytes.contains('?'), typedBytes.constData());
    QVERIFY2(!pastedBytes.contains('?'), pastedBytes.constData());
    QVERIFY2(pastedBytes.contains(typed.toLatin1()), pastedBytes.constData());
    QCOMPARE(pastedBytes, typedBytes);
    QCOMPARE(fromPaste, fromTyped);
    QCOMPARE(QString::fromStdString(filed), typed); // as the object holds it, opened again
}

// F5's east box given the fixed station's east with a dash in front, as a PDF prints the minus, typed
// key by key or pasted: the survey is placed at the negative number, and the project file Ctrl+S
// writes holds it with "-" (never a "?"), byte for byte the file of the number typed plainly; opened
// again, the object and the places are the ones the plain number gives.
void CoordinateCommitTest::aDashInTheFixedEastBoxIsSavedAsTheMinus_data() {
    QTest::addColumn<QString>("dash");
    QTest::addColumn<bool>("pasted");
    for (const char16_t dash : {u'\u2010', u'\u2011', u'\u2012', u'\u2013', u'\u2014', u'\u2015', u'\u2212'})
        for (const bool pasted : {false, true})
            QTest::addRow("U+%04X %s", unsigned(dash), pasted ? "pasted" : "typed") << QString(QChar(dash)) << pasted;
}

void CoordinateCommitTest::aDashInTheFixedEastBoxIsSavedAsTheMinus() {
    QFETCH(QString, dash);
    QFETCH(bool, pasted);
    const auto saved = [&](const QString& east, bool paste, QByteArray& bytes, std::array<double, 3>& at) {
        QtClipboard systemClipboard;
        Program p(Apart("405201.12", "1793.25", "123865.87"));
        p.Use(Entry::kCoordinates);
        [&] { QVERIFY(UserActivates(p.window)); }();
        Vnostock* v = p.coordinates();
        v->fixx->setFocus();
        v->fixx->selectAll();
        if (paste) {
            p.ws.clipboard = &systemClipboard;
            QGuiApplication::clipboard()->setText(east);
            QTest::keyClick(v->fixx, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeKeys(v->fixx, east);
        }
        v->fixz->setFocus();
        p.Commit();
        [&] { QCOMPARE(Refusals(p.prompter), std::vector<std::string>()); }();
        const std::string path = ObjectPath(p, "NARAZ");
        p.SaveCloseAndOpenAgain(path);
        QFile file(QString::fromStdString(path));
        [&] { QVERIFY(file.open(QIODevice::ReadOnly)); }();
        bytes = file.readAll();
        p.Use(Entry::kCoordinates);
        at = Listed(p, "C");
        return WholeUnmarked(p.object());
    };
    QByteArray dashedBytes, plainBytes;
    std::array<double, 3> dashedAt{}, plainAt{};
    const QStringList dashed = saved(dash + QStringLiteral("405201.12"), pasted, dashedBytes, dashedAt);
    const QStringList plain = saved(QStringLiteral("-405201.12"), false, plainBytes, plainAt);
    QVERIFY2(!dashedBytes.contains('?'), dashedBytes.constData());
    QVERIFY2(dashedBytes.contains("-405201.12"), dashedBytes.constData());
    QCOMPARE(dashedBytes, plainBytes);
    QCOMPARE(dashed, plain);
    QCOMPARE(dashedAt[0], -405201.12);
    QCOMPARE(dashedAt, plainAt);
}

QTEST_MAIN(CoordinateCommitTest)
#include "coordinate_commit_test.moc"
