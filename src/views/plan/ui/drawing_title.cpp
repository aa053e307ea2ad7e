/*
 * Styles and fills the title label from the graphic settings, the current object's name and the
 * kind of view, then measures it.
 */
#include "views/plan/ui/drawing_title.h"

#include <QLabel>

#include "core/workspace.h"
#include "graphics/previews.h"
#include "platform/qt/window_host.h"
#include "views/output/ui/qpainter_canvas.h"

namespace vl {

double ShowDrawingTitle(QLabel* ime, const Workspace& ws, ViewKind kind, bool shown) {
    const GraphicSettings& gs = ws.graphics;
    const int cur = ws.store.currentobject;
    // Without a valid current object the name is empty.
    const std::string name = cur >= 1 && cur <= ws.store.objectcount() ? ws.store.object(cur).objectname : "";
    QFont f(QString::fromStdString(gs.titlefont.name.empty() ? kWindowFontName : gs.titlefont.name));
    f.setPointSizeF(gs.titlefont.size > 0 ? gs.titlefont.size : kWindowFontSize);
    f.setBold(gs.titlefont.bold);
    f.setItalic(gs.titlefont.italic);
    f.setUnderline(gs.titlefont.underline);
    ime->setFont(f);
    QPalette pal = ime->palette();
    pal.setColor(QPalette::WindowText, ToQColor(CanvasRgb(gs.titlefont.colour, gs.system)));
    ime->setPalette(pal);
    ime->setText(QString::fromStdString(DrawingTitle(gs, name, kind)));
    // The label takes its size from the font and text set above, so this must follow them; the
    // height is returned even when the label is hidden.
    ime->adjustSize();
    ime->setVisible(shown);
    return PixelsToTwips(ime->height());
}

} // namespace vl
