#pragma once
// Colours between the graphic settings and Qt: conversion, the theme colours, the colour dialog
// and the colour buttons of the settings and colouring windows.

#include <QColor>
#include <QPushButton>
#include <functional>

#include "state/colour.h"

namespace vl {

QColor ToQColor(Colour rgb); // an RGB colour (resolve theme references first)
Colour FromQColor(const QColor& c);

// Fills the theme colours from the application palette.
void ReadSystemColours(SystemColours& sys);

// The colour dialog: opens preset with `preset` and returns the chosen colour, or the preset when
// the dialog is closed without a choice. Tests replace it.
using ColourChooser = std::function<QColor(QWidget* parent, const QColor& preset)>;
QColor ChooseColourWithDialog(QWidget* parent, const QColor& preset);

// A push button that shows a colour as its face.
class ColourButton : public QPushButton {
    Q_OBJECT
  public:
    explicit ColourButton(QWidget* parent = nullptr);
    void SetColour(Colour c, const SystemColours& sys); // c may be a theme reference
    Colour colour() const { return colour_; }

  private:
    Colour colour_ = kSysButtonFace;
};

} // namespace vl
