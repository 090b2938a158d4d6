// Hours of play in a few minutes: many races and many trips from the menu to a race and back
// in one process, as a player would make them, watching for errors and for memory that
// creeps up. Run by `make soak` in the release and sanitizer builds; not part of `make test`.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "front_end/MainMenuManager.h"
#include "game/ProcessWideValues.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "race_ui/PauseMenu.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "simulate/RaceSimulator.h"
#include "soak/ResidentMemory.h"
#include "support/OnScreen.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

constexpr int SECOND = 60;  // frames
// Memory may move by this fraction between the early and the last sample (allocator caches)
// and no more.
constexpr double ALLOWED_GROWTH = 0.02;

// Samples the memory the game holds at chosen rounds and checks the last against the first.
class MemoryWatch {
public:
    MemoryWatch(const char* what, int early, int last) : what_(what), early_(early), last_(last) {}

    void After(int round) {
        if (round == early_ || round == last_) {
            held_[round] = HeldMemory::Bytes();
            resident_[round] = ResidentBytes();
        }
    }
    void Report() const {
        const double early = Mebibytes(held_.at(early_));
        const double last = Mebibytes(held_.at(last_));
        std::printf("%s: %s %.1f MiB after %d, %.1f MiB after %d (%+.2f %%)", what_,
                    HeldMemory::NAME, early, early_, last, last_, 100.0 * (last - early) / early);
        if (HeldMemory::NAME != std::string_view("resident memory")) {
            std::printf("; resident memory %.1f and %.1f MiB", Mebibytes(resident_.at(early_)),
                        Mebibytes(resident_.at(last_)));
        }
        std::printf("\n");
        std::fflush(stdout);
        EXPECT_LE(last, early * (1.0 + ALLOWED_GROWTH)) << what_ << " grows";
    }

private:
    const char* what_;
    int early_;
    int last_;
    std::map<int, uint64_t> held_;
    std::map<int, uint64_t> resident_;
};

// Thousands of scene loads would bury the warnings and the figures in information lines.
struct QuietLog {
    QuietLog() { Log::SetLevel(Log::Level::Warning); }
    ~QuietLog() { Log::SetLevel(Log::Level::Info); }
};

TEST(Soak, AThousandSimulatedRacesAllFinishAndHoldTheirMemory) {
    constexpr int RACES = 1000;
    constexpr uint64_t RUN_SEED = 1000;
    const RaceSetup setup{
        {PlayerType::CPUEasy, PlayerType::CPUNormal, PlayerType::CPUHard, PlayerType::CPUHard},
        0,
        ORBRACE_BINARY,
        std::make_shared<ParsedFiles>()};
    QuietLog quiet;
    MemoryWatch memory("simulated races", 100, RACES);
    int unfinished = 0;
    int errors = 0;
    for (int race = 1; race <= RACES; ++race) {
        Log::Capture log;
        const RaceResult result = RaceSimulator::Run(setup, race, RUN_SEED);
        unfinished += result.winner == 0 ? 1 : 0;
        errors += log.Count(Log::Level::Error);
        EXPECT_EQ(log.Count(Log::Level::Error), 0) << "race " << race << ":\n" << log.Text();
        memory.After(race);
    }
    EXPECT_EQ(unfinished, 0) << "races with no winner in the time allowed";
    EXPECT_EQ(errors, 0);
    memory.Report();
}

