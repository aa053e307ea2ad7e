// Windows inside the screen: the rule on rectangles (moved in, shrunk only where the window may be
// resized, never below its smallest size), and the windows that opened partly below a screen
// 1000 pixels high ("Mreža površja", "Slikovna podlaga", "Nesklenjenosti") shown on such a screen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/workspace.h"
#include "correction/ui/dis.h"
#include "layers/ui/georef.h"
#include "layers/ui/mreza.h"
#include "platform/qt/screen_fit.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "services/ui/app_font.h"

using namespace vl;

class ScreenFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetApplicationFont(); }
    void rectangles();
    void windowsOpenInsideAScreenThousandPixelsHigh();
};

void ScreenFitTest::rectangles() {
    const QRect area(0, 30, 1600, 970); // a panel along the top
    struct Case {
        QRect frame;
        bool mayShrink;
        QSize minimum;
        QRect fitted;
    } cases[] = {
        {{100, 100, 600, 400}, true, {}, {100, 100, 600, 400}},           // fits: left alone
        {{100, 800, 600, 400}, false, {}, {100, 600, 600, 400}},          // moved up
        {{1200, 10, 600, 400}, false, {}, {1000, 30, 600, 400}},          // moved left and down
        {{100, 300, 600, 1200}, true, {}, {100, 30, 600, 970}},           // shrunk to the area's height
        {{100, 300, 600, 1200}, true, {300, 1100}, {100, 30, 600, 1100}}, // not below its smallest
        {{100, 300, 600, 1200}, false, {}, {100, 30, 600, 1200}},         // fixed: its top on the screen
    };
    for (const Case& c : cases)
        QCOMPARE(FitRectToAvailableArea(c.frame, area, c.mayShrink, c.minimum), c.fitted);
}

void ScreenFitTest::windowsOpenInsideAScreenThousandPixelsHigh() {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(available.height(), 1000);
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new Mreza(ws));
    windows.emplace_back(new Georef(ws));
    windows.emplace_back(new Dis(ws, "main", {}));
    for (auto& w : windows) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Where a cascade of windows puts a new one: low on the screen; the grid window also
        // asks for more height than the screen has (it may be resized, so it is shrunk).
        w->move(700, 800);
        if (w->minimumSize() != w->maximumSize()) w->resize(w->width(), 1200);
        WindowHost::show(w.get());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect frame = w->frameGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5").arg(w->windowTitle()).arg(frame.x()).arg(frame.y())
                                .arg(frame.width()).arg(frame.height())));
    }
    for (auto& w : windows) w->close();
}

// A screen of 1600 x 1000 pixels on the offscreen platform (its configuration file).
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1600,"height":1000,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    // VOTLINARJI_REAL_SCREEN: run on the display given (an X server of 1600 x 1000) instead.
    if (qEnvironmentVariableIsEmpty("VOTLINARJI_REAL_SCREEN"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
