#include "core/compute/room_list.h"

#include <unordered_map>
#include <vector>

#include "core/model/survey.h"
#include "core/text/strings.h"
#include "core/workspace.h"

namespace vl {

namespace {

constexpr int kMaxHallPoints = 65535; // the count is two bytes

// The characters that structure a room list; a blank next to one of them (or at an end) is no part of
// a name.
bool IsRoomListMark(char c) { return c == '(' || c == ')' || c == ',' || c == ';'; }

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

bool StartsWithAny(std::string_view s, std::initializer_list<std::string_view> words) {
    for (auto w : words)
        if (s.substr(0, w.size()) == w) return true;
    return false;
}

// The group without its keyword and parentheses: each keyword found at the start (the long ones
// first) is removed wherever it occurs in the group.
std::string HallNames(std::string_view group) {
    std::string g(group);
    for (std::string_view w : {"dvorana", "DVORANA", "Dvorana", "room", "ROOM", "Room"})
        if (g.compare(0, w.size(), w) == 0) ReplaceAll(g, w, "");
    std::string out;
    out.reserve(g.size());
    for (char c : g)
        if (c != '(' && c != ')') out.push_back(c);
    return out;
}

} // namespace

std::string ShortenRoomList(std::string roomlist) {
    if (roomlist.find(";;") == std::string::npos) return roomlist;
    std::string out;
    out.reserve(roomlist.size());
    for (const char c : roomlist)
        if (!(c == ';' && !out.empty() && out.back() == ';')) out.push_back(c);
    return out;
}

std::string NormaliseRoomList(std::string_view roomlist) {
    std::string s;
    s.reserve(roomlist.size());
    for (std::size_t i = 0; i < roomlist.size();) {
        if (roomlist[i] != ' ') {
            s.push_back(roomlist[i++]);
            continue;
        }
        // A run of blanks between two characters of one name ("V 3", as the names' rule files a
        // station with a no-break space) is part of that name and stays; every other blank goes.
        std::size_t end = i;
        while (end < roomlist.size() && roomlist[end] == ' ') ++end;
        if (i > 0 && end < roomlist.size() && !IsRoomListMark(roomlist[i - 1]) && !IsRoomListMark(roomlist[end]))
            s.append(end - i, ' ');
        i = end;
    }
    s = ShortenRoomList(std::move(s));
    ReplaceAll(s, ");", "); ");
    ReplaceAll(s, "),", "); ");
    return s;
}

std::string BuildRoomRecord(const SurveyObject& object, std::string_view normalisedRoomlist) {
    std::string record;
    if (normalisedRoomlist.empty()) return record;
    const int n = object.shotcount();
    // The first shot at each station name, from-end before to-end: a hall name is looked up, not
    // compared with every shot.
    struct FirstEnd {
        int shot;
        char sign;
    };
    std::unordered_map<std::string_view, FirstEnd> firstAt;
    bool indexed = false;
    auto lookup = [&](std::string_view name) -> const FirstEnd* {
        if (!indexed) {
            indexed = true;
            firstAt.reserve(static_cast<std::size_t>(n) * 2);
            for (int k = 1; k <= n; ++k) {
                firstAt.try_emplace(object.shot(k).shotfrom, FirstEnd{k, '+'});
                firstAt.try_emplace(object.shot(k).shotto, FirstEnd{k, '-'});
            }
        }
        auto it = firstAt.find(name);
        return it == firstAt.end() ? nullptr : &it->second;
    };
    for (const std::string& part : text::SplitText(normalisedRoomlist, ";")) {
        const std::string_view group = text::TrimBlanks(part);
        if (!StartsWithAny(group, {"ROOM", "room", "Room", "Dvorana", "DVORANA", "dvorana"})) continue;
        const std::string names = HallNames(group);
        std::string points;
        int count = 0;
        for (const std::string& piece : text::SplitText(names, ",")) {
            // A hall's corner is a station name by the rule every name follows, so that it names the
            // station the shots hold.
            const std::string name = StationNameAsFiled(piece);
            // An empty name (from "()" or a stray ",") names no station, not a shot without one.
            if (name.empty() || count >= kMaxHallPoints) continue;
            const FirstEnd* at = lookup(name);
            // A name that no station holds with its blanks is looked for without them, as a list
            // normalised without any blank names it ("A 1" names "A1").
            if (!at && name.find(' ') != std::string::npos) {
                std::string joined = name;
                std::erase(joined, ' ');
                at = lookup(joined);
            }
            if (!at) continue;
            points.push_back(static_cast<char>(at->shot / 256));
            points.push_back(static_cast<char>(at->shot % 256));
            points.push_back(at->sign);
            ++count;
        }
        if (count == 0) continue; // an entry without points would break every reader of the record
        record.push_back('\x01');
        record.push_back(static_cast<char>(count / 256));
        record.push_back(static_cast<char>(count % 256));
        record += points;
        record.append(3, '\0');
    }
    return record;
}

void CompileRoomList(Workspace& ws) {
    const int j = ws.store.currentobject;
    if (j < 1 || j > ws.store.objectcount()) return;
    SurveyObject& o = ws.store.object(j);
    if (!o.roomlist.empty()) o.roomlist = NormaliseRoomList(o.roomlist);
    o.roomrecord = BuildRoomRecord(o, o.roomlist);
}

} // namespace vl
