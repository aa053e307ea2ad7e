#pragma once
// The one object that holds the program-wide state: the survey store, the program settings in
// force, the letters, the reload and open flags, the request mailboxes and the platform services.
// main() owns it and passes it by reference; a test builds a fresh one.

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/survey.h"
#include "core/text/letters.h"
#include "state/correction_selection.h"
#include "state/graphic_settings.h"
#include "state/kept_view.h"
#include "state/mailboxes.h"
#include "state/page_setup.h"
#include "state/shared_view_checks.h"

namespace vl {

// State of higher folders, held by the Workspace but defined where it is used, so that a change in
// one of them does not reach the survey core. workspace/workspace_parts.cpp puts them together.
namespace layers {
struct LayerState;
}
namespace exchange {
struct ExchangeState;
}
namespace entry {
struct TableLayoutRequests;
}
struct ListingPrintState;

class Prompter;
class SettingsStore;
class FileDialogs;
class Clipboard;

// Operations of the main window that core routines call (the statistics panel, the row selection).
// The main window implements them; the default does nothing, so core code runs headless.
class MainWindowHooks {
  public:
    virtual ~MainWindowHooks() = default;
    virtual void UpdateStatistics() {}
    virtual void SelectObjectRow() {}
    // Serves confirmed program settings: reads the settings window, applies and saves them.
    virtual void ApplyConfirmedSettings() {}
    // Object commands (new, open, save, close): rows added, removed or changed; the recent-files
    // list changed; an object's code changed (code box, entry captions); the last object was closed
    // (close or hide every other window); an entry window's object was closed in a batch close.
    virtual void RefreshObjectList() {}
    virtual void RecentFilesChanged() {}
    virtual void ObjectIdChanged() {}
    virtual void CloseWindowsAfterLastObject() {}
    virtual void CloseEntryWindow(bool /*coordinateEntry*/) {}
    // An object was marked unsaved by another window: its row shows the mark at once.
    virtual void ObjectMarked(int /*object*/) {}
};

// Uniform numbers in [0, 1) for the identification codes; tests inject a fixed sequence.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double Next() = 0;
};

// Program settings in force (section "sistem" of the settings store).
struct ProgramSettings {
    std::string unitname = "m";
    double unitfactor = 1; // metres per unit
    int decimals = 3;      // 0..10
    // Captions of X (east), Z (north) and Y (up), each ending in ": ".
    std::string kox = "X: ", koy = "Y: ", koz = "Z: ";
    std::string axisnames = "X\tY\tZ";   // the three axis names joined by TAB
    std::string statrows = "+++++++   "; // '+' at position i: statistics row i is shown
};

// Answer of the last ShowMessage (a button code) or ShowInputBox (the typed text, "" when cancelled).
struct LastAnswer {
    bool isText = true;
    int code = 0;
    std::string text;
};

// State of an entry window (shot entry `vnos`, coordinate entry `vnostock`) as other code reads it.
struct EntryWindowState {
    bool open = false;      // open flag of its menu in the main window ("+")
    std::string puppetPlan; // editor puppet state of its plan puppet menu: "+", "ok", "-" or ""
    std::string puppetProfile;
    std::string puppetExtended; // the same for its extended-profile puppet menu (`mnuiprofil`)
    std::string klabel;         // identification code of the object loaded in the window
    int ime = 0;                // index of the object row the window edits
    int row = 0;                // grid row (shot) a following view selects while its puppet state is "-"
    bool livePuppetEdit() const { return open && (puppetPlan == "+" || puppetProfile == "+"); }
};

struct Workspace {
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

  private:
    // Owners of the parts below whose types live in higher folders (declared first: built first).
    std::unique_ptr<ListingPrintState> listingPrintPart_;
    std::unique_ptr<layers::LayerState> layersPart_;
    std::unique_ptr<exchange::ExchangeState> exchangePart_;
    std::unique_ptr<entry::TableLayoutRequests> tableLayoutPart_;

