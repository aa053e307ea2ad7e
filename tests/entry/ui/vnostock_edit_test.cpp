// The coordinate-entry window's editing: new connections typed by keys, points carried into the
// ends of their connections, coordinate variants and their resolutions, keys and row tools.
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest/QtTest>
#include <cmath>
#include <fstream>

#include "core/files/project_format.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "entry/coord_edit.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;
using namespace vl::entry;

class VnostockEditTest : public QObject {
    Q_OBJECT
  private slots:
    void newConnectionTypedByKeysGetsPointsAndCoordinates();
    void editedPointMovesEveryEndAndBrowsingChangesNothing();
    void misclosureVariantsMeanAndChosenVariant();
    void theFirstPointsVariantsAreOfferedAtOnce();
    void rowCommandsKeepNumberingAndVariantsInStep();
    void rowKeysAndAutoNumbering();
    void aNameWithABlankInsideCountsOnFromItsFirstNumber();
    void rowCountAnswers();
    void rowsTheProgramNamesGetTheirPointsOrNoGeometry();
};

namespace {
std::array<std::string, 6> Ends(const Vnostock* v, int r) {
    std::array<std::string, 6> e;
    for (int c = 0; c < 6; ++c) e[c] = v->connections.End(r, c);
    return e;
}
int RowOf(const Vnostock* v, const std::string& from, const std::string& to) {
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        if (v->connections.Text(r, kCFrom) == from && v->connections.Text(r, kCTo) == to) return r;
    return 0;
}
void TypeInto(Vnostock* v, int r, int c, const QString& text) {
    v->SetPointCell(r, c);
    Type(v->tabela2, text);
}
} // namespace

void VnostockEditTest::newConnectionTypedByKeysGetsPointsAndCoordinates() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    const int n = env.ws.store.object(o).shotcount();
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->SetCurrentCell(n, v->red[kCNote]);
    QTest::keyClick(v->tabela, Qt::Key_Return); // the last row: a row is appended
    QCOMPARE(v->connections.RowCount(), n + 1);
    QCOMPARE(v->Row(), n + 1);
    QCOMPARE(v->Col(), 1);
    Type(v->tabela, QStringLiteral(" *N1"));
    QTest::keyClick(v->tabela, Qt::Key_Right); // leaving: trimmed, the "*" dropped with a beep
    Type(v->tabela, QStringLiteral("N2"));
    QTest::keyClick(v->tabela, Qt::Key_Right);
    QCOMPARE(v->connections.Text(n + 1, kCFrom), std::string("N1"));
    QCOMPARE(v->connections.Text(n + 1, kCTo), std::string("N2"));
    const int p1 = v->points.Find("N1"), p2 = v->points.Find("N2");
    QVERIFY(p1 > 0 && p2 == p1 + 1);
    QCOMPARE(v->points.CellText(p1, 4), "+" + text::IntText(n + 1));
    QCOMPARE(v->points.CellText(p2, 4), "-" + text::IntText(n + 1));
    QCOMPARE(v->points.CellText(p1, 1), std::string());
    // Typing a known name takes that point's coordinates into the row's end.
    v->SetCurrentCell(n + 1, v->red[kCFrom]);
    Type(v->tabela, QStringLiteral("V3"));
    QTest::keyClick(v->tabela, Qt::Key_Right);
    QCOMPARE(v->connections.End(n + 1, 0), v->points.rows[v->points.Find("V3") - 1].full[0]);
    // The new target's coordinates typed in the points grid reach the connection.
    v->tabela2->setFocus();
    const int r2 = v->points.Find("N2");
    TypeInto(v, r2, 1, QStringLiteral("100"));
    TypeInto(v, r2, 2, QStringLiteral("-50,5"));
    TypeInto(v, r2, 3, QStringLiteral("7"));
    v->SetPointCell(r2, 1);
    QCOMPARE(v->connections.End(n + 1, 3), std::string("100"));
    QCOMPARE(v->connections.End(n + 1, 4), std::string("-50.5"));
    QCOMPARE(v->connections.End(n + 1, 5), std::string("7"));
    v->zakljucivnos_Click(); // N1 has no coordinates, but no connection names it any more
    QVERIFY(env.ws.mail.vnostock.empty());
    const Shot& s = env.ws.store.object(o).shot(n + 1);
    QCOMPARE(s.shotfrom, std::string("V3"));
    QVERIFY(std::abs(s.endx2 + text::NumericValue(env.ws.store.object(o).fixx) - 100) < 1e-9);
    QVERIFY(std::abs(s.endz2 + text::NumericValue(env.ws.store.object(o).fixz) + 50.5) < 1e-9);
}

