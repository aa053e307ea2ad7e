// Everything a correction may change in an object's shots, with its measures string, shot states and
// path, as bytes: two states compare byte for byte.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/files/project_format.h"
#include "core/model/survey.h"

namespace vl::testing {

// The bits of `v` appended to `s`: two numbers compare equal only to the last bit.
inline void AppendBits(std::string& s, double v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    s.append(b, sizeof v);
}

inline std::string Snapshot(const SurveyObject& o) {
    std::string s;
    auto num = [&](double v) { AppendBits(s, v); };
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& sh = o.shot(k);
        s += sh.shotfrom + "|" + sh.shotto + "|" + sh.shotlength + "|" + sh.shotazimuth + "|" + sh.shotinclination + "|";
        for (double v : {sh.endx1, sh.endy1, sh.endz1, sh.endx2, sh.endy2, sh.endz2, sh.wallax1, sh.wallbx2}) num(v);
    }
    return s + o.ukrep + o.shotstatus + o.objectpath;
}

// The object as the project file stores it: every field of every shot (switch records included), the
// measures string, the stations, the object's name and comment. Two states compare whole.
inline std::string ProjectText(SurveyObject o) { return files::WriteProjectText(o); }

// Every shot of the object as its measured texts, to see that nothing was committed.
inline std::vector<std::string> ShotTexts(const SurveyObject& o) {
    std::vector<std::string> out;
    for (int i = 1; i <= o.shotcount(); ++i) {
        const Shot& s = o.shot(i);
        out.push_back(s.shotfrom + "|" + s.shotto + "|" + s.shotlength + "|" + s.shotazimuth + "|" +
                      s.shotinclination);
    }
    return out;
}

} // namespace vl::testing
