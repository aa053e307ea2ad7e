/*
 * Shows the distance tool: two stations are picked from lists, and their coordinates and the
 * measures between them appear in boxes. A station click or a click on the relative check box
 * leads to ComputeDistanceAndBearing, which fetches both points through the base window and leaves
 * the arithmetic to the free function of the same name. Form_Resize lays out the controls from one
 * design size and runs after loading and on each resize event. The event filter sees keys ahead of
 * the controls to serve the copy key.
 */
#include "tools/ui/dalja.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"

namespace vl {

Dalja::Dalja(Workspace& ws, QWidget* parent) : PointToolWindow(ws, 0, 2, parent) {
    setObjectName(QStringLiteral("dalja"));
    setWindowTitle(QStringLiteral("Votlinarji - Razdalja"));
    ObjectList(1)->setObjectName(QStringLiteral("objekti1"));
    ObjectList(2)->setObjectName(QStringLiteral("objekti2"));
    StationList(1)->setObjectName(QStringLiteral("tocke1"));
    StationList(2)->setObjectName(QStringLiteral("tocke2"));
    T = MakeLabel("T", "Prva točka:");
    Label1 = MakeLabel("Label1", "Druga točka:");
    cx = MakeBox(QStringLiteral("cx")), cy = MakeBox(QStringLiteral("cy")), cz = MakeBox(QStringLiteral("cz"));
    ccx = MakeBox(QStringLiteral("ccx")), ccy = MakeBox(QStringLiteral("ccy")), ccz = MakeBox(QStringLiteral("ccz"));
    Label8 = MakeLabel("Label8", "X:", true);
    Label6 = MakeLabel("Label6", "Y:", true);
    Label7 = MakeLabel("Label7", "Z:", true);
    Label10 = MakeLabel("Label10", "X:", true);
    Label12 = MakeLabel("Label12", "Y:", true);
    Label11 = MakeLabel("Label11", "Z:", true);
    Line2 = MakeLine("Line2", true);
    Line3 = MakeLine("Line3", false);
    Label2 = MakeLabel("Label2", "Razdalja =", true);
    rezultat = MakeBox(QStringLiteral("rezultat"));
    Label3 = MakeLabel("Label3", "Smer =", true);
    rezultat2 = MakeBox(QStringLiteral("rezultat2"));
    Label4 = MakeLabel("Label4", "Višinska razlika =", true);
    rezultat3 = MakeBox(QStringLiteral("rezultat3"));
    Label5 = MakeLabel("Label5", "Horizontalna razlika =", true);
    rezultat4 = MakeBox(QStringLiteral("rezultat4"));
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label9 = MakeLabel("Label9", "Prikazuj relativne koordinate");
    Label9->setWordWrap(true);
    Command2 = new QPushButton(QStringLiteral("Zapri"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // The clicked signal answers the user's click and not a setChecked call from code, so setting
    // the box in code would need its own recomputation.
    connect(Check1, &QCheckBox::clicked, this, [this] { ComputeDistanceAndBearing(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    // The window sees every key before the focused control (the copy key).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // The size is set before Form_Load because that ends in Form_Resize, which places the controls
    // from the window's current width and height.
    move(Twips(60), TwipsY(345));
    resize(Twips(8340), TwipsY(6600));
    Form_Load();
}

// The base part runs first. With plain letters, the three captions that contain accented letters
// are then rewritten without them; the others need no change.
void Dalja::Form_Load() {
    PointToolWindow::Form_Load();
    if (ws_.letters.plain())
        for (QLabel* l : {T, Label1, Label4}) l->setText(Q(text::StripDiacritics(S(l->text()))));
    Form_Resize();
}

// Point k counts from 1 and row from 0. The rows are X, Y, Z, which does not follow the label
// numbers: Label12 is Y and Label11 is Z.
QLabel* Dalja::AxisLabel(int k, int row) const {
    QLabel* const labels[2][3] = {{Label8, Label6, Label7}, {Label10, Label12, Label11}};
    return labels[k - 1][row];
}

// The point number is ignored because the results depend on both stations.
void Dalja::tocke_Click(int) {
    ComputeDistanceAndBearing();
}

// Works with whatever has been chosen so far. With one station chosen, its coordinates are shown
// and the four result boxes keep their text; with both, the results are filled as well.
void Dalja::ComputeDistanceAndBearing() {
    const int decimals = ws_.settings.decimals;
    ToolPoint a, b;
    const bool relative = Check1->isChecked();
    // The text test comes first, so no point is asked for while nothing is chosen. Both points use
    // the same reading of the check box, so they are fetched in the same mode.
    const bool haveA = !ChosenText(1).empty() && ChosenPoint(1, relative, a);
    const bool haveB = !ChosenText(2).empty() && ChosenPoint(2, relative, b);
    if (haveA && haveB) {
        // Leaving here skips the coordinate boxes too, not just the results.
        if (!ObjectList(1)->currentItem() || !ObjectList(2)->currentItem()) return;
        ObjectList(1)->setToolTip(ObjectList(1)->currentItem()->text());
        ObjectList(2)->setToolTip(ObjectList(2)->currentItem()->text());
        // The vl:: prefix is required: inside the class the plain name finds the member function,
        // which takes no arguments.
        const DistanceResult r = vl::ComputeDistanceAndBearing(a, b);
        const std::string unit = " " + ws_.settings.unitname;
        rezultat->setText(Q(ToolNumber(r.distance, decimals) + unit));
        rezultat2->setText(Q(ToolNumber(r.bearing, decimals) + " °"));
        rezultat3->setText(Q(ToolNumber(r.height, decimals) + unit));
        rezultat4->setText(Q(ToolNumber(r.horizontal, decimals) + unit));
    }
    // The boxes are filled east, north, height, matching the X, Y, Z captions. ToolPoint holds
    // full values, so the rounding to `decimals` affects the display and not the results above.
    auto show = [&](int k, const ToolPoint& p, QLineEdit* e, QLineEdit* n, QLineEdit* h) {
        StationList(k)->setToolTip(Q(ChosenText(k)));
        e->setText(Q(ToolNumber(p.east, decimals)));
        n->setText(Q(ToolNumber(p.north, decimals)));
        h->setText(Q(ToolNumber(p.height, decimals)));
    };
    if (haveA) show(1, a, cx, cy, cz);
    if (haveB) show(2, b, ccx, ccy, ccz);
}

bool Dalja::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+C passes by. The clipboard is emptied
        // first and then receives the selected text if one of the ten boxes has the focus; with
        // the focus elsewhere this code leaves it empty.
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier && ws_.clipboard) {
            ws_.clipboard->SetText("");
            QWidget* focused = focusWidget();
            for (QLineEdit* box : {cx, cy, cz, ccx, ccy, ccz, rezultat, rezultat2, rezultat3, rezultat4})
                if (focused == box) ws_.clipboard->SetText(S(box->selectedText()));
            return false; // the focused control handles the key as it always does
        }
    }
    return PointToolWindow::eventFilter(watched, event);
}

void Dalja::resizeEvent(QResizeEvent* event) {
    PointToolWindow::resizeEvent(event);
    Form_Resize();
}

void Dalja::Form_Resize() {
    // Command2 is the last control the constructor creates, so while it is null a resize event may
    // find other controls missing as well.
    if (!Command2) return;
    double w = PixelsToTwips(width()), h = PixelsToTwips(height());
    // A window below the minimum is enlarged, which can bring a further resize event. The layout
    // continues with the corrected w and h rather than the old size.
    if (w < 8340 || h < 6570) {
        w = std::max(w, 8340.0), h = std::max(h, 6570.0);
        resize(Twips(w), TwipsY(h));
    }
    // Half the extra width goes to each station's side, and each list there takes half of that. At
    // w = 8940, dx is 300: the first object list grows from 2325 to 2475 and the station list
    // beside it starts at 2790, keeping the gap of 120. The design height is 6600 but the minimum
    // is 6570, so dy may fall to -30.
    const double dx = (w - 8340) / 2, dy = std::max(h - 6600, -30.0);
    PlaceTwips(T, 195, 210, 2000, 255);
    PlaceTwips(ObjectList(1), 195, 525, 2325 + dx / 2, 2265 + dy);
    PlaceTwips(ObjectList(2), 4260 + dx, 525, 2325 + dx / 2, 2250 + dy);
    PlaceTwips(StationList(1), 2640 + dx / 2, 525, 1290 + dx / 2, 3570 + dy);
    PlaceTwips(StationList(2), 6720 + 3 * dx / 2, 525, 1290 + dx / 2, 3570 + dy);
    PlaceTwips(Label1, 4260 + dx, 210, 2000, 255);
    const double rows[] = {2940, 3360, 3780};
    QLineEdit* left[] = {cx, cy, cz};
    QLineEdit* right[] = {ccx, ccy, ccz};
    QLabel* leftLabels[] = {Label8, Label6, Label7};
    QLabel* rightLabels[] = {Label10, Label12, Label11};
    for (int r = 0; r < 3; ++r) {
        PlaceTwips(left[r], 675, rows[r] + dy, 1860, 300);
        PlaceTwips(leftLabels[r], 90, rows[r] + 45 + dy, 495, 225);
        PlaceTwips(right[r], 4740 + dx, rows[r] + dy, 1875, 300);
        PlaceTwips(rightLabels[r], 4170 + dx, rows[r] + 45 + dy, 495, 225);
    }
    PlaceTwips(Line2, 4100 + dx - 15, 120, 30, 4200 + dy);
    PlaceTwips(Line3, 120, 4305 + dy - 15, w - 300 - 120, 30);
    // The result captions end where their boxes begin, whatever the width of the font.
    PlaceTwips(Label2, 120 + dx, 4530 + dy, 990, 255);
    PlaceTwips(rezultat, 1140 + dx, 4485 + dy, 1500, 300);
    PlaceTwips(Label3, 120 + dx, 4980 + dy, 990, 255);
    PlaceTwips(rezultat2, 1140 + dx, 4935 + dy, 1500, 300);
    PlaceTwips(Label4, 2700 + dx, 4530 + dy, 2070, 255);
    PlaceTwips(rezultat3, 4800 + dx, 4485 + dy, 1500, 300);
    PlaceTwips(Label5, 2700 + dx, 4980 + dy, 2085, 255);
    PlaceTwips(rezultat4, 4815 + dx, 4935 + dy, 1500, 300);
    PlaceTwips(Check1, 6720 + dx, 4710 + dy, 255, 255);
    PlaceTwips(Label9, 7080 + dx, 4560 + dy, 855, 735);
    PlaceTwips(Command2, 3600 + dx, 5520 + dy, 1000, 500);
}

} // namespace vl
