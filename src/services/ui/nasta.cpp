/*
 * Builds the settings window, fills it from the workspace and hands its contents over as a
 * SettingsForm. Edits change only the window: the change handlers refresh the labels, and focus
 * loss tidies the boxes. OK checks the form, leaves "+" in `ws_.settingsRequest` and brings up the
 * main window, without applying anything. ApplyConfirmedSettingsFrom does the applying and reads
 * the live boxes, so it must run before the window closes and deletes itself. The boxes and labels
 * influence each other through Qt signals, so the order of assignments matters in several places.
 */
#include "services/ui/nasta.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "services/messages.h"

namespace vl {

namespace {

// `text` is decoded as UTF-8 and `name` as Latin-1, so object names should stay plain ASCII. The
// parent owns the box and deletes it.
QLineEdit* Box(QWidget* parent, const char* name, const char* text) {
    auto* b = new QLineEdit(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

Nasta::Nasta(Workspace& ws, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws), main_(mainWindow) {
    setObjectName(QStringLiteral("nasta"));
    // Closing destroys the window, so it must be created with new, and pointers to it are invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Osnovne nastavitve programa"));
    setFixedSize(Twips(6825), TwipsY(5880));

    // Unit frame.
    Frame1 = new QGroupBox(QStringLiteral("Osnovna merska enota"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    PlaceTwips(Frame1, 240, 240, 6375, 1335);
    Label1 = Caption(Frame1, "Label1", "Ime osnovne merske enote:");
    PlaceTwips(Label1, 120, 300, 2400, 285);
    imeenote = Box(Frame1, "imeenote", "m");
    PlaceTwips(imeenote, 2520, 270, 1300, 300);
    Label2 = Caption(Frame1, "Label2", "Razmerje meter : enota =");
    PlaceTwips(Label2, 120, 780, 2400, 285);
    razm = Box(Frame1, "razm", "1");
    PlaceTwips(razm, 2520, 750, 585, 300);
    Label3 = Caption(Frame1, "Label3", ":");
    Label3->setAlignment(Qt::AlignCenter);
    PlaceTwips(Label3, 3105, 780, 130, 285);
    raze = Box(Frame1, "raze", "1");
    PlaceTwips(raze, 3235, 750, 585, 300);
    labelrazm = Caption(Frame1, "labelrazm", "1 meter = 1 enota");
    labelrazm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(labelrazm, 3900, 300, 2355, 285);
    labelraze = Caption(Frame1, "labelraze", "1 enota = 1 metrov");
    labelraze->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(labelraze, 3900, 780, 2355, 285);

    // Shot-limit frame: never shown; its box only carries the shot capacity.
    Frame2 = new QGroupBox(QStringLiteral("Omejitev stevila vizur"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    PlaceTwips(Frame2, 240, 240, 6375, 1095);
    Label6 = Caption(Frame2, "Label6", "Omejitev najvecjega stevila vizur v posameznem objektu (1 - 65025):");
    PlaceTwips(Label6, 120, 300, 5000, 285);
    vizmax = Box(Frame2, "vizmax", "255");
    PlaceTwips(vizmax, 5200, 270, 900, 300);
    Frame2->hide();

    // Decimals frame.
    Frame3 = new QGroupBox(QStringLiteral("Decimalna mesta"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    PlaceTwips(Frame3, 240, 1680, 4945, 1095);
    Label7 = Caption(Frame3, "Label7", "Stevilo decimalnih mest za zaokrozevanje stevil (0 - 10):");
    // The caption with diacritics needs nearly the frame's width; the box for two digits is narrow.
    PlaceTwips(Label7, 120, 300, 4200, 285);
    decim = Box(Frame3, "decim", "3");
    PlaceTwips(decim, 4320, 270, 510, 300);
    Label4 = Caption(Frame3, "Label4", "(primer:   0.123456789)");
    PlaceTwips(Label4, 120, 660, 4600, 285);

    // Diacritics frame.
    Frame4 = new QGroupBox(QStringLiteral("Sumniki"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    PlaceTwips(Frame4, 5280, 1680, 1335, 1095);
    Label5 = Caption(Frame4, "Label5", "Vklopljeni");
    PlaceTwips(Label5, 120, 420, 800, 285);
    // Starts unticked, which matches the captions without diacritics given to the widgets in this
    // constructor.
    Check1 = new QCheckBox(Frame4);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 960, 420, 285, 285);

    // Axes frame.
    Frame5 = new QGroupBox(QStringLiteral("Oznake koordinatnih osi"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    PlaceTwips(Frame5, 240, 2880, 3135, 2415);
    Label8 = Caption(Frame5, "Label8", "Horizontalna os:");
    PlaceTwips(Label8, 120, 330, 1500, 285);
    os1 = Box(Frame5, "os1", "X");
    PlaceTwips(os1, 1680, 300, 1300, 300);
    Label9 = Caption(Frame5, "Label9", "Transverzalna os:");
    PlaceTwips(Label9, 120, 750, 1500, 285);
    os2 = Box(Frame5, "os2", "Y");
    PlaceTwips(os2, 1680, 720, 1300, 300);
    Label10 = Caption(Frame5, "Label10", "Vertikalna os:");
    PlaceTwips(Label10, 120, 1170, 1500, 285);
    os3 = Box(Frame5, "os3", "Z");
    PlaceTwips(os3, 1680, 1140, 1300, 300);
    Command4 = new QPushButton(QStringLiteral("X, Y, Z"), Frame5);
    Command4->setObjectName(QStringLiteral("Command4"));
    PlaceTwips(Command4, 120, 1680, 1300, 420);
    Command5 = new QPushButton(QStringLiteral("GK-Y, GK-X, N.m."), Frame5);
    Command5->setObjectName(QStringLiteral("Command5"));
    PlaceTwips(Command5, 1500, 1680, 1500, 420);

    // Statistics rows frame.
    Frame6 = new QGroupBox(QStringLiteral("Prikazane kalkulacije"), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    PlaceTwips(Frame6, 3480, 2880, 3135, 2415);
    List1 = new QListWidget(Frame6);
    List1->setObjectName(QStringLiteral("List1"));
    PlaceTwips(List1, 120, 300, 2895, 1995);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 1680, 5520, 1000, 495);
    Command2 = new QPushButton(QStringLiteral("Preklici"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 2880, 5520, 1000, 495);
    Command3 = new QPushButton(QStringLiteral("Ponastavi"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 4080, 5520, 1000, 495);
    // The buttons end at 5520 + 495 = 6015 twips, below the height of 5880 set at the top, so the
    // window is made taller here.
    setFixedHeight(TwipsY(6120));

    // Connected before Form_Load, so filling the boxes already runs these handlers and brings the
    // labels up to date.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(imeenote, &QLineEdit::textChanged, this, [this] { imeenote_Change(); });
    connect(razm, &QLineEdit::textChanged, this, [this] { razm_Change(); });
    connect(raze, &QLineEdit::textChanged, this, [this] { raze_Change(); });
    connect(decim, &QLineEdit::textChanged, this, [this] { decim_Change(); });
    // These boxes are tidied when they lose the focus. The two ratio boxes are left out because
    // their handler corrects commas during typing.
    for (QLineEdit* b : {imeenote, decim, os1, os2, os3}) b->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });

    Form_Load();

    // Done after the final height is set, since centring uses the window's own rectangle. Without
    // a screen the position is left to the system.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Nasta::Form_Load() {
    const ProgramSettings& s = ws_.settings;
    vizmax->setText(Q(text::IntText(ws_.store.shotcapacity())));
    // The name must go in before the ratio. A known word such as "foot" makes imeenote_Change
    // write its standard ratio into the boxes, and the stored factor has to replace that
    // afterwards.
    imeenote->setText(Q(s.unitname));
    // Set here as well because a box that already holds the same text sends no change signal: it
    // is built with "m", so loading the unit "m" would leave the caption as constructed.
    Label2->setText(QStringLiteral("Razmerje meter:") + imeenote->text() + QStringLiteral(" ="));
    razm->setText(QStringLiteral("1"));
    // The ratio is shown as 1 : factor, so a cm saved from 100 : 1 comes back as 1 : 0.01, which
    // means the same.
    raze->setText(Q(text::PlainNumber(s.unitfactor)));
    FillRatioLabels(" metrov");
    decim->setText(Q(text::IntText(s.decimals)));
    QStringList axes = Q(s.axisnames).split(QLatin1Char('\t'));
    // A name missing from the stored text leaves the letter the box was built with.
    if (axes.size() >= 1) os1->setText(axes[0]);
    if (axes.size() >= 2) os2->setText(axes[1]);
    if (axes.size() >= 3) os3->setText(axes[2]);
    // Called directly because loading 3 decimals into a box that already holds "3" sends no
    // signal, and the example label would keep its first text.
    decim_Change();
    for (int i = 1; i <= kStatRows; ++i) {
        // Giving List1 as the parent appends the item and passes ownership to the list. Form()
        // later reads the ticks by position, so the items must stay in row order.
        auto* item = new QListWidgetItem(Q(StatRowText(i, false)), List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Row i is shown when character i - 1 is '+'. A stored text that is too short leaves the
        // remaining rows unticked.
        bool shown = static_cast<std::size_t>(i) <= s.statrows.size() &&
                     s.statrows[static_cast<std::size_t>(i - 1)] == '+';
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    // Comes after the list is filled, because ticking the box runs Check1_Click, which rewrites
    // the row texts. In plain-letters mode the box stays unticked, no signal comes, and the plain
    // captions stand.
    Check1->setChecked(!ws_.letters.plain());
}

// Changes this window's captions and no more. `ws_.letters` stays as it was until the settings are
// applied, so message boxes keep the old letters meanwhile.
void Nasta::Check1_Click() {
    bool on = Check1->isChecked();
    Frame2->setTitle(on ? QStringLiteral("Omejitev števila vizur")
                        : QStringLiteral("Omejitev stevila vizur"));
    Label6->setText(
        on ? QStringLiteral("Omejitev največjega števila vizur v posameznem objektu (1 - 65025):")
           : QStringLiteral("Omejitev najvecjega stevila vizur v posameznem objektu (1 - 65025):"));
    Label7->setText(on ? QStringLiteral("Število decimalnih mest za zaokroževanje števil (0 - 10):")
                       : QStringLiteral("Stevilo decimalnih mest za zaokrozevanje stevil (0 - 10):"));
    Frame4->setTitle(on ? QStringLiteral("Šumniki") : QStringLiteral("Sumniki"));
    Command2->setText(on ? QStringLiteral("Prekliči") : QStringLiteral("Preklici"));
    // Replaces the text of existing items, so their ticks survive a switch of letters.
    for (int i = 0; i < List1->count() && i < kStatRows; ++i)
        List1->item(i)->setText(Q(StatRowText(i + 1, on)));
}

void Nasta::FillRatioLabels(const std::string& suffix) {
    auto [a, b] = RatioLabels(S(imeenote->text()), S(razm->text()), S(raze->text()), suffix);
    labelrazm->setText(Q(a));
    labelraze->setText(Q(b));
}

void Nasta::imeenote_Change() {
    // A recognised word fills both sides: "km" gives 1 : 1000. With any other name the ratio is
    // left as it stands, so a unit of one's own can be named after its ratio was typed.
    if (auto ratio = UnitWordRatio(S(imeenote->text()))) {
        razm->setText(Q(ratio->first));
        raze->setText(Q(ratio->second));
    }
    Label2->setText(QStringLiteral("Razmerje meter:") + imeenote->text() + QStringLiteral(" ="));
    // Must come last: changing the ratio boxes above runs their handlers, which write the label
    // with " metrov", and this call puts " meter" in its place.
    FillRatioLabels(" meter");
}

// Writing the trimmed name runs imeenote_Change, so the caption and ratio labels lose the blanks
// too. An unchanged name is not written back, which spares the handler a run.
void Nasta::imeenote_Validate() {
    QString t = Q(std::string(text::TrimBlanks(S(imeenote->text()))));
    if (t != imeenote->text()) imeenote->setText(t);
}

// BoxValue does not take a comma as the decimal point, so one typed here is turned into a point at
// once: "2,5" becomes "2.5".
void Nasta::RatioBoxChanged(QLineEdit* box) {
    if (box->text().contains(QLatin1Char(','))) {
        int pos = box->cursorPosition();
        QString t = box->text();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        box->setText(t); // runs this handler again, without a comma
        // setText moves the cursor to the end. The old position is still valid because one
        // character replaced one character.
        box->setCursorPosition(pos);
        // The nested run has already refreshed the labels.
        return;
    }
    FillRatioLabels(" metrov");
}

void Nasta::razm_Change() {
    RatioBoxChanged(razm);
}
void Nasta::raze_Change() {
    RatioBoxChanged(raze);
}

void Nasta::decim_Change() {
    Label4->setText(Q(DecimalsExample(S(decim->text()))));
}

// The text is left alone while it is being typed and corrected here: "12" becomes "10", and an
// empty box becomes "0". Writing it back also refreshes the example through decim_Change.
void Nasta::decim_LostFocus() {
    QString t = Q(NormaliseDecimals(S(decim->text())));
    if (t != decim->text()) decim->setText(t);
}

bool Nasta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == decim)
            decim_LostFocus();
        else if (watched == imeenote)
            imeenote_Validate();
        else if (auto* box = qobject_cast<QLineEdit*>(watched); box == os1 || box == os2 || box == os3) {
            QString t = Q(std::string(text::TrimBlanks(S(box->text()))));
            if (t != box->text()) box->setText(t);
        }
    }
    // The event is passed on after the tidying, so the box still does its own focus-out work.
    return QWidget::eventFilter(watched, event);
}

void Nasta::Command4_Click() {
    os1->setText(QStringLiteral("X"));
    os2->setText(QStringLiteral("Y"));
    os3->setText(QStringLiteral("Z"));
}

void Nasta::Command5_Click() {
    os1->setText(QStringLiteral("GK-Y"));
    os2->setText(QStringLiteral("GK-X"));
    os3->setText(QStringLiteral("N.m."));
}

// Hands over the texts as they stand, untrimmed and unparsed. Reading the numbers is left to the
// routines that take the form.
SettingsForm Nasta::Form() const {
    SettingsForm f;
    f.imeenote = S(imeenote->text());
    f.razm = S(razm->text());
    f.raze = S(raze->text());
    f.decim = S(decim->text());
    f.os1 = S(os1->text());
    f.os2 = S(os2->text());
    f.os3 = S(os3->text());
    f.diacritics = Check1->isChecked();
    for (int i = 0; i < kStatRows && i < List1->count(); ++i) {
        f.rowTexts[static_cast<std::size_t>(i)] = S(List1->item(i)->text());
        // Tick i belongs to statistics row i + 1, the same order in which Form_Load added the
        // items.
        f.rowTicks[static_cast<std::size_t>(i)] = List1->item(i)->checkState() == Qt::Checked;
    }
    return f;
}

void Nasta::Command1_Click() {
    // The message uses the letters in force in the workspace, not the state of the diacritics box,
    // which has not been applied yet.
    std::string problem = CheckSettingsForm(Form(), ws_.letters);
    if (!problem.empty()) {
        ShowMessage(ws_, "Nastavitve", problem, 0);
        return;
    }
    // Set before the main window is shown, so the request is already there when it comes up. This
    // window stays open with its contents intact.
    ws_.settingsRequest = "+";
    WindowHost::show(main_);
}

void Nasta::Command2_Click() {
    // Nothing has been written to the settings, so closing is enough to drop the edits.
    close();
}

void Nasta::Command3_Click() {
    // Buttons 1 offers OK and Cancel, and answer 1 is OK. Any other answer, such as the cancel
    // code used without a prompter, leaves the boxes untouched.
    if (AskMessage(ws_, "Nastavitve", "Ponastavim osnovne nastavitve programa?", 1) != 1) return;
    imeenote->setText(QStringLiteral("m"));
    razm->setText(QStringLiteral("1"));
    raze->setText(QStringLiteral("1"));
    // Written after the three boxes, whose handlers fill these labels as well. Set earlier, the
    // second could end as "1 m = 1 metrov".
    labelrazm->setText(QStringLiteral("1 meter = 1 m"));
    labelraze->setText(QStringLiteral("1 m = 1 meter"));
    decim->setText(QStringLiteral("3"));
    os1->setText(QStringLiteral("X"));
    os2->setText(QStringLiteral("Y"));
    os3->setText(QStringLiteral("Z"));
    // The ticks of the statistics rows are not reset. Like any other edit, the defaults take
    // effect only once the form is confirmed and applied.
    Check1->setChecked(true);
}

// Reads the form anew, so what counts is the boxes' contents at this moment, not at the click on
// OK. The checks are not repeated here.
void ApplyConfirmedSettingsFrom(Workspace& ws, const Nasta& nasta) {
    ApplyProgramSettings(ws, nasta.Form());
}

} // namespace vl
