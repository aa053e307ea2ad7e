// The correction window takes a user who never left it back as they left it. On a survey with a loop,
// opened in the correction window from the plan, one correction is applied (state "ok"); the user then
// chooses a target point and a point to move. The window system closes the plan (a window list's
// "Close"), or the main window, whose question is answered "Prekliči": the close request runs the
// correction window's leaving steps, and the user's click back into its view is a return. The target,
// the points, the view and everything the window shows stay, and "Premakni k tarčni točki" moves the
// point onto the target.
//
// The same holds for the window's own dialogs: after a correction, a target and a point to move picked
// through "Izbor" (the point picker), and then the picker used again, the new-coordinates dialog
// opened and left, or the misclosure dialog cancelled: "Premakni k tarčni točki" moves the point onto
// the target, and the object ends as it does when the same picks are made in a fresh correction
// window opened on the corrected object.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server).
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "correction/ui/dis.h"
#include "correction/ui/korek.h"
#include "correction/ui/korekcija.h"
#include "correction/ui/kortocka.h"
#include "correction_program.h"
#include "support/object_snapshot.h"
#include "platform/qt/wheel_hook.h"
#include "platform/qt/window_host.h"
#include "state/requests.h"
#include "support/program_windows.h"
#include "support/window_look.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

// What the user acts on in the correction window: the marks and roles, and the window's state word.
QString Choices(const Workspace& ws) {
    const CorrectionSelection& s = ws.correction;
    return QStringLiteral("shots %1, from-ends %2, to-ends %3, target %4/%5, point to move %6/%7, state \"%8\"")
        .arg(QString::fromStdString(s.izbrane), QString::fromStdString(s.izbraneto),
             QString::fromStdString(s.izbraneta))
        .arg(s.glavaq)
        .arg(s.glavaw)
        .arg(s.repq)
        .arg(s.repw)
        .arg(QString::fromStdString(ws.correctionWindowTag));
}

QString ViewOf(const Korekcija& w) {
    const CorrectionViewState& v = w.view;
    return QStringLiteral("zoom %1 rotation %2 tilt %3 pan %4/%5 centre %6/%7/%8")
        .arg(v.zoom)
        .arg(v.rotation)
        .arg(v.tilt)
        .arg(v.hpan)
        .arg(v.vpan)
        .arg(v.ce)
        .arg(v.cu)
        .arg(v.cn);
}

// The place of a signed shot end (+k the from-end of shot k, -k its to-end) as the object holds it.
std::vector<double> At(const SurveyObject& o, int end) {
    const Shot& s = o.shot(std::abs(end));
    return end > 0 ? std::vector<double>{s.endx1, s.endy1, s.endz1} : std::vector<double>{s.endx2, s.endy2, s.endz2};
}

bool Near(const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9) return false;
    return true;
}

// The steps the program runs for the user's moves, as the window host journals them.
struct Journal {
    QStringList steps;
    Journal() {
        WindowHost::SetJournal([this](QWidget* w, char step) {
            steps << w->objectName() + QLatin1Char(':') + QLatin1Char(step);
        });
    }
    ~Journal() { WindowHost::SetJournal(nullptr); }
};

// What the user does with the correction window's own dialogs between picking the roles and moving
// the point.
enum class Between {
    kNothing,
    kStationaryPicked,   // "Izbor" -> "Stacionarna točka": V0, OK
    kPickerCancelled,    // "Izbor" -> "Točka", Cancel
    kNewCoordinatesLeft, // "Določi nove koordinate" opened, the user back in the correction window, the dialog closed
    kMisclosureCancelled // "Prestavi nesklenjenost" opened and cancelled ("Prekliči")
};

