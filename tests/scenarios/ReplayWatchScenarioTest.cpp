// The end of a player's race offers its replay: saved beside the last one, or watched in the
// game under the replay's bar, which pauses, speeds up and restarts it, and the race replayed
// ends as it did.
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ads/AdvertisementHandler.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race/ReplayPlayback.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/ReplayBar.h"
#include "race_ui/ReplayOffer.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayReader.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

// Plays whole races with scripted keys, then uses the offer shown at the end to save or watch the
// replay, and checks that playback reaches the same result. Each test begins with
// PlayTheRaceToItsEnd, which keeps the winner and time for later comparison. Objects are looked up
// again after a scene change, because pointers from the earlier scene no longer hold. Mode data,
// preferences and time scale are global, so the fixture puts them back between tests.
template <class T>
T* Find() {
    return SceneManager::I().FindObjectOfType<T>(true);
}

// The player's quick race, the keyboard player against three computer racers, played to its
// end in its own data folder, with the end's offer shown.
class ReplayWatchScenario : public ::testing::Test {
protected:
    // home_ is built from data_, so data_ has to be declared first. The engine is made later, in
    // SetUp, when the variable already points at the test's folder.
    ReplayWatchScenario()
        : data_(FreshFolder("orbrace-replay-watch")), home_("XDG_DATA_HOME", data_.string()) {}

    void SetUp() override {
        PlayerPrefs::Close();
        AdvertisementHandler::Reset();
        const PlayerType racers[] = {PlayerType::Keyboard, PlayerType::CPUHard,
                                     PlayerType::CPUNormal, PlayerType::CPUEasy};
        for (int i = 0; i < 4; ++i) {
            // Player slots count from 1: index 0 stores the keyboard player in slot 1, which a
            // later test reads back with Load(1).
            PlayerSelectScreen::Save(i + 1, racers[i]);
        }
        engine_.emplace();
        // Points into the engine, so it must be fetched again whenever engine_ is rebuilt.
        script_ = &engine_->Script();
    }
    void TearDown() override {
        // The engine goes before the mode data, and the folder last, once the preferences are
        // closed.
        engine_.reset();
        GameManager::modeData.reset();
        PlayerPrefs::Close();
        Time::SetTimeScale(1.0f);
        fs::remove_all(data_);
    }

    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. Whatever mode is passed in, it is made to keep replays.
    void PlayTheRaceToItsEnd(std::unique_ptr<ModeData> mode = std::make_unique<QuickRaceData>()) {
        GameManager::modeData = std::move(mode);
        GameManager::modeData->keepsReplays = true;
        engine_->LoadScene(ModeData::RaceScene(GameManager::modeData.get()));
        // A bound of 18000 frames, five minutes at 60 a second, keeps a race without a winner from
        // hanging the test.
        for (long frame = 0; frame < 60L * 300; ++frame) {
            GameManager* manager = GameManager::I();
            ASSERT_NE(manager, nullptr);
            if (manager->state == GameState::End) {
                break;
            }
            // Return is tapped on frames 0, 20, 40 and so on while the selection is open, so a
            // press that comes too early is followed by another.
            if (manager->state == GameState::SelectPlayer && frame % 20 == 0) {
                script_->TapKey(KeyCode::Return);
            }
            engine_->ShownFrame();
        }
        ASSERT_EQ(GameManager::I()->state, GameState::End);
        ASSERT_TRUE(GameManager::I()->winner);
        // Copied out now, because the manager is replaced when another race loads.
        winner_ = GameManager::I()->winner->number;
        raceSeconds_ = GameManager::I()->CurrentTime();
        engine_->Frames(2);
        // Valid only while this race's scene is loaded; after a replay has started, the tests call
        // Find again.
        offer_ = Find<ReplayOffer>();
        ASSERT_NE(offer_, nullptr);
        ASSERT_TRUE(offer_->IsShown());
        ASSERT_EQ(offer_->FocusedButton(), offer_->watchButton.Get()) << "the focus starts there";
    }

