#pragma once
// The coordinate calculator `calc` ("Koordinatni kalkulator"): one point at a time between
// Gauss-Krüger and WGS84 in decimal degrees or degrees, minutes and seconds, each row with its own
// "OK". The arithmetic is core (layers/coordinate_conversion.h); `togk` serves the GPX import and
// `sluga` the overlay table's batch request, both through the window's own fields, so that its offsets
// and leading-five option take part and it shows the last point afterwards. Those callers reach it
// through layers::CoordinateCalculator; CalculatorWindow connects the Workspace to the one window.

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "layers/coordinate_calculator.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

struct Workspace;

class Calc : public QWidget, public layers::CoordinateCalculator {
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
    // `progress` is the overlay window's progress bar.
    void sluga(const layers::BatchProgress& progress = {});

    // ---- layers::CoordinateCalculator ----
    bool ConvertToGaussKruger(const std::string& longitude, const std::string& latitude, bool leadingFive,
                              std::string& gky, std::string& gkx) override;
    void ConvertOverlay(bool toWgs, std::optional<bool> leadingFive, const layers::BatchProgress& progress) override;

    std::string Tag;
    // Set to 1 when a conversion fails; the batch clears it before its first row and after its report.
    int overflow = 0;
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

// The one calculator window of a Workspace, serving ws.layers.calculator for as long as this object
// lives: made (hidden) at the first use, by a conversion or by the main window's menu item, kept
// loaded afterwards, and made afresh after the user closed it.
class CalculatorWindow {
  public:
    explicit CalculatorWindow(Workspace& ws);
    ~CalculatorWindow(); // disconnects the Workspace and unloads a window still loaded
    CalculatorWindow(const CalculatorWindow&) = delete;
    CalculatorWindow& operator=(const CalculatorWindow&) = delete;
    Calc* Load();
    Calc* Loaded() const { return calc_.data(); }

  private:
    Workspace& ws_;
    QPointer<Calc> calc_;
};

} // namespace vl
