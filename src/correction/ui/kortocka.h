#pragma once
// The point picker `kortocka` ("Korekcija - izbor"): the user picks one station of a checked object
// for the correction window, as a point, the target or a stationary point (the role the correction
// window leaves in its picker mailbox, with the caption shown in `label`). OK hands back "kt+" (or
// "kt-" with no object listed), Cancel "kt-", in that mailbox, together with the picked object and
// shot end.
//
// The object list always holds what the role offers (PickerObjects). The picker itself keeps it so:
// whatever changed what the role offers (a check box in the main window, the current object, another
// role), its own activation and its OK compare the list with the offers and follow them.

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/compute/placement.h"
#include "platform/qt/window_host.h"
#include "state/mailboxes.h"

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
    void FollowOffers(bool reload);
    void Reload();
    void Relist();
    int ListOffers(int k);
    bool ListsWhatTheRoleOffers() const;
    std::pair<int, int> Pick() const;
    void HandBackSelection();
    Workspace& ws_;
    std::function<bool(const std::string&)> showWindow_;
    bool firstShow_ = true;
    int listedObject_ = 0;
    int reloadmark_ = 2;
    PickRole listedRole_ = PickRole::kPoint; // the role the object list was built for
    PlacementOffsets offsets_;
};

} // namespace vl
