/*
 * Works out drawing colours in two ways: from keywords in the shot notes, and from a table with
 * one row per object. For notes, FindNoteKeywordExtents scans the store and leaves each value
 * keyword's range in its row, and NoteKeywordColour then shades by that maximum, so the scan has
 * to come first and be repeated when notes change. For objects, SyncObjectColourRows rebuilds the
 * rows from the store, and StoreObjectColours carries chosen colours back. Rows may hold system
 * colours, which are resolved when a colour is asked for.
 */
#include "state/colouring.h"

#include <algorithm>
#include <cmath>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"

namespace vl {

namespace {

// Lower case of the Latin letters the notes are written in (ASCII, Latin-1 and Latin Extended-A,
// which hold č, ć, đ, š, ž and every other letter of Windows-1250).
char32_t FoldLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    // 0xD7 is the multiplication sign, which stands among the capitals but has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Letter pairs start on an even code here, so setting the lowest bit gives the small letter:
    // 0x10C (Č) becomes 0x10D (č), and 0x10D stays as it is.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1u;
    // These pairs start on an odd code instead, so odd codes move up by one: 0x17D (Ž) becomes
    // 0x17E (ž).
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c + 1 : c;
    // The small form of this letter lies back in Latin-1, outside the pairs above.
    if (c == 0x178) return 0xFF;
    return c;
}

// Code points of a UTF-8 text, letters folded to lower case. A byte that does not start a well-formed
// sequence stands for itself, so malformed text still compares byte for byte.
std::u32string FoldedCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        const std::size_t len = text::DecodeUtf8(s, i, cp);
        if (len == 0) {
            // The stray byte is folded as the code point of the same number. Moving on by one byte
            // keeps the loop from standing still.
            out.push_back(FoldLetter(static_cast<unsigned char>(s[i])));
            ++i;
        } else {
            out.push_back(FoldLetter(cp));
            i += len;
        }
    }
    return out;
}

