#pragma once
// View-state rules that the drawing windows (plan, profile, extended profile) share: the one zoom
// setter with its floor, the one selection check and the keyboard's selection stepping, the manual
// misclosure move of the space bar, and the measured path with its clipboard text and path file.
// Plain C++: the windows in views/<view>/ui/ call these.

#include <cstddef>
#include <string>
#include <vector>

namespace vl {

struct Workspace;
class SurveyStore;
struct SurveyObject;
struct TieEntry;

// ---- zoom ------------------------------------------------------------------------------------------

// The smallest zoom a view takes (screen twips per program unit). Nothing below it is ever stored,
// so no view divides by a zoom of 0.
inline constexpr double kZoomFloor = 0.0001;

// The one zoom setter: `requested` held at the floor; a value that is not finite keeps `current`.
double ZoomWithFloor(double requested, double current);
// Wheel: zoom × (1 + rotation / 1000); one notch (120) forward multiplies by 1.12.
double WheelZoom(double zoom, int rotation);
// Zoom drag: zoom × (1 + (lasty − y) / 1000), pointer positions in twips; moving up zooms in.
double DragZoom(double zoom, double lasty, double y);
// Ctrl+Alt keys: in × 11/10, out × 10/11.
double KeyZoom(double zoom, bool in);

// Page preview: the zoom at which a page of `wMm` × `hMm` at 1:`scale` spans two thirds of a
// window of `width` × `height` twips in its tighter direction; `current` when nothing fits.
double PagePreviewZoom(double width, double height, double wMm, double hMm, double unitfactor, double scale,
                       double current);

// ---- selection -------------------------------------------------------------------------------------

// The one selection check, made before any shot index is used: object 1..objectcount and shot
// 1..its shot count. Anything else means no selection.
bool SelectionValid(const SurveyStore& store, int obizbor, int izbor);
// The object holds a drawn shot (status '2'); false for an object that does not exist.
bool HasDrawnShot(const SurveyStore& store, int obj);

// Keyboard stepping of the selected shot (Up: previous, Down: next valid shot, through the objects
// with their wrap rules) and of the selected object (Tab forward, with a modifier backward). A
// search that ends on no valid selection leaves the selection as it was.
void StepShot(const SurveyStore& store, int& obizbor, int& izbor, bool forward);
void StepObject(const SurveyStore& store, int& obizbor, int& izbor, bool forward);

// ---- manual misclosure move ------------------------------------------------------------------------

struct ManualMoveResult {
    enum Kind { None, Refused, Posted } kind = None;
    std::string measures; // the object's new measures string (Posted)
    std::string message;  // why it was refused (Refused)
};

// Which ties of the selected shot let the space bar move it: the plan's a loop misclosure ("b-"),
// the profile's any tie whose ends lie apart ("-"), so that there a move can be walked on and
// taken back again.
enum class MoveWhen { LoopMisclosure, EndsApart };

// Points compared exactly, as == compares them: -0 equals 0, and a point with a coordinate that is not
// a number equals no point. A look-up costs the same however many points are held, so that the
// space bar's moves keep one candidate per place also where tens of thousands of ends meet.
class ExactPointSet {
  public:
    // Room for `n` points without growing.
    void Reserve(std::size_t n);
    // Adds the point; false when an equal point is held already (it is not added again).
    bool Insert(double x, double y, double z);

  private:
    struct Key {
        double x, y, z;
    };
    // Open addressing: a point lies in the first free slot from its hash on, so one that is held
    // is found before the first free slot.
    std::vector<Key> slots_;
    std::vector<char> used_;
    std::size_t count_ = 0;
    void Grow(std::size_t slots);
};

// A point as the program shows it, each coordinate as 15-digit text: where a shot lies now is found
// among candidate places computed apart from it by this comparison.
class ShownPoint {
  public:
    ShownPoint(double x, double y, double z);
    // Each coordinate shows the same text as this point's.
    bool Shows(double x, double y, double z) const;

