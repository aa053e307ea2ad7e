// From a key to the end of the paint it causes, in the running windows over 65,025 shots, offscreen at
// 1600 x 1000 pixels: an arrow in the plan (a pan step) and Alt+arrow in the profile (a turn), each a
// real key event sent to the window's drawing surface and followed by the surface's paint. Every
// repeat is timed on its own; the counters give the median and the worst of the 100 repeats.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QString>

#include <algorithm>
#include <chrono>
#include <vector>

#include "plan_bench_survey.h"
#include "platform/qt/window_host.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

namespace {

struct Windows {
    vl::Workspace ws;
    vl::Tloris* plan = nullptr;
    vl::Profil* profile = nullptr;
    Windows() {
        bench::BuildPlanSurvey(ws, 1, vl::kMaxShots);
        plan = new vl::Tloris(ws);
        plan->resize(1600, 1000);
        vl::WindowHost::show(plan);
        profile = new vl::Profil(ws);
        profile->resize(1600, 1000);
        vl::WindowHost::show(profile);
    }
};

Windows& Shared() {
    static Windows s;
    return s;
}

// Sends `key` with `modifiers` to the window's surface, paints it, and times each repeat.
void Keys(benchmark::State& state, vl::Tloris& w, Qt::Key key, Qt::KeyboardModifiers modifiers, bool walls) {
    w.view.checks.stene = walls;
    QWidget* surface = w.surface();
    surface->repaint();
    std::vector<double> ms;
    const int before = w.repaints;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(surface, &press);
        surface->repaint();
        const auto t1 = std::chrono::steady_clock::now();
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(surface, &release);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // To look at what the keys painted: VOTLINARJI_BENCH_PICTURES=<folder> keeps each window's last picture.
    if (const QString dir = qEnvironmentVariable("VOTLINARJI_BENCH_PICTURES"); !dir.isEmpty())
        w.picture().save(dir + "/" + QString(key == Qt::Key_Right && modifiers == Qt::AltModifier ? "profile" : "plan") + (walls ? "_walls" : "") + ".png");
    w.view.checks.stene = false;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["pictures"] = w.repaints - before; // one per key: the key did cause a repaint
}

void BM_PlanArrow(benchmark::State& state) {
    Keys(state, *Shared().plan, Qt::Key_Right, Qt::NoModifier, state.range(0) != 0);
}
void BM_ProfileAltArrow(benchmark::State& state) {
    Keys(state, *Shared().profile, Qt::Key_Right, Qt::AltModifier, state.range(0) != 0);
}

} // namespace

BENCHMARK(BM_PlanArrow)->ArgName("walls")->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileAltArrow)->ArgName("walls")->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
