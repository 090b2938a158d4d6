#include <gtest/gtest.h>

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
    const std::regex line(R"(Race \d+ (won by|ended with) [^\n]*)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        found.push_back(it->str());
    }
    return found;
}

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
        players.push_back(std::make_unique<GameProcess>(JoinAs(port, name, 5, players.empty())));
        ASSERT_TRUE(server.WaitForLog(std::string(name) + " joined")) << server.Log();
    }
    for (auto& player : players) {
        ASSERT_EQ(player->WaitForExit(120000), 0) << player->Log() << server.Log();
    }
    const std::vector<std::string> hosted = Outcomes(server.Log());
    ASSERT_EQ(hosted.size(), 5u) << server.Log();
    for (size_t i = 0; i < hosted.size(); ++i) {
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

}  // namespace
}  // namespace orbrace
