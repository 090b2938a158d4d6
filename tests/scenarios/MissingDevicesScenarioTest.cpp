// A quick race played headless on an install that lacks a sound card or one of its files:
// the race runs, and each lack is one warning in the log, not one per frame or per copy.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdvertisementHandler.h"
#include "cards/CardZone.h"
#include "game/GameSetup.h"
#include "modes/QuickRaceData.h"
#include "platform/ads/AdsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Font.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderOptions.h"
#include "platform/routine/RoutineModule.h"
#include "platform/setup/Platform.h"
#include "platform/setup/PlatformOptions.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "platform/video/VideoModule.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "support/Processes.h"
#include "support/ScopedEnv.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* FONT_CASE = "ORBRACE_MISSING_FONT_CASE";

// The race scene with the keyboard player on panel 1 and computers on the others, on an
// engine over `assetsRoot`.
class MissingDevicesRace : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    // As a new process starts: no engine, no mode, no stored choices, no advert handler.
    void Fresh() {
        engine_.reset();
        GameManager::modeData.reset();
        AdvertisementHandler::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    // A copy of the game's assets without `missing` (a path inside the assets folder).
    fs::path AssetsWithout(const std::string& missing) {
        fs::copy(GameAssets(), assets_.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        EXPECT_TRUE(fs::remove(assets_.Root() / missing)) << missing;
        return assets_.Root();
    }

    // Every service as a headless run has it, except sound: the machine's own device, as a
    // windowed game opens it.
    Engine& EngineWithAudioDevice() {
        engine_ = std::make_unique<Engine>(AssetPaths(GameAssets()), true);
        Register();
        constexpr bool HEADLESS = true;
        EXPECT_TRUE(InstallInput(*engine_, HEADLESS).Ok());
        EXPECT_TRUE(InstallUi(*engine_).Ok());
        EXPECT_TRUE(InstallPhysics(*engine_).Ok());
        EXPECT_TRUE(InstallRoutine(*engine_).Ok());
        EXPECT_TRUE(InstallTween(*engine_).Ok());
        EXPECT_TRUE(InstallVideo(*engine_, HEADLESS).Ok());
        EXPECT_TRUE(InstallAds(*engine_).Ok());
        EXPECT_TRUE(InstallRender(*engine_, HEADLESS, RenderOptions{}).Ok());
        EXPECT_TRUE(InstallAudio(*engine_, !HEADLESS, 100).Ok());
        return *engine_;
    }

    Engine& HeadlessEngine(const fs::path& assetsRoot) {
        engine_ = std::make_unique<Engine>(AssetPaths(assetsRoot), true);
        Register();
        PlatformOptions options;
        options.headless = true;
        EXPECT_TRUE(InstallPlatform(*engine_, options).Ok());
        return *engine_;
    }

    // From the scene's load to `raceSeconds` into the race, started from the selection as a
    // player starts it.
    void Race(float raceSeconds) {
        const PlayerType panels[] = {PlayerType::Keyboard, PlayerType::CPUHard,
                                     PlayerType::CPUNormal, PlayerType::CPUEasy};
        for (int i = 0; i < 4; ++i) {
            PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(panels[i]));
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        auto& script =
            engine_->GetSystem<InputManager>()->SetBackend(std::make_unique<ScriptedInput>());
        ASSERT_TRUE(engine_->Scenes().LoadScene("Game"));
        engine_->ApplySceneSwitch();
        manager_ = GameManager::I();
        ASSERT_NE(manager_, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return manager_->state == GameState::SelectPlayer; }, 20));
        Frames(0.5f);
        GameObject* confirm =
            engine_->Scenes().ActiveScene()->Find("Race Canvas/Player Select/Confirm");
        ASSERT_NE(confirm, nullptr);
        script.Click(EventSystem::ScreenPointOf(*confirm));
        Frames(0.05f);
        ASSERT_EQ(manager_->state, GameState::Ocurring);
        const float start = manager_->CurrentTime();
        ASSERT_TRUE(FramesUntil([&] { return manager_->CurrentTime() - start >= raceSeconds; },
                                raceSeconds + 1));
    }

    // Racer 1's cards in hand: one at the start and one every 5 s, so a card that cannot be
    // made would show here.
    int HumanCards() const { return manager_->orbArray[1]->cardZone->ValidCardCount(); }

    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine_->Step(TestEngine::FRAME_SECONDS);
        }
    }
    template <class F>
    bool FramesUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) {
                return true;
            }
            engine_->Step(TestEngine::FRAME_SECONDS);
        }
        return done();
    }

    TempAssets assets_;
    std::unique_ptr<Engine> engine_;
    GameManager* manager_ = nullptr;

