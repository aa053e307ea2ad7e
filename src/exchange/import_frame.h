#pragma once
// The frame every import runs in. A reader turns the file's bytes into plain values (one
// ImportedSurvey per object to make) without touching the loaded objects; the frame then checks the
// bounds, makes the object rows, fills them, ties several surveys of one file together and computes
// them. So an import that fails (a file that cannot be opened or read, counts beyond the bounds, a
// structure that is not recognised) shows its message and leaves the loaded objects exactly as they
// were: nothing half-loaded, no beep.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/survey.h"

namespace vl {

struct Workspace;

namespace exchange {

// One object to make. Fields left as they are keep the values a new object row has.
struct ImportedSurvey {
    std::optional<std::string> name; // none: the row keeps its "Objekt<k>" name
    std::string comment;
    std::string fixt, fixx, fixy, fixz;
    double declination = 0;
    std::vector<Shot> shots; // shot 1 first
};

enum class ImportFailure {
    None,
    CannotOpen,  // the file cannot be read
    NotStandard, // the file's structure is not recognised
    TooLarge,    // more shots than an object holds
};

struct ImportResult {
    std::vector<ImportedSurvey> surveys;
    ImportFailure failure = ImportFailure::None;
    std::string message; // with a failure: the reader's own message in place of the frame's
};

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
// beside the loaded ones), with `path` as their path, ties several together, computes them and sets
// the reload flags. Returns the row of the first new object, 0 when none was made.
int StoreImportedSurveys(Workspace& ws, std::vector<ImportedSurvey>&& surveys, const std::string& path);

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
