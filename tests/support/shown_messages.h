// The messages a scripted prompter has shown, in order: the input boxes, which it records among them
// with buttons -1, left out.
#pragma once

#include <string>
#include <vector>

#include "platform/scripted.h"

namespace vl::testing {

inline std::vector<std::string> Messages(const ScriptedPrompter& p) {
    std::vector<std::string> m;
    for (const auto& s : p.shown)
        if (s.buttons != -1) m.push_back(s.text);
    return m;
}

} // namespace vl::testing
