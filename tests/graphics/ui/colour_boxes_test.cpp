// The colour boxes of "Grafične nastavitve" and "Barva objektov" under a real mouse: a click on a box
// reaches the box and opens the colour dialog, "OK" shows the new background in the open plan at
// once, and a cancelled colour dialog stores nothing (the next save writes no colour).
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "state/colouring.h"
#include "graphics/ui/barve.h"
#include "graphics/ui/obj.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/plan/ui/tloris.h"

using namespace vl;

namespace {

struct Env {
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &store;
    }
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore store;
};

// A press and release of the left button where `target` lies, sent to its top-level window: the
// window finds the widget under the pointer, as it does for the user's mouse.
void ClickThroughWindow(QWidget* target) {
    QWidget* top = target->window();
    QVERIFY(top->windowHandle());
    const QPoint at = target->mapTo(top, target->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}

// Share of sampled pixels of `picture` that have colour `c`.
double ShareOf(const QImage& picture, const QColor& c) {
    int hits = 0, all = 0;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) {
            ++all;
            hits += picture.pixelColor(x, y).rgb() == c.rgb();
        }
    return all ? double(hits) / all : 0;
}

} // namespace

class ColourBoxesTest : public QObject {
    Q_OBJECT
  private slots:
    void colourBoxesTakeTheClickAndOkRedrawsThePlan();
    void cancelledObjectColourStoresNothing();
};

void ColourBoxesTest::colourBoxesTakeTheClickAndOkRedrawsThePlan() {
    Env e;
    ObjOpen(e.ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
    QCOMPARE(e.ws.store.objectcount(), 1);
    Tloris plan(e.ws);
    plan.resize(500, 400);
    WindowHost::show(&plan);
    QVERIFY(QTest::qWaitForWindowExposed(&plan));
    QTRY_VERIFY_WITH_TIMEOUT(!plan.Timer2->isActive(), 60000); // the deferred redraw after the first resize
    const QColor old = ToQColor(ResolveColour(e.ws.graphics.backgroundcolor, e.ws.graphics.system));
    QVERIFY(ShareOf(plan.picture(), old) > 0.5);

    Barve barve(e.ws);
    int dialogs = 0;
    QColor next(10, 20, 200);
    barve.chooseColour = [&](QWidget*, const QColor&) {
        ++dialogs;
        return next;
    };
    WindowHost::show(&barve);
    QVERIFY(QTest::qWaitForWindowExposed(&barve));

    // Both colour boxes of a ramp take the user's click.
    barve.SelectTab("Tocke");
    QVERIFY(barve.barvabox->isVisible() && barve.barvabox2->isVisible());
    next = QColor(255, 0, 0);
    ClickThroughWindow(barve.barvabox);
    QCOMPARE(dialogs, 1);
    QCOMPARE(e.ws.graphics.pointcolors[0], RgbColour(255, 0, 0));
    next = QColor(0, 0, 255);
    ClickThroughWindow(barve.barvabox2);
    QCOMPARE(dialogs, 2);
    QCOMPARE(e.ws.graphics.pointcolors[30], RgbColour(0, 0, 255));

    // The background, then "OK": the open plan shows it at once.
    barve.SelectTab("Ozadje");
    next = QColor(10, 20, 200);
    ClickThroughWindow(barve.barvabox);
    QCOMPARE(dialogs, 3);
    QCOMPARE(e.ws.graphics.backgroundcolor, RgbColour(10, 20, 200));
    const int before = plan.repaints;
    QTest::mouseClick(barve.Command1, Qt::LeftButton);
    QVERIFY(!barve.isVisible());
    QVERIFY(plan.repaints > before);
    QVERIFY(ShareOf(plan.picture(), next) > 0.5);
}

void ColourBoxesTest::cancelledObjectColourStoresNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("jama_a.kvx"));
    QVERIFY(QFile::copy(QStringLiteral(VOTLINARJI_TEST_DATA "/mainwindow/jama_a.kvx"), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Env e;
    ObjOpen(e.ws, path.toStdString());
    QCOMPARE(e.ws.store.objectcount(), 1);

    Obj obj(e.ws);
    int dialogs = 0;
    // The colour dialog closed without a choice hands back the preset, as QColorDialog's caller does.
    obj.chooseColour = [&dialogs](QWidget*, const QColor& preset) {
        ++dialogs;
        return preset;
    };
    WindowHost::show(&obj);
    QVERIFY(QTest::qWaitForWindowExposed(&obj));
    QCOMPARE(obj.rowCount(), 1);
    ClickThroughWindow(obj.barva(1));
    QCOMPARE(dialogs, 1);
    QCOMPARE(obj.barva(1)->colour(), kSysButtonFace);
    QCOMPARE(e.ws.graphics.objects.rows[0].colour, kSysButtonFace);
    QVERIFY(!obj.Check(1)->isChecked()); // a row without a colour stays as it was
    QVERIFY(!e.ws.graphics.objects.Active());
    QTest::mouseClick(obj.Command2, Qt::LeftButton); // "OK": the colours go to the objects
    QVERIFY(!obj.isVisible());
    QVERIFY(!e.ws.store.object(1).objectcolor.has_value());
    QVERIFY(!ObjectColourOf(e.ws.graphics.objects, e.ws.store.object(1), e.ws.graphics.system).has_value());

    e.ws.store.currentobject = 1;
    e.ws.store.object(1).MarkUnsaved();
    QCOMPARE(ObjSave(e.ws), SaveOutcome::Saved);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(!bytes.contains("C 15724527"));
    QVERIFY(!bytes.startsWith("C ") && !bytes.contains("\nC "));

    // A row with a colour keeps it on Cancel and is checked, as for a choice of that colour.
    bool cancel = false;
    obj.chooseColour = [&cancel](QWidget*, const QColor& preset) { return cancel ? preset : QColor(1, 2, 3); };
    WindowHost::show(&obj);
    obj.ChooseObjectColor(1);
    obj.Check(1)->click();
    QVERIFY(!obj.Check(1)->isChecked());
    cancel = true;
    ClickThroughWindow(obj.barva(1));
    QCOMPARE(obj.barva(1)->colour(), RgbColour(1, 2, 3));
    QVERIFY(obj.Check(1)->isChecked());
    QTest::mouseClick(obj.Command2, Qt::LeftButton);
    QCOMPARE(e.ws.store.object(1).objectcolor, std::optional<std::int64_t>(RgbColour(1, 2, 3)));
}

QTEST_MAIN(ColourBoxesTest)
#include "colour_boxes_test.moc"
