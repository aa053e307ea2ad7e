// Votlinarji: start-up. Builds the one Workspace with the Qt services, runs the start-up sequence
// and shows the main window; the file named on the command line (at most one path, a relative one
// taken against the start-up folder) is opened by the main window's first activation.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <memory>

#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "graphics/ui/barve.h"
#include "graphics/ui/obj.h"
#include "graphics/ui/opomb.h"
#include "graphics/ui/qt_colour.h"
#include "help/ui/reference_windows.h"
#include "entry/ui/vnostock.h"
#include "layers/exchange_seams.h"
#include "layers/ui/calc.h"
#include "layers/ui/georef.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "services/startup/startup.h"
#include "services/ui/app_font.h"
#include "services/ui/qt_texts.h"
#include "views/plan/ui/tloris.h"
#include "views/output/ui/listing_print.h"
#include "views/output/ui/robovi.h"
#include "views/extended/ui/iprofil.h"
#include "views/profile/ui/profil.h"
#include "mainwindow/ui/correction_dialogs.h"
#include "tools/ui/dalja.h"
#include "tools/ui/enacbe.h"
#include "exchange/exchange_state.h"
#include "layers/layer_state.h"

namespace {

// The shot-entry window reaches other windows through the main window.
class EntryHost : public vl::VnosHost {
  public:
    explicit EntryHost(vl::Main& main) : main_(main) {}
    bool ShowWindow(const std::string& name) override { return main_.ShowWindow(name); }
    bool HasWindow(const std::string& name) override { return name == "main" || main_.HasWindow(name); }

  private:
    vl::Main& main_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Votlinarji"));
    QApplication::setApplicationName(QStringLiteral("Votlinarji"));
    vl::SetApplicationFont();
    // Qt's own dialogs (files, colours, fonts, printer) speak Slovenian like the rest of the program.
    vl::InstallQtTexts();

    vl::Workspace ws;
    vl::QtPrompter prompter;
    vl::QtSettingsStore settings;
    vl::QtFileDialogs fileDialogs;
    vl::QtClipboard clipboard;
    prompter.letters = &ws.letters;
    ws.prompter = &prompter;
    ws.settingsStore = &settings;
    ws.fileDialogs = &fileDialogs;
    ws.clipboard = &clipboard;

    const QStringList args = QApplication::arguments();
    vl::RunStartUp(ws, vl::S(QDir::currentPath()), args.size() > 1 ? vl::S(args.at(1)) : std::string());

    // The coordinate calculator serves the overlay's conversions and the GPX import as well as its menu
    // item: one window, loaded hidden by whichever comes first.
    vl::CalculatorWindow calculator(ws);
    vl::Main window(ws);
    EntryHost entryHost(window);
    window.RegisterEntryWindow(
        "vnos", [&ws, &entryHost](vl::Main&) -> QWidget* { return new vl::Vnos(ws, &entryHost); },
        [](QWidget* w) {
            if (auto* vnos = dynamic_cast<vl::Vnos*>(w)) vnos->Tag = "main";
        });
    // The plan, the profile and the extended profile show the program's other windows through the main window.
    auto viewHost = [](vl::Main& m) {
        vl::TlorisHost host;
        host.show = [&m](const std::string& name) { return m.ShowWindow(name); };
        host.has = [&m](const std::string& name) { return name == "main" || m.HasWindow(name); };
        host.load = [&m](const std::string& name) { return m.LoadWindow(name); };
        // "Urejanje vizur" runs the main window's command for the entry window.
        host.openShotEntry = [&m] {
            if (auto* a = m.findChild<QAction*>(QStringLiteral("objvnos"))) a->trigger();
        };
        return host;
    };
    window.RegisterWindow("tloris", [&ws, viewHost](vl::Main& m) -> QWidget* {
        return new vl::Tloris(ws, nullptr, viewHost(m));
    });
    window.RegisterWindow("iprofil", [&ws, viewHost](vl::Main& m) -> QWidget* {
        return new vl::Iprofil(ws, nullptr, viewHost(m));
    });
    window.RegisterWindow("profil", [&ws, viewHost](vl::Main& m) -> QWidget* {
        return new vl::Profil(ws, nullptr, viewHost(m));
    });
    // The graphic-settings and colouring windows are loaded hidden at start-up and stay loaded.
    vl::ReadSystemColours(ws.graphics.system);
    auto barve = std::make_unique<vl::Barve>(ws);
    auto opomb = std::make_unique<vl::Opomb>(ws);
    auto obj = std::make_unique<vl::Obj>(ws);
    window.RegisterWindow("barve", [w = barve.get()](vl::Main&) -> QWidget* { return w; });
    window.RegisterWindow("opomb", [w = opomb.get()](vl::Main&) -> QWidget* { return w; });
    window.RegisterWindow("obj", [w = obj.get()](vl::Main&) -> QWidget* { return w; });
    window.RegisterWindow("dalja", [&ws](vl::Main&) -> QWidget* { return new vl::Dalja(ws); });
    window.RegisterWindow("enacbe", [&ws](vl::Main&) -> QWidget* { return new vl::Enacbe(ws); });
    window.RegisterEntryWindow(
        "vnostock", [&ws, &entryHost](vl::Main&) -> QWidget* { return new vl::Vnostock(ws, &entryHost); },
        [](QWidget* w) {
            if (auto* vnostock = dynamic_cast<vl::Vnostock*>(w)) vnostock->Tag = "main";
        });
    vl::layers::ConnectExchangeSeams(ws);
    // An On Station import's grid goes into the grid window, which is shown (and loaded when needed).
    ws.exchange.loadSurfaceGrid = [&ws, &window](const vl::exchange::SurfaceGrid& imported) {
        if (!window.ShowWindow("mreza")) return;
        bool cut = false;
        const vl::layers::GridStore g = vl::layers::GridFromExchange(imported, ws.layers.grid, &cut);
        if (auto* m = dynamic_cast<vl::Mreza*>(window.Window("mreza"))) m->LoadImportedGrid(g, cut);
    };
    window.RegisterWindow("mreza", [&ws](vl::Main&) -> QWidget* { return new vl::Mreza(ws); });
    window.RegisterWindow("gis", [&ws](vl::Main&) -> QWidget* { return new vl::Gis(ws); });
    window.RegisterWindow("georef", [&ws](vl::Main&) -> QWidget* { return new vl::Georef(ws); });
    window.RegisterWindow("calc", [&calculator](vl::Main&) -> QWidget* { return calculator.Load(); });
    // The page setup is loaded hidden at start-up and kept for the run.
    auto robovi = std::make_unique<vl::Robovi>(ws);
    window.RegisterWindow("robovi", [w = robovi.get()](vl::Main&) -> QWidget* { return w; });
    window.RegisterWindow("psetup", [&ws, &window](vl::Main&) -> QWidget* {
        return new vl::Psetup(
            ws, [&window](const std::string& name) { return window.Window(name); },
            [&window](const std::string& name) { return window.ShowWindow(name); });
    });
    for (const char* name : {"help", "kontrole", "predstavitev"})
        window.RegisterWindow(name, [&ws, name](vl::Main&) { return vl::FindOrCreateReferenceWindow(ws, name); });
    vl::RegisterCorrectionDialogs(ws, window);
    vl::WindowHost::show(&window);
    return QApplication::exec();
}