void VnostockEditTest::editedPointMovesEveryEndAndBrowsingChangesNothing() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    std::vector<std::array<std::string, 6>> before;
    for (int r = 1; r <= v->connections.RowCount(); ++r) before.push_back(Ends(v, r));
    // Walking over every point cell and every name cell without typing changes no end.
    v->tabela2->setFocus();
    for (int r = 1; r <= v->points.RowCount(); ++r)
        for (int c = 1; c <= 3; ++c) v->SetPointCell(r, c);
    v->tabela->setFocus();
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        for (int k : {kCFrom, kCTo}) v->SetCurrentCell(r, v->red[k]);
    for (int r = 1; r <= v->connections.RowCount(); ++r) QCOMPARE(Ends(v, r), before[r - 1]);

    // V2 meets two connections; typing its east moves both ends, the other two coordinates keep
    // their unrounded values.
    v->tabela2->setFocus();
    const int p = v->points.Find("V2");
    const PointRow kept = v->points.rows[p - 1];
    TypeInto(v, p, 1, QStringLiteral("6,5"));
    v->SetPointCell(p, 2);
    QVERIFY(v->tabela2Tag.empty());
    const int a = RowOf(v, "V1", "V2"), b = RowOf(v, "V2", "V3");
    QVERIFY(a > 0 && b > 0);
    QCOMPARE(v->connections.End(a, 3), std::string("6.5"));
    QCOMPARE(v->connections.End(a, 4), kept.full[1]);
    QCOMPARE(v->connections.End(a, 5), kept.full[2]);
    QCOMPARE(v->connections.End(b, 0), std::string("6.5"));
    QCOMPARE(v->connections.End(b, 1), kept.full[1]);
    QVERIFY(kept.full[1] != kept.shown[1]); // the shadow is finer than the text shown
    QCOMPARE(v->points.CellText(p, 1), std::string("6.5"));
    // Rows that do not meet V2 kept their ends.
    QCOMPARE(Ends(v, 1), before[0]);
}

