#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderOptions.h"
#include "support/Processes.h"
#include "support/TestEngine.h"
#include "support/TextSearch.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORBRACE_LEAK_CHECKED 1
#endif

namespace orbrace {
namespace {

constexpr const char* IN_XVFB = "ORBRACE_LEAK_TEST_IN_XVFB";

// The sanitizer build checks for leaks at every exit, a window's included: what SDL's
// libraries keep to the end is suppressed by the suppression file's library names alone, so
// that a window opened and closed exits clean, while a leak of the game's own code is still
// reported, and it alone.
TEST(LeakCheck, WindowExitsCleanAndALeakOfOursIsStillReported) {
#if !defined(ORBRACE_LEAK_CHECKED)
    GTEST_SKIP() << "leaks are checked in the sanitizer build only";
#endif
    struct Case {
        const char* inner;
        bool leaks;
    };
    for (const Case c :
         {Case{"WindowOpenedAndClosed", false}, Case{"WindowAndALeakOfOurs", true}}) {
        const std::string command =
            test::InXvfbCommand(IN_XVFB, std::string("LeakCheckInXvfb.") + c.inner, "640x480x24");
        if (command.empty()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        // The options of every test of the sanitizer build (tests/CMakeLists.txt), given here
        // so that the case shows what the file alone suppresses.
        const std::string checked = std::string(
                                        "ASAN_OPTIONS=intercept_tls_get_addr=0 "
                                        "LSAN_OPTIONS=suppressions=") +
                                    ORBRACE_LSAN_SUPPRESSIONS + ":print_suppressions=0 " + command;
        const test::CommandOutcome run = test::RunCommand(checked);
        SCOPED_TRACE(std::string(c.inner) + "\nrerun with: " + checked + "\n" + run.output);
        if (!c.leaks) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos);
            continue;
        }
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(test::Occurrences(run.output, "Direct leak of"), 1u);
        EXPECT_EQ(test::Occurrences(run.output, "Indirect leak of"), 0u);
        EXPECT_NE(run.output.find("LeakTheGamesOwnMemory"), std::string::npos);
        EXPECT_NE(run.output.find("4096 byte(s) leaked in 1 allocation(s)"), std::string::npos);
    }
}

class LeakCheckInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by LeakCheck.*)";
        }
    }

    // A window with its GL context, a frame drawn, and everything closed again.
    static void OpenAndCloseAWindow() {
        Engine engine(AssetPaths(test::GameAssets()), false);
        RegisterRenderComponents(engine.Registry());
        RenderOptions options;
        options.windowWidth = 160;
        options.windowHeight = 120;
        const Status installed = InstallRender(engine, /*headless=*/false, options);
        ASSERT_TRUE(installed.Ok()) << installed.ErrorMessage();
        engine.Scenes().LoadEmptyScene("Leak");
        engine.ApplySceneSwitch();
        engine.Step(1.0 / 60.0);
        engine.Shutdown();
    }
};

// On purpose: a block that nothing points to any more.
__attribute__((noinline)) void LeakTheGamesOwnMemory() {
    auto block = std::make_unique<std::array<char, 4096>>();
    block->fill('x');
    static_cast<void>(block.release());
}

TEST_F(LeakCheckInXvfb, WindowOpenedAndClosed) {
    OpenAndCloseAWindow();
}

TEST_F(LeakCheckInXvfb, WindowAndALeakOfOurs) {
    LeakTheGamesOwnMemory();
    OpenAndCloseAWindow();
}

}  // namespace
}  // namespace orbrace
