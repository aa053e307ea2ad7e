#pragma once
// The new-coordinates dialog `korek` ("Votlinarji"): the current coordinates of one station of the
// object under correction, its new coordinates and the shift between them, absolute or relative to
// the object's fixed station. OK posts the correction "novakoordinata"; the engine reads the boxes
// through Workspace::correction.korek. The correction window fills the hand-over before showing it.

#include <QWidget>
#include <functional>
#include <string>

#include "platform/qt/window_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

struct Workspace;

class Korek : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    Korek(Workspace& ws, std::function<bool(const std::string&)> showWindow, QWidget* parent = nullptr);
    ~Korek() override;

    void Form_Activate() override;
    void Check1_Click();
    void nova_LostFocus(int row); // 0 east, 1 north, 2 up
    void po_LostFocus(int row);
    void Command1_Click();

    // Rows east, north, up: axis caption, current box, new box, shift caption, shift box.
    QLabel* axis[3] = {};
    QLineEdit* stara[3] = {};
    QLineEdit* nova[3] = {};
    QLabel* shiftAxis[3] = {};
    QLineEdit* po[3] = {};
    QLabel* tocka = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string Rounded(double v) const;
    double Relative(int row) const;
    double Offset(int row) const;
    Workspace& ws_;
    std::function<bool(const std::string&)> showWindow_;
    int filledDecimals_ = -1; // `Command1.Tag`
};

} // namespace vl
