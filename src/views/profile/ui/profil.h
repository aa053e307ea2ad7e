#pragma once
// The profile window ("Profil", F2): the checked objects seen from the rotation's direction with the
// tilt (views/profile/profile_view.h). It is the plan window's frame (picture, display menus, title)
// with the profile's activation and repaint; its navigation comes with the full profile window.

#include "views/plan/ui/tloris.h"

namespace vl {

class Profil : public Tloris {
    Q_OBJECT
  public:
    explicit Profil(Workspace& ws, QWidget* parent = nullptr, TlorisHost host = {});
    // Leaves the selection, the rotation centre and the drag state to the next opening.
    ~Profil() override;

    // Repaints the profile into the window's picture.
    void DrawPlanView() override;
    void DrawProfileView() { DrawPlanView(); }

  protected:
    bool ActivateScene() override;
    void RebuildKeepingCentre() override;
    // Printing draws the profile onto the page.
    void DrawPage(Canvas& page) override;
};

} // namespace vl
