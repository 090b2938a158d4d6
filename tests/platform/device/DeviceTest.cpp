/*
 * Checks the Device calls against the built game binary, the build type and a live engine. The
 * version test runs the binary through a shell pipe and compares its first line; the quit test
 * needs an engine alive in an inner scope first, then destroyed.
 */
#include "platform/device/Device.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

std::string CommandOutput(const std::string& command) {
    // The deleter is pclose, so a pipe that opened is closed on return. If popen fails the pointer
    // is null, the loop is skipped and the output stays empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        output += buffer.data();
    }
    return output;
}

TEST(Device, VersionIsTheOneTheGameReports) {
    // "orbrace VERSION" on the first line, the licence below.
    const std::string output = CommandOutput(std::string("'") + ORBRACE_BINARY + "' --version");
    const std::string reported = output.substr(0, output.find('\n'));
    EXPECT_EQ("orbrace " + Device::Version(), reported);
    EXPECT_FALSE(Device::Version().empty());
}

TEST(Device, DevelopmentBuildIsTheDebugBuild) {
#ifdef NDEBUG
    EXPECT_FALSE(Device::IsDevelopmentBuild());
#else
    EXPECT_TRUE(Device::IsDevelopmentBuild());
#endif
}

TEST(Device, QuitAsksTheRunningEngine) {
    {
        test::TestEngine t;
        t.EmptyScene();
        EXPECT_FALSE(t.engine.QuitRequested());
        Device::Quit();
        EXPECT_TRUE(t.engine.QuitRequested());
    }
    Log::Capture log;
    Device::Quit();  // no engine: said so, nothing else
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
}

}  // namespace
}  // namespace orbrace
