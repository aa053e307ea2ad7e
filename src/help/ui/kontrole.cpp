/*
 * Shows a reference table of controls, one tab for each caption in kControlsTabs. A tab change
 * runs strip_Click, which fetches the grid for that caption, replaces the cells and ends in
 * Form_Resize, so that columns and rows fit the window. The table has no scroll bars, so the
 * minimum height set in the constructor and the row formula in Form_Resize must agree.
 */
#include "help/ui/kontrole.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTabBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "core/workspace.h"
#include "help/controls_reference.h"
#include "platform/qt/qt_platform.h"

namespace vl {

namespace {
constexpr double kFrameW = 120, kFrameH = 405; // outer frame the layout formulas count in, twips
// Rounds to whole twips with ties going to the even neighbour: 2686.5 becomes 2686.
int Even(double twips) {
    return static_cast<int>(text::RoundHalfEven(twips, 0));
}
} // namespace

Kontrole::Kontrole(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws) {
    setObjectName(QStringLiteral("kontrole"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Kontrole"));
    strip = new QTabBar(this);
    strip->setObjectName(QStringLiteral("strip"));
    for (std::string_view t : help::kControlsTabs) strip->addTab(Q(std::string(t)));
    strip->setExpanding(false);
    strip->setDrawBase(true);
    tabela = new QTableWidget(help::kControlsRows, 3, this);
    tabela->setObjectName(QStringLiteral("tabela"));
    tabela->horizontalHeader()->hide();
    tabela->verticalHeader()->hide();
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setWordWrap(true);
    tabela->setTextElideMode(Qt::ElideNone); // a long action wraps; the tool tip shows it whole too
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    tabela->setFont(font);
    tabela->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabela->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabela->setStyleSheet(QStringLiteral("QTableWidget { background: palette(button); }"));
    PlaceTwips(strip, 120, 120, 7095, 360);
    PlaceTwips(tabela, 240, 840, 6855, 6015);
    connect(strip, &QTabBar::currentChanged, this, [this] { strip_Click(); });
    connect(tabela, &QTableWidget::cellClicked, this, [this](int r, int c) { tabela_Click(r, c); });
    // This height is below the minimum set further down, at least 9135 - 405 = 8730 twips, so
    // setMinimumSize enlarges the window to it.
    resize(Twips(9405), TwipsY(7110));
    // At least 9135 twips high, and more where the grid's font needs it: the longest actions wrap
    // onto three lines, so each of the 13 rows holds three lines and a little air.
    const double row = PixelsToTwips(3 * QFontMetrics(font).lineSpacing() + 4);
    const double rows = help::kControlsRows;
    // This is the row formula of Form_Resize solved for the window height. With 13 rows and 600
    // twips needed per row, 600 * 1299 / 99 rounds up to 7873, and adding 1470 gives 9343. Change
    // both formulas together.
    const double minHeight = std::max(9135.0, 1470 + std::ceil(row * (100 * rows - 1) / 99));
    setMinimumSize(Twips(7920 - kFrameW), TwipsY(minHeight - kFrameH));
    Form_Load();
}


void Kontrole::Form_Load() {
    strip->setCurrentIndex(0);
    // The first tab is already current in a new strip, so setCurrentIndex sends no signal and the
    // table has to be filled by hand.
    strip_Click();
}

void Kontrole::strip_Click() {
    // The caption is the look-up key, so the tabs must keep the wording of kControlsTabs.
    const help::ControlsGrid g = help::ControlsTable(S(strip->tabText(strip->currentIndex())), ws_.letters);
    tabela->clearContents();
    tabela->setRowCount(help::kControlsRows);
    const QBrush fixed = QApplication::palette().button();
    for (int r = 0; r < help::kControlsRows; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(Q(g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The real headers are hidden; the first row and the first column take the button
            // colour to serve as headings.
            if (r == 0 || c == 0) {
                item->setBackground(fixed);
            } else {
                item->setBackground(QApplication::palette().base());
            }
            // The table owns the items, and clearContents deletes the previous tab's set.
            tabela->setItem(r, c, item);
        }
    Form_Resize();
}

void Kontrole::Form_Resize() {
    if (!tabela || !strip) return;
    const double W = PixelsToTwips(width()) + kFrameW;
    const double H = PixelsToTwips(height()) + kFrameH;
    strip->resize(std::max(1, Twips(W - 330)), strip->height());
    const double gw = W - 570, gh = H - 1470;
    tabela->resize(std::max(1, Twips(gw)), std::max(1, TwipsY(gh)));
    // The columns take 30, 20 and 49 percent, leaving one percent free for the frame. At W = 9525
    // the grid is 8955 wide and the columns are 2686, 1791 and 4388.
    tabela->setColumnWidth(0, Twips(Even(gw * 30 / 100)));
    tabela->setColumnWidth(1, Twips(Even(gw * 20 / 100)));
    tabela->setColumnWidth(2, Twips(Even(gw * 49 / 100)));
    const int rows = tabela->rowCount();
    // The rows together also fill about 99 percent: with 13 rows and H = 9135, the grid is 7665
    // high and each row gets 584 twips.
    for (int r = 0; r < rows; ++r) tabela->setRowHeight(r, TwipsY(Even(gh * 99 / (100.0 * rows - 1))));
}

void Kontrole::tabela_Click(int row, int col) {
    // The tip belongs to the whole table and holds the text of the last clicked cell.
    if (QTableWidgetItem* item = tabela->item(row, col)) tabela->setToolTip(item->text());
}

void Kontrole::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Kontrole::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

} // namespace vl
