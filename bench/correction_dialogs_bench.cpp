// The correction dialogs' lists for the largest object: the point picker's station list of 65,025
// shots and the misclosure-move table of 65,025 rows, each filled as the dialog fills it on opening.
#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include "correction/ui/dis.h"
#include "correction/ui/kortocka.h"
#include "plan_bench_survey.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Survey {
    vl::Workspace ws;
    Survey() {
        App();
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        ws.store.EnsureShotFits(vl::kMaxShots);
        ws.store.currentobject = 1;
        vl::SurveyObject& o = ws.store.object(1);
        o.objectid = "AAAAB";
        o.drawobject = true;
        bench::FillMaze(o, vl::kMaxShots);
        o.fixt = "T0";
        vl::ComputeObject(ws);
        // A measures string with one entry per station.
        std::string measures;
        for (int k = 1; k <= vl::kMaxShots; ++k) measures += "_T" + std::to_string(k) + "\\+\\T" + std::to_string(k - 1);
        o.ukrep = measures;
        ws.mail.korekcija.pickerRole = vl::PickRole::kPoint;
        ws.mail.korekcija.pickerCaption = "Točka";
    }
};

Survey& Shared() {
    static Survey s;
    return s;
}

void BM_PickerStationList(benchmark::State& state) {
    Survey& s = Shared();
    for (auto _ : state) {
        vl::Kortocka picker(s.ws, nullptr);
        picker.Form_Activate();
        benchmark::DoNotOptimize(picker.tocke1->count());
    }
}
BENCHMARK(BM_PickerStationList)->Unit(benchmark::kMillisecond);

void BM_MisclosureTable(benchmark::State& state) {
    Survey& s = Shared();
    for (auto _ : state) {
        vl::Dis dialog(s.ws, "main", nullptr);
        benchmark::DoNotOptimize(dialog.rows->rowCount());
    }
}
BENCHMARK(BM_MisclosureTable)->Unit(benchmark::kMillisecond);

} // namespace
