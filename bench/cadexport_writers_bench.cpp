// The CAD, GIS, 3-D and web exports of one object of 65,025 shots (the store's limit), computed with
// passage dimensions. The writers stream into a sink that only counts the bytes, so the figures are
// the writers' own; the file variants add the atomic file (temporary file, sync, rename).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "core/compute/compute.h"
#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "exchange/dxf_export.h"
#include "exchange/obj_export.h"
#include "exchange/plot_export.h"
#include "exchange/shapefile_export.h"
#include "exchange/svg3d_export.h"
#include "exchange/vrml_export.h"
#include "platform/scripted.h"

#include "bench_survey.h"

namespace {

namespace fs = std::filesystem;
using namespace vl;
using namespace vl::exchange;

// Drops the bytes and adds up their lengths. Measure makes a new one for every iteration, so the
// count starts from zero each time.
class CountingSink : public files::ByteSink {
  public:
    void Write(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

// Built on the first call and then shared by the benchmarks here, so a writer that changed the
// workspace would change what the later ones measure. It is never deleted, so no destructor runs
// on it at exit, when the static prompter it points to may already be gone.
Workspace& Big() {
    static Workspace* ws = [] {
        auto* w = new Workspace;
        static ScriptedPrompter prompter;
        w->prompter = &prompter;
        // The room for the shots must be there before FillPassage sets the shot count to
        // kMaxShots; it leaves 100 to spare.
        w->store.ResizeObjectArrays(kMaxShots + 100, 1, "Preserve2D");
        w->store.currentobject = 1;
        SurveyObject& o = w->store.object(1);
        o.objectname = "Velika jama";
        o.fixx = "5000", o.fixy = "400", o.fixz = "100000";
        bench::FillPassage(o, kMaxShots, "kapniki");
        // Comes after the shots and the fixed coordinates, which it computes from. It is given the
        // workspace and not an object, hence currentobject is set above.
        ComputeObject(*w);
        return w;
    }();
    return *ws;
}

// Runs one writer per iteration on the shared workspace. The first call of Big() builds and
// computes the object, so it stands before the timed loop.
template <class F> void Measure(benchmark::State& state, F&& write) {
    Workspace& ws = Big();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        write(ws, sink);
        // Assigned, not added: the counter gives the size of one export however many iterations
        // run.
        bytes = sink.count;
        benchmark::DoNotOptimize(bytes);
    }
    // A megabyte here is a million bytes: 2,500,000 bytes show as 2.5.
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Dxf(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        WriteDxf(ws.store.object(1), Placement{5000, 400, 100000}, DxfExportOptions{}, 3, out);
    });
}

// All three outputs of the writer go to the same sink, and so do the three sets, so the MB counter
// is the sum over everything written.
void BM_ShapefileAllSets3D(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        for (ShapeSet set : {ShapeSet::kLines, ShapeSet::kShapes, ShapeSet::kPoints})
            WriteShapefileSet(ws.store.object(1), Placement{5000, 400, 100000}, set, false, out, out, out);
    });
}

void BM_Svg3d(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        WriteSvg3d(ws.store.object(1), SvgExportOptions{}, Svg3dStyleFrom(ws.graphics), out);
    });
}

// Switches the legs on explicitly, while BM_VrmlCompressed keeps the default options; keep this in
// mind when comparing the two times.
void BM_VrmlWithJoins(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        ExportOptions opt;
        opt.vrml.legs = true;
        WriteVrml(ws, opt, VrmlStyle{0xFFFFFF, true}, 3, nullptr, out);
    });
}

void BM_Obj(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        WriteObj(ws.store.object(1), ObjModelOptions{}, out);
    });
}

// The same writer as in BM_Obj, called with other options, so a change in WriteObj can move both
// figures.
void BM_HtmlModel(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        WriteObj(ws.store.object(1), ObjModelOptions{1, true}, out);
    });
}

void BM_Plot(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) { WritePlot(ws.store.object(1), out); });
}

// The whole DXF file on disk: the writer plus the atomic file.
void BM_DxfFile(benchmark::State& state) {
    // Does not go through Measure, because the output is a file and no bytes are counted.
    Workspace& ws = Big();
    // The process id in the name keeps two benchmark processes running at once from writing to the
    // same file.
    const fs::path path =
        fs::temp_directory_path() / ("votlinarji-dxf-bench-" + std::to_string(::getpid()) + ".dxf");
    for (auto _ : state) {
        // A new sink for each iteration, with Commit inside the timed loop, so the cost of
        // finishing the file is part of the figure. From the second iteration on, the target
        // already exists.
        files::AtomicFileSink file(path.string());
        WriteDxf(ws.store.object(1), Placement{5000, 400, 100000}, DxfExportOptions{}, 3, file);
        benchmark::DoNotOptimize(file.Commit());
    }
    std::error_code ec;
    // The error_code overload does not throw, so a file that cannot be removed does not end the
    // program.
    fs::remove(path, ec);
}

// The compressed VRML world: the writer through gzip.
void BM_VrmlCompressed(benchmark::State& state) {
    Measure(state, [](Workspace& ws, files::ByteSink& out) {
        ExportOptions opt;
        files::GzipSink gz(out);
        WriteVrml(ws, opt, VrmlStyle{0xFFFFFF, true}, 3, nullptr, gz);
        // Must come before the lambda returns: the compressor may still hold data until it is
        // closed, and Measure reads the count right afterwards. The MB counter is therefore the
        // compressed size.
        gz.Close();
    });
}

} // namespace

BENCHMARK(BM_Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapefileAllSets3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Svg3d)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VrmlWithJoins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VrmlCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plot)->Unit(benchmark::kMillisecond);