private:
    void Register() {
        RegisterPlatformComponents(engine_->Registry());
        GameSetup::RegisterComponents(engine_->Registry());
    }
};

// Three deals (0, 5 and 10 s) give racer 1 three cards made from templates that name the
// files, so a lack said at every copy would show as three warnings.
constexpr float RACE_SECONDS = 11.0f;

struct MissingFile {
    const char* file;   // inside the assets folder
    const char* named;  // what the warning names
};

TEST_F(MissingDevicesRace, AMissingFileIsOneWarningAndTheRaceRuns) {
    const MissingFile cases[] = {
        {"audio/CardDeal.wav", "audio/CardDeal.wav"},
        {"textures/CardHighlight.png", "textures/CardHighlight.png"},
        {"textures/SymbolFire.png", "textures/SymbolFire.png"},
        // The advert due at this race start cannot be loaded: the race starts without it.
        {"raw/Videos/HouseAdvert.mp4", "Videos/HouseAdvert.mp4"},
    };
    for (const MissingFile& c : cases) {
        SCOPED_TRACE(c.file);
        Log::Capture log;
        HeadlessEngine(AssetsWithout(c.file));
        AdvertisementHandler::I().Initialize();
        AdvertisementHandler::I().SetRunCountWithoutADS(
            AdvertisementHandler::MAX_RUN_COUNT_WITHOUT_ADS);
        Race(RACE_SECONDS);
        EXPECT_EQ(manager_->state, GameState::Ocurring);
        EXPECT_FALSE(manager_->Paused());
        EXPECT_EQ(HumanCards(), 3);
        EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
        EXPECT_TRUE(log.Contains(c.named)) << log.Text();
        EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
        Fresh();
    }
}

struct AudioDevice {
    const char* driver;  // SDL_AUDIODRIVER
    int warnings;
};

TEST_F(MissingDevicesRace, WithoutASoundDeviceTheRaceRunsSilentlyAfterOneWarning) {
    const fs::path unwritable = assets_.Root() / "no-such-folder" / "sound.raw";
    const AudioDevice cases[] = {
        {"no-such-driver", 1},
        // SDL's file-writing driver, into a folder that is not there: opening it fails.
        {"disk", 1},
        // A device that takes the sound and plays it nowhere: nothing to say.
        {"dummy", 0},
    };
    for (const AudioDevice& c : cases) {
        SCOPED_TRACE(c.driver);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv file("SDL_DISKAUDIOFILE", unwritable.string());
        Log::Capture log;
        EngineWithAudioDevice();
        Race(RACE_SECONDS);
        EXPECT_EQ(manager_->state, GameState::Ocurring);
        EXPECT_EQ(HumanCards(), 3);
        const std::string backend(engine_->GetSystem<AudioSystem>()->Backend().Name());
        EXPECT_EQ(backend, c.warnings == 0 ? "SDL2_mixer" : "null");
        EXPECT_EQ(log.Count(Log::Level::Warning), c.warnings) << log.Text();
        if (c.warnings > 0) {
            EXPECT_TRUE(log.Contains("No audio device")) << log.Text();
        }
        EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
        Fresh();
    }
}

// The font is read once per process, so the case runs in a process of its own that has
// not read it yet.
TEST(MissingFont, IsOneWarningAndTheRaceRuns) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = std::string(FONT_CASE) + "=1 ORBRACE_FONT=" +
                                (fs::temp_directory_path() / "orbrace-no-such-font.ttf").string() +
                                " " + self + " --gtest_filter='MissingFontInOwnProcess.*' 2>&1";
    const CommandOutcome run = RunCommand(command);
    EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
}

class MissingFontInOwnProcess : public MissingDevicesRace {
protected:
    void SetUp() override {
        if (std::getenv(FONT_CASE) == nullptr) {
            GTEST_SKIP() << "runs in its own process only (started by MissingFont.*)";
        }
        MissingDevicesRace::SetUp();
    }
};

TEST_F(MissingFontInOwnProcess, RaceRuns) {
    Log::Capture log;
    HeadlessEngine(GameAssets());
    Race(RACE_SECONDS);
    // Headless frames lay out no text; a window's would, every frame.
    for (int i = 0; i < 3; ++i) {
        engine_->GetSystem<UiRenderer>()->Draw();
        Frames(0.5f);
    }
    EXPECT_EQ(manager_->state, GameState::Ocurring);
    EXPECT_EQ(HumanCards(), 3);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("orbrace-no-such-font.ttf")) << log.Text();
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
    // The game looked for another font and writes letters, not boxes.
    EXPECT_FALSE(Font::Default()->IsFallback());
}

}  // namespace
}  // namespace orbrace::test
