/*
 * Plays whole online races with one hosting process and several joining ones on the loopback
 * address, and judges them only by their log text and exit codes. Each test starts the host, waits
 * for its port, then starts the players and waits for a log line before each next step, so the
 * order of joining is fixed. The host's result lines are the reference for what each player's log
 * must hold. Besides undisturbed races, the tests kill a player or the host while a race runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "online/GameProcess.h"

namespace orbrace {
namespace {

using test::GameProcess;

// The host runs its races this many times as fast as real time, so that five races of about
// 50 s take seconds.
const std::string SPEED = "20";

// Every "Race N won by ..." line of a log, in order.
std::vector<std::string> Outcomes(const std::string& log) {
    // A match runs from "Race" to the end of its line, so anything a log puts before that is
    // dropped and the logs of host and players compare as equal text. "Race 1 starts on meadow"
    // does not match.
    const std::regex line(R"(Race \d+ (won by|ended with) [^\n]*)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        found.push_back(it->str());
    }
    return found;
}

// Only one player in a test gets --start-with, and its 3 is the number of players who join there.
std::vector<std::string> JoinAs(uint16_t port, const std::string& name, int races, bool leads) {
    std::vector<std::string> words{"--join",
                                   "127.0.0.1:" + std::to_string(port),
                                   "--name",
                                   name,
                                   "--bot",
                                   "--races",
                                   std::to_string(races)};
    if (leads) {
        words.insert(words.end(), {"--start-with", "3"});
    }
    return words;
}

TEST(OnlineRace, ThreeBotsAndAComputerRaceFiveTimesAndAllSeeTheSameEnds) {
    GameProcess server(GameProcess::Serve({"--speed", SPEED, "--seed", "11"}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    std::vector<std::unique_ptr<GameProcess>> players;
    for (const char* name : {"Ann", "Bob", "Cem"}) {
        // players.empty() is evaluated before push_back adds anyone, so it is true for Ann alone.
        players.push_back(std::make_unique<GameProcess>(JoinAs(port, name, 5, players.empty())));
        ASSERT_TRUE(server.WaitForLog(std::string(name) + " joined")) << server.Log();
    }
    for (auto& player : players) {
        ASSERT_EQ(player->WaitForExit(120000), 0) << player->Log() << server.Log();
    }
    const std::vector<std::string> hosted = Outcomes(server.Log());
    ASSERT_EQ(hosted.size(), 5u) << server.Log();
    for (size_t i = 0; i < hosted.size(); ++i) {
        // rfind with position 0 tests for a prefix. A race that "ended with" something also counts
        // as an outcome but fails here, so each race needs a winner.
        EXPECT_EQ(hosted[i].rfind("Race " + std::to_string(i + 1) + " won by ", 0), 0u)
            << hosted[i];
    }
    for (auto& player : players) {
        EXPECT_EQ(Outcomes(player->Log()), hosted) << player->Log();
        EXPECT_FALSE(player->Log().find("Race 5: 0 cards") != std::string::npos)
            << "the bot plays its cards\n"
            << player->Log();
        EXPECT_TRUE(player->Log().find("Left the lobby after 5 races") != std::string::npos);
    }
    EXPECT_TRUE(server.Log().find("The race starts with 4 racers") != std::string::npos)
        << "the open panel races as a computer player";
}

// At 8 times real time a race of about 50 s lasts some 6 s, which leaves room for the kill, the
// takeover and the return before it ends.
TEST(OnlineRace, AKilledPlayersOrbRacesOnUnderAComputerUntilThePlayerIsBack) {
    GameProcess server(GameProcess::Serve({"--speed", "8", "--seed", "3"}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    GameProcess ann(JoinAs(port, "Ann", 1, true));
    ASSERT_TRUE(server.WaitForLog("Ann joined")) << server.Log();
    GameProcess bob(JoinAs(port, "Bob", 1, false));
    ASSERT_TRUE(server.WaitForLog("Bob joined")) << server.Log();
    auto cem = std::make_unique<GameProcess>(JoinAs(port, "Cem", 1, false));
    ASSERT_TRUE(cem->WaitForLog("Race 1 starts on meadow, as racer 3")) << cem->Log();
    ASSERT_TRUE(server.WaitForLog("The race starts with 4 racers")) << server.Log();

    // Both waits above must pass first, so that the kill hits a race that is already running with
    // Cem in it.
    cem->Kill();
    const auto killed = std::chrono::steady_clock::now();
    // The wait allows more than the 1500 ms checked below, so a slow takeover is reported with its
    // measured time.
    ASSERT_TRUE(server.WaitForLog("A computer player races for Cem (racer 3)", 3000))
        << server.Log();
    const auto takenOver = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);
    EXPECT_LT(takenOver.count(), 1500) << "a killed player is noticed within about a second";
    EXPECT_TRUE(ann.WaitForLog("A computer player races for Cem (racer 3)")) << ann.Log();

    // The new process shares only the name with the killed one. Its log starts afresh, so the "as
    // racer 3" line checked at the end was sent to the returning player.
    cem = std::make_unique<GameProcess>(JoinAs(port, "Cem", 1, false));
    ASSERT_TRUE(server.WaitForLog("Cem is back from 127.0.0.1:")) << server.Log();
    EXPECT_TRUE(server.WaitForLog("Cem races racer 3 again")) << server.Log();
    for (GameProcess* player : {&ann, &bob, cem.get()}) {
        ASSERT_EQ(player->WaitForExit(60000), 0) << player->Log() << server.Log();
    }
    const std::vector<std::string> hosted = Outcomes(server.Log());
    ASSERT_EQ(hosted.size(), 1u) << server.Log();
    for (GameProcess* player : {&ann, &bob, cem.get()}) {
        EXPECT_EQ(Outcomes(player->Log()), hosted) << player->Log();
    }
    EXPECT_TRUE(cem->Log().find("Race 1 starts on meadow, as racer 3") != std::string::npos)
        << "back on its own racer\n"
        << cem->Log();
}

// Ann gets no --races and a slow host, so the race is still on when the host is killed.
TEST(OnlineRace, PlayersEndWithAMessageWhenTheHostIsGone) {
    auto server = std::make_unique<GameProcess>(GameProcess::Serve({"--speed", "2"}));
    const uint16_t port = server->WaitForPort();
    ASSERT_NE(port, 0) << server->Log();
    GameProcess ann(
        {"--join", "127.0.0.1:" + std::to_string(port), "--name", "Ann", "--start-with", "1"});
    ASSERT_TRUE(ann.WaitForLog("Race 1 starts")) << ann.Log() << server->Log();
    server->Kill();
    EXPECT_EQ(ann.WaitForExit(10000), 1) << ann.Log();
    EXPECT_TRUE(ann.Log().find("error: The lobby ended: the host is gone") != std::string::npos)
        << ann.Log();
}

}  // namespace
}  // namespace orbrace
