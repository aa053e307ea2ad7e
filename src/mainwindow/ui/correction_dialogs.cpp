#include "mainwindow/ui/correction_dialogs.h"

#include <QApplication>
#include <QPointer>

#include "correction/ui/dis.h"
#include "correction/ui/korek.h"
#include "correction/ui/kortocka.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/qt_platform.h"
#include "state/requests.h"

namespace vl {

void RegisterCorrectionDialogs(Workspace& ws, Main& main) {
    auto show = [mp = QPointer<Main>(&main)](const std::string& name) { return mp && mp->ShowWindow(name); };
    main.RegisterWindow("korekcija", [&ws, show](Main& m) -> QWidget* {
        auto* k = new Korekcija(ws, show);
        // The correction window is a top-level window of its own and can outlive the main window
        // (a late activation while the program shuts down): it then has nothing left to unload.
        k->closeWindow = [main = QPointer<Main>(&m)](const std::string& name) {
            if (main) main->UnloadWindow(name);
        };
        return k;
    });
    main.RegisterWindow("korek", [&ws, show](Main&) -> QWidget* { return new Korek(ws, show); });
    main.RegisterWindow("kortocka", [&ws, show](Main&) -> QWidget* { return new Kortocka(ws, show); });
    main.RegisterWindow("dis", [&ws, show](Main&) -> QWidget* {
        // The correction window marks its opening in its own tag; any other caller is the window
        // that was active when the dialog was asked for.
        return new Dis(ws, MisclosureDialogOpener(ws, QApplication::activeWindow()), show);
    });
}

} // namespace vl
