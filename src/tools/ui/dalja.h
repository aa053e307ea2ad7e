#pragma once
// The distance tool `dalja` ("Votlinarji - Razdalja"): two stations, each from any checked object;
// their coordinates, and the distance, bearing, height difference and horizontal difference between
// them. Changes no survey data.

#include "tools/ui/point_tool_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QFrame;

namespace vl {

class Dalja : public PointToolWindow {
  public:
    explicit Dalja(Workspace& ws, QWidget* parent = nullptr);

    QLabel *T = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr,
           *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    QLineEdit *cx = nullptr, *cy = nullptr, *cz = nullptr, *ccx = nullptr, *ccy = nullptr, *ccz = nullptr;
    QLineEdit *rezultat = nullptr, *rezultat2 = nullptr, *rezultat3 = nullptr, *rezultat4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame *Line2 = nullptr, *Line3 = nullptr;

    void ComputeDistanceAndBearing();
    void Form_Resize();

  protected:
    void tocke_Click(int k) override;
    QLabel* AxisLabel(int k, int row) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Form_Load();
};

} // namespace vl
