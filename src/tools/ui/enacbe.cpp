/*
 * Shows the plane tool: three points, picked from station lists or typed into boxes, give a
 * plane's equation, dip direction and dip angle. The nine boxes are the shared state: tocke_Click
 * writes a station's coordinates into them, box_LostFocus tidies a typed value, and both then call
 * ComputePlaneThroughThreePoints, which reads the texts back. The event filter turns a box's loss
 * of focus into box_LostFocus. Form_Resize arranges the three columns after loading and on each
 * resize event.
 */
#include "tools/ui/enacbe.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "platform/qt/qt_platform.h"

namespace vl {

Enacbe::Enacbe(Workspace& ws, QWidget* parent) : PointToolWindow(ws, 1, 3, parent) {
    setObjectName(QStringLiteral("enacbe"));
    setWindowTitle(QStringLiteral("Votlinarji - Ravnine"));
    for (int k = 1; k <= 3; ++k) {
        ObjectList(k)->setObjectName(QStringLiteral("objekt%1").arg(k));
        StationList(k)->setObjectName(QStringLiteral("tocka%1").arg(k));
        const char axes[] = {'x', 'y', 'z'};
        // The box array counts points and axes from 0 while lists and handlers count points from
        // 1, hence k - 1. The object names join axis and point, such as "cx1" and "cz3".
        for (int a = 0; a < 3; ++a) box[k - 1][a] = MakeBox(QStringLiteral("c%1%2").arg(QChar(axes[a])).arg(k));
    }
    Label3 = MakeLabel("Label3", "Prva točka");
    Label4 = MakeLabel("Label4", "Druga točka");
    Label5 = MakeLabel("Label5", "Tretja točka");
    Label8 = MakeLabel("Label8", "GK-Y (X)", true);
    Label6 = MakeLabel("Label6", "GK-X (Y)", true);
    Label7 = MakeLabel("Label7", "Nm (Z)", true);
    Label10 = MakeLabel("Label10", "", true);
    Label1 = MakeLabel("Label1", "", true);
    Label9 = MakeLabel("Label9", "", true);
    Label13 = MakeLabel("Label13", "", true);
    Label11 = MakeLabel("Label11", "", true);
    Label12 = MakeLabel("Label12", "", true);
    Line1 = MakeLine("Line1", true);
    Line2 = MakeLine("Line2", true);
    Line3 = MakeLine("Line3", false);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label14 = MakeLabel("Label14", "Prikazuj relativne koordinate");
    Label2 = MakeLabel("Label2", "Enačba ravnine T1-T2-T3 :");
    Text8 = MakeBox(QStringLiteral("Text8"));
    Label15 = MakeLabel("Label15", "Smer vpada:");
    vpadsmer = MakeBox(QStringLiteral("vpadsmer"));
    Label16 = MakeLabel("Label16", "Vpadni kot:");
    vpadkot = MakeBox(QStringLiteral("vpadkot"));
    Command2 = new QPushButton(QStringLiteral("Zapri"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Each pass refreshes one point and recomputes the plane, so the first two results may mix old
    // and new coordinates; the third pass leaves the final one.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        for (int k = 1; k <= 3; ++k) tocke_Click(k);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    // The boxes need the filter because leaving one must trigger a recomputation. It has to be
    // installed after the loop above has created them.
    for (auto& point : box)
        for (QLineEdit* b : point) b->installEventFilter(this);
    resize(Twips(7650), TwipsY(8115));
    Form_Load();
}

// The base part runs first, then the captions with accented letters are rewritten if plain letters
// are in use. Form_Resize comes last, when the controls exist and can be placed.
void Enacbe::Form_Load() {
    PointToolWindow::Form_Load();
    if (ws_.letters.plain())
        for (QLabel* l : {Label3, Label4, Label5, Label2}) l->setText(Q(text::StripDiacritics(S(l->text()))));
    Form_Resize();
}

// Takes a point from 1 to 3 and a row from 0 to 2 in the order of the boxes: east, north, height.
// The label numbers do not follow that order.
QLabel* Enacbe::AxisLabel(int k, int row) const {
    QLabel* const labels[3][3] = {{Label8, Label6, Label7}, {Label10, Label1, Label9}, {Label13, Label11, Label12}};
    return labels[k - 1][row];
}

// When no point can be had for k, its boxes keep their text, and the plane is still recomputed
// from what they hold.
void Enacbe::tocke_Click(int k) {
    ToolPoint p;
    if (ChosenPoint(k, Check1->isChecked(), p)) {
        StationList(k)->setToolTip(Q(ChosenText(k)));
        const int decimals = ws_.settings.decimals;
        box[k - 1][0]->setText(Q(ToolNumber(p.east, decimals)));
        box[k - 1][1]->setText(Q(ToolNumber(p.north, decimals)));
        box[k - 1][2]->setText(Q(ToolNumber(p.height, decimals)));
    }
    ComputePlaneThroughThreePoints();
}

// The plane is built from the displayed texts, so a picked station enters with its coordinates
// already rounded to the set decimals. A blank box empties all three results, because the
// computation then returns empty texts.
void Enacbe::ComputePlaneThroughThreePoints() {
    std::string texts[3][3];
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a) texts[k][a] = S(box[k][a]->text());
    const PlaneTexts t = vl::ComputePlaneThroughThreePoints(texts, ws_.settings.decimals, ws_.letters.lettersh);
    Text8->setText(Q(t.equation));
    vpadsmer->setText(Q(t.dipDirection));
    vpadkot->setText(Q(t.dipAngle));
}

// Runs on leaving a box even if nothing was typed. The comma is replaced before the plane is
// computed, since that reads the box again: "2,5" becomes "2.5".
void Enacbe::box_LostFocus(int k, int axis) {
    QLineEdit* b = box[k - 1][axis];
    b->setText(b->text().replace(QLatin1Char(','), QLatin1Char('.')));
    SelectStation(k, -1);
    ComputePlaneThroughThreePoints();
}

bool Enacbe::eventFilter(QObject* watched, QEvent* event) {
    // Only a move to another control of this window leaves the box: switching to another window (or
    // opening a menu or message box over it) keeps the box focused within this window.
    const auto reason = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason()
                                                          : Qt::OtherFocusReason;
    if (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        // The watched object is matched by address against the nine boxes to find its point and
        // axis. The event then goes on to the base class, so the box still handles its own loss of
        // focus.
        for (int k = 1; k <= 3; ++k)
            for (int a = 0; a < 3; ++a)
                if (watched == box[k - 1][a]) box_LostFocus(k, a);
    }
    return PointToolWindow::eventFilter(watched, event);
}

void Enacbe::resizeEvent(QResizeEvent* event) {
    PointToolWindow::resizeEvent(event);
    Form_Resize();
}

void Enacbe::Form_Resize() {
    // Command2 is created last in the constructor, so once it is set the other controls exist too.
    if (!Command2) return;
    double w = PixelsToTwips(width()), h = PixelsToTwips(height());
    if (w < 7650 || h < 8115) {
        w = std::max(w, 7650.0), h = std::max(h, 8115.0);
        resize(Twips(w), TwipsY(h));
    }
    // The extra width is shared by three columns. At w = 8250, dx is 200: the lists widen from
    // 2055 to 2255, the columns start at 240, 2960 and 5680, and the right margin stays 315. After
    // the minimum is applied, neither dx nor dy is negative.
    const double dx = (w - 7650) / 3, dy = h - 8115;
    const double lefts[] = {240, 2760 + dx, 5280 + 2 * dx};
    QLabel* titles[] = {Label3, Label4, Label5};
    const double boxLefts[] = {840, 3360 + dx, 5880 + 2 * dx};
    const double labelLefts[] = {0, 2400 + dx, 4920 + 2 * dx};
    const double rows[] = {4440, 4860, 5280};
    for (int k = 1; k <= 3; ++k) {
        const double left = lefts[k - 1];
        PlaceTwips(titles[k - 1], left, 120, 2055, 255);
        // The object list takes a third of the extra height and the station list two thirds. The
        // station list therefore ends at 4260 + dy, always 180 above the first row of boxes.
        PlaceTwips(ObjectList(k), left, 360, 2055 + dx, 1260 + dy / 3);
        PlaceTwips(StationList(k), left, 1800 + dy / 3, 2055 + dx, 2460 + 2 * dy / 3);
        for (int a = 0; a < 3; ++a) {
            PlaceTwips(box[k - 1][a], boxLefts[k - 1], rows[a] + dy, 1455, 300);
            // Point 1's captions fill the room between the window's edge and its boxes.
            const double labelWidth = k == 1 ? 780 : 825;
            PlaceTwips(AxisLabel(k, a), labelLefts[k - 1], rows[a] + dy + (k == 1 ? 45 : 0), labelWidth, 225);
        }
    }
    PlaceTwips(Line1, 2520 + dx - 15, 120, 30, 5760 + dy);
    PlaceTwips(Line2, 5040 + 2 * dx - 15, 240, 30, 5640 + dy);
    PlaceTwips(Line3, 240, 5880 + dy - 15, 7200 + 3 * dx, 30);
    // Positions counted from w keep the check box, its caption and the button at the right edge,
    // while the equation box stretches to the same right margin of 315 as the lists.
    PlaceTwips(Check1, w - 2730, 6090 + dy, 255, 255);
    PlaceTwips(Label14, w - 2370, 6120 + dy, 2175, 255);
    PlaceTwips(Label2, 240, 6210 + dy, 4000, 255);
    PlaceTwips(Text8, 240, 6480 + dy, w - 555, 285);
    PlaceTwips(Label15, 240, 6960 + dy, 1500, 255);
    PlaceTwips(vpadsmer, 240, 7200 + dy, 1500, 285);
    PlaceTwips(Label16, 1920, 6960 + dy, 1500, 255);
    PlaceTwips(vpadkot, 1920, 7200 + dy, 1500, 285);
    PlaceTwips(Command2, w - 1410, 7000 + dy, 1125, 500);
}

} // namespace vl
