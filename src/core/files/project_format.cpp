#include "core/files/project_format.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/compute/measures.h"
#include "core/compute/room_list.h"
#include "core/model/survey_range.h"
#include "core/model/switches.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"

namespace vl::files {

using text::TrimBlanks;

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// UTF-8 store text to file bytes.
std::string ToFile(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : text::Utf8ToCp1250(utf8);
}

// File bytes to store text as they stand (the object's id, its measures string and colour name are
// data, not typed text).
std::string RawFromFile(std::string_view bytes, bool utf8) {
    if (IsAscii(bytes)) return std::string(bytes);
    if (utf8 && text::IsWellFormedUtf8(bytes)) return std::string(bytes);
    return text::Cp1250ToUtf8(bytes);
}

// The code page's bytes 0x80..0xFF as the program holds them once decoded: each byte's letter in
// UTF-8 by Cp1250ToUtf8, then by PlainSpacesAndSigns (the no-break space is the blank). Made from the
// two rules themselves, so that decoding a text byte by byte through it gives what the two give.
struct PlainHighBytes {
    std::array<std::array<char, 4>, 128> utf8{};
    std::array<std::uint8_t, 128> size{};
    PlainHighBytes() {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string u =
                text::PlainSpacesAndSigns(text::Cp1250ToUtf8(std::string(1, static_cast<char>(b))));
            const auto i = static_cast<std::size_t>(b - 0x80);
            size[i] = static_cast<std::uint8_t>(std::min<std::size_t>(u.size(), 4));
            std::copy_n(u.begin(), size[i], utf8[i].begin());
        }
    }
};

const PlainHighBytes& PlainHigh() {
    static const PlainHighBytes table;
    return table;
}

// PlainSpacesAndSigns(Cp1250ToUtf8(bytes)) in one pass, straight into the string it gives: opening a
// file decodes every name and note of it, and most of them are a few letters long. With
// `lineFeedsAsBlanks`, a line feed or CR is decoded as a blank, as a value written on one line reads.
std::string PlainFromCp1250(std::string_view bytes, bool lineFeedsAsBlanks = false) {
    const PlainHighBytes& t = PlainHigh();
    std::size_t n = 0;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        n += b < 0x80 ? 1 : t.size[b - 0x80];
    }
    std::string out(n, '\0');
    char* o = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *o++ = lineFeedsAsBlanks && (c == '\n' || c == '\r') ? ' ' : c;
        } else {
            const std::size_t i = b - 0x80u;
            o = std::copy_n(t.utf8[i].data(), t.size[i], o);
        }
    }
    return out;
}

// A station name or a note of a shot line, its cell's bytes trimmed, as the file gives it back
// (StationNameAsFiled, ShotNoteAsFiled). A cell holds no "_" (it separates the cells) and no CR (it
// ends the line), so in a Windows-1250 file the two rules come to this, made without a second decoding:
// each byte decoded as PlainFromCp1250 decodes it, a line feed as a blank, the blanks at both ends
// dropped.
std::string NameOrNoteCell(std::string_view bytes, bool utf8, bool name) {
    if (utf8 && !IsAscii(bytes) && text::IsWellFormedUtf8(bytes)) {
        std::string decoded = text::PlainSpacesAndSigns(std::string(bytes));
        return name ? StationNameAsFiled(std::move(decoded)) : ShotNoteAsFiled(std::move(decoded));
    }
    std::string out = PlainFromCp1250(bytes, true);
    if (!out.empty() && (out.front() == ' ' || out.back() == ' ')) return std::string(TrimBlanks(out));
    return out;
}

// A measured cell of a shot line, its bytes trimmed, as the file gives it back (ShotNumberCellAsFiled):
// a cell that rule keeps as it stands (a plain number, most cells) is taken without decoding.
std::string NumberCellFromFile(std::string_view bytes, bool utf8);

// File bytes to store text as the user typed it: a no-break space (which the code page holds) or any
// other space character is the blank, a minus sign "-", as the windows take typed text; so a number
// saved with a no-break space between its digit groups reads as the same number.
std::string FromFile(std::string_view bytes, bool utf8) {
    if (IsAscii(bytes)) return std::string(bytes);
    if (utf8 && text::IsWellFormedUtf8(bytes)) return text::PlainSpacesAndSigns(std::string(bytes));
    return PlainFromCp1250(bytes);
}

std::string NumberCellFromFile(std::string_view bytes, bool utf8) {
    if (bytes.empty()) return {};
    // Trimmed, and without "_" or CR: what ShotNumberCellAsFiled keeps as it stands.
    if (TypedNumberFiledAsItStands(bytes)) return std::string(bytes);
    return ShotNumberCellAsFiled(FromFile(bytes, utf8));
}

// The same, trimmed of the blanks at both ends (those it had as bytes and those it has as text).
std::string TrimmedFromFile(std::string_view bytes, bool utf8) {
    const std::string_view t = TrimBlanks(bytes);
    if (IsAscii(t)) return std::string(t);
    std::string s = FromFile(t, utf8);
    const std::string_view trimmed = TrimBlanks(s);
    if (trimmed.size() == s.size()) return s;
    return std::string(trimmed);
}

