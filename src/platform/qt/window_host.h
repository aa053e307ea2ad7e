#pragma once
// Window helpers shared by every window: twips to pixels, and showing a window so that its
// activation handler runs the same on every platform (the offscreen platform of the tests included).

#include <QWidget>

namespace vl {

// Twips (1/1440 inch) to pixels at the screen's logical DPI; the DPI is read once.
int Twips(double twips);
int TwipsY(double twips);
QRect TwipsRect(double left, double top, double width, double height);
// Pixels to twips (for layout code that reads back a geometry).
double PixelsToTwips(int pixels);
// Places `w` at a twips rectangle.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);

// A window with an activation handler. The window calls HandleActivationChange from its
// changeEvent; WindowHost::show runs the handler at once and makes sure that the system's
// activation that follows does not run it a second time for the same showing.
class ActivatedWindow {
  public:
    virtual ~ActivatedWindow() = default;
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}

    // Runs Form_Activate unless it is running already (a handler that shows its own window again).
    void RunActivation();
    void HandleActivationChange(bool active);

  private:
    friend struct WindowHost;
    bool running_ = false;
    bool hostRan_ = false;
};

struct WindowHost {
    // Shows the window, brings it to the front and runs its activation handler once.
    static void show(QWidget* window);
};

} // namespace vl
