// What `cmake --install` puts under a prefix, checked as a distribution's tools check it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "dist/DistFiles.h"
#include "support/Processes.h"
#include "support/TempAssets.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

// Runs the build's install step once into a temporary folder, then checks the installed tree from
// several sides: external validators, plain text searches, picture sizes and a rendered manual
// page. The fixture's statics hold the folder and the outcome of the install, and its path helpers
// are the one place that knows the layout under the prefix. Two further tests need no install:
// they compare the source tree's documents with the version macro and with what the built binary
// prints for --help.
constexpr const char* APP_ID = "io.github.orbrace.OrbRace";

// One install of this build for every case.
class InstalledFiles : public ::testing::Test {
protected:
    // Runs once before the first case. The outcome is only stored here; SetUp asserts it, so that
    // every case reports a failed install with its output.
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempAssets>("orbrace-installed");
        const CommandOutcome install = RunCommand("cmake --install " + Quoted(BuildDir()) +
                                                  " --prefix " + Quoted(prefix_->Root()) + " 2>&1");
        installOutput_ = install.output;
        installed_ = install.exitCode == 0;
    }
    // The pointer is static, so without this the folder object would live until the program exits.
    static void TearDownTestSuite() { prefix_.reset(); }

    // A fatal failure here keeps the case's body from running, so no case goes on to read files of
    // a failed install.
    void SetUp() override { ASSERT_TRUE(installed_) << installOutput_; }
    static fs::path Prefix() { return prefix_->Root(); }
    static fs::path Share() { return Prefix() / "share"; }
    static fs::path DesktopEntry() {
        return Share() / "applications" / (std::string(APP_ID) + ".desktop");
    }
    static fs::path Metainfo() {
        return Share() / "metainfo" / (std::string(APP_ID) + ".metainfo.xml");
    }
    static fs::path ManualPage() { return Share() / "man" / "man6" / "orbrace.6.gz"; }

private:
    static inline std::unique_ptr<TempAssets> prefix_;
    static inline std::string installOutput_;
    static inline bool installed_ = false;
};

// The tool is kept apart from its arguments because it is looked up on the path by name before the
// command is put together. Paths within the arguments are already quoted for the shell.
struct Checker {
    const char* tool;
    std::string arguments;
};

TEST_F(InstalledFiles, DesktopEntryAndMetainfoPassTheirValidators) {
    const Checker checkers[] = {
        {"desktop-file-validate", Quoted(DesktopEntry())},
        // Offline: the screenshots' addresses are checked against docs/ below instead.
        {"appstreamcli", "validate --pedantic --no-net " + Quoted(Metainfo())},
        // The metainfo with the desktop entry and icons it names, as installed.
        {"appstreamcli", "validate-tree --pedantic --no-net " + Quoted(Prefix())},
    };
    for (const Checker& c : checkers) {
        // The skip returns from the whole test, so the checkers after a missing tool do not run
        // either.
        if (FindOnPath(c.tool).empty()) {
            GTEST_SKIP() << c.tool << " is not installed (scripts/deps.sh installs it)";
        }
        const CommandOutcome run = RunCommand(std::string(c.tool) + " " + c.arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << c.tool << " " << c.arguments << "\n" << run.output;
    }
}

// The newlines on both sides make Exec and Icon match as whole lines: a path before the program's
// name or an extension after the icon's would fail. Keywords is matched by its key alone, so its
// words may change freely.
TEST_F(InstalledFiles, DesktopEntryStartsTheGameWithTheInstalledIcon) {
    const std::string entry = ReadWholeFile(DesktopEntry());
    EXPECT_NE(entry.find("\nExec=orbrace\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + std::string(APP_ID) + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nKeywords="), std::string::npos) << entry;
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "games" / "orbrace"));
}

// A missing or damaged PNG needs no check of its own: PngSize gives -1 × -1 for it, which equals
// none of the sizes. For 48 the file is 48x48/apps/io.github.orbrace.OrbRace.png, and its header
// must say 48 × 48.
TEST_F(InstalledFiles, IconsComeAtEverySizeAndAsSvg) {
    const fs::path icons = Share() / "icons" / "hicolor";
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = icons / folder / "apps" / (std::string(APP_ID) + ".png");
        EXPECT_EQ(PngSize(png), glm::ivec2(size)) << png;
    }
    const std::string svg =
        ReadWholeFile(icons / "scalable" / "apps" / (std::string(APP_ID) + ".svg"));
    EXPECT_NE(svg.find("<svg "), std::string::npos);
    EXPECT_NE(svg.find("viewBox="), std::string::npos);
}

// Each screenshot's address ends in a picture of docs/, which has the size it declares.
TEST_F(InstalledFiles, MetainfoScreenshotsAreThePicturesOfDocs) {
    const std::string xml = ReadWholeFile(Metainfo());
    // Groups 1 and 2 are the declared width and height, group 3 the path from docs/ on. The
    // attributes must stand in exactly this order and spacing to be matched.
    const std::regex image(
        R"re(<image type="source" width="(\d+)" height="(\d+)">https://[^<]*/(docs/[^<]+)</image>)re");
    int count = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), image);
         it != std::sregex_iterator(); ++it) {
        // Group 3 is relative to the source tree, so the picture is read from there and nothing is
        // fetched.
        const fs::path picture = SourceDir() / (*it)[3].str();
        EXPECT_EQ(PngSize(picture),
                  glm::ivec2(std::stoi((*it)[1].str()), std::stoi((*it)[2].str())))
            << picture;
        ++count;
    }
    // Without a match the loop above checks nothing and would pass, so at least one screenshot is
    // required.
    EXPECT_GE(count, 1) << xml;
}

