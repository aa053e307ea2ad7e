/*
 * Lets the user type new coordinates for one station, or the shift to them, and hands the result
 * over as a correction request. Form_Activate fills three rows from Workspace::correction.korek;
 * leaving a box then recomputes its partner, so that new = current + shift holds in a row. Check1
 * switches the display between absolute and relative values by moving the current and new boxes by
 * the same offset. Command1_Click copies the texts into the same hand-over, sets the request word
 * and its "+" mark, and shows the main window last.
 */
#include "correction/ui/korek.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "core/text/number.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "platform/qt/plain_letters.h"
#include "core/model/survey.h"
#include "platform/qt/qt_platform.h"
#include "services/messages.h"

namespace vl {

namespace {

// A box's number as it is filed when the box is left, as every typed number is: "," as the point,
// the blanks and "." marks between its digit groups out, any dash in front as "-", trimmed.
std::string Trim(std::string s) {
    return TrimmedNumberAsFiled(std::move(s));
}

// Calculations start from the box texts, so they work with the rounded figures the user sees and
// not with the stored doubles.
double Read(const QLineEdit* box) {
    return text::NumericValue(S(box->text()));
}

} // namespace

Korek::Korek(Workspace& ws, std::function<bool(const std::string&)> showWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), ws_(ws), showWindow_(std::move(showWindow)) {
    setObjectName(QStringLiteral("korek"));
    setWindowTitle(QStringLiteral("Votlinarji"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto label = [&](const char* name, const char* text, double l, double t, double w, double h) {
        auto* x = new QLabel(QString::fromUtf8(text), this);
        x->setObjectName(QString::fromLatin1(name));
        PlaceTwips(x, l, t, w, h);
        return x;
    };
    // Each box reports to eventFilter, through which leaving a box reaches nova_LostFocus or
    // po_LostFocus.
    auto box = [&](const char* name, double l, double t, double w) {
        auto* x = new QLineEdit(this);
        x->setObjectName(QString::fromLatin1(name));
        x->setAlignment(Qt::AlignRight);
        PlaceTwips(x, l, t, w, 285);
        x->installEventFilter(this);
        return x;
    };
    label("Label2", "Točka:", 120, 200, 1095, 255);
    tocka = label("tocka", "", 810, 215, 975, 255);
    QFont bold = tocka->font();
    bold.setBold(true);
    tocka->setFont(bold);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 1600, 170, 255, 255);
    // This is clicked and not toggled, because Form_Activate unticks the box in code. With
    // toggled, that would run the conversion over values just filled in.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    label("Label14", "Prikazuj relativne koordinate", 1920, 200, 2175, 255);
    label("stare", "Sedanje koordinate", 840, 660, 1575, 375);
    label("nove", "Nove koordinate", 2520, 660, 1455, 375);
    const char* axes[3] = {"y", "z", "x"};
    const char* captions[3] = {"X:", "Y:", "Z:"};
    const char* staraNames[3] = {"staray", "staraz", "starax"};
    const char* novaNames[3] = {"novay", "novaz", "novax"};
    const char* shiftNames[3] = {"yy", "zz", "xx"};
    const char* shiftCaptions[3] = {"dX:", "dY:", "dZ:"};
    const char* poNames[3] = {"poy", "poz", "pox"};
    // One index joins the parts of a row: its captions, its three boxes and the entries of the
    // hand-over's relative and offset arrays. The current and new boxes of row 2 lie at 960 + 2 *
    // 480 = 1920, its shift box at 3720.
    for (int r = 0; r < 3; ++r) {
        axis[r] = label(axes[r], captions[r], 120, 960 + 480 * r, 585, 255);
        axis[r]->setAlignment(Qt::AlignRight);
        stara[r] = box(staraNames[r], 840, 960 + 480 * r, 1515);
        // The current coordinate is for reading; the shift is always measured from it.
        stara[r]->setEnabled(false);
        nova[r] = box(novaNames[r], 2520, 960 + 480 * r, 1515);
        shiftAxis[r] = label(shiftNames[r], shiftCaptions[r], 240, 2760 + 480 * r, 705, 255);
        shiftAxis[r]->setAlignment(Qt::AlignRight);
        po[r] = box(poNames[r], 1080, 2760 + 480 * r, 1095);
    }
    label("Label1", "Premik za:", 120, 2400, 1095, 255);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 2880, 3480, 1095, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setFixedSize(Twips(4275), TwipsY(4200));
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, {"Label2"});
    // The correction window closes this dialog on its next activation once the flag is off, so it
    // has to be set as soon as the dialog exists.
    ws_.correction.korek.loaded = true;
}

Korek::~Korek() {
    ws_.correction.korek.loaded = false;
}

// The number of decimals is read from the settings at each call, so a changed setting takes effect
// with the next value written.
std::string Korek::Rounded(double v) const {
    return text::PlainRoundedNumber(v, ws_.settings.decimals);
}
double Korek::Relative(int row) const {
    return ws_.correction.korek.relative[row];
}
double Korek::Offset(int row) const {
    return ws_.correction.korek.offset[row];
}

void Korek::Form_Activate() {
    PointDialogData& k = ws_.correction.korek;
    k.loaded = true;
    // fill is set for a new hand-over and cleared below, so coming back to the dialog keeps what
    // the user has typed.
    if (k.fill) {
        tocka->setText(Q(k.tocka));
        for (int r = 0; r < 3; ++r) {
            // The absolute value is offset plus relative: 100 and 5 put 105 in both boxes, with a
            // shift of 0.
            const std::string shown = Rounded(Offset(r) + Relative(r));
            stara[r]->setText(Q(shown));
            nova[r]->setText(Q(shown));
            po[r]->setText(QStringLiteral("0"));
        }
        // A refill shows absolute coordinates, so the switch goes off with it.
        Check1->setChecked(false);
        filledDecimals_ = ws_.settings.decimals;
        k.fill = false;
    } else if (filledDecimals_ != ws_.settings.decimals) {
        const bool rel = Check1->isChecked();
        for (int r = 0; r < 3; ++r) {
            // The current value is taken afresh from the hand-over, in whichever mode is shown.
            // The new box may hold typed figures, so its own text is rounded instead, and an empty
            // one stays empty along with its shift.
            const double cur = rel ? Relative(r) : Offset(r) + Relative(r);
            stara[r]->setText(Q(Rounded(cur)));
            if (!nova[r]->text().isEmpty()) nova[r]->setText(Q(Rounded(Read(nova[r]))));
            po[r]->setText(nova[r]->text().isEmpty() ? QString() : Q(Rounded(Read(nova[r]) - Read(stara[r]))));
        }
    }
    const std::string* axisCaptions[3] = {&ws_.settings.kox, &ws_.settings.koy, &ws_.settings.koz};
    // The settings name the axes, so both captions of a row replace the texts given in the
    // constructor.
    for (int r = 0; r < 3; ++r) {
        axis[r]->setText(Q(*axisCaptions[r]));
        shiftAxis[r]->setText(Q(*axisCaptions[r]));
    }
}

// Both boxes of a row move by the same offset, so the shift box is left alone. With offset 100,
// current 105 and new 107, ticking the box shows 5 and 7, and the shift is still 2.
void Korek::Check1_Click() {
    const bool on = Check1->isChecked();
    for (int r = 0; r < 3; ++r) {
        stara[r]->setText(Q(Rounded(on ? Relative(r) : Offset(r) + Relative(r))));
        if (!nova[r]->text().isEmpty())
            nova[r]->setText(Q(Rounded(on ? Read(nova[r]) - Offset(r) : Offset(r) + Read(nova[r]))));
    }
}

// Current 105 and new 107 give a shift of 2. An emptied box leaves the shift as it was.
void Korek::nova_LostFocus(int r) {
    if (nova[r]->text().isEmpty()) return;
    nova[r]->setText(Q(Trim(S(nova[r]->text()))));
    po[r]->setText(Q(Rounded(Read(nova[r]) - Read(stara[r]))));
}

// The reverse of nova_LostFocus: current 105 and shift 2 give 107. The result is written by code,
// which moves no focus, so the two handlers do not call each other.
void Korek::po_LostFocus(int r) {
    if (po[r]->text().isEmpty()) return;
    po[r]->setText(Q(Trim(S(po[r]->text()))));
    nova[r]->setText(Q(Rounded(Read(stara[r]) + Read(po[r]))));
}

void Korek::Command1_Click() {
    // A box loses the focus before the click is handled.
    for (int r = 0; r < 3; ++r) {
        // OK can also be triggered while a box still has the focus. Its handler is run here, so
        // that the partner box agrees before both are read.
        if (nova[r]->hasFocus()) nova_LostFocus(r);
        if (po[r]->hasFocus()) po_LostFocus(r);
    }
    // The test is for empty boxes; a shift of "0" counts as an entry.
    if (std::all_of(std::begin(po), std::end(po), [](QLineEdit* b) { return b->text().isEmpty(); })) {
        ShowMessage(ws_, "Korekcija", "Nobene spremembe ni vpisane.", 0);
        return;
    }
    PointDialogData& k = ws_.correction.korek;
    for (int r = 0; r < 3; ++r) {
        k.nova[r] = S(nova[r]->text());
        k.stara[r] = S(stara[r]->text());
    }
    // The texts are copied as shown, so the reader needs this flag to know whether they are
    // relative or absolute.
    k.relativeShown = Check1->isChecked();
    // The word and the "+" mark must stand before the main window is shown, as that call may act
    // on them at once.
    ws_.mail.korekcija.toolbar = std::string(req::kNovakoordinata);
    ws_.correctionWindowTag = std::string(req::kPlus);
    if (showWindow_) showWindow_("main");
}

void Korek::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Korek::closeEvent(QCloseEvent* event) {
    // Cleared already here, since the deletion that follows a close comes later.
    ws_.correction.korek.loaded = false;
    event->accept();
}

bool Korek::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int r = 0; r < 3; ++r) {
            // The current boxes are watched too but match neither test. The event then goes on to
            // the base class, so the box still handles its own loss of focus.
            if (watched == nova[r]) nova_LostFocus(r);
            if (watched == po[r]) po_LostFocus(r);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vl
