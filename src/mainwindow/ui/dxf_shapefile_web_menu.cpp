/*
 * Fills the export menu of the main window with the CAD, GIS, 3-D and web formats. Items added
 * with AddExportItem run as soon as they are chosen, while AddRequestExportItem passes the handler
 * a filled ExportOptions. The handlers hold no data of their own: each reads the workspace when it
 * runs, so an export shows the objects and graphic settings of that moment.
 */
#include "mainwindow/ui/dxf_shapefile_web_menu.h"

#include <QAction>

#include <optional>

#include "core/workspace.h"
#include "exchange/dxf_export.h"
#include "exchange/html_export.h"
#include "exchange/obj_export.h"
#include "exchange/plot_export.h"
#include "exchange/shapefile_export.h"
#include "exchange/svg3d_export.h"
#include "exchange/ui/html_dialog.h"
#include "exchange/vrml_export.h"
#include "mainwindow/ui/main.h"
#include "exchange/exchange_state.h"

namespace vl {

using exchange::ExportKind;
using exchange::ExportOptions;

void AddCadAndWebExports(Main& main, Workspace& ws) {
    // The handlers run long after this function has returned, so they copy these two pointers. The
    // workspace and the window must outlive the menu items.
    Workspace* w = &ws;
    Main* m = &main;
    main.AddExportItem("objexhtml", "Interaktivna spletna prezentacija (.HTML + .OBJ)", [w, m] {
        Html dialog(*w, m);
        dialog.exec();
    });
    main.AddRequestExportItem("objexsvg", "Interaktivni SVG (.SVG)", ExportKind::Svg,
                              [w](const ExportOptions& o) {
                                  exchange::ExportSvg3d(*w, o.svg, exchange::Svg3dStyleFrom(w->graphics));
                              });
    main.AddRequestExportItem("objexvrml", "Virtual Reality Modelling Language (.VRML)", ExportKind::Vrml,
                              [w](const ExportOptions& o) {
                                  // The open grid window's surface grid joins the world (as the On
                                  // Station export takes it).
                                  std::optional<exchange::SurfaceGrid> grid;
                                  // The callback may be empty, so it is tested before the call.
                                  // The optional keeps the grid alive until ExportVrml returns,
                                  // and without a grid the export gets a null pointer.
                                  if (w->exchange.currentSurfaceGrid) grid = w->exchange.currentSurfaceGrid();
                                  exchange::ExportVrml(*w, o, exchange::VrmlStyleFrom(w->graphics),
                                                       grid ? &*grid : nullptr);
                              });
    main.AddExportItem("objexobj", "Object File (.OBJ)", [w] { exchange::ExportObj(*w); });
    // The plot file's item exists but is never shown.
    main.AddExportItem("objexpax", "CaveX Viewer (.PLT)", [w] { exchange::ExportPlot(*w); })
        ->setVisible(false);
    main.AddRequestExportItem("objexshp", "ESRI Shapefile (.SHP)", ExportKind::Shapefile,
                              [w](const ExportOptions& o) { exchange::ExportShapefiles(*w, o.shapefile); });
    main.AddRequestExportItem("objexdxf", "AutoCAD Drawing Interchange (.DXF)", ExportKind::Autocad,
                              [w](const ExportOptions& o) { exchange::ExportDxf(*w, o.dxf); });
}

} // namespace vl
