/*
 * Edits the list of keywords and their colours straight in `ws_.graphics.notes`, with one table
 * row of live widgets per keyword. Typing, colour choices and the add and remove buttons change
 * the settings at once, and ShowRows brings the table back in line after the list itself changes.
 * Keywords are kept as typed while a field is being edited and trimmed when editing ends or the
 * window is confirmed. Handlers take row numbers from 1, with 0 meaning that the widget has no
 * row.
 */
#include "graphics/ui/opomb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/text/strings.h"
#include "state/colouring.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"

namespace vl {

namespace {
// These captions contain "č". The list differs from that of `obj`, where the name Label1 belongs
// to the "Uporabi za:" caption; here that caption is Label3.
const RestoreList kOpombRestore = {{"Label1", "Ključna beseda"}, {"Check1", "Točke"}, {"Check2", "Oznake točk"}};
const PlainLetterList kOpombPlainLetters = {"Label1", "Check1", "Check2"};

QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

Opomb::Opomb(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws) {
    setObjectName(QStringLiteral("opomb"));
    setWindowTitle(QStringLiteral("Votlinarji - Barva opomb"));
    setMinimumSize(Twips(6135), Twips(5085));
    resize(Twips(6135), Twips(5085));

    Label1 = new QLabel(QStringLiteral("Ključna beseda"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Barva"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    tabela = new QTableWidget(0, 2, this);
    tabela->setObjectName(QStringLiteral("tabela"));
    tabela->horizontalHeader()->hide();
    tabela->verticalHeader()->hide();
    tabela->setSelectionMode(QAbstractItemView::NoSelection);
    tabela->setShowGrid(false);
    tabela->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tabela->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    tabela->setColumnWidth(1, Twips(600));
    tabela->verticalHeader()->setDefaultSectionSize(Twips(500));

    // Takes the handler as a member pointer, so name, caption and slot of a button stand together
    // in one call.
    auto button = [this](const char* name, const char* caption, void (Opomb::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    Command5 = button("Command5", "Dodaj", &Opomb::Command5_Click);
    Command4 = button("Command4", "Odvzemi", &Opomb::Command4_Click);
    Command2 = button("Command2", "OK", &Opomb::Command2_Click);
    Command3 = button("Command3", "Zapri", &Opomb::Command3_Click);

    auto* side = new QVBoxLayout;
    components.Build(this, "Label3", side, &ws_.graphics.notes.components);
    Label3 = components.caption;
    Check1 = components.Check1;
    Check2 = components.Check2;
    Check3 = components.Check3;
    Check4 = components.Check4;
    side->addSpacing(Twips(300));
    for (QPushButton* b : {Command5, Command4, Command2, Command3}) side->addWidget(b);
    side->addStretch(1);
    auto* heads = new QHBoxLayout;
    heads->addWidget(Label1, 1);
    heads->addWidget(Label2);
    heads->addSpacing(Twips(120));
    auto* grid = new QGridLayout(this);
    grid->addLayout(heads, 0, 0);
    grid->addWidget(tabela, 1, 0);
    // The side column spans both grid rows, the headings and the table, so its buttons start level
    // with the headings.
    grid->addLayout(side, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);

    if (ws_.letters.plain()) ApplyLetters();
    // The note rows depend on the settings alone, so they can be shown already at construction,
    // without waiting for an activation.
    ShowRows();
    ShowComponents();
}

void Opomb::ApplyLetters() {
    if (ws_.letters.plain())
        ApplyPlainLettersToForm(this, kOpombPlainLetters);
    else
        RestoreFormTexts(this, kOpombRestore);
}

int Opomb::rowCount() const { return tabela->rowCount(); }

QLineEdit* Opomb::opom(int i) const { return qobject_cast<QLineEdit*>(tabela->cellWidget(i - 1, 0)); }

ColourButton* Opomb::barva(int i) const { return qobject_cast<ColourButton*>(tabela->cellWidget(i - 1, 1)); }

// Finds the current row of a cell widget by identity. The 0 for a widget not in the table fails
// the range checks in the handlers, so such a signal changes nothing.
int Opomb::RowOf(QWidget* w, int column) const {
    for (int r = 0; r < tabela->rowCount(); ++r)
        if (tabela->cellWidget(r, column) == w) return r + 1;
    return 0;
}

void Opomb::ShowComponents() { components.Show(ws_.graphics.notes.components); }

// Adds or removes rows at the end until the table matches the settings, then refreshes the
// contents. Existing fields and buttons are kept, with their connections.
void Opomb::ShowRows() {
    const auto& rows = ws_.graphics.notes.rows;
    const int n = static_cast<int>(rows.size());
    while (tabela->rowCount() > n) tabela->removeRow(tabela->rowCount() - 1);
    while (tabela->rowCount() < n) {
        const int r = tabela->rowCount();
        tabela->insertRow(r);
        auto* edit = new QLineEdit;
        // `textEdited` is emitted for the user's typing and not for setText, so the refill below
        // cannot write back into the settings. `editingFinished` comes on Enter or when the field
        // loses focus.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { opom_Change(RowOf(edit, 0)); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { opom_Validate(RowOf(edit, 0)); });
        tabela->setCellWidget(r, 0, edit);
        auto* button = new ColourButton;
        connect(button, &QPushButton::clicked, this, [this, button] { barva_Click(RowOf(button, 1)); });
        tabela->setCellWidget(r, 1, button);
    }
    for (int i = 1; i <= n; ++i) {
        const KeywordRow& row = rows[static_cast<std::size_t>(i - 1)];
        // setText moves the cursor to the end and clears the undo history, so a field that already
        // shows the keyword is left alone.
        if (opom(i)->text() != U(row.keyword)) opom(i)->setText(U(row.keyword));
        barva(i)->SetColour(row.colour, ws_.graphics.system);
    }
}

void Opomb::Form_Activate() {
    ShowRows();
    ShowComponents();
}

// The new row must be in the settings before ShowRows, which creates its widgets from the row
// count.
void Opomb::Command5_Click() {
    ws_.graphics.notes.rows.emplace_back();
    ShowRows();
    tabela->scrollToBottom();
}

// Removes the last keyword, whichever field was being edited. With an empty list nothing is
// removed.
void Opomb::Command4_Click() {
    auto& rows = ws_.graphics.notes.rows;
    if (!rows.empty()) rows.pop_back();
    ShowRows();
}

// Trims the stored keywords of all rows, so the result does not depend on which fields have
// finished editing, and shows the trimmed text before hiding.
void Opomb::Command2_Click() {
    for (KeywordRow& row : ws_.graphics.notes.rows) row.keyword = std::string(text::TrimBlanks(row.keyword));
    ShowRows();
    hide();
}

// Clears through Reset and redraws both the rows and the boxes, so the hidden window already
// agrees with the settings.
void Opomb::Command3_Click() {
    ws_.graphics.notes.Reset();
    ShowRows();
    ShowComponents();
    hide();
}

void Opomb::barva_Click(int i) {
    auto& rows = ws_.graphics.notes.rows;
    if (i < 1 || i > static_cast<int>(rows.size())) return;
    KeywordRow& row = rows[static_cast<std::size_t>(i - 1)];
    // The stored colour may be a theme reference; it is resolved to RGB because the chooser needs
    // a real colour to start from.
    const QColor preset = ToQColor(ResolveColour(row.colour, ws_.graphics.system));
    const QColor chosen = chooseColour ? chooseColour(this, preset) : preset;
    row.colour = FromQColor(chosen.isValid() ? chosen : preset);
    barva(i)->SetColour(row.colour, ws_.graphics.system);
}

// Stores the text untrimmed on every edit. Trimming here would make the setting differ from the
// field while a blank between two words is being typed.
void Opomb::opom_Change(int i) {
    auto& rows = ws_.graphics.notes.rows;
    if (i < 1 || i > static_cast<int>(rows.size())) return;
    rows[static_cast<std::size_t>(i - 1)].keyword = S(opom(i)->text());
}

// Trims both copies: " voda " becomes "voda" in the settings and in the field. The field is
// rewritten only if trimming changed it.
void Opomb::opom_Validate(int i) {
    auto& rows = ws_.graphics.notes.rows;
    if (i < 1 || i > static_cast<int>(rows.size())) return;
    std::string& k = rows[static_cast<std::size_t>(i - 1)].keyword;
    k = std::string(text::TrimBlanks(S(opom(i)->text())));
    if (opom(i)->text() != U(k)) opom(i)->setText(U(k));
}

void Opomb::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
    QWidget::changeEvent(event);
}

// Ignoring the event keeps the window object alive; closing has the same effect as hiding, and the
// settings already hold the edits.
void Opomb::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

} // namespace vl
