// The extended profile after an object is closed in the main window, through the real windows as
// main() joins them:
// - with another object still open, its status bar names no shot of the closed object: neither while
//   it stays on the screen nor once F3 shows it again; panel 3 reads as in a program where only the
//   other object was ever opened;
// - once the last object is closed, no drawing window is loaded (as in a program opened afresh), and
//   F3 on a file opened then shows the window as that program shows it.
#include <QtTest>

#include "correction/ui/korekcija_program.h"

using namespace vl;
using namespace vl::testing;

namespace {

constexpr int kShot = 5; // the sample's shot chosen in the extended profile

// Clicks the row of the object with the code `id` in the main window: it becomes current.
void ClickRow(Program& p, const std::string& id) {
    QVERIFY(UserActivates(p.main));
    const int row = p.ws.store.FindObjectById(id);
    QVERIFY(row > 0);
    QTest::mouseClick(p.main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
    Settle();
    QCOMPARE(p.ws.store.currentobject, row);
}

// F3 in the main window: the extended profile, entered.
Iprofil* F3(Program& p) {
    if (!UserActivates(p.main)) return nullptr;
    p.main->Item("mnuiprofil")->trigger();
    auto* w = qobject_cast<Iprofil*>(p.main->Window("iprofil"));
    if (!w || !UserActivates(w)) return nullptr;
    return w;
}

QStringList Panels(const Iprofil& w) {
    QStringList panels;
    for (int i = 1; i <= 6; ++i) panels << w.PanelText(i);
    return panels;
}

// The drawing windows loaded.
QStringList DrawingWindows(Program& p) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (const char* name : {"tloris", "profil", "iprofil"})
        if (p.main->Window(name)) names << QString::fromLatin1(name);
    return names;
}

// What F3 shows: the status bar, the selected object and shot, the zoom and the view direction.
QStringList Shown(const Iprofil& w) {
    return Panels(w) << QStringLiteral("object %1, shot %2, zoom %3, direction %4")
                            .arg(w.model.obizbor)
                            .arg(w.model.izbor)
                            .arg(w.model.zoom)
                            .arg(w.model.obrat);
}

} // namespace

class IprofilClosedObjectTest : public QObject {
    Q_OBJECT
  private slots:
    void aClosedObjectsShotIsNamedNoLonger_data();
    void aClosedObjectsShotIsNamedNoLonger();
    void theLastObjectClosedUnloadsTheDrawingWindows();
};

void IprofilClosedObjectTest::aClosedObjectsShotIsNamedNoLonger_data() {
    QTest::addColumn<bool>("leftOpen");
    QTest::newRow("F3 left on the screen") << true;
    QTest::newRow("F3 closed before") << false;
}

// The line of shots and the sample open; in F3 the sample's shot chosen ("Izberi vizuro"), which
// panel 3 names; F3 left open or closed; the sample closed in the main window; F3.
void IprofilClosedObjectTest::aClosedObjectsShotIsNamedNoLonger() {
    QFETCH(bool, leftOpen);
    QString freshPanel;
    {
        Program fresh{Entry::kShots, Survey::kLine};
        Iprofil* w = F3(fresh);
        QVERIFY(w);
        freshPanel = w->PanelText(3);
    }

    Program p{Entry::kShots, Survey::kLine};
    p.OpenSample();
    const std::string sample = p.ws.store.current().objectid;
    QVERIFY(sample != p.object().objectid);
    p.OpenExtendedOn(kShot);
    if (QTest::currentTestFailed()) return;
    const Shot& s = p.ws.store.current().shot(kShot);
    const QString named = QString::fromStdString(s.shotfrom + " - " + s.shotto);
    QCOMPARE(p.extended->PanelText(3), named);
    if (!leftOpen) p.CloseExtended();
    if (QTest::currentTestFailed()) return;

    ClickRow(p, sample);
    const int count = p.ws.store.objectcount();
    p.main->Item("objclose")->trigger();
    Settle();
    QCOMPARE(p.ws.store.objectcount(), count - 1);
    if (leftOpen) {
        auto* w = qobject_cast<Iprofil*>(p.main->Window("iprofil"));
        QVERIFY(w);
        QVERIFY2(!Panels(*w).contains(named), qPrintable(Panels(*w).join(QStringLiteral(" | "))));
    }
    Iprofil* w = F3(p);
    QVERIFY(w);
    QVERIFY2(!Panels(*w).contains(named), qPrintable(Panels(*w).join(QStringLiteral(" | "))));
    QCOMPARE(w->PanelText(3), freshPanel);
}

// The sample alone, open in the plan, the profile and F3 (a shot chosen there); the sample closed;
// then the sample opened again and F3, as in a program where it was just opened.
void IprofilClosedObjectTest::theLastObjectClosedUnloadsTheDrawingWindows() {
    QStringList afresh;
    {
        Program fresh{Entry::kShots, Survey::kSample};
        QCOMPARE(DrawingWindows(fresh), QStringList{});
        Iprofil* w = F3(fresh);
        QVERIFY(w);
        afresh = Shown(*w);
    }

    Program p{Entry::kShots, Survey::kSample};
    const std::string path = p.object().objectpath;
    for (const char* item : {"mnutloris", "mnuprofil"}) {
        QVERIFY(UserActivates(p.main));
        p.main->Item(item)->trigger();
        Settle();
    }
    p.OpenExtendedOn(kShot);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(DrawingWindows(p), (QStringList{"tloris", "profil", "iprofil"}));
    QVERIFY(UserActivates(p.main));
    p.main->Item("objclose")->trigger();
    Settle();
    QCOMPARE(p.ws.store.objectcount(), 0);
    QCOMPARE(DrawingWindows(p), QStringList{});

    OpenObjectFile(p, path);
    QCOMPARE(p.ws.store.objectcount(), 1);
    Iprofil* w = F3(p);
    QVERIFY(w);
    QCOMPARE(Shown(*w), afresh);
}

QTEST_MAIN(IprofilClosedObjectTest)
#include "iprofil_closed_object_test.moc"
