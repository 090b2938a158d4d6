#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace orbrace::test {

// A program on PATH, or an empty path when it is not installed.
inline std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

struct CommandOutcome {
    int exitCode = -1;  // -1 when the command did not exit by itself
    std::string output;
};

// Runs a shell command and collects what it prints on stdout (fold stderr in with 2>&1).
inline CommandOutcome RunCommand(const std::string& command) {
    CommandOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        outcome.output += buffer.data();
    }
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The command line that runs the named cases of this test binary again inside a fresh
// virtual X server with no window manager, with `marker` set so that those cases know they
// are inside. Empty when xvfb-run is not installed.
inline std::string InXvfbCommand(const std::string& marker, const std::string& filter,
                                 const std::string& screen) {
    const std::filesystem::path xvfb = FindOnPath("xvfb-run");
    if (xvfb.empty()) {
        return {};
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return marker + "=1 " + xvfb.string() + " -a -s \"-screen 0 " + screen + "\" " + self +
           " --gtest_filter='" + filter + "' 2>&1";
}

}  // namespace orbrace::test
