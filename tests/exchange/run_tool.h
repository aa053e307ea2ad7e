#pragma once
// Runs an outside checker and returns its standard output and exit status.

#include <array>
#include <cstdio>
#include <string>

namespace vl::testing {

struct ToolRun {
    std::string out;
    int status = -1;
};

inline ToolRun RunTool(const std::string& command) {
    ToolRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}

} // namespace vl::testing
