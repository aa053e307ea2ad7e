#pragma once
// The page setup: the one program-wide page on which the drawing windows print and export (paper,
// orientation, drawing area, grid marks). Every run starts from the defaults: A4 portrait, the
// drawing area the whole page, no grid marks, steps "80" and "1". Nothing of it is saved.

#include <string>

namespace vl {

struct PageSetup {
    enum class GridMarks { None, Crosses, Mesh }; // "Brez", crosses every crossStep, mesh every meshStep

    bool a3 = false;        // paper A3 (else A4)
    bool landscape = false; // orientation (else portrait)
    // Drawing-area edges in whole millimetres: left and right from the page's left edge, top and
    // bottom from its top edge; 0 <= left <= right <= width, 0 <= top <= bottom <= height.
    int left = 0, top = 0, right = 210, bottom = 297;
    GridMarks grid = GridMarks::None;
    std::string crossStep = "80"; // millimetres, 10..210
    std::string meshStep = "1";   // millimetres, 1..210

    // Page size in millimetres for the paper and orientation (the edge sliders' maximum).
    int WidthMm() const;
    int HeightMm() const;
    // Choosing the paper or the orientation resets the drawing area to the whole page.
    void SetPaper(bool isA3);
    void SetOrientation(bool isLandscape);
    void ResetArea();

    // Moving one edge of the drawing area (the user's slider): the value is held to the page and
    // cannot pass its partner edge (the left edge stops at the right one, and so on).
    enum class Edge { Left, Right, Top, Bottom };
    void MoveEdge(Edge edge, int mm);

    // The step boxes' values in millimetres, held to their ranges where they are read (a step of 0
    // would never end a grid loop): the leading number of the text, crosses 10..210, mesh 1..210.
    double CrossStepMm() const;
    double MeshStepMm() const;
    // The boxes' texts corrected when they are left: out of range becomes the nearest bound's text,
    // a value inside the range keeps its text as typed.
    void ClampSteps();
};

// The text of a step box after leaving it: "lo" or "hi" when its leading number lies outside lo..hi
// (a text without a number reads 0), otherwise the text unchanged.
std::string ClampStepText(const std::string& text, int lo, int hi);

} // namespace vl
