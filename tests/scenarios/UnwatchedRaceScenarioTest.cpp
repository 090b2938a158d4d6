// The race scene played by computers, once in an engine someone watches and once in one
// nobody watches (as simulated races run): the race itself goes the same way, frame for
// frame, while only the watched one keeps its clock, the racers' speeds and its camera
// moving.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "ads/AdvertisementHandler.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RichTextLabel.h"
#include "race/GameManager.h"
#include "race/ReplayFeed.h"
#include "race_types/PlayerType.h"
#include "race_ui/CameraController.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerHUD.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

// Counted as 60 frames a second: 3 gives 180 frames between the two readings.
constexpr int SECONDS_OF_RACE = 3;

// Holds copies of what was read, because the engine and its scene are gone by the time the two
// races are compared.
struct Seen {
    std::string clockAtStart;
    std::string clock;
    std::string speedAtStart;
    std::string speed;
    glm::vec3 cameraAtStart{0.0f};
    glm::vec3 camera{0.0f};
    std::vector<glm::vec3> orbs;
};

// Searches hidden HUDs too. If none matches, both readings give the same fallback text, and the
// watched race's check for a changed speed fails.
std::string SpeedOfRacer1(Scene& scene) {
    for (PlayerHUD* hud : scene.FindObjectsOfType<PlayerHUD>(true)) {
        if (hud->playerNumber == 1 && hud->speedText) {
            return hud->speedText->GetText();
        }
    }
    return "(no HUD of racer 1)";
}

// Runs one complete race and clears up after it. Both calls must start from the same preferences,
// seed and mode, or the orbs' final positions could not be compared.
Seen RaceFor(bool unwatched) {
    PlayerPrefs::DeleteAll();
    AdvertisementHandler::Reset();
    // Four computer racers, so no player input can make the two runs differ.
    for (int i = 1; i <= 4; ++i) {
        PlayerPrefs::SetInt("PlayerInput" + std::to_string(i),
                            static_cast<int>(PlayerType::CPUHard));
    }
    // Seeded before the engine and scene exist, so random draws made while loading repeat as well.
    Random::Seed(7);
    GameManager::modeData = std::make_unique<QuickRaceData>();
    TestEngine t;
    // Set before the load, so the opening frames already run in the chosen way.
    t.engine.SetUnwatched(unwatched);
    Scene& scene = t.LoadScene("Game");
    GameManager* manager = GameManager::I();
    EXPECT_NE(manager, nullptr);
    Seen seen;
    // gtest's fatal assertions need a function returning void, so this one returns by hand. The
    // empty result then fails the caller's check for four orbs.
    if (manager == nullptr) {
        return seen;
    }
    const bool started = t.FramesUntil(
        [&] {
            // The condition is asked again before the race begins, so confirming happens whenever
            // the selection is found open.
            if (manager->state == GameState::SelectPlayer) {
                ReplayFeed::PressConfirm(*manager);
            }
            return manager->state == GameState::Ocurring;
        },
        60 * 30);
    EXPECT_TRUE(started);
    CameraController* camera = scene.FindObjectOfType<CameraController>();
    EXPECT_NE(camera, nullptr);
    const RichTextLabel* clock = manager->canvasController->hud->timeText.Get();
    // The camera's opening has handed over to following the orbs.
    t.Frames(30);
    seen.clockAtStart = clock->GetText();
    seen.speedAtStart = SpeedOfRacer1(scene);
    seen.cameraAtStart = camera->GetTransform().Position();
    t.Frames(60 * SECONDS_OF_RACE);
    seen.clock = clock->GetText();
    seen.speed = SpeedOfRacer1(scene);
    seen.camera = camera->GetTransform().Position();
    for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
        seen.orbs.push_back(orb->GetTransform().Position());
    }
    // The engine goes down first, so nothing in the scene still runs when the mode data and
    // process-wide values are cleared.
    t.engine.Shutdown();
    GameManager::modeData.reset();
    ProcessWideValues::Reset();
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1.0f);
    return seen;
}

TEST(UnwatchedRaceScenario, RacesTheSameAndLeavesOnlyWhatShowsTheRaceStill) {
    const Seen watched = RaceFor(false);
    const Seen unwatched = RaceFor(true);

    // Checked first, because two empty lists would compare equal.
    ASSERT_EQ(watched.orbs.size(), 4u);
    // Compared exactly, without a tolerance: the smallest difference in the simulation counts.
    EXPECT_EQ(unwatched.orbs, watched.orbs) << "every orb where it is in the watched race";

    // These three show that the readings do change in a normal race; without them the unwatched
    // checks below could pass on values that stand still anyway.
    EXPECT_NE(watched.clock, watched.clockAtStart) << "the watched clock runs";
    EXPECT_NE(watched.speed, watched.speedAtStart) << "the watched racers' speeds change";
    EXPECT_GT(glm::length(watched.camera - watched.cameraAtStart), 1.0f)
        << "the watched camera follows the orbs";

    EXPECT_EQ(unwatched.clock, unwatched.clockAtStart);
    EXPECT_EQ(unwatched.speed, unwatched.speedAtStart);
    EXPECT_EQ(unwatched.camera, unwatched.cameraAtStart);
}

}  // namespace
}  // namespace orbrace::test