    // Shown frames until `done` holds; false if it did not within `maxFrames`.
    template <class Predicate>
    bool ShownFramesUntil(Predicate done, int maxFrames) {
        // The condition is tested before each frame, so one that already holds runs none. It is
        // evaluated once more for the return value, so a condition with side effects, such as a
        // counter, gets an extra call.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine_->ShownFrame();
        }
        return done();
    }

    fs::path data_;
    ScopedEnv home_;
    std::optional<TestEngine> engine_;
    ScriptedInput* script_ = nullptr;
    ReplayOffer* offer_ = nullptr;
    int winner_ = 0;
    float raceSeconds_ = 0.0f;
};

TEST_F(ReplayWatchScenario, SaveReplayByKeysKeepsACopyBesideTheLastReplay) {
    ASSERT_NO_FATAL_FAILURE(PlayTheRaceToItsEnd());
    // Focus starts on the watch button; Tab moves it to save, and Return then presses whatever has
    // the focus.
    script_->TapKey(KeyCode::Tab);
    engine_->Frames(2);
    EXPECT_EQ(offer_->FocusedButton(), offer_->saveButton.Get());
    script_->TapKey(KeyCode::Return);
    engine_->Frames(2);
    EXPECT_EQ(offer_->StatusText(), "Replay saved");

    const fs::path folder = data_ / "orbrace" / "replays";
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting puts the name that starts with a digit first, as the
    // index checks below expect.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << fmt::format("{}", fmt::join(names, ", "));
    // Date and time, then the mode and the winner's number: for winner 2 the name ends in
    // "_quick-race_player-2.replay".
    const std::regex savedName(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_quick-race_player-)" +
                               std::to_string(winner_) + R"(\.replay)");
    EXPECT_TRUE(std::regex_match(names[0], savedName)) << names[0];
    EXPECT_EQ(names[1], ReplayLibrary::LAST_REPLAY);
    const Result<Replay> saved = ReplayReader::Read(folder / names[0]);
    ASSERT_TRUE(saved.Ok()) << saved.ErrorMessage();
    EXPECT_EQ(saved.Value().winner, winner_);

    // The race goes on to its next one as it would have.
    ASSERT_TRUE(ShownFramesUntil(
        [&] { return GameManager::I() != nullptr && GameManager::I()->state != GameState::End; },
        900));
}

TEST_F(ReplayWatchScenario, SaveReplayThatCannotWriteSaysSoAndTheGameGoesOn) {
    ASSERT_NO_FATAL_FAILURE(PlayTheRaceToItsEnd());
    // Nothing left to copy.
    fs::remove(ReplayLibrary::LastReplay());
    // Opened after the race, so that only warnings from the offer are counted.
    Log::Capture log;
    // Pressed directly, with no frame run before the text is read, so the status must change
    // within the press itself.
    offer_->saveButton->Press();
    EXPECT_EQ(offer_->StatusText(), "The replay could not be saved");
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    offer_->watchButton->Press();
    EXPECT_EQ(offer_->StatusText(), "The replay could not be played");
    ASSERT_TRUE(ShownFramesUntil(
        [&] { return GameManager::I() != nullptr && GameManager::I()->state != GameState::End; },
        900));
}

