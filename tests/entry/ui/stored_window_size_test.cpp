// The entry windows' sizes from the settings store are held to the screen: a damaged store that asks
// for 1,000,000 twips (once 17 GB of backing store) or 900,000,000 (once a crash in a paint) opens the
// window inside the screen's available area, a size that fits is kept to the twip, and the bad value
// is not written back when the window closes.
#include <QScreen>
#include <QtTest>

#include "platform/qt/stored_geometry.h"
#include "platform/qt/window_host.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;

class StoredWindowSizeTest : public QObject {
    Q_OBJECT
  private slots:
    void sizesAreHeldToTheScreen();
};

namespace {

struct Stored {
    const char* width;
    const char* height;
    bool fits; // the stored size is used as it stands
};

const Stored kCases[] = {
    {"1000000", "1000000", false},
    {"900000000", "900000000", false},
    {"1E+300", "-5", false},
    {"7000", "4000", true},
};

// Opens the window with the stored size, checks where it lies, closes it and returns what it stored.
template <class Env, class Open> void Check(const char* key, const Stored& c, Open open) {
    Env env;
    QVERIFY(ObjNew(env.ws));
    env.settings.Set("okno", std::string(key) + "-wdth", c.width);
    env.settings.Set("okno", std::string(key) + "-hght", c.height);
    QWidget* w = open(env);
    QVERIFY(w);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect g = w->frameGeometry();
    QVERIFY2(area.contains(g), qPrintable(QStringLiteral("%1: %2x%3+%4+%5 outside %6x%7")
                                              .arg(QLatin1String(key))
                                              .arg(g.width())
                                              .arg(g.height())
                                              .arg(g.x())
                                              .arg(g.y())
                                              .arg(area.width())
                                              .arg(area.height())));
    if (c.fits) {
        QCOMPARE(w->width(), Twips(std::stoi(c.width)));
        QCOMPARE(w->height(), TwipsY(std::stoi(c.height)));
    }
    w->grab(); // a paint at that size
    QVERIFY(w->close());
    const std::string width = env.settings.Get("okno", std::string(key) + "-wdth");
    const std::string height = env.settings.Get("okno", std::string(key) + "-hght");
    if (c.fits) {
        QCOMPARE(width, std::string(c.width));
        QCOMPARE(height, std::string(c.height));
    } else {
        QVERIFY2(std::stoi(width) <= AvailableTwips(false), width.c_str());
        QVERIFY2(std::stoi(height) >= 1 && std::stoi(height) <= AvailableTwips(true), height.c_str());
    }
}

} // namespace

void StoredWindowSizeTest::sizesAreHeldToTheScreen() {
    for (const Stored& c : kCases) {
        Check<EntryEnv>("vnos", c, [](EntryEnv& env) -> QWidget* {
            QWidget* w = env.OpenEntry();
            env.host.vnos->zakljucivnosTag.clear();
            return w;
        });
        Check<CoordEnv>("vnostock", c, [](CoordEnv& env) -> QWidget* {
            QWidget* w = env.OpenCoordinates();
            env.host.vnostock->zakljucivnosTag.clear();
            return w;
        });
        if (QTest::currentTestFailed()) return;
    }
}

QTEST_MAIN(StoredWindowSizeTest)
#include "stored_window_size_test.moc"
