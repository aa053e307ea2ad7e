// A follower the user has closed, shown again by its link while the user types in another window, takes
// none of their keys: it is mapped without activation, so the window manager leaves the keyboard where
// the user is.
//
// The sample, F1, then F3; in the extended profile a shot is selected and "Tloris - marioneta" turned
// on; the user closes the plan. In each round the user presses Down (or Up) in the extended profile and
// at once goes to another window and types there: row 1's comment box in the main window, a length cell
// of the shot entry, a north cell of the coordinate window's points, the correction window (Ctrl+X,
// "Odstrani izbor"). The link's next tick maps the plan again, which follows the new selection. Where
// that tick falls against the user's gesture is what a user's 0-250 ms decide; here the test ticks the
// link itself at every point of the gesture in turn: between the click and the window system's answer
// to it, after that answer, after each key. After the tick the test waits for the window system to
// have done all it does with the map before the next key. Every key reaches the window the user typed
// in, the plan takes none (the space of the comment there would move a misclosure), and the stored data
// is what the user's input gives: compared whole, as the project file stores it.
//
// The suite runs this binary twice: on the offscreen platform (which activates every window it maps:
// the program hands that activation back) and on an X server with a window manager (Xvfb and openbox,
// tests/support/on_x_server), where the map's activation is the window manager's.
#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <string>

#include "correction/ui/correction_program.h"
#include "correction/ui/korekcija.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/link_clock.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"

using namespace vl;
using testing::KeyWhereTheKeyboardIs;
using testing::Settle;
using testing::UserActivates;

namespace {

enum class Target { Comment, ShotCell, PointCell, Correction };

// A key of the user's: the key and the text it types.
struct Typed {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

QList<Typed> KeysOf(const QString& value) {
    QList<Typed> keys;
    for (const QChar c : value)
        keys.push_back({c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()), QString(c)});
    return keys;
}

// The user's window and what they do there in one round.
struct Gesture {
    QWidget* window = nullptr;
    std::function<void()> click; // the user's click in it (before the window system makes it active)
    QList<Typed> keys;
    std::function<void()> check; // what the keys give, checked after the round
    bool ready = true;           // the window is as the round needs it
};

struct Program : testing::ProgramWindows {
    QPointer<Iprofil> ext;
    Tloris* plan() const { return qobject_cast<Tloris*>(main->Window("tloris")); }
};

// The plan follows the extended profile, whose link ticks on the test's clock; the plan has followed
// once, and the user has closed it. The user is in the extended profile.
void LinkAndClose(Program& p) {
    QVERIFY(UserActivates(p.main));
    KeyWhereTheKeyboardIs(Qt::Key_F1);
    Settle();
    QVERIFY(p.plan() && p.plan()->isVisible());
    QVERIFY(UserActivates(p.plan()));
    KeyWhereTheKeyboardIs(Qt::Key_F3);
    Settle();
    p.ext = qobject_cast<Iprofil*>(p.main->Window("iprofil"));
    QVERIFY(p.ext && p.ext->isVisible());
    QVERIFY(UserActivates(p.ext));
    for (int i = 0; i < 3; ++i) KeyWhereTheKeyboardIs(Qt::Key_Down);
    QCOMPARE(p.ext->model.izbor, 4);
    p.ext->Item("mnuklictloris")->trigger(); // "Tloris - marioneta"
    testing::KeepOffTheRealClock(p.ext->Timer1);
    QVERIFY(testing::TickNow(p.ext->Timer1));
    QCOMPARE(p.ws.extendedProfileTag, std::string("ok"));
    QCOMPARE(p.plan()->view.izbor, 4);
    testing::WindowSystemCloses(p.plan());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p.plan() || !p.plan()->isVisible());
    QVERIFY(UserActivates(p.ext));
}

} // namespace

Q_DECLARE_METATYPE(Target)

class FollowerShownAfreshTest : public QObject {
    Q_OBJECT
  private slots:
    void takesNoKeysFromTheUser_data();
    void takesNoKeysFromTheUser();
};

