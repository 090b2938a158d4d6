#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace orbrace::test {

// The game in a process of its own, its log in a file: `orbrace serve` on a port the system
// chose, or a headless player.
class GameProcess {
public:
    static std::vector<std::string> Serve(const std::vector<std::string>& options) {
        std::vector<std::string> words{"serve", "--port", "0"};
        words.insert(words.end(), options.begin(), options.end());
        return words;
    }

    // `prefix`: a command that runs the game, as `ip netns exec NAME`.
    explicit GameProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& prefix = {}) {
        log_ = std::filesystem::path(::testing::TempDir()) /
               ("orbrace-process-" + std::to_string(getpid()) + "-" + std::to_string(++count_) +
                ".log");
        std::vector<std::string> words = prefix;
        words.push_back(ORBRACE_BINARY);
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~GameProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove(log_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The port from the server's first line, or 0 when none came within ten seconds.
    uint16_t WaitForPort() const {
        const std::regex line(R"(Serving a lobby on UDP port (\d+))");
        for (int tries = 0; tries < 200; ++tries) {
            std::smatch match;
            const std::string text = Log();
            if (std::regex_search(text, match, line)) {
                return static_cast<uint16_t>(std::stoi(match[1]));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // Waits (at most `ms`, ten seconds unless told) until the log holds `text`.
    bool WaitForLog(const std::string& text, int ms = 10000) const {
        for (int tries = 0; tries < ms / 50; ++tries) {
            if (Log().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Sends SIGTERM and returns the exit code (-1 when it did not exit by itself in ten s).
    int Stop() {
        kill(pid_, SIGTERM);
        return WaitForExit(10000);
    }

    // Waits (at most `ms`) for the process to end by itself: its exit code, or -1.
    int WaitForExit(int ms) {
        for (int tries = 0; tries < ms / 50 && pid_ > 0; ++tries) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // Ends the process at once, as a crash would.
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static inline int count_ = 0;
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

}  // namespace orbrace::test
