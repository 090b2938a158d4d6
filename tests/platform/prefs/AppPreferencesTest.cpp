#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// Runs the game headless for a frame with its data folders inside `dir`.
int RunGame(const fs::path& dir, const std::string& arguments) {
    const std::string command = "XDG_DATA_HOME='" + dir.string() + "' XDG_STATE_HOME='" +
                                dir.string() + "' '" + ORBRACE_BINARY +
                                "' --headless --frames 1 --log-level error " + arguments +
                                " >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(AppPreferences, HeadlessRunsTouchAStoreOnlyWhenNamed) {
    std::string pattern = (fs::temp_directory_path() / "orbrace-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path userStore = dir / "orbrace" / "prefs.sqlite3";

    ASSERT_EQ(RunGame(dir, ""), 0);
    EXPECT_FALSE(fs::exists(userStore));

    // A damaged file named with --prefs is moved aside: proof the run opened it.
    const fs::path named = dir / "named.sqlite3";
    { std::ofstream(named) << "not a database, not at all; this text fills a page header"; }
    ASSERT_EQ(RunGame(dir, "--prefs '" + named.string() + "'"), 0);
    EXPECT_FALSE(fs::exists(userStore));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        aside += entry.path().filename().string().rfind("named.sqlite3.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(fs::exists(named));

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// --prefs naming a FIFO or a device: the run goes on with preferences in memory and leaves
// nothing beside it.
TEST(AppPreferences, APrefsPathThatIsNoFileRunsInMemory) {
    std::string pattern = (fs::temp_directory_path() / "orbrace-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const bool device = mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    for (const char* name : {"fifo", "device"}) {
        if (std::string(name) == "device" && !device) {
            continue;  // making a device needs root
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(RunGame(dir, "--prefs '" + (dir / name).string() + "'"), 0);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> made =
        device ? std::vector<std::string>{"device", "fifo"} : std::vector<std::string>{"fifo"};
    EXPECT_EQ(names, made);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// A start that cannot open its window ends before the game runs, so it leaves no store
// behind (and a later start with a display finds no store it did not write).
TEST(AppPreferences, AWindowedStartWithoutADisplayCreatesNoStore) {
    std::string pattern = (fs::temp_directory_path() / "orbrace-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= XDG_DATA_HOME='" + dir.string() +
        "' XDG_STATE_HOME='" + dir.string() + "' '" + ORBRACE_BINARY +
        "' --frames 1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(fs::exists(dir / "orbrace" / "prefs.sqlite3"));

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace orbrace
