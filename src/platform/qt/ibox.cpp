/*
 * Asks for one line of text in a fixed-size modal dialog laid out in twips. The constructor builds
 * and places the controls, Ask runs the dialog, and the first show event triggers Form_Activate,
 * which makes the adjustments that depend on the prompt's length and the plain-letters flag. Key
 * presses of the four child controls pass through eventFilter to Form_KeyDown before the controls
 * see them. The click handlers leave the result in answer_ and end exec(), after which Ask returns
 * it.
 */
#include "platform/qt/ibox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"

namespace vl {

namespace {
// Texts of the input box rewritten in plain-letters mode.
const PlainLetterList kIboxPlainLetters = {"Command2"};

constexpr double kClientWidth = 5250, kClientHeight = 1720;
} // namespace

Ibox::Ibox(const QString& title, const QString& prompt, const QString& defaultText, bool plainLetters,
           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), plain_(plainLetters),
      promptLength_(prompt.size()) {
    setObjectName(QStringLiteral("ibox"));
    setWindowTitle(title);
    setModal(true);

    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setFocusPolicy(Qt::NoFocus);
    QPalette pal = Text2->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    Text2->setPalette(pal);
    Text2->setPlainText(prompt);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setText(defaultText);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Prekliči"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Neither button is the default: Enter is handled by the window's own key preview.
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    PlaceTwips(Text2, 135, 150, 3855, 1095);
    PlaceTwips(Text1, 120, 1360, 5055, 300);
    PlaceTwips(Command1, 4320, 150, 895, 345);
    PlaceTwips(Command2, 4320, 560, 895, 345);
    setFixedSize(Twips(kClientWidth), TwipsY(kClientHeight));
    // Tab goes from the entry box to Command2 and then to Command1; Text2 takes no focus, so it
    // stays out of the chain.
    setTabOrder(Text1, Command2);
    setTabOrder(Command2, Command1);

    for (QWidget* w : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
        w->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Ibox::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Ibox::Command2_Click);

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = s->availableGeometry();
        // Needs the fixed size set above: in a 1920x1040 area at the origin, a 350x115 box goes to
        // (959-174, 519-57) = (785, 462).
        move(r.center() - rect().center());
    }
}

std::optional<std::string> Ibox::Ask() {
    // Cleared first, so a box closed without OK cannot return the answer of an earlier call.
    answer_.reset();
    exec();
    return answer_;
}

void Ibox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Activate adds height to the current geometry, so running it on a second show would
    // stretch the box again.
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void Ibox::Form_Activate() {
    if (plain_) ApplyPlainLettersToForm(this, kIboxPlainLetters);
    // The entry box never hides under the prompt.
    QRect t2 = Text2->geometry(), t1 = Text1->geometry();
    int gap = TwipsY(60);
    // QRect::bottom() is top + height - 1, hence the + 1. The designed layout leaves 1360 - (150 +
    // 1095) = 115 twips here, more than the 60 asked for.
    if (t2.bottom() + 1 + gap > t1.top()) {
        t1.moveTop(t2.bottom() + 1 + gap);
        Text1->setGeometry(t1);
        setFixedHeight(t1.bottom() + 1 + TwipsY(500));
    }
    Text1->setFocus();
    Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
    Text1->deselect();
    // Long prompts: 13 1/3 pixels more for every 50 characters beyond 150.
    double n = (static_cast<double>(promptLength_) - 200.0) / 50.0 + 1.0;
    if (n < 0) n = 0;
    // The + 0.5 rounds to the nearest pixel: 150 characters give n = 0 and d = 0, 200 give n = 1
    // and d = 13, 250 give n = 2 and d = 27. The window, the entry box and the prompt box must all
    // take the same d to stay aligned.
    int d = static_cast<int>(n * 40.0 / 3.0 + 0.5);
    if (d > 0) {
        setFixedHeight(height() + d);
        Text1->move(Text1->x(), Text1->y() + d);
        Text2->resize(Text2->width(), Text2->height() + d);
    }
}

bool Ibox::Form_KeyDown(int key) {
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (Command1->hasFocus())
            Command2->setFocus();
        else
            Command1->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter answers OK even while Command2 has the focus.
        Command1_Click();
        return true;
    case Qt::Key_Escape:
        return true; // no cancel button: Escape does nothing
    default:
        return false;
    }
}

bool Ibox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // A handled key stops here; the rest reach the control, so typing in the entry box works
        // as usual.
        if (Form_KeyDown(ke->key())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Ibox::Command1_Click() {
    // S turns special spaces into blanks and minus signs into "-", so the answer may differ from
    // the characters typed.
    answer_ = S(Text1->text());
    accept();
}

void Ibox::Command2_Click() {
    answer_.reset();
    reject();
}

} // namespace vl
