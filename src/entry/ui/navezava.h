#pragma once
// The link dialog `navezava` ("Votlinarji - Navezava"): ties the fixed station of the object in an
// entry window to a station of another loaded object. "OK" hands the link string "@/" + code + "/" +
// station to the calling window; the link takes effect when that window is committed.

#include <QDialog>
#include <functional>
#include <string>

#include "platform/qt/window_host.h"

class QListWidget;
class QPushButton;

namespace vl {

struct Workspace;

class Navezava : public QDialog, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Navezava(Workspace& ws, QWidget* parent = nullptr);

    std::string Tag;         // caller tag: "vnos" or "vnostock"
    std::string Command1Tag; // "+" until the first activation has filled the lists
    // The calling window's edited object code and where the link string goes.
    std::function<std::string()> editedId;
    std::function<void(const std::string& link)> writeLink;

    QListWidget* objekti = nullptr;
    QListWidget* tocke = nullptr;
    QPushButton* Command1 = nullptr; // "OK"
    QPushButton* Command2 = nullptr; // "Prekliči"

    void Form_Load();
    void Form_Activate() override;
    void Form_Resize();
    void objekti_Click();
    void Command1_Click();
    void Command2_Click();

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    Workspace& ws_;
};

} // namespace vl
