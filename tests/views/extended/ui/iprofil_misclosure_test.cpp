// The extended profile after the misclosure dialog, with the real main window: "Počisti premike"
// removes the object's manual placement groups, and the extended profile's next activation places
// the shots without them, as a fresh load of the window would.
#include <QtTest>
#include <cmath>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "correction/ui/dis.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/correction_dialogs.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "views/extended/ui/iprofil.h"

using namespace vl;

namespace {

struct Fixture {
    Workspace ws;
    ScriptedPrompter prompter;
    MemorySettingsStore settings;
    std::unique_ptr<Main> main;

    Fixture() {
        ws.prompter = &prompter;
        ws.settingsStore = &settings;
        RunStartUp(ws, ".", "");
        main = std::make_unique<Main>(ws);
        main->RegisterWindow("iprofil", [this](Main& m) -> QWidget* {
            TlorisHost host;
            host.show = [&m](const std::string& n) { return m.ShowWindow(n); };
            host.has = [&m](const std::string& n) { return n == "main" || m.HasWindow(n); };
            auto* w = new Iprofil(ws, nullptr, std::move(host));
            w->resize(800, 600);
            return w;
        });
        RegisterCorrectionDialogs(ws, *main);
        WindowHost::show(main.get());
        ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
        ws.store.object(1).drawobject = true;
        main->RefreshObjectList();
    }
    ~Fixture() {
        // The program's windows outlive nothing of the program's workspace; here it ends with the test.
        for (const char* name : {"dis", "iprofil"}) delete main->Window(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Iprofil* Profile() { return dynamic_cast<Iprofil*>(main->Window("iprofil")); }
};

// The unfolded ends of every shot of object 1.
std::vector<extended::UnfoldedShot> Unfolded(const Iprofil& w) {
    return w.model.object(1).unfold;
}

bool Same(const std::vector<extended::UnfoldedShot>& a, const std::vector<extended::UnfoldedShot>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 1; k < a.size(); ++k)
        for (const auto& [p, q] : {std::pair{a[k].p1, b[k].p1}, std::pair{a[k].p2, b[k].p2}})
            if (std::fabs(p.x - q.x) > 1e-9 || std::fabs(p.y - q.y) > 1e-9 || std::fabs(p.z - q.z) > 1e-9)
                return false;
    return true;
}

} // namespace

class IprofilMisclosureTest : public QObject {
    Q_OBJECT
  private slots:
    void clearedGroupsNoLongerPlaceShots();
};

void IprofilMisclosureTest::clearedGroupsNoLongerPlaceShots() {
    Fixture f;
    SurveyObject& o = f.ws.store.object(1);
    QVERIFY(f.main->ShowWindow("iprofil"));
    Iprofil* w = f.Profile();
    QVERIFY(w);
    QVERIFY(w->model.viewhasdata);
    const auto plain = Unfolded(*w);

    // A manual placement group, as a saved file brings it: the leg V4-V5, which the unfolding leaves
    // across the misclosure at V4, hangs from V4 of the leg V3-V4. A reload of the window places the
    // leg by it.
    QCOMPARE(QString::fromStdString(o.ukrep), QStringLiteral("_V4\\\\"));
    o.ukrep = "{V4\xC3\x97V5|V3\xC3\x97V4}" + o.ukrep;
    f.ws.extendedProfileTag = "nalozi";
    WindowHost::show(w);
    QCOMPARE(QString::fromStdString(w->model.object(1).ukrep), QString::fromUtf8("{V4\xC3\x97V5|V3\xC3\x97V4}"));
    QVERIFY(!Same(Unfolded(*w), plain));

    // "Prestavi nesklenjenost" from the main window, then "Počisti premike".
    f.main->ShowWindow("dis");
    auto* d = dynamic_cast<Dis*>(f.main->Window("dis"));
    QVERIFY(d);
    d->Command3_Click();
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(std::string(o.ukrep.substr(0, o.ukrep.find('_')))), QString());
    QVERIFY(o.unsaved());
    // The extended profile came to the front and took the groups again: none are left.
    QCOMPARE(QString::fromStdString(w->model.object(1).ukrep), QString());
    QVERIFY(f.ws.extendedProfileTag.empty());
    QVERIFY(Same(Unfolded(*w), plain));
}

QTEST_MAIN(IprofilMisclosureTest)
#include "iprofil_misclosure_test.moc"
