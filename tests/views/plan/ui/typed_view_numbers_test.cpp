// The view settings the three drawing windows take typed ("Določi ravnilo", "Določi zoom", "Določi
// smer", and the status-bar panels for the coordinates, the scale and the zoom), answered with a
// number too large to be held: it lies beyond every limit, so the answer is refused and the view
// stays as it was (read as 0 it moved the view to the coordinate 0 or set the zoom to 0). Answered
// with a number typed with a blank inside ("1 2"), they take the number the blank stands in; so they
// do answered in the input box with a number as documents print it and the user pastes it there:
// digit groups apart by a no-break or a narrow no-break space, the minus sign or an en dash in front.
#include <QAction>
#include <QtTest>
#include <array>
#include <set>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "support/program_windows.h"
#include "support/window_system.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

using namespace vl;
using vl::testing::PasteIntoNextBox;
using vl::testing::ProgramWindows;

namespace {

// Runs each command of window `name` on the sample, answered with each number too large to hold;
// `state` gives the window's view settings, which must not change.
template <class W, class State>
void EachCommandKeepsTheView(const char* name, const std::vector<std::function<void(W&)>>& commands, State state) {
    for (std::size_t k = 0; k < commands.size(); ++k)
        for (const char* answer : {"1e999", "-1e999", "1E400 m"}) {
            ProgramWindows pw;
            pw.OpenSample();
            auto* w = pw.Show<W>(name);
            QVERIFY(w);
            const auto before = state(*w);
            pw.prompter.inputs.push_back(std::string(answer));
            commands[k](*w);
            QVERIFY2(state(*w) == before, (std::string(name) + " command " + std::to_string(k) + " " + answer).c_str());
        }
}

// A number as the user types or pastes it, and the same number typed plainly.
struct Spelling {
    const char* typed;
    const char* plainly;
};
// Numbers as documents print them: digit groups apart by a no-break space (U+00A0) or a narrow
// no-break space (U+202F), and a negative number behind the minus sign (U+2212) or behind the en dash
// (U+2013) that word processors set for it.
const Spelling kPrinted[] = {
    {"1\u00A02", "12"},         {"1\u202F2", "12"},  {"\u22121\u00A02", "-12"},
    {"\u2212 1\u202F2", "-12"}, {"\u201312", "-12"},
};

// `typed` for a message: each character beyond ASCII as its code ("1<U+00A0>2").
std::string Shown(const char* typed) {
    QString out;
    for (QChar c : QString::fromUtf8(typed))
        out += c.unicode() < 128
                   ? QString(c)
                   : QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return out.toStdString();
}

// Runs each command of window `name` on the sample answered "1 2" (a number typed with a blank inside),
// and again answered "12": the view the two answers leave is the same. Then the same with each number
// as documents print it pasted into the real input box: the view is the one the number typed plainly
// leaves. The commands `negative` take a negative number (a coordinate), and are answered with the
// negative numbers too.
template <class W, class State>
void EachCommandReadsTheBlanksInside(const char* name, const std::vector<std::function<void(W&)>>& commands,
                                     State state, const std::set<std::size_t>& negative) {
    for (std::size_t k = 0; k < commands.size(); ++k) {
        const std::string what = std::string(name) + " command " + std::to_string(k);
        const auto after = [&](const char* answer) {
            ProgramWindows pw;
            pw.OpenSample();
            auto* w = pw.Show<W>(name);
            pw.prompter.inputs.push_back(std::string(answer));
            commands[k](*w);
            return state(*w);
        };
        const auto plainly = after("12");
        QVERIFY2(after("1 2") == plainly, what.c_str());
        const auto pasted = [&](const char* answer) {
            ProgramWindows pw;
            pw.OpenSample();
            auto* w = pw.Show<W>(name);
            QtPrompter boxes;
            boxes.letters = &pw.ws.letters;
            pw.ws.prompter = &boxes;
            PasteIntoNextBox box(QString::fromUtf8(answer));
            commands[k](*w);
            pw.ws.prompter = &pw.prompter;
            if (!box.pasted)
                QTest::qFail(("the input box took no paste: " + what).c_str(), __FILE__, __LINE__);
            return state(*w);
        };
        const bool negatives = negative.count(k) != 0;
        const auto minus = negatives ? after("-12") : plainly;
        for (const Spelling& s : kPrinted) {
            if (s.plainly[0] == '-' && !negatives) continue;
            const auto view = pasted(s.typed);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(view == (s.plainly[0] == '-' ? minus : plainly),
                     (what + " answered " + Shown(s.typed)).c_str());
        }
    }
}

} // namespace

class TypedViewNumbersTest : public QObject {
    Q_OBJECT
  private slots:
    void numbersTooLargeToHoldLeaveTheView() { EachWindow(false); }
    void aNumberTypedWithABlankInsideIsOneNumber() { EachWindow(true); }

  private:
    void EachWindow(bool blanks) {
        const auto planState = [](Tloris& w) {
            const PlanViewState& v = w.view;
            return std::array<double, 6>{v.rulerlength, v.zoom, v.obrat, v.dx, v.dy, v.scale};
        };
        for (const char* name : {"tloris", "profil"}) {
            std::vector<std::function<void(Tloris&)>> commands = {
                [](Tloris& w) { w.Item("setravnilo")->trigger(); }, [](Tloris& w) { w.Item("setzoom")->trigger(); },
                [](Tloris& w) { w.Item("setsmer")->trigger(); },    [](Tloris& w) { w.StatusBar_PanelClick("meri"); },
                [](Tloris& w) { w.StatusBar_PanelClick("zoom"); },
            };
            // The plan's panels give the horizontal coordinates, the profile's the vertical one (after
            // the five commands above).
            const bool profile = std::string(name) == "profil";
            for (const char* panel : profile ? std::vector<const char*>{"verti"} : std::vector<const char*>{"hori", "trans"})
                commands.push_back([panel](Tloris& w) { w.StatusBar_PanelClick(panel); });
            if (blanks)
                EachCommandReadsTheBlanksInside<Tloris>(name, commands, planState, {5, 6});
            else
                EachCommandKeepsTheView<Tloris>(name, commands, planState);
            if (QTest::currentTestFailed()) return;
        }
        const std::vector<std::function<void(Iprofil&)>> commands = {
            [](Iprofil& w) { w.Item("setravnilo")->trigger(); }, [](Iprofil& w) { w.Item("setzoom")->trigger(); },
            [](Iprofil& w) { w.Item("setsmer")->trigger(); },    [](Iprofil& w) { w.StatusBar_PanelClick(3); },
            [](Iprofil& w) { w.StatusBar_PanelClick(4); },       [](Iprofil& w) { w.StatusBar_PanelClick(5); }};
        const auto state = [](Iprofil& w) {
            const auto& m = w.model;
            return std::array<double, 6>{m.rulerlength, m.zoom, m.obrat, m.panx, m.pany, m.drawingscale};
        };
        if (blanks)
            EachCommandReadsTheBlanksInside<Iprofil>("iprofil", commands, state, {3}); // the height
        else
            EachCommandKeepsTheView<Iprofil>("iprofil", commands, state);
    }
};

QTEST_MAIN(TypedViewNumbersTest)
#include "typed_view_numbers_test.moc"
