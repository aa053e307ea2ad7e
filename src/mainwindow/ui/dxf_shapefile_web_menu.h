#pragma once
// The CAD, GIS, 3-D and web exports in the main window's menu "Izvozi objekt".

namespace vl {

class Main;
struct Workspace;

// Adds "Interaktivna spletna prezentacija (.HTML + .OBJ)", "Interaktivni SVG (.SVG)", "Virtual
// Reality Modelling Language (.VRML)", "Object File (.OBJ)", the hidden "CaveX Viewer (.PLT)", "ESRI
// Shapefile (.SHP)" and "AutoCAD Drawing Interchange (.DXF)". The Shapefile, SVG, VRML and DXF exports
// ask for their options through the export-options dialog first.
void AddCadAndWebExports(Main& main, Workspace& ws);

} // namespace vl
