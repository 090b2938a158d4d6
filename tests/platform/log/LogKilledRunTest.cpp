// A game killed outright (SIGKILL: no chance to write anything out) leaves its log file with
// the lines written while it ran.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace orbrace {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogKilledRun, TheLinesOfARunKilledMidwayAreInItsFile) {
    const std::filesystem::path log = std::filesystem::path(::testing::TempDir()) /
                                      ("killed-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(log);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Headless, no end: it runs until killed.
        const std::string file = log.string();
        execl(ORBRACE_BINARY, ORBRACE_BINARY, "--headless", "--scene", "MainMenu", "--log-file",
              file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait (20 s at most) for the scene's information line, then kill the game.
    const std::string line = "Scene \"MainMenu\" loaded";
    bool seen = false;
    for (int i = 0; i < 200 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = ReadAll(log).find(line) != std::string::npos;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the game was still running when killed";
    EXPECT_TRUE(seen) << "an information line reaches the file while the game runs: "
                      << ReadAll(log);
    std::filesystem::remove(log);
}

}  // namespace
}  // namespace orbrace
