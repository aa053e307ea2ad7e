// Numbers too large to be held, and numbers whose result no shot can take, answered in the correction
// window as the user answers: "Popravi smeri vizur", "Popravi dolžine vizur" and the shift box of
// "Določi nove koordinate", typed through the real windows joined as main() joins them. The correction
// changes nothing and says so ("Korekcije ni mogoče izračunati. Podatki niso bili spremenjeni.");
// read as 0, the shift moved the point by nothing and a turn of 1e308 degrees made every azimuth 0. A
// prompt's answer too large to be held, or no number, changes nothing without a word, as every answer
// the prompt refuses.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "correction/engine_support.h"
#include "correction/ui/korek.h"
#include "correction/ui/korekcija.h"
#include "correction_program.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"

using namespace vl;
using vl::testing::ProgramWindows;

class KorekcijaNumbersTest : public QObject {
    Q_OBJECT
  private slots:
    void numbersTooLargeChangeNothingAndSaySo();
};

void KorekcijaNumbersTest::numbersTooLargeChangeNothingAndSaySo() {
    const std::string refused = correction_detail::kMsgNotComputable;
    struct Row {
        const char* command; // a menu item of the window, or "shift" for the new coordinates' east shift
        const char* typed;
        bool saysSo;         // the refusal is shown; otherwise nothing is shown
    } rows[] = {
        {"ko1", "1e308", true},   {"ko1", "-1e300", true}, {"ko1", "1e999", false}, {"ko1", "abc", false},
        {"ko2", "1e300", true},   {"ko2", "1e400", false}, {"ko3", "1e300", true},  {"shift", "1e999", true},
        {"shift", "-1e999", true}, {"shift", "1e400", true}, {"shift", "1e300", true},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.command) + " " + row.typed;
        ProgramWindows pw;
        vl::testing::OpenRowsObject(pw, "SQUARE", "Kvadrat", "0", vl::testing::kSquareLoopRows);
        const std::string before = vl::testing::Snapshot(pw.ws.store.current());
        pw.main->Item("objcorr")->trigger();
        auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
        QVERIFY2(w, name.c_str());
        const std::size_t shown = pw.prompter.shown.size();
        if (std::string(row.command) != "shift") {
            pw.prompter.inputs.push_back(row.typed);
            w->Item(row.command)->trigger();
        } else {
            // Point E (the to-end of the tail D-E) alone, then the dialog's east shift as typed.
            vl::testing::SelectAround(*w, pw.ws.store.currentobject, 5, false, true);
            w->Item("mnukordt")->trigger();
            auto* k = qobject_cast<Korek*>(pw.main->Window("korek"));
            QVERIFY2(k && k->isVisible(), name.c_str());
            k->po[0]->setFocus();
            k->po[0]->selectAll();
            QTest::keyClicks(k->po[0], QString::fromUtf8(row.typed));
            k->po_LostFocus(0);
            QTest::mouseClick(k->Command1, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        std::vector<std::string> messages;
        for (std::size_t i = shown; i < pw.prompter.shown.size(); ++i)
            if (pw.prompter.shown[i].buttons != -1) messages.push_back(pw.prompter.shown[i].text);
        if (row.saysSo) {
            QCOMPARE(messages, std::vector<std::string>{refused});
        } else {
            QCOMPARE(messages, std::vector<std::string>{});
        }
        QVERIFY2(vl::testing::Snapshot(pw.ws.store.current()) == before, name.c_str());
        vl::testing::CloseCorrectionWindows(pw);
    }
}

QTEST_MAIN(KorekcijaNumbersTest)
#include "korekcija_numbers_test.moc"
