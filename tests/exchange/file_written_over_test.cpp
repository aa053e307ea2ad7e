// Every writer that writes no project file (the exports, the views' PDF and SVG, "Shrani pot"), run
// over the file a loaded object was opened from: that object no longer has its data in any file. It
// carries "*" at once and the main window is told; an object loaded from another file is left alone.
// The same write into another folder, or refused because the file is read-only, marks nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/files/project_commands.h"
#include "exchange/cad/export_fixture.h"
#include "exchange/dxf_export.h"
#include "exchange/exchange_commands.h"
#include "exchange/export_options.h"
#include "exchange/html_export.h"
#include "exchange/obj_export.h"
#include "exchange/plot_export.h"
#include "exchange/shapefile_export.h"
#include "exchange/svg3d_export.h"
#include "exchange/vrml_export.h"
#include "views/common/view_navigation.h"
#include "views/output/export_stand.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_view.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// The main window's side: which rows were told of a new mark.
struct MarkHooks : MainWindowHooks {
    std::vector<int> marked;
    void ObjectMarked(int object) override { marked.push_back(object); }
};

// Two copies of the sample survey in a folder: "jama" under the name a writer is about to use, and
// "druga.kvx". Jama is current, as the object an export writes.
struct Stand : testing::ExportStand {
    testing::TempDir dir;
    MarkHooks hooks;
    std::string jama, druga;
    std::string original; // what both files held when they were opened

    explicit Stand(const std::string& objectFile) : ExportStand(false) {
        ws.hooks = &hooks;
        jama = (dir.path / objectFile).string();
        druga = (dir.path / "druga.kvx").string();
        for (const std::string& p : {jama, druga})
            fs::copy_file(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx", p);
        original = testing::ReadAll(jama);
        ObjOpen(ws, jama);
        ObjOpen(ws, druga);
        ws.store.currentobject = 1;
        hooks.marked.clear();
    }
    const SurveyObject& Jama() { return ws.store.object(1); }
    const SurveyObject& Druga() { return ws.store.object(2); }
};

struct Writer {
    const char* what;
    const char* objectFile; // the name of jama's file: one of the files the writer writes
    const char* chosen;     // the name the save dialog answers
    std::function<void(Stand&)> run;
};

void MeasuredPathSaved(Stand& s) {
    MeasuredPath path;
    path.Add({0, 0}, 3);
    path.Add({3, 4}, 3);
    SavePath(s.ws, path);
}

void PlanExported(Stand& s, bool pdf) {
    PlanViewState view;
    PlanScene scene;
    view.tppx = view.tppy = 15;
    view.width = 12000;
    view.height = 9000;
    ActivatePlan(s.ws, view, scene);
    if (pdf)
        ExportPlanPdf(s.ws, view, scene);
    else
        ExportPlanSvg(s.ws, view, scene);
}

const Writer kWriters[] = {
    {"Shrani pot", "jama.kvx", "jama.kvx", MeasuredPathSaved},
    {"plan PDF", "jama.pdf", "jama.pdf", [](Stand& s) { PlanExported(s, true); }},
    {"plan SVG", "jama.svg", "jama.svg", [](Stand& s) { PlanExported(s, false); }},
    {"DXF", "jama.dxf", "jama.dxf", [](Stand& s) { exchange::ExportDxf(s.ws, exchange::DxfExportOptions{}); }},
    {"Shapefile, the lines' .shp", "jama_lines.shp", "jama.shp",
     [](Stand& s) { exchange::ExportShapefiles(s.ws, exchange::ShapefileExportOptions{}); }},
    {"Shapefile, the index beside", "jama_shapes.shx", "jama.shp",
     [](Stand& s) { exchange::ExportShapefiles(s.ws, exchange::ShapefileExportOptions{}); }},
    {"Shapefile, the table beside", "jama_points.dbf", "jama.shp",
     [](Stand& s) { exchange::ExportShapefiles(s.ws, exchange::ShapefileExportOptions{}); }},
    {"interactive SVG", "jama.svg", "jama.svg",
     [](Stand& s) {
         exchange::ExportSvg3d(s.ws, exchange::SvgExportOptions{}, exchange::Svg3dStyleFrom(s.ws.graphics));
     }},
    {"HTML, its model", "jama.obj", "jama.obj",
     [](Stand& s) { exchange::ExportHtml(s.ws, exchange::HtmlValues{}); }},
    {"HTML, the page beside", "jama.html", "jama.obj",
     [](Stand& s) { exchange::ExportHtml(s.ws, exchange::HtmlValues{}); }},
    {"CaveX plot", "jama.plt", "jama.plt", [](Stand& s) { exchange::ExportPlot(s.ws); }},
    {"OBJ", "jama.obj", "jama.obj", [](Stand& s) { exchange::ExportObj(s.ws); }},
    {"VRML", "jama.vrml", "jama.vrml",
     [](Stand& s) {
         exchange::ExportVrml(s.ws, exchange::ExportOptions{}, exchange::VrmlStyleFrom(s.ws.graphics), nullptr);
     }},
    {"delimited text", "jama.txt", "jama.txt", [](Stand& s) { exchange::ObjExCsv(s.ws); }},
    {"XML", "jama.xml", "jama.xml", [](Stand& s) { exchange::ObjExXml(s.ws); }},
    {"Compass", "jama.dat", "jama.dat", [](Stand& s) { exchange::ObjExCompass(s.ws, exchange::ExportOptions{}); }},
    {"On Station", "jama.cdi", "jama.cdi",
     [](Stand& s) { exchange::ObjExOnStat(s.ws, exchange::ExportOptions{}); }},
};

enum class Where {
    OverTheFile, // the dialog names jama's folder; every question answered OK
    Elsewhere,   // the same names in another folder
    ReadOnly,    // jama's file has no write permission: the write is refused
};

TEST(FileWrittenOver, EveryWriterMarksTheObjectWhoseFileItReplaced) {
    for (const Writer& w : kWriters) {
        for (Where where : {Where::OverTheFile, Where::Elsewhere, Where::ReadOnly}) {
            SCOPED_TRACE(std::string(w.what) + (where == Where::OverTheFile ? ", over the file"
                                                : where == Where::Elsewhere  ? ", elsewhere"
                                                                             : ", read-only"));
            Stand s(w.objectFile);
            ASSERT_EQ(s.ws.store.objectcount(), 2);
            ASSERT_FALSE(s.Jama().unsaved());
            fs::path folder = s.dir.path;
            if (where == Where::Elsewhere) {
                folder /= "drugje";
                fs::create_directory(folder);
            }
            if (where == Where::ReadOnly)
                fs::permissions(s.jama, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            s.dialogs.results.push_back({{(folder / w.chosen).string()}, 1});
            const int beeps = s.prompter.beeps;

            w.run(s);

            ASSERT_TRUE(s.dialogs.results.empty()) << "the writer asked for no file";
            const bool replaced = testing::ReadAll(s.jama) != s.original;
            EXPECT_EQ(replaced, where == Where::OverTheFile);
            if (where == Where::Elsewhere) EXPECT_TRUE(fs::exists(folder / w.objectFile));
            if (where != Where::ReadOnly) EXPECT_GT(s.prompter.beeps, beeps) << "the write did not succeed";
            EXPECT_EQ(s.Jama().unsaved(), replaced);
            EXPECT_EQ(s.Jama().objectpath, (replaced ? "*" : "") + s.jama);
            EXPECT_EQ(s.hooks.marked, replaced ? std::vector<int>{1} : std::vector<int>{});
            EXPECT_FALSE(s.Druga().unsaved());
        }
    }
}

} // namespace
} // namespace vl
