#pragma once
// The image-underlay window `georef` ("Votlinarji - Slikovna podlaga"): loads one picture (BMP, GIF,
// JPEG, TIFF), places it by the map coordinates of its four borders, typed or read from the picture's
// world file, writes the world file, and fades the picture toward the drawings' background. The store
// it fills (ws.layers.underlay) is what the drawing windows paint; it stays loaded while hidden ("OK")
// and is emptied when the window is closed.

#include <QWidget>
#include <functional>
#include <string>

#include "platform/qt/window_host.h"

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace vl {

struct Workspace;

// A drawing window's underlay items at its activation: while the underlay window is loaded "Naloži
// slikovno podlago" (`load`) is checked and "Slikovna podlaga" (`show`) enabled and checked again
// (`shown`, the window's check, follows it); otherwise `load` is unchecked and `show` disabled. Nothing
// is repainted: the activation does that.
void SyncUnderlayItems(QAction* load, QAction* show, bool loaded, bool& shown);

class Georef : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Georef(Workspace& ws, QWidget* parent = nullptr);
    ~Georef() override;

    // ---- handlers ----
    void Form_Load();
    bool Form_Unload();
    void Command3_Click(); // "Naloži podlago"
    void Command2_Click(); // "Shrani podatke"
    void Command1_Click(); // "OK"
    void Command4_Click(); // "Zapri"
    void Edge_Validate(QLineEdit* box);
    void Slider_GotFocus();
    void Slider_Scroll();
    void Slider_LostFocus();

    // Loads a picture and its world file as "Naloži podlago" does after its open dialog; false (with a
    // message, the store as it was) when the picture cannot be read. A world file beside it that cannot
    // be read leaves the edges empty (with a message saying why).
    bool LoadPicture(const std::string& path);

    // ---- controls (the window's own names) ----
    QWidget* pct = nullptr;
    QSlider* Slider = nullptr;
    QProgressBar* probar = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* geolevo = nullptr;
    QLineEdit* geodesno = nullptr;
    QLineEdit* geogor = nullptr;
    QLineEdit* geodol = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    std::string pctTag; // "-" once a fade has been committed to the full picture

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PublishEdges();
    // "OK"'s filling and check of the edges, with its message; true when they are in order.
    bool FillAndCheckEdges();
    void SetEdgeBoxes();
    void SyncDrawingWindows(bool loaded);
    int PixelWidth() const;
    int PixelHeight() const;

    Workspace& ws_;
    bool closing_ = false;
};

} // namespace vl
