// Votlinarji: start-up. Builds the one Workspace with the Qt services, runs the start-up sequence
// and shows the main window; the file named on the command line (at most one path, a relative one
// taken against the start-up folder) is opened by the main window's first activation.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

#include "core/workspace.h"
#include "platform/qt/qt_platform.h"
#include "services/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Votlinarji"));
    QApplication::setApplicationName(QStringLiteral("Votlinarji"));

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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Votlinarji 4.4"));
    auto* label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    label->setText(ws.commandlinefile.empty() ? QStringLiteral("Votlinarji 4.4")
                                              : QStringLiteral("Datoteka: ") + vl::Q(ws.commandlinefile));
    window.setCentralWidget(label);
    window.resize(640, 420);
    window.show();
    return QApplication::exec();
}