TEST_F(ReplayWatchScenario, WatchReplayShowsTheBarAndTheRaceEndsAsItDid) {
    ASSERT_NO_FATAL_FAILURE(PlayTheRaceToItsEnd());
    Log::Capture log;
    script_->TapKey(KeyCode::Return);
    engine_->Frames(1);
    // An installed frame driver is how these tests tell a playback from the player's own game.
    ASSERT_TRUE(engine_->engine.HasFrameDriver());
    engine_->ShownFrame();
    engine_->ShownFrame();
    ReplayBar* bar = Find<ReplayBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Shown());
    EXPECT_NE(bar->Text().find("Playing 1×"), std::string::npos) << bar->Text();
    EXPECT_NE(bar->Text().find("Space or A pause"), std::string::npos) << bar->Text();
    ASSERT_NE(GameManager::I(), nullptr);
    EXPECT_TRUE(GameManager::I()->PlaysAReplay());
    // Looked up afresh, since offer_ belongs to the scene of the race just played.
    EXPECT_FALSE(Find<ReplayOffer>()->IsShown());

    ASSERT_TRUE(
        ShownFramesUntil([&] { return GameManager::I()->state == GameState::End; }, 60 * 300));
    ASSERT_TRUE(GameManager::I()->winner);
    EXPECT_EQ(GameManager::I()->winner->number, winner_);
    // Compared without tolerance: playback has to arrive at the very same time, not one close to
    // it.
    EXPECT_EQ(GameManager::I()->CurrentTime(), raceSeconds_);
    EXPECT_TRUE(
        log.Contains(fmt::format("Replay matches: Player {} won in {}s!", winner_, raceSeconds_)))
        << log.Text();
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
    engine_->ShownFrame();
    EXPECT_NE(Find<ReplayBar>()->Text().find("The recorded race"), std::string::npos);
    EXPECT_FALSE(Find<ReplayOffer>()->IsShown()) << "a replay offers nothing";

    // Then on to the next quick race, the player's own again, with the devices back.
    ASSERT_TRUE(ShownFramesUntil([&] { return !engine_->engine.HasFrameDriver(); }, 600));
    engine_->ShownFrame();
    ASSERT_NE(GameManager::I(), nullptr);
    EXPECT_FALSE(GameManager::I()->PlaysAReplay());
    ASSERT_NE(GameManager::modeData, nullptr);
    // The player's own settings must be back, not those of the replay.
    EXPECT_TRUE(GameManager::modeData->keepsReplays);
    EXPECT_EQ(PlayerSelectScreen::Load(1), PlayerType::Keyboard);
    ASSERT_TRUE(
        ShownFramesUntil([&] { return GameManager::I()->state == GameState::SelectPlayer; }, 1200));
    int frames = 0;
    EXPECT_TRUE(ShownFramesUntil(
        [&] {
            // The condition runs once before each frame, so this taps Return on frames 0, 20, 40
            // and so on.
            if (frames++ % 20 == 0) {
                script_->TapKey(KeyCode::Return);
            }
            return GameManager::I()->state == GameState::Ocurring;
        },
        600))
        << "the keys steer the game again";
}

// A marathon's replay watched goes on with the marathon: to its next race after a win, to the
// main menu (and its name entry) after a loss.
TEST_F(ReplayWatchScenario, WatchingAMarathonsReplayKeepsTheMarathonsWay) {
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 2;
    marathon->element = Element::Water;
    ASSERT_NO_FATAL_FAILURE(PlayTheRaceToItsEnd(std::move(marathon)));
    // Either side may win, so the outcome is read here, before the replay brings in another
    // manager, and picks the branch checked at the end.
    const bool won = !GameManager::I()->winner->IsCPU();
    script_->TapKey(KeyCode::Return);
    // There may be no manager while scenes change, hence the null check.
    ASSERT_TRUE(ShownFramesUntil(
        [&] { return GameManager::I() != nullptr && GameManager::I()->PlaysAReplay(); }, 10));
    ASSERT_TRUE(ShownFramesUntil([&] { return !engine_->engine.HasFrameDriver(); }, 60 * 300));
    engine_->ShownFrame();
    MarathonData* after = GameManager::modeData ? GameManager::modeData->AsMarathon() : nullptr;
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->element, Element::Water);
    if (won) {
        // Level 2 moves on to 3 after a win and stays 2 after a loss, so watching must neither
        // skip the step nor take it twice.
        EXPECT_EQ(after->level, 3);
        EXPECT_NE(GameManager::I(), nullptr) << "the next race";
    } else {
        EXPECT_EQ(after->level, 2);
        EXPECT_EQ(engine_->engine.Scenes().ActiveScene()->Name(), GameManager::MAIN_MENU_SCENE);
    }
}

