/*
 * Lists the help keys and shows the text of the chosen one beside them. Typing in the search box
 * runs Text2_Change, which refills the list through Form_Load, sets Text2Tag to "+" and calls
 * List_Click as a search pass. Selecting a key runs the same List_Click with the tag empty, which
 * shows the topic and marks the searched word in it. The catalogue is parsed once per window, and
 * the letter mode is read from ws_ on each pass.
 */
#include "help/ui/help.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "help/ui/help_resources.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"

namespace vl {

namespace {
// The outer frame the layout formulas count in (border and caption), in twips.
constexpr double kFrameW = 120, kFrameH = 405;
} // namespace

help::HelpCatalogue LoadHelpCatalogue() {
    return help::HelpCatalogue::Parse(ReadHelpResource(QStringLiteral(":/help/topics.txt")));
}

std::string Help::Greeting() {
    return "Lep pozdrav!\r\n\r\nIzberite prosim temo, ki vas zanima.\r\n\r\n"
           "Če med gesli ne najdete odgovora na svoje vprašanje, se obrnite na skrbnika programa.";
}

// The controls must exist before the resize and Form_Load below, because Form_Resize and Form_Load
// use them without a null check. The window deletes itself on close, so a pointer to it must not
// be used after that.
Help::Help(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws), catalogue_(LoadHelpCatalogue()) {
    setObjectName(QStringLiteral("help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Pomoč"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(font);
    PlaceTwips(Text2, 120, 120, 2175, 360);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    PlaceTwips(List, 120, 600, 2175, 3660);
    okno = new QPlainTextEdit(this);
    okno->setObjectName(QStringLiteral("okno"));
    okno->setReadOnly(true);
    okno->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    okno->setFont(font);
    okno->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceTwips(okno, 2520, 135, 4215, 4155);
    // The window sees every key first, whichever control has the focus.
    for (QWidget* w : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(List), static_cast<QWidget*>(okno)})
        w->installEventFilter(this);
    resize(Twips(6885), TwipsY(4545));
    setMinimumSize(Twips(5000 - kFrameW), TwipsY(2000 - kFrameH));

    // The signal also comes when a selection is cleared; the check lets only a real selection
    // through to List_Click.
    connect(List, &QListWidget::itemSelectionChanged, this, [this] {
        if (!List->selectedItems().isEmpty()) List_Click();
    });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    Form_Load();
}

void Help::Form_Load() {
    // Signals stay blocked to the end of the function, so no List_Click runs on a half-filled
    // list.
    const QSignalBlocker block(List);
    List->clear();
    for (const std::string& k : catalogue_.ListHelpTopicKeys(ws_.letters)) List->addItem(Q(k));
    List->setCurrentRow(-1);
    List->clearSelection();
    std::string greeting = Greeting();
    QString caption = QStringLiteral("Votlinarji - Pomoč");
    // Only the greeting and the caption are stripped here; the keys were already composed for the
    // letter mode.
    if (ws_.letters.plain()) {
        greeting = text::StripDiacritics(greeting);
        caption = Q(text::StripDiacritics(S(caption)));
    }
    okno->setPlainText(Q(greeting));
    setWindowTitle(caption);
}

void Help::List_Click() {
    std::string shown;
    if (Text2Tag == "+") {
        // The search pass: keep the keys whose topic text holds the word.
        std::vector<std::string> keys;
        for (int i = 0; i < List->count(); ++i) keys.push_back(S(List->item(i)->text()));
        const auto kept = help::FilterHelpKeys(catalogue_, keys, S(Text2->text()), ws_.letters);
        const QSignalBlocker block(List);
        // The kept keys are in list order, so one forward walk is enough. With rows A, B, C, D and
        // kept A, C: A stays, B goes, C moves up to row 1 and stays, and D goes because nothing is
        // left to match. The row index advances only on a match, since a removal pulls the next
        // row into place.
        std::size_t next = 0;
        for (int i = 0; i < List->count();) {
            if (next < kept.size() && S(List->item(i)->text()) == kept[next]) {
                ++next;
                ++i;
            } else {
                // takeItem hands the item over to the caller, so it has to be deleted here.
                delete List->takeItem(i);
            }
        }
        okno->clear();
        Text2Tag.clear();
        return;
    }
    QListWidgetItem* item = List->selectedItems().isEmpty() ? nullptr : List->selectedItems().front();
    const std::string key = item ? S(item->text()) : std::string();
    shown = catalogue_.GetHelpTopicText(key, ws_.letters);
    if (ws_.letters.plain()) shown = text::StripDiacritics(shown);
    // An unknown key and a topic without text both come back empty, and both give the notice.
    if (shown.empty()) shown = kMissing;
    okno->setPlainText(Q(shown));
    Select(Text2->text().isEmpty() ? Q(key) : Text2->text());
}

void Help::Select(const QString& word) {
    if (word.isEmpty()) return;
    // Searches the box's own text, not the catalogue's: the box holds a line break as one
    // character, where the catalogue has CR LF.
    const std::string textU8 = S(okno->toPlainText());
    const std::size_t at = help::FindNoCase(textU8, S(word));
    if (at == std::string::npos) return;
    // FindNoCase counts UTF-8 bytes, the cursor UTF-16 units. In "Če med" the word "med" is at
    // byte 4 but at position 3, as Č takes two bytes.
    const int start = static_cast<int>(QString::fromUtf8(textU8.data(), static_cast<qsizetype>(at)).size());
    okno->setFocus();
    QTextCursor c = okno->textCursor();
    c.setPosition(start);
    c.setPosition(start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
    okno->setTextCursor(c);
}

// The search pass only removes rows, so the full list has to come back first; otherwise shortening
// the word could not widen the result. The text box is hidden meanwhile because its content is
// replaced twice.
void Help::Text2_Change() {
    okno->hide();
    Form_Load();
    if (!Text2->text().isEmpty()) {
        Text2Tag = "+";
        List->clearSelection();
        List_Click();
    }
    okno->show();
}

void Help::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    CopySelectionOnCtrlC(okno, focusWidget(), key, modifiers, ws_.clipboard);
}

bool Help::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        Form_KeyDown(k->key(), k->modifiers());
    }
    // The base filter returns false, so the key still reaches the control that has the focus.
    return QWidget::eventFilter(watched, event);
}

void Help::Form_Resize() {
    const double W = PixelsToTwips(width()) + kFrameW;
    const double H = PixelsToTwips(height()) + kFrameH;
    // Added width goes one twentieth to the list and the rest to the text. For W = 7005 and H =
    // 4950 the list is 2185.25 by 3660 twips and the text 4242.25 by 4140.
    const double listW = (W - 6800) / 20 + 2175;
    okno->resize(std::max(1, Twips((W - 6750) * 19 / 20 + 4000)), std::max(1, TwipsY(H + 4140 - 4950)));
    List->resize(std::max(1, Twips(listW)), std::max(1, TwipsY(H + 3660 - 4950)));
    Text2->resize(std::max(1, Twips(listW)), Text2->height());
    okno->move(List->x() + List->width() + Twips(150), okno->y());
}

void Help::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Help::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

} // namespace vl