// A player going round the game: the menu, a race, back to the menu, over and over, with
// one engine throughout as in `make run`. Even rounds lose a marathon by never playing a
// card (the menu comes back by itself with the high scores); odd rounds start a quick race,
// pause it after a while and leave through the pause menu.
class MenuRaceCycles : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        // The stored quick-race choices: the keyboard on panel 1, computers on the others.
        const PlayerType stored[] = {PlayerType::Keyboard, PlayerType::CPUHard,
                                     PlayerType::CPUNormal, PlayerType::CPUEasy};
        for (int i = 0; i < 4; ++i) {
            PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(stored[i]));
        }
        script = &t.Script();
    }
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    std::string ActiveScene() const { return SceneManager::I().ActiveScene()->Name(); }
    GameObject* Object(const std::string& path) const {
        return SceneManager::I().ActiveScene()->Find(path);
    }
    bool WaitForScene(const std::string& name, int seconds) {
        return t.FramesUntil([&] { return ActiveScene() == name; }, seconds * SECOND);
    }
    bool WaitForPanel(MenuPanelType type) {
        return t.FramesUntil(
            [&] {
                MainMenuManager* menu = MainMenuManager::I();
                return menu != nullptr && menu->CurrentPanelType() == type && !menu->FadeActive();
            },
            5 * SECOND);
    }
    bool WaitForState(GameState state, int seconds) {
        return t.FramesUntil(
            [&] { return GameManager::I() != nullptr && GameManager::I()->state == state; },
            seconds * SECOND);
    }
    void ClickAt(glm::vec2 pixel) {
        script->Click(pixel);
        t.Frames(3);
    }
    bool ClickObject(const std::string& path) {
        GameObject* object = Object(path);
        if (object == nullptr) {
            return false;
        }
        ClickAt(EventSystem::ScreenPointOf(*object));
        return true;
    }

    // From wherever the menu opened to its option list.
    bool ReachMenuPanel() {
        MainMenuManager* menu = MainMenuManager::I();
        if (menu == nullptr) {
            return false;
        }
        if (menu->CurrentPanelType() != MenuPanelType::Menu) {
            t.FramesUntil([&] { return !menu->FadeActive(); }, 5 * SECOND);
            ClickAt(Screen::Size() * 0.5f);
        }
        if (!WaitForPanel(MenuPanelType::Menu)) {
            return false;
        }
        t.Frames(SECOND);  // past the pause after a click
        return true;
    }

    bool PressOrbNearestTheMiddle() {
        Orb* chosen = OrbNearestTheScreenMiddle();
        if (chosen == nullptr) {
            return false;
        }
        ClickAt(ScreenPointOf(*chosen));
        return true;
    }

    void LoseAMarathon(int round) {
        ASSERT_TRUE(ClickObject("Canvas/Menu Panel/Marathon")) << "round " << round;
        ASSERT_TRUE(WaitForScene("Game", 5)) << "round " << round;
        ASSERT_TRUE(WaitForState(GameState::SelectPlayer, 20)) << "round " << round;
        ASSERT_TRUE(PressOrbNearestTheMiddle()) << "round " << round;
        ASSERT_TRUE(WaitForScene("MainMenu", 240)) << "round " << round << ": never back";
    }

    void LeaveAQuickRaceThroughThePauseMenu(int round) {
        ASSERT_TRUE(ClickObject("Canvas/Menu Panel/Quick race")) << "round " << round;
        ASSERT_TRUE(WaitForScene("Game", 5)) << "round " << round;
        ASSERT_TRUE(WaitForState(GameState::SelectPlayer, 20)) << "round " << round;
        t.Frames(SECOND / 2);
        ASSERT_TRUE(ClickObject("Race Canvas/Player Select/Confirm")) << "round " << round;
        ASSERT_EQ(GameManager::I()->state, GameState::Ocurring) << "round " << round;
        t.Frames(15 * SECOND);
        script->TapKey(KeyCode::P);
        t.Frames(SECOND);
        PauseMenu* pause = SceneManager::I().ActiveScene()->FindObjectOfType<PauseMenu>(true);
        ASSERT_TRUE(pause != nullptr && pause->IsShown()) << "round " << round;
        ASSERT_TRUE(pause->exitButton) << "round " << round;
        ClickAt(EventSystem::ScreenPointOf(pause->exitButton->GetGameObject()));
        ASSERT_TRUE(WaitForScene("MainMenu", 10)) << "round " << round << ": never back";
    }

    TestEngine t;
    ScriptedInput* script = nullptr;
};

TEST_F(MenuRaceCycles, TwoHundredTripsFromTheMenuToARaceAndBack) {
    constexpr int CYCLES = 200;
    QuietLog quiet;
    MemoryWatch memory("menu, race, menu cycles", 100, CYCLES);
    t.LoadScene("MainMenu");
    int errors = 0;
    for (int cycle = 1; cycle <= CYCLES && !HasFatalFailure(); ++cycle) {
        Log::Capture log;
        ASSERT_TRUE(ReachMenuPanel()) << "cycle " << cycle;
        if (cycle % 2 == 0) {
            LoseAMarathon(cycle);
        } else {
            LeaveAQuickRaceThroughThePauseMenu(cycle);
        }
        errors += log.Count(Log::Level::Error);
        EXPECT_EQ(log.Count(Log::Level::Error), 0) << "cycle " << cycle << ":\n" << log.Text();
        memory.After(cycle);
    }
    EXPECT_EQ(errors, 0);
    if (!HasFatalFailure()) {
        memory.Report();
    }
}

}  // namespace
}  // namespace orbrace::test