// The page is rendered twice because each run keeps one stream. In the first, 2>&1 comes before
// >/dev/null, so stderr takes the place of stdout in the captured output and only then is the page
// dropped; the other way round both would be lost. The fixed width keeps the layout independent of
// the terminal.
TEST_F(InstalledFiles, ManualPageRendersWithoutWarnings) {
    if (FindOnPath("man").empty()) {
        GTEST_SKIP() << "man is not installed (scripts/deps.sh installs it)";
    }
    // Warnings go to stderr, the page to stdout.
    const CommandOutcome warnings =
        RunCommand("MANWIDTH=80 man --warnings -l " + Quoted(ManualPage()) + " 2>&1 >/dev/null");
    EXPECT_EQ(warnings.exitCode, 0);
    EXPECT_EQ(warnings.output, "");
    const CommandOutcome page =
        RunCommand("MANWIDTH=80 man -l " + Quoted(ManualPage()) + " 2>/dev/null");
    // A newline on each side finds the heading alone on its line, at the left edge, and not the
    // same word within the text.
    for (const char* heading :
         {"NAME", "SYNOPSIS", "OPTIONS", "COMMANDS", "ENVIRONMENT", "FILES"}) {
        EXPECT_NE(page.output.find(std::string("\n") + heading + "\n"), std::string::npos)
            << heading << "\n"
            << page.output;
    }
}

// The version is set in CMake alone; what repeats it for readers must follow.
TEST(ReleaseNotes, ManualMetainfoAndChangelogNameTheBuiltVersion) {
    const std::string version = ORBRACE_VERSION;
    // Each text carries what surrounds the version, so that a longer one does not pass for it: for
    // 1.2 the changelog must hold "## 1.2 " with its space, which "## 1.2.1 " does not. The
    // <releases> text also fixes the line break and the four spaces of indentation before the
    // first release.
    const struct {
        const char* file;
        std::string text;
    } places[] = {
        {"dist/orbrace.6", "\"orbrace " + version + "\""},
        // The newest release comes first.
        {"dist/io.github.orbrace.OrbRace.metainfo.xml",
         "<releases>\n    <release version=\"" + version + "\""},
        {"dist/io.github.orbrace.OrbRace.metainfo.xml", "/v" + version + "/docs/"},
        {"CHANGELOG.md", "\n## " + version + " "},
    };
    for (const auto& place : places) {
        // A file that cannot be opened reads as empty, so a moved or renamed document fails here
        // as well.
        EXPECT_NE(ReadWholeFile(SourceDir() / place.file).find(place.text), std::string::npos)
            << place.file << " does not hold " << place.text;
    }
}

// Everything a player may set or look for, which both --help and the manual must name.
TEST(CommandReference, HelpAndManualNameEveryOptionCommandVariableAndFile) {
    // Items are searched for as plain substrings. The space that ends "--replay " keeps
    // "--replays" from standing in for it.
    const char* items[] = {
        // The game's options.
        "--headless",
        "--scene",
        "--mode",
        "--seed",
        "--frames",
        "--prefs",
        "--log-level",
        "--log-file",
        "--window",
        "--fullscreen",
        "--volume",
        "--screenshot",
        "--screenshot-frame",
        "--help",
        "--version",
        // The simulate command and its options.
        "simulate",
        "--races",
        "--cpu",
        "--marathon-level",
        "--jobs",
        "--json",
        "--shard",
        "--replays",
        "simulate-merge",
        "--replay ",
        // The online commands and their options.
        "serve",
        "--port",
        "--password",
        "--join",
        "--name",
        // The environment.
        "ORBRACE_ASSETS",
        "ORBRACE_FONT",
        "ORBRACE_ADS",
        "ORBRACE_SERVER_PASSWORD",
        "LANGUAGE",
        "LC_ALL",
        "LC_MESSAGES",
        "LANG",
        "XDG_DATA_HOME",
        "XDG_STATE_HOME",
        "XDG_PICTURES_DIR",
        "SDL_GAMECONTROLLERCONFIG",
        "SDL_GAMECONTROLLERCONFIG_FILE",
        // The files.
        "orbrace/prefs.sqlite3",
        "orbrace/orbrace.log",
        "share/orbrace",
        "orbrace_video_av.so",
    };
    const CommandOutcome help = RunCommand(std::string(ORBRACE_BINARY) + " --help 2>&1");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    // The page's source, its escaped hyphens as they print.
    std::string manual = ReadWholeFile(SourceDir() / "dist" / "orbrace.6");
    // In the source an option is written like \-\-seed, which this turns into --seed. Without it
    // the search below would miss options written that way.
    manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
    // Both checks are non-fatal, so one run lists every item missing from either text.
    for (const char* item : items) {
        EXPECT_NE(help.output.find(item), std::string::npos) << item << " is not in --help";
        EXPECT_NE(manual.find(item), std::string::npos) << item << " is not in orbrace.6";
    }
}

}  // namespace
}  // namespace orbrace::test
