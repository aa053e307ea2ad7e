// The relative-coordinates switch of the coordinate window ("Prikazuj relativne koordinate") and its
// fixed-station boxes, driven in the program as main() joins its windows, on the sample saved with its
// fixed station V0 at east 100, north 200, height 50:
//   - while a coordinate of the fixed station (its own in the grid, or a box) is too large to be
//     carried, the switch changed by any way and every fixed-station box left are refused with one
//     message naming the value as typed; the switch keeps its state and nothing shifts on any axis;
//   - a change of the switch or a box left keeps the points grid's current cell and its variants.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/coord_grid.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

const QString kRefusal = QStringLiteral(
    "Koordinata fiksne točke %1 je prevelika za preračun med absolutnimi in relativnimi koordinatami.");
const QString kPlainRefusal = QStringLiteral(
    "Koordinata fiksne tocke %1 je prevelika za preracun med absolutnimi in relativnimi koordinatami.");

struct Program : vl::testing::ProgramWindows {
    explicit Program(bool diacritics = true) : ProgramWindows(diacritics) {
        // The sample as it is saved once its fixed station has been placed at 100 / 200 / 50.
        QFile sample(QStringLiteral(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        const QByteArray origin("\r\n@x 0\r\n@y 0\r\n@z 0\r\n");
        QVERIFY(bytes.contains(origin));
        bytes.replace(origin, QByteArray("\r\n@x 100\r\n@y 50\r\n@z 200\r\n"));
        const QString path = dir.filePath(QStringLiteral("sample.kvx"));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(bytes);
        saved.close();
        FileDialogResult r;
        r.paths = {path.toStdString()};
        dialogs.results.push_back(r);
        main->Item("objopen")->trigger();
    }
    SurveyObject& object() { return ws.store.object(1); }
    QStringList Messages() const {
        QStringList out;
        for (const auto& m : prompter.shown) out << QString::fromStdString(m.text);
        return out;
    }
};

using testing::ClickCell;
using testing::ClickPointCell;
using testing::PointRow;
using testing::ShotTexts;

// Types into a cell of the points grid and leaves it for another cell.
void TypeIntoPoint(Vnostock* v, const char* name, int col, const QString& text, const char* leaveTo) {
    ClickPointCell(v, name, col);
    QTest::keyClicks(v->tabela2, text);
    ClickCell(v->tabela2, v->model2->index(PointRow(v, leaveTo), 3));
}

// Everything the window shows or holds of the coordinates: points, variants, the hidden ends, the
// fixed-station boxes.
QStringList Coordinates(Vnostock* v) {
    QStringList out;
    for (int r = 0; r < v->model2->rowCount(); ++r)
        for (int c = 0; c <= 3; ++c) out << v->model2->index(r, c).data().toString();
    out << QStringLiteral("|");
    for (int r = 0; r < v->model3->rowCount(); ++r)
        for (int c = 0; c <= 3; ++c) out << v->model3->index(r, c).data().toString();
    out << QStringLiteral("|");
    for (int r = 1; r <= v->connections.RowCount(); ++r)
        for (int c = 0; c < 6; ++c) out << QString::fromStdString(v->connections.End(r, c));
    out << QStringLiteral("|") << v->fixt->text() << v->fixx->text() << v->fixz->text() << v->fixy->text();
    return out;
}

// A point's row as the points grid shows it: east, north, height.
QStringList Point(Vnostock* v, const char* name) {
    QStringList out;
    for (int c = 1; c <= 3; ++c) out << v->model2->index(PointRow(v, name), c).data().toString();
    return out;
}

// The ways the switch is changed.
enum class Way { kClick, kSpace, kKeyboard };

const char* WayName(Way w) {
    return w == Way::kClick ? "click" : w == Way::kSpace ? "Space" : "Tab from the height box and Space";
}

void ChangeSwitch(Vnostock* v, Way way) {
    switch (way) {
    case Way::kClick:
        QTest::mouseClick(v->Check1, Qt::LeftButton);
        break;
    case Way::kSpace:
        v->Check1->setFocus();
        QTest::keyClick(v->Check1, Qt::Key_Space);
        break;
    case Way::kKeyboard:
        // The keyboard alone: the height box, the last of the fixed station's, is left for the switch.
        v->fixy->setFocus();
        QTest::keyClick(v->fixy, Qt::Key_Tab);
        QVERIFY(v->Check1->hasFocus());
        QTest::keyClick(v->Check1, Qt::Key_Space);
        break;
    }
}

// Leaves a fixed-station box with `text` typed into it (the box as it is when `text` is null).
void LeaveBox(QLineEdit* box, const char* text) {
    box->setFocus();
    QVERIFY(box->hasFocus());
    if (text) {
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
}

} // namespace

class RelativeSwitchTest : public QObject {
    Q_OBJECT
  private slots:
    void aFixedStationBeyondTheBoundRefusesTheSwitch_data();
    void aFixedStationBeyondTheBoundRefusesTheSwitch();
    void aBoxLeftWhileTheFixedStationIsBeyondTheBoundShiftsNothing_data();
    void aBoxLeftWhileTheFixedStationIsBeyondTheBoundShiftsNothing();
    void aRefusedShiftThenTypedAndClearedCommitsNoHalfShiftedGrid_data();
    void aRefusedShiftThenTypedAndClearedCommitsNoHalfShiftedGrid();
    void theCurrentCellAndItsVariantsStay_data();
    void theCurrentCellAndItsVariantsStay();
};

// A coordinate of the fixed station too large to be carried (V0's own in the points grid, or a box),
// then the switch ticked, or cleared after it was ticked: the change is refused with a message that
// names the value as typed, the switch keeps its state, and no coordinate moves on any axis. "Potrdi"
// then refuses the value too: nothing is committed.
enum class Culprit { kV0East, kV0North, kEastBox, kHeightBox };

void RelativeSwitchTest::aFixedStationBeyondTheBoundRefusesTheSwitch_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("ticked"); // the switch is ticked first (while nothing is too large)
    QTest::addColumn<int>("culprit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("diacritics");
    for (Way way : {Way::kClick, Way::kSpace, Way::kKeyboard}) {
        const char* w = WayName(way);
        QTest::addRow("V0's east 1e200, ticked by %s", w)
            << int(way) << false << int(Culprit::kV0East) << "1e200" << true;
        QTest::addRow("V0's east 1e200 typed while relative, cleared by %s", w)
            << int(way) << true << int(Culprit::kV0East) << "1e200" << true;
        QTest::addRow("east box 1e200, ticked by %s", w)
            << int(way) << false << int(Culprit::kEastBox) << "1e200" << true;
        QTest::addRow("height box -2e12, cleared by %s", w)
            << int(way) << true << int(Culprit::kHeightBox) << "-2e12" << true;
    }
    QTest::newRow("V0's north 1e400, ticked by click, plain letters")
        << int(Way::kClick) << false << int(Culprit::kV0North) << "1e400" << false;
}

void RelativeSwitchTest::aFixedStationBeyondTheBoundRefusesTheSwitch() {
    QFETCH(int, way);
    QFETCH(bool, ticked);
    QFETCH(int, culprit);
    QFETCH(QString, typed);
    QFETCH(bool, diacritics);
    Program p(diacritics);
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    QCOMPARE(v->fixt->text(), QStringLiteral("V0"));
    QCOMPARE(Point(v, "V0"), QStringList({"100", "200", "50"}));
    const std::vector<std::string> before = ShotTexts(p.object());
    if (ticked) {
        QTest::mouseClick(v->Check1, Qt::LeftButton);
        QVERIFY(v->Check1->isChecked());
        QCOMPARE(Point(v, "V0"), QStringList({"0", "0", "0"}));
    }
    switch (Culprit(culprit)) {
    case Culprit::kV0East:
    case Culprit::kV0North:
        TypeIntoPoint(v, "V0", Culprit(culprit) == Culprit::kV0East ? 1 : 2, typed, "V1");
        break;
    case Culprit::kEastBox:
    case Culprit::kHeightBox:
        // Leaving the box is refused by itself (another test's matter); its message is not counted.
        LeaveBox(Culprit(culprit) == Culprit::kEastBox ? v->fixx : v->fixy, typed.toUtf8().constData());
        ClickCell(v->tabela2, v->model2->index(PointRow(v, "V1"), 3));
        break;
    }
    const QStringList shown = Coordinates(v);
    p.prompter.shown.clear();

    ChangeSwitch(v, Way(way));
    const QString refusal = (diacritics ? kRefusal : kPlainRefusal).arg(typed);
    // The keyboard leaves the height box on its way to the switch: that is refused as well.
    const QStringList expected =
        Way(way) == Way::kKeyboard ? QStringList{refusal, refusal} : QStringList{refusal};
    QCOMPARE(p.Messages(), expected);
    QCOMPARE(QString::fromStdString(p.prompter.shown.back().title), QStringLiteral("Urejanje koordinat"));
    QCOMPARE(v->Check1->isChecked(), ticked);
    QCOMPARE(Coordinates(v), shown);

    // "Potrdi" refuses the value by its own message.
    const bool box = Culprit(culprit) == Culprit::kEastBox || Culprit(culprit) == Culprit::kHeightBox;
    p.prompter.shown.clear();
    v->zakljucivnos->trigger();
    QCOMPARE(p.Messages(),
             QStringList{QStringLiteral("Koordinata %1to%2ke %3 je prevelika.")
                             .arg(box ? QStringLiteral("fiksne ") : QString(),
                                  diacritics ? QStringLiteral("č") : QStringLiteral("c"), typed)});
    QVERIFY(p.ws.mail.vnostock.empty());
    QVERIFY(!p.object().unsaved());
    QVERIFY(ShotTexts(p.object()) == before);
}

// A fixed-station box left while a coordinate of the fixed station is too large to be carried: the
// shift it asks for is refused with the message, nothing moves on any axis and the box keeps its
// text. Among them the station box naming, while relative, a station whose coordinate is too large:
// the grid stays relative to the station it was.
void RelativeSwitchTest::aBoxLeftWhileTheFixedStationIsBeyondTheBoundShiftsNothing_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("prepare"); // "V0", "V3": that point's east typed as 1e200; "box": the east box
    QTest::addColumn<QString>("box");     // the box left: fixt, fixx, fixz, fixy
    QTest::addColumn<QString>("text");    // typed into it before it is left (none: left as it is)
    QTest::newRow("station box names V3 while relative, V3's east 1e200") << true << "V3"
                                                                          << "fixt"
                                                                          << "V3";
    QTest::newRow("east box 1e200 left, absolute") << false << ""
                                                   << "fixx"
                                                   << "1e200";
    QTest::newRow("east box 1e200 left, relative") << true << ""
                                                   << "fixx"
                                                   << "1e200";
    QTest::newRow("north box changed while the east box holds 1e200, absolute") << false << "box"
                                                                                << "fixz"
                                                                                << "300";
    QTest::newRow("height box left while V0's east is 1e200, relative") << true << "V0"
                                                                        << "fixy"
                                                                        << "";
    QTest::newRow("station box left while V0's east is 1e200, absolute") << false << "V0"
                                                                         << "fixt"
                                                                         << "";
}

void RelativeSwitchTest::aBoxLeftWhileTheFixedStationIsBeyondTheBoundShiftsNothing() {
    QFETCH(bool, ticked);
    QFETCH(QString, prepare);
    QFETCH(QString, box);
    QFETCH(QString, text);
    Program p;
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    const std::vector<std::string> before = ShotTexts(p.object());
    if (ticked) QTest::mouseClick(v->Check1, Qt::LeftButton);
    QCOMPARE(v->Check1->isChecked(), ticked);
    if (prepare == QLatin1String("box")) {
        LeaveBox(v->fixx, "1e200");
    } else if (!prepare.isEmpty()) {
        TypeIntoPoint(v, prepare.toUtf8().constData(), 1, QStringLiteral("1e200"), "V1");
    }
    QLineEdit* left = v->findChild<QLineEdit*>(box);
    QVERIFY(left);
    QStringList shown = Coordinates(v);
    p.prompter.shown.clear();

    LeaveBox(left, text.isEmpty() ? nullptr : text.toUtf8().constData());
    QCOMPARE(p.Messages(), QStringList{kRefusal.arg(QStringLiteral("1e200"))});
    QCOMPARE(v->Check1->isChecked(), ticked);
    if (!text.isEmpty()) {
        // The box keeps what was typed into it.
        const int at =
            static_cast<int>(shown.size()) - 4 + QStringList({"fixt", "fixx", "fixz", "fixy"}).indexOf(box);
        shown[at] = text;
    }
    QCOMPARE(Coordinates(v), shown);
    QVERIFY(!p.object().unsaved());
    QVERIFY(ShotTexts(p.object()) == before);
}

// The sequence that once committed a half-shifted grid, on the sample saved with V0 at 100 / 200 / 50:
// F5, 1e200 typed into V0's east, the switch ticked. The tick is refused, so the grid never shows the
// east absolute beside a relative north and height. Put right as the message asks (V0's east back at
// 100), the rest of the sequence runs on a grid relative on every axis: 0 typed into V0's east (which
// now shows 0 on every axis), the switch cleared, "Potrdi": the shot V0->V1 keeps 8.42 m at 135
// degrees and every station stays where it was. Typed straight after the refusal, the 0 goes into the
// absolute grid, beside the 200 and 50 it shows: a value typed for the fixed station, which the switch
// leaves where it was typed among the others: ticked, every axis is relative to V0 where the
// computation puts it (at its boxes), V0's east showing the 0 less those 100; cleared, every
// coordinate is as it was before. "Potrdi" is refused naming V0 (the computation puts the fixed
// station at its boxes) and writes nothing.
void RelativeSwitchTest::aRefusedShiftThenTypedAndClearedCommitsNoHalfShiftedGrid_data() {
    QTest::addColumn<bool>("putRight");
    QTest::newRow("put right after the refusal") << true;
    QTest::newRow("0 typed after the refusal") << false;
}

void RelativeSwitchTest::aRefusedShiftThenTypedAndClearedCommitsNoHalfShiftedGrid() {
    QFETCH(bool, putRight);
    Program p;
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    const std::vector<std::string> before = ShotTexts(p.object());
    QCOMPARE(before[0], std::string("V0|V1|8.42|135|-12.5"));
    const QStringList v0 = Point(v, "V0"), v1 = Point(v, "V1");
    QCOMPARE(v0, QStringList({"100", "200", "50"}));

    TypeIntoPoint(v, "V0", 1, QStringLiteral("1e200"), "V1");
    p.prompter.shown.clear();
    QTest::mouseClick(v->Check1, Qt::LeftButton);
    QCOMPARE(p.Messages(), QStringList{kRefusal.arg(QStringLiteral("1e200"))});
    QVERIFY(!v->Check1->isChecked());
    QCOMPARE(Point(v, "V0"), QStringList({"1e200", "200", "50"}));
    QCOMPARE(Point(v, "V1"), v1);

    if (putRight) {
        TypeIntoPoint(v, "V0", 1, QStringLiteral("100"), "V1");
        QTest::mouseClick(v->Check1, Qt::LeftButton);
        QVERIFY(v->Check1->isChecked());
        QCOMPARE(Point(v, "V0"), QStringList({"0", "0", "0"}));
        TypeIntoPoint(v, "V0", 1, QStringLiteral("0"), "V1");
        QTest::mouseClick(v->Check1, Qt::LeftButton);
        QVERIFY(!v->Check1->isChecked());
        QCOMPARE(Point(v, "V0"), v0);
        QCOMPARE(Point(v, "V1"), v1);
        p.prompter.shown.clear();
        v->zakljucivnos->trigger();
        QCOMPARE(p.Messages(), QStringList());
        QVERIFY(p.object().unsaved());
        QCOMPARE(p.object().fixx + "/" + p.object().fixz + "/" + p.object().fixy, std::string("100/200/50"));
        // The first shot is derived from its ends again (V0's were written): the same to the last bits.
        const std::vector<std::string> after = ShotTexts(p.object());
        QCOMPARE(after.size(), before.size());
        const Shot& s = p.object().shot(1);
        QCOMPARE(s.shotfrom + "|" + s.shotto, std::string("V0|V1"));
        QVERIFY(std::abs(text::NumericValue(s.shotlength) - 8.42) < 1e-9);
        QVERIFY(std::abs(text::NumericValue(s.shotazimuth) - 135) < 1e-9);
        QVERIFY(std::abs(text::NumericValue(s.shotinclination) + 12.5) < 1e-9);
        for (std::size_t i = 1; i < after.size(); ++i) QCOMPARE(after[i], before[i]);
        return;
    }
    // The 0 is typed where the grid shows V0 at 1e200 / 200 / 50: an absolute east.
    TypeIntoPoint(v, "V0", 1, QStringLiteral("0"), "V1");
    QCOMPARE(Point(v, "V0"), QStringList({"0", "200", "50"}));
    const QStringList typed = Coordinates(v);
    QTest::mouseClick(v->Check1, Qt::LeftButton);
    QVERIFY(v->Check1->isChecked());
    // Every axis is relative to V0 where the computation puts it; the 0 typed moves with the display.
    QCOMPARE(Point(v, "V0"), QStringList({"-100", "0", "0"}));
    for (int c = 0; c < 3; ++c) QCOMPARE(Point(v, "V1")[c].toDouble(), v1[c].toDouble() - v0[c].toDouble());
    QTest::mouseClick(v->Check1, Qt::LeftButton);
    QVERIFY(!v->Check1->isChecked());
    QCOMPARE(Coordinates(v), typed);
    p.prompter.shown.clear();
    v->zakljucivnos->trigger();
    const QStringList messages = p.Messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("ka V0 je fiksna to")), qPrintable(messages[0]));
    QVERIFY(ShotTexts(p.object()) == before);
    QVERIFY(!p.object().unsaved());
}

