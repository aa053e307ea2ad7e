#include "mainwindow/ui/program_wiring.h"

#include <QAction>
#include <QPointer>

#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "exchange/exchange_state.h"
#include "graphics/ui/barve.h"
#include "graphics/ui/obj.h"
#include "graphics/ui/opomb.h"
#include "graphics/ui/qt_colour.h"
#include "help/ui/reference_windows.h"
#include "layers/exchange_seams.h"
#include "layers/layer_state.h"
#include "layers/ui/calc.h"
#include "layers/ui/georef.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "mainwindow/ui/correction_dialogs.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "tools/ui/dalja.h"
#include "tools/ui/enacbe.h"
#include "views/extended/ui/iprofil.h"
#include "views/output/ui/listing_print.h"
#include "views/output/ui/robovi.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

namespace vl {

namespace {

// The entry windows reach other windows through the main window.
class EntryHost : public VnosHost {
  public:
    explicit EntryHost(Main& main) : main_(main) {}
    bool ShowWindow(const std::string& name) override { return main_.ShowWindow(name); }
    bool HasWindow(const std::string& name) override { return name == "main" || main_.HasWindow(name); }

  private:
    Main& main_;
};

// The plan, the profile and the extended profile show the program's other windows through the main
// window, and load a follower hidden through it.
TlorisHost ViewHost(Main& m) {
    TlorisHost host;
    host.show = [&m](const std::string& name) { return m.ShowWindow(name); };
    host.has = [&m](const std::string& name) { return name == "main" || m.HasWindow(name); };
    host.load = [&m](const std::string& name) { return m.LoadWindow(name); };
    // "Urejanje vizur" runs the main window's command for the entry window.
    host.openShotEntry = [&m] {
        if (QAction* a = m.Item("objvnos")) a->trigger();
    };
    return host;
}

} // namespace

ProgramWiring::ProgramWiring(Workspace& ws) : ws_(ws) {
    // The coordinate calculator serves the overlay's conversions and the GPX import as well as its menu
    // item: one window, loaded hidden by whichever comes first.
    calculator_ = std::make_unique<CalculatorWindow>(ws);
    main_ = std::make_unique<Main>(ws);
    Main& window = *main_;
    entryHost_ = std::make_unique<EntryHost>(window);
    VnosHost* entryHost = entryHost_.get();

    auto onDemand = [this, &window](const std::string& name, Main::WindowFactory factory) {
        names_.push_back(name);
        window.RegisterWindow(name, std::move(factory));
    };
    auto entryWindow = [this, &window](const std::string& name, Main::WindowFactory factory,
                                       std::function<void(QWidget*)> prepare) {
        names_.push_back(name);
        window.RegisterEntryWindow(name, std::move(factory), std::move(prepare));
    };

    entryWindow(
        "vnos", [&ws, entryHost](Main&) -> QWidget* { return new Vnos(ws, entryHost); },
        [](QWidget* w) {
            if (auto* vnos = dynamic_cast<Vnos*>(w)) vnos->Tag = "main";
        });
    onDemand("tloris", [&ws](Main& m) -> QWidget* { return new Tloris(ws, nullptr, ViewHost(m)); });
    onDemand("iprofil", [&ws](Main& m) -> QWidget* { return new Iprofil(ws, nullptr, ViewHost(m)); });
    onDemand("profil", [&ws](Main& m) -> QWidget* { return new Profil(ws, nullptr, ViewHost(m)); });

    // The graphic-settings and colouring windows are loaded hidden at start-up and stay loaded.
    ReadSystemColours(ws.graphics.system);
    barve_ = std::make_unique<Barve>(ws);
    opomb_ = std::make_unique<Opomb>(ws);
    obj_ = std::make_unique<Obj>(ws);
    window.RegisterWindow("barve", [w = barve_.get()](Main&) -> QWidget* { return w; });
    window.RegisterWindow("opomb", [w = opomb_.get()](Main&) -> QWidget* { return w; });
    window.RegisterWindow("obj", [w = obj_.get()](Main&) -> QWidget* { return w; });
    onDemand("dalja", [&ws](Main&) -> QWidget* { return new Dalja(ws); });
    onDemand("enacbe", [&ws](Main&) -> QWidget* { return new Enacbe(ws); });
    entryWindow(
        "vnostock", [&ws, entryHost](Main&) -> QWidget* { return new Vnostock(ws, entryHost); },
        [](QWidget* w) {
            if (auto* vnostock = dynamic_cast<Vnostock*>(w)) vnostock->Tag = "main";
        });
    layers::ConnectExchangeSeams(ws);
    // An On Station import's grid goes into the grid window, which is shown (and loaded when needed).
    ws.exchange.loadSurfaceGrid = [&ws, &window](const exchange::SurfaceGrid& imported) {
        if (!window.ShowWindow("mreza")) return;
        bool cut = false;
        const layers::GridStore g = layers::GridFromExchange(imported, ws.layers.grid, &cut);
        if (auto* m = dynamic_cast<Mreza*>(window.Window("mreza"))) m->LoadImportedGrid(g, cut);
    };
    onDemand("mreza", [&ws](Main&) -> QWidget* { return new Mreza(ws); });
    onDemand("gis", [&ws](Main&) -> QWidget* { return new Gis(ws); });
    onDemand("georef", [&ws](Main&) -> QWidget* { return new Georef(ws); });
    window.RegisterWindow("calc", [c = calculator_.get()](Main&) -> QWidget* { return c->Load(); });
    // The page setup is loaded hidden at start-up and kept for the run.
    robovi_ = std::make_unique<Robovi>(ws);
    window.RegisterWindow("robovi", [w = robovi_.get()](Main&) -> QWidget* { return w; });
    onDemand("psetup", [&ws, &window](Main&) -> QWidget* {
        return new Psetup(
            ws, [&window](const std::string& name) { return window.Window(name); },
            [&window](const std::string& name) { return window.ShowWindow(name); });
    });
    // The reference windows are found again by their names once made, and kept.
    for (const char* name : {"help", "kontrole", "predstavitev"})
        onDemand(name, [&ws, name](Main&) { return FindOrCreateReferenceWindow(ws, name); });
    for (const char* name : {"korekcija", "korek", "kortocka", "dis"}) names_.push_back(name);
    RegisterCorrectionDialogs(ws, window);
}

ProgramWiring::~ProgramWiring() = default;

void ProgramWiring::Start() {
    WindowHost::show(main_.get());
}

void ProgramWiring::DeleteLoadedWindows() {
    // An entry window still waiting on a commit would ask the main window to serve it while closing.
    if (auto* v = dynamic_cast<Vnos*>(main_->Window("vnos"))) v->zakljucivnosTag.clear();
    if (auto* v = dynamic_cast<Vnostock*>(main_->Window("vnostock"))) v->zakljucivnosTag.clear();
    for (const std::string& name : names_) {
        QPointer<QWidget> w = main_->Window(name);
        if (w) delete w.data();
    }
}

} // namespace vl
