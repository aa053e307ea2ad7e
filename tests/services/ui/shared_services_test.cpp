// Input box, mouse-wheel hook, window capture, colour conversion and the plain-letters rewrite.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest>

#include "core/workspace.h"
#include "platform/qt/capture.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/wheel_hook.h"
#include "platform/qt/window_host.h"
#include "services/messages.h"
#include "platform/qt/ibox.h"

using namespace vl;

namespace {

// Records each rotation handed to it in arrival order, so a test can compare the whole sequence;
// an empty vector proves nothing was delivered. It leaves the by-reference Rotation unchanged.
class WheelWindow : public QWidget, public WheelAware {
  public:
    std::vector<int> rotations;
    void MouseWheel(int& Rotation) override { rotations.push_back(Rotation); }
};

// Counts activations. Qt sends ActivationChange both on gaining and on losing focus, so the
// current isActiveWindow() value goes along to HandleActivationChange to tell the two apart.
class Counting : public QWidget, public ActivatedWindow {
  public:
    int runs = 0;
    void Form_Activate() override { ++runs; }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
        QWidget::changeEvent(e);
    }
};

// Delivers one wheel event synchronously: sendEvent returns after handling, so callers can check
// results at once. delta becomes the vertical angle delta, with the pixel delta left null. The
// wheel test gives each of its events a different timestamp.
void SendWheel(QWidget* target, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier, ulong ts = 0) {
    QPointF pos(5, 5);
    QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    e.setTimestamp(ts);
    QApplication::sendEvent(target, &e);
}

// Runs `f` on the modal dialog that is open once the event loop turns.
template <class F> void WhenModal(F f) {
    // A zero timer fires only when an event loop runs, so WhenModal must be called before
    // ShowInputBox, whose modal loop then runs the lambda. f is copied because WhenModal has
    // returned by then. f also has to close the box, or the blocked call would not come back.
    QTimer::singleShot(0, [f] {
        auto* box = qobject_cast<Ibox*>(QApplication::activeModalWidget());
        // On failure QVERIFY returns from this lambda only, which keeps f from being called with a
        // null box.
        QVERIFY(box);
        f(box);
    });
}

} // namespace

// QtTest runs the private slots in declaration order. Each builds its own windows and workspace;
// the wheel hook outlives a single window, so its test ends unhooked.
class SharedServicesTest : public QObject {
    Q_OBJECT
  private slots:
    void inputBoxReturnsTypedText();
    void inputBoxCancelAndPlainLetters();
    void inputBoxKeysAndGrowth();
    void wheelReachesHookedWindowOnly();
    void windowHostRunsActivationOnce();
    void captureHasClientSize();
    void colourConversion();
    void plainLettersRewriteListedTextsOnly();
};

void SharedServicesTest::inputBoxReturnsTypedText() {
    Workspace ws;
    QtPrompter prompter;
    prompter.letters = &ws.letters;
    ws.prompter = &prompter;
    WhenModal([](Ibox* box) {
        QCOMPARE(box->Text1->text(), QStringLiteral("Južna"));
        // "Južna" has five characters, so position 5 puts the cursor after the last one.
        QCOMPARE(box->Text1->cursorPosition(), 5);
        // The two leading spaces and the trailing one must come back untrimmed in lastanswer.
        box->Text1->setText(QStringLiteral("  nova smer "));
        QTest::keyClick(box->Text1, Qt::Key_Return);
    });
    ShowInputBox(ws, "Smer", "Vpiši smer:", 0, "Južna");
    QCOMPARE(ws.lastanswer.text, std::string("  nova smer "));
}

