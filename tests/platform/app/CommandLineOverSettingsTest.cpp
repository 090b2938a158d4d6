// What the command line asks for wins over the stored settings for that run only: the run
// shows in the asked window and quality, and the store keeps the player's values.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/UserSettings.h"
#include "support/GameBinary.h"

namespace orbrace::test {
namespace {

UserSettings StoredIn(const std::filesystem::path& prefs) {
    PlayerPrefs::Open(prefs.string());
    UserSettings settings = UserSettings::Load();
    PlayerPrefs::Close();
    return settings;
}

TEST(CommandLineOverSettings, WinsForTheRunAndLeavesTheStoredValues) {
    struct Case {
        const char* arguments;
        bool stored;  // false: a store of nothing
        const char* display;
    };
    // A headless run has no GL driver to choose by: automatic is High.
    const Case cases[] = {
        {"", false, "Display: 1280 x 720 windowed, graphics quality high (automatic)"},
        {"", true, "Display: 1024 x 768 windowed, graphics quality medium (set by the settings)"},
        {"--window 800x600", true, "Display: 800 x 600 windowed, graphics quality medium"},
        {"--fullscreen", true, "Display: 1024 x 768 fullscreen, graphics quality medium"},
        {"--quality low", true,
         "Display: 1024 x 768 windowed, graphics quality low (set by --quality)"},
        {"--window 640x480 --fullscreen --quality high", true,
         "Display: 640 x 480 fullscreen, graphics quality high (set by --quality)"},
    };
    const std::filesystem::path prefs =
        std::filesystem::path(::testing::TempDir()) / "orbrace-command-line-over-settings.sqlite3";
    std::filesystem::remove(prefs);
    UserSettings stored;
    stored.windowWidth = 1024;
    stored.windowHeight = 768;
    stored.quality = RenderQuality::Medium;
    PlayerPrefs::Open(prefs.string());
    stored.Save();
    PlayerPrefs::Close();
    for (const Case& c : cases) {
        const std::string store = c.stored ? " --prefs " + prefs.string() : std::string();
        const GameRun run =
            RunGameBinary("--headless --scene MainMenu --frames 2" + store + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.display), std::string::npos)
            << c.arguments << " shows as \"" << c.display << "\":\n"
            << run.output;
        EXPECT_EQ(StoredIn(prefs), stored) << c.arguments << " leaves the store as it was";
    }
    std::filesystem::remove(prefs);
}

}  // namespace
}  // namespace orbrace::test