bool IsBlank(std::string_view s) { return text::TrimBlanks(s).empty(); }

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether `keyword` occurs in `note`, letters compared without regard to case. Plain ASCII texts (most
// notes) are compared in place; others through their folded code points.
bool ContainsIgnoringCase(std::string_view note, std::string_view keyword) {
    // Both texts must be ASCII for the comparison in place; a single other letter in either sends
    // both through folding.
    if (IsAscii(keyword) && IsAscii(note)) {
        const auto it = std::search(note.begin(), note.end(), keyword.begin(), keyword.end(),
                                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
        // With note and keyword both empty, the search returns the end although an empty keyword
        // counts as found, hence the second test.
        return it != note.end() || keyword.empty();
    }
    return FoldedCodePoints(note).find(FoldedCodePoints(keyword)) != std::u32string::npos;
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool NoteColouring::Active() const {
    return std::any_of(rows.begin(), rows.end(), [](const KeywordRow& r) { return !IsBlank(r.keyword); });
}

void NoteColouring::Reset() {
    rows.assign(1, KeywordRow{});
    components = ColouringComponents{};
}

// Nothing is trimmed, so a keyword with a blank after its '=' counts as a plain one.
bool IsValueKeyword(std::string_view keyword) { return !keyword.empty() && keyword.back() == '='; }

// Darkens a colour by step k, with integer division rounding down: a channel of 255 becomes 226 at
// step 1 (255 * 16 / 18) and 28 at step 15. Steps above 17 would give negative channels;
// KeywordShadeIndex stops at 15.
Colour KeywordShade(Colour c, int k) {
    if (k <= 0) return c;
    const ColourChannels ch = SplitColour(c);
    auto keep = [k](int channel) { return channel * (17 - k) / 18; };
    return JoinColour({keep(ch.red), keep(ch.green), keep(ch.blue)});
}

// Maps a value to a step from 0 (at the maximum or above) to 15 (at zero or below). With a maximum
// of 40, a value of 10 gives 30 / 40 * 15 = 11.25, so step 11. The negated comparison also turns
// away a maximum that is not a number.
int KeywordShadeIndex(double v, double maxvalue) {
    if (!(maxvalue > 0) || !std::isfinite(v) || !std::isfinite(maxvalue)) return 0;
    const double s = std::floor((maxvalue - v) / maxvalue * 15);
    if (!(s > 0)) return 0;
    return s > 15 ? 15 : static_cast<int>(s);
}

bool NoteHasKeyword(std::string_view note, std::string_view keyword) {
    // An empty keyword would otherwise be found in every note.
    if (IsBlank(keyword)) return false;
    return ContainsIgnoringCase(note, keyword);
}

// Cuts the note at semicolons and looks for a trimmed item that begins with the trimmed keyword;
// case matters here, unlike for plain keywords. In "wet; depth=12" the keyword "depth=" leaves
// "12" to be read as the number.
std::optional<double> NoteKeywordValue(std::string_view note, std::string_view keyword) {
    const std::string_view key = text::TrimBlanks(keyword);
    if (key.empty()) return std::nullopt;
    std::size_t start = 0;
    // After a closing ';' start equals the size, and substr still accepts that as an empty item.
    // The last pass sets it one beyond, which ends the loop.
    while (start <= note.size()) {
        std::size_t end = note.find(';', start);
        if (end == std::string_view::npos) end = note.size();
        const std::string_view item = text::TrimBlanks(note.substr(start, end - start));
        // The first matching item settles the answer, even when its number cannot be held.
        if (item.substr(0, key.size()) == key) {
            // A value too large to be held is no value to shade by.
            const double v = text::NumericValue(item.substr(key.size()));
            if (!std::isfinite(v)) return std::nullopt;
            return v;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// A plain keyword found in the note returns at once and so outranks value keywords, even those in
// earlier rows. Among value rows the last one with a value wins, because each overwrites the
// colour before it.
std::optional<Colour> NoteKeywordColour(const NoteColouring& nc, std::string_view note,
                                        const SystemColours& sys) {
    if (note.empty()) return std::nullopt;
    std::optional<Colour> colour;
    for (const KeywordRow& row : nc.rows) {
        if (IsBlank(row.keyword)) continue;
        const Colour base = ResolveColour(row.colour, sys);
        if (IsValueKeyword(row.keyword)) {
            if (auto v = NoteKeywordValue(note, row.keyword))
                colour = KeywordShade(base, KeywordShadeIndex(*v, row.maxvalue));
            continue;
        }
        if (ContainsIgnoringCase(note, row.keyword)) return base;
    }
    return colour;
}

// Resets the range of each value row, then widens it over the notes of all shots in the store. A
// row whose keyword gets no value keeps the two start constants. The collected pointers stay valid
// because no row is added or removed meanwhile.
void FindNoteKeywordExtents(NoteColouring& nc, const SurveyStore& store) {
    std::vector<KeywordRow*> valueRows;
    for (KeywordRow& row : nc.rows) {
        if (!IsValueKeyword(row.keyword)) continue;
        row.minvalue = kKeywordMinStart;
        row.maxvalue = kKeywordMaxStart;
        if (!IsBlank(row.keyword)) valueRows.push_back(&row);
    }
    if (valueRows.empty()) return;
    for (int o = 1; o <= store.objectcount(); ++o) {
        const SurveyObject& obj = store.object(o);
        for (int s = 1; s <= obj.shotcount(); ++s) {
            const std::string& note = obj.shot(s).shotnote;
            if (note.empty()) continue;
            std::size_t start = 0;
            while (start <= note.size()) {
                std::size_t end = note.find(';', start);
                if (end == std::string::npos) end = note.size();
                const std::string_view item = text::TrimBlanks(std::string_view(note).substr(start, end - start));
                // One item may serve several rows, so the search goes on after a match. Each
                // matching item of a note widens the range.
                for (KeywordRow* row : valueRows) {
                    const std::string_view key = text::TrimBlanks(row->keyword);
                    if (item.substr(0, key.size()) != key) continue;
                    const double v = text::NumericValue(item.substr(key.size()));
                    if (!std::isfinite(v)) continue; // no value: it widens no range
                    row->minvalue = std::min(row->minvalue, v);
                    row->maxvalue = std::max(row->maxvalue, v);
                }
                start = end + 1;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

bool ObjectColouring::Active() const {
    return std::any_of(rows.begin(), rows.end(), [](const ObjectColourRow& r) { return r.checked; });
}

void ObjectColouring::Reset() {
    // The rows themselves stay, since each belongs to an object; their marks and colours go back
    // to the start.
    for (ObjectColourRow& r : rows) {
        r.checked = false;
        r.colour = kSysButtonFace;
    }
    components = ColouringComponents{};
}

ObjectColourRow* ObjectColouring::RowOf(const std::string& objectid) {
    for (ObjectColourRow& r : rows)
        if (r.objectid == objectid) return &r;
    return nullptr;
}

const ObjectColourRow* ObjectColouring::RowOf(const std::string& objectid) const {
    for (const ObjectColourRow& r : rows)
        if (r.objectid == objectid) return &r;
    return nullptr;
}

// Rebuilds the table in object order, keeping the old row of an object by its id. Old rows without
// an object are dropped, and new objects get a default row.
void SyncObjectColourRows(ObjectColouring& oc, const SurveyStore& store) {
    std::vector<ObjectColourRow> old = std::move(oc.rows);
    std::vector<bool> used(old.size(), false);
    oc.rows.clear();
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& obj = store.object(i);
        ObjectColourRow row;
        row.objectid = obj.objectid;
        for (std::size_t k = 0; k < old.size(); ++k) {
            // Each old row is handed out once, so two objects sharing an id get the first and the
            // second row of that id.
            if (used[k] || old[k].objectid != obj.objectid) continue;
            used[k] = true;
            row = old[k];
            break;
        }
        // A known colour stored with the object overrides the row's colour, while the check mark
        // carried over from the old row remains.
        if (obj.objectcolor && IsKnownColour(*obj.objectcolor)) row.colour = static_cast<Colour>(*obj.objectcolor);
        oc.rows.push_back(std::move(row));
    }
}

void StoreObjectColours(const ObjectColouring& oc, SurveyStore& store) {
    // Objects are numbered from 1, hence the extra slot. As in the sync, the marks let rows with
    // equal ids reach different objects.
    std::vector<bool> taken(static_cast<std::size_t>(store.objectcount()) + 1, false);
    for (const ObjectColourRow& row : oc.rows) {
        // Button face stands for no choice here: the object keeps whatever colour it has stored.
        if (row.colour == kSysButtonFace) continue;
        for (int i = 1; i <= store.objectcount(); ++i) {
            if (taken[static_cast<std::size_t>(i)] || store.object(i).objectid != row.objectid) continue;
            taken[static_cast<std::size_t>(i)] = true;
            store.object(i).objectcolor = row.colour;
            store.object(i).objectcolortext.clear();
            break;
        }
    }
}

std::optional<Colour> ObjectColourOf(const ObjectColouring& oc, const SurveyObject& object,
                                     const SystemColours& sys) {
    const ObjectColourRow* row = oc.RowOf(object.objectid);
    if (!row || !row->checked) return std::nullopt;
    return ResolveColour(row->colour, sys);
}

} // namespace vl

namespace vl {

// The result is indexed by object number, so slot 0 stays empty; an object without a checked row
// has no colour.
std::vector<std::optional<Colour>> ObjectColours(const ObjectColouring& oc, const SurveyStore& store,
                                                 const SystemColours& sys) {
    std::vector<std::optional<Colour>> out(static_cast<std::size_t>(store.objectcount()) + 1);
    for (int i = 1; i <= store.objectcount(); ++i) {
        const std::string& id = store.object(i).objectid;
        // Rows stand in object order until an object closes: try the row at the object's place first.
        const std::size_t k = static_cast<std::size_t>(i - 1);
        // Trying the row in place saves a search and also gives objects with equal ids their own
        // rows, where RowOf would return the first for both.
        const ObjectColourRow* row = k < oc.rows.size() && oc.rows[k].objectid == id ? &oc.rows[k] : oc.RowOf(id);
        if (row && row->checked) out[static_cast<std::size_t>(i)] = ResolveColour(row->colour, sys);
    }
    return out;
}

} // namespace vl
