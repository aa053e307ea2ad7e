#pragma once
// What the main window reads of an entry window when it commits it: the header boxes and the
// logical fields of the grid rows. The shot-entry and coordinate-entry windows implement this over
// their grid models; the commit itself needs no window, so it runs headless in tests.

#include <memory>
#include <string>

namespace vl {

struct SurveyObject;
class RecordedInput;

// Header boxes of an entry window. `kDec` exists only in the shot-entry window; the coordinate-entry
// window answers "" for it and the commit does not read it there.
enum class EntryHeaderField {
    kIme,      // object name ("Ime objekta")
    kFixt,     // fixed station ("Fiksna točka")
    kFixx,     // "Horizontalnost (X)"
    kFixy,     // "Vertikalnost (Z)"
    kFixz,     // "Transverzalnost (Y)"
    kDec,      // declination ("Odklon smeri")
    kKomentar, // the room list ("Pritikline")
};

// Logical fields of a shot-entry grid row, 1..15, whatever column the user's table layout puts them
// in (the window maps them through its `red` array).
enum ShotEntryField : int {
    kFieldFrom = 1,
    kFieldTo = 2,
    kFieldLength = 3,
    kFieldAzimuth = 4,
    kFieldInclination = 5,
    kFieldLeft1 = 6,
    kFieldRight1 = 7,
    kFieldUp1 = 8,
    kFieldDown1 = 9,
    kFieldLeft2 = 10,
    kFieldRight2 = 11,
    kFieldUp2 = 12,
    kFieldDown2 = 13,
    kFieldNote = 14,
    kFieldSwitches = 15,
};
inline constexpr int kShotEntryFields = 15;

class EntryGrid {
  public:
    virtual ~EntryGrid() = default;
    // Text of a header box exactly as it stands.
    virtual std::string HeaderField(EntryHeaderField field) const = 0;
    // Number of data rows of the (connections) grid: its row count minus the header row. Every data
    // row becomes a shot, blank rows included.
    virtual int DataRowCount() const = 0;
    // Text of logical field k (1..15) of data row r (1..DataRowCount()) exactly as the cell holds it.
    // Only the shot-entry grid is read this way; the coordinate-entry grids are read by the
    // coordinate-grid copy.
    virtual std::string Field(int row, int k) const = 0;
    // The switch record of data row r as it was loaded, when nobody has touched the row's switch cell
    // since; null otherwise. The commit stores it unchanged, so opening an object and confirming never
    // rewrites a record (an empty one, or one holding values the switch text cannot express).
    virtual const std::string* StoredSwitchRecord(int /*row*/) const { return nullptr; }

    // The commit of the window's grid into `object`, the object the window edits. Other windows may
    // have written into it since the window loaded it or last committed (a flip into a switch record,
    // a correction into the lengths and angles): before the commit writes, every cell nobody has
    // written since takes what the object holds now, so that the commit keeps the other window's
    // change, while a cell the user wrote keeps their text. After it has written, the window's rows
    // are the object's shots as committed.
    virtual void TakeObjectChanges(const SurveyObject& /*object*/) {}
    virtual void HandedOver(const SurveyObject& /*object*/) {}
    // The shot of `object` that data row r holds as the rows stand before the commit writes them:
    // 1..shotcount, or 0 for a row added since the window took the object's shots. -1 when the rows
    // were not taken from `object` as it stands (another loading, another shot count), so that the
    // commit's rows are known by their place only.
    virtual int ShotOfRow(int /*row*/, const SurveyObject& /*object*/) const { return -1; }
    // The user's input the commit about to be made into `object` carries, as a correction's backups
    // keep it to make it again (state/recorded_input.h): the cells written since the window took the
    // rows or last committed them, by row after the rows inserted and deleted, and the header boxes.
    // Null when the window cannot say.
    virtual std::shared_ptr<const RecordedInput> RecordCommit(const SurveyObject& /*object*/) const {
        return nullptr;
    }
};

} // namespace vl