  private:
    double v_[3];
    std::string text_[3];
};

// One place the space bar can lay the selected shot on: its from-end and to-end there, and the shot
// whose end it meets there (the name written into the group; made only for the place taken).
struct MoveCandidate {
    double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    int shot = 0;
};

struct MoveCandidates {
    std::vector<MoveCandidate> places; // in the order repeated presses walk them
    int home = 0; // the first shot an end of the selected shot coincides with ("+"), 0 when none
};

// The candidate places of shot `shot` of `o` from its tie list `ties`: first the entries at its
// from-end, each adding the place where the from-end lies on the other shot's end unless a place
// found before has its from-end exactly there; then the entries at its to-end the same way by the
// to-ends. The shot keeps its own vector at every place. Entries that name no shot of `o` add
// nothing.
MoveCandidates ManualMoveCandidates(const SurveyObject& o, int shot, const std::vector<TieEntry>& ties);

// The space bar's move of a loop misclosure to the next junction of the selected shot: from the
// shot's tie list, its placement candidates; the new manual group (or the removal of the last one)
// in element 0 of the object's measures string. None when the selection is not valid or the shot
// has no tie of the kind `when` names; Refused when a shot name that would go into the string
// holds "_", "{", "}" or "|", which the string cannot carry.
ManualMoveResult ManualMisclosureMove(const SurveyStore& store, int obj, int shot,
                                      MoveWhen when = MoveWhen::LoopMisclosure);

// The manual placement groups ("{placed|reference}...", element 0 of a measures string) after a move
// of shot group `newGroup`: when the last group equals `oldGroup` (the move returns the shot to where
// it lay before), that group is removed and nothing is added; otherwise the last group is replaced
// (well-formed text ends with an empty piece, so the new group is appended).
std::string ReplaceManualGroup(const std::string& groups, const std::string* oldGroup, const std::string& newGroup);
// Why a move between the two named shots cannot be written ("" when it can): names holding "_",
// "{", "}" or "|" cannot travel in a measures string.
std::string ManualMoveRefusal(const std::string& self, const std::string& target);

// ---- measured path ---------------------------------------------------------------------------------

// A path measured on the plan: vertices in world coordinates (east X, north Z, placement offsets
// included) as doubles. Pans, zooms, rotations and resizes change only how it is drawn, never where
// it lies or how long it is.
// Title of the path tools' messages.
inline constexpr const char* kMeasuringTitle = "Merjenje";

struct PathVertex {
    double x = 0, z = 0;
};

class MeasuredPath {
  public:
    const std::vector<PathVertex>& vertices() const { return vertices_; }
    bool empty() const { return vertices_.empty(); }
    int size() const { return static_cast<int>(vertices_.size()); }
    // Length of the completed segments as kept: rounded to `decimals` at every added vertex, or
    // rounded once after a vertex was removed.
    double completed() const { return completed_; }

    // Adds a vertex; the segment it closes is added to the completed length, which is then rounded.
    void Add(PathVertex v, int decimals);
    // Removes the last vertex and recomputes the completed length, rounded once.
    void RemoveLast(int decimals);
    void Clear();
    // The completed length plus the rubber band from the last vertex to `pointer`, rounded.
    double RunningLength(PathVertex pointer, int decimals) const;

    // "X<TAB>Z" of vertex k (0-based), each rounded to `decimals` places.
    std::string Record(int k, int decimals) const;
    // Records joined by CR LF (none after the last): the clipboard text.
    std::string ClipboardText(int decimals) const;
    // Records each followed by CR LF: the path file.
    std::string FileText(int decimals) const;

  private:
    std::vector<PathVertex> vertices_;
    double completed_ = 0;
};

// Even-odd test of (x, z) against the closed polygon of the vertices; fewer than three vertices
// enclose nothing.
bool InsidePath(const std::vector<PathVertex>& polygon, double x, double z);

// A length or coordinate as the views show it: rounded to `decimals`, "." and no leading blank.
std::string ViewNumber(double v, int decimals);

// "Kopiraj pot": the records to the clipboard and a message; a hint when the path is empty.
void CopyPath(Workspace& ws, const MeasuredPath& path);
// "Shrani pot": save dialog, overwrite question, the path file written atomically, beep. A failed
// write leaves any old file as it was and says so; a loaded object whose project file the path file
// replaced carries the unsaved mark.
void SavePath(Workspace& ws, const MeasuredPath& path);

} // namespace vl
