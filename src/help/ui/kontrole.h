#pragma once
// The controls reference window `kontrole` ("Votlinarji - Kontrole"): for the plan, the profile, the
// extended profile and the correction window, the mouse gestures and keys and what they do.

#include <QWidget>
#include <string>

#include "platform/qt/window_host.h"

class QTabBar;
class QTableWidget;

namespace vl {

struct Workspace;

class Kontrole : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Kontrole(Workspace& ws, QWidget* parent = nullptr);

    QTabBar* strip = nullptr;
    QTableWidget* tabela = nullptr;
    std::string Tag; // the caller's tab caption; written by the drawing windows, not read here

    void Form_Load();
    void strip_Click();
    void Form_Resize();
    void tabela_Click(int row, int col);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    Workspace& ws_;
};

} // namespace vl
