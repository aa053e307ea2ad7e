// The correction window takes a user who never left it back as they left it. On a survey with a loop,
// opened in the correction window from the plan, one correction is applied (state "ok"); the user then
// chooses a target point and a point to move. The window system closes the plan (a window list's
// "Close"), or the main window, whose question is answered "Prekliči": the close request runs the
// correction window's leaving steps, and the user's click back into its view is a return. The target,
// the points, the view and everything the window shows stay, and "Premakni k tarčni točki" moves the
// point onto the target.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server).
#include <QAction>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "correction_program.h"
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

} // namespace

class KorekcijaReturnTest : public QObject {
    Q_OBJECT
  private slots:
    void theTargetOutlivesACloseRequestForAnotherWindow_data();
    void theTargetOutlivesACloseRequestForAnotherWindow();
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

QTEST_MAIN(KorekcijaReturnTest)
#include "korekcija_return_test.moc"