void SharedServicesTest::inputBoxCancelAndPlainLetters() {
    Workspace ws;
    ws.letters = text::Letters::With(false);
    QtPrompter prompter;
    prompter.letters = &ws.letters;
    ws.prompter = &prompter;
    WhenModal([](Ibox* box) {
        QCOMPARE(box->Command2->text(), QStringLiteral("Preklici"));
        QCOMPARE(box->Text2->toPlainText(), QStringLiteral("Vpisi smer:"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Zoom cez"));
        QCOMPARE(box->Text1->text(), QStringLiteral("čžš")); // the default stays as given
        QTest::mouseClick(box->Command2, Qt::LeftButton);
    });
    // Seeded with a value so that the empty string afterwards proves that cancelling overwrites
    // the previous answer.
    ws.lastanswer.text = "x";
    ShowInputBox(ws, "Zoom čez", "Vpiši smer:", 0, "čžš");
    QCOMPARE(ws.lastanswer.text, std::string());

    WhenModal([](Ibox* box) {
        QTest::keyClick(box->Text1, Qt::Key_Escape); // no cancel button: Escape does nothing
        QVERIFY(box->isVisible());
        box->Text1->clear();
        QTest::mouseClick(box->Command1, Qt::LeftButton);
    });
    ShowInputBox(ws, "t", "p", 0, "d");
    QCOMPARE(ws.lastanswer.text, std::string()); // an empty OK is the same as cancel
}

void SharedServicesTest::inputBoxKeysAndGrowth() {
    Ibox shortBox(QStringLiteral("t"), QString(150, QLatin1Char('a')), QString(), false);
    shortBox.show();
    shortBox.activateWindow();
    // hasFocus() is true only inside the active window, so the arrow key checks must wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&shortBox));
    // The height with a 150-character prompt is the baseline against which both longer prompts are
    // measured.
    int designed = shortBox.height();
    QTest::keyClick(shortBox.Text1, Qt::Key_Down);
    QVERIFY(shortBox.Command1->hasFocus());
    QTest::keyClick(shortBox.Command1, Qt::Key_Down);
    QVERIFY(shortBox.Command2->hasFocus());
    QTest::keyClick(shortBox.Command2, Qt::Key_Up);
    QVERIFY(shortBox.Command1->hasFocus());
    shortBox.Command2_Click();

    Ibox longBox(QStringLiteral("t"), QString(250, QLatin1Char('a')), QString(), false);
    longBox.show();
    int grown = longBox.height() - designed;
    QVERIFY2(grown >= 26 && grown <= 27, qPrintable(QString::number(grown)));
    // The text field moves down by exactly the growth, so the added height all lies above it.
    QCOMPARE(longBox.Text1->y() - shortBox.Text1->y(), grown);
    longBox.Command2_Click();

    // Every character of the prompt counts, the CR and LF of its line breaks included.
    QString lines;
    // Ten lines of 23 letters plus CR and LF make 10 * 25 = 250 characters, the same count as
    // longBox, so the same growth is expected despite the different line layout.
    for (int i = 0; i < 10; ++i) lines += QString(23, QLatin1Char('b')) + QStringLiteral("\r\n");
    QCOMPARE(lines.size(), 250);
    Ibox linesBox(QStringLiteral("t"), lines, QString(), false);
    linesBox.show();
    QCOMPARE(linesBox.height() - designed, grown);
    linesBox.Command2_Click();
}

void SharedServicesTest::wheelReachesHookedWindowOnly() {
    WheelWindow plan, profile;
    auto* child = new QLabel(&profile);
    plan.show();
    profile.show();
    HookMouseWheel(&plan);
    SendWheel(&plan, 120);
    SendWheel(&plan, -120, Qt::ShiftModifier, 2);
    // A delta of 40 is less than the usual 120 per notch and must arrive unscaled, just as the
    // modifiers must not alter the rotation.
    SendWheel(&plan, 40, Qt::ControlModifier, 3);
    SendWheel(&profile, 120, Qt::NoModifier, 4);
    QCOMPARE(plan.rotations, (std::vector<int>{120, -120, 40}));
    QVERIFY(profile.rotations.empty());

    UnhookMouseWheel();
    HookMouseWheel(&profile); // activating the profile hooks it alone
    SendWheel(&plan, 120, Qt::NoModifier, 5);
    // QLabel ignores wheel events, so Qt passes them on to the parent; the hook must not count
    // both deliveries.
    SendWheel(child, -120, Qt::NoModifier, 6); // a child's wheel reaches its window once
    // Still the three earlier entries: the event sent to plan after the hook moved was not
    // recorded.
    QCOMPARE(plan.rotations.size(), std::size_t(3));
    QCOMPARE(profile.rotations, (std::vector<int>{-120}));
    UnhookMouseWheel();
    UnhookMouseWheel(); // twice does no harm
    SendWheel(&profile, 120, Qt::NoModifier, 7);
    QCOMPARE(profile.rotations.size(), std::size_t(1));
    QCOMPARE(HookedWheelWindow(), nullptr);
}

void SharedServicesTest::windowHostRunsActivationOnce() {
    Counting w;
    WindowHost::show(&w);
    // Activation reaches the window through the event loop, so pending events are processed before
    // counting.
    QApplication::processEvents();
    QCOMPARE(w.runs, 1);
    // Showing a window that is already visible counts as one more activation.
    WindowHost::show(&w);
    QApplication::processEvents();
    QCOMPARE(w.runs, 2);
}

void SharedServicesTest::captureHasClientSize() {
    QWidget w;
    w.resize(800, 600);
    w.setStyleSheet(QStringLiteral("background: rgb(10, 200, 30)"));
    w.show();
    QPixmap p = CaptureFormClient(&w);
    QCOMPARE(p.size(), QSize(800, 600));
    // Samples the centre of the 800 by 600 image, where the style sheet's green of 200 must
    // appear.
    QColor c = p.toImage().pixelColor(400, 300);
    QCOMPARE(c.green(), 200);
}

void SharedServicesTest::colourConversion() {
    QCOMPARE(OleColorToRgb(255), 255);
    QCOMPARE(OleColorToRgb(0x00C0FFEE), 0x00C0FFEE);
    QPalette pal = QApplication::palette();
    QColor face = pal.color(QPalette::Active, QPalette::Button);
    // Red sits in the lowest byte, then green, then blue, which is why 255 above is pure red.
    std::int32_t expected = face.red() | (face.green() << 8) | (face.blue() << 16);
    QCOMPARE(OleColorToRgb(static_cast<std::int32_t>(0x8000000F)), expected); // button face
    QCOMPARE(OleColorToRgb(static_cast<std::int32_t>(0x80000063)), -1);       // no such system colour
    // The top byte is neither zero nor the system colour marker 0x80, so the result is -1, which
    // no 24-bit colour can equal.
    QCOMPARE(OleColorToRgb(0x05000000), -1);
    std::int32_t rgb = 0;
    OleColorToRgb(static_cast<std::int32_t>(0x80000005), 0, rgb);
    QVERIFY(rgb >= 0);
}

void SharedServicesTest::plainLettersRewriteListedTextsOnly() {
    QWidget form;
    form.setWindowTitle(QStringLiteral("Grafične nastavitve"));
    auto* l1 = new QLabel(QStringLiteral("Število točk:"), &form);
    l1->setObjectName(QStringLiteral("Label4(1)"));
    // Label2 is left out of the list below, so its text must keep its š.
    auto* l2 = new QLabel(QStringLiteral("Višina"), &form);
    l2->setObjectName(QStringLiteral("Label2"));
    auto* box = new QLineEdit(&form);
    box->setObjectName(QStringLiteral("legaa"));
    box->setToolTip(QStringLiteral("Geografska dolžina"));
    auto* bar = new QToolBar(&form);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->addAction(QStringLiteral("a"));
    // The separator takes a position too: "a" is 1, the separator 2 and "c" 3, hence the key
    // Toolbar1#3.
    bar->addSeparator();
    QAction* third = bar->addAction(QStringLiteral("c"));
    third->setToolTip(QStringLiteral("Razdalja med točkami"));
    auto* menuItem = new QAction(QStringLiteral("Ne obkljukaj nič"), &form);
    menuItem->setObjectName(QStringLiteral("mnuobnic"));

    // The key forms are: caption for the window title, a bare object name for a text, tip: for a
    // tooltip and #n for a toolbar item counted from one. "Nothing" matches no object and must be
    // passed over.
    const PlainLetterList list = {"caption", "Label4(1)", "tip:legaa", "Toolbar1#3", "mnuobnic", "Nothing"};
    ApplyPlainLettersToForm(&form, list);
    ApplyPlainLettersToForm(&form, list); // twice is the same as once
    QCOMPARE(form.windowTitle(), QStringLiteral("Graficne nastavitve"));
    QCOMPARE(l1->text(), QStringLiteral("Stevilo tock:"));
    QCOMPARE(l2->text(), QStringLiteral("Višina"));
    QCOMPARE(box->toolTip(), QStringLiteral("Geografska dolzina"));
    QCOMPARE(third->toolTip(), QStringLiteral("Razdalja med tockami"));
    QCOMPARE(menuItem->text(), QStringLiteral("Ne obkljukaj nic"));

    // The given text is written as it stands: the label comes back without the colon it was
    // created with, so the pairs decide the result.
    RestoreFormTexts(&form, {{"Label4(1)", "Število točk"}, {"tip:legaa", "Geografska dolžina"}});
    QCOMPARE(l1->text(), QStringLiteral("Število točk"));
    QCOMPARE(FormText(&form, "tip:legaa"), std::string("Geografska dolžina"));
}

// Supplies main() with a QApplication, which the widgets need before they can be built.
QTEST_MAIN(SharedServicesTest)
#include "shared_services_test.moc"
