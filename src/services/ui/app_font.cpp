#include "services/ui/app_font.h"

#include <QApplication>
#include <QStringList>

namespace vl {

QFont ApplicationFont() {
    QFont font;
    // A family that is missing falls through to the style hint's font (the system sans font)
    // without any message.
    font.setFamilies(QStringList{QString::fromLatin1(kApplicationFontFamily)});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kApplicationFontPointSize);
    return font;
}

void SetApplicationFont() {
    QApplication::setFont(ApplicationFont());
}

} // namespace vl
