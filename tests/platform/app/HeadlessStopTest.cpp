#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// The game binary started with its stderr on a pipe that the test reads.
class GameChild {
public:
    explicit GameChild(const std::vector<std::string>& arguments) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> all{ORBRACE_BINARY};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        stderr_ = pipeEnds[0];
    }
    ~GameChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) {
            close(stderr_);
        }
    }
    GameChild(const GameChild&) = delete;
    GameChild& operator=(const GameChild&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads stderr until `text` has come, or the child closed it.
    bool WaitFor(const std::string& text) {
        while (output_.find(text) == std::string::npos) {
            if (!ReadSome()) {
                return false;
            }
        }
        return true;
    }
    void Send(int signal) const { kill(pid_, signal); }
    // Reads stderr to its end and waits for the child: the raw wait status.
    int Wait() {
        while (ReadSome()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    const std::string& Output() const { return output_; }

private:
    bool ReadSome() {
        char buffer[4096];
        const ssize_t got = read(stderr_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        output_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int stderr_ = -1;
    std::string output_;
};

// A headless run (a test, a script, a service) told to stop by SIGTERM or Ctrl+C ends as a
// closed window does: the engine shuts down in order and the run exits with 0. The log file,
// written out only by that ordinary end, shows it; a run killed by the signal exits with 143
// or 130 and loses the lines still buffered.
TEST(HeadlessStop, TermAndInterruptShutTheEngineDownAndExitWithZero) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir =
            fs::temp_directory_path() /
            ("orbrace-stop-" + std::to_string(::getpid()) + "-" + std::to_string(c.signal));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path log = dir / "run.log";
        GameChild game({"--headless", "--scene", "Sandbox", "--log-file", log.string()});
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitFor("Scene \"Sandbox\" loaded")) << game.Output();
        game.Send(c.signal);
        const int status = game.Wait();
        ASSERT_TRUE(WIFEXITED(status))
            << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
            << game.Output();
        EXPECT_EQ(WEXITSTATUS(status), 0) << game.Output();
        const std::string stopLine = std::string(c.name) + " received; shutting down";
        EXPECT_NE(game.Output().find(stopLine), std::string::npos) << game.Output();
        std::ifstream in(log);
        const std::string logged{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        EXPECT_NE(logged.find("Scene \"Sandbox\" loaded"), std::string::npos) << logged;
        EXPECT_NE(logged.find(stopLine), std::string::npos) << logged;
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace orbrace
