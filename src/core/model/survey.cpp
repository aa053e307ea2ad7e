#include "core/model/survey.h"

#include <algorithm>

#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/text/strings.h"

namespace vl {

namespace {
template <typename S> auto& FieldOf(S& s, int field) {
    switch (field) {
    case 1: return s.shotfrom;
    case 2: return s.shotto;
    case 3: return s.shotlength;
    case 4: return s.shotazimuth;
    case 5: return s.shotinclination;
    case 6: return s.up1;
    case 7: return s.down1;
    case 8: return s.left1;
    case 9: return s.right1;
    case 10: return s.up2;
    case 11: return s.down2;
    case 12: return s.left2;
    default: return s.right2;
    }
}
} // namespace

std::string& RawShotField(Shot& s, int field) { return FieldOf(s, field); }
const std::string& RawShotField(const Shot& s, int field) { return FieldOf(s, field); }

void SurveyObject::SetShotCount(int n) {
    if (n < 0) n = 0;
    shots.resize(static_cast<std::size_t>(n) + 1);
}

int SurveyObject::FixedStationEnd() const {
    const int k = fixshot < 0 ? -fixshot : fixshot;
    if (k < 1 || k > shotcount() || static_cast<std::size_t>(k) > shotstatus.size() ||
        shotstatus[static_cast<std::size_t>(k - 1)] == '0')
        return 0;
    // With no fixed station named, the first valid shot's from-end bears it.
    if (fixt.empty()) return fixshot;
    return (fixshot > 0 ? shot(k).shotfrom : shot(k).shotto) == fixt ? fixshot : 0;
}

void SurveyObject::MarkUnsaved() {
    if (!unsaved()) objectpath.insert(objectpath.begin(), '*');
}

SurveyStore::SurveyStore() { ResizeObjectArrays(kInitialShotCapacity, 0, ""); }

void SurveyStore::ResizeObjectArrays(int shotBound, int objectBound, const std::string& mode) {
    objectBound = std::clamp(objectBound, 0, kMaxObjects);
    const bool preserve = mode == "Preserve" || mode == "Preserve2D";
    const int kept = preserve ? std::min(objectcount(), objectBound) : 0;
    if (mode == "Preserve") {
        objects_.resize(static_cast<std::size_t>(objectBound) + 1);
    } else if (mode == "Preserve2D") {
        shotcapacity_ = shotBound;
        objects_.resize(static_cast<std::size_t>(objectBound) + 1);
        // Memory follows the shots that exist; a capacity below a shot count drops the shots above it.
        for (auto& o : objects_)
            if (o.shotcount() > shotBound) o.SetShotCount(shotBound);
    } else {
        shotcapacity_ = shotBound;
        objects_.assign(static_cast<std::size_t>(objectBound) + 1, SurveyObject{});
    }
    for (int i = kept + 1; i <= objectcount(); ++i)
        objects_[static_cast<std::size_t>(i)].loadnumber = ++lastLoadNumber_;
    if (currentobject > objectcount()) currentobject = objectcount();
}

void SurveyStore::SetShotCapacity(int capacity) { ResizeObjectArrays(capacity, objectcount(), "Preserve2D"); }

void SurveyStore::EnsureShotFits(int n) {
    if (n > shotcapacity_) SetShotCapacity(n + 100);
}

void SurveyStore::RemoveObject(int i) {
    if (i < 1 || i > objectcount()) return;
    objects_.erase(objects_.begin() + i);
    if (currentobject > objectcount()) currentobject = objectcount();
}

int SurveyStore::FindObjectById(const std::string& id) const {
    for (int i = 1; i <= objectcount(); ++i)
        if (objects_[static_cast<std::size_t>(i)].objectid == id) return i;
    return 0;
}

int SurveyStore::FindObjectByLoadNumber(std::uint64_t loadnumber) const {
    if (loadnumber == 0) return 0;
    for (int i = 1; i <= objectcount(); ++i)
        if (objects_[static_cast<std::size_t>(i)].loadnumber == loadnumber) return i;
    return 0;
}

std::optional<LinkTarget> ParseLinkString(const std::string& value) {
    if (value.empty() || value[0] != '@') return std::nullopt;
    std::vector<std::string> parts(1);
    for (char c : value) {
        if (c == '/') parts.emplace_back();
        else parts.back().push_back(c);
    }
    if (parts.size() != 3) return std::nullopt;
    return LinkTarget{parts[1], parts[2]};
}

std::string BuildLinkString(const std::string& objectid, const std::string& station) {
    return "@/" + objectid + "/" + station;
}

std::string UnderscoresAsBlanks(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

namespace {
// Line ends as blanks, then the blanks at both ends dropped: how the project file gives back a value
// it writes on a line of its own (or padded in a cell) and reads trimmed.
std::string OneLineTrimmed(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    const std::string_view trimmed = text::TrimBlanks(text);
    if (trimmed.size() == text.size()) return text; // mostly nothing to drop: no copy
    return std::string(trimmed);
}
} // namespace

std::string StationNameAsFiled(std::string name) {
    return OneLineTrimmed(UnderscoresAsBlanks(text::PlainSpacesAndSigns(std::move(name))));
}

std::string LinkStationAsFiled(std::string value) {
    const std::optional<LinkTarget> link = ParseLinkString(value);
    if (!link) return value;
    std::string station = StationNameAsFiled(link->station);
    if (station == link->station) return value;
    return BuildLinkString(link->objectid, station);
}

std::string FixedCoordinateAsFiled(std::string value) {
    std::string filed = OneLineTrimmed(text::PlainSpacesAndSigns(std::move(value)));
    // A link string (or what begins as one) is no number: its station keeps every character.
    if (!filed.empty() && filed[0] == '@') return LinkStationAsFiled(std::move(filed));
    return TypedNumberAsFiled(std::move(filed));
}

bool TypedNumberFiledAsItStands(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        return c == ' ' || c == ',' || c == '\t' || c == '\n' || static_cast<unsigned char>(c) >= 0x80;
    });
}

