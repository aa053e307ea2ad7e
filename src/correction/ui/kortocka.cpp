#include "correction/ui/kortocka.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_window.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "tools/point_tools.h"

namespace vl {

Kortocka::Kortocka(Workspace& ws, std::function<bool(const std::string&)> showWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), ws_(ws), showWindow_(std::move(showWindow)) {
    setObjectName(QStringLiteral("kortocka"));
    setWindowTitle(QStringLiteral("Korekcija - izbor"));
    setAttribute(Qt::WA_DeleteOnClose);
    const std::string& shown = ws_.mail.korekcija.pickerCaption;
    label = new QLabel(Q(shown.empty() ? std::string("Prva točka:") : shown), this);
    label->setObjectName(QStringLiteral("label"));
    objekti1 = new QListWidget(this);
    objekti1->setObjectName(QStringLiteral("objekti1"));
    tocke1 = new QListWidget(this);
    tocke1->setObjectName(QStringLiteral("tocke1"));
    tocke1->setUniformItemSizes(true);
    auto caption = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight);
        return l;
    };
    auto value = [&](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(true);
        return b;
    };
    Label8 = caption("Label8", "X");
    Label6 = caption("Label6", "Y");
    Label7 = caption("Label7", "Z");
    cx = value("cx"), cy = value("cy"), cz = value("cz");
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* l14 = new QLabel(QStringLiteral("Prikazuj relativne koordinate"), this);
    l14->setObjectName(QStringLiteral("Label14"));
    l14->setWordWrap(true);
    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(objekti1, &QListWidget::currentRowChanged, this, [this] { objekti1_Click(); });
    connect(tocke1, &QListWidget::currentRowChanged, this, [this] { tocke1_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { tocke1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setMinimumSize(Twips(4290), TwipsY(5580) - 30);
    resize(Twips(4290), TwipsY(5580) - 30);
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, {"label"});
    // Loading asks for a list reload at the first activation.
    if (ws_.toolReload.size() >= 3) ws_.toolReload[2] = '+';
}

void Kortocka::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double dx = std::max(0.0, (PixelsToTwips(width()) - 4290) / 2);
    const double dy = std::max(0.0, PixelsToTwips(height()) + 375 - 5580);
    PlaceTwips(label, 240, 120, 3000, 300);
    PlaceTwips(objekti1, 240, 435, 2325 + dx, 2205 + dy);
    PlaceTwips(tocke1, 2760 + dx, 435, 1170 + dx, 2205 + dy);
    QLabel* captions[3] = {Label8, Label6, Label7};
    QLineEdit* boxes[3] = {cx, cy, cz};
    for (int i = 0; i < 3; ++i) {
        PlaceTwips(captions[i], dx, 2895 + 420 * i + dy, 855, 225);
        PlaceTwips(boxes[i], 960 + dx, 2850 + 420 * i + dy, 1600, 300);
    }
    PlaceTwips(Check1, 2760 + dx, 2880 + dy, 255, 255);
    PlaceTwips(findChild<QLabel*>(QStringLiteral("Label14")), 3100 + dx, 2880 + dy, 1095, 855);
    PlaceTwips(Command2, 960 + dx, 4440 + dy, 1000, 500);
    PlaceTwips(Command1, 2280 + dx, 4440 + dy, 1000, 500);
}

void Kortocka::Form_Activate() {
    FollowOffers(ws_.toolReload.size() >= 3 && ws_.toolReload[2] == '+');
}

// The lists follow what the role offers. Loading, the reload flag (the data changed) and another role
// reload them as a new question, the first entry selected. Otherwise, when what the role offers has
// changed since (a check box, the current object, a name), only the object list is built again.
void Kortocka::FollowOffers(bool reload) {
    label->setText(Q(ws_.mail.korekcija.pickerCaption));
    if (reload || firstShow_ || ws_.mail.korekcija.pickerRole != listedRole_)
        Reload();
    else if (!ListsWhatTheRoleOffers())
        Relist();
}

bool Kortocka::ListsWhatTheRoleOffers() const {
    const std::vector<ObjectItem> offered = PickerObjects(ws_, listedRole_);
    if (static_cast<int>(offered.size()) != objekti1->count()) return false;
    for (int r = 0; r < objekti1->count(); ++r) {
        const QListWidgetItem* row = objekti1->item(r);
        const ObjectItem& item = offered[static_cast<std::size_t>(r)];
        if (row->data(Qt::UserRole).toInt() != item.object || row->text() != Q(item.text)) return false;
    }
    return true;
}

void Kortocka::Reload() {
    firstShow_ = false;
    listedRole_ = ws_.mail.korekcija.pickerRole;
    if (ws_.toolReload.size() >= 3) ws_.toolReload[2] = '-';
    reloadmark_ = 2;
    objekti1->blockSignals(true);
    objekti1->clear();
    Label8->setText(Q(ws_.settings.kox));
    Label6->setText(Q(ws_.settings.koy));
    Label7->setText(Q(ws_.settings.koz));
    offsets_ = ComputePlacementOffsets(ws_);
    ListOffers(0);
    objekti1->blockSignals(false);
    if (objekti1->count() > 0) {
        objekti1->setCurrentRow(0);
        objekti1_Click();
    } else {
        tocke1->clear();
    }
}

