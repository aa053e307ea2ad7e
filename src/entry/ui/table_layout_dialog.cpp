/*
 * Lets the user set captions, column positions and visible groups of an entry table, for either of
 * two table kinds. Positions are kept in `draft_` as the radio buttons are clicked, while captions
 * and group marks stay in their controls until `Draft` collects them. "OK" stores the result, sets
 * `confirmed`, marks both tables for a new layout and brings up the entry window. `Requested` then
 * yields the layout to apply, and `EndRequest` clears the mark and disposes of the dialog. Control
 * and draft arrays are indexed from 1, with slot 0 unused.
 */
#include "entry/ui/table_layout_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/workspace.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/settings_store.h"

namespace vl {

using namespace entry;

namespace {
// Designed geometry in twips; the coordinate dialog is the same with its own numbers.
struct DialogGeometry {
    // The two constants below fill these members by position, so a member added or moved here
    // needs the same change in both.
    double width, height, headerTop, rowTop, frameTop, frameWidth, groupBarLeft, checkLeft, buttonTop,
        okLeft, resetLeft;
};
constexpr DialogGeometry kShotGeometry{8055, 8595, 150, 480, 360, 5520, 7440, 7530, 7800, 2760, 4200};
constexpr DialogGeometry kCoordGeometry{6990, 7320, 120, 450, 330, 4430, 6360, 6450, 6450, 2520, 3960};

QString Css(unsigned rgb) {
    // Pads to six hex digits, since a style sheet needs the leading zeros: 0xff gives "#0000ff".
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}
} // namespace

TableLayoutDialog::TableLayoutDialog(Workspace& ws, TableKind kind, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ws_(ws) {
    draft_.kind = kind;
    setObjectName(kind == TableKind::kShots ? QStringLiteral("vnosred") : QStringLiteral("vnostockred"));
    setWindowTitle(QStringLiteral("Votlinarji - Tabela po meri"));
    setAttribute(Qt::WA_DeleteOnClose);
    const DialogGeometry& g = kind == TableKind::kShots ? kShotGeometry : kCoordGeometry;
    const int n = LayoutFieldCount(kind), groups = LayoutGroupCount(kind);
    setFixedSize(Twips(g.width), TwipsY(g.height));

    auto label = [&](const QString& text, double l, double w) {
        auto* lab = new QLabel(text, this);
        PlaceTwips(lab, l, g.headerTop, w, 225);
        return lab;
    };
    label(QStringLiteral("NAZIV \\ STOLPEC"), 240, 1450);
    // The frames begin at 1750 and their first button at 120 within them; the number starts 40
    // further left than its button. For p = 3 the label is at 2550 and the button at 2590.
    for (int p = 1; p <= n; ++p) label(QStringLiteral("%1.").arg(p), 1750 + 120 + 360 * (p - 1) - 40, 360);
    label(QStringLiteral("VIDNO"), g.groupBarLeft - 160, 700);

    ime.assign(static_cast<std::size_t>(n) + 1, nullptr);
    Frame1.assign(static_cast<std::size_t>(n) + 1, nullptr);
    Option.assign(static_cast<std::size_t>(n) + 1, nullptr);
    Check1.assign(static_cast<std::size_t>(groups) + 1, nullptr);
    // A field that no group lists counts as group 1, whose caption boxes keep the plain
    // background.
    std::vector<int> groupOf(static_cast<std::size_t>(n) + 1, 1);
    for (int gr = 1; gr <= groups; ++gr)
        for (int f : LayoutGroupFields(kind, gr)) groupOf[static_cast<std::size_t>(f)] = gr;

    // Group bars first, so the check boxes stand on them.
    for (int gr = 1; gr <= groups; ++gr) {
        const auto fields = LayoutGroupFields(kind, gr);
        // A bar spans from its group's first field to its last, so a group's fields have to be
        // consecutive and in rising order. In the shot table fields 3 to 5 would give top 1320 and
        // bottom 2775, with the check box centred between them.
        const double top = g.frameTop + 480 * (fields.front() - 1);
        const double bottom = g.frameTop + 480 * (fields.back() - 1) + 495;
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("bar(%1)").arg(gr));
        bar->setStyleSheet(QStringLiteral("background:%1").arg(Css(LayoutGroupColour(kind, gr))));
        PlaceTwips(bar, g.groupBarLeft, top, 375, bottom - top);
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(gr));
        box->setStyleSheet(QStringLiteral("background:%1").arg(Css(LayoutGroupColour(kind, gr))));
        PlaceTwips(box, g.checkLeft, (top + bottom) / 2 - 120, 240, 240);
        Check1[static_cast<std::size_t>(gr)] = box;
    }