// Pause, 4× and restart, pressed on the keyboard and the gamepad, change what is shown and
// when, never the race: the command line's playback still ends as recorded, exit code 0.
TEST_F(ReplayWatchScenario, PauseFourTimesAndRestartStillMatch) {
    ASSERT_NO_FATAL_FAILURE(PlayTheRaceToItsEnd());
    // Read into memory first; the result serves both as the playback's input and as the expected
    // match line at the end.
    const Result<Replay> last = ReplayReader::Read(ReplayLibrary::LastReplay());
    ASSERT_TRUE(last.Ok()) << last.ErrorMessage();
    // A new engine stands in for a start from the command line, with the driver installed directly
    // instead of through the offer.
    engine_.reset();
    engine_.emplace();
    script_ = &engine_->Script();
    script_->ConnectJoystick(7);
    Engine& engine = engine_->engine;
    engine.SetFrameDriver(
        std::make_unique<ReplayPlayback>(last.Value(), "last.replay", std::nullopt));
    Log::Capture log;
    // Finds the bar on each call, because the restart replaces the scene and a kept pointer would
    // go stale.
    const auto barText = [] { return Find<ReplayBar>()->Text(); };

    engine_->ShownFrame();
    script_->TapKey(KeyCode::Space);
    engine_->ShownFrame();
    // Taken after the frame that handles Space, so the pause is already in force when counting
    // starts.
    const long frameWhenPaused = Time::frameCount();
    for (int i = 0; i < 30; ++i) {
        engine_->ShownFrame();
    }
    EXPECT_NE(barText().find("Paused"), std::string::npos) << barText();
    EXPECT_EQ(Time::frameCount(), frameWhenPaused) << "a paused replay runs no frame";

    // The gamepad resumes what the keyboard paused; the button is held for one shown frame and
    // then released.
    script_->PressJoystickButton(7, 0);
    engine_->ShownFrame();
    script_->ReleaseJoystickButton(7, 0);
    for (int i = 0; i < 200; ++i) {
        engine_->ShownFrame();
    }
    ASSERT_NE(GameManager::I(), nullptr);
    // The reference turns false once its object is destroyed, which shows that the restart built a
    // new manager and did not rewind the old one.
    const Ref<GameManager> first(GameManager::I());
    script_->TapKey(KeyCode::R);
    engine_->ShownFrame();
    engine_->ShownFrame();
    EXPECT_FALSE(first) << "restarted in a fresh scene";
    const long frameAtRestart = Time::frameCount();

    script_->TapKey(KeyCode::Alpha4);
    engine_->ShownFrame();
    engine_->ShownFrame();
    EXPECT_NE(barText().find("4×"), std::string::npos) << barText();
    // Two shown frames at 4× advance the game by 4 + 4 = 8 frames.
    EXPECT_EQ(Time::frameCount() - frameAtRestart, 4 + 4) << "four recorded frames a shown one";
    script_->PressJoystickButton(7, 9);
    engine_->ShownFrame();
    script_->ReleaseJoystickButton(7, 9);
    engine_->ShownFrame();
    EXPECT_NE(barText().find("2×"), std::string::npos) << "the left shoulder slows down";
    script_->TapKey(KeyCode::KeypadPlus);

    // The bound counts shown frames, so at 2× it covers up to 36000 recorded ones.
    for (int i = 0; i < 60 * 300 && !engine.QuitRequested(); ++i) {
        engine_->ShownFrame();
    }
    // The exit code means something only once the playback has asked to quit, so running out of
    // frames stops the test here.
    ASSERT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.ExitCode(), 0) << log.Text();
    EXPECT_TRUE(log.Contains(ReplayCheck::MatchLine(last.Value()))) << log.Text();
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
}

}  // namespace
}  // namespace orbrace::test
