/*
 * Edits the colours of the loaded objects in a table whose cells are live widgets over
 * `ws_.graphics.objects`. Clicks, drags and the colour chooser change those settings first and
 * then the affected widgets, so the settings stay the source from which the table can be redrawn.
 * Activation brings the rows in line with the object store and redraws them; deactivation and
 * hiding pass the colours back to the store. Row numbers run from 1 in the methods, while table
 * and vector indexes run from 0.
 */
#include "graphics/ui/obj.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "state/colouring.h"
#include "platform/qt/plain_letters.h"

namespace vl {

namespace {
const char* const kRowMime = "application/x-votlinarji-colour-row";
// Object names with the caption to restore. The two boxes listed are the ones whose captions
// contain "č"; "Vizure" and "Prostori" read the same in both letter modes.
const RestoreList kObjRestore = {{"Check1", "Točke"}, {"Check2", "Oznake točk"}};
const PlainLetterList kObjPlainLetters = {"Check1", "Check2"};

QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

// Leaves the table without rows: they appear in Form_Activate, once the settings have been
// synchronised with the store.
Obj::Obj(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws) {
    setObjectName(QStringLiteral("obj"));
    setWindowTitle(QStringLiteral("Votlinarji - Barva objektov"));
    setMinimumSize(Twips(6135), Twips(4260));
    resize(Twips(6135), Twips(4260));

    tabela = new QTableWidget(0, 3, this);
    tabela->setObjectName(QStringLiteral("tabela"));
    tabela->horizontalHeader()->hide();
    tabela->verticalHeader()->hide();
    tabela->setSelectionMode(QAbstractItemView::NoSelection);
    tabela->setFocusPolicy(Qt::NoFocus);
    tabela->setShowGrid(false);
    tabela->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    tabela->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tabela->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    tabela->setColumnWidth(0, Twips(420));
    tabela->setColumnWidth(2, Twips(600));
    tabela->verticalHeader()->setDefaultSectionSize(Twips(500));

    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Zapri"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command2, &QPushButton::clicked, this, &Obj::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Obj::Command3_Click);

    auto* side = new QVBoxLayout;
    components.Build(this, "Label1", side, &ws_.graphics.objects.components);
    Label1 = components.caption;
    Check1 = components.Check1;
    Check2 = components.Check2;
    Check3 = components.Check3;
    Check4 = components.Check4;
    side->addSpacing(Twips(300));
    side->addWidget(Command2);
    side->addWidget(Command3);
    side->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(tabela, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->setColumnStretch(0, 1);

    // The captions above were created with diacritics, so a pass is needed at construction just
    // for the plain mode.
    if (ws_.letters.plain()) ApplyLetters();
}

void Obj::ApplyLetters() {
    if (ws_.letters.plain())
        ApplyPlainLettersToForm(this, kObjPlainLetters);
    else
        RestoreFormTexts(this, kObjRestore);
}

int Obj::rowCount() const { return tabela->rowCount(); }

// The box sits inside a holder widget that gives it a left margin, hence the search among the
// holder's children. A row the table does not have gives null.
QCheckBox* Obj::Check(int i) const {
    QWidget* w = tabela->cellWidget(i - 1, 0);
    return w ? w->findChild<QCheckBox*>() : nullptr;
}

QLineEdit* Obj::objekt(int i) const { return qobject_cast<QLineEdit*>(tabela->cellWidget(i - 1, 1)); }

ColourButton* Obj::barva(int i) const { return qobject_cast<ColourButton*>(tabela->cellWidget(i - 1, 2)); }

void Obj::ShowComponents() { components.Show(ws_.graphics.objects.components); }

// Fits the number of table rows to the settings by removing or adding at the end, then refills
// them all from the settings. Widgets of surviving rows are reused, so their signal connections
// and event filter are made once, on insertion. Going from 5 rows to 3 drops rows 5 and 4; going
// back to 4 creates one new set. Row i shows `ws_.store.object(i)`, so settings rows and store
// objects must be in the same order.
void Obj::ShowRows() {
    ObjectColouring& oc = ws_.graphics.objects;
    const int n = static_cast<int>(oc.rows.size());
    while (tabela->rowCount() > n) tabela->removeRow(tabela->rowCount() - 1);
    while (tabela->rowCount() < n) {
        const int r = tabela->rowCount();
        tabela->insertRow(r);
        auto* holder = new QWidget;
        auto* lay = new QVBoxLayout(holder);
        lay->setContentsMargins(Twips(60), 0, 0, 0);
        auto* check = new QCheckBox(holder);
        lay->addWidget(check);
        // `clicked` comes from the user, not from setChecked, so the refill below does not call
        // Check_Click. The row is looked up through the holder at the time of the click instead of
        // being fixed when the row is made.
        connect(check, &QCheckBox::clicked, this, [this, holder] {
            for (int i = 1; i <= rowCount(); ++i)
                if (tabela->cellWidget(i - 1, 0) == holder) Check_Click(i);
        });
        tabela->setCellWidget(r, 0, holder);
        auto* name = new QLineEdit;
        name->setReadOnly(true);
        tabela->setCellWidget(r, 1, name);
        auto* button = new ColourButton;
        button->setAcceptDrops(true);
        // The button's presses, drags and drops are handled in eventFilter; its `clicked` signal
        // is not connected.
        button->installEventFilter(this);
        tabela->setCellWidget(r, 2, button);
    }
    for (int i = 1; i <= n; ++i) {
        const ObjectColourRow& row = oc.rows[static_cast<std::size_t>(i - 1)];
        const SurveyObject& o = ws_.store.object(i);
        Check(i)->setChecked(row.checked);
        // An object that is not drawn keeps its stored check state but cannot be switched by the
        // user.
        Check(i)->setEnabled(o.drawobject);
        objekt(i)->setText(U(o.objectname));
        barva(i)->SetColour(row.colour, ws_.graphics.system);
    }
}

// A press left over from before the window lost activation is dropped. The synchronisation must
// come before ShowRows, which pairs rows and objects by position.
void Obj::Form_Activate() {
    pressedRow_ = 0;
    SyncObjectColourRows(ws_.graphics.objects, ws_.store);
    ShowRows();
    ShowComponents();
}

void Obj::Form_Deactivate() { StoreObjectColours(ws_.graphics.objects, ws_.store); }

// A result equal to the preset counts as no choice. For a row at kSysButtonFace that changes
// nothing; a row already holding red keeps its red but still becomes checked. A new colour is
// stored as RGB and also checks the row, so picking a colour switches it on in one step.
void Obj::ChooseObjectColor(int i) {
    ObjectColouring& oc = ws_.graphics.objects;
    if (i < 1 || i > static_cast<int>(oc.rows.size())) return;
    ObjectColourRow& row = oc.rows[static_cast<std::size_t>(i - 1)];
    const QColor preset = ToQColor(ResolveColour(row.colour, ws_.graphics.system));
    const QColor chosen = chooseColour ? chooseColour(this, preset) : preset;
    // The dialog hands back the preset on Cancel. The row then keeps its colour as it is stored: the
    // button-face value of a row without a colour must not turn into the RGB it shows as (it would be
    // saved with the object and drawn, nearly white). Such a row stays exactly as it was.
    const bool chose = chosen.isValid() && chosen != preset;
    if (!chose && row.colour == kSysButtonFace) return;
    if (chose) row.colour = FromQColor(chosen);
    row.checked = true;
    // The table can have fewer rows than the settings until ShowRows has run, so the widgets are
    // touched only where they exist.
    if (i <= rowCount()) {
        barva(i)->SetColour(row.colour, ws_.graphics.system);
        Check(i)->setChecked(true);
    }
}

// Swaps the colours alone; the check marks stay with their rows. With row 1 red and row 3 blue,
// dropping button 1 on row 3 leaves row 1 blue and row 3 red. A button dropped on itself is taken
// as a click and opens the chooser. The range check also turns away the 0 that toInt gives for
// data that is not a number.
void Obj::barva_DragDrop(int j, int from) {
    ObjectColouring& oc = ws_.graphics.objects;
    const int n = static_cast<int>(oc.rows.size());
    if (j < 1 || j > n || from < 1 || from > n) return;
    if (j == from) {
        ChooseObjectColor(j);
        return;
    }
    std::swap(oc.rows[static_cast<std::size_t>(j - 1)].colour, oc.rows[static_cast<std::size_t>(from - 1)].colour);
    barva(j)->SetColour(oc.rows[static_cast<std::size_t>(j - 1)].colour, ws_.graphics.system);
    barva(from)->SetColour(oc.rows[static_cast<std::size_t>(from - 1)].colour, ws_.graphics.system);
}

void Obj::Check_Click(int i) {
    ObjectColouring& oc = ws_.graphics.objects;
    if (i < 1 || i > static_cast<int>(oc.rows.size())) return;
    oc.rows[static_cast<std::size_t>(i - 1)].checked = Check(i)->isChecked();
}

// Nothing needs saving here: edits are already in the settings, and hideEvent passes them to the
// store.
void Obj::Command2_Click() { hide(); }

// The reset comes before hide(), so the deactivation run by hideEvent stores the reset state and
// not the earlier colours.
void Obj::Command3_Click() {
    ws_.graphics.objects.Reset();
    ShowRows();
    ShowComponents();
    hide();
}

// Gives 0 for an object that is no row's colour button, which eventFilter uses to pass the event
// on.
int Obj::RowOfButton(QObject* button) const {
    for (int i = 1; i <= rowCount(); ++i)
        if (barva(i) == button) return i;
    return 0;
}

// Tells a click from a drag on the colour buttons. The left press is consumed and remembered; a
// release then opens the chooser, while a move of at least the start-drag distance begins a drag.
// With a distance of 10, a move by 6 and 5 pixels (6 + 5 = 11) is a drag, one by 4 and 3 is still
// a click.
bool Obj::eventFilter(QObject* watched, QEvent* event) {
    const int row = RowOfButton(watched);
    if (row == 0) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton) break;
        pressedRow_ = row;
        pressPos_ = m->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (pressedRow_ == 0 ||
            (m->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
            break;
        const int from = pressedRow_;
        // Cleared before exec(), which runs its own event loop until the drop, so a release during
        // or after the drag cannot open the chooser as well.
        pressedRow_ = 0;
        auto* drag = new QDrag(watched);
        auto* mime = new QMimeData;
        // The drag carries the source row's number as decimal text; the Drop case reads it back
        // and takes the target row from the button that received the event.
        mime->setData(QString::fromLatin1(kRowMime), QByteArray::number(from));
        drag->setMimeData(mime);
        drag->setPixmap(barva(from)->grab());
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (pressedRow_ == 0) break;
        const int r = pressedRow_;
        pressedRow_ = 0;
        // Runs after `pressedRow_` is cleared, because the chooser may be modal and deliver
        // further events before it returns.
        ChooseObjectColor(r);
        return true;
    }
    case QEvent::DragEnter: {
        auto* d = static_cast<QDragEnterEvent*>(event);
        if (d->mimeData()->hasFormat(QString::fromLatin1(kRowMime))) d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(event);
        const int from = d->mimeData()->data(QString::fromLatin1(kRowMime)).toInt();
        d->acceptProposedAction();
        barva_DragDrop(row, from);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Obj::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
    QWidget::changeEvent(event);
}

// Hiding hands the activation to another window, which runs the deactivation; it is run here too,
// since a hidden window need not have been the active one.
void Obj::hideEvent(QHideEvent* event) {
    Form_Deactivate();
    QWidget::hideEvent(event);
}

// The close is refused and turned into a hide, so the window object and its widgets remain for the
// next showing, and hideEvent still stores the colours.
void Obj::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

} // namespace vl
