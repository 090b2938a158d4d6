#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// Forks `copies` children; each runs prepare(copy), waits until the last one exists, then runs
// body(copy) and exits with what it returns: copies of the game that reach a shared file at the
// same moment. The children's exit codes, in copy order (-1 for one that did not exit by itself;
// -2 when fork failed).
inline std::vector<int> RunCopiesTogether(int copies, const std::function<int(int)>& body,
                                          const std::function<void(int)>& prepare = {}) {
    std::vector<int> codes(static_cast<size_t>(copies), -2);
    int start[2];
    if (pipe(start) != 0) {
        return codes;
    }
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            if (prepare) {
                prepare(copy);
            }
            char go = 0;
            if (read(start[0], &go, 1) != 0) {
                _exit(3);
            }
            _exit(body(copy));
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // end of file: all of them go at once
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        if (children[i] > 0 && waitpid(children[i], &status, 0) == children[i]) {
            codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    return codes;
}

// A child process that reports its progress through a pipe; `reports` is the parent's end.
struct ReportingChild {
    pid_t pid = -1;
    int reports = -1;
};

// Forks a child that runs body(its end of the pipe) and never returns from it.
inline ReportingChild ForkReporting(const std::function<void(int)>& body) {
    int ends[2];
    if (pipe(ends) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        body(ends[1]);
        _exit(1);
    }
    close(ends[1]);
    return {child, ends[0]};
}

// Kills the child at once, as a power cut would; true when it died of that signal.
inline bool KillAndReap(pid_t child) {
    int status = 0;
    return kill(child, SIGKILL) == 0 && waitpid(child, &status, 0) == child &&
           WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace orbrace::test