void FollowerShownAfreshTest::takesNoKeysFromTheUser_data() {
    QTest::addColumn<Target>("target");
    QTest::newRow("the main window's comment box") << Target::Comment;
    QTest::newRow("a cell of the shot entry") << Target::ShotCell;
    QTest::newRow("a cell of the coordinate window") << Target::PointCell;
    QTest::newRow("the correction window") << Target::Correction;
}

void FollowerShownAfreshTest::takesNoKeysFromTheUser() {
    QFETCH(Target, target);
    Program p;
    p.OpenSample();
    SurveyObject expected = p.ws.store.object(1);
    struct CloseAtEnd {
        Program& p;
        ~CloseAtEnd() { testing::CloseCorrectionWindows(p); } // without "Potrdim spremembe?"
    } closeAtEnd{p};

    // The window the user types in, opened before the link is made.
    Vnos* shots = nullptr;
    Vnostock* points = nullptr;
    Korekcija* correction = nullptr;
    QVERIFY(UserActivates(p.main));
    if (target == Target::ShotCell) {
        KeyWhereTheKeyboardIs(Qt::Key_F4);
        Settle();
        shots = qobject_cast<Vnos*>(p.main->Window("vnos"));
        QVERIFY(shots && shots->isVisible());
    } else if (target == Target::PointCell) {
        KeyWhereTheKeyboardIs(Qt::Key_F5);
        Settle();
        points = qobject_cast<Vnostock*>(p.main->Window("vnostock"));
        QVERIFY(points && points->isVisible());
    } else if (target == Target::Correction) {
        p.main->Item("objcorr")->trigger(); // "Korekcija"
        Settle();
        correction = qobject_cast<Korekcija*>(p.main->Window("korekcija"));
        QVERIFY(correction && correction->isVisible());
        correction->view.tilt = -90; // seen from above: every station has a place of its own
        correction->RedrawCorrectionView();
    }
    LinkAndClose(p);
    if (QTest::currentTestFailed()) return;

    // What the user does in their window in round `round`, and what it gives.
    QString comment = p.main->komentar[1]->text();
    auto gesture = [&](int round) -> Gesture {
        Gesture g;
        switch (target) {
        case Target::Comment: {
            QLineEdit* box = p.main->komentar[1];
            g.window = p.main;
            g.click = [box] { QTest::mouseClick(box, Qt::LeftButton); };
            g.keys = {{Qt::Key_End, {}}};
            g.keys += KeysOf(QStringLiteral("q w5"));
            g.keys += {{Qt::Key_F9, {}}, {Qt::Key_Return, {}}};
            comment += QStringLiteral("q w5");
            expected.objectcomment = comment.toStdString();
            g.check = [&p, box, text = comment] { QCOMPARE(box->text(), text); };
            break;
        }
        case Target::ShotCell: {
            // Rows 2 and 4 in turn: a click on a cell the grid has not current, whose text the first
            // key replaces.
            const int row = round % 2 ? 4 : 2;
            const QString value = QString::number(7531 + round);
            g.window = shots;
            g.click = [shots, row] {
                shots->tabela->setFocus();
                testing::ClickCell(shots->tabela, shots->model->index(row - 1, shots->red[entry::kLength]));
            };
            g.keys = KeysOf(value);
            g.keys += {{Qt::Key_Return, {}}};
            expected.shot(row).shotlength = value.toStdString();
            g.check = [shots, row, value] {
                QCOMPARE(QString::fromStdString(shots->grid.Text(row, entry::kLength)), value);
            };
            break;
        }
        case Target::PointCell: {
            const int row = round % 2 ? 3 : 1;
            const QString value = QString::number(12.25 + round);
            g.window = points;
            g.click = [points, row] {
                points->tabela2->setFocus();
                testing::ClickCell(points->tabela2, points->model2->index(row, 2));
            };
            g.keys = KeysOf(value);
            g.keys += {{Qt::Key_Return, {}}};
            g.check = [points, row, value] {
                QCOMPARE(points->model2->index(row, 2).data().toString(), value);
            };
            break;
        }
        case Target::Correction: {
            // A point chosen to move, then Ctrl+X ("Odstrani izbor") takes the choice out.
            correction->Button("tbtocke")->trigger();
            testing::SelectAround(*correction, 1, 3 + round % 3, false, true);
            g.ready = p.ws.correction.izbraneta.find('i') != std::string::npos;
            g.window = correction;
            g.click = [] {};
            g.keys = {{Qt::Key_X, {}, Qt::ControlModifier}};
            g.check = [&p] {
                QVERIFY2(p.ws.correction.izbraneta.find('i') == std::string::npos,
                         "the choice was not taken out");
            };
            break;
        }
        }
        return g;
    };

    // Every point of the gesture, twice.
    const int keys = target == Target::Comment     ? 7
                     : target == Target::ShotCell  ? 5
                     : target == Target::PointCell ? 6
                                                   : 1;
    const int positions = keys + 2;
    for (int round = 0; round < 2 * positions; ++round) {
        {
            const int tickAt = round % positions;
            const Gesture g = gesture(round);
            QVERIFY(g.ready);
            QCOMPARE(int(g.keys.size()), keys);
            const QByteArray where = QByteArray("round ") + QByteArray::number(round) + ", the link ticks " +
                                     (tickAt == 0   ? QByteArray("before the window system answers the click")
                                      : tickAt == 1 ? QByteArray("before the first key")
                                                    : "after key " + QByteArray::number(tickAt - 1));
            // In the extended profile: the next shot (or back), which the plan is to follow.
            QVERIFY(UserActivates(p.ext));
            KeyWhereTheKeyboardIs(round % 2 ? Qt::Key_Up : Qt::Key_Down);
            QCOMPARE(p.ws.extendedProfileTag, std::string("poslji"));
            const int selected = p.ext->model.izbor;
            auto tick = [&] {
                QVERIFY2(!p.plan() || !p.plan()->isVisible(), where.constData());
                QVERIFY2(testing::TickNow(p.ext->Timer1), where.constData());
                QVERIFY2(p.plan() && p.plan()->isVisible(), where.constData()); // mapped again
                Settle(); // all the window system does with the map
            };
            // The user's click in their window, which the window system answers by making it active.
            g.click();
            g.window->activateWindow();
            if (tickAt == 0) tick();
            QVERIFY2(QTest::qWaitForWindowActive(g.window, testing::kWindowSystemBoundMs), where.constData());
            if (tickAt == 1) tick();
            for (int k = 0; k < g.keys.size(); ++k) {
                KeyWhereTheKeyboardIs(g.keys[k].key, g.keys[k].text, g.keys[k].modifiers);
                if (tickAt == k + 2) tick();
            }
            if (QTest::currentTestFailed()) return;
            Settle();
            QVERIFY2(QGuiApplication::focusWindow() == g.window->windowHandle(),
                     (where + ": the keyboard left the user's window").constData());
            g.check();
            if (QTest::currentTestFailed()) return;
            QCOMPARE(p.plan()->view.izbor, selected); // the plan followed
            QCOMPARE(p.ws.extendedProfileTag, std::string("ok"));
            // The plan took no key: nothing of it is in the stored data (a space there moves a
            // misclosure, a Ctrl+X or a letter there acts on the plan).
            if (target != Target::ShotCell)
                QVERIFY2(testing::ProjectText(p.ws.store.object(1)) == testing::ProjectText(expected),
                         where.constData());
            // The user closes the plan again.
            testing::WindowSystemCloses(p.plan());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Settle();
        }
    }
    if (target == Target::ShotCell) {
        // "Potrdi": the values the user typed, and nothing else.
        QVERIFY(UserActivates(shots));
        shots->zakljucivnos->trigger();
        QCOMPARE(testing::ProjectText(p.ws.store.object(1)), testing::ProjectText(expected));
    }
}

QTEST_MAIN(FollowerShownAfreshTest)
#include "follower_shown_afresh_test.moc"
