/*
 * Collects the four values of an HTML export and passes them as typed to ExportHtml, which does
 * the work after the dialog has hidden itself. The constructor builds the fixed layout and then
 * installs the dialog as event filter on itself and its children, so a copy key reaches it before
 * the focused control. Edits of the scale go through Text3_Change, which may rewrite the text
 * while the user types.
 */
#include "exchange/ui/html_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/workspace.h"
#include "platform/clipboard.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"

namespace vl {

namespace {

// The note; the blanks before the line ends belong to the text. It names the four class files the
// page needs beside it and no address to fetch them from.
const char* const kNote[] = {
    "Izdelani bosta datoteki .HTML in .OBJ.",
    "",
    "Za delovanje interaktivne 3D spletne ",
    "prezentacije morate imeti na računalniku ",
    "nameščeno Javo in omenjenima ",
    "datotekama priložiti še naslednje ",
    "datoteke:",
    "",
    "Matrix3D.class   (4 kb)",
    "Model3D.class   (6 kb)",
    "ThreeD.class   (7 kb)",
    "FileFormatException.class   (1 kb)",
    "",
};

// The controls whose text contains č, š or ž. Label4 and Command1 are absent because their
// captions have none; a caption that gains one has to be added.
const PlainLetterList kHtmlPlainLetters = {"Label1", "Label2", "Label3", "Text4", "Command2"};

} // namespace

Html::Html(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("html"));
    setWindowTitle(QStringLiteral("Izvoz v HTML"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto label = [this](const char* name, const char* text, double top) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(TwipsRect(120, top, 4300, 255));
        return l;
    };
    // The box is 315 high against the label's 255, so it starts 30 higher and both have their
    // middle at top + 127.5.
    auto box = [this](const char* name, const char* text, double top) {
        auto* t = new QLineEdit(QString::fromUtf8(text), this);
        t->setObjectName(QString::fromLatin1(name));
        t->setGeometry(TwipsRect(4500, top - 30, 1035, 315));
        return t;
    };
    Label1 = label("Label1", "Širina okna v dokumentu HTML (piksli):", 150);
    Text1 = box("Text1", "300", 150);
    Label2 = label("Label2", "Višina okna v dokumentu HTML (piksli):", 555);
    Text2 = box("Text2", "300", 555);
    Label3 = label("Label3", "Faktor povečave objekta v dokumentu HTML:", 960);
    Text3 = box("Text3", "100%", 960);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsRect(120, 1380, 255, 255));
    Label4 = label("Label4", "Izvozi samo poligon", 1380);
    Label4->setGeometry(TwipsRect(450, 1380, 3000, 255));
    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    QString note;
    // Plain LF is enough here, as the note goes straight into the text control.
    for (const char* line : kNote) note += QString::fromUtf8(line) + QLatin1Char('\n');
    Text4->setPlainText(note);
    Text4->setReadOnly(true);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setGeometry(TwipsRect(120, 1800, 5415, 2175));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(1650, 4140, 1215, 375));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Prekliči"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(TwipsRect(2970, 4140, 1215, 375));
    setFixedSize(Twips(5670), TwipsY(4680));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // textEdited reports typing only, not setText, so the correction made in Text3_Change does not
    // call it again.
    connect(Text3, &QLineEdit::textEdited, this, [this] { Text3_Change(); });
    // Has to follow the creation of the controls: a widget made later would keep its own handling
    // of the copy key. The search is recursive and so also reaches inner widgets such as the
    // viewport of Text4.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    installEventFilter(this);
    if (ws_.letters.letterch == "c") ApplyPlainLettersToForm(this, kHtmlPlainLetters);
}

// The order is width, height, scale, legs only, and must follow the fields of HtmlValues.
exchange::HtmlValues Html::Values() const {
    return {S(Text1->text()), S(Text2->text()), S(Text3->text()), Check1->isChecked()};
}

void Html::Text3_Change() {
    const std::string now = S(Text3->text());
    const std::string fixed = exchange::ScaleTextAfterEdit(now);
    // Without a correction the text is left alone, which keeps the cursor and the undo history
    // that setText would reset.
    if (fixed == now) return;
    const int cursor = Text3->cursorPosition();
    Text3->setText(Q(fixed));
    // setText moves the cursor to the end, so it is put back, but at most before the last
    // character: in "100%" that is position 3, in front of the percent sign.
    Text3->setCursorPosition(std::min(cursor, static_cast<int>(Text3->text().size()) - 1));
}

void Html::Command1_Click() {
    // Read before anything else happens, so the export works on a copy and not on the controls.
    const exchange::HtmlValues values = Values();
    // The dialog goes first, so that the save dialog and the messages stand on their own.
    hide();
    exchange::ExportHtml(ws_, values);
    accept();
}

void Html::Command2_Click() {
    reject();
}

bool Html::eventFilter(QObject* watched, QEvent* event) {
    // The copy key is taken over for the whole dialog and ends here, so it copies from the note
    // even when the focus is in one of the input boxes. Other keys pass on.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (ws_.clipboard) ws_.clipboard->SetText(S(Text4->textCursor().selectedText()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vl
