// Keys go where the user looks. The extended profile opens a layer's window ("Naloži mrežo površja",
// "Naloži slikovno podlago"), the user confirms it at once and types on: on a busy machine the window
// system's answers to the window's showing come after the program has hidden it, and Qt may then hold
// the hidden window as the one that takes the keys. The keys must act in the extended profile, the
// window the user sees, exactly as the same keys typed there once the window system has settled, and
// the keyboard must then be back with the extended profile. (On an X server Qt takes its own request to
// activate the layer window, sent as the window manager maps it, for the focus moving there, although
// the X server's focus never left the extended profile.)
//
// The suite runs this binary twice: on the offscreen platform, where the platform's answer to the
// showing comes after the hiding whenever the program does not wait for it, and on an X server with a
// window manager (tests/support/on_x_server), where the keys are typed through the X server (xdotool)
// while the test keeps the machine busy, over many rounds.
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QtTest>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "support/outside_tools.h"
#include "support/window_system.h"
#include "views/common/ui/hidden_layer_rounds.h"

using namespace vl;
using namespace vl::testing;

namespace {

bool OnXServer() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Processes that keep every core of the machine busy while they live (on an X server only: there the
// window system's answers are asynchronous, and a busy machine is what delays them).
struct BusyMachine {
    std::vector<pid_t> burners;
    BusyMachine() {
        if (!OnXServer()) return;
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < (cores > 0 ? cores : 4); ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                while (true) n = n + 1;
            }
            if (pid > 0) burners.push_back(pid);
        }
    }
    ~BusyMachine() {
        for (pid_t pid : burners) kill(pid, SIGKILL);
        for (pid_t pid : burners) waitpid(pid, nullptr, 0);
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;
};

// The key events the X server delivers to the program (releases), counted as they come in.
struct XKeysSeen : QAbstractNativeEventFilter {
    int released = 0;
    XKeysSeen() { qApp->installNativeEventFilter(this); }
    ~XKeysSeen() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" &&
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_KEY_RELEASE)
            ++released;
        return false;
    }
};

// The round's keys typed by the user where the window system has the keyboard: through the X server
// on an X server, to the window Qt holds as the one taking keys on the offscreen platform.
void TypeTheRound() {
    if (OnXServer()) {
        XKeysSeen seen;
        std::vector<std::string> args = {"xdotool", "key", "--delay", "20"};
        for (const RoundKey& k : kRoundKeys) args.push_back(k.xName);
        TempDir dir;
        QCOMPARE(Run(args, dir.path / "xdotool.log"), 0);
        QVERIFY2(QTest::qWaitFor([&] { return seen.released >= static_cast<int>(std::size(kRoundKeys)); },
                                 kWindowSystemBoundMs),
                 "the X server delivered the keys to no window of the program");
        return;
    }
    for (const RoundKey& k : kRoundKeys) {
        KeyWhereTheKeyboardIs(k.key, QString::fromLatin1(k.text));
        if (QTest::currentTestFailed()) return;
    }
}

// What Qt and the X server told the program during the rounds (the window system's focus moves, maps,
// keys and client messages, Qt's activations and key events, the window host's steps), kept in memory
// and printed only for a wrong round: printing as it comes would change the timing being tested.
struct EventJournal : QObject, QAbstractNativeEventFilter {
    struct Entry {
        qint64 ns;
        char text[160];
    };
    std::vector<Entry> ring = std::vector<Entry>(4096);
    std::size_t next = 0, count = 0;
    QElapsedTimer clock;
    void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        Entry& e = ring[next];
        e.ns = clock.nsecsElapsed();
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(e.text, sizeof e.text, fmt, ap);
        va_end(ap);
        next = (next + 1) % ring.size();
        if (count < ring.size()) ++count;
    }
    EventJournal() {
        clock.start();
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            Add("focusWindowChanged -> %s", w ? qPrintable(w->objectName()) : "null");
        });
        WindowHost::SetJournal([this](QWidget* w, char step) {
            Add("host %c %s", step, w ? qPrintable(w->objectName()) : "null");
        });
    }
    ~EventJournal() override {
        WindowHost::SetJournal(nullptr);
        qApp->removeNativeEventFilter(this);
    }
    static QByteArray Name(QObject* o) {
        if (!o) return "null";
        QByteArray b = o->objectName().toLatin1();
        if (b.isEmpty()) b = o->metaObject()->className();
        if (o->isWidgetType()) {
            QWidget* t = static_cast<QWidget*>(o)->window();
            if (t != o) b += "@" + t->objectName().toLatin1();
        }
        return b;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            if (!o->isWidgetType()) break;
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
                e->type() == QEvent::ShortcutOverride)
                Add("qt %d key %x spont %d -> %s vis %d", int(e->type()), static_cast<QKeyEvent*>(e)->key(),
                    e->spontaneous(), Name(o).constData(), static_cast<QWidget*>(o)->window()->isVisible());
            else if (static_cast<QWidget*>(o)->isWindow() || e->type() == QEvent::FocusIn ||
                     e->type() == QEvent::FocusOut)
                Add("qt %d spont %d -> %s active %s", int(e->type()), e->spontaneous(), Name(o).constData(),
                    Name(QApplication::activeWindow()).constData());
            break;
        default:
            break;
        }
        return false;
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        switch (ev->response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
            Add("x %s win %x mode %d detail %d",
                (ev->response_type & 0x7f) == XCB_FOCUS_IN ? "FocusIn" : "FocusOut", f->event, f->mode,
                f->detail);
            break;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
            Add("x %s win %x code %d time %u",
                (ev->response_type & 0x7f) == XCB_KEY_PRESS ? "KeyPress" : "KeyRelease", k->event, k->detail,
                k->time);
            break;
        }
        case XCB_MAP_NOTIFY:
            Add("x MapNotify %x", reinterpret_cast<xcb_map_notify_event_t*>(ev)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            Add("x UnmapNotify %x", reinterpret_cast<xcb_unmap_notify_event_t*>(ev)->window);
            break;
        case XCB_PROPERTY_NOTIFY: {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(ev);
            Add("x Property win %x atom %u", p->window, p->atom);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* c = reinterpret_cast<xcb_client_message_event_t*>(ev);
            Add("x ClientMessage %x type %u d0 %u d1 %u", c->window, c->type, c->data.data32[0],
                c->data.data32[1]);
            break;
        }
        default:
            break;
        }
        return false;
    }
    void Dump() {
        QString names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle())
                names += QStringLiteral("%1=%2 ").arg(w->objectName()).arg(w->windowHandle()->winId(), 0, 16);
        qWarning("windows: %s", qPrintable(names));
        if (auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>())
            for (const char* a : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "_NET_WM_PING", "_NET_ACTIVE_WINDOW",
                                  "_NET_WM_USER_TIME", "_NET_WM_STATE", "WM_STATE"})
                qWarning("atom %s = %u", a, detail::WindowManagerAnswers::Atom(x->connection(), a));
        const std::size_t start = (next + ring.size() - count) % ring.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = ring[(start + i) % ring.size()];
            qWarning("%10.3f %s", e.ns / 1e6, e.text);
        }
    }
};

} // namespace

class HiddenWindowKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void keysTypedAfterALayerWindowConfirmedAtOnceActInTheExtendedProfile();
};

// Each round: the extended profile's item shows a layer's window, OK hides it at once, and the user
// types Tab, F9, "5" and "7" straight away. What the rounds leave is compared, round by round, with a
// program opened afresh where each round's window is confirmed, the window system settles and the same
// keys are typed into the extended profile; and once the window system has settled, its keyboard is with
// the extended profile, not with the hidden window its late report named.
void HiddenWindowKeysTest::keysTypedAfterALayerWindowConfirmedAtOnceActInTheExtendedProfile() {
    const int rounds = OnXServer() ? 16 : 4;
    const std::vector<Seen> expected = SettledRounds(rounds);
    QCOMPARE(expected.size(), static_cast<std::size_t>(rounds));

    QTemporaryDir pictures;
    ProgramWindows pw;
    Iprofil* ext = ExtendedProfileWithHiddenLayers(pw, pictures);
    QVERIFY(ext);
    BusyMachine busy;
    EventJournal journal;
    for (int round = 0; round < rounds; ++round) {
        journal.Add("=== round %d trigger", round + 1);
        ItemOf(ext, kLayerItems[round % 2])->trigger();
        QWidget* layer = pw.main->Window(kLayerWindows[round % 2]);
        QVERIFY(layer && layer->isVisible());
        journal.Add("=== OK");
        OkOf(layer)->click();
        QVERIFY(!layer->isVisible());
        journal.Add("=== type");
        TypeTheRound();
        journal.Add("=== typed");
        if (!OnXServer()) {
            // The keys act as the user types them, before the user has taken any time: none waits for
            // the window confirmed.
            const Seen typed = SeenIn(pw, ext);
            const Seen& round_ = expected[static_cast<std::size_t>(round)];
            QVERIFY2(typed.obizbor == round_.obizbor && typed.izbor == round_.izbor &&
                         typed.flips == round_.flips,
                     QByteArray("round ") + QByteArray::number(round + 1) + " as typed: " + Describe(typed) +
                         "\n   expected " + Describe(round_));
        }
        Settle();
        // A wrong round leaves the program where the reference never was: the rounds end there.
        const Seen now = SeenIn(pw, ext);
        if (!(now == expected[static_cast<std::size_t>(round)])) journal.Dump();
        QVERIFY2(now == expected[static_cast<std::size_t>(round)],
                 QByteArray("round ") + QByteArray::number(round + 1) + " (" + kLayerWindows[round % 2] +
                     "): " + Describe(now) + "\n   expected " +
                     Describe(expected[static_cast<std::size_t>(round)]));
        const QWindow* keyboard = QGuiApplication::focusWindow();
        QVERIFY2(keyboard == ext->windowHandle(),
                 QByteArray("round ") + QByteArray::number(round + 1) + ": the keyboard is with " +
                     (keyboard ? keyboard->objectName().toLatin1() : QByteArray("no window")));
    }
}

QTEST_MAIN(HiddenWindowKeysTest)
#include "hidden_window_keys_test.moc"