void VnostockEditTest::misclosureVariantsMeanAndChosenVariant() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    // Give V4 a misclosure: its end in V3-V4 moves 0.4 m east.
    const int r34 = RowOf(v, "V3", "V4");
    const double e = CoordValue(v->connections.End(r34, 3));
    v->connections.SetEnd(r34, 3, CoordFullText(e + 0.4));
    v->tabela2->setFocus();
    const int p = v->points.Find("V4");
    v->SetPointCell(p, 1);
    QVERIFY(v->variantsShown());
    QVERIFY(v->tabela3->isVisibleTo(v));
    QVERIFY(v->mnud->menuAction()->isVisible());
    QCOMPARE(v->variants.size(), std::size_t(2));
    QCOMPARE(v->variants[0].name, "V4 (v." + text::IntText(r34) + ")");
    QVERIFY(v->dvar[1]->isVisible() && v->dvar[2]->isVisible() && !v->dvar[3]->isVisible());
    QCOMPARE(v->dvar[1]->text().toStdString(),
             v->variants[0].shown[0] + " / " + v->variants[0].shown[1] + " / " + v->variants[0].shown[2]);

    // The plain mean of the two listed variants goes to every end of V4.
    const double mean = (CoordValue(v->variants[0].shown[0]) + CoordValue(v->variants[1].shown[0])) / 2;
    v->zakljucivnosTag.clear();
    v->mnudpovp->trigger();
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QVERIFY(!v->variantsShown());
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        for (int side = 0; side < 2; ++side)
            if (v->connections.Text(r, side ? kCTo : kCFrom) == "V4")
                QVERIFY(std::abs(CoordValue(v->connections.End(r, side * 3)) - mean) < 1e-12);

    // A new misclosure, then variant 2 chosen: its listed values everywhere, committed.
    v->connections.SetEnd(r34, 4, CoordFullText(CoordValue(v->connections.End(r34, 4)) - 1));
    v->SetPointCell(p, 2);
    QCOMPARE(v->variants.size(), std::size_t(2));
    const VariantRow second = v->variants[1];
    v->dvar[2]->trigger();
    QCOMPARE(v->variants.size(), std::size_t(1));
    QCOMPARE(v->points.CellText(p, 2), second.shown[1]);
    QCOMPARE(v->connections.End(r34, 4), second.shown[1]);
    // Committed: the connection's shot runs between the ends as they now stand.
    v->zakljucivnos_Click();
    {
        const Shot& s = env.ws.store.current().shot(r34);
        double d2 = 0;
        for (int c = 0; c < 3; ++c) {
            const double d =
                CoordValue(v->connections.End(r34, 3 + c)) - CoordValue(v->connections.End(r34, c));
            d2 += d * d;
        }
        QVERIFY(std::abs(text::NumericValue(s.shotlength) - std::sqrt(d2)) < 1e-9);
    }
    // Weighted mean of a point that meets no connection: nothing changes, a beep.
    const int beeps = env.prompter.beeps;
    v->connections.SetText(r34, kCTo, "V9");
    for (int r = 1; r <= v->connections.RowCount(); ++r) {
        if (v->connections.Text(r, kCFrom) == "V4") v->connections.SetText(r, kCFrom, "V9");
        if (v->connections.Text(r, kCTo) == "V4") v->connections.SetText(r, kCTo, "V9");
    }
    const auto ends = Ends(v, r34);
    v->mnudutez_Click();
    QCOMPARE(env.prompter.beeps, beeps + 1);
    QCOMPARE(Ends(v, r34), ends);
}

// The window opened on an object whose first point has variants (B, where the loop's walk closes)
// lists them at once, with no cell entered: "Izberi varianto" offers the places the variants grid
// shows, and choosing one gives the point that place.
void VnostockEditTest::theFirstPointsVariantsAreOfferedAtOnce() {
    CoordEnv env;
    SurveyObject o;
    o.objectid = "ZANKA";
    o.objectname = "Zanka";
    o.fixt = "Z";
    o.fixx = o.fixy = o.fixz = "0";
    const char* shots[][5] = {
        {"Z", "M", "10", "0", "0"}, {"M", "N", "10", "90", "0"}, {"N", "B", "10", "180", "0"}, {"B", "M", "10.2", "271", "2"}};
    o.SetShotCount(4);
    for (int r = 1; r <= 4; ++r) {
        Shot& s = o.shot(r);
        const auto& t = shots[r - 1];
        s.shotfrom = t[0], s.shotto = t[1], s.shotlength = t[2], s.shotazimuth = t[3], s.shotinclination = t[4];
        s.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    }
    const std::string path = env.dir.filePath(QStringLiteral("zanka.kvx")).toStdString();
    std::ofstream(path, std::ios::binary) << files::WriteProjectText(o);
    ObjOpen(env.ws, path);
    Vnostock* v = env.OpenCoordinates();
    QCOMPARE(v->points.rows[0].name, std::string("B"));
    QCOMPARE(v->Row2(), 1);
    QVERIFY(v->variantsShown());
    QCOMPARE(v->variants.size(), std::size_t(2));
    QVERIFY(v->mnud->menuAction()->isVisible());
    for (std::size_t k = 1; k <= 2; ++k) {
        QVERIFY(v->dvar[k]->isVisible());
        const VariantRow& shown = v->variants[k - 1];
        QCOMPARE(v->dvar[k]->text().toStdString(), shown.shown[0] + " / " + shown.shown[1] + " / " + shown.shown[2]);
    }
    QVERIFY(!v->dvar[3]->isVisible());
    const VariantRow second = v->variants[1];
    v->dvar[2]->trigger();
    QVERIFY(!v->variantsShown());
    for (int c = 1; c <= 3; ++c) QCOMPARE(v->points.CellText(1, c), second.shown[static_cast<std::size_t>(c - 1)]);
}