// A value that must stay on its line: line ends inside it become blanks.
void NoLineEnds(std::string& s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
}

std::string OneLine(std::string utf8) {
    NoLineEnds(utf8);
    return utf8;
}

// A value the file writes on a line of its own (the object's name, the room list) as the file gives
// it back: written on one line, read trimmed.
std::string LineAsFiled(std::string name) {
    NoLineEnds(name);
    const std::string_view t = TrimBlanks(name);
    return t.size() == name.size() ? name : std::string(t);
}

// A cell of the shot table, and every station name the file holds: one line, and "_" separates the
// columns, so it becomes a blank.
std::string Cell(std::string utf8) {
    return UnderscoresAsBlanks(OneLine(std::move(utf8)));
}

// Store text appended in the file's code page.
void AppendFileText(std::string& out, std::string_view utf8) {
    if (IsAscii(utf8))
        out.append(utf8);
    else
        out.append(text::Utf8ToCp1250(utf8));
}

std::string_view Mid(std::string_view s, std::size_t from) {
    return from >= s.size() ? std::string_view{} : s.substr(from);
}

constexpr std::array<const char*, 14> kTitles = {"T1", "T2", "d",   "azm", "fi",  "up",  "dw",
                                                 "lf", "rg", "up2", "dw2", "lf2", "rg2", "info"};

using Widths = std::array<std::size_t, 13>;

void AppendPadded(std::string& out, std::string_view cell, std::size_t width) {
    out.append(cell);
    // Every cell is width + 1 characters, then the separator " _".
    if (cell.size() < width + 1) out.append(width + 1 - cell.size(), ' ');
    out.append(" _");
}

void AppendTitleLine(std::string& out, const Widths& widths) {
    out.append("/   _");
    for (int k = 0; k < 13; ++k)
        AppendPadded(out, kTitles[static_cast<std::size_t>(k)], widths[static_cast<std::size_t>(k)]);
    out.append(kTitles[13]);
    out.append(kCrLf);
}

std::size_t CellWidth(const Shot& s, int k) {
    const std::string& v = RawShotField(s, k);
    return IsAscii(v) ? v.size() : ToFile(v).size();
}

void WidenFor(Widths& widths, const Shot& s) {
    for (int k = 1; k <= 13; ++k) {
        auto& w = widths[static_cast<std::size_t>(k - 1)];
        w = std::max(w, CellWidth(s, k));
    }
}

// The shot line: every value of the shot but its switch line, the cells before the note padded to
// their column's width. The switch line of a record without the byte 13 is the record byte for byte
// (255 is the byte FF, 0 the byte 00, a lone 10 stays inside the line); the byte 13 would end the
// line, so the switch codec writes such a record with every 13 set to 255, followed by "{13:" + one
// letter per such position ('A' = 1 .. 'W' = 23) + "}", which readers that do not know the form see as
// switches unset and this reader restores.
void AppendShotLine(std::string& out, const Shot& s, const Widths& widths) {
    out.append("#   _");
    for (int v = 0; v < kShotValues; ++v) {
        const auto value = static_cast<ShotValue>(v);
        if (value == ShotValue::Switches) continue;
        std::string cell;
        AppendFileText(cell, ShotValueText(s, value));
        if (value == ShotValue::Note)
            out.append(cell);
        else
            AppendPadded(out, cell, widths[static_cast<std::size_t>(v)]);
    }
    out.append(kCrLf);
}

void AppendSwitchLine(std::string& out, const Shot& s) {
    out.append(ShotValueText(s, ShotValue::Switches));
    out.append(kCrLf);
}

void AppendCommentLines(std::string& out, const std::string& lines) {
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = lines.find(kCrLf, pos);
        out.append("* ");
        AppendFileText(out, std::string_view(lines).substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        out.append(kCrLf);
        if (end == std::string::npos) break;
        pos = end + 2;
    }
}

// The line of an object value, `text` as ObjectValueText gives it; `count` goes on the count line.
void AppendObjectLine(std::string& out, ObjectValue value, const std::string& text, int count) {
    auto line = [&out, &text](const char* mark, const char* after = "") {
        out.append(mark);
        AppendFileText(out, text);
        out.append(after).append(kCrLf);
    };
    switch (value) {
    case ObjectValue::Name: line("= "); return;
    case ObjectValue::Code:
        out.append("\xB0 ").append(std::to_string(count)).append(" &");
        AppendFileText(out, text);
        out.append(kCrLf);
        return;
    case ObjectValue::FixedStation: line("\xA7 ", " "); return;
    case ObjectValue::FixedX: line("@x "); return;
    case ObjectValue::FixedY: line("@y "); return;
    case ObjectValue::FixedZ: line("@z "); return;
    case ObjectValue::Comment: AppendCommentLines(out, text); return;
    case ObjectValue::Measures:
        if (!text.empty()) line("! ");
        return;
    case ObjectValue::RoomList:
        if (!text.empty()) line("& ");
        return;
    case ObjectValue::Declination:
        if (!text.empty()) line("\xDF ");
        return;
    case ObjectValue::Colour:
        if (!text.empty()) line("C ");
        return;
    }
}