    for (int k = 1; k <= n; ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("ime(%1)").arg(k));
        box->setAlignment(Qt::AlignCenter);
        const int gr = groupOf[static_cast<std::size_t>(k)];
        if (gr != 1) box->setStyleSheet(QStringLiteral("background:%1").arg(Css(LayoutGroupColour(kind, gr))));
        PlaceTwips(box, 240, g.rowTop + 480 * (k - 1), 1400, 300);
        ime[static_cast<std::size_t>(k)] = box;

        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame1(%1)").arg(k));
        frame->setToolTip(Q(LayoutPlainName(kind, k)));
        PlaceTwips(frame, 1750, g.frameTop + 480 * (k - 1), g.frameWidth, 495);
        Frame1[static_cast<std::size_t>(k)] = frame;
        // Each row has its own button group, so one position is chosen per field. The button's id
        // is the position itself, which lets `Show` and `Option_Click` find the button with
        // `button(position)`.
        auto* buttons = new QButtonGroup(frame);
        buttons->setObjectName(QStringLiteral("Option%1").arg(k));
        for (int p = 1; p <= n; ++p) {
            auto* b = new QRadioButton(frame);
            b->setObjectName(QStringLiteral("Option%1(%2)").arg(k).arg(p));
            PlaceTwips(b, 120 + 360 * (p - 1), 150, 255, 255);
            buttons->addButton(b, p);
        }
        // `idClicked` comes from clicks and not from `setChecked`, so the handlers can set buttons
        // without calling themselves again.
        connect(buttons, &QButtonGroup::idClicked, this, [this, k](int p) { Option_Click(k, p); });
        Option[static_cast<std::size_t>(k)] = buttons;
    }

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, g.okLeft, g.buttonTop, 1000, 500);
    Command2 = new QPushButton(QStringLiteral("Ponastavi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, g.resetLeft, g.buttonTop, 1000, 500);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    Form_Load();
}

void TableLayoutDialog::Form_Load() {
    Show(LoadLayoutDraft(ws_.settingsStore, draft_.kind, ws_.letters.plain()));
}

void TableLayoutDialog::Show(const LayoutDraft& d) {
    // The draft is taken over first, as `Draft` later reads the positions from `draft_` and not
    // from the buttons. Every position has to be from 1 to the field count, or `button()` below
    // returns null.
    draft_ = d;
    for (std::size_t k = 1; k < ime.size(); ++k) {
        ime[k]->setText(Q(d.captions[k]));
        Frame1[k]->setProperty("tag", QString::number(d.positions[k]));
        Option[k]->button(d.positions[k])->setChecked(true);
    }
    SetGroups(d.groups);
}

void TableLayoutDialog::SetGroups(const std::vector<bool>& groups) {
    // Stops at the shorter of the two arrays; check boxes beyond the given groups keep their
    // marks.
    for (std::size_t g = 1; g < Check1.size() && g < groups.size(); ++g) Check1[g]->setChecked(groups[g]);
}

LayoutDraft TableLayoutDialog::Draft() const {
    // Starts from `draft_` for the kind and the positions, then overlays what the controls hold
    // now.
    LayoutDraft d = draft_;
    for (std::size_t k = 1; k < ime.size(); ++k) d.captions[k] = S(ime[k]->text());
    for (std::size_t g = 1; g < Check1.size(); ++g) d.groups[g] = Check1[g]->isChecked();
    return d;
}

void TableLayoutDialog::Option_Click(int k, int p) {
    ChooseLayoutPosition(draft_, k, p);
    // Choosing a position for one field may change another field's, so every row is shown again
    // from the draft.
    for (std::size_t m = 1; m < Option.size(); ++m) {
        Frame1[m]->setProperty("tag", QString::number(draft_.positions[m]));
        Option[m]->button(draft_.positions[m])->setChecked(true);
    }
}

void TableLayoutDialog::Command2_Click() {
    LayoutDraft d = draft_;
    ResetLayoutDraft(d, ws_.letters);
    // Only the controls and `draft_` change here; nothing is stored or requested until "OK".
    Show(d);
}

void TableLayoutDialog::Command1_Click() {
    const LayoutDraft d = Draft();
    if (ws_.settingsStore) {
        try {
            StoreLayoutDraft(*ws_.settingsStore, d);
        } catch (...) {
            // A store that refuses a write leaves the rest unwritten; the layout is applied all the same.
        }
    }
    draft_ = d;
    confirmed = true;
    // Both kinds are marked, whichever table this dialog edits. The marks and `confirmed` are set
    // before the entry window is shown, so that they are in place when it comes up. The dialog
    // itself stays open until `EndRequest`.
    ws_.tableLayout.vnosred = "+";
    ws_.tableLayout.vnostockred = "+";
    if (showEntryWindow) showEntryWindow();
}

void TableLayoutDialog::Open(QPointer<TableLayoutDialog>& dialog, Workspace& ws, TableKind kind,
                             QWidget* entryWindow, const std::vector<bool>& groups) {
    // An existing dialog is reused with its unsaved captions and positions; only the group marks
    // are refreshed below. The QPointer becomes null by itself when closing deletes the dialog, so
    // the next call builds a new one.
    if (!dialog) {
        dialog = new TableLayoutDialog(ws, kind);
        dialog->showEntryWindow = [entryWindow] { WindowHost::show(entryWindow); };
    }
    dialog->SetGroups(groups);
    dialog->show();
    dialog->raise();
}

LayoutDraft TableLayoutDialog::Requested(const QPointer<TableLayoutDialog>& dialog, Workspace& ws, TableKind kind,
                                         const int* red, const std::vector<bool>& groups) {
    LayoutDraft d;
    if (dialog && dialog->confirmed) {
        d = dialog->Draft();
    } else {
        d.kind = kind;
        // `red` is indexed from 1 like the draft, so one element more than the field count is
        // copied, and the caller's array has to be that long.
        d.positions.assign(red, red + LayoutFieldCount(kind) + 1);
        d.groups = groups;
    }
    // With a settings store, its captions replace even those of a confirmed dialog. Typed captions
    // come through directly only when there is no store.
    if (ws.settingsStore) d.captions = StoredLayoutCaptions(ws.settingsStore, kind);
    return d;
}

void TableLayoutDialog::EndRequest(QPointer<TableLayoutDialog>& dialog, Workspace& ws, TableKind kind) {
    // Clears the mark of this kind only; the other table's mark stays until its own request ends.
    ws.tableLayout.Of(kind).clear();
    if (dialog) {
        dialog->hide();
        // Deletion waits for the event loop because this may run inside the dialog's own "OK"
        // click, through `showEntryWindow`. The pointer is cleared at once, so that a new `Open`
        // does not reuse the dying dialog.
        dialog->deleteLater();
        dialog = nullptr;
    }
}

} // namespace vl
