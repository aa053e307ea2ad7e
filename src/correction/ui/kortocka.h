#pragma once
// The point picker `kortocka` ("Korekcija - izbor"): the user picks one station of a checked object
// for the correction window, as a point, the target or a stationary point (the role the correction
// window wrote into `label`). OK hands back "kt+" (or "kt-" with no object listed), Cancel "kt-",
// in the correction window's picker mailbox, together with the picked object and shot end.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "platform/qt/window_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vl {

struct Workspace;

class Kortocka : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    Kortocka(Workspace& ws, std::function<bool(const std::string&)> showWindow, QWidget* parent = nullptr);

    void Form_Activate() override;
    void objekti1_Click();
    void tocke1_Click();
    void Command2_Click(); // OK
    void Command1_Click(); // Cancel

    QLabel* label = nullptr;
    QListWidget* objekti1 = nullptr;
    QListWidget* tocke1 = nullptr;
    QLineEdit *cx = nullptr, *cy = nullptr, *cz = nullptr;
    QLabel *Label8 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command2 = nullptr, *Command1 = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void HandBackSelection();
    Workspace& ws_;
    std::function<bool(const std::string&)> showWindow_;
    bool firstShow_ = true;
    int listedObject_ = 0;
    int reloadmark_ = 2;
    std::string listedRole_; // the role, and the current object, the object list was built for
    int listedCurrent_ = 0;
    PlacementOffsets offsets_;
};

} // namespace vl
