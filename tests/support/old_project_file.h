#pragma once
// The records of the old fixed-record project file, for tests that write one: each record is
// kOldRecordSize bytes, a record type of 8 and the length of its text in front of the text.

#include <string>

#include "core/files/project_format.h"

namespace vl::testing {

// A record of the old fixed-record file holding the text `t` (its kind in t[2], after CR LF).
inline std::string OldRecord(const std::string& t) {
    std::string r(files::kOldRecordSize, '\0');
    r[0] = 8;
    r[2] = static_cast<char>(t.size() & 0xFF);
    r[3] = static_cast<char>(t.size() >> 8);
    r.replace(4, t.size(), t);
    return r;
}

// A field of a record: `s` padded with blanks to `width` (or cut to it).
inline std::string OldField(const std::string& s, std::size_t width) {
    std::string t = s;
    t.resize(width, ' ');
    return t;
}

} // namespace vl::testing
