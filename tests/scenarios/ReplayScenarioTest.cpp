// A quick race of a keyboard racer, a gamepad racer and two computer racers, played headless
// as the players would (cards highlighted and played, a pause and a resume), recorded, and
// played again from its replay file by the game itself.
#include <filesystem>
#include <regex>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ads/AdvertisementHandler.h"
#include "modes/QuickRaceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race/Goal.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"
#include "replay/ReplayInputSource.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "race/GoalWatcher.h"
#include "support/GameBinary.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

constexpr int PAD = 5;  // the scripted gamepad's device id
constexpr int PAD_A = 0;
constexpr int PAD_DOWN = 12;
constexpr uint64_t SEED = 20270103;

class RecordedRace {
public:
    RecordedRace() {
        Random::Seed(SEED);
        PlayerPrefs::Close();
        AdvertisementHandler::Reset();
        script_ = &t_.Script();
        script_->ConnectJoystick(PAD);
        replay_.gameVersion = ORBRACE_VERSION;
        replay_.scene = GameManager::GAME_SCENE;
        replay_.seed = SEED;
        replay_.racers = {PlayerType::Keyboard, PlayerType::Joystick1, PlayerType::CPUHard,
                          PlayerType::CPUNormal};
        replay_.frameSeconds = TestEngine::FRAME_SECONDS;
        replay_.formatVersion = ReplayFormat::CURRENT_VERSION;
        for (size_t i = 0; i < replay_.racers.size(); ++i) {
            PlayerSelectScreen::Save(static_cast<int>(i) + 1, replay_.racers[i]);
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        GameManager::modeData->raceSeed = SEED;
        t_.LoadScene(GameManager::GAME_SCENE);
    }
    ~RecordedRace() { GameManager::modeData.reset(); }
    RecordedRace(const RecordedRace&) = delete;
    RecordedRace& operator=(const RecordedRace&) = delete;

    // Frames until the winner is in: the selection confirmed as soon as it takes it, then
    // the two players' presses every few seconds of the race and one pause.
    void Play() {
        long frame = 0;
        long raceFrame = 0;
        for (; frame < 60L * 300; ++frame) {
            WatchGoal();
            GameManager* manager = GameManager::I();
            ASSERT_NE(manager, nullptr) << "frame " << frame << ", race frame " << raceFrame
                                        << " in " << SceneManager::I().ActiveScene()->Name();
            if (manager->state == GameState::End) {
                break;
            }
            if (manager->state == GameState::SelectPlayer) {
                Confirm(*manager, frame);
            } else if (manager->state == GameState::Ocurring) {
                Press(raceFrame++);
            }
            t_.Frame();
        }
        GameManager* manager = GameManager::I();
        ASSERT_EQ(manager->state, GameState::End) << "no winner after " << frame << " frames";
        ASSERT_TRUE(watcher_ && watcher_->winner);
        const ReplayInputSource& inputs = *manager->replayInputs;
        replay_.inputs = inputs.Recorded();
        replay_.checkpoints = inputs.Checkpoints();
        replay_.lastStep = inputs.Steps();
        replay_.winner = static_cast<uint8_t>(watcher_->winner->number);
        replay_.raceSeconds = manager->CurrentTime();
    }

    const Replay& Recording() const { return replay_; }

private:
    void WatchGoal() {
        if (watcher_) {
            return;
        }
        if (Goal* goal = SceneManager::I().FindObjectOfType<Goal>(true)) {
            watcher_ = Ref<GoalWatcher>(&goal->GetGameObject().AddComponent<GoalWatcher>());
            watcher_->race = Ref<GameManager>(GameManager::I());
        }
    }

    void Confirm(GameManager& manager, long frame) {
        const Ref<Button>& confirm = manager.canvasController->playerSelectScreen->confirmButton;
        if (confirm && confirm->GetGameObject().ActiveInHierarchy() && confirm->IsInteractable()) {
            if (!confirmed_) {
                replay_.confirmFrame = static_cast<uint32_t>(frame);
                confirmed_ = true;
            }
            confirm->Press();
        }
    }

    // Every 10 s the keyboard player, holding a few cards by then, moves the highlight down
    // and plays; every 8 s the gamepad player does; at 12.5 s the keyboard player pauses for
    // half a second.
    void Press(long raceFrame) {
        switch (raceFrame % 600) {
            case 500:
                // Held for a tenth of a second: the axis takes a few frames to move.
                script_->PressKey(KeyCode::DownArrow);
                break;
            case 506:
                script_->ReleaseKey(KeyCode::DownArrow);
                break;
            case 510:
                script_->TapKey(KeyCode::Return);
                break;
            default:
                break;
        }
        switch (raceFrame % 480) {
            case 160:
                script_->PressJoystickButton(PAD, PAD_DOWN);
                break;
            case 161:
                script_->ReleaseJoystickButton(PAD, PAD_DOWN);
                break;
            case 170:
                script_->PressJoystickButton(PAD, PAD_A);
                break;
            case 171:
                script_->ReleaseJoystickButton(PAD, PAD_A);
                break;
            default:
                break;
        }
        // Between two players' turns, so that no press lands on the pause menu.
        if (raceFrame == 750 || raceFrame == 780) {
            script_->TapKey(KeyCode::P);
        }
    }

    TestEngine t_;
    ScriptedInput* script_ = nullptr;
    Ref<GoalWatcher> watcher_;
    bool confirmed_ = false;
    Replay replay_;
};

int Count(const Replay& replay, ReplayInput::Kind kind, int racer) {
    int count = 0;
    for (const ReplayInput& input : replay.inputs) {
        count += input.kind == kind && input.racer == racer ? 1 : 0;
    }
    return count;
}

TEST(ReplayScenario, AKeyboardAndGamepadRacePlaysBackToTheSameEnd) {
    RecordedRace race;
    ASSERT_NO_FATAL_FAILURE(race.Play());
    const Replay& recorded = race.Recording();
    EXPECT_GT(Count(recorded, ReplayInput::Kind::Highlight, 1), 0);
    EXPECT_GT(Count(recorded, ReplayInput::Kind::PlayCard, 1), 0);
    EXPECT_GT(Count(recorded, ReplayInput::Kind::Highlight, 2), 0);
    EXPECT_GT(Count(recorded, ReplayInput::Kind::PlayCard, 2), 0);
    EXPECT_EQ(Count(recorded, ReplayInput::Kind::Pause, 0), 1);
    EXPECT_EQ(Count(recorded, ReplayInput::Kind::Resume, 0), 1);
    ASSERT_FALSE(recorded.checkpoints.empty());
    EXPECT_EQ(recorded.checkpoints.size(), (recorded.lastStep - 1) / Replay::CHECKPOINT_INTERVAL);

    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) /
        ("keys-and-gamepad-" + std::to_string(::getpid()) + ".replay");
    ASSERT_TRUE(ReplayWriter::Write(recorded, file).Ok());
    const GameRun run = RunGameBinary("--replay '" + file.string() + "' --headless", "timeout 300");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, fmt::format("info: Replay matches: Player {} won in {}s!\n",
                                      recorded.winner, static_cast<float>(recorded.raceSeconds)));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace orbrace::test
