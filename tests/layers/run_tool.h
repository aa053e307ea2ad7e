#pragma once
// Runs an outside checker (GDAL, PROJ) for a test and returns its standard output; the exit code
// goes to `status`. The checkers come from packages the setup script installs.
#include <cstdio>
#include <string>
#include <sys/wait.h>

inline std::string RunTool(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}
