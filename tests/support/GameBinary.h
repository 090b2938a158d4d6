#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbrace::test {

struct GameRun {
    int exitCode;
    std::string output;

    // The lines that start with "error:".
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (size_t start = 0; start < output.size();) {
            const size_t end = output.find('\n', start);
            std::string line = output.substr(start, end - start);
            if (line.rfind("error:", 0) == 0) {
                lines.push_back(std::move(line));
            }
            start = end == std::string::npos ? output.size() : end + 1;
        }
        return lines;
    }
};

// Runs the game binary with the given arguments, stderr folded into the output; its log file
// goes to a scratch folder, never the user's.
inline GameRun RunGameBinary(const std::string& arguments, const std::string& environment = "") {
    const std::string command = "XDG_STATE_HOME=" + ::testing::TempDir() + " " + environment + " " +
                                std::string(ORBRACE_BINARY) + " " + arguments + " 2>&1";
    GameRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace orbrace::test
