#pragma once
// The extended-profile window ("Iztegnjeni profil", F3): shows the checked objects unrolled along
// their shots. Loading builds the model (views/extended/extended_model.h); the activation serves the
// request word and redraws when needed; leaving or closing the window writes the flips back into
// the shots' switch records. The picture is drawn into a back buffer through the QPainter canvas.

#include <QImage>
#include <QMainWindow>
#include <map>
#include <string>

#include "platform/qt/window_host.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/ui/qpainter_canvas.h"

class QAction;
class QLabel;
class QPrinter;

namespace vl {

struct Workspace;

class Iprofil : public QMainWindow, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Iprofil(Workspace& ws, QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload();
    // Repaints the extended profile into the window's picture.
    void DrawExtendedProfile();
    // Draws the picture onto the printer's page as well; false (with a message) when it failed and
    // the job was aborted.
    bool PrintPage(QPrinter& printer);

    extended::ExtendedModel model;
    extended::ExtendedView view;
    const QImage& picture() const { return picture_; }
    QAction* Item(const std::string& name) const;
    QLabel* ime = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void SyncViewSize();
    void SetTitle();
    void mnuprint_Click();

    Workspace& ws_;
    QWidget* surface_ = nullptr;
    QImage picture_;
    TextLayoutCache texts_;
    std::map<std::string, QAction*> items_;
    bool unloaded_ = false;
};

} // namespace vl
