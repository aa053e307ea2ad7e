// Votlinarji: start-up. Builds the one Workspace with the Qt services, runs the start-up sequence
// and shows the main window; the file named on the command line (at most one path, a relative one
// taken against the start-up folder) is opened by the main window's first activation.
#include <QApplication>
#include <QDir>

#include "core/workspace.h"
#include "mainwindow/ui/program_wiring.h"
#include "platform/qt/qt_platform.h"
#include "services/startup/startup.h"
#include "services/ui/app_font.h"
#include "services/ui/qt_texts.h"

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
    vl::RunStartUp(ws, vl::RawS(QDir::currentPath()), args.size() > 1 ? vl::RawS(args.at(1)) : std::string());

    // Every window and the seams between them are joined in one place, which the window tests share.
    vl::ProgramWiring program(ws);
    program.Start();
    return QApplication::exec();
}