// The head of a file up to the fixed station's coordinates, under `name` and `id`.
void AppendHeadStart(std::string& out, const std::string& name, int count, const std::string& id,
                     const SurveyObject& fixed) {
    AppendObjectLine(out, ObjectValue::Name, OneLine(name), count);
    AppendObjectLine(out, ObjectValue::Code, OneLine(id), count);
    for (ObjectValue v : {ObjectValue::FixedStation, ObjectValue::FixedX, ObjectValue::FixedY, ObjectValue::FixedZ})
        AppendObjectLine(out, v, ObjectValueText(fixed, v), count);
}

} // namespace

void AllocateShots(SurveyObject& o, int n) {
    // A large object's shot table is tens of megabytes; on Linux it is asked to be backed by huge
    // pages before it is first touched, which saves most of the page faults of filling it.
    o.shots.reserve(static_cast<std::size_t>(n) + 1);
    const std::size_t bytes = o.shots.capacity() * sizeof(Shot);
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (bytes >= 2 * kHuge) {
        auto begin = reinterpret_cast<std::uintptr_t>(o.shots.data());
        std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
        std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
        if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    o.SetShotCount(n);
}

std::string ObjectValueText(const SurveyObject& o, ObjectValue value) {
    switch (value) {
    case ObjectValue::Name: return OneLine(o.objectname);
    case ObjectValue::Code: return OneLine(o.objectid);
    case ObjectValue::FixedStation: return Cell(o.fixt);
    // The station of a link string is written as the file gives the station back, so that the link
    // finds the station again when the file is opened.
    case ObjectValue::FixedX: return OneLine(LinkStationAsFiled(o.fixx));
    case ObjectValue::FixedY: return OneLine(LinkStationAsFiled(o.fixy));
    case ObjectValue::FixedZ: return OneLine(LinkStationAsFiled(o.fixz));
    case ObjectValue::Comment: {
        // ";" as ":", one line for each piece between CR LF (up to 64), any other line end dropped.
        std::string c = o.objectcomment;
        std::replace(c.begin(), c.end(), ';', ':');
        std::string lines;
        std::size_t pos = 0;
        for (int written = 0; written < 64; ++written) {
            const std::size_t end = c.find(kCrLf, pos);
            std::string piece = c.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            std::erase_if(piece, [](char ch) { return ch == '\r' || ch == '\n'; });
            if (written) lines.append(kCrLf);
            lines.append(piece);
            if (end == std::string::npos) break;
            pos = end + 2;
        }
        return lines;
    }
    case ObjectValue::Measures: return OneLine(o.ukrep);
    case ObjectValue::RoomList: return OneLine(ShortenRoomList(o.roomlist));
    case ObjectValue::Declination:
        return o.declination != 0 && std::isfinite(o.declination) ? text::PlainNumber(o.declination) : std::string();
    case ObjectValue::Colour:
        // A colour line that was not a number is written back as it was read.
        return o.objectcolor ? text::IntText(*o.objectcolor) : OneLine(o.objectcolortext);
    }
    return {};
}

const std::string& ShotValueField(const Shot& s, ShotValue value) {
    switch (value) {
    case ShotValue::Note: return s.shotnote;
    case ShotValue::Switches: return s.shotswitches;
    default: return RawShotField(s, static_cast<int>(value) + 1);
    }
}

std::string ShotValueText(ShotValue value, const std::string& field) {
    return value == ShotValue::Switches ? EncodeSwitchLine(field) : Cell(field);
}

std::string ShotValueText(const Shot& s, ShotValue value) { return ShotValueText(value, ShotValueField(s, value)); }

const char* ShotValueTitle(ShotValue value) {
    const auto v = static_cast<std::size_t>(value);
    return v < kTitles.size() ? kTitles[v] : "";
}

std::string WriteProjectText(SurveyObject& o) {
    const int n = o.shotcount();
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(n) * 120);
    o.roomlist = ShortenRoomList(o.roomlist);
    for (int v = 0; v < kObjectValues; ++v) {
        const auto value = static_cast<ObjectValue>(v);
        AppendObjectLine(out, value, ObjectValueText(o, value), n);
    }

    Widths widths;
    widths.fill(4);
    for (int k = 1; k <= n; ++k) WidenFor(widths, o.shot(k));
    AppendTitleLine(out, widths);
    for (int k = 1; k <= n; ++k) AppendShotLine(out, o.shot(k), widths);
    for (int k = 1; k <= n; ++k) AppendSwitchLine(out, o.shot(k));
    return out;
}

