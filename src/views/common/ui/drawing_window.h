#pragma once
// A window that draws the survey (the plan, the profile, the extended profile), as windows that
// change what every drawing shows (the graphic settings) ask them to draw again.

namespace vl {

class DrawingWindow {
  public:
    virtual ~DrawingWindow() = default;
    virtual void RedrawDrawing() = 0;
};

} // namespace vl
