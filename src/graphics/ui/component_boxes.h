#pragma once
// "Uporabi za:" and its four check boxes ("Točke", "Oznake točk", "Vizure", "Prostori"), shared by
// the two colouring windows: they choose which drawing components take the colouring.

#include <QCheckBox>
#include <QLabel>

#include "state/colouring.h"

class QVBoxLayout;

namespace vl {

struct ComponentBoxes {
    QLabel* caption = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;

    // Builds the caption (named `captionName`) and the boxes Check1..Check4 in `parent`, adds them to
    // `layout` and writes the boxes' states into `*target` on every change.
    void Build(QWidget* parent, const char* captionName, QVBoxLayout* layout, ColouringComponents* target);
    // Shows `k` in the boxes.
    void Show(const ColouringComponents& k);
};

} // namespace vl
