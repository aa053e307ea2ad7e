#pragma once
// The frame every import runs in. A reader turns the file's bytes into plain values (one
// ImportedSurvey per object to make) without touching the loaded objects; the frame then checks the
// bounds, makes the object rows, fills them, ties several surveys of one file together and computes
// them. So an import that fails (a file that cannot be opened or read, counts beyond the bounds, a
// structure that is not recognised, a declination or fixed-station coordinate beyond the bound of the
// survey's numbers) shows its message and leaves the loaded objects exactly as they were: nothing
// half-loaded, no beep.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/model/survey_range.h"

namespace vl {

struct Workspace;

namespace exchange {

// One object to make. Fields left as they are keep the values a new object row has.
struct ImportedSurvey {
    std::optional<std::string> name; // none: the row keeps its "Objekt<k>" name
    std::string comment;
    // The fixed station's coordinates are stored as they are given here. A reader that rewrites a
    // file's number keeps the text as written when it lies beyond the bound, so that the frame
    // refuses it naming what the file holds.
    std::string fixt, fixx, fixy, fixz;
    // The declination as the file writes it ("" for none). The frame reads it as a project file's
    // declination is read, a comma counting as the decimal point.
    std::string declination;
    // Shot 1 first. The object takes the vector over with its empty shot 0 put in front, in place
    // where the reader made room for it (ReserveShots): a large survey is not copied once more.
    std::vector<Shot> shots;
};

// Makes room for `count` shots of `survey` at once, and for the shot 0 its object puts in front.
void ReserveShots(ImportedSurvey& survey, std::size_t count);

enum class ImportFailure {
    None,
    CannotOpen,  // the file cannot be read
    NotStandard, // the file's structure is not recognised
    TooLarge,    // more shots than an object holds
    NotANumber,  // a field that must hold a number holds none (`line`, `text`)
    NoShot,      // the file holds lines of shots, none of which the reader could take (`line`, `text`)
};

struct ImportResult {
    std::vector<ImportedSurvey> surveys;
    ImportFailure failure = ImportFailure::None;
    std::string message; // with a failure: the reader's own message in place of the frame's
    // NotANumber: the line of the file (from 1) and the field as the file holds it; NoShot: the first
    // line that looks like a shot and the line itself.
    std::size_t line = 0;
    std::string text = {};
};

// The refusals a reader gives: a field that is no number, a file of shot lines that gave no shot.
ImportResult NotANumberFailure(std::size_t line, std::string_view text);
ImportResult NoShotFailure(std::size_t line, std::string_view text);

// The message a failed reading shows, naming the file, the line and the text where the reader gave
// them, in the letters in force; the reader's own message after the file's name when it gave one
// ("jama.gpx: V datoteki ni nobene točke sledi. Uvoz je prekinjen."); "" for the failures whose
// message the frame gives (the file cannot be read, its structure, its size).
std::string ReaderFailureMessage(const Workspace& ws, const ImportResult& result, const std::string& path);

// The value of an imported declination text, as a project file's declination line is read: 0 for
// none, nullopt beyond the bound (SurveyValue).
std::optional<double> ImportedDeclination(std::string_view text);

// The refusal of a file that gives a declination or a fixed-station coordinate beyond the bound of
// the survey's numbers, checked as opening a project file checks them, so that everything an import
// loads can be saved and opened again: the message the project-file open gives (naming the first such
// value as the survey holds it and the survey's name), or "" when every value lies within the bound.
std::string ValueBeyondTheBoundMessage(const Workspace& ws, const std::vector<ImportedSurvey>& surveys,
                                       const std::string& path);

// The unit question of the multi-survey imports.
enum class UnitQuestion { Compass, OnStation };

// What a multi-survey import does after the objects are made (the On Station grid hand-over).
using AfterImport = std::function<void(Workspace&)>;

// Single-object imports: the open dialog with `filter`, the file read whole and handed to `read`
// with the chosen filter entry (1-based). `read` returns one survey (or a failure).
using SingleReader = std::function<ImportResult(std::string_view bytes, int filterIndex)>;
void RunSingleImport(Workspace& ws, const std::string& filter, const SingleReader& read);

// Multi-survey imports: the open dialog, the unit question, then `read` with the length factor and
// whether the user asked for the lengths to be adapted.
using MultiReader = std::function<ImportResult(std::string_view bytes, double lengthfactor, bool adapt)>;
void RunMultiImport(Workspace& ws, const std::string& filter, UnitQuestion question, const MultiReader& read,
                    const AfterImport& after = {});

// Makes the objects of `surveys` (all or none: false, with the limit message, when they do not fit
// beside the loaded ones), with `path` as their path, ties several together, computes them (with
// `compute`) and sets the reload flags. Returns the row of the first new object, 0 when none was made.
int StoreImportedSurveys(Workspace& ws, std::vector<ImportedSurvey>&& surveys, const std::string& path,
                         const ComputeOptions& compute = {});

// Ties the objects after `objectsbefore` together through shared station names, breadth first from
// the first of them: a tied object gets the shared station as its fixed station and the link string
// to that station in the object it was found from. Names holding "/" (a link string cannot carry
// them) and empty names are never shared.
void LinkImportedSubsurveys(SurveyStore& store, int objectsbefore);

// Texts of the multi-survey import's failures.
// The message for a file that holds more shots than an object may (65,025), naming the limit.
std::string ShotLimitMessage(const Workspace& ws, const std::string& path);

inline constexpr const char* kNotAccessible = "Datoteka ni dostopna.";
inline constexpr const char* kNotStandard = "Datoteka ne ustreza standardom.";

} // namespace exchange
} // namespace vl