void VnostockEditTest::rowCommandsKeepNumberingAndVariantsInStep() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    const int n = v->connections.RowCount();
    const int r34 = RowOf(v, "V3", "V4");
    v->connections.SetEnd(r34, 3, CoordFullText(CoordValue(v->connections.End(r34, 3)) + 0.4));
    v->tabela2->setFocus();
    const int p = v->points.Find("V4");
    v->SetPointCell(p, 1);
    QCOMPARE(v->variants.size(), std::size_t(2));
    // A row inserted above every V4 connection: the list names the rows where they now stand.
    v->tabela->setFocus();
    v->SetCurrentCell(1, 2);
    v->mnudodaj->trigger();
    QCOMPARE(v->connections.RowCount(), n + 1);
    QCOMPARE(v->Row(), 1);
    QCOMPARE(v->Col(), 2);
    QCOMPARE(v->connections.Text(1, kCFrom), std::string());
    QCOMPARE(v->connections.CellText(2, 0), std::string("2"));
    QCOMPARE(v->connections.Text(r34 + 1, kCTo), std::string("V4"));
    QCOMPARE(v->variants[0].name, "V4 (v." + text::IntText(r34 + 1) + ")");
    // A variant edit after the insert lands on the V4 end of row r34 + 1.
    const std::array<std::string, 6> row1 = Ends(v, 1);
    v->tabela3->setFocus();
    v->SetVariantCell(2, 1);
    const VariantRow second = v->variants[1];
    Type(v->tabela3, QStringLiteral("99"));
    v->SetVariantCell(2, 2);
    for (const std::string& entry : text::SplitText(second.ends, ";")) {
        if (entry.empty()) continue;
        const int row = std::abs(static_cast<int>(text::NumericValue(entry)));
        QCOMPARE(v->connections.End(row, entry[0] == '+' ? 0 : 3), std::string("99"));
        QCOMPARE(v->connections.Text(row, entry[0] == '+' ? kCFrom : kCTo), std::string("V4"));
    }
    QCOMPARE(Ends(v, 1), row1);
    // Removing rows 1..3 shifts the rows back; the list follows again.
    v->tabela->setFocus();
    v->SetSelection(1, 1, 3, 4);
    v->mnuodstrani->trigger();
    QCOMPARE(v->connections.RowCount(), n - 2);
    QCOMPARE(v->Col(), 1);
    for (const VariantRow& var : v->variants)
        for (const std::string& entry : text::SplitText(var.ends, ";")) {
            if (entry.empty()) continue;
            const int row = std::abs(static_cast<int>(text::NumericValue(entry)));
            QVERIFY(row >= 1 && row <= v->connections.RowCount());
            QCOMPARE(v->connections.Text(row, entry[0] == '+' ? kCFrom : kCTo), std::string("V4"));
        }
    // Every row selected: row 1 stays with its contents.
    v->SetSelection(1, 1, v->connections.RowCount(), 1);
    const std::string first = v->connections.Text(1, kCFrom);
    v->mnuodstrani->trigger();
    QCOMPARE(v->connections.RowCount(), 1);
    QCOMPARE(v->connections.Text(1, kCFrom), first);
    // The only row: cleared, the mark left as it was.
    v->zakljucivnosTag.clear();
    v->mnuodstrani->trigger();
    QCOMPARE(v->connections.Text(1, kCFrom), std::string());
    QVERIFY(v->zakljucivnosTag.empty());
}

