#pragma once
// The coordinate calculator `calc` ("Koordinatni kalkulator"): one point at a time between
// Gauss-Krüger and WGS84 in decimal degrees or degrees, minutes and seconds, each row with its own
// "OK". The arithmetic is core (layers/coordinate_conversion.h); `togk` serves the GPX import and
// `sluga` the overlay table's batch request.

#include <QWidget>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

struct Workspace;

class Calc : public QWidget {
    Q_OBJECT
  public:
    explicit Calc(Workspace& ws, QWidget* parent = nullptr);
    ~Calc() override;

    void Form_Load();
    void Command1_Click(); // Gauss-Krüger to WGS84
    void Command2_Click(); // decimal degrees to the other rows
    void Command4_Click(); // degrees, minutes, seconds to the other rows
    void Command3_Click(); // "Zapri"
    // One WGS84 point to Gauss-Krüger: the result stands in `cordy` and `cordx` afterwards.
    void togk(const std::string& longitude, const std::string& latitude, bool leadingFive);
    // The batch request in `Tag` ("gis:gk" or "gis:wgs") over the overlay table; clears `Tag`.
    void sluga();

    std::string Tag;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    QLineEdit *cordy = nullptr, *cordx = nullptr, *offy = nullptr, *offx = nullptr, *long0 = nullptr, *lat0 = nullptr;
    QLineEdit *longa = nullptr, *longb = nullptr, *longc = nullptr, *lata = nullptr, *latb = nullptr, *latc = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

  private:
    void ShowSplit(double v, QLineEdit* d, QLineEdit* m, QLineEdit* s);
    void ToGk(double longitude, double latitude);
    Workspace& ws_;
};

} // namespace vl
