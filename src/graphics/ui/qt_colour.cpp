/*
 * Converts colours between the settings and Qt, and shows them on buttons whose stored value may
 * be a theme reference.
 */
#include "graphics/ui/qt_colour.h"

#include <QColorDialog>

#include "platform/qt/capture.h"

namespace vl {

QColor ToQColor(Colour rgb) {
    // The mask keeps the low 24 bits; a theme reference must be resolved beforehand, as its index
    // is not a colour.
    const ColourChannels ch = SplitColour(rgb & 0xFFFFFF);
    return QColor(ch.red, ch.green, ch.blue);
}

Colour FromQColor(const QColor& c) { return RgbColour(c.red(), c.green(), c.blue()); }

void ReadSystemColours(SystemColours& sys) {
    auto take = [](Colour ref, Colour& into) {
        const std::int32_t rgb = OleColorToRgb(ref);
        // A negative result means no colour was found, and the previous value stays.
        if (rgb >= 0) into = rgb;
    };
    take(kSysButtonFace, sys.buttonFace);
    take(kSysButtonText, sys.buttonText);
    take(kSysWindowText, sys.windowText);
    take(kSysWindow, sys.window);
}

QColor ChooseColourWithDialog(QWidget* parent, const QColor& preset) {
    const QColor c = QColorDialog::getColor(preset, parent, QStringLiteral("Barva"));
    return c.isValid() ? c : preset;
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
    setAutoFillBackground(true);
    setFlat(false);
}

void ColourButton::SetColour(Colour c, const SystemColours& sys) {
    // Keeps `c` unresolved, so colour() returns the theme reference while the face shows its
    // present RGB.
    colour_ = c;
    const QColor q = ToQColor(ResolveColour(c, sys));
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }"
                                 "QPushButton:pressed { border: 2px inset #606060; }")
                      .arg(q.name()));
}

} // namespace vl
