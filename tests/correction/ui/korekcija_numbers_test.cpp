// Numbers too large to be held, and numbers whose result no shot can take, answered in the correction
// window as the user answers: "Popravi smeri vizur", "Popravi dolžine vizur" and the shift box of
// "Določi nove koordinate", typed through the real windows joined as main() joins them. The correction
// changes nothing and says so ("Korekcije ni mogoče izračunati. Podatki niso bili spremenjeni.");
// read as 0, the shift moved the point by nothing and a turn of 1e308 degrees made every azimuth 0. A
// prompt's answer too large to be held, or no number, changes nothing without a word, as every answer
// the prompt refuses. A number pasted into the input box as documents print it (digit groups apart by
// a no-break space, the minus sign or an en dash in front) is the number typed plainly.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "correction/engine_support.h"
#include "correction/ui/korek.h"
#include "correction/ui/korekcija.h"
#include "correction_program.h"
#include "platform/qt/qt_platform.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;
using vl::testing::PasteIntoNextBox;
using vl::testing::ProgramWindows;

class KorekcijaNumbersTest : public QObject {
    Q_OBJECT
  private slots:
    void numbersTooLargeChangeNothingAndSaySo();
    void stretchedShaftsStayShafts();
    void aNumberAsDocumentsPrintItIsTheNumberTypedPlainly();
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

// Two shafts, one down (shot 2) and one up (shot 5), stretched twice as high through "Vertikalni
// razteg objekta": both stay "-90" and "90" (the arc tangent's true pi / 2 read with the program's
// pi used to write "90.0000000000001"), and the object saved and opened again computes without a
// word, every shot connected, placed as the correction left it.
void KorekcijaNumbersTest::stretchedShaftsStayShafts() {
    static constexpr vl::testing::ShotRow kShafts[] = {
        {"A", "B", "10", "30", "-5"}, {"B", "C", "25", "0", "-90"}, {"C", "D", "8", "120", "0"},
        {"D", "E", "6", "200", "10"}, {"E", "F", "12", "0", "90"},  {"F", "G", "5", "45", "0"}};
    auto said = [](const ScriptedPrompter& prompter, std::size_t from) {
        std::vector<std::string> messages;
        for (std::size_t i = from; i < prompter.shown.size(); ++i)
            if (prompter.shown[i].buttons != -1) messages.push_back(prompter.shown[i].text);
        return messages;
    };
    ProgramWindows pw;
    vl::testing::OpenRowsObject(pw, "JASKI", "Brezna", "0", kShafts);
    QCOMPARE(said(pw.prompter, 0), std::vector<std::string>{});
    const SurveyObject& o = pw.ws.store.current();
    const double shaft = o.shot(2).endy1 - o.shot(2).endy2;
    pw.main->Item("objcorr")->trigger();
    auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    QVERIFY(w);
    pw.prompter.inputs.push_back(std::string("2"));
    w->Item("ko3")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(said(pw.prompter, 0), std::vector<std::string>{});
    QCOMPARE(o.shot(2).shotinclination, std::string("-90"));
    QCOMPARE(o.shot(5).shotinclination, std::string("90"));
    QCOMPARE(o.shot(2).shotlength, text::PlainNumber(2 * shaft));
    pw.main->Item("objsave")->trigger();
    QVERIFY(!o.unsaved());
    const std::string corrected = vl::testing::Snapshot(o);

    ProgramWindows again;
    vl::testing::OpenObjectFile(again, vl::testing::ObjectPath(pw, "JASKI"));
    QCOMPARE(said(again.prompter, 0), std::vector<std::string>{});
    const SurveyObject& reopened = again.ws.store.current();
    QCOMPARE(reopened.objectid, std::string("JASKI"));
    QCOMPARE(reopened.shotstatus.substr(0, 6).find('0'), std::string::npos);
    QVERIFY(vl::testing::Snapshot(reopened) == corrected);
    vl::testing::CloseCorrectionWindows(pw);
}

// "Popravi smeri vizur" and "Popravi dolžino vizur" answered with a number copied from a document and
// pasted into the real input box: the object is the one the number typed plainly gives ("−1 5" with
// the minus sign and a no-break space is -15, as "- 1 5" is).
void KorekcijaNumbersTest::aNumberAsDocumentsPrintItIsTheNumberTypedPlainly() {
    const struct {
        const char* command;
        const char* pasted;
        const char* plainly;
    } rows[] = {
        {"ko1", "\u22121\u00A05", "-15"},
        {"ko1", "\u20131\u202F5", "-15"},
        {"ko2", "1\u202F0,5", "10.5"},
        {"ko1", "\u2014" "1.015,5", "-1015.5"},
        {"ko1", "\u2010" "15", "-15"},
    };
    // The object whole (as its file holds it, and the ends computed; not where it lies).
    const auto whole = [](const SurveyObject& o) {
        const std::string ends = vl::testing::Snapshot(o);
        return vl::testing::ProjectText(o) + ends.substr(0, ends.size() - o.objectpath.size());
    };
    // The object after the command answered: pasted into the real box, or typed plainly.
    const auto after = [&](const char* command, const char* answer, bool pasted) {
        ProgramWindows pw;
        vl::testing::OpenRowsObject(pw, "KVADR", "Kvadrat", "0", vl::testing::kSquareLoopRows);
        pw.main->Item("objcorr")->trigger();
        auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
        if (!w) return std::string("no correction window");
        const std::size_t shown = pw.prompter.shown.size();
        QtPrompter boxes;
        boxes.letters = &pw.ws.letters;
        if (pasted) {
            pw.ws.prompter = &boxes;
            PasteIntoNextBox box(QString::fromUtf8(answer));
            w->Item(command)->trigger();
            pw.ws.prompter = &pw.prompter;
            if (!box.pasted) return std::string("the input box took no paste");
        } else {
            pw.prompter.inputs.push_back(answer);
            w->Item(command)->trigger();
        }
        QCoreApplication::processEvents();
        std::string out = whole(pw.ws.store.current());
        for (std::size_t i = shown; i < pw.prompter.shown.size(); ++i)
            if (pw.prompter.shown[i].buttons != -1) out += "\nsaid: " + pw.prompter.shown[i].text;
        vl::testing::CloseCorrectionWindows(pw);
        return out;
    };
    const std::string before = [&] {
        ProgramWindows pw;
        vl::testing::OpenRowsObject(pw, "KVADR", "Kvadrat", "0", vl::testing::kSquareLoopRows);
        return whole(pw.ws.store.current());
    }();
    for (const auto& row : rows) {
        const std::string plainly = after(row.command, row.plainly, false);
        QVERIFY2(plainly != before, row.command); // the correction was made
        const std::string pasted = after(row.command, row.pasted, true);
        QVERIFY2(pasted == plainly, (std::string(row.command) + " answered " + row.pasted).c_str());
    }
}

QTEST_MAIN(KorekcijaNumbersTest)
#include "korekcija_numbers_test.moc"
