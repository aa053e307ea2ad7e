// The main window's survey-format exchange: the submenus "Uvozi objekt" and "Izvozi objekt" and the
// export request's side of the dispatcher.
#include <QAction>
#include <QMenu>

#include "exchange/exchange_commands.h"
#include "exchange/ui/export_options_dialog.h"
#include "mainwindow/ui/main.h"
#include "exchange/exchange_state.h"

namespace vl {

// The `run` helper binds a plain exchange command to this window's workspace, giving the
// argument-free click handler the Add functions take. Compass and On Station exports skip it
// because they also need the chosen options. Both submenus must exist before this is called, since
// every item is added to one of them at once.
void Main::BuildExchangeMenus() {
    auto run = [this](void (*command)(Workspace&)) { return [this, command] { command(ws_); }; };
    AddImportItem("objimany", "Poljubna tekstovna datoteka (*.*)", run(exchange::ObjImAny));
    AddImportItem("objimpockettopo", "Pocket Topo (.TXT)", run(exchange::ObjImPocketTopo));
    AddImportItem("objimgpx", "GPS Exchange Format (.GPX)", run(exchange::ObjImGpx));
    AddImportItem("objimjama", "Jama  (*.*)", run(exchange::ObjImJama));
    AddImportItem("objimcompass", "Compass Editor 4.03 (.DAT)", run(exchange::ObjImCompass));
    AddImportItem("objimonstat", "On Station 3.0a (.CDI)", run(exchange::ObjImOnStat));
    AddExportItem("objexcsv", "Tab/Space/Comma separated (.TXT / .CSV)", run(exchange::ObjExCsv));
    AddRequestExportItem("objexcompass", "Compass Editor 4.03 (.DAT)", exchange::ExportKind::Compass,
                         [this](const exchange::ExportOptions& o) { exchange::ObjExCompass(ws_, o); });
    AddRequestExportItem("objexonstat", "On Station 3.0a (.CDI)", exchange::ExportKind::OnStation,
                         [this](const exchange::ExportOptions& o) { exchange::ObjExOnStat(ws_, o); });
    AddExportItem("objexml", "Extensible Markup Language (.XML)", run(exchange::ObjExXml));
}

namespace {

// The menu owns the action as its parent; `items` only keeps a pointer for lookup by name. Adding
// a name twice leaves two actions in the menu, with the map pointing to the later one.
QAction* AddItem(QMenu* menu, std::map<std::string, QAction*>& items, const char* name, const char* caption) {
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    items[name] = a;
    return a;
}

} // namespace

QAction* Main::AddImportItem(const char* name, const char* caption, std::function<void()> click) {
    QAction* a = AddItem(mnuim_, items_, name, caption);
    Command(a, std::move(click));
    return a;
}

QAction* Main::AddExportItem(const char* name, const char* caption, std::function<void()> click) {
    QAction* a = AddItem(objexp_, items_, name, caption);
    Command(a, std::move(click));
    return a;
}

QAction* Main::AddRequestExportItem(const char* name, const char* caption, exchange::ExportKind kind,
                                    std::function<void(const exchange::ExportOptions&)> write) {
    // The closure reads `answerExportDialog` when it runs, so a test can set that after the menus
    // are built.
    auto run = [this, kind, write = std::move(write)] {
        RunExportRequest(ws_, kind, this, write, answerExportDialog);
    };
    // The map takes a copy because the same closure is handed to the menu item below: a menu click
    // and `RunExporter` thus start the same request.
    requestExports_[std::string(exchange::ExportKindWord(kind))] = run;
    return AddExportItem(name, caption, run);
}

// Calls the stored closure directly, not through `Command`, so a fixed-station box being typed in
// is not taken first here.
void Main::RunExporter(std::string_view kind) {
    auto it = requestExports_.find(kind);
    if (it != requestExports_.end())
        it->second();
    else
        ws_.mail.izvozi.clear(); // no such exporter: the request ends here
}

// Resets the stored export options to their defaults, so choices from one export do not carry into
// the next.
void Main::UnloadExportDialog() { ws_.exchange.exportOptions = exchange::ExportOptions{}; }

} // namespace vl
