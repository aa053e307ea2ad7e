// Opening and saving a project file of 65,025 shots (the store's limit).

#include <benchmark/benchmark.h>

#include <filesystem>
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

vl::SurveyObject BigObject() {
    vl::SurveyObject o;
    o.objectname = "Velika jama";
    o.objectid = "VELIK";
    o.fixt = "T0";
    o.fixx = "0";
    o.fixy = "0";
    o.fixz = "0";
    o.objectcomment = "Merjeno za preizkus hitrosti.";
    bench::FillPassage(o, vl::kMaxShots, "kapniki v stropu");
    return o;
}

// The same passage as Slovenian surveyors name it: every station name and every note holds letters
// beyond ASCII, which the file holds in its code page and every open decodes.
vl::SurveyObject SlovenianObject() {
    vl::SurveyObject o = BigObject();
    o.objectname = "Jama pod Čelom";
    o.fixt = "Žleb0";
    for (int k = 1; k <= o.shotcount(); ++k) {
        vl::Shot& s = o.shot(k);
        s.shotfrom = "Žleb" + std::to_string(k - 1);
        s.shotto = "Žleb" + std::to_string(k);
        s.shotnote = k % 3 == 0 ? "ožina, čez škrbino" : "";
    }
    return o;
}

struct BigFile {
    fs::path dir;
    std::string path;
    std::string bytes;
    explicit BigFile(bool slovenian) {
        dir = fs::temp_directory_path() /
              ("votlinarji-files-bench-" + std::to_string(::getpid()) + (slovenian ? "-sl" : ""));
        fs::create_directories(dir);
        path = (dir / "velika.kvx").string();
        vl::SurveyObject o = slovenian ? SlovenianObject() : BigObject();
        bytes = vl::files::WriteProjectText(o);
        vl::files::WriteFileAtomically(path, bytes);
    }
    ~BigFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Argument 0: the ASCII file; 1: the file with Slovenian letters in its names and notes.
BigFile& File(std::int64_t slovenian = 0) {
    static BigFile ascii(false);
    static BigFile letters(true);
    return slovenian ? letters : ascii;
}

// Reading and parsing the file into an object (no computation).
void BM_ReadProjectFile(benchmark::State& state) {
    BigFile& f = File(state.range(0));
    for (auto _ : state) {
        auto bytes = vl::files::ReadWholeFile(f.path);
        vl::SurveyObject o;
        auto info = vl::files::ReadProjectText(*bytes, o);
        benchmark::DoNotOptimize(info.ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ReadProjectFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For comparison: only the allocation of the object's 65,025 shot records, which the reader must
// make (the store's Shot record is the fixed part of the cost of an open).
void BM_AllocateShots(benchmark::State& state) {
    for (auto _ : state) {
        vl::SurveyObject o;
        if (state.range(0))
            vl::files::AllocateShots(o, vl::kMaxShots);
        else
            o.SetShotCount(vl::kMaxShots);
        benchmark::DoNotOptimize(o.shots.data());
    }
    state.counters["sizeof_Shot"] = sizeof(vl::Shot);
}
BENCHMARK(BM_AllocateShots)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The open command: reading, the new row, the computation and the room record.
void BM_OpenCommand(benchmark::State& state) {
    BigFile& f = File(state.range(0));
    vl::ScriptedPrompter prompter;
    for (auto _ : state) {
        vl::Workspace ws;
        ws.prompter = &prompter;
        vl::ObjOpen(ws, f.path);
        benchmark::DoNotOptimize(ws.store.objectcount());
        state.PauseTiming();
        if (ws.store.objectcount() != 1) state.SkipWithError("the file did not open");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Laying out the file in memory.
void BM_WriteProjectText(benchmark::State& state) {
    vl::SurveyObject o = BigObject();
    for (auto _ : state) {
        std::string bytes = vl::files::WriteProjectText(o);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteProjectText)->Unit(benchmark::kMillisecond);

// The save command: layout, temporary file, flush to disk and rename.
void BM_SaveCommand(benchmark::State& state) {
    BigFile& f = File();
    vl::Workspace ws;
    vl::ScriptedPrompter prompter;
    ws.prompter = &prompter;
    vl::ObjNew(ws);
    ws.store.EnsureShotFits(vl::kMaxShots);
    ws.store.object(1) = BigObject();
    const std::string target = (f.dir / "shranjena.kvx").string();
    for (auto _ : state) {
        auto outcome = vl::ObjSaveAs(ws, target);
        if (outcome != vl::SaveOutcome::Saved) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond);

} // namespace