// The sample in the plan, its correction window opened from the plan's "Korekcija".
struct SampleCorrection : ProgramWindows {
    Korekcija* w = nullptr;
    SampleCorrection() {
        OpenSample();
        auto* plan = Show<Tloris>("tloris");
        QVERIFY(plan);
        Settle();
        Open();
    }
    ~SampleCorrection() { CloseCorrectionWindows(*this); }
    void Open() {
        auto* plan = qobject_cast<Tloris*>(main->Window("tloris"));
        QVERIFY(plan && UserActivates(plan));
        plan->Item("mnudef")->trigger(); // "Korekcija zank in deformacije poligona"
        Settle();
        w = qobject_cast<Korekcija*>(main->Window("korekcija"));
        QVERIFY(w);
        QVERIFY(UserActivates(w));
    }
    // "Celoten objekt" -> "Popravi smeri vizur", answered 1.
    void TurnTheAzimuths() {
        prompter.inputs.push_back(std::string("1"));
        w->Item("ko1")->trigger();
        Settle();
        QCOMPARE(QString::fromStdString(ws.correctionWindowTag), QStringLiteral("ok"));
        QVERIFY(UserActivates(w));
    }
    // "Izbor" -> `item`; in the picker the station `station` of the only object listed, then OK (or
    // Cancel when `station` is null).
    void Pick(const char* item, const char* station) {
        QVERIFY(UserActivates(w));
        w->Item(item)->trigger();
        auto* picker = qobject_cast<Kortocka*>(main->Window("kortocka"));
        QVERIFY(picker);
        QVERIFY(UserActivates(picker));
        if (!station) {
            QTest::mouseClick(picker->Command1, Qt::LeftButton);
        } else {
            QCOMPARE(picker->objekti1->count(), 1);
            picker->objekti1->setCurrentRow(0);
            picker->objekti1_Click();
            const auto found = picker->tocke1->findItems(QString::fromLatin1(station), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            picker->tocke1->setCurrentItem(found[0]);
            QTest::mouseClick(picker->Command2, Qt::LeftButton);
        }
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!main->Window("kortocka"), "the picker is still open");
    }
    void Use(Between between) {
        switch (between) {
        case Between::kNothing:
            return;
        case Between::kStationaryPicked:
            return Pick("mnuizborsidra", "V0");
        case Between::kPickerCancelled:
            return Pick("mnuizborstart", nullptr);
        case Between::kNewCoordinatesLeft: {
            QVERIFY(UserActivates(w));
            w->Item("mnukordt")->trigger();
            auto* korek = qobject_cast<Korek*>(main->Window("korek"));
            QVERIFY(korek);
            QVERIFY(UserActivates(korek));
            QVERIFY(UserActivates(w));
            WindowSystemCloses(korek);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        case Between::kMisclosureCancelled: {
            QVERIFY(UserActivates(w));
            w->Item("mnuukrep")->trigger();
            auto* dis = qobject_cast<Dis*>(main->Window("dis"));
            QVERIFY(dis);
            QVERIFY(UserActivates(dis));
            QTest::mouseClick(dis->Command1, Qt::LeftButton);
            Settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        }
    }
    // "Premakni k tarčni točki", then "Potrdi in zapusti korekcijo", confirmed.
    void MoveAndKeep() {
        QVERIFY(UserActivates(w));
        const std::size_t said = prompter.shown.size();
        w->Item("mnudef00")->trigger();
        Settle();
        for (std::size_t i = said; i < prompter.shown.size(); ++i)
            QVERIFY2(false, ("the move was refused: " + prompter.shown[i].text).c_str());
        Keep();
    }
    void Keep() {
        QVERIFY(UserActivates(w));
        prompter.answers.push_back(kAnswerOk);
        w->Button("tbok")->trigger();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ws.correctionOpen);
    }
    const SurveyObject& object() const { return ws.store.object(1); }
};

// The station at a signed shot end (+k the from-end of shot k, -k its to-end).
QString StationAt(const SurveyObject& o, int end) {
    if (end == 0 || std::abs(end) > o.shotcount()) return {};
    const Shot& s = o.shot(std::abs(end));
    return QString::fromStdString(end > 0 ? s.shotfrom : s.shotto);
}

// The first shot end where `station` is.
int EndOf(const SurveyObject& o, const char* station) {
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (o.shot(k).shotfrom == station) return k;
        if (o.shot(k).shotto == station) return -k;
    }
    return 0;
}

} // namespace

class KorekcijaReturnTest : public QObject {
    Q_OBJECT
  private slots:
    void theTargetOutlivesACloseRequestForAnotherWindow_data();
    void theTargetOutlivesACloseRequestForAnotherWindow();
    void rolesPickedAfterACorrectionOutliveTheDialogs_data();
    void rolesPickedAfterACorrectionOutliveTheDialogs();
};

void KorekcijaReturnTest::theTargetOutlivesACloseRequestForAnotherWindow_data() {
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("the plan closed by the window system") << false;
    QTest::newRow("the main window's close answered Prekliči") << true;
}

