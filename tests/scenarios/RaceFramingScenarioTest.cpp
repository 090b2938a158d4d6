// A race of four computer players in a real window: at three moments and three window shapes
// every orb near the leader is in the picture and large enough to read, and the interface's
// boxes neither overlap nor leave the window.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/CardZone.h"
#include "game/GameSetup.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerHUD.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/ScreenBoxes.h"
#include "support/WindowedEngine.h"
#include "track/Orb.h"

#include <SDL.h>

namespace orbrace::test {
namespace {

// The outer test hands this name to InXvfbCommand, and the fixture's SetUp skips unless an
// environment variable of this name is set. Both sides must use the same constant.
constexpr const char* IN_XVFB = "ORBRACE_RACE_FRAMING_IN_XVFB";
// World units from the leader within which an orb must be framed.
constexpr float NEAR_LEADER = 30.0f;
// CheckTheOrbs projects half of this to get an orb's radius in pixels, so it has to match the size
// the orbs have in the scene.
constexpr float ORB_DIAMETER = 1.0f;
// Pixels across an orb must reach at a 720-pixel-high window, in proportion at others.
constexpr float LEAST_ORB_PIXELS_AT_720 = 24.0f;

// Runs the fixture below as a separate process on a virtual X screen and judges it by its exit
// code alone, so the child's output goes into the failure message. The screen is 1920x1080 because
// it must hold the widest window tried, 1680x720.
TEST(RaceFraming, FramesThePackAndKeepsTheInterfaceApart) {
    const std::string command = InXvfbCommand(IN_XVFB, "RaceFramingInXvfb.*", "1920x1080x24");
    if (command.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const CommandOutcome run = RunCommand(command);
    EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
}

struct Box {
    std::string name;
    UiRect rect;
};

// Owns the windowed engine for one race. The stored choices and the mode data are in place before
// the scene loads, and the manager is looked up only after the scene switch is applied.
class RaceFramingInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, but GoogleTest still calls TearDown,
        // which therefore has to cope with game_ being null.
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by RaceFraming.*)";
        }
        // Must come before the engine is created, since SDL reads the variable when it opens
        // audio. The dummy driver needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlayerPrefs::DeleteAll();
        // No panel has a human, so the race needs no input once it has started, and a window that
        // loses focus does not pause it.
        const PlayerType panels[] = {PlayerType::CPUHard, PlayerType::CPUNormal,
                                     PlayerType::CPUEasy, PlayerType::CPUNormal};
        for (int i = 0; i < 4; ++i) {
            PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(panels[i]));
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        game_ = std::make_unique<WindowedEngine>(1280, 720);
        ASSERT_TRUE(game_->installed);
        ASSERT_TRUE(game_->engine.Scenes().LoadScene("Game"));
        game_->engine.ApplySceneSwitch();
        manager_ = GameManager::I();
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override {
        // The engine is shut down before it is destroyed, and the process-wide values are reset
        // only once nothing of the game is left to use them.
        if (game_) {
            game_->engine.Shutdown();
            game_.reset();
        }
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            game_->engine.Step(TestEngine::FRAME_SECONDS);
        }
    }
    // Asks before every step and once more after the last, so a condition that already holds costs
    // no frame and one met on the final frame still counts.
    template <class F>
    bool FramesUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            game_->engine.Step(TestEngine::FRAME_SECONDS);
            // Steps advance game time by a fixed amount however fast they run. The pause gives the
            // X server real time to deliver window events, which Resize waits for.
            SDL_Delay(1);
        }
        return done();
    }

    void StartTheRace() {
        ASSERT_TRUE(FramesUntil([&] { return manager_->state == GameState::SelectPlayer; }, 1200));
        // Lets the selection finish appearing before the click on its confirm button.
        Frames(30);
        GameObject* confirm =
            game_->engine.Scenes().ActiveScene()->Find("Race Canvas/Player Select/Confirm");
        ASSERT_NE(confirm, nullptr);
        game_->script->Click(EventSystem::ScreenPointOf(*confirm));
        Frames(3);
        ASSERT_EQ(manager_->state, GameState::Ocurring);
    }

    // The window system may apply a new size later than the call, so frames run until Screen
    // reports it. Race time goes on during that wait.
    void Resize(int width, int height) {
        SDL_SetWindowSize(SdlWindow::Current()->Handle(), width, height);
        ASSERT_TRUE(FramesUntil([&] { return Screen::Size() == glm::vec2(width, height); }, 300))
            << "the window is " << Screen::Width() << "x" << Screen::Height();
    }

    // Every orb within NEAR_LEADER of the leader (the orb furthest down the track), in the
    // camera's own projection of this frame.
    void CheckTheOrbs(const std::string& moment) {
        std::vector<Orb*> orbs;
        for (const Ref<Orb>& orb : manager_->nonNullOrbArray) {
            if (orb) {
                orbs.push_back(orb.Get());
            }
        }
        ASSERT_EQ(orbs.size(), 4u);
        const Orb* leader = orbs.front();
        for (const Orb* orb : orbs) {
            // The track runs along +z.
            if (orb->GetTransform().Position().z > leader->GetTransform().Position().z) {
                leader = orb;
            }
        }
        const Camera& camera = *Camera::Main();
        const glm::vec3 up = camera.GetTransform().Up();
        // The limit scales with the window height: at 600 pixels it is 24 * 600 / 720 = 20 pixels.
        const float least = LEAST_ORB_PIXELS_AT_720 * Screen::Height() / 720.0f;
        for (const Orb* orb : orbs) {
            const glm::vec3 at = orb->GetTransform().Position();
            if (glm::distance(at, leader->GetTransform().Position()) > NEAR_LEADER) {
                continue;
            }
            const glm::vec3 centre = camera.WorldToScreenPoint(at);
            // Stepping along the camera's own up vector keeps the second point at the same depth
            // as the centre, so their distance on screen is the radius. With 15 pixels between
            // them the orb is 30 across.
            const glm::vec3 top = camera.WorldToScreenPoint(at + up * (ORB_DIAMETER / 2.0f));
            const float across = 2.0f * glm::distance(glm::vec2(centre), glm::vec2(top));
            const std::string who = moment + ", orb " + orb->m_name;
            // A point behind the camera can still project to coordinates inside the window, so the
            // edge checks alone would not notice it.
            EXPECT_GT(centre.z, 0.0f) << who << " is behind the camera";
            EXPECT_GE(centre.x - across / 2.0f, 0.0f) << who << " leaves the left edge";
            EXPECT_LE(centre.x + across / 2.0f, Screen::Width()) << who << " leaves the right edge";
            EXPECT_GE(centre.y - across / 2.0f, 0.0f) << who << " leaves the top edge";
            EXPECT_LE(centre.y + across / 2.0f, Screen::Height())
                << who << " leaves the bottom edge";
            EXPECT_GE(across, least) << who << " is " << across << " pixels across";
        }
    }

    // The boxes a player reads during the race: the clock, the level, each racer's display,
    // the pause button and every shown hand with its caption.
    std::vector<Box> InterfaceBoxes() const {
        std::vector<Box> boxes;
        Scene& scene = *game_->engine.Scenes().ActiveScene();
        for (const char* path :
             {"Race Canvas/HUD/Time", "Race Canvas/HUD/Level", "Race Canvas/Pause Button"}) {
            // Missing or inactive objects are left out silently; the minimum count in
            // CheckTheInterface guards against too few boxes.
            if (GameObject* object = scene.Find(path); object && object->ActiveInHierarchy()) {
                boxes.push_back({path, object->GetComponent<RectTransform>()->GetScreenRect()});
            }
        }
        for (PlayerHUD* display : scene.FindObjectsOfType<PlayerHUD>()) {
            boxes.push_back({display->GetGameObject().Name(),
                             display->GetComponent<RectTransform>()->GetScreenRect()});
        }
        for (const Ref<CardZone>& zone : manager_->canvasController->cardZoneArray) {
            if (zone && zone->GetGameObject().ActiveInHierarchy()) {
                for (RectTransform* r : zone->GetComponentsInChildren<RectTransform>()) {
                    // Rectangles named Card are left out, so cards are not compared with each
                    // other or with the hand that holds them.
                    if (r->GetGameObject().Name() != "Card") {
                        boxes.push_back({"hand " + r->GetGameObject().Name(), r->GetScreenRect()});
                    }
                }
            }
        }
        return boxes;
    }

    void CheckTheInterface(const std::string& moment) {
        const UiRect window{
            {0.0f, 0.0f},
            {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
        const std::vector<Box> boxes = InterfaceBoxes();
        ASSERT_GE(boxes.size(), 6u) << moment;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const UiRect& r = boxes[i].rect;
            EXPECT_TRUE(Inside(r, window))
                << moment << ": " << boxes[i].name << " at " << Describe(r) << " leaves the window";
            // Starting at i + 1 compares each pair once and no box with itself; six boxes give 15
            // pairs.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(Overlap(r, boxes[j].rect))
                    << moment << ": " << boxes[i].name << " " << Describe(r) << " overlaps "
                    << boxes[j].name << " " << Describe(boxes[j].rect);
            }
        }
    }

    std::unique_ptr<WindowedEngine> game_;
    // Not owned. It belongs to the scene loaded in SetUp and would have to be fetched again after
    // another scene switch.
    GameManager* manager_ = nullptr;
};