bool IsValidShotForMerge(const SurveyObject& o, int k) {
    auto i = static_cast<std::size_t>(k - 1);
    return i >= o.shotstatus.size() || o.shotstatus[i] != '0';
}

std::string WriteMergedProjectText(const SurveyStore& store, const std::string& objectid) {
    int count = 0;
    int first = 0;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const auto& o = store.object(i);
        if (!o.drawobject) continue;
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!IsValidShotForMerge(o, k)) continue;
            ++count;
            if (first == 0) first = i;
        }
    }
    if (count == 0) return {};
    const SurveyObject& f = store.object(first);

    std::string out;
    AppendHeadStart(out, "Zlitek", count, objectid, f);
    out.append("* Zlitek").append(kCrLf);
    out.append("! ");
    AppendFileText(out, OneLine(f.ukrep));
    out.append(kCrLf);
    std::string rooms;
    for (int i = 1; i <= store.objectcount(); ++i)
        if (store.object(i).drawobject) rooms.append(store.object(i).roomlist).append(";");
    out.append("& ");
    AppendFileText(out, OneLine(rooms));
    out.append(kCrLf);
    if (f.declination != 0 && std::isfinite(f.declination))
        out.append("\xDF ").append(text::PlainNumber(f.declination)).append(kCrLf);

    Widths widths;
    widths.fill(4);
    for (int i = 1; i <= store.objectcount(); ++i) {
        const auto& o = store.object(i);
        if (!o.drawobject) continue;
        for (int k = 1; k <= o.shotcount(); ++k)
            if (IsValidShotForMerge(o, k)) WidenFor(widths, o.shot(k));
    }
    AppendTitleLine(out, widths);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= store.objectcount(); ++i) {
            const auto& o = store.object(i);
            if (!o.drawobject) continue;
            for (int k = 1; k <= o.shotcount(); ++k) {
                if (!IsValidShotForMerge(o, k)) continue;
                if (pass == 0)
                    AppendShotLine(out, o.shot(k), widths);
                else
                    AppendSwitchLine(out, o.shot(k));
            }
        }
    }
    return out;
}

namespace {

// The characters of `utf8` that the code page has not ("" when it holds them all).
std::string CharactersTheCodePageHasNot(std::string_view utf8) {
    if (IsAscii(utf8)) return {};
    bool lossless = true;
    (void)text::Utf8ToCp1250(utf8, &lossless);
    if (lossless) return {};
    std::string missing;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t len = std::max<std::size_t>(text::DecodeUtf8(utf8, i, c), 1);
        const std::string_view one = utf8.substr(i, len);
        bool held = true;
        (void)text::Utf8ToCp1250(one, &held);
        if (!held && missing.find(one) == std::string::npos) missing.append(one);
        i += len;
    }
    return missing;
}

std::optional<TextTheFileCannotHold> UnheldObjectValue(const SurveyObject& o, ObjectValue value) {
    std::string t = ObjectValueText(o, value);
    std::string missing = CharactersTheCodePageHasNot(t);
    if (missing.empty()) return std::nullopt;
    TextTheFileCannotHold found;
    found.objectValue = value;
    found.text = std::move(t);
    found.characters = std::move(missing);
    return found;
}

std::optional<TextTheFileCannotHold> UnheldShotValue(const SurveyObject& o, int k) {
    const Shot& s = o.shot(k);
    for (int v = 0; v < kShotValues; ++v) {
        const auto value = static_cast<ShotValue>(v);
        if (value == ShotValue::Switches) continue; // bytes, written as they stand
        const std::string& field = ShotValueField(s, value);
        if (IsAscii(field)) continue;
        std::string missing = CharactersTheCodePageHasNot(field);
        if (missing.empty()) continue;
        TextTheFileCannotHold found;
        found.shot = k;
        found.shotValue = value;
        found.text = field;
        found.characters = std::move(missing);
        return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<TextTheFileCannotHold> FindTextTheFileCannotHold(const SurveyObject& o) {
    for (int v = 0; v < kObjectValues; ++v)
        if (auto found = UnheldObjectValue(o, static_cast<ObjectValue>(v))) return found;
    for (int k = 1; k <= o.shotcount(); ++k)
        if (auto found = UnheldShotValue(o, k)) return found;
    return std::nullopt;
}

std::optional<TextTheFileCannotHold> FindTextTheMergedFileCannotHold(const SurveyStore& store) {
    auto Of = [](int i, std::optional<TextTheFileCannotHold> found) {
        found->object = i;
        return found;
    };
    bool first = true;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& o = store.object(i);
        if (!o.drawobject) continue;
        bool anyValid = false;
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!IsValidShotForMerge(o, k)) continue;
            anyValid = true;
            if (auto found = UnheldShotValue(o, k)) return Of(i, found);
        }
        if (first && anyValid) {
            first = false;
            for (ObjectValue v : {ObjectValue::FixedStation, ObjectValue::FixedX, ObjectValue::FixedY,
                                  ObjectValue::FixedZ, ObjectValue::Measures})
                if (auto found = UnheldObjectValue(o, v)) return Of(i, found);
        }
        if (auto found = UnheldObjectValue(o, ObjectValue::RoomList)) return Of(i, found);
    }
    return std::nullopt;
}

