#pragma once
// The profile window's picture exports: its PDF and SVG items ("Izvozi sliko") write the profile's
// page through views/profile/profile_export.h.

namespace vl {

struct Workspace;
class Profil;

void ConnectProfileExports(Profil& window, Workspace& ws);

} // namespace vl
