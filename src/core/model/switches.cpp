#include "core/model/switches.h"

#include <array>
#include <cmath>

#include "core/model/survey.h"
#include "core/text/number.h"

namespace vl {

namespace {

// The classic 16-colour palette as the switch text names it. Only the seven words are read from
// text; the other indexes are shown in digits and read as nothing.
constexpr std::array<std::string_view, 16> kColourWords = {
    "crna", "1",     "2",      "3",  "4",     "5",         "6",      "7",
    "8",    "modra", "zelena", "11", "rdeca", "vijolicna", "rumena", "bela"};

enum class Kind { Flag, Choice, Colour, Size };

struct Word {
    std::string_view word;
    int code;
};

// One switch position: its key in the text, the kind of value and, for a choice, its words.
struct Key {
    int position;
    std::string_view key;
    Kind kind;
    std::array<Word, 3> words{};
    int wordCount = 0;
};

constexpr Key kKeys[] = {
    {kSwHidden, "nevidno", Kind::Flag},
    {kSwFlip, "preklop", Kind::Choice, {{{"levo", 1}, {"desno", 2}}}, 2},
    {kSwLegColour, "barvavizure", Kind::Colour},
    {kSwLineType, "tiplinije", Kind::Choice, {{{"polna", 0}, {"crtkana", 2}, {"pikasto-crtkana", 3}}}, 3},
    {kSwLegAlways, "linijavedno", Kind::Flag},
    {kSwPoint1Colour, "barvatocke1", Kind::Colour},
    {kSwPoint1Size, "velikosttocke1", Kind::Size},
    {kSwPoint1Always, "tocka1vedno", Kind::Flag},
    {kSwPoint2Colour, "barvatocke2", Kind::Colour},
    {kSwPoint2Size, "velikosttocke2", Kind::Size},
    {kSwPoint2Always, "tocka2vedno", Kind::Flag},
    {kSwLabel1Colour, "barvaoznake1", Kind::Colour},
    {kSwLabel1Size, "velikostoznake1", Kind::Size},
    {kSwLabel1Always, "oznaka1vedno", Kind::Flag},
    {kSwLabel2Colour, "barvaoznake2", Kind::Colour},
    {kSwLabel2Size, "velikostoznake2", Kind::Size},
    {kSwLabel2Always, "oznaka2vedno", Kind::Flag},
    {kSwPassageColour, "barvaprostora", Kind::Colour},
    {kSwSection, "prerez", Kind::Choice, {{{"pravokotnik", 1}, {"romboid", 2}}}, 2},
    {kSwUpDown, "gordol", Kind::Choice, {{{"striktno", 1}, {"normale", 2}}}, 2},
    {kSwLabel1Content, "oznaka1", Kind::Choice, {{{"opomba", 1}, {"globina", 2}, {"opombaglobina", 3}}}, 3},
    {kSwLabel2Content, "oznaka2", Kind::Choice, {{{"opomba", 1}, {"globina", 2}, {"opombaglobina", 3}}}, 3},
};

const Key* FindKey(std::string_view key, bool flag) {
    if (flag && key == "nevidna") key = "nevidno"; // typed also in the feminine form
    for (const auto& k : kKeys)
        if (k.key == key && (k.kind == Kind::Flag) == flag) return &k;
    return nullptr;
}

// The code of a valued token, or -1 when the value means nothing for that key.
int ValueCode(const Key& k, std::string_view value) {
    switch (k.kind) {
    case Kind::Colour:
        return SwitchColourCode(value);
    case Kind::Choice:
        for (int i = 0; i < k.wordCount; ++i)
            if (k.words[static_cast<std::size_t>(i)].word == value)
                return k.words[static_cast<std::size_t>(i)].code;
        return -1;
    case Kind::Size: {
        // The number at the start of the value ("12abc" is 12, "abc" is 0); "," is no point here.
        text::NumberReadOptions o;
        o.commaIsPoint = false;
        const double v = text::NumericValue(value, o);
        if (!(v >= 0 && v < 255)) return -1; // a number too large to be held among them
        return static_cast<int>(text::RoundHalfEven(v, 0));
    }
    case Kind::Flag:
        break;
    }
    return -1;
}

std::string ValueText(const Key& k, int code) {
    switch (k.kind) {
    case Kind::Flag:
        return code == 1 ? std::string(k.key) : std::string();
    case Kind::Colour: {
        const std::string w = SwitchColourWord(code);
        return w.empty() ? w : std::string(k.key) + "=" + w;
    }
    case Kind::Choice:
        for (int i = 0; i < k.wordCount; ++i)
            if (k.words[static_cast<std::size_t>(i)].code == code)
                return std::string(k.key) + "=" + std::string(k.words[static_cast<std::size_t>(i)].word);
        return {};
    case Kind::Size:
        return code <= 254 ? std::string(k.key) + "=" + text::IntText(code) : std::string();
    }
    return {};
}

// Switch lines of the project file. A line ends at CR, so the byte 13 cannot stand in a record as
// it is. Such a record is written as its 23 positions with every 13 replaced by 255 (not set, which
// is what an older reader then sees), followed by a marker "{13:" + one letter per position that
// held 13 ('A' = position 1 .. 'W' = position 23, ascending) + "}". Characters after position 23
// mean nothing to any reader, so older programs read such a line as a record with those switches
// unset, and a record without 13 is never written this way.
constexpr std::string_view kEscapeOpen = "{13:";
constexpr char kEscapeClose = '}';

} // namespace

std::string SwitchColourWord(int code) {
    if (code < 0 || code >= static_cast<int>(kColourWords.size())) return {};
    return std::string(kColourWords[static_cast<std::size_t>(code)]);
}

int SwitchColourCode(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return -1; // digits are shown, never read
    for (std::size_t i = 0; i < kColourWords.size(); ++i)
        if (kColourWords[i] == word) return static_cast<int>(i);
    return -1;
}

std::string EmptySwitchRecord() {
    return std::string(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
}

int SwitchValue(const std::string& record, int position) {
    if (position < 1 || static_cast<std::size_t>(position) > record.size()) return kSwitchUnset;
    return static_cast<unsigned char>(record[static_cast<std::size_t>(position - 1)]);
}

int FlipCodeOfAzimuth(const std::string& azimuth) {
    const double az = text::NumericValue(azimuth);
    if (az >= 0 && az < 180) return kFlipCodeRight;
    if (az >= 180 && az <= 360) return kFlipCodeLeft;
    return 0;
}

std::string PadSwitchRecord(std::string record) {
    if (record.size() < static_cast<std::size_t>(kSwitchRecordLength))
        record.resize(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    return record;
}

std::string ParseSwitchText(std::string_view text) {
    std::string record = EmptySwitchRecord();
    std::string t;
    t.reserve(text.size());
    for (char c : text)
        if (c != ' ') t.push_back(c);
    bool marker = false;
    std::size_t start = 0;
    while (!t.empty() && start <= t.size()) {
        std::size_t end = t.find(';', start);
        if (end == std::string::npos) end = t.size();
        const std::string_view token = std::string_view(t).substr(start, end - start);
        start = end + 1;
        if (token.empty()) continue;
        const std::size_t eq = token.find('=');
        const Key* key = nullptr;
        int code = -1;
        if (eq == std::string_view::npos) {
            key = FindKey(token, true);
            code = key ? 1 : -1;
        } else if (token.find('=', eq + 1) == std::string_view::npos) {
            key = FindKey(token.substr(0, eq), false);
            if (key) code = ValueCode(*key, token.substr(eq + 1));
        }
        if (!key || code < 0) continue;
        record[static_cast<std::size_t>(key->position - 1)] = static_cast<char>(code);
        if (key->position != kSwFlip) marker = true;
    }
    if (marker) record[kSwMarker - 1] = 1;
    return record;
}

std::string DecodeSwitchRecord(const std::string& record) {
    if (record.size() < 21) return {};
    std::string out;
    const bool flipOnly = SwitchValue(record, kSwMarker) == kSwitchUnset;
    for (const auto& k : kKeys) {
        if (flipOnly && k.position != kSwFlip) continue;
        if (static_cast<std::size_t>(k.position) > record.size()) continue;
        const std::string token = ValueText(k, SwitchValue(record, k.position));
        if (!token.empty()) out += token + "; ";
    }
    return out;
}

std::string EncodeSwitchLine(const std::string& record) {
    const std::size_t n = kSwitchRecordLength;
    if (record.find('\r') == std::string::npos) {
        // Written as it is, unless its meaningless tail happens to look like the marker: then only
        // its 23 positions are written, so that it reads back as what it means.
        if (DecodeSwitchLine(record) == record) return record;
        return record.substr(0, n);
    }
    std::string line = PadSwitchRecord(record).substr(0, n);
    std::string letters;
    for (std::size_t i = 0; i < n; ++i)
        if (line[i] == '\r') {
            line[i] = static_cast<char>(kSwitchUnset);
            letters.push_back(static_cast<char>('A' + i));
        }
    if (letters.empty()) return line; // the 13 stood only in the meaningless tail
    line += kEscapeOpen;
    line += letters;
    line += kEscapeClose;
    return line;
}

std::string DecodeSwitchLine(const std::string& line) {
    const std::size_t n = kSwitchRecordLength;
    if (line.size() < n + kEscapeOpen.size() + 2) return line;
    const std::string_view tail = std::string_view(line).substr(n);
    if (tail.substr(0, kEscapeOpen.size()) != kEscapeOpen || tail.back() != kEscapeClose) return line;
    const std::string_view letters = tail.substr(kEscapeOpen.size(), tail.size() - kEscapeOpen.size() - 1);
    std::string record = line.substr(0, n);
    char previous = 0;
    for (char c : letters) {
        if (c < 'A' || c >= static_cast<char>('A' + n) || c <= previous) return line;
        const std::size_t i = static_cast<std::size_t>(c - 'A');
        if (static_cast<unsigned char>(record[i]) != kSwitchUnset) return line;
        record[i] = '\r';
        previous = c;
    }
    return record;
}

} // namespace vl
