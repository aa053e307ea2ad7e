// The view settings the three drawing windows take typed ("Določi ravnilo", "Določi zoom", "Določi
// smer", and the status-bar panels for the coordinates, the scale and the zoom), answered with a
// number too large to be held: it lies beyond every limit, so the answer is refused and the view
// stays as it was (read as 0 it moved the view to the coordinate 0 or set the zoom to 0). Answered
// with a number typed with a blank inside ("1 2"), they take the number the blank stands in.
#include <QAction>
#include <QtTest>
#include <array>
#include <vector>

#include "support/program_windows.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

using namespace vl;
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

// Runs each command of window `name` on the sample answered "1 2" (a number typed with a blank inside),
// and again answered "12": the view the two answers leave is the same.
template <class W, class State>
void EachCommandReadsTheBlanksInside(const char* name, const std::vector<std::function<void(W&)>>& commands, State state) {
    for (std::size_t k = 0; k < commands.size(); ++k) {
        const auto after = [&](const char* answer) {
            ProgramWindows pw;
            pw.OpenSample();
            auto* w = pw.Show<W>(name);
            pw.prompter.inputs.push_back(std::string(answer));
            commands[k](*w);
            return state(*w);
        };
        QVERIFY2(after("1 2") == after("12"), (std::string(name) + " command " + std::to_string(k)).c_str());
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
            // The plan's panels give the horizontal coordinates, the profile's the vertical one.
            const bool profile = std::string(name) == "profil";
            for (const char* panel : profile ? std::vector<const char*>{"verti"} : std::vector<const char*>{"hori", "trans"})
                commands.push_back([panel](Tloris& w) { w.StatusBar_PanelClick(panel); });
            if (blanks)
                EachCommandReadsTheBlanksInside<Tloris>(name, commands, planState);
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
            EachCommandReadsTheBlanksInside<Iprofil>("iprofil", commands, state);
        else
            EachCommandKeepsTheView<Iprofil>("iprofil", commands, state);
    }
};

QTEST_MAIN(TypedViewNumbersTest)
#include "typed_view_numbers_test.moc"