void KorekcijaReturnTest::theTargetOutlivesACloseRequestForAnotherWindow() {
    QFETCH(bool, mainWindow);
    ProgramWindows pw;
    struct CloseAtEnd {
        ProgramWindows& pw;
        ~CloseAtEnd() { CloseCorrectionWindows(pw); } // without "Potrdim spremembe?"
    } closeAtEnd{pw};
    OpenRowsObject(pw, "LOOPA", "Zanka", "0", kSquareLoopRows);
    QCOMPARE(pw.ws.store.objectcount(), 1);
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    plan->Item("mnudef")->trigger(); // "Korekcija"
    auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    QVERIFY(w);
    Settle();
    QVERIFY(UserActivates(w));
    w->view.tilt = -90; // seen from above, so that every station has a place of its own
    w->RedrawCorrectionView();

    // One correction: the whole object turned by one degree.
    pw.prompter.inputs.push_back(std::string("1"));
    w->Item("ko1")->trigger();
    Settle();
    QCOMPARE(QString::fromStdString(pw.ws.correctionWindowTag), QStringLiteral("ok"));
    QVERIFY(UserActivates(w));

    // The target B, then E as the point to move onto it.
    w->Button("tbglava")->trigger();
    SelectAround(*w, 1, 1, false, true);
    QCOMPARE(pw.ws.correction.glavaq, 1);
    QCOMPARE(pw.ws.correction.glavaw, 2);
    w->Button("tbtocke")->trigger();
    SelectAround(*w, 1, 5, false, true);
    QCOMPARE(pw.ws.correction.izbraneta[4], 'i');
    const QString chosen = Choices(pw.ws), view = ViewOf(*w);
    const WindowLook look = LookOf(w);
    const int left = w->deactivationsServed();

    Journal journal;
    const std::size_t asked = pw.prompter.shown.size();
    if (mainWindow) {
        pw.prompter.answers.push_back(kAnswerCancel);
        WindowSystemCloses(pw.main);
        QCOMPARE(pw.prompter.shown.size(), asked + 1); // the closing question
        QVERIFY(pw.main->isVisible());
    } else {
        WindowSystemCloses(plan);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pw.main->Window("tloris") || !pw.main->Window("tloris")->isVisible());
    }
    Settle();
    // The close request ran the correction window's leaving steps, which lose nothing.
    QCOMPARE(w->deactivationsServed(), left + 1);
    QCOMPARE(Choices(pw.ws), chosen);

    // The user's click into the view takes them back into the window they never left.
    QTest::mouseClick(w->surface(), Qt::LeftButton, {}, w->surface()->rect().center());
    QVERIFY2(journal.steps.contains(QStringLiteral("korekcija:R")), qPrintable(journal.steps.join(QLatin1Char(' '))));
    QCOMPARE(HookedWheelWindow(), static_cast<QWidget*>(w)); // the wheel reaches the window again
    QCOMPARE(Choices(pw.ws), chosen);
    QCOMPARE(ViewOf(*w), view);
    const WindowLook back = LookOf(w);
    QVERIFY2(back == look, LookDifference(look, back).constData());

    // "Premakni k tarčni točki" moves E onto B.
    const std::vector<double> b = At(pw.ws.store.object(1), -1);
    const std::size_t said = pw.prompter.shown.size();
    w->Item("mnudef00")->trigger();
    Settle();
    for (std::size_t i = said; i < pw.prompter.shown.size(); ++i)
        QVERIFY2(pw.prompter.shown[i].text != "Tarčna točka ni izbrana!", "the target was lost");
    QVERIFY(Near(At(pw.ws.store.object(1), -5), b));
}

void KorekcijaReturnTest::rolesPickedAfterACorrectionOutliveTheDialogs_data() {
    QTest::addColumn<int>("between");
    QTest::newRow("the picks alone") << int(Between::kNothing);
    QTest::newRow("a stationary point picked") << int(Between::kStationaryPicked);
    QTest::newRow("the picker cancelled") << int(Between::kPickerCancelled);
    QTest::newRow("the new-coordinates dialog left") << int(Between::kNewCoordinatesLeft);
    QTest::newRow("the misclosure dialog cancelled") << int(Between::kMisclosureCancelled);
}

void KorekcijaReturnTest::rolesPickedAfterACorrectionOutliveTheDialogs() {
    QFETCH(int, between);

    // The same picks in a fresh correction window, opened on the object as the first correction
    // left it.
    std::string fresh;
    {
        SampleCorrection p;
        p.TurnTheAzimuths();
        p.Keep();
        p.Open();
        p.Pick("mnuizborcilj", "D3");
        p.Pick("mnuizborstart", "D4");
        p.Use(Between(between));
        p.MoveAndKeep();
        fresh = ProjectText(p.object());
    }

    SampleCorrection p;
    p.TurnTheAzimuths();
    p.Pick("mnuizborcilj", "D3");
    QCOMPARE(p.ws.correction.glavaq, 1);
    QCOMPARE(StationAt(p.object(), p.ws.correction.glavaw), QStringLiteral("D3"));
    p.Pick("mnuizborstart", "D4");
    // The second pick keeps the first.
    QCOMPARE(StationAt(p.object(), p.ws.correction.glavaw), QStringLiteral("D3"));
    p.Use(Between(between));
    QCOMPARE(p.ws.correction.glavaq, 1);
    QCOMPARE(StationAt(p.object(), p.ws.correction.glavaw), QStringLiteral("D3"));
    const std::vector<double> target = At(p.object(), p.ws.correction.glavaw);
    QVERIFY(UserActivates(p.w));
    const std::size_t said = p.prompter.shown.size();
    p.w->Item("mnudef00")->trigger();
    Settle();
    for (std::size_t i = said; i < p.prompter.shown.size(); ++i)
        QVERIFY2(false, ("the move was refused: " + p.prompter.shown[i].text).c_str());
    QVERIFY(Near(At(p.object(), EndOf(p.object(), "D4")), target));
    p.Keep();
    QCOMPARE(ProjectText(p.object()), fresh);
}

QTEST_MAIN(KorekcijaReturnTest)
#include "korekcija_return_test.moc"
