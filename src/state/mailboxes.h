#pragma once
// The main window's mailboxes: where other windows leave their requests for the main window's
// activation handler (the dispatcher), with the data that goes with them. Each field is one Tag of the
// original program; its words are the constants of mainwindow/requests.h. A window writes its word
// and then shows the main window; the dispatcher takes the word out before it serves it.
//
// These are Workspace fields: the extended profile's own Tag (words for the extended profile:
// "nalozi", "rocniukrep", "nalozidiskrepanco") and its open flag, the entry windows' open flags and
// `klabel` codes, the correction window's Tag and its "data changed" Tag (`objcorr`), the confirmed
// settings request (`mnunasta`) and the file named on the command line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/geometry_backup.h"
#include "state/recorded_input.h"

namespace vl {

// A drawing window's requests to the main window ("rocniukrep", "ajmokorekcijo"). Kept apart from the
// window's own Tag, so that a word the main window leaves for a view is never taken for a request.
struct ViewRequests {
    bool open = false;   // the window is loaded (its open flag, `mnutloris` / `mnuprofil`)
    std::string request; // the word posted to the main window
    int obizbor = 0;     // index of the object selected in the view, which a manual move concerns
};

// One row of the misclosure-move dialog `dis`: `Label1`(i), `Text1`(i), `Check1`(i).
struct MisclosureDialogRow {
    std::string station;
    std::string target;
    bool moveOn = true; // "po zanki naprej"
};

// The misclosure-move dialog `dis` as the main window reads it.
struct MisclosureDialog {
    bool loaded = false; // the dialog is open; only an open dialog can be read
    std::string groups;  // `Text2`: the manual placement groups, one per line (CR LF between lines)
    std::vector<MisclosureDialogRow> rows;
};

// What a station picked in the correction window's point picker becomes: the target point, a
// selected point ("i") or a stationary point ("s").
enum class PickRole { kTarget, kPoint, kStationary };

// State of the correction window `korekcija` that requests read and write. Its Tag ("ok+", "ok-",
// "+" = an operation waits, "ok", "xxx", "start!") is Workspace::correctionWindowTag.
struct CorrectionWindowState {
    std::string toolbar;  // Tag of `Toolbar1`: the operation word of a "+" request
    std::string okvir;    // identification code of the object being corrected
    // The load number of that object: the window holds this loading of it, whatever code it has
    // been given since, and no object opened later under its code. 0: none.
    std::uint64_t okvirLoad = 0;
    int tbundoImage = 19; // 17 undo available, 19 not
    int tbredoImage = 20; // 18 redo available, 20 not
    std::string tbok;     // "+" once a correction step has been applied
    // `mnuukrep` Tag: the misclosure dialog was opened from this window ("+"), confirmed ("++"),
    // cancelled ("--"); "" at rest.
    std::string mnuukrep;
    // The point picker `kortocka` hands back here ("kt+" confirmed, "kt-" cancelled), apart from the
    // window's Tag, so that the state of applied corrections ("ok") survives a pick. The role the
    // correction window asks for is a value; its caption, as the menu showed it, is only what the
    // picker shows (so the role never depends on the letter mode). With "kt+": whether a point row was
    // selected, the picked object and end.
    std::string kortocka;
    PickRole pickerRole = PickRole::kPoint;
    std::string pickerCaption;
    bool pickerRow = false;
    int pickerObject = 0, pickerEnd = 0;
};
inline constexpr int kImageUndoOn = 17, kImageUndoOff = 19, kImageRedoOn = 18, kImageRedoOff = 20;

// The shots of an object as an entry window's commit numbered them: for each shot after the commit
// (source[r - 1] for shot r), the shot it was before, 0 for a row added.
struct RenumberedShots {
    std::uint64_t loadnumber = 0; // SurveyObject::loadnumber
    std::vector<int> source;
};

struct Mailboxes {
    ViewRequests tloris; // plan window
    ViewRequests profil; // profile window
    // Extended profile: its requests, its selected object and the new manual placement groups
    // (element 0 of the measures string) it posts with "rocniukrep" for that object.
    std::string iprofil;
    int iprofilObizbor = 0;
    std::string iprofilUkrep;
    // The move itself, as the correction's backups keep it to make it again (null: not recorded).
    std::shared_ptr<const RecordedInput> iprofilMove;
    // While the extended profile is open, every commit that numbered an object's shots otherwise, in
    // order: its next load follows them (the shots it remembers the user flipped).
    std::vector<RenumberedShots> iprofilRenumbered;

    // The whole new measures string of the object of a plan or profile "rocniukrep" (`uiber`).
    std::string postedmeasures;
    // The move itself, as the correction's backups keep it to make it again (null: not recorded).
    std::shared_ptr<const RecordedInput> postedmove;

    // Shot entry `vnos`: "+" = commit its grid; `mnusave` "+" = save after the commit.
    std::string vnos;
    std::string vnosMnusave;
    // Coordinate entry `vnostock`: "+" = commit; `mnushrani` "+" = save, "-" = grids are current.
    std::string vnostock;
    std::string vnostockMnushrani;

    CorrectionWindowState korekcija;

    // `mnudis`: the misclosure-move dialog was confirmed from "main", "tloris", "profil" or "iprofil",
    // or "odstranirocneukrepe" ("Počisti premike").
    std::string mnudis;
    MisclosureDialog dis;

    // `objexp`: "+" = the export-options dialog was answered; `izvozi`: the export kind its first
    // run wrote, or "xxx" when cancelled.
    std::string objexp;
    std::string izvozi;

    // The correction backups "corr", "undo" and "redo".
    CorrectionBackups backups;
};

} // namespace vl
