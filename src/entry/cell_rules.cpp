#include "entry/cell_rules.h"

#include <algorithm>
#include <cmath>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/strings.h"
#include "entry/shot_fields.h"

namespace vl::entry {

namespace {
// The character at s[i], advancing i past it; a byte that is no UTF-8 (by the one well-formed rule) is
// one of its own and no character a cell takes.
char32_t Next(std::string_view s, std::size_t& i, std::size_t& len) {
    char32_t cp = 0;
    len = text::DecodeUtf8(s, i, cp);
    if (len == 0) {
        len = 1;
        cp = 0xFFFD;
    }
    i += len;
    return cp;
}

std::string ReplaceCommas(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}
} // namespace

bool IsAcceptedChar(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ') return true;
    switch (c) {
    case ',':
    case '.':
    case ';':
    case ':':
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '(':
    case ')':
    case '=':
    case '?':
    case '\'':
        return true;
    // š đ č ć ž and their capitals, Ä Ö Ü ß ä ö ü
    case 0x161:
    case 0x160:
    case 0x111:
    case 0x110:
    case 0x10D:
    case 0x10C:
    case 0x107:
    case 0x106:
    case 0x17E:
    case 0x17D:
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
    case 0xE4:
    case 0xF6:
    case 0xFC:
        return true;
    default:
        return false;
    }
}

std::string FilterAccepted(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i, len = 0;
        const char32_t typed = Next(utf8, i, len);
        const char32_t c = text::TypedCellCharacter(typed);
        if (!IsAcceptedChar(c)) continue;
        if (c == typed)
            out.append(utf8.substr(start, len));
        else
            text::AppendUtf8(out, c);
    }
    return out;
}

namespace {
// The characters of a UTF-8 text, each as its bytes (a byte that is no UTF-8 alone).
std::vector<std::string> Characters(std::string_view s) {
    std::vector<std::string> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        std::size_t len = text::DecodeUtf8(s, i, c);
        if (len == 0) len = 1;
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    return out;
}
} // namespace

void EditBoxText::Fill(std::string text) {
    State filled;
    for (std::string& c : Characters(text)) {
        std::string cell = c;
        filled.pieces.push_back({std::move(c), std::move(cell)});
    }
    filled.text = text;
    text_ = std::move(text);
    states_.clear();
    states_.push_back(std::move(filled));
    edited_ = false;
}

void EditBoxText::Edit(const std::string& text, std::size_t cursor) {
    if (states_.empty()) Fill({});
    if (text == text_) return;
    edited_ = true;
    for (const State& earlier : states_)
        if (earlier.text == text) {
            State again = earlier;
            states_.push_back(std::move(again));
            text_ = text;
            return;
        }
    const std::vector<Piece>& old = states_.back().pieces;
    const std::vector<std::string> now = Characters(text);
    const std::size_t n = old.size(), m = now.size();
    // One edit replaces one stretch: the characters after the caret are the old text's last ones, and
    // those before the stretch its first ones. The caret tells which of equal neighbours was deleted.
    std::size_t from = 0, to = 0, end = 0; // old[from, to) gave way to now[from, end)
    const auto sameTail = [&](std::size_t tail) {
        for (std::size_t k = 1; k <= tail; ++k)
            if (old[n - k].shown != now[m - k]) return false;
        return true;
    };
    if (cursor <= m && m - cursor <= n && sameTail(m - cursor)) {
        end = cursor;
        to = n - (m - cursor);
    } else {
        std::size_t tail = 0;
        while (tail < n && tail < m && old[n - 1 - tail].shown == now[m - 1 - tail]) ++tail;
        end = m - tail;
        to = n - tail;
    }
    while (from < to && from < end && old[from].shown == now[from]) ++from;
    State edited;
    edited.text = text;
    edited.pieces.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(from));
    for (std::size_t k = from; k < end; ++k) edited.pieces.push_back({now[k], FilterAccepted(now[k])});
    edited.pieces.insert(edited.pieces.end(), old.begin() + static_cast<std::ptrdiff_t>(to), old.end());
    text_ = text;
    states_.push_back(std::move(edited));
}

std::string EditBoxText::CellText() const {
    std::string out;
    if (states_.empty()) return text_;
    for (const Piece& p : states_.back().pieces) out += p.cell;
    return out;
}

std::string TrimBlanks(std::string_view s) {
    return std::string(text::TrimBlanks(s));
}

bool WrapAzimuth(double v, double& wrapped) {
    // A number too large to be held has no place on the circle: it stays as typed, for the
    // validation to report.
    if (!std::isfinite(v) || (v >= 0 && v < 360)) return false;
    // fmod is exact, so a huge number is reduced at once instead of turn by turn.
    double r = std::fmod(v, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0; // a tiny negative value plus a whole turn rounds to 360
    wrapped = r;
    return true;
}

LeaveResult ApplyLeaveRules(int field, const std::string& text, const std::string& fromStation) {
    LeaveResult res{text, false};
    if (field < 1 || field > kFieldCount) return res;
    if (field == kAzimuth) {
        double w = 0;
        if (WrapAzimuth(NumValComma(res.text), w)) {
            res.text = NumberText(w);
            res.beep = true;
        }
    }
    if (field == kNote || field == kSwitches) return res;
    // A number is filed as every reader takes it: "10 5" is 105 to the computation, so the cell holds
    // 105 too, and a list of numbers pasted whole the first of them, which the computation reads.
    res.text = TrimBlanks(IsNumericField(field) ? EnteredNumberAsFiled(res.text) : ReplaceCommas(res.text));
    if (field == kFrom && !res.text.empty() && res.text[0] == '*') {
        res.text.erase(0, 1);
        res.beep = true;
    }
    if (field == kTo && res.text == "*") {
        std::string from = TrimBlanks(fromStation);
        res.text = from.empty() ? std::string() : "*" + fromStation;
        res.beep = true;
    }
    res.text = TrimBlanks(res.text);
    return res;
}

std::string ValidateFixt(const std::string& text) {
    return StationNameAsFiled(text);
}

std::string ValidateCoordinate(const std::string& text) {
    // The value as the project file gives it back (trimmed), so that a link typed with a blank in front
    // is a link now as it is after opening. A link string names a station of another object exactly:
    // its commas are part of the name, and its station follows the rule of names.
    return EnteredCoordinateAsFiled(text);
}

std::string ValidateDeclination(const std::string& text) {
    return EnteredNumberAsFiled(text);
}

} // namespace vl::entry