std::string TypedNumberAsFiled(std::string value) {
    if (TypedNumberFiledAsItStands(value)) return value;
    std::string filed = text::WithoutBlanksInNumber(text::PlainSpacesAndSigns(std::move(value)), true);
    std::replace(filed.begin(), filed.end(), ',', '.');
    return filed;
}

namespace {
// A filed number followed by another one: the first alone, as EnteredNumberAsFiled describes.
std::string FirstOfSeveralNumbers(std::string filed) {
    if (text::IsPlainNumber(filed)) return filed; // one number: most of what is typed
    const std::size_t length = text::LeadingNumberLength(filed);
    if (length == 0 || length == filed.size()) return filed;
    const std::string_view rest = std::string_view(filed).substr(length);
    if (std::none_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return filed;
    // Read as the computation and the placement read the text (its commas are points by now).
    const std::optional<double> v = SurveyValue(filed);
    if (!v) return filed;
    std::string plain = text::PlainNumber(*v == 0 ? 0.0 : *v);
    // A number given with more digits than the plain form keeps is kept as given, so that it reads as
    // it did.
    if (text::NumericValue(plain) != *v) return std::string(text::TrimBlanks(std::string_view(filed).substr(0, length)));
    return plain;
}
} // namespace

std::string EnteredNumberAsFiled(std::string value) {
    return FirstOfSeveralNumbers(TypedNumberAsFiled(std::move(value)));
}

std::string EnteredCoordinateAsFiled(std::string value) {
    std::string filed = FixedCoordinateAsFiled(std::move(value));
    if (!filed.empty() && filed[0] == '@') return filed; // a link string
    return FirstOfSeveralNumbers(std::move(filed));
}

std::string TrimmedNumberAsFiled(std::string value) {
    std::string filed = TypedNumberAsFiled(std::move(value));
    const std::string_view trimmed = text::TrimBlanks(filed);
    if (trimmed.size() == filed.size()) return filed; // mostly: no copy
    return std::string(trimmed);
}

namespace {
// The object's values a computation of its shots reads besides them, each once, so that copying and
// comparing them take the same list.
template <class From, class To, class F>
void EachObjectValue(From& a, To& b, F f) {
    f(a.objectpath, b.objectpath);
    f(a.objectname, b.objectname);
    f(a.objectcomment, b.objectcomment);
    f(a.drawobject, b.drawobject);
    f(a.drawable, b.drawable);
    f(a.objectid, b.objectid);
    f(a.savecount, b.savecount);
    f(a.savedgeometry, b.savedgeometry);
    f(a.roomlist, b.roomlist);
    f(a.roomrecord, b.roomrecord);
    f(a.tmin, b.tmin);
    f(a.tmax, b.tmax);
    f(a.glomin, b.glomin);
    f(a.glomax, b.glomax);
    f(a.fixt, b.fixt);
    f(a.fixshot, b.fixshot);
    f(a.declination, b.declination);
    f(a.objectcolor, b.objectcolor);
    f(a.objectcolortext, b.objectcolortext);
    f(a.fixx, b.fixx);
    f(a.fixy, b.fixy);
    f(a.fixz, b.fixz);
    f(a.ukrep, b.ukrep);
}
} // namespace

void CopyObjectValues(const SurveyObject& from, SurveyObject& to) {
    EachObjectValue(from, to, [](const auto& x, auto& y) { y = x; });
}

bool SameObjectValues(const SurveyObject& a, const SurveyObject& b) {
    bool same = true;
    EachObjectValue(a, b, [&same](const auto& x, const auto& y) { same = same && x == y; });
    return same;
}

std::string ShotNumberCellAsFiled(std::string cell) {
    // Mostly an empty cell or a plain number: as it stands (no blank, comma, line end, "_" or letter
    // beyond ASCII that the rule would change). Each of "_" and CR is looked for in one search (a
    // search for either looks up the pair at every character).
    if (cell.empty()) return cell;
    if (TypedNumberFiledAsItStands(cell) && cell.find('_') == std::string::npos && cell.find('\r') == std::string::npos)
        return cell;
    return OneLineTrimmed(TypedNumberAsFiled(UnderscoresAsBlanks(std::move(cell))));
}

std::string ShotNoteAsFiled(std::string note) {
    return OneLineTrimmed(UnderscoresAsBlanks(text::PlainSpacesAndSigns(std::move(note))));
}

void ShotCellsAsFiled(Shot& shot) {
    shot.shotfrom = StationNameAsFiled(std::move(shot.shotfrom));
    shot.shotto = StationNameAsFiled(std::move(shot.shotto));
    for (int k = 3; k <= kRawShotFields; ++k) {
        std::string& cell = RawShotField(shot, k);
        cell = ShotNumberCellAsFiled(std::move(cell));
    }
    shot.shotnote = ShotNoteAsFiled(std::move(shot.shotnote));
}

void ShotCellsAsEntered(Shot& shot) {
    shot.shotfrom = StationNameAsFiled(std::move(shot.shotfrom));
    shot.shotto = StationNameAsFiled(std::move(shot.shotto));
    for (int k = 3; k <= kRawShotFields; ++k) {
        std::string& cell = RawShotField(shot, k);
        cell = UnderscoresAsBlanks(text::PlainSpacesAndSigns(std::move(cell)));
    }
    shot.shotnote = UnderscoresAsBlanks(text::PlainSpacesAndSigns(std::move(shot.shotnote)));
}

} // namespace vl
