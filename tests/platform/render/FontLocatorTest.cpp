// Finding the game's font: ORBRACE_FONT first, then what fontconfig offers that covers every
// letter of the game's texts, then the usual files; one error naming all of it when none is
// there. Each case gives fontconfig a font folder of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "front_end/MainMenuManager.h"
#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/render/FontLocator.h"
#include "platform/render/Renderer.h"
#include "platform/setup/Platform.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/ScopedEnv.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

const fs::path SYSTEM_FONTS = fs::path(Font::DEFAULT_PATH).parent_path();
constexpr const char* MISSING = "/nonexistent/fonts/DejaVuSans.ttf";

// A fontconfig configuration that knows one folder only, holding copies of some system fonts.
class FontFolder {
public:
    // Copies the named fonts and writes the configuration, so the folder is complete once
    // constructed. A font that the system folder lacks makes copy_file throw, which fails the test
    // at once.
    explicit FontFolder(const std::vector<std::string>& fonts)
        : root_(fs::temp_directory_path() /
                ("orbrace-fonts-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
        // Process ids come round again, and copy_file refuses to overwrite, so leftovers under the
        // same name have to go first.
        fs::remove_all(root_);
        fs::create_directories(Fonts());
        for (const std::string& font : fonts) {
            fs::copy_file(SYSTEM_FONTS / font, Fonts() / font);
        }
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before anything reads it. The cache folder lies under the same root and disappears with
        // it.
        std::ofstream(Config()) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>"
                                << Fonts().string() << "</dir>\n  <cachedir>"
                                << (root_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    }
    ~FontFolder() {
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A copy would share the folder, and the first of the two destroyed would delete it under the
    // other.
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;
    fs::path Fonts() const { return root_ / "fonts"; }
    fs::path Config() const { return root_ / "fonts.conf"; }

private:
    // Counts folders within the process; together with the process id it keeps names apart, as in
    // orbrace-fonts-4711-0 and orbrace-fonts-4711-1.
    static inline int next_ = 0;
    fs::path root_;
};

struct LocatorCase {
    const char* name;
    std::vector<std::string> folder;  // fonts fontconfig knows
    std::vector<std::string> usual;   // the usual files
    std::string expected;             // the first candidate: a name in the folder or a path
};

TEST(FontLocator, TriesFontconfigsCoveringSansFontsThenTheUsualFiles) {
    // In the second case the math font is dropped and the missing path is not offered either, so
    // the default path comes first. The last case shows the same for a missing path alone: the
    // list is empty.
    const LocatorCase cases[] = {
        {"a folder without the default font: another sans font is found",
         {"DejaVuSansMono.ttf"},
         {MISSING},
         "DejaVuSansMono.ttf"},
        // The math font lacks ², ³ and ¼ to ¾, which the game's languages may write.
        {"a font without every letter is passed over",
         {"DejaVuMathTeXGyre.ttf"},
         {MISSING, Font::DEFAULT_PATH},
         Font::DEFAULT_PATH},
        {"of a covering and a lacking font, the covering one",
         {"DejaVuMathTeXGyre.ttf", "DejaVuSansMono.ttf"},
         {MISSING},
         "DejaVuSansMono.ttf"},
        {"fontconfig's font before the usual files",
         {"DejaVuSansMono.ttf"},
         {Font::DEFAULT_PATH},
         "DejaVuSansMono.ttf"},
        {"nothing anywhere", {}, {MISSING}, ""},
    };
    for (const LocatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Locals are destroyed in reverse order, so the folder outlasts the setting that points to
        // it.
        const FontFolder folder(c.folder);
        const ScopedEnv config("FONTCONFIG_FILE", folder.Config().string());
        const std::vector<std::string> candidates = FontLocator(c.usual).Candidates();
        if (c.expected.empty()) {
            // The streamed message is evaluated only when the check fails, that is when the list
            // has an entry, so front() never meets an empty list.
            EXPECT_TRUE(candidates.empty()) << candidates.front();
            continue;
        }
        ASSERT_FALSE(candidates.empty());
        const fs::path expected =
            fs::path(c.expected).is_absolute() ? fs::path(c.expected) : folder.Fonts() / c.expected;
        EXPECT_EQ(fs::path(candidates.front()), expected);
        // The whole list counts, not just its head: in the third case the math font lies in the
        // folder beside the covering one and must not appear even as a later choice.
        for (const std::string& candidate : candidates) {
            EXPECT_NE(fs::path(candidate).filename(), "DejaVuMathTeXGyre.ttf");
        }
    }
}

struct LoadCase {
    const char* name;
    const char* setting;  // ORBRACE_FONT, or null for unset
    std::vector<std::string> folder;
    std::string loaded;  // in the log's "Font:" line; empty for the boxes
    int warnings;
    int errors;
};

// The usual files are always just the missing path here, so a font can come only from ORBRACE_FONT
// or fontconfig. An unreadable setting costs one warning, finding nothing costs one error, and the
// last case expects both.
TEST(FontLocator, OrbraceFontWinsAndNoFontAtAllIsOneErrorNamingWhatWasSearched) {
    // The cases keep a bare pointer into this string, so it has to live as long as they do.
    const std::string serif = (SYSTEM_FONTS / "DejaVuSerif.ttf").string();
    const LoadCase cases[] = {
        {"ORBRACE_FONT wins over fontconfig", serif.c_str(), {"DejaVuSansMono.ttf"}, serif, 0, 0},
        {"an unreadable ORBRACE_FONT: a warning, then fontconfig's font",
         MISSING,
         {"DejaVuSansMono.ttf"},
         "DejaVuSansMono.ttf",
         1,
         0},
        {"no font anywhere: one error, and boxes", nullptr, {}, "", 0, 1},
        {"nothing readable, ORBRACE_FONT included", MISSING, {}, "", 1, 1},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FontFolder folder(c.folder);
        const ScopedEnv config("FONTCONFIG_FILE", folder.Config().string());
        // Set in each case, the unset one included, so that a value from the shell running the
        // tests cannot decide the outcome.
        const ScopedEnv setting("ORBRACE_FONT", c.setting);
        // Has to exist before the font is loaded, as the checks below read the lines logged while
        // loading.
        Log::Capture log;
        const auto font = FontLocator({MISSING}).LoadGameFont();
        EXPECT_EQ(font->IsFallback(), c.loaded.empty());
        EXPECT_EQ(log.Count(Log::Level::Warning), c.warnings) << log.Text();
        EXPECT_EQ(log.Count(Log::Level::Error), c.errors) << log.Text();
        if (!c.loaded.empty()) {
            const fs::path path =
                fs::path(c.loaded).is_absolute() ? fs::path(c.loaded) : folder.Fonts() / c.loaded;
            EXPECT_TRUE(log.Contains("Font: " + path.string())) << log.Text();
        } else {
            // The one line says where it looked and what to do.
            for (const char* named : {"ORBRACE_FONT", "fontconfig", MISSING, "fonts-dejavu-core"}) {
                EXPECT_TRUE(log.Contains(named)) << named << "\n" << log.Text();
            }
        }
    }
}

// Marks the inner process: the outer test hands this name to the command it builds, and the inner
// test skips itself when the variable is absent, as in a plain run of all tests.
constexpr const char* IN_XVFB = "ORBRACE_FONT_FALLBACK_TEST_IN_XVFB";
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The game's font is read once per process: the windowed half runs in a process of its own,
// whose fontconfig knows only a folder without the default font.
TEST(FontFallbackWindow, AnotherFontFromFontconfigDrawsTheTitle) {
    const std::string inXvfb = InXvfbCommand(IN_XVFB, "FontFallbackWindowInXvfb.*", "1280x720x24");
    if (inXvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const FontFolder folder({"DejaVuSansMono.ttf"});
    // ORBRACE_FONT is unset because it would win over fontconfig. The folder's path travels along
    // so that the inner test can name the exact file it expects.
    const std::string command = "unset ORBRACE_FONT; FONTCONFIG_FILE='" + folder.Config().string() +
                                "' ORBRACE_FONT_FOLDER='" + folder.Fonts().string() + "' " + inXvfb;
    const CommandOutcome run = RunCommand(command);
    // The inner test's failures come back only through the exit code, so its output and the
    // command are printed with it.
    EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
}

TEST(FontFallbackWindowInXvfb, AnotherFontFromFontconfigDrawsTheTitle) {
    if (std::getenv(IN_XVFB) == nullptr) {
        GTEST_SKIP() << "runs inside xvfb-run only (started by FontFallbackWindow.*)";
    }
    Log::Capture log;
    Engine engine(AssetPaths(GameAssets()), false);
    ASSERT_TRUE(InstallWindowedGame(engine, WIDTH, HEIGHT).Ok());
    ASSERT_TRUE(engine.Scenes().LoadScene("MainMenu"));
    engine.ApplySceneSwitch();
    // 90 steps of 1/60 s make 1.5 s of game time, after which the title panel must be the one
    // showing.
    for (int i = 0; i < 90; ++i) {
        engine.Step(1.0 / 60.0);
    }
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::Title);
    const fs::path shot = fs::temp_directory_path() /
                          ("orbrace-font-fallback-" + std::to_string(::getpid()) + ".png");
    // The request comes before one more step, and the picture is read only after that step.
    Renderer::Current()->RequestScreenshot(shot.string());
    engine.Step(1.0 / 60.0);

    EXPECT_FALSE(Font::Default()->IsFallback());
    // The variable comes from the outer test's command, so this test relies on being started that
    // way.
    const fs::path expected = fs::path(std::getenv("ORBRACE_FONT_FOLDER")) / "DejaVuSansMono.ttf";
    EXPECT_TRUE(log.Contains("Font: " + expected.string())) << log.Text();
    const PictureCheck title(shot);
    ASSERT_TRUE(title.Is(WIDTH, HEIGHT));
    EXPECT_GE(title.BestCrossings(340, 80, 940, 180, 160.0f), 10) << "no title";
    fs::remove(shot);
    engine.Shutdown();
}

}  // namespace
}  // namespace orbrace::test
