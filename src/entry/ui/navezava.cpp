/*
 * Runs a modeless dialog that links a station of one loaded object to the object being edited in a
 * calling window. Activation fills the object list when a refill is due, choosing an object fills
 * the station list, and "OK" turns the two choices into a link string for the caller's
 * `writeLink`. The caller has to set `Tag`, `editedId` and `writeLink` before the first
 * activation, because an unknown tag uses up the refill and leaves both lists empty. List items
 * carry numbers in their user data, which are looked up in the store again at each use.
 */
#include "entry/ui/navezava.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "core/model/survey.h"
#include "core/text/letters.h"
#include "core/workspace.h"
#include "entry/link_stations.h"
#include "platform/qt/qt_platform.h"

namespace vl {

Navezava::Navezava(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("navezava"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Votlinarji - Navezava"));
    objekti = new QListWidget(this);
    objekti->setObjectName(QStringLiteral("objekti"));
    tocke = new QListWidget(this);
    tocke->setObjectName(QStringLiteral("tocke"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Prekliči"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // The station list follows the chosen object however it was chosen, by the mouse or by the
    // arrow keys: "OK" reads the station from the chosen object, so the two lists must agree.
    connect(objekti, &QListWidget::currentRowChanged, this, [this] { objekti_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    resize(Twips(4500), TwipsY(4005));
    Form_Load();
}

void Navezava::Form_Load() {
    // Marks the lists as not yet filled, so the first activation fills them even when no reload
    // was requested.
    Command1Tag = "+";
    if (ws_.letters.plain()) {
        setWindowTitle(Q(text::StripDiacritics(S(windowTitle()))));
        Command2->setText(Q(text::StripDiacritics(S(Command2->text()))));
    }
    // Places the controls now, without waiting for a resize event.
    Form_Resize();
}

void Navezava::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Navezava::Form_Activate() {
    // Slot 3 is this dialog's reload request. A shorter array is padded with '-', meaning no
    // request, before the slot is read.
    if (ws_.toolReload.size() < 4) ws_.toolReload.resize(4, '-');
    if (ws_.toolReload[3] != '+' && Command1Tag != "+") return;
    Command1Tag.clear();
    // The request is used up here. Later activations return early and keep the user's choice in
    // both lists until a new '+' arrives.
    ws_.toolReload[3] = '-';
    objekti->clear();
    tocke->clear();
    if (Tag != "vnos" && Tag != "vnostock") return;
    const std::string edited = editedId ? editedId() : std::string();
    for (const auto& e : entry::LinkObjectList(ws_.store, edited)) {
        auto* item = new QListWidgetItem(Q(e.text), objekti);
        item->setData(Qt::UserRole, e.data);
    }
    if (objekti->count() > 0) objekti->setCurrentRow(0); // fills the station list
}

void Navezava::objekti_Click() {
    QListWidgetItem* sel = objekti->currentItem();
    if (!sel) return;
    tocke->clear();
    const int o = sel->data(Qt::UserRole).toInt();
    // Object numbers run from 1 to the object count. The store may have changed since the list was
    // filled, so a number outside that range leaves the station list empty.
    if (o < 1 || o > ws_.store.objectcount()) return;
    for (const auto& e : entry::LinkStationList(ws_.store.object(o))) {
        auto* item = new QListWidgetItem(Q(e.text), tocke);
        item->setData(Qt::UserRole, e.data);
    }
}

void Navezava::Command1_Click() {
    QListWidgetItem* obj = objekti->currentItem();
    QListWidgetItem* st = tocke->currentItem();
    if (!obj || !st || st->text().isEmpty()) return;
    const int o = obj->data(Qt::UserRole).toInt();
    if (o < 1 || o > ws_.store.objectcount()) return;
    const SurveyObject& object = ws_.store.object(o);
    const std::string station = entry::LinkStationName(object, st->data(Qt::UserRole).toInt());
    const std::string link = BuildLinkString(object.objectid, station);
    // The two callers end differently: for "vnos" the dialog is only hidden and keeps its lists,
    // while for "vnostock" closing also deletes it, because of WA_DeleteOnClose.
    if (Tag == "vnos") {
        if (writeLink) writeLink(link);
        hide();
    } else if (Tag == "vnostock") {
        if (writeLink) writeLink(link);
        close();
    }
}

void Navezava::Command2_Click() {
    Tag.clear();
    close();
}

void Navezava::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Navezava::Form_Resize() {
    if (!objekti) return;
    const double w = PixelsToTwips(width()), h = PixelsToTwips(height());
    if (w < 4500 || h < 4005) resize(Twips(std::max(w, 4500.0)), TwipsY(std::max(h, 4005.0)));
    // The controls are laid out for the size just set: the resize event that follows may never come
    // when the minimum size in whole pixels reads back a fraction of a twip short of the minimum.
    const double dw = std::max(w - 4500, 0.0), dh = std::max(h - 4005, 0.0);
    // Extra width is shared equally by the two lists, and extra height goes to both. At 5500 twips
    // wide, dw is 1000: the first list is 2705 wide, and the second starts at 3020 and is 2225
    // wide, keeping the right margin of 255.
    PlaceTwips(objekti, 120, 120, 2205 + dw / 2, 2460 + dh);
    PlaceTwips(tocke, 2520 + dw / 2, 120, 1725 + dw / 2, 2460 + dh);
    PlaceTwips(Command1, 1080 + dw / 2, 2880 + dh, 1000, 500);
    PlaceTwips(Command2, 2280 + dw / 2, 2880 + dh, 1000, 500);
}

} // namespace vl
