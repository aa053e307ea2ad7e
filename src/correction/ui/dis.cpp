/*
 * Shows the misclosures of the current object as table rows and sends the user's answer out as
 * request words. Fill splits the object's measures string into rows and extra shifts, and
 * CopyToMailbox carries both back to Workspace::mail.dis before OK or "Počisti premike" asks for
 * the next window. The caller word decides where an answer goes: empty means the correction
 * window, answered through mail.korekcija.mnuukrep, any other word a window behind the main one.
 * filling_ keeps the dialog's own cell changes from passing as typing, and filledObject_ tells
 * whether the rows still belong to the current object.
 */
#include "correction/ui/dis.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/text/letters.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "services/messages.h"

namespace vl {

namespace {

// Strips blanks from both ends, not tabs or line ends. A string of blanks alone gives an empty
// one, which Fill uses to tell whether there are extra shifts to show.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Characters that separate the parts of the measures string and cannot stand inside a target.
bool CarriesSeparator(const std::string& s) {
    return s.find_first_of("_\\{}|") != std::string::npos;
}

// The table's column heads are not in this list, since they are items and not named widgets; the
// constructor rewrites them itself.
const PlainLetterList kPlainLetters = {"Command1", "Command3", "Label5"};

} // namespace

std::string MisclosureDialogCaller(const std::string& windowName) {
    for (std::string_view w : {req::kDisTloris, req::kDisProfil, req::kDisIprofil, req::kDisMain})
        if (windowName == w) return windowName;
    return {};
}

std::string MisclosureDialogOpener(const Workspace& ws, const QWidget* active) {
    // The correction window marks its opening in its own tag.
    if (ws.mail.korekcija.mnuukrep == req::kPlus) return {};
    // No active window counts as "main". A window whose name is not among the caller words falls
    // back to kDisMain on the next line, so an empty result keeps its one meaning, the correction
    // window.
    const std::string word = MisclosureDialogCaller(active ? S(active->objectName()) : std::string("main"));
    return word.empty() ? std::string(req::kDisMain) : word;
}

Dis::Dis(Workspace& ws, std::string callerWord, std::function<bool(const std::string&)> showWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), caller(std::move(callerWord)), ws_(ws), showWindow_(std::move(showWindow)) {
    setObjectName(QStringLiteral("dis"));
    setWindowTitle(QStringLiteral("Nesklenjenosti"));
    setAttribute(Qt::WA_DeleteOnClose);
    imeobjekta = new QLabel(QStringLiteral("Objekt:"), this);
    imeobjekta->setObjectName(QStringLiteral("imeobjekta"));
    rows = new QTableWidget(0, 3, this);
    rows->setObjectName(QStringLiteral("rows"));
    // The column heads of the rows, each on two lines so that the three fit the dialog's width.
    rows->setHorizontalHeaderLabels({QStringLiteral("Nesklenjenost\ns točke"), QStringLiteral("prestavi\nna točko"),
                                     QStringLiteral("po zanki\nnaprej ...")});
    rows->verticalHeader()->hide();
    rows->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // This is connected before Fill runs, so filling raises the signal as well; TargetEdited
    // returns at once while filling_ is set.
    connect(rows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { TargetEdited(item); });
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Prekliči"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Label5 = new QLabel(QStringLiteral("... nato pa dodatno premakni še:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Command3 = new QPushButton(QStringLiteral("Počisti premike"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    setMinimumSize(Twips(6135), TwipsY(4110) - 30);
    resize(Twips(6135), TwipsY(4110) - 30);
    if (ws_.letters.plain()) {
        ApplyPlainLettersToForm(this, kPlainLetters);
        for (int c = 0; c < rows->columnCount(); ++c)
            rows->horizontalHeaderItem(c)->setText(Q(text::StripDiacritics(S(rows->horizontalHeaderItem(c)->text()))));
    }
    // Set before Fill and cleared in the destructor, so the mailbox tells others whether the
    // dialog exists.
    ws_.mail.dis.loaded = true;
    Fill();
}

Dis::~Dis() {
    ws_.mail.dis.loaded = false;
}

void Dis::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout is worked out in twips from a base size of 6135 by 4110. dw and dh are what the
    // window has beyond that and never go below 0, so the right-hand column keeps its place in a
    // smaller window.
    const double w = PixelsToTwips(width()), h = PixelsToTwips(height()) + 375;
    const double dw = std::max(0.0, w - 6135), dh = std::max(0.0, h - 4110);
    PlaceTwips(imeobjekta, 240, 150, 3495 + dw, 255);
    PlaceTwips(rows, 120, 555, 3720, h - 555 - 500);
    PlaceTwips(Command2, 4305 + dw, 240, 1000, 495);
    PlaceTwips(Command1, 4305 + dw, 960, 1000, 495);
    PlaceTwips(Label5, 3960 + dw, 1730, 1695, 375);
    // The text box takes up the extra height and the button below moves by the same amount. With
    // dh = 300 the box ends at 2160 + 1395 = 3555 and the button starts at 3560, the same gap of 5
    // as at the base size.
    PlaceTwips(Text2, 4080 + dw, 2160, 1455, 1095 + dh);
    PlaceTwips(Command3, 4080 + dw, 3260 + dh, 1455, 255);
}

// Rebuilds the table and the shift text from the object's measures string, dropping unsaved edits.
// With no valid current object it returns before touching anything, so the earlier rows and
// filledObject_ stay.
void Dis::Fill() {
    const int c = ws_.store.currentobject;
    if (c < 1 || c > ws_.store.objectcount()) return;
    const SurveyObject& o = ws_.store.object(c);
    filledObject_ = o.objectid;
    filling_ = true;
    rows->setRowCount(0);
    // Element 0 holds the extra shifts and the elements after it one misclosure each, so
    // "{g}_A\-\B" gives the shift text "{g}" and one row. An empty string is given one empty
    // element, because elements[0] is read below in any case.
    const std::vector<std::string> elements = o.ukrep.empty() ? std::vector<std::string>{""} : text::SplitText(o.ukrep, "_");
    // Sized once, then filled: a row at a time would re-lay the table out for every row.
    rows->setRowCount(static_cast<int>(elements.size()) - 1);
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const std::vector<std::string> parts = text::SplitText(elements[i], "\\");
        const int r = static_cast<int>(i) - 1;
        auto* station = new QTableWidgetItem(Q(parts[0]));
        station->setFlags(Qt::ItemIsEnabled);
        station->setTextAlignment(Qt::AlignCenter);
        auto* target = new QTableWidgetItem(Q(parts.size() < 3 ? std::string() : parts[2]));
        // The accepted text is kept beside the visible one, so that TargetEdited can put it back
        // when an edit is refused.
        target->setData(Qt::UserRole, target->text());
        auto* onward = new QTableWidgetItem();
        onward->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The box is unchecked just when the middle part is "-" and a target part follows: "A\-\B"
        // gives target B unchecked, while "A" alone gives an empty target and a checked box.
        onward->setCheckState(parts.size() >= 3 && parts[1] == "-" ? Qt::Unchecked : Qt::Checked);
        rows->setItem(r, 0, station);
        rows->setItem(r, 1, target);
        rows->setItem(r, 2, onward);
    }
    std::string groups = elements[0];
    // Breaks the line between neighbouring groups, so "{a}{b}" is shown on two lines. The search
    // goes on at p + 3, the "{" that now follows the inserted break, so a joint is not matched
    // twice.
    for (std::size_t p = groups.find("}{"); p != std::string::npos; p = groups.find("}{", p + 3))
        groups.replace(p, 2, "}\r\n{");
    std::string lines;
    // The text box works with bare line feeds, so the carriage returns go; CopyToMailbox puts them
    // back.
    for (char ch : groups)
        if (ch != '\r') lines += ch;
    Text2->setPlainText(Q(lines));
    const std::string name = o.objectname.empty() ? "Objekt st. " + std::to_string(c) : o.objectname;
    const bool any = rows->rowCount() > 0;
    imeobjekta->setText(Q(any ? name : name + " (v objektu ni nesklenjenosti)"));
    rows->setVisible(any);
    // The shift text, its label and its button appear together, and not for an object without
    // misclosures, even if element 0 holds text.
    const bool shifts = any && !Trim(elements[0]).empty();
    Text2->setVisible(shifts);
    Command3->setVisible(shifts);
    Label5->setVisible(shifts);
    filling_ = false;
}

void Dis::TargetEdited(QTableWidgetItem* item) {
    if (filling_ || item->column() != 1) return;
    const std::string typed = S(item->text());
    if (CarriesSeparator(typed)) {
        ShowMessage(ws_, "Nesklenjenosti",
                    "Znaki _ \\ { } | v imenu to" + ws_.letters.letterch + "ke niso dovoljeni.", 0);
        // Putting the old text back raises itemChanged again; the flag stops that nested call from
        // checking and storing it.
        filling_ = true;
        item->setText(item->data(Qt::UserRole).toString());
        filling_ = false;
        return;
    }
    // Storing the text raises itemChanged once more. The nested call stores an equal value, which
    // QTableWidgetItem does not report as a change, so it ends there.
    item->setData(Qt::UserRole, item->text());
}

void Dis::Form_Activate() {
    // Opened again from another window (that window is still the active one while the opening runs
    // this handler): OK and "Prekliči" return to that window from now on. The user's own return to
    // the dialog keeps the caller.
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        caller = MisclosureDialogOpener(ws_, active);
    Form_Return();
}

// The user goes on in the dialog without having left it (a close request for another window): the
// window the window system made active meanwhile opened nothing, so the caller stays.
void Dis::Form_Return() {
    ws_.mail.dis.loaded = true;
    const int c = ws_.store.currentobject;
    // Rows follow a change of the current object; the user's edits of the same object stay.
    if (c >= 1 && c <= ws_.store.objectcount() && ws_.store.object(c).objectid != filledObject_) Fill();
}

// Takes the state of the widgets as it stands, hidden shift text included. The row list is emptied
// first, so repeated answers do not pile up rows.
void Dis::CopyToMailbox() {
    MisclosureDialog& d = ws_.mail.dis;
    d.loaded = true;
    std::string groups;
    for (QChar ch : Text2->toPlainText()) groups += ch == QChar('\n') ? std::string("\r\n") : S(QString(ch));
    d.groups = groups;
    d.rows.clear();
    for (int r = 0; r < rows->rowCount(); ++r)
        d.rows.push_back({S(rows->item(r, 0)->text()), S(rows->item(r, 1)->text()),
                          rows->item(r, 2)->checkState() == Qt::Checked});
}

// For the correction window "++" is left in its tag, and its next activation turns that into the
// request. For other callers the word goes into mail.mnudis and the main window is shown. The
// dialog does not close itself in either case.
void Dis::Command2_Click() {
    CopyToMailbox();
    if (caller.empty()) {
        ws_.mail.korekcija.mnuukrep = "++";
        if (showWindow_) showWindow_("korekcija");
        return;
    }
    ws_.mail.mnudis = caller;
    if (showWindow_) showWindow_("main");
}

// Cancelling leaves the mailbox rows as they were. With an empty caller the dialog stays open
// here, and the correction window closes it on finding "--"; otherwise it closes itself and shows
// its caller.
void Dis::Command1_Click() {
    ws_.mail.korekcija.mnuukrep = "--";
    if (caller.empty()) {
        if (showWindow_) showWindow_("korekcija");
        return;
    }
    // close() also schedules the deletion of this object (WA_DeleteOnClose), so what is needed
    // afterwards is copied to locals first.
    const std::string back = caller;
    auto show = showWindow_;
    close();
    if (show) show(back);
}

void Dis::Command3_Click() {
    CopyToMailbox();
    ws_.mail.mnudis = std::string(req::kOdstranirocneukrepe);
    if (showWindow_) showWindow_("main");
    // The dispatcher emptied the extra shifts; the dialog stays open without them.
    if (!ws_.mail.dis.loaded || !ws_.mail.dis.groups.empty()) return;
    // Reached when the mailbox came back with empty groups; if they are still there, the text
    // stays as well.
    Text2->clear();
}

void Dis::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event does not say which way the activation went, so the present state is read from the
    // window.
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

} // namespace vl