// V4's north cell clicked (V4 lists two variants and "Nesklenjenost" is shown), then the switch
// ticked or cleared by each way, or a fixed-station box left (with or without a new value): the
// current cell stays V4's north, and the variants grid and the menu show V4's variants as they now
// stand.
void RelativeSwitchTest::theCurrentCellAndItsVariantsStay_data() {
    QTest::addColumn<bool>("ticked"); // the switch is ticked before V4's cell is clicked
    QTest::addColumn<int>("way");     // -1: a box is left
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text"); // typed into the box (none: left as it is)
    QTest::addColumn<double>("east");  // what V4's variants move by
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("rebase"); // the variants move by minus this point's relative coordinates
    for (Way way : {Way::kClick, Way::kSpace, Way::kKeyboard}) {
        QTest::addRow("ticked by %s", WayName(way)) << false << int(way) << ""
                                                    << "" << -100.0 << -200.0 << -50.0 << "";
        QTest::addRow("cleared by %s", WayName(way)) << true << int(way) << ""
                                                     << "" << 100.0 << 200.0 << 50.0 << "";
    }
    QTest::newRow("station box left") << false << -1 << "fixt"
                                      << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("east box left with 150") << false << -1 << "fixx"
                                            << "150" << 50.0 << 0.0 << 0.0 << "";
    QTest::newRow("north box left") << false << -1 << "fixz"
                                    << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("height box left with 45") << false << -1 << "fixy"
                                             << "45" << 0.0 << 0.0 << -5.0 << "";
    QTest::newRow("east box left while relative") << true << -1 << "fixx"
                                                  << "" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("station box names V1 while relative") << true << -1 << "fixt"
                                                         << "V1" << 0.0 << 0.0 << 0.0 << "V1";
}

