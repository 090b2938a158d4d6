/*
 * Runs the real game binary as separate server and player processes on this machine and judges
 * them by their logs and exit codes. The server picks a free port, so a test must first read it
 * from the server's log before a player can join. Since the processes run on their own time, log
 * lines are waited for and not read once, unless an earlier line proves they are there.
 */
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "support/GameBinary.h"

namespace orbrace {
namespace {

using test::GameProcess;

TEST(JoinCommand, AHeadlessPlayerJoinsMarksReadyAndLeavesOnSigterm) {
    // Declared before the player, so the player is ended first when the test leaves early.
    GameProcess server(GameProcess::Serve({"--password", "pw"}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    GameProcess player(
        {"--join", "127.0.0.1:" + std::to_string(port), "--name", "Zoë", "--password", "pw"});
    ASSERT_TRUE(player.WaitForLog("Lobby: [player Zoë ready] [open] [open] [open]"))
        << player.Log() << server.Log();
    // Read without waiting, since the player can only show the lobby above after it has joined.
    EXPECT_NE(player.Log().find("Joined 127.0.0.1:" + std::to_string(port) + " as Zoë on panel 1"),
              std::string::npos)
        << player.Log();
    // Stop gives -1 when the signal itself kills the process, so 0 shows that the player handled
    // SIGTERM and ended normally.
    EXPECT_EQ(player.Stop(), 0) << player.Log();
    EXPECT_TRUE(server.WaitForLog("Zoë left")) << server.Log();

    // The first player has gone by now, so the password is the one thing left to refuse. A failed
    // join exits with 1, whereas a wrong command line exits with 2.
    const auto refused = test::RunGameBinary("--join 127.0.0.1:" + std::to_string(port) +
                                             " --name Bob --password nope");
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("error: Cannot join 127.0.0.1:" + std::to_string(port) +
                                  ": wrong password"),
              std::string::npos)
        << refused.output;
}

TEST(JoinCommand, APlayerWhoseGameDiesLeavesTheLobbySoon) {
    GameProcess server(GameProcess::Serve({}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    GameProcess player({"--join", "127.0.0.1:" + std::to_string(port), "--name", "Zoë"});
    ASSERT_TRUE(player.WaitForLog("Lobby: [player Zoë ready]")) << player.Log() << server.Log();
    // SIGKILL leaves the player no chance to say goodbye, so the server can learn of it only from
    // the silence.
    player.Kill();
    // The transport gives a silent peer up after at most three seconds (and ENet's pings come
    // every half second); ENet's own default would take thirty.
    EXPECT_TRUE(server.WaitForLog("Zoë left", 4500)) << server.Log();
}

TEST(JoinCommand, UsageErrorsNameTheOption) {
    // The values sit just past the limits: the long name has 17 bytes where 16 are allowed, and
    // 65536 is one above the highest port. Port 0 is wrong for --join, which needs a real target,
    // but fine for serve, where the system then chooses.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--join", "address is required"},
        {"--join :7777", "--join: expected HOST:PORT"},
        {"--join example.org:0", "--join: expected a whole number from 1 to 65535"},
        {"--join example.org:77777", "--join: expected a whole number from 1 to 65535"},
        {"--join [::1:7777", "--join: an IPv6 address needs its closing ]"},
        {"--join example.org --name ''", "--name: expected 1 to 16 bytes of text"},
        {"--join example.org --name 12345678901234567", "--name: expected 1 to 16 bytes"},
        {"--join example.org --name 'a\tb'", "--name: expected 1 to 16 bytes"},
        {"--join example.org --password 'a\nb'", "--password: expected at most 64 bytes of text"},
        {"serve --port 65536", "--port: expected a whole number from 0 to 65535"},
        {"serve --bogus", "--bogus"},
    };
    for (const auto& c : cases) {
        const auto run = test::RunGameBinary(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        // Looks for a part of the output only, so usage text around the message may change freely.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                 << run.output;
    }
}

}  // namespace
}  // namespace orbrace