std::string FirstStoredDifference(const SurveyObject& a, const SurveyObject& b) {
    // Numbers compare by their bits, so that a NaN is itself and -0 is not 0.
    auto sameNumber = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (int v = 0; v < kObjectValues; ++v) {
        const auto value = static_cast<ObjectValue>(v);
        if (value == ObjectValue::Declination) continue; // a number, compared below
        const bool same = value == ObjectValue::Name          ? a.objectname == b.objectname
                          : value == ObjectValue::Code         ? a.objectid == b.objectid
                          : value == ObjectValue::FixedStation ? a.fixt == b.fixt
                          : value == ObjectValue::FixedX       ? a.fixx == b.fixx
                          : value == ObjectValue::FixedY       ? a.fixy == b.fixy
                          : value == ObjectValue::FixedZ       ? a.fixz == b.fixz
                          : value == ObjectValue::Comment      ? a.objectcomment == b.objectcomment
                          : value == ObjectValue::Measures     ? a.ukrep == b.ukrep
                          : value == ObjectValue::RoomList     ? a.roomlist == b.roomlist
                                                               : a.objectcolor == b.objectcolor &&
                                                               a.objectcolortext == b.objectcolortext;
        if (!same) return "the object's value " + std::to_string(v) + ": \"" + ObjectValueText(a, value) + "\" / \"" +
                          ObjectValueText(b, value) + "\"";
    }
    if (!sameNumber(a.declination, b.declination)) return "the declination";
    if (a.shotcount() != b.shotcount()) return "the shot count";
    if (a.shotstatus != b.shotstatus) return "the shot statuses \"" + a.shotstatus + "\" / \"" + b.shotstatus + "\"";
    if (a.stationuse != b.stationuse) return "the station use";
    if (a.fixshot != b.fixshot) return "the fixed shot";
    if (a.roomrecord != b.roomrecord) return "the room record";
    if (a.drawable != b.drawable) return "whether the object can be drawn";
    for (int k = 1; k <= a.shotcount(); ++k) {
        const Shot& x = a.shot(k);
        const Shot& y = b.shot(k);
        const std::string shot = "shot " + std::to_string(k) + ": ";
        for (int v = 0; v < kShotValues; ++v) {
            const auto value = static_cast<ShotValue>(v);
            if (ShotValueField(x, value) != ShotValueField(y, value))
                return shot + "cell " + ShotValueTitle(value) + " \"" + ShotValueField(x, value) + "\" / \"" +
                       ShotValueField(y, value) + "\"";
        }
        if (x.fromindex != y.fromindex || x.toindex != y.toindex) return shot + "station indexes";
        const double xs[] = {x.endx1, x.endy1, x.endz1, x.endx2, x.endy2, x.endz2,
                             x.wallax1, x.wallay1, x.wallaz1, x.wallbx1, x.wallby1, x.wallbz1,
                             x.wallcx1, x.wallcy1, x.wallcz1, x.walldx1, x.walldy1, x.walldz1,
                             x.wallax2, x.wallay2, x.wallaz2, x.wallbx2, x.wallby2, x.wallbz2,
                             x.wallcx2, x.wallcy2, x.wallcz2, x.walldx2, x.walldy2, x.walldz2};
        const double ys[] = {y.endx1, y.endy1, y.endz1, y.endx2, y.endy2, y.endz2,
                             y.wallax1, y.wallay1, y.wallaz1, y.wallbx1, y.wallby1, y.wallbz1,
                             y.wallcx1, y.wallcy1, y.wallcz1, y.walldx1, y.walldy1, y.walldz1,
                             y.wallax2, y.wallay2, y.wallaz2, y.wallbx2, y.wallby2, y.wallbz2,
                             y.wallcx2, y.wallcy2, y.wallcz2, y.walldx2, y.walldy2, y.walldz2};
        for (std::size_t i = 0; i < std::size(xs); ++i)
            if (!sameNumber(xs[i], ys[i]))
                return shot + (i < 6 ? "end " : "wall point ") + std::to_string(i);
        if (x.shotties != y.shotties) return shot + "tie list";
    }
    return {};
}

ProjectFileKind DetectProjectFileKind(std::string_view bytes) {
    if (bytes.substr(0, 2) == "= ") return ProjectFileKind::Text;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ProjectFileKind::TextUtf8;
    return ProjectFileKind::OldFixedRecord;
}