TEST_F(RaceFramingInXvfb, EveryOrbNearTheLeaderIsInThePictureAtThreeMomentsAndShapes) {
    // Small between the looks: a virtual X server draws every frame on the processor.
    Resize(320, 180);
    StartTheRace();
    struct Shape {
        int width;
        int height;
    };
    // 16:9, 4:3 and 21:9.
    const Shape shapes[] = {{1280, 720}, {800, 600}, {1680, 720}};
    const PictureFolder shots("ORBRACE_KEEP_PICTURES", "orbrace-framing");
    // Seconds of race before each look: the start, mid-race and the pack spread out.
    for (const float moment : {3.0f, 8.0f, 13.0f}) {
        Resize(320, 180);
        // The moments are lower bounds: resizing and settling also use up race time, so a look
        // happens somewhat after its nominal second.
        ASSERT_TRUE(FramesUntil([&] { return manager_->CurrentTime() >= moment; }, 1200));
        // A race that is already over has no pack left to frame, so the remaining moments are
        // dropped.
        if (manager_->state != GameState::Ocurring) {
            break;
        }
        for (const Shape& shape : shapes) {
            Resize(shape.width, shape.height);
            // The camera settles on the new shape.
            Frames(20);
            // Names the picture and the failures, for example 3s-1280x720.
            const std::string name = std::to_string(static_cast<int>(moment)) + "s-" +
                                     std::to_string(shape.width) + "x" +
                                     std::to_string(shape.height);
            EXPECT_TRUE(
                PictureCheck(shots.Shoot(game_->engine, name)).Is(shape.width, shape.height))
                << name;
            CheckTheOrbs(name);
            CheckTheInterface(name);
        }
    }
}

}  // namespace
}  // namespace orbrace::test
