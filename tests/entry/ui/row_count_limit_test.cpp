// "Število vrstic" in both entry windows of the program (F4 and F5 on the sample) answered with a
// number too large to be held: it lies beyond the limit, so the limit message shows and the grid gets
// the limit's rows as for any count above it (read as 0 it was cut to one row without a word, and
// "Potrdi" left one shot); "Potrdi" then commits the object as it was, every field as the project file
// stores it.
#include <QAction>
#include <QtTest>

#include "core/files/project_format.h"
#include "entry/coord_grid.h"
#include "entry/shot_fields.h"
#include "support/program_windows.h"
#include "support/shown_messages.h"

using namespace vl;
using vl::testing::ProgramWindows;

namespace {

using vl::testing::Messages;

// The grid of either window as the user sees it: every row, every column.
std::vector<std::string> Cells(ProgramWindows& pw, bool shots) {
    std::vector<std::string> all;
    if (shots) {
        auto* v = qobject_cast<Vnos*>(pw.main->Window("vnos"));
        for (int r = 1; r <= v->grid.RowCount(); ++r)
            for (int c = 0; c <= entry::kFieldCount; ++c) all.push_back(v->grid.CellText(r, c));
    } else {
        auto* v = qobject_cast<Vnostock*>(pw.main->Window("vnostock"));
        for (int r = 1; r <= v->connections.RowCount(); ++r)
            for (int c = 0; c <= 12; ++c) all.push_back(v->connections.CellText(r, c));
    }
    return all;
}

int Rows(ProgramWindows& pw, bool shots) {
    if (shots) return qobject_cast<Vnos*>(pw.main->Window("vnos"))->grid.RowCount();
    return qobject_cast<Vnostock*>(pw.main->Window("vnostock"))->connections.RowCount();
}

EntryWindowBase* Window(ProgramWindows& pw, bool shots) {
    return dynamic_cast<EntryWindowBase*>(pw.main->Window(shots ? "vnos" : "vnostock"));
}

} // namespace

class RowCountLimitTest : public QObject {
    Q_OBJECT
  private slots:
    void countTooLargeToHoldIsAboveTheLimit_data() {
        QTest::addColumn<bool>("shots");
        QTest::addColumn<QString>("answer");
        for (bool shots : {true, false})
            for (const char* answer : {"1e999", "1E400", "1e5", " 1e999 ", "1e999 vizur"})
                QTest::newRow((std::string(shots ? "F4 " : "F5 ") + answer).c_str()) << shots << QString(answer);
    }

    void countTooLargeToHoldIsAboveTheLimit() {
        QFETCH(bool, shots);
        QFETCH(QString, answer);
        ProgramWindows pw;
        pw.OpenSample();
        QCOMPARE(pw.ws.store.objectcount(), 1);
        const std::string stored = files::WriteProjectText(pw.ws.store.object(1));
        const int shotCount = pw.ws.store.object(1).shotcount();
        pw.main->Item(shots ? "objvnos" : "mnutocke")->trigger();
        EntryWindowBase* w = Window(pw, shots);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The row commands serve the grid the user is in.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tabela->setFocus();
        QVERIFY(w->mnustevilo->isEnabled());
        const int rows = Rows(pw, shots);
        QVERIFY(rows >= shotCount);
        const std::vector<std::string> cells = Cells(pw, shots);

        pw.prompter.shown.clear();
        pw.prompter.inputs.push_back(answer.toStdString());
        w->mnustevilo->trigger();
        QCOMPARE(Messages(pw.prompter), std::vector<std::string>{"Število vizur je omejeno na 65025."});
        QCOMPARE(Rows(pw, shots), 65025);
        // The rows the user had are as they were.
        std::vector<std::string> now = Cells(pw, shots);
        QVERIFY(now.size() > cells.size());
        QVERIFY(std::equal(cells.begin(), cells.end(), now.begin()));

        // "Potrdi": the shots the user had are committed as they were, and the rows added as empty shots.
        w->zakljucivnos->trigger();
        QCoreApplication::processEvents();
        SurveyObject committed = pw.ws.store.object(1);
        QCOMPARE(committed.shotcount(), 65025);
        committed.shots.resize(static_cast<std::size_t>(shotCount) + 1);
        QCOMPARE(files::WriteProjectText(committed), stored);
    }
};

QTEST_MAIN(RowCountLimitTest)
#include "row_count_limit_test.moc"
