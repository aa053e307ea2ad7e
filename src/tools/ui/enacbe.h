#pragma once
// The plane tool `enacbe` ("Votlinarji - Ravnine"): three stations, each from any checked object;
// their coordinates, and the plane through them as an equation with its dip direction and dip angle.
// The plane is computed from the coordinates as the boxes show them. Changes no survey data.

#include "tools/ui/point_tool_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QFrame;

namespace vl {

class Enacbe : public PointToolWindow {
  public:
    explicit Enacbe(Workspace& ws, QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
           *Label16 = nullptr;
    // Coordinate boxes of points 1..3: [point][0 east, 1 north, 2 height] (`cx1`, `cy1`, `cz1`, ...).
    QLineEdit* box[3][3] = {};
    QLineEdit *Text8 = nullptr, *vpadsmer = nullptr, *vpadkot = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame *Line1 = nullptr, *Line2 = nullptr, *Line3 = nullptr;

    void ComputePlaneThroughThreePoints();
    void Form_Resize();

  protected:
    void tocke_Click(int k) override;
    QLabel* AxisLabel(int k, int row) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Form_Load();
    // `cx1 LostFocus` and its twins.
    void box_LostFocus(int k, int axis);
};

} // namespace vl
