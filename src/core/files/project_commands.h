#pragma once
// The commands of the main window's "Objekt" menu that create, open, save and close objects, and
// the recent-files list. The main window and the request dispatcher call these; every question and
// dialog goes through ws.prompter and ws.fileDialogs, the recent-files list through ws.settingsStore,
// and the main window's own effects (row colours, menu captions, other windows) through ws.hooks.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/survey_range.h"

namespace vl {

struct Workspace;
struct SurveyObject;
class SettingsStore;

// Opens project files (main.objopen Click). `handover` is the name handover of the "Odpri" item: a
// full path, or a folder followed by bare file names, all separated by the character of code 0
// ("" shows the open dialog). The names of one handover or dialog selection are opened from the
// last to the first, each into a new object row that is then computed; the last one opened (the
// first named) ends as the current object.
void ObjOpen(Workspace& ws, const std::string& handover = {});

// Opens the file of recent-files place `index` (1..8) as the recent-files menu does (main.spomin Click).
void ObjOpenRecent(Workspace& ws, int index);

enum class SaveOutcome {
    Saved,     // the file is written completely and the object carries the written path
    Cancelled, // the user cancelled a dialog or a question; nothing was written
    Failed,    // the write failed; a message was shown and the old file is untouched
};

// "Shrani" (main.objsave Click): saves the current object to its own path, showing the save dialog
// only when the object has no project-file path yet.
SaveOutcome ObjSave(Workspace& ws);

// "Shrani kot..." (main.objsaveas Click). `handover` is the save-path handover: a path to write
// without the dialog ("" shows the dialog). A path whose extension is not "kvx" shows the dialog
// preset with path + ".kvx".
SaveOutcome ObjSaveAs(Workspace& ws, const std::string& handover = {});

// "Shrani vse v enega" (main.objsavetoone Click): writes the valid shots of every checked object
// into one project file named "Zlitek"; the loaded objects stay as they are.
SaveOutcome ObjSaveToOne(Workspace& ws);

// "Nov" (main.objnew Click): appends an empty object row "Objekt<k>" with a fresh identification
// code and makes it current. False (after the limit message) when 255 objects are loaded.
bool ObjNew(Workspace& ws);

// "Zapri objekt" (main.objclose Click): closes the current object, asking to save unsaved changes
// first. True when the object was closed. During a batch close nothing is asked or refused.
bool ObjClose(Workspace& ws);

// Gives object `index` a newly drawn identification code and passes it to the entry windows that
// hold the old one (used by the rename question of the save and by the "ID koda objekta" command).
void AssignNewObjectId(Workspace& ws, int index);

// Draws a new identification code: five capital letters A..Z that no loaded object has.
std::string NewObjectId(Workspace& ws);

// Puts `path` at the top of the recent-files list (settings section "spomin", keys "1".."8").
void AddRecentFile(Workspace& ws, const std::string& path);

// The texts of the object limit and of a file that cannot be opened (the imports show them too).
std::string ObjectLimitMessage(const Workspace& ws);
std::string CannotOpenMessage(const Workspace& ws, const std::string& path);
// The text of a file refused for a number too large to compute with (the imports show it too): the
// cannot-open text, then the value as the file writes it and the object it belongs to.
std::string TooLargeValueMessage(const Workspace& ws, const std::string& path, SurveyValueKind kind,
                                 std::string_view value, std::string_view objectname);

// The eight places of the recent-files list, place 1 first; "" for an empty place.
std::vector<std::string> RecentFiles(const SettingsStore& settings);

// The question before a file is overwritten, and the message after a write failed (the old file
// stays as it was); every command that writes a file uses these.
std::string FileOverwriteQuestion(const Workspace& ws, const std::string& path);
void ShowFileWriteFailure(Workspace& ws, const std::string& path);

// A file other than a project file has just been written at `path` (an export, a measured path, a
// grid, an overlay, a world file, a printout to a file), replacing what stood there. A loaded object
// whose project file that was (the same file by any spelling) no longer has its data in any file:
// it carries "*" from now on, and the main window shows it at once, so that closing it or quitting
// asks first. Every writer calls this after each file it replaced, and never after a failed write.
void NoteFileWritten(Workspace& ws, const std::string& path);

// True when a save of `o` would write byte for byte what the project file it was loaded from or last
// saved to (its path, with or without the unsaved mark) holds now: closing it without a save loses
// nothing. The object is left as it was.
bool SaveWouldWriteWhatItsFileHolds(SurveyObject& o);

} // namespace vl