void VnostockEditTest::rowKeysAndAutoNumbering() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->mnuavto->trigger();
    QVERIFY(v->autoNumbering());
    QVERIFY(v->ToolbarButton(QStringLiteral("gauto"))->isChecked());
    const struct {
        const char* above;
        const char* from;
        const char* to;
    } cases[] = {{"007", "7", "8"},
                 {"A5", "A5", "A6"},
                 {"AZ", "AZ", ""},
                 // the last letter of the code page, and one whose successor the code page leaves undefined
                 {"A\xCB\x99", "A\xCB\x99", ""},
                 {"A\xE2\x82\xAC", "A\xE2\x82\xAC", ""}};
    for (const auto& c : cases) {
        const int n = v->connections.RowCount();
        v->connections.SetText(n, kCTo, c.above);
        v->SetCurrentCell(2, 3);
        QTest::keyClick(v->tabela, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(v->connections.RowCount(), n + 1);
        QCOMPARE(v->Row(), 2); // the cursor stays
        QCOMPARE(v->connections.Text(n + 1, kCFrom), std::string(c.from));
        QCOMPARE(v->connections.Text(n + 1, kCTo), std::string(c.to));
    }
    // Ctrl + keypad minus drops the last row; Ctrl + keypad divide does not.
    const int n = v->connections.RowCount();
    QTest::keyClick(v->tabela, Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(v->connections.RowCount(), n);
    QTest::keyClick(v->tabela, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(v->connections.RowCount(), n - 1);
    QTest::keyClick(v->tabela, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(v->connections.RowCount(), n - 1); // Shift is not Ctrl alone
    QTest::keyClick(v->tabela, Qt::Key_Slash, Qt::ControlModifier);
    QCOMPARE(v->connections.RowCount(), n - 2);
    // Enter fills the next row from the row above.
    v->connections.SetText(2, kCTo, "12");
    v->connections.SetText(3, kCFrom, "");
    v->SetCurrentCell(2, 5);
    QTest::keyClick(v->tabela, Qt::Key_Return);
    QCOMPARE(v->Row(), 3);
    QCOMPARE(v->connections.Text(3, kCFrom), std::string("12"));
    QCOMPARE(v->connections.Text(3, kCTo), std::string("13"));
    // Ctrl + Insert inserts at the cursor, numbering from the row above.
    QTest::keyClick(v->tabela, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(v->connections.Text(3, kCFrom), std::string("0"));
    QCOMPARE(v->connections.Text(3, kCTo), std::string("13"));
    // Delete empties the selected block; keys in the fixed-station boxes edit only the box.
    v->SetSelection(3, 1, 4, 2);
    QTest::keyClick(v->tabela, Qt::Key_Delete);
    QCOMPARE(v->connections.Text(4, kCTo), std::string());
    QCOMPARE(v->pisi->text(), QString());
    // Typed characters outside the accepted set change nothing; in a name box they stay.
    v->SetCurrentCell(3, 1);
    Type(v->tabela, QStringLiteral("A_@1"));
    QCOMPARE(v->connections.Text(3, kCFrom), std::string("A1"));
    v->ime->setFocus();
    v->ime->clear();
    Type(v->ime, QStringLiteral("a_b"));
    QCOMPARE(v->ime->text(), QStringLiteral("a_b"));
    // Enter on the last point row adds no point.
    v->tabela2->setFocus();
    const int points = v->points.RowCount();
    v->SetPointCell(points, 2);
    QTest::keyClick(v->tabela2, Qt::Key_Return);
    QCOMPARE(v->points.RowCount(), points);
}

// A station name is no typed number: a blank inside it ends the number it begins with, so the
// numbering counts on from that number ("1 2" is followed by "2", as "1a" is), by Ctrl with an add
// key, by Enter on the last row and by Ctrl + Insert; a no-break space typed is the blank.
void VnostockEditTest::aNameWithABlankInsideCountsOnFromItsFirstNumber() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->mnuavto->trigger();
    QVERIFY(v->autoNumbering());
    const int n = v->connections.RowCount();
    // The last row's to-station typed "1 2" with a narrow no-break space; Ctrl with an add key.
    v->SetCurrentCell(n, v->red[kCTo]);
    Type(v->tabela, QStringLiteral("1\u202F2"));
    QTest::keyClick(v->tabela, Qt::Key_Left);
    QCOMPARE(v->connections.Text(n, kCTo), std::string("1 2"));
    QTest::keyClick(v->tabela, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(v->connections.RowCount(), n + 1);
    QCOMPARE(v->connections.Text(n + 1, kCFrom), std::string("1 2"));
    QCOMPARE(v->connections.Text(n + 1, kCTo), std::string("2"));
    // The new row's to-station typed "3 4" with a no-break space; Enter on the last row.
    v->SetCurrentCell(n + 1, v->red[kCTo]);
    Type(v->tabela, QStringLiteral("3\u00A04"));
    QTest::keyClick(v->tabela, Qt::Key_Return);
    QCOMPARE(v->connections.Text(n + 1, kCTo), std::string("3 4"));
    QCOMPARE(v->connections.RowCount(), n + 2);
    QCOMPARE(v->connections.Text(n + 2, kCFrom), std::string("3 4"));
    QCOMPARE(v->connections.Text(n + 2, kCTo), std::string("4"));
    // A row inserted under row n + 1 takes the numbers its names begin with.
    QTest::keyClick(v->tabela, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(v->connections.Text(n + 2, kCFrom), std::string("1"));
    QCOMPARE(v->connections.Text(n + 2, kCTo), std::string("4"));
}

void VnostockEditTest::rowCountAnswers() {
    CoordEnv env;
    env.Open(CoordEnv::Sample());
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    const int n = v->connections.RowCount();
    const struct {
        std::optional<std::string> answer;
        int rows;
        bool limit;
    } cases[] = {{"65026", 65025, true}, {"12.9", 12, false},      {"-3", 1, false},
                 {"abc", 1, false},      {std::nullopt, 1, false}, {"  30 ", 30, false}};
    for (const auto& c : cases) {
        const std::size_t shown = env.prompter.shown.size();
        env.prompter.inputs.push_back(c.answer);
        v->zakljucivnosTag.clear();
        v->mnustevilo->trigger();
        QCOMPARE(v->connections.RowCount(), c.rows);
        QCOMPARE(v->model->rowCount(), c.rows);
        QCOMPARE(env.prompter.shown.size(), shown + 1 + (c.limit ? 1 : 0)); // the question, the limit
        QCOMPARE(v->zakljucivnosTag, std::string("!"));
    }
    // The limit is kept by inserting too.
    env.prompter.inputs.push_back(std::string("65025"));
    v->mnustevilo->trigger();
    const std::size_t shown = env.prompter.shown.size();
    v->SetCurrentCell(5, 1);
    v->mnudodaj->trigger();
    QCOMPARE(v->connections.RowCount(), 65025);
    QCOMPARE(env.prompter.shown.size(), shown + 1);
    QCOMPARE(env.prompter.shown.back().title, std::string("Urejanje koordinat"));
    QCOMPARE(env.prompter.shown.back().text, std::string("Število vizur je omejeno na 65025."));
    QVERIFY(n > 0);
}


namespace {
// The length of a connection as stored, and the distance between its computed ends.
double StoredLength(const Shot& s) {
    return text::NumericValue(s.shotlength);
}
double EndDistance(const Shot& s) {
    return std::sqrt((s.endx2 - s.endx1) * (s.endx2 - s.endx1) + (s.endy2 - s.endy1) * (s.endy2 - s.endy1) +
                     (s.endz2 - s.endz1) * (s.endz2 - s.endz1));
}
// Gives point `name` the coordinates of point `of` moved by (east, north, height), typed in the
// points grid; the point is listed first by leaving the connection cell that names it.
void PlaceRelative(Vnostock* v, int row, int k, const std::string& name, const std::string& of, double e, double n,
                   double h) {
    v->tabela->setFocus();
    v->SetCurrentCell(row, v->red[k]);
    v->SetCurrentCell(row, v->red[kCNote]);
    const int p = v->points.Find(name), q = v->points.Find(of);
    QVERIFY(p > 0 && q > 0);
    const double by[3] = {e, n, h};
    v->tabela2->setFocus();
    for (int c = 1; c <= 3; ++c)
        TypeInto(v, p, c, QString::fromStdString(text::PlainNumber(CoordValue(v->points.rows[q - 1].full[c - 1]) + by[c - 1])));
    v->SetPointCell(q, 1);
}
} // namespace

// Rows whose names the program gives (automatic numbering on Enter, Ctrl with an add key, "Vstavi
// vrstico") take the coordinates of the known points they name; a named station without coordinates
// gives the shot no geometry instead of one measured from 0, 0, 0.
void VnostockEditTest::rowsTheProgramNamesGetTheirPointsOrNoGeometry() {
    CoordEnv env;
    const int o = env.Open(CoordEnv::Sample());
    const int n = env.ws.store.object(o).shotcount();
    Vnostock* v = env.OpenCoordinates();
    v->tabela->setFocus();
    v->mnuavto->trigger();
    QCOMPARE(v->connections.Text(n, kCTo), std::string("D4"));

    // Enter on the last row: D4 -> D5; D5 three metres east and four north of D4.
    v->SetCurrentCell(n, v->red[kCNote]);
    QTest::keyClick(v->tabela, Qt::Key_Return);
    QCOMPARE(v->connections.Text(n + 1, kCFrom), std::string("D4"));
    QCOMPARE(v->connections.Text(n + 1, kCTo), std::string("D5"));
    PlaceRelative(v, n + 1, kCTo, "D5", "D4", 3, 4, 0);
    // Ctrl + keypad plus appends D5 -> D6; D6 two metres above D5.
    v->tabela->setFocus();
    QTest::keyClick(v->tabela, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(v->connections.Text(n + 2, kCFrom), std::string("D5"));
    QCOMPARE(v->connections.Text(n + 2, kCTo), std::string("D6"));
    PlaceRelative(v, n + 2, kCTo, "D6", "D5", 0, 0, 2);
    // "Vstavi vrstico" on row 2 numbers the new row 0 -> 1 from V1 -> V2 above: two new points that
    // nobody gives coordinates.
    v->tabela->setFocus();
    v->SetCurrentCell(2, v->red[kCFrom]);
    v->mnudodaj->trigger();
    QCOMPARE(v->connections.Text(2, kCFrom), std::string("0"));
    QCOMPARE(v->connections.Text(2, kCTo), std::string("1"));
    v->SetCurrentCell(2, v->red[kCTo]);
    v->SetCurrentCell(2, v->red[kCNote]);
    QVERIFY(v->points.Find("0") > 0 && v->points.Find("1") > 0);

    v->zakljucivnos_Click();
    QVERIFY(env.ws.mail.vnostock.empty());
    const SurveyObject& obj = env.ws.store.object(o);
    QCOMPARE(obj.shotcount(), n + 3);
    const struct {
        int shot;
        const char *from, *to;
        double length;
    } cases[] = {{n + 2, "D4", "D5", 5}, {n + 3, "D5", "D6", 2}};
    for (const auto& c : cases) {
        const Shot& s = obj.shot(c.shot);
        QCOMPARE(s.shotfrom, std::string(c.from));
        QCOMPARE(s.shotto, std::string(c.to));
        QVERIFY2(std::abs(StoredLength(s) - c.length) < 1e-9, s.shotlength.c_str());
        QCOMPARE(obj.shotstatus[static_cast<std::size_t>(c.shot - 1)], '2');
        QVERIFY(std::abs(EndDistance(s) - c.length) < 1e-9);
    }
    // The inserted row: no coordinates for 0 and 1, so no geometry, and the computation leaves it out.
    const Shot& inserted = obj.shot(2);
    QCOMPARE(inserted.shotfrom, std::string("0"));
    QCOMPARE(inserted.shotto, std::string("1"));
    QCOMPARE(inserted.shotlength, std::string());
    QVERIFY(obj.shotstatus[1] != '2');
    // The loaded shots kept their measurements.
    QCOMPARE(obj.shot(1).shotlength, std::string("8.42"));
    QCOMPARE(obj.shot(3).shotlength, std::string("6.15"));
}
QTEST_MAIN(VnostockEditTest)
#include "vnostock_edit_test.moc"