namespace {

// Reads whole numbers the way the count line declares them: the number value of the text, which
// must be a whole number within the store's limit.
bool AcceptCount(double v, int& n) {
    if (!std::isfinite(v) || v != std::floor(v)) return false;
    if (v > kMaxShots) return false;
    n = v < 0 ? 0 : static_cast<int>(v);
    return true;
}

void SetColourFromText(SurveyObject& o, std::string_view bytes, bool utf8) {
    o.objectcolor.reset();
    o.objectcolortext.clear();
    // As a save gives the line back: written on one line, read trimmed.
    const std::string line = OneLine(RawFromFile(bytes, utf8));
    const std::string_view t = TrimBlanks(line);
    if (t.empty()) return;
    if (text::IsNumber(t, {.commaIsPoint = false, .skipInnerBlanks = false})) {
        double v = text::NumericValue(t, {.commaIsPoint = false, .skipInnerBlanks = false});
        if (v == std::floor(v) && std::fabs(v) < 9.0e15) {
            o.objectcolor = static_cast<std::int64_t>(v);
            return;
        }
    }
    o.objectcolortext = std::string(t);
}

bool IsDeclinationLine(std::string_view line) {
    return (!line.empty() && line[0] == '\xDF') || line.substr(0, 2) == "\xC3\x9F";
}

// Takes a declination or a fixed-station coordinate, decoded from the file, into `value` when it is a
// usable number; otherwise marks the file refused, naming the value, and returns false.
bool TakeSurveyValue(std::string_view t, SurveyValueKind kind, text::NumberReadOptions options,
                     ProjectReadInfo& info, double* value) {
    const std::optional<double> v = SurveyValue(t, options);
    if (!v) {
        info.tooLarge = true;
        info.tooLargeKind = kind;
        info.tooLargeText = std::string(TrimBlanks(t));
        return false;
    }
    if (value) *value = *v;
    return true;
}

// The declination line's value, read from the decoded text as every other value of the file (a dash of
// the code page in front of the digits is the sign, a no-break space between them a blank), with ","
// as the point.
bool TakeDeclination(std::string_view bytes, bool utf8, ProjectReadInfo& info, SurveyObject& o) {
    return TakeSurveyValue(TrimmedFromFile(bytes, utf8), SurveyValueKind::Declination, {.commaIsPoint = true},
                           info, &o.declination);
}

// The lines that may stand anywhere before a shot line. False when the line is malformed or holds a
// declination too large to compute with.
bool ApplyOptionLine(std::string_view line, SurveyObject& o, bool utf8, ProjectReadInfo& info) {
    if (line.empty()) return true;
    switch (line[0]) {
    case '*':
        o.objectcomment.append("\r\n").append(TrimmedFromFile(Mid(line, 1), utf8));
        return true;
    case '!':
        // The measures string keeps its characters, but the station names in it are read by the
        // names' rule, as the shot cells are: a name an earlier version kept with a no-break space
        // still names the station the shots now hold with the blank.
        o.ukrep = MeasuresNamesAsFiled(RawFromFile(TrimBlanks(Mid(line, 1)), utf8));
        return true;
    case '&':
        o.roomlist = LineAsFiled(TrimmedFromFile(Mid(line, 1), utf8));
        return true;
    case 'C':
        SetColourFromText(o, TrimBlanks(Mid(line, 1)), utf8);
        return true;
    default:
        break;
    }
    if (IsDeclinationLine(line)) {
        if (line.size() < 2) return false;
        return TakeDeclination(Mid(line, 2), utf8, info, o);
    }
    return true;
}

// Counts the lines that are left at most (every CR ends one).
std::size_t LinesLeftAtMost(std::string_view rest) {
    return static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\r')) + 1;
}

void SplitUnderscores(std::string_view line, std::vector<std::string_view>& parts) {
    parts.clear();
    std::size_t pos = 0;
    while (true) {
        std::size_t u = line.find('_', pos);
        if (u == std::string_view::npos) {
            parts.push_back(line.substr(pos));
            return;
        }
        parts.push_back(line.substr(pos, u - pos));
        pos = u + 1;
    }
}


// The comment as the file gives it back: each of its lines (up to 64) with ";" as ":" and no line
// end inside it, read trimmed, as the writer writes them and the reader takes them.
std::string CommentAsFiled(const std::string& comment) {
    std::string filed;
    std::size_t pos = 0;
    for (int line = 0; line < 64; ++line) {
        const std::size_t end = comment.find(kCrLf, pos);
        std::string piece = comment.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        std::replace(piece.begin(), piece.end(), ';', ':');
        std::erase_if(piece, [](char c) { return c == '\r' || c == '\n'; });
        if (line) filed.append(kCrLf);
        filed.append(TrimBlanks(piece));
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return filed;
}

// The identification code on the count line, taken when a save writes it back as the same five
// bytes: a code with a line end in it, or with a letter the code page has not, is no code the file
// can keep (the object gets a fresh one, as for a file without a code).
bool TakeCode(std::string_view bytes, bool utf8, std::string& code) {
    std::string decoded = RawFromFile(bytes, utf8);
    if (decoded.find('\n') != std::string::npos) return false;
    bool lossless = true;
    if (text::Utf8ToCp1250(decoded, &lossless).size() != 5 || !lossless) return false;
    code = std::move(decoded);
    return true;
}

} // namespace

ProjectReadInfo ReadProjectText(std::string_view bytes, SurveyObject& o) {
    ProjectReadInfo info;
    info.utf8 = DetectProjectFileKind(bytes) == ProjectFileKind::TextUtf8;
    const bool utf8 = info.utf8;
    text::LineReader reader(bytes);
    std::string line;
    auto next = [&]() {
        if (!reader.Next(line)) return false;
        info.lastLine = line;
        return true;
    };

    // Lines 1 to 7 by their place; their marks are not tested.
    if (!next()) return info;
    o.objectname = TrimmedFromFile(Mid(line, utf8 ? 4 : 1), utf8);

    if (!next() || line.size() < 2) return info;
    // A count too large to be held is beyond the limit (as 0 it would drop every shot of the file).
    const double declared = text::NumericValue(Mid(line, 2));
    {
        std::size_t amp = line.find('&');
        std::string_view beforeAmp = std::string_view(line).substr(0, amp);
        info.version = (!beforeAmp.empty() && beforeAmp.back() == ' ') ? "3.0" : "2.0";
        if (amp != std::string::npos && line.find('&', amp + 1) == std::string::npos &&
            line.size() - amp - 1 == 5) {
            info.idFromFile = TakeCode(std::string_view(line).substr(amp + 1), utf8, o.objectid);
        }
    }

    if (!next() || line.size() < 2) return info;
    // Every station name by the one rule of names (StationNameAsFiled), which every way a name comes
    // in follows too: a fixed station, or the station of a link string, written with "_" by an earlier
    // writer is read as the shot cells hold the names, with a blank.
    o.fixt = StationNameAsFiled(FromFile(Mid(line, 2), utf8));
    for (std::string* c : {&o.fixx, &o.fixy, &o.fixz}) {
        if (!next()) return info;
        *c = line.size() < 2 ? std::string{} : FixedCoordinateAsFiled(FromFile(Mid(line, 2), utf8));
        // Read as the placement reads it.
        if (!TakeSurveyValue(*c, SurveyValueKind::FixedCoordinate, {}, info, nullptr)) return info;
    }
    if (!next() || line.empty()) return info;
    o.objectcomment = TrimmedFromFile(Mid(line, 1), utf8);

    // The count is bounded before anything is allocated: a whole number within the store's limit,
    // and no more shots than the file has lines after the seven header lines.
    int n = 0;
    if (!AcceptCount(declared, n)) return info;
    if (static_cast<std::size_t>(n) + 7 > LinesLeftAtMost(bytes)) return info;
    info.shotCount = n;
    info.countAccepted = true;

    if (n > 0) {
        AllocateShots(o, n);
        std::vector<std::string_view> parts;
        parts.reserve(16);
        for (int i = 1; i <= n; ++i) {
            // Up to 100 lines for one shot; option lines among them take effect, others are passed
            // over; the 100th line is the shot line whatever it holds.
            for (int j = 1; j <= 100; ++j) {
                if (!next()) return info;
                if (!ApplyOptionLine(line, o, utf8, info)) return info;
                if (!line.empty() && line[0] == '#') break;
            }
            SplitUnderscores(line, parts);
            if (parts.size() < 15) return info;
            // Every cell as a save gives it back (ShotCellsAsFiled, cell by cell): the writer pads
            // the cells, so the blanks at their ends go before they are decoded.
            Shot& s = o.shot(i);
            s.shotfrom = NameOrNoteCell(TrimBlanks(parts[1]), utf8, true);
            s.shotto = NameOrNoteCell(TrimBlanks(parts[2]), utf8, true);
            for (int k = 3; k <= 13; ++k)
                RawShotField(s, k) = NumberCellFromFile(TrimBlanks(parts[static_cast<std::size_t>(k)]), utf8);
            s.shotnote = NameOrNoteCell(TrimBlanks(parts[14]), utf8, false);
        }
    } else {
        // An object without shots: the header ends at the column title line.
        for (int j = 1; j <= 100; ++j) {
            if (!next()) break;
            if (!line.empty()) {
                if (line[0] == '*')
                    o.objectcomment.append("\r\n").append(TrimmedFromFile(Mid(line, 1), utf8));
                else if (line[0] == '&')
                    o.roomlist = LineAsFiled(TrimmedFromFile(Mid(line, 1), utf8));
                else if (IsDeclinationLine(line) &&
                         !TakeDeclination(Mid(line, line[0] == '\xDF' ? 1 : 2), utf8, info, o))
                    return info;
                else if (line[0] == '/')
                    break;
            }
        }
    }

    // Switch lines follow the shot lines in version "3.0"; the UTF-8 variant carries none.
    if (info.version == "3.0" && !utf8) {
        std::string sw;
        for (int k = 1; k <= n && reader.Next(sw); ++k) o.shot(k).shotswitches = DecodeSwitchLine(sw);
    }
    // The name and the comment as a save gives them back (the cells were filed so as they came).
    o.objectname = LineAsFiled(std::move(o.objectname));
    o.objectcomment = CommentAsFiled(o.objectcomment);
    info.ok = true;
    return info;
}

namespace {

// The text of old record r (1-based): empty when the record lies past the end of the file or is
// not a text record; `valid` tells the two apart for the first two records.
std::string_view OldRecordText(std::string_view bytes, std::size_t r, bool* valid) {
    if (valid) *valid = false;
    std::size_t start = (r - 1) * kOldRecordSize;
    if (r == 0 || start + 4 > bytes.size()) return {};
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    };
    if (u16(start) != 8) return {};
    std::size_t len = u16(start + 2);
    if (len > kOldRecordSize - 4) return {};
    std::size_t avail = bytes.size() - (start + 4);
    if (valid) *valid = true;
    return bytes.substr(start + 4, std::min(len, avail));
}

bool OldRecordIs(std::string_view t, char type) {
    return t.size() >= 3 && t[0] == '\r' && t[1] == '\n' && t[2] == type;
}

// Field at text positions from..from+width-1 (positions from 1).
std::string OldField(std::string_view t, std::size_t from, std::size_t width) {
    if (from - 1 >= t.size()) return {};
    return TrimmedFromFile(t.substr(from - 1, width), false);
}

} // namespace

