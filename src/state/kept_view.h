#pragma once
// What the profile window leaves behind when it is closed. Its next opening starts the view afresh
// (zoom, rotation, tilt, pans, scale, ruler), but goes on with the selected shot, the rotation
// centre and the state of a mouse drag as they were at the closing.

namespace vl {

struct KeptViewState {
    bool kept = false; // a window was closed since the program started
    int izbor = 0;     // selected shot
    double centrex = 0, centrey = 0, centrez = 0;
    // Drag: the button held, the press since the last deactivation, whether the press moved, and
    // the last and press positions (twips of the drawing area).
    int moving = 0, mousepressed = 0;
    bool moved = false;
    double lastx = 0, lasty = 0, downx = 0, downy = 0;
};

} // namespace vl