  public:
    SurveyStore store;
    text::Letters letters;
    ProgramSettings settings;
    GraphicSettings graphics; // colours, sizes, modes, ramps, passage model, colouring windows

    // Counts the computations of passage wall points: a view that keeps them from its last
    // activation reads them again when this has moved (a change of the passage model in the graphic
    // settings recomputes every wall and redraws the open views without activating them).
    std::uint64_t wallsComputed = 0;

    // View reload flags (profile, plan, extended profile) and tool reload flags (distance tool,
    // plane tool, correction point dialog, link dialog): '+' asks for a rebuild on next activation.
    std::string viewReload = "---";
    std::string toolReload = "----";
    void SetReloadFlags() {
        viewReload = "+++";
        toolReload = "++++";
    }

    EntryWindowState shotEntry;       // vnos
    EntryWindowState coordEntry;      // vnostock
    bool extendedProfileOpen = false; // mnuiprofil
    bool underlayOpen = false;        // indpodlaga
    bool overlayOpen = false;         // indgis
    bool gridOpen = false;            // indmreza
    std::string extendedProfileTag;   // "nalozi": rebuild every object on next activation
    std::string correctionTag;        // objcorr: "nalozi" when its copy of the data is out of date
    std::string batchCloseMark;       // mnumnogo: "zapiramo vse" while an import closes all objects
    bool batchClosing() const { return batchCloseMark == "zapiramo vse"; }
    std::string settingsRequest; // mnunasta: "+" once the settings window has been confirmed

    LastAnswer lastanswer;       // left by ShowMessage / ShowInputBox
    std::string pdf1, pdf2;      // PDF template head and tail, built at start-up
    std::string mydir;           // start-up folder
    std::string commandlinefile; // file named on the command line, opened by the first activation

    // Object commands (new, open, close): the request mark of "Nov" and the windows that closing
    // the last object closes or hides, as flags until those windows exist.
    std::string newObjectRequest;      // objnew: "vnos" or "vnostock" (F4/F5 with no object loaded)
    std::string correctionWindowTag;   // korekcija: "finito" just before it is closed
    bool correctionOpen = false;       // korekcija
    bool listingPrintOpen = false;     // psetup
    bool pageSetupShown = false;       // robovi (stays loaded as the page-setup store)
    bool graphicSettingsShown = false; // barve
    bool objectColouringShown = false; // obj
    bool noteColouringShown = false;   // opomb
    bool underlayShown = false;        // georef
    bool overlayShown = false;         // gis
    bool gridShown = false;            // mreza
    RandomSource* random = nullptr;    // null: a generator seeded from the clock

    PageSetup pageSetup;             // the page the drawing windows print and export on (robovi)
    SharedViewChecks viewChecks;     // check items shared by the drawing windows ("Upoštevaj stikala")
    KeptViewState profilKept;        // the profile window's state from its last closing
    ListingPrintState& listingPrint; // the listing print dialog's options and caller (psetup)

    Mailboxes mail;                 // requests left for the main window's activation handler, with their data
    CorrectionSelection correction; // what the correction window hands to the correction engine
    layers::LayerState& layers;     // surface grid and point overlay
    exchange::ExchangeState& exchange;       // survey-format imports and exports
    entry::TableLayoutRequests& tableLayout; // layout requests of the two entry grids

    // Platform services; set by main() or by a test.
    Prompter* prompter = nullptr;
    SettingsStore* settingsStore = nullptr;
    FileDialogs* fileDialogs = nullptr;
    Clipboard* clipboard = nullptr;
    MainWindowHooks* hooks = nullptr;

    void UpdateStatistics() {
        if (hooks && !batchClosing()) hooks->UpdateStatistics();
    }
    void SelectObjectRow() {
        if (hooks && !batchClosing()) hooks->SelectObjectRow();
    }
    // Marks object `i` unsaved ("*") and lets the main window show it.
    void MarkUnsaved(int i) {
        store.object(i).MarkUnsaved();
        if (hooks && !batchClosing()) hooks->ObjectMarked(i);
    }
};

} // namespace vl
