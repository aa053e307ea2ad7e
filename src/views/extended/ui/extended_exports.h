#pragma once
// The extended-profile window's picture exports: its PDF and SVG items ("Izvozi sliko") write the
// extended profile's page through views/extended/extended_export.h.

namespace vl {

struct Workspace;
class Iprofil;

void ConnectExtendedExports(Iprofil& window, Workspace& ws);

} // namespace vl
