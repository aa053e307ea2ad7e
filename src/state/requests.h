#pragma once
// The request words that windows leave in the main window's mailboxes (and the answers the main
// window writes back). They are kept exactly as the program has always used them; compare and
// assign only through these names.

#include <array>
#include <string_view>

namespace vl::req {

// General words.
inline constexpr std::string_view kPlus = "+";        // a request is waiting / an open flag / "confirmed"
inline constexpr std::string_view kMinus = "-";       // coordinate entry: its grids are current
inline constexpr std::string_view kNalozi = "nalozi"; // survey data changed: reload from scratch

// Drawing windows (plan `tloris`, profile `profil`, extended profile `iprofil`).
inline constexpr std::string_view kRocniukrep = "rocniukrep";       // a manual misclosure move was made
inline constexpr std::string_view kAjmokorekcijo = "ajmokorekcijo"; // open the loop correction
inline constexpr std::string_view kNalozidiskrepanco = "nalozidiskrepanco"; // misclosure moves changed

// Correction window `korekcija`: its Tag.
inline constexpr std::string_view kOkPlus = "ok+";   // keep the corrections
inline constexpr std::string_view kOkMinus = "ok-";  // discard the corrections
inline constexpr std::string_view kOk = "ok";        // a correction request has been served
inline constexpr std::string_view kXxx = "xxx";      // served: close without asking / export cancelled
inline constexpr std::string_view kStart = "start!"; // freshly loaded correction window

// Correction window: words of its toolbar's Tag that the main window serves itself.
inline constexpr std::string_view kUndo = "undo";
inline constexpr std::string_view kRedo = "redo";
inline constexpr std::string_view kUkrep = "ukrep"; // misclosure move confirmed from the correction window

// Correction operations run by the correction engine.
inline constexpr std::string_view kObjektsmeri = "objektsmeri";     // turn every azimuth
inline constexpr std::string_view kObjektdolzine = "objektdolzine"; // scale every length
inline constexpr std::string_view kObjektrazteg = "objektrazteg";   // stretch vertically
inline constexpr std::string_view kPovpreci = "povpreci";           // points onto their mean
inline constexpr std::string_view kTockeksidru = "tockeksidru";     // points onto the target
inline constexpr std::string_view kNovakoordinata = "novakoordinata";
inline constexpr std::string_view kZankaenakomerno = "zankaenakomerno"; // close a loop: even shares
inline constexpr std::string_view kZankadolzine = "zankadolzine";       // by shot length
inline constexpr std::string_view kZankakoti = "zankakoti";             // mainly by the angles
inline constexpr std::string_view kPoligonenakomerno = "poligonenakomerno"; // bend a section: even
inline constexpr std::string_view kPoligondolzine = "poligondolzine";       // by shot length
inline constexpr std::string_view kPoligonkoti = "poligonkoti";             // mainly by the angles
inline constexpr std::array<std::string_view, 12> kCorrectionOperations = {
    kObjektsmeri,    kObjektdolzine,  kObjektrazteg,      kPovpreci,
    kTockeksidru,    kNovakoordinata, kZankaenakomerno,   kZankadolzine,
    kZankakoti,      kPoligonenakomerno, kPoligondolzine, kPoligonkoti,
};

// Misclosure-move dialog `dis`: words in the Tag of the main window's menu item `mnudis`.
inline constexpr std::string_view kDisMain = "main";
inline constexpr std::string_view kDisTloris = "tloris";
inline constexpr std::string_view kDisProfil = "profil";
inline constexpr std::string_view kDisIprofil = "iprofil";
inline constexpr std::string_view kOdstranirocneukrepe = "odstranirocneukrepe"; // "Počisti premike"

// Export-options dialog `izvozi`: export kinds, tested in this order.
inline constexpr std::string_view kExportCompass = "compass";
inline constexpr std::string_view kExportOnStation = "onstation";
inline constexpr std::string_view kExportShapefile = "shapefile";
inline constexpr std::string_view kExportAutocad = "autocad";
inline constexpr std::string_view kExportSvg = "svg";
inline constexpr std::string_view kExportVrml = "vrml";
inline constexpr std::array<std::string_view, 6> kExportKinds = {
    kExportCompass, kExportOnStation, kExportShapefile, kExportAutocad, kExportSvg, kExportVrml,
};

// Extended profile `iprofil`: words of its own Tag besides the general ones.
inline constexpr std::string_view kFirstUnfold = "++";    // freshly loaded: centre on the first unfolding
inline constexpr std::string_view kPrejeto = "prejeto";   // a follower took this window's view
inline constexpr std::string_view kStartMark = "start";   // activation mark after a load: fit and draw

} // namespace vl::req
