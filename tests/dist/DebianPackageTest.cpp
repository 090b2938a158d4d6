// The Debian package of this build, unpacked as dpkg would install it: its dependencies come
// from the shared libraries, the game runs from the unpacked tree alone, and no file in it
// names the machine it was built on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dist/DistFiles.h"
#include "support/Processes.h"
#include "support/TempAssets.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

fs::path OnlyPackageIn(const fs::path& folder) {
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".deb") {
            packages.push_back(entry.path());
        }
    }
    return packages.size() == 1 ? packages.front() : fs::path();
}

// Every regular file under `root` whose bytes hold `text`.
std::vector<fs::path> FilesHolding(const fs::path& root, const std::string& text) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() &&
            ReadWholeFile(entry.path()).find(text) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(DebianPackage, RunsUnpackedAnywhereAndNamesNoFolderOfTheBuild) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build is never shipped: its package would need the sanitizer runtimes.
    GTEST_SKIP() << "not packaged in a sanitizer build";
#endif
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"}) {
        if (FindOnPath(tool).empty()) {
            GTEST_SKIP() << tool << " is not installed (scripts/deps.sh installs it)";
        }
    }
    const TempAssets scratch("orbrace-package");
    const fs::path out = scratch.Root() / "out";
    const CommandOutcome packed =
        RunCommand("cpack -G DEB --config " + Quoted(BuildDir() / "CPackConfig.cmake") + " -B " +
                   Quoted(out) + " 2>&1");
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const fs::path package = OnlyPackageIn(out);
    ASSERT_FALSE(package.empty()) << packed.output;

    const CommandOutcome fields =
        RunCommand("dpkg-deb -f " + Quoted(package) + " Package Section Depends 2>&1");
    ASSERT_EQ(fields.exitCode, 0) << fields.output;
    EXPECT_NE(fields.output.find("Section: games"), std::string::npos) << fields.output;
    // Read from what the game and its video module link, not listed by hand.
    for (const char* library :
         {"libsdl2-2.0-0", "libsdl2-mixer", "libbullet", "libsqlite3-0", "libfontconfig1",
          "libepoxy0", "libavcodec", "libavformat", "libswscale", "libc6"}) {
        EXPECT_NE(fields.output.find(library), std::string::npos) << library << "\n"
                                                                  << fields.output;
    }

    const fs::path root = scratch.Root() / "root";
    const CommandOutcome unpacked =
        RunCommand("dpkg-deb -x " + Quoted(package) + " " + Quoted(root) + " && dpkg-deb -e " +
                   Quoted(package) + " " + Quoted(root / "DEBIAN") + " 2>&1");
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    const fs::path game = root / "usr" / "games" / "orbrace";
    ASSERT_TRUE(fs::is_regular_file(game)) << game;

    // From a folder of its own, with nothing pointing it at the build: the intro reads the
    // logo video's length in its first frame, so a video module not found would warn.
    const fs::path elsewhere = scratch.Root() / "elsewhere";
    fs::create_directories(elsewhere);
    const CommandOutcome run =
        RunCommand("cd " + Quoted(elsewhere) +
                   " && env -u ORBRACE_ASSETS -u ORBRACE_FONT XDG_DATA_HOME=" + Quoted(elsewhere) +
                   " XDG_STATE_HOME=" + Quoted(elsewhere) + " " + Quoted(game) +
                   " --headless --frames 120 --log-level info 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Scene \"Intro\" loaded"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("warning:"), std::string::npos) << run.output;

    for (const fs::path& folder : {SourceDir(), BuildDir()}) {
        const std::vector<fs::path> naming = FilesHolding(root, folder.string());
        EXPECT_TRUE(naming.empty())
            << naming.size() << " files name " << folder << ", as " << naming.front();
    }
}

}  // namespace
}  // namespace orbrace::test
