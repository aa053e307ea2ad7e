#pragma once
// What the two point tools share: their object lists with the tool's own placement offsets, rebuilt
// when the tool becomes active and its lists are stale, and the station list beside each object
// list, rebuilt when another object is chosen there.

#include <QAbstractListModel>
#include <QWidget>
#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "platform/qt/window_host.h"
#include "tools/point_tools.h"

class QFrame;
class QLineEdit;
class QListWidget;
class QListView;
class QLabel;

namespace vl {

struct Workspace;

// A station list's items, filled at once from a sorted vector.
class StationListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;
    void SetItems(std::vector<StationItem> items);
    const StationItem* Item(int row) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::vector<StationItem> items_;
};

class PointToolWindow : public QWidget, public ActivatedWindow {
  public:
    // `tool`: the tool's position in the tool reload flags (0 distance, 1 plane); `points`: N.
    PointToolWindow(Workspace& ws, int tool, int points, QWidget* parent = nullptr);

    // The first-show flag (the tag of `Label3`) and the number of station lists still to rebuild.
    std::string firstShow;
    int refreshcount = 0;
    PlacementOffsets offsets;

    void Form_Activate() override;
    // `FillStationList` for object list k (1..N).
    void objekti_Click(int k);

    QListWidget* ObjectList(int k) const { return objectLists_[static_cast<std::size_t>(k - 1)]; }
    QListView* StationList(int k) const { return stationLists_[static_cast<std::size_t>(k - 1)]; }
    // The chosen station of point k: its object and signed shot end; false when none is chosen.
    bool Chosen(int k, int& object, int& end) const;
    // The chosen station's name (the station list's selected item), "" when none.
    std::string ChosenText(int k) const;
    // Selects row `row` of station list k (-1: no selection), which runs its selection handler.
    void SelectStation(int k, int row);
    // The chosen station of point k in the tools' frame: with its object's placement offset, or
    // relative to the object's own fixed station. False when no station is chosen.
    bool ChosenPoint(int k, bool relative, ToolPoint& p) const;

  protected:
    // Runs when a station list's selection changes, in code or by the user.
    virtual void tocke_Click(int k) = 0;
    // The caption labels of the east, north and height rows of point k.
    virtual QLabel* AxisLabel(int k, int row) const = 0;
    void changeEvent(QEvent* event) override;
    void Form_Load();

    // Controls of the tool windows: a caption (right-aligned next to a box), a read-only box whose
    // text can be selected and copied, a divider line.
    QLabel* MakeLabel(const char* name, const char* text, bool rightAligned = false);
    QLineEdit* MakeBox(const QString& name);
    QFrame* MakeLine(const char* name, bool vertical);

    Workspace& ws_;

  private:
    int tool_;
    int points_;
    std::vector<QListWidget*> objectLists_;
    std::vector<QListView*> stationLists_;
    std::vector<StationListModel*> models_;
    std::vector<int> shownObject_; // the object list's Tag: the object its station list shows
};

} // namespace vl
