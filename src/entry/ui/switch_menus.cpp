/*
 * Builds the switch menu from definition tables and translates between its check marks and switch
 * values. A user's click reaches `List_Click` or `ToggleChanged`, which settles the marks first
 * and then passes a key and a value to `setToken`. In the other direction `Apply` sets the marks
 * from a state and `State` reads them back. Both handlers hang on `triggered`, which Qt does not
 * emit for `setChecked`, so showing a row's switches never writes tokens back. The owner may set
 * `setToken` and `onReset` after construction, since they are tested at each call.
 */
#include "entry/ui/switch_menus.h"

#include <QMenu>
#include <QMenuBar>

#include "entry/switch_tokens.h"
#include "platform/qt/qt_platform.h"

namespace vl {

using namespace entry;

namespace {
QAction* AddItem(QMenu* menu, const std::string& caption, const QString& name) {
    QAction* a = menu->addAction(Q(caption));
    a->setObjectName(name);
    return a;
}
} // namespace

SwitchMenus::SwitchMenus(QMenuBar* bar, const QString& resetName, const QString& radialName, QObject* parent)
    : QObject(parent) {
    mnus = bar->addMenu(QStringLiteral("Stikala"));
    mnus->setObjectName(QStringLiteral("mnus"));

    // Adds one submenu of mutually exclusive items. The order of the `addList` and `addToggle`
    // calls below is the order in the menu, while the enum value decides the slot where the
    // actions are kept.
    auto addList = [&](QMenu* parentMenu, SwitchList l, const QString& caption) {
        const SwitchListDef& def = ListDef(l);
        QMenu* sub = parentMenu->addMenu(caption);
        auto& items = stLists[static_cast<std::size_t>(l)];
        for (std::size_t i = 0; i < def.captions.size(); ++i) {
            QAction* a = nullptr;
            // Entry 1 of every list is a separator, yet it is stored like the others. Action i
            // therefore stays in step with caption i and value i, and the loops elsewhere have to
            // skip index 1.
            if (i == 1) {
                a = sub->addSeparator();
            } else {
                a = AddItem(sub, def.captions[i], Q(def.name) + QStringLiteral("(%1)").arg(i));
                a->setCheckable(true);
                connect(a, &QAction::triggered, this, [this, l, i] { List_Click(l, static_cast<int>(i)); });
            }
            items.push_back(a);
        }
        return sub;
    };
    auto addToggle = [&](QMenu* menu, SwitchToggle t) {
        const SwitchToggleDef& def = ToggleDef(t);
        QAction* a = AddItem(menu, def.caption, Q(def.name));
        a->setCheckable(true);
        // A hidden toggle still gets its action and slot, so `Apply` and `State` treat it like the
        // visible ones.
        a->setVisible(!def.hidden);
        connect(a, &QAction::triggered, this, [this, t] { ToggleChanged(t); });
        stToggles[static_cast<std::size_t>(t)] = a;
    };

    addToggle(mnus, kStNevidna);
    stradialna = AddItem(mnus, "Radialna vizura", radialName);
    // Created hidden and not checkable, and it belongs to no list or toggle slot, so `Apply` and
    // `State` leave it alone.
    stradialna->setVisible(false);

    QMenu* mnuv = mnus->addMenu(QStringLiteral("Linija vizure"));
    addList(mnuv, kStVizBarva, QStringLiteral("Barva"));
    addList(mnuv, kStLinija, QStringLiteral("Tip linije"));
    addToggle(mnuv, kStVizVedno);

    QMenu* stt1 = mnus->addMenu(QStringLiteral("Tocka 1"));
    addList(stt1, kStBarvaT1, QStringLiteral("Barva"));
    addList(stt1, kStSt1, QStringLiteral("Velikost"));
    addToggle(stt1, kStT1Vedno);

    QMenu* stt2 = mnus->addMenu(QStringLiteral("Tocka 2"));
    addList(stt2, kStBarvaT2, QStringLiteral("Barva"));
    addList(stt2, kStSt2, QStringLiteral("Velikost"));
    addToggle(stt2, kStT2Vedno);

    QMenu* sto1 = mnus->addMenu(QStringLiteral("Oznaka tocke 1"));
    addList(sto1, kStBarvaO1, QStringLiteral("Barva"));
    addList(sto1, kStVelikostO1, QStringLiteral("Velikost pisave"));
    QMenu* stp1 = sto1->addMenu(QStringLiteral("Pripisi"));
    addToggle(stp1, kStOp1);
    addToggle(stp1, kStOp1b);
    addToggle(sto1, kStO1Vedno);

    QMenu* sto2 = mnus->addMenu(QStringLiteral("Oznaka tocke 2"));
    addList(sto2, kStBarvaO2, QStringLiteral("Barva"));
    addList(sto2, kStVelikostO2, QStringLiteral("Velikost pisave"));
    QMenu* stp2 = sto2->addMenu(QStringLiteral("Pripisi"));
    addToggle(stp2, kStOp2);
    addToggle(stp2, kStOp2b);
    addToggle(sto2, kStO2Vedno);

    QMenu* stp = mnus->addMenu(QStringLiteral("Prostor"));
    addList(stp, kStBarvaPro, QStringLiteral("Barva"));
    addList(stp, kStStene, QStringLiteral("Stene gor/dol"));
    addList(stp, kStPrerez, QStringLiteral("Precni prerez"));

    addList(mnus, kStPreklop, QStringLiteral("Preklop iztegnjenega profila"));
    mnus->addSeparator()->setObjectName(QStringLiteral("crta821"));
    reset = AddItem(mnus, "Reset stikal", resetName);
    connect(reset, &QAction::triggered, this, [this] {
        if (onReset) onReset();
    });

    // Has to come after all the items are built: `Apply` uses every toggle slot without a null
    // test, so a toggle added to the enum also needs its `addToggle` call above.
    Apply(InitialSwitchMenuState());
}

void SwitchMenus::Apply(const SwitchMenuState& state) {
    // A state list shorter than the menu's leaves the marks of the remaining items as they were.
    for (int l = 0; l < kSwitchListCount; ++l)
        for (std::size_t i = 0; i < stLists[l].size(); ++i)
            if (i != 1 && i < state.lists[l].size()) stLists[l][i]->setChecked(state.lists[l][i]);
    for (int t = 0; t < kSwitchToggleCount; ++t) stToggles[t]->setChecked(state.toggles[t]);
}

SwitchMenuState SwitchMenus::State() const {
    SwitchMenuState s;
    for (int l = 0; l < kSwitchListCount; ++l) {
        // The separator's place is kept as false, so the indexes in the state match those in the
        // menu.
        s.lists[l].assign(stLists[l].size(), false);
        for (std::size_t i = 0; i < stLists[l].size(); ++i)
            if (i != 1) s.lists[l][i] = stLists[l][i]->isChecked();
    }
    for (int t = 0; t < kSwitchToggleCount; ++t) s.toggles[t] = stToggles[t]->isChecked();
    return s;
}

void SwitchMenus::List_Click(SwitchList list, int index) {
    auto& items = stLists[static_cast<std::size_t>(list)];
    if (index < 0 || index >= static_cast<int>(items.size()) || index == 1) return;
    // Qt has already inverted the clicked item's mark, so clicking the chosen item again would
    // leave the list with none. Clearing all the marks and then setting this one keeps exactly
    // one; the value is sent again even when the choice did not change.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != 1) items[i]->setChecked(false);
    items[static_cast<std::size_t>(index)]->setChecked(true);
    const SwitchListDef& def = ListDef(list);
    if (setToken) setToken(def.key, def.values[static_cast<std::size_t>(index)]);
}

void SwitchMenus::Toggle_Click(SwitchToggle toggle) {
    QAction* a = stToggles[static_cast<std::size_t>(toggle)];
    // `setChecked` does not emit `triggered`, so the handler is called by hand, and the token is
    // set once.
    a->setChecked(!a->isChecked());
    ToggleChanged(toggle);
}

void SwitchMenus::ToggleChanged(SwitchToggle toggle) {
    QAction* a = stToggles[static_cast<std::size_t>(toggle)];
    const SwitchToggleDef& def = ToggleDef(toggle);
    // A single toggle sends 1 when checked and 255 when not. The pairs below share one value
    // worked out from both marks, so a click on either item has to read the other as well; the key
    // sent is that of the item clicked.
    int value = a->isChecked() ? 1 : 255;
    if (toggle == kStOp1 || toggle == kStOp1b)
        value = PairValue(stToggles[kStOp1]->isChecked(), stToggles[kStOp1b]->isChecked());
    else if (toggle == kStOp2 || toggle == kStOp2b)
        value = PairValue(stToggles[kStOp2]->isChecked(), stToggles[kStOp2b]->isChecked());
    if (setToken) setToken(def.key, value);
}

} // namespace vl