void RelativeSwitchTest::theCurrentCellAndItsVariantsStay() {
    QFETCH(bool, ticked);
    QFETCH(int, way);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(double, east);
    QFETCH(double, north);
    QFETCH(double, height);
    QFETCH(QString, rebase);
    Program p;
    Vnostock* v = p.OpenCoordinatesActive();
    QVERIFY(v);
    if (ticked) QTest::mouseClick(v->Check1, Qt::LeftButton);
    QCOMPARE(v->Check1->isChecked(), ticked);

    const QModelIndex cell = ClickPointCell(v, "V4", 2);
    QCOMPARE(v->tabela2->currentIndex(), cell);
    QCOMPARE(v->model3->rowCount(), 2);
    QVERIFY(v->variantsShown() && v->mnud->menuAction()->isVisible());
    std::vector<std::array<double, 3>> variants;
    QStringList labels;
    for (int r = 0; r < 2; ++r) {
        labels << v->model3->index(r, 0).data().toString();
        variants.push_back({v->model3->index(r, 1).data().toDouble(),
                            v->model3->index(r, 2).data().toDouble(),
                            v->model3->index(r, 3).data().toDouble()});
    }
    QVERIFY(labels[0].startsWith(QStringLiteral("V4 (v.")));
    double by[3] = {east, north, height};
    if (!rebase.isEmpty()) {
        const QStringList base = Point(v, rebase.toUtf8().constData());
        for (int c = 0; c < 3; ++c) by[c] = -base[c].toDouble();
        QVERIFY(by[0] != 0 && by[1] != 0 && by[2] != 0);
    }
    p.prompter.shown.clear();

    if (way >= 0) {
        ChangeSwitch(v, Way(way));
        QCOMPARE(v->Check1->isChecked(), !ticked);
    } else {
        QLineEdit* left = v->findChild<QLineEdit*>(box);
        QVERIFY(left);
        LeaveBox(left, text.isEmpty() ? nullptr : text.toUtf8().constData());
        QCOMPARE(v->Check1->isChecked(), ticked);
    }
    QCOMPARE(p.Messages(), QStringList());
    QCOMPARE(v->tabela2->currentIndex(), cell);
    QCOMPARE(v->model3->rowCount(), 2);
    QVERIFY(v->variantsShown() && v->mnud->menuAction()->isVisible());
    // Shown values are rounded: a new base point may move them by one in the last decimal.
    const double tolerance = rebase.isEmpty() ? 1e-9 : 2e-3;
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(v->model3->index(r, 0).data().toString(), labels[r]);
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(v->model3->index(r, c + 1).data().toDouble() - (variants[r][c] + by[c])) <
                         tolerance,
                     qPrintable(QStringLiteral("variant %1, axis %2").arg(r + 1).arg(c + 1)));
        QAction* item = v->dvar[static_cast<std::size_t>(r + 1)];
        QVERIFY(item->isVisible());
        QCOMPARE(item->text(), v->model3->index(r, 1).data().toString() + " / " +
                                   v->model3->index(r, 2).data().toString() + " / " +
                                   v->model3->index(r, 3).data().toString());
    }
    QVERIFY(!v->dvar[3]->isVisible());
    // V4's row shows its first variant.
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(v->model2->index(cell.row(), c).data().toString(), v->model3->index(0, c).data().toString());
}

QTEST_MAIN(RelativeSwitchTest)
#include "relative_switch_test.moc"
