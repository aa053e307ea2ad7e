// The main window's survey-format exchange: the submenus "Uvozi objekt" and "Izvozi objekt" and the
// export request's side of the dispatcher.
#include <QAction>
#include <QMenu>

#include "exchange/ui/export_options_dialog.h"
#include "mainwindow/ui/main.h"

namespace vl {

void Main::BuildExchangeMenus() {}

QAction* Main::AddImportItem(const char* name, const char* caption, std::function<void()> click) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    mnuim_->addAction(a);
    items_[name] = a;
    connect(a, &QAction::triggered, this, [click = std::move(click)] { click(); });
    return a;
}

QAction* Main::AddExportItem(const char* name, const char* caption, std::function<void()> click) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    objexp_->addAction(a);
    items_[name] = a;
    connect(a, &QAction::triggered, this, [click = std::move(click)] { click(); });
    return a;
}

QAction* Main::AddRequestExportItem(const char* name, const char* caption, exchange::ExportKind kind,
                                    std::function<void(const exchange::ExportOptions&)> write) {
    auto run = [this, kind, write = std::move(write)] {
        RunExportRequest(ws_, kind, this, write, answerExportDialog);
    };
    requestExports_[std::string(exchange::ExportKindWord(kind))] = run;
    return AddExportItem(name, caption, run);
}

void Main::RunExporter(std::string_view kind) {
    auto it = requestExports_.find(kind);
    if (it != requestExports_.end())
        it->second();
    else
        ws_.mail.izvozi.clear(); // no such exporter: the request ends here
}

void Main::UnloadExportDialog() { ws_.exchange.exportOptions = exchange::ExportOptions{}; }

} // namespace vl