ProjectReadInfo ReadOldProjectFile(std::string_view bytes, int shotcapacity, SurveyObject& o) {
    ProjectReadInfo info;
    bool valid = false;
    std::string_view t = OldRecordText(bytes, 1, &valid);
    info.lastLine = std::string(t);
    if (!valid || !OldRecordIs(t, '=')) return info;
    o.objectname = LineAsFiled(OldField(t, 4, 120));

    t = OldRecordText(bytes, 2, &valid);
    info.lastLine = std::string(t);
    if (!valid || !OldRecordIs(t, 'P')) return info;
    // The old records have no "_" separator; names are taken as the text file will write them, the
    // station of a link string among them, so that the link finds the station it finds after saving.
    o.fixt = StationNameAsFiled(OldField(t, 4, 10));
    o.fixx = FixedCoordinateAsFiled(OldField(t, 14, 10));
    o.fixy = FixedCoordinateAsFiled(OldField(t, 24, 10));
    o.fixz = FixedCoordinateAsFiled(OldField(t, 34, 10));
    for (const std::string* c : {&o.fixx, &o.fixy, &o.fixz})
        if (!TakeSurveyValue(*c, SurveyValueKind::FixedCoordinate, {}, info, nullptr)) return info;
    std::string_view countField = t.size() >= 50 ? t.substr(49, 10) : std::string_view{};
    int n = 0;
    if (!AcceptCount(text::NumericValue(countField, {.commaIsPoint = false, .skipInnerBlanks = false}), n))
        return info;
    info.shotCount = n;
    info.countAccepted = true;
    const int capacity = n > shotcapacity ? n + 100 : shotcapacity;

    // The records are read first and counted, so that the shots are allocated once.
    struct OldShot {
        std::string_view record, note;
    };
    std::vector<OldShot> found;
    std::size_t r = 2;
    while (true) {
        ++r;
        t = OldRecordText(bytes, r, nullptr);
        if (!OldRecordIs(t, '#')) break;
        if (static_cast<int>(found.size()) + 1 > capacity) return info; // no slot for this shot
        found.push_back({t, {}});
        ++r;
        std::string_view note = OldRecordText(bytes, r, nullptr);
        if (OldRecordIs(note, 'i'))
            found.back().note = note;
        else
            --r;
    }
    std::string comment;
    while (OldRecordIs(t = OldRecordText(bytes, r, nullptr), '*')) {
        comment.append(t.substr(3, 120));
        ++r;
    }

    o.objectcomment = CommentAsFiled(TrimmedFromFile(comment, false));
    AllocateShots(o, n);
    // A file with more shot records than its count keeps only the counted ones.
    const int keep = std::min(n, static_cast<int>(found.size()));
    static constexpr std::size_t kStart[13] = {4, 14, 24, 34, 39, 44, 54, 64, 74, 84, 94, 104, 114};
    static constexpr std::size_t kWidth[13] = {10, 10, 10, 5, 5, 10, 10, 10, 10, 10, 10, 10, 10};
    for (int k = 1; k <= keep; ++k) {
        const OldShot& os = found[static_cast<std::size_t>(k - 1)];
        Shot& s = o.shot(k);
        for (int f = 1; f <= 13; ++f) RawShotField(s, f) = OldField(os.record, kStart[f - 1], kWidth[f - 1]);
        s.shotnote = os.note.empty() ? std::string{} : OldField(os.note, 4, 120);
        ShotCellsAsFiled(s);
    }
    info.ok = true;
    return info;
}

std::string RepairLineEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    std::size_t pos = 0;
    while (pos <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = bytes.size();
        if (end > pos) out.append(bytes.substr(pos, end - pos)).append(kCrLf);
        pos = end + 1;
    }
    return out;
}

} // namespace vl::files
