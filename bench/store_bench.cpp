// Memory of the survey store: 254 objects of 1,000 shots and one of 65,025 shots (255 objects, the
// store's limit), loaded through the open command. Memory must follow the shots that exist, not the
// shot capacity times the number of objects.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/files/project_format.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "platform/scripted.h"

#include "bench_survey.h"

namespace {

namespace fs = std::filesystem;

// Resident memory in bytes, from /proc/self/statm.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

std::string CaveFile(int shots, const std::string& id) {
    vl::SurveyObject o;
    o.objectname = "Jama " + id;
    o.objectid = id;
    o.fixt = "T0";
    o.objectcomment = "Preizkus spomina.";
    bench::FillPassage(o, shots, "kapniki");
    return vl::files::WriteProjectText(o);
}

void BM_StoreMemoryPerShot(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("votlinarji-store-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const int smallObjects = vl::kMaxObjects - 1;
    const std::string smallFile = (dir / "mala.kvx").string();
    const std::string bigFile = (dir / "velika.kvx").string();
    vl::files::WriteFileAtomically(smallFile, CaveFile(1000, "MALAA"));
    vl::files::WriteFileAtomically(bigFile, CaveFile(vl::kMaxShots, "VELIK"));

    for (auto _ : state) {
        state.PauseTiming();
        double before = ResidentBytes();
        state.ResumeTiming();
        {
            vl::Workspace ws;
            vl::ScriptedPrompter prompter;
            ws.prompter = &prompter;
            // The same small file again and again: every copy gets a code of its own.
            for (int i = 0; i < smallObjects; ++i) {
                prompter.answers = {vl::kAnswerYes, vl::kAnswerOk};
                vl::ObjOpen(ws, smallFile);
            }
            vl::ObjOpen(ws, bigFile);
            state.PauseTiming();
            double after = ResidentBytes();
            long long shots = 0;
            for (int i = 1; i <= ws.store.objectcount(); ++i) shots += ws.store.object(i).shotcount();
            state.counters["objects"] = ws.store.objectcount();
            state.counters["shots"] = static_cast<double>(shots);
            state.counters["shot_capacity"] = ws.store.shotcapacity();
            state.counters["rss_MB"] = (after - before) / (1024.0 * 1024.0);
            state.counters["bytes_per_shot"] = shots > 0 ? (after - before) / static_cast<double>(shots) : 0;
            state.counters["sizeof_Shot"] = sizeof(vl::Shot);
            state.ResumeTiming();
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreMemoryPerShot)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
