#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "DistFiles.h"
#include "support/Processes.h"

namespace orbrace {
namespace {

using namespace test;

// The dedicated server's systemd unit: systemd reads it without a complaint, and it runs the
// server as a user of its own, on the game's port.
TEST(ServerUnit, SystemdAcceptsItAndItRunsUnprivilegedOnTheGamesPort) {
    const std::string unit = ReadWholeFile(SourceDir() / "dist" / "orbrace-server.service");
    ASSERT_FALSE(unit.empty());
    for (const char* line :
         {"ExecStart=/usr/games/orbrace serve --port 7777\n", "DynamicUser=yes\n",
          "NoNewPrivileges=yes\n", "CapabilityBoundingSet=\n", "KillSignal=SIGTERM\n"}) {
        EXPECT_NE(unit.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(unit.find("--password"), std::string::npos)
        << "a password on the command line shows in the process list";

    const std::filesystem::path analyze = FindOnPath("systemd-analyze");
    if (analyze.empty()) {
        GTEST_SKIP() << "systemd-analyze is not installed";
    }
    // verify wants the program to exist: this build's stands in for the installed one.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "orbrace-server-unit";
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "orbrace-server.service";
    std::ofstream(copy) << std::regex_replace(unit, std::regex("/usr/games/orbrace"),
                                              std::string(ORBRACE_BINARY));
    const CommandOutcome verified =
        RunCommand(analyze.string() + " verify '" + copy.string() + "' 2>&1");
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
    EXPECT_EQ(verified.output, "") << verified.output;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbrace
