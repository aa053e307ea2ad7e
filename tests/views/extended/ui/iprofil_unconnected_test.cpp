// A survey with a piece that no tie joins to the rest (a station name mistyped), drawn in the extended
// profile through the real windows as main() joins them: the profile unfolds the piece from its own
// shots, so the same survey exports the same PDF and SVG in the session, after F9s that change nothing
// of the piece, and after a save and the same file opened again; rows inserted above the piece move
// nothing of it. The ground along the survey is drawn from a sloping surface grid, so that the
// computed places of the piece show in the exports too.
#include <QFile>
#include <QtTest>
#include <array>
#include <string>

#include "correction/ui/korekcija_program.h"
#include "layers/layer_state.h"
#include "layers/ui/mreza.h"

using namespace vl;
using namespace vl::testing;

namespace {

const std::array<std::string, 5> kRowAbove = {"C", "D", "7", "200", "10"};

// A>B and B>C tied; Cq>X, X>Y and Y>Z a piece apart. Fixed C at east 100, north 300, height 200.
// With `rowAbove`, C>D stands above the piece.
SurveyFile TwoPieces(bool rowAbove = false) {
    SurveyFile s{"DVEJA", "Dva kosa", "C", "100", "200", "300", {}};
    s.shots = {{"A", "B", "10", "0", "0"},
               {"B", "C", "10", "90", "-30"},
               {"Cq", "X", "5", "45", "-20"},
               {"X", "Y", "4", "10", "5"},
               {"Y", "Z", "30", "100", "-40"}};
    if (rowAbove) s.shots.insert(s.shots.begin() + 2, kRowAbove);
    return s;
}
struct Pieces : Program {
    explicit Pieces(bool rowAbove = false) : Program(TwoPieces(rowAbove)), path(ObjectPath(*this, "DVEJA")) {}

    // A surface grid sloping every way over the survey, loaded through the extended profile's
    // "Mreža površja" and drawn with faces.
    void LoadSlopingGround() {
        OpenExtendedOn(0);
        if (QTest::currentTestFailed()) return;
        extended->Item("mnumreza")->trigger();
        auto* grid = qobject_cast<Mreza*>(main->Window("mreza"));
        QVERIFY(grid);
        layers::GridStore& g = ws.layers.grid;
        g.ResizeTable(3, 3);
        g.x1 = "-400", g.x2 = "600", g.y1 = "800", g.y2 = "-200";
        const char* heights[3][3] = {
            {"180.25", "201.5", "233"}, {"170", "199.75", "241.125"}, {"150.5", "187", "260"}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) g.setCell(r, c, heights[r - 1][c - 1]);
        g.options.form = 1;
        g.options.colouring = 2;
        grid->RefreshAll();
        grid->Command1_Click();
        QVERIFY(UserActivates(main));
    }

    // The extended profile's PDF and SVG exports, as bytes.
    QByteArray Exports() {
        OpenExtendedOn(0);
        if (QTest::currentTestFailed()) return {};
        QByteArray bytes;
        for (const char* kind : {"pdf", "svg"}) {
            const QString file =
                dir.filePath(QStringLiteral("profil%1.%2").arg(++exports).arg(QLatin1String(kind)));
            dialogs.results.push_back({{file.toStdString()}, 1});
            auto* item =
                extended->findChild<QAction*>(kind == std::string("pdf") ? "mnuexppdf" : "mnuexpsvg");
            if (!item) return "no export item";
            item->trigger();
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) return "no export written";
            bytes += f.readAll();
        }
        UserActivates(main);
        return bytes;
    }
    std::string path;
    int exports = 0;
};

} // namespace

class IprofilUnconnectedTest : public QObject {
    Q_OBJECT
  private slots:
    void aPieceApartExportsTheSameInTheSessionAndOpenedAgain_data();
    void aPieceApartExportsTheSameInTheSessionAndOpenedAgain();
};

void IprofilUnconnectedTest::aPieceApartExportsTheSameInTheSessionAndOpenedAgain_data() {
    QTest::addColumn<bool>("rowAbove");
    QTest::addRow("the survey as opened") << false;
    QTest::addRow("a row inserted above the piece in F4") << true;
}

void IprofilUnconnectedTest::aPieceApartExportsTheSameInTheSessionAndOpenedAgain() {
    QFETCH(bool, rowAbove);
    Pieces p;
    QCOMPARE(p.object().shotstatus, std::string("22222"));
    p.LoadSlopingGround();
    if (rowAbove) {
        p.Use(Entry::kShots);
        p.RowKey(3, Qt::Key_Insert);
        const int fields[5] = {entry::kFrom, entry::kTo, entry::kLength, entry::kAzimuth,
                               entry::kInclination};
        for (int i = 0; i < 5; ++i)
            p.TypeShot(3, fields[i], QString::fromStdString(kRowAbove[static_cast<std::size_t>(i)]));
        p.Commit();
        p.CloseEntry();
    }
    const int first = rowAbove ? 4 : 3; // the piece's first shot
    // "Izberi vizuro" 1, F9 and F9 again: the flips as they were, the profile unfolded twice.
    p.OpenExtendedOn(1);
    for (int press = 0; press < 2; ++press) QTest::keyClick(p.extended->centralWidget(), Qt::Key_F9);
    QVERIFY(UserActivates(p.main));
    const QByteArray session = p.Exports();
    QVERIFY(session.startsWith("%PDF"));
    // The piece is drawn shot by shot, not as one point.
    const extended::ObjectModel& om = p.extended->model.object(1);
    QVERIFY(!(om.unfold[first].p1 == om.unfold[first + 2].p2));
    const extended::UnfoldedShot piece = om.unfold[first];
    // Unfolding the same survey again (F9 twice more) moves nothing.
    p.OpenExtendedOn(1);
    for (int press = 0; press < 2; ++press) QTest::keyClick(p.extended->centralWidget(), Qt::Key_F9);
    QCOMPARE(p.extended->model.object(1).unfold[first].p1, piece.p1);
    QVERIFY(UserActivates(p.main));
    QCOMPARE(p.Exports(), session);
    // A program opened afresh on a file of the survey draws it the same.
    {
        Pieces fresh(rowAbove);
        fresh.LoadSlopingGround();
        fresh.OpenExtendedOn(1);
        QVERIFY(UserActivates(fresh.main));
        QCOMPARE(fresh.Exports(), session);
    }
    // So does the same file saved and opened again.
    p.SaveCloseAndOpenAgain(p.path);
    p.OpenExtendedOn(1);
    QVERIFY(UserActivates(p.main));
    QCOMPARE(p.Exports(), session);
}

QTEST_MAIN(IprofilUnconnectedTest)
#include "iprofil_unconnected_test.moc"
