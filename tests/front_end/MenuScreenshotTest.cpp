// The main menu drawn in a window: the title, the menu panel and the high-score table must
// be full pictures with readable letters, not blank or one colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "front_end/MainMenuManager.h"
#include "game/GameSetup.h"
#include "platform/app/Platform.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"
#include "support/XvfbRun.h"

namespace orbrace {
namespace {

constexpr const char* IN_XVFB = "ORBRACE_MENU_SHOT_TEST_IN_XVFB";
// Set to a folder to keep the pictures there.
constexpr const char* KEEP = "ORBRACE_KEEP_MENU_SHOTS";
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

TEST(MenuScreenshot, PanelsAreFullPicturesWithLetters) {
    const std::filesystem::path xvfb = test::FindXvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string command = test::InXvfbCommand(xvfb, IN_XVFB, "MenuScreenshotInXvfb.*");
    EXPECT_EQ(std::system(command.c_str()), 0) << "rerun with: " << command;
}

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        Assets assets{AssetPaths(file.parent_path())};
        auto loaded = assets.Load<Texture>(file.filename().string());
        EXPECT_TRUE(loaded.Ok()) << (loaded.Ok() ? "" : loaded.ErrorMessage());
        if (loaded.Ok()) {
            texture_ = loaded.Value();
        }
    }
    bool Ok() const {
        return texture_ && texture_->Width() == WIDTH && texture_->Height() == HEIGHT;
    }
    float Luminance(int x, int y) const {
        const auto& px = texture_->Pixels();
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return 0.299f * px[i] + 0.587f * px[i + 1] + 0.114f * px[i + 2];
    }
    // Spread of brightness over the picture: 0 for a uniform one.
    double Deviation() const {
        double sum = 0.0;
        double squares = 0.0;
        int n = 0;
        for (int y = 0; y < HEIGHT; y += 4) {
            for (int x = 0; x < WIDTH; x += 4) {
                const double l = Luminance(x, y);
                sum += l;
                squares += l * l;
                ++n;
            }
        }
        return std::sqrt(squares / n - (sum / n) * (sum / n));
    }
    // Letters: along some row of the box, brightness crosses `threshold` many times.
    int BestCrossings(int x0, int y0, int x1, int y1, float threshold) const {
        int best = 0;
        for (int y = y0; y < y1; ++y) {
            int crossings = 0;
            bool was = Luminance(x0, y) > threshold;
            for (int x = x0 + 1; x < x1; ++x) {
                const bool is = Luminance(x, y) > threshold;
                crossings += is != was;
                was = is;
            }
            best = std::max(best, crossings);
        }
        return best;
    }

private:
    TextureRef texture_;
};

TEST(MenuScreenshotInXvfb, PanelsAreFullPicturesWithLetters) {
    if (std::getenv(IN_XVFB) == nullptr) {
        GTEST_SKIP() << "runs inside xvfb-run only (started by MenuScreenshot.*)";
    }
    PlayerPrefs::DeleteAll();
    // A table with three runs; the newest, level 3 with Fire, is marked.
    ScoreListMarathon list;
    list.AddScore(5, Element::Water);
    list.AddScore(3, Element::Fire);
    list.AddScore(2, Element::Earth);
    list.Save();
    ScoreListMarathonDrawer::lastScore = 3;
    ScoreListMarathonDrawer::lastElement = Element::Fire;

    Engine engine(AssetPaths(test::GameAssets()), false);
    RegisterPlatformComponents(engine.Registry());
    GameSetup::RegisterComponents(engine.Registry());
    AppOptions options;
    options.windowWidth = WIDTH;
    options.windowHeight = HEIGHT;
    ASSERT_TRUE(InstallPlatform(engine, options).Ok());
    auto& script = engine.GetSystem<InputManager>()->SetBackend(std::make_unique<ScriptedInput>());
    ASSERT_TRUE(engine.Scenes().LoadScene("MainMenu"));
    engine.ApplySceneSwitch();

    const char* kept = std::getenv(KEEP);
    const std::filesystem::path dir =
        kept != nullptr ? std::filesystem::path(kept)
                        : std::filesystem::temp_directory_path() /
                              ("orbrace-menu-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(1.0 / 60.0);
        }
    };
    const auto shoot = [&](const std::string& name) {
        const std::filesystem::path file = dir / (name + ".png");
        Renderer::Current()->RequestScreenshot(file.string());
        engine.Step(1.0 / 60.0);
        return file;
    };

    frames(90);
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::LocalHighScores);
    const Picture scores(shoot("menu-high-scores"));
    ASSERT_TRUE(scores.Ok());
    EXPECT_GT(scores.Deviation(), 20.0);
    EXPECT_GE(scores.BestCrossings(440, 40, 840, 90, 160.0f), 10) << "no heading";
    // The rows: "01. Level 5" and on, white letters on the dark plate.
    EXPECT_GE(scores.BestCrossings(360, 110, 700, 140, 150.0f), 12) << "no first row";
    EXPECT_GE(scores.BestCrossings(360, 370, 700, 400, 150.0f), 12) << "no eighth row";

    script.Click({WIDTH / 2.0f, HEIGHT / 2.0f});
    frames(90);
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::Menu);
    const Picture menu(shoot("menu-options"));
    ASSERT_TRUE(menu.Ok());
    EXPECT_GT(menu.Deviation(), 20.0);
    // The option labels in the upper half of each plate, the plates' middles 115 pixels
    // apart.
    for (int y : {217, 332, 447, 562}) {
        EXPECT_GE(menu.BestCrossings(262, y - 32, 480, y - 8, 150.0f), 8)
            << "no label on the option at y " << y;
    }

    script.TapKey(KeyCode::Escape);
    frames(90);
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::Title);
    const Picture title(shoot("menu-title"));
    ASSERT_TRUE(title.Ok());
    EXPECT_GT(title.Deviation(), 20.0);
    EXPECT_GE(title.BestCrossings(340, 80, 940, 180, 160.0f), 10) << "no title";
    if (kept == nullptr) {
        std::filesystem::remove_all(dir);
    }
    engine.Shutdown();
    PlayerPrefs::DeleteAll();
    ScoreListMarathonDrawer::ClearLast();
}

}  // namespace
}  // namespace orbrace
