// Keys go where the user looks, also where Qt itself sends them elsewhere. The extended profile opens a
// layer's window ("Naloži mrežo površja", "Naloži slikovno podlago"), the user confirms it at once and
// types on. On a busy machine the window manager maps the window late, after the program has hidden
// it, makes it active for a moment and unmaps it: the X server reports the hidden window focused, and
// the keys it sent meanwhile come in the same batch, before the program has had a turn to hand the
// keyboard back. Qt then holds the hidden window as its focus window and delivers those keys to it (sent
// to it while the window manager had it focused), or to the window under the pointer (sent there as the
// window was unmapped, before the window manager chose a window). Either way the keys must act in the
// extended profile, the window the user sees, exactly as the same keys typed there once the window
// system has settled.
//
// The window system's side is played here on the offscreen platform, whose report of a window's
// activation comes after the program has hidden it whenever the program does not wait for it: the keys
// are handed to Qt as the next events of the report that makes the hidden window Qt's focus window.
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <cstddef>
#include <vector>

#include "support/window_system.h"
#include "views/common/ui/hidden_layer_rounds.h"

using namespace vl;
using namespace vl::testing;

namespace {

// The round's keys as one batch of the window system's events for `window`: each handed to Qt as the
// window system hands it, with nothing of the program's run between them (QTest's key clicks let the
// program run its posted work after each event).
void TheRoundInOneBatch(QWindow* window) {
    for (const RoundKey& k : kRoundKeys) {
        const QString text = QString::fromLatin1(k.text);
        qt_handleKeyEvent(window, QEvent::KeyPress, k.key, Qt::NoModifier, text);
        qt_handleKeyEvent(window, QEvent::KeyRelease, k.key, Qt::NoModifier, text);
    }
}

} // namespace

class HiddenFocusKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void keysQtDeliversWhileItHoldsAHiddenWindowActInTheExtendedProfile_data();
    void keysQtDeliversWhileItHoldsAHiddenWindowActInTheExtendedProfile();
};

void HiddenFocusKeysTest::keysQtDeliversWhileItHoldsAHiddenWindowActInTheExtendedProfile_data() {
    // Where the keys reach Qt: the hidden layer window itself, or the main window (under the pointer).
    QTest::addColumn<bool>("toTheHiddenWindow");
    QTest::newRow("to the hidden window") << true;
    QTest::newRow("to the window under the pointer") << false;
}

// Four rounds (the grid, the underlay, the grid, the underlay: a key a hidden window's box took would be
// committed by the next OK there). Each round: the extended profile's item shows the layer's window, OK
// hides it at once, and the window system's late report that it is active brings Tab, F9, "5" and "7"
// with it. What the rounds leave is compared, round by round, with a program opened afresh where each
// round's window is confirmed, the window system settles and the same keys are typed into the extended
// profile.
void HiddenFocusKeysTest::keysQtDeliversWhileItHoldsAHiddenWindowActInTheExtendedProfile() {
    QFETCH(bool, toTheHiddenWindow);
    const int rounds = 4;
    const std::vector<Seen> expected = SettledRounds(rounds);
    QCOMPARE(expected.size(), static_cast<std::size_t>(rounds));

    QTemporaryDir pictures;
    ProgramWindows pw;
    Iprofil* ext = ExtendedProfileWithHiddenLayers(pw, pictures);
    QVERIFY(ext);
    for (int round = 0; round < rounds; ++round) {
        ItemOf(ext, kLayerItems[round % 2])->trigger();
        QPointer<QWidget> layer = pw.main->Window(kLayerWindows[round % 2]);
        QVERIFY(layer && layer->isVisible() && layer->windowHandle());
        QWindow* to = toTheHiddenWindow ? layer->windowHandle() : pw.main->windowHandle();
        QVERIFY(to);
        // The keys come with the report that makes the hidden window Qt's focus window, before anything
        // the program set going on that report has run.
        bool typed = false;
        const QMetaObject::Connection keys =
            connect(qApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow* focus) {
                if (typed || !layer || layer->isVisible() || focus != layer->windowHandle()) return;
                typed = true;
                TheRoundInOneBatch(to);
            });
        OkOf(layer)->click();
        QVERIFY(!layer->isVisible());
        Settle();
        disconnect(keys);
        QVERIFY2(typed, "Qt never held the hidden layer window as its focus window");
        const Seen now = SeenIn(pw, ext);
        QVERIFY2(now == expected[static_cast<std::size_t>(round)],
                 QByteArray("round ") + QByteArray::number(round + 1) + " (" + kLayerWindows[round % 2] +
                     "): " + Describe(now) + "\n   expected " +
                     Describe(expected[static_cast<std::size_t>(round)]));
    }
}

QTEST_MAIN(HiddenFocusKeysTest)
#include "hidden_focus_keys_test.moc"
