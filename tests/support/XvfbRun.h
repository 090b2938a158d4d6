#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace orbrace::test {

// The xvfb-run script on the PATH, or an empty path when it is not installed.
inline std::filesystem::path FindXvfbRun() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "xvfb-run")) {
            return std::filesystem::path(dir) / "xvfb-run";
        }
    }
    return {};
}

// The command that runs the test cases `filter` of this test binary again inside a virtual
// X server, with `flag`=1 in their environment.
inline std::string InXvfbCommand(const std::filesystem::path& xvfbRun, const std::string& flag,
                                 const std::string& filter) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return flag + "=1 " + xvfbRun.string() + " -a -s \"-screen 0 640x480x24\" " + self +
           " --gtest_filter='" + filter + "' > /dev/null 2>&1";
}

}  // namespace orbrace::test