// Fills the (cleared) object list with what the listed role offers; the row of object `k`, -1 when it
// is not offered.
int Kortocka::ListOffers(int k) {
    int at = -1;
    for (const ObjectItem& item : PickerObjects(ws_, listedRole_)) {
        auto* row = new QListWidgetItem(Q(item.text), objekti1);
        row->setData(Qt::UserRole, item.object);
        if (item.object == k) at = objekti1->count() - 1;
    }
    return at;
}

// The object list again under the same role. The selected object, while still offered, stays selected
// with its stations; one the role no longer offers leaves nothing selected, so that no station of it,
// nor one the user did not choose, can be handed back.
void Kortocka::Relist() {
    QListWidgetItem* selected = objekti1->currentItem();
    const int k = selected ? selected->data(Qt::UserRole).toInt() : 0;
    objekti1->blockSignals(true);
    objekti1->clear();
    const int keep = ListOffers(k);
    if (keep >= 0)
        objekti1->setCurrentRow(keep);
    else // none; set through the view, which otherwise makes its first row current when it gets the focus
        objekti1->setCurrentIndex(QModelIndex());
    objekti1->blockSignals(false);
    if (keep >= 0) {
        objekti1_Click();
        return;
    }
    tocke1->blockSignals(true);
    tocke1->clear();
    tocke1->blockSignals(false);
    listedObject_ = 0;
    for (QLineEdit* box : {cx, cy, cz}) box->clear();
    tocke1_Click();
}

void Kortocka::objekti1_Click() {
    QListWidgetItem* current = objekti1->currentItem();
    if (current) {
        const int k = current->data(Qt::UserRole).toInt();
        if (reloadmark_ == 2 || k != listedObject_) {
            reloadmark_ = 1;
            tocke1->blockSignals(true);
            tocke1->clear();
            const std::vector<StationItem> stations = BuildStationList(ws_.store.object(k));
            // Filled once from the sorted vector.
            for (const StationItem& s : stations) {
                auto* row = new QListWidgetItem(Q(s.text));
                row->setData(Qt::UserRole, s.end);
                tocke1->addItem(row);
            }
            listedObject_ = k;
            if (tocke1->count() > 0) tocke1->setCurrentRow(0);
            tocke1->blockSignals(false);
        }
    }
    tocke1_Click();
}

void Kortocka::tocke1_Click() {
    QListWidgetItem* o = objekti1->currentItem();
    QListWidgetItem* s = tocke1->currentItem();
    objekti1->setToolTip(o ? o->text() : QString());
    tocke1->setToolTip(s ? s->text() : QString());
    HandBackSelection();
    if (!o || !s || s->text().isEmpty()) return;
    const int k = o->data(Qt::UserRole).toInt();
    const int w = s->data(Qt::UserRole).toInt();
    const auto i = static_cast<std::size_t>(k);
    const bool relative = Check1->isChecked();
    const ToolPoint p = StationPoint(ws_.store.object(k), w, relative || i >= offsets_.x.size() ? 0 : offsets_.x[i],
                                     relative || i >= offsets_.y.size() ? 0 : offsets_.y[i],
                                     relative || i >= offsets_.z.size() ? 0 : offsets_.z[i]);
    const int d = ws_.settings.decimals;
    cx->setText(Q(text::PlainRoundedNumber(p.east, d)));
    cy->setText(Q(text::PlainRoundedNumber(p.north, d)));
    cz->setText(Q(text::PlainRoundedNumber(p.height, d)));
}

// The correction window reads the pick at each of its activations while "kt+" stands.
void Kortocka::HandBackSelection() {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    QListWidgetItem* o = objekti1->currentItem();
    QListWidgetItem* s = tocke1->currentItem();
    kor.pickerRow = s != nullptr;
    kor.pickerObject = o ? o->data(Qt::UserRole).toInt() : 0;
    kor.pickerEnd = s ? s->data(Qt::UserRole).toInt() : 0;
}

// The pick the lists show: the selected object and station end, 0 for none.
std::pair<int, int> Kortocka::Pick() const {
    const QListWidgetItem* o = objekti1->currentItem();
    const QListWidgetItem* s = tocke1->currentItem();
    return {o ? o->data(Qt::UserRole).toInt() : 0, s ? s->data(Qt::UserRole).toInt() : 0};
}

void Kortocka::Command2_Click() {
    // A list that no longer holds what the role offers is brought up to date first. A pick that this
    // changes is not handed back: the picker stays, showing what the user can pick now.
    const std::pair<int, int> before = Pick();
    FollowOffers(false);
    if (Pick() != before) return;
    // With objects listed but no station selected there is nothing to hand back, and no answer is
    // left standing for the correction window's next activation.
    if (objekti1->count() > 0 && !tocke1->currentItem()) return;
    HandBackSelection();
    ws_.mail.korekcija.kortocka = objekti1->count() == 0 ? "kt-" : "kt+";
    if (showWindow_) showWindow_("korekcija");
}

void Kortocka::Command1_Click() {
    ws_.mail.korekcija.kortocka = "kt-";
    if (showWindow_) showWindow_("korekcija");
}

void Kortocka::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

} // namespace vl
