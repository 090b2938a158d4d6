// A player's race, played headless through the frame loop with frames of varying length (as
// a window's are), keeps its replay as the last one, and the game plays that file back to the
// same end.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ads/AdvertisementHandler.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"
#include "race_ui/PlayerSelectScreen.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayReader.h"
#include "support/GameBinary.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// XDG_DATA_HOME pointed at a folder of the test's own for as long as it lives.
class DataHome {
public:
    DataHome()
        : folder_(std::filesystem::path(::testing::TempDir()) /
                  ("orbrace-data-" + std::to_string(::getpid()))) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            old_ = old;
        }
        std::filesystem::remove_all(folder_);
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    ~DataHome() {
        if (old_) {
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        std::filesystem::remove_all(folder_);
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> old_;
};

// Mostly 1/60 s, now and then a late frame, rarely a long stall: no two races' frames alike.
double FrameLength(long frame) {
    if (frame % 97 == 13) {
        return 0.05;
    }
    return frame % 7 == 3 ? 1.0 / 45.0 : 1.0 / 60.0;
}

// The player's race as the menu starts it: a quick race of the keyboard player against three
// computer racers, confirmed on the selection with Return, or a marathon race on the orb
// picked before.
struct Race {
    const char* name;
    std::unique_ptr<ModeData> (*mode)();
    Replay::Mode recorded;
    bool changesTrack = false;  // moves the quick race to the next track on the selection
};

std::unique_ptr<ModeData> QuickRace() {
    const PlayerType racers[] = {PlayerType::Keyboard, PlayerType::CPUHard, PlayerType::CPUNormal,
                                 PlayerType::CPUEasy};
    for (int i = 0; i < 4; ++i) {
        PlayerSelectScreen::Save(i + 1, racers[i]);
    }
    return std::make_unique<QuickRaceData>();
}

std::unique_ptr<ModeData> Marathon() {
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 1;
    marathon->element = Element::Water;
    return marathon;
}

// On the selection: down to the track row past the four panels, one track on, then Return
// takes the focus to the confirm button and presses it.
void ChooseOnTheSelection(ScriptedInput& script, long selectFrame, bool changesTrack) {
    // The selection takes input once it has shown itself.
    if (selectFrame < 30 || selectFrame % 10 != 0) {
        return;
    }
    const long press = selectFrame / 10 - 2;
    if (changesTrack && press <= 4) {
        script.TapKey(KeyCode::DownArrow);
    } else if (changesTrack && press == 5) {
        script.TapKey(KeyCode::RightArrow);
    } else if (press % 2 == 0) {
        script.TapKey(KeyCode::Return);
    }
}

// Frames until the winner is in, the keyboard player playing a card every 6 s.
void PlayAsThePlayer(std::unique_ptr<ModeData> mode, bool changesTrack) {
    TestEngine t;
    ScriptedInput& script = t.Script();
    GameManager::modeData = std::move(mode);
    GameManager::modeData->keepsReplays = true;
    t.LoadScene(ModeData::RaceScene(GameManager::modeData.get()));
    long frame = 0;
    long selectFrame = 0;
    long raceFrame = 0;
    for (; frame < 60L * 300; ++frame) {
        GameManager* manager = GameManager::I();
        ASSERT_NE(manager, nullptr);
        if (manager->state == GameState::End) {
            break;
        }
        if (manager->state == GameState::SelectPlayer) {
            ChooseOnTheSelection(script, selectFrame++, changesTrack);
        } else if (manager->state == GameState::Ocurring) {
            switch (raceFrame++ % 360) {
                case 300:
                    script.PressKey(KeyCode::DownArrow);
                    break;
                case 306:
                    script.ReleaseKey(KeyCode::DownArrow);
                    break;
                case 310:
                    script.TapKey(KeyCode::Return);
                    break;
                default:
                    break;
            }
        }
        t.Frame(FrameLength(frame));
    }
    ASSERT_EQ(GameManager::I()->state, GameState::End) << "no winner after " << frame;
    GameManager::modeData.reset();
}

TEST(LastReplayScenario, APlayersRaceKeepsItsReplayAndPlaysBackToTheSameEnd) {
    for (const Race& race :
         {Race{"quick race", &QuickRace, Replay::Mode::QuickRace},
          Race{"quick race moved to the next track", &QuickRace, Replay::Mode::QuickRace, true},
          Race{"marathon", &Marathon, Replay::Mode::Marathon}}) {
        SCOPED_TRACE(race.name);
        const DataHome home;
        // Whatever state the generator is in: the race draws and keeps its own seed.
        Random::Seed(987654321);
        PlayerPrefs::Close();
        AdvertisementHandler::Reset();
        Tracks::quickRace = "meadow";
        ASSERT_NO_FATAL_FAILURE(PlayAsThePlayer(race.mode(), race.changesTrack));

        const std::filesystem::path last = home.Folder() / "orbrace" / "replays" / "last.replay";
        EXPECT_EQ(ReplayLibrary::LastReplay(), last);
        const Result<Replay> kept = ReplayReader::Read(last);
        ASSERT_TRUE(kept.Ok()) << kept.ErrorMessage();
        const Replay& replay = kept.Value();
        EXPECT_EQ(replay.mode, race.recorded);
        EXPECT_EQ(replay.scene, race.changesTrack ? "TrackCanyon" : "Game");
        EXPECT_GT(replay.frames.size(), 10u) << "the frames' lengths are kept";
        int played = 0;
        for (const ReplayInput& input : replay.inputs) {
            played += input.kind == ReplayInput::Kind::PlayCard && input.racer == 1 ? 1 : 0;
        }
        EXPECT_GT(played, 0);
        ASSERT_NE(replay.winner, 0);

        const GameRun run =
            RunGameBinary("--replay '" + last.string() + "' --headless", "timeout 300");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, fmt::format("info: Replay matches: Player {} won in {}s!\n",
                                          replay.winner, static_cast<float>(replay.raceSeconds)));
    }
}

}  // namespace
}  // namespace orbrace::test
