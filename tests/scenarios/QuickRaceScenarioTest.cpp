// A whole quick race on the real race scene, played headless as a person would: the stored
// choices on the player selection, cycling a panel, confirming, the dealing, a keyboard
// racer's highlight and play, the clock, pausing with P, the end and the next race.
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/AppFocus.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiRenderer.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "race_ui/Alert.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "support/TestEngine.h"
#include "track/AI.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

class QuickRaceScenario : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        // What an earlier quick race stored: the keyboard on panel 1, computers on the others.
        const PlayerType stored[] = {firstRacer, PlayerType::CPUHard, PlayerType::CPUNormal,
                                     PlayerType::CPUEasy};
        for (int i = 0; i < 4; ++i) {
            PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(stored[i]));
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        script = &t.Script();
        scene = &t.LoadScene("Game");
        manager = GameManager::I();
        ASSERT_NE(manager, nullptr);
        canvas = manager->canvasController.Get();
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
        Screen::Reset();
    }

    GameObject& Object(const std::string& path) {
        GameObject* found = scene->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    void Click(const std::string& path) {
        script->Click(EventSystem::ScreenPointOf(Object(path)));
        t.Frames(3);
    }
    void Tap(KeyCode key) {
        script->TapKey(key);
        t.Frames(2);
    }
    PlayerSelectPanel& Panel(int number) {
        return *Object("Race Canvas/Player Select/Panel " + std::to_string(number))
                    .GetComponent<PlayerSelectPanel>();
    }
    std::string ChoiceText(int number) {
        return Panel(number).text ? Panel(number).text->GetText() : "";
    }
    std::string Clock() { return canvas->hud->timeText->GetText(); }
    Orb& Racer(int number) { return *manager->orbArray[static_cast<size_t>(number)]; }
    int HumanCards() { return Racer(1).cardZone->ValidCardCount(); }
    // Frames until `done`, at most `seconds` of 1/60 s frames.
    template <class F>
    bool Within(float seconds, F done) {
        return t.FramesUntil(done, static_cast<int>(seconds * 60.0f));
    }

    // From the opening spin to the race, confirming the selection as it opens.
    void StartTheRaceWithTheStoredChoices() {
        ASSERT_TRUE(Within(20, [&] { return manager->state == GameState::SelectPlayer; }));
        t.Frames(30);
        Click("Race Canvas/Player Select/Confirm");
        ASSERT_EQ(manager->state, GameState::Ocurring);
    }

    // The stored choice of panel 1.
    PlayerType firstRacer = PlayerType::Keyboard;
    TestEngine t;
    ScriptedInput* script = nullptr;
    Scene* scene = nullptr;
    GameManager* manager = nullptr;
    CanvasController* canvas = nullptr;
};

// The track row's arrows under the pointer, then the race on the track clicked to: the
// selection moves with it to that track's scene.
TEST_F(QuickRaceScenario, TheTrackArrowsAreClickedAndTheRaceRunsOnTheTrackShown) {
    ASSERT_TRUE(Within(20, [&] { return manager->state == GameState::SelectPlayer; }));
    t.Frames(30);
    auto& label = *Object("Race Canvas/Player Select/Track/Choice").GetComponent<RichTextLabel>();
    EXPECT_EQ(label.GetText(), "Meadow");
    Click("Race Canvas/Player Select/Track/Previous");
    EXPECT_EQ(label.GetText(), "Random");
    Click("Race Canvas/Player Select/Track/Previous");
    EXPECT_EQ(label.GetText(), "Sky Islands");
    Click("Race Canvas/Player Select/Track/Next");
    Click("Race Canvas/Player Select/Track/Next");
    Click("Race Canvas/Player Select/Track/Next");
    EXPECT_EQ(label.GetText(), "Canyon");
    Click("Race Canvas/Player Select/Confirm");
    ASSERT_TRUE(
        Within(2, [&] { return SceneManager::I().ActiveScene()->Name() == "TrackCanyon"; }));
    ASSERT_TRUE(Within(20, [&] {
        return GameManager::I() != nullptr && GameManager::I()->state == GameState::Ocurring;
    }));
    EXPECT_EQ(GameManager::I()->orbArray[1]->IsCPU(), false) << "the keyboard racer came along";
}

TEST_F(QuickRaceScenario, FromThePlayerSelectionToTheNextRace) {
    // The opening spin, then the selection with the stored choices.
    ASSERT_TRUE(Within(20, [&] { return manager->state == GameState::SelectPlayer; }));
    t.Frames(30);
    EXPECT_GT(canvas->playerSelectScreen->Group()->Alpha(), 0.99f) << "the selection is shown";
    EXPECT_EQ(ChoiceText(1), "Keyboard");
    EXPECT_EQ(ChoiceText(2), "CPU\nHard");
    EXPECT_EQ(ChoiceText(3), "CPU\nNormal");
    EXPECT_EQ(ChoiceText(4), "CPU\nEasy");

    // Panel 2 cycles forwards: the human, then the keyboard is skipped (panel 1 holds it)
    // and no joystick is connected, so the computers follow, round to where it was.
    const std::string next = "Race Canvas/Player Select/Panel 2/Next";
    std::vector<PlayerType> seen;
    for (int i = 0; i < 4; ++i) {
        Click(next);
        seen.push_back(Panel(2).type);
    }
    EXPECT_EQ(seen, (std::vector<PlayerType>{PlayerType::Click, PlayerType::CPUEasy,
                                             PlayerType::CPUNormal, PlayerType::CPUHard}));
    EXPECT_EQ(ChoiceText(2), "CPU\nHard");

    Click("Race Canvas/Player Select/Confirm");
    ASSERT_EQ(manager->state, GameState::Ocurring);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput1"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput2"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput3"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput4"), 7);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Racer 1 is the keyboard player; every racer got its first card at the start.
    ASSERT_FALSE(Racer(1).IsCPU());
    EXPECT_EQ(HumanCards(), 1);
    for (int n = 2; n <= 4; ++n) {
        ASSERT_TRUE(Racer(n).IsCPU());
        // Computer players wait at least 0.5 s before their first play.
        EXPECT_EQ(Racer(n).ai->cardTypeDeck.size(), 1u) << "racer " << n;
    }
    const float start = manager->CurrentTime();

    // The next deal comes 5 s of race time later.
    ASSERT_TRUE(Within(6, [&] { return HumanCards() == 2; }));
    EXPECT_NEAR(manager->CurrentTime() - start, 5.0f, 0.05f);
    ASSERT_TRUE(Within(6, [&] { return HumanCards() == 3; }));
    EXPECT_NEAR(manager->CurrentTime() - start, 10.0f, 0.05f);

    // The clock as the player reads it, "SS.mmm s".
    EXPECT_TRUE(std::regex_match(Clock(), std::regex(R"(\d{2}\.\d{3} s)"))) << Clock();
    EXPECT_EQ(Clock().substr(0, 3), "10.");

    // Down moves the highlight from the oldest card to the next one; return plays it.
    CardZone& hand = *Racer(1).cardZone;
    t.Frames(60);  // the last card has risen into the hand
    ASSERT_TRUE(hand.ValidSelection());
    EXPECT_EQ(hand.selectedCard.Get(), hand.cardList[0].Get()) << "the oldest card first";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(hand.selectedCard.Get(), hand.cardList[1].Get());
    // A card aimed at an orb that is off the track (a cyclone may have lifted it) is refused
    // with an alert and stays valid; the player then moves on to another card.
    bool played = false;
    for (int attempt = 0; attempt < 20 && !played; ++attempt) {
        Card* chosen = hand.selectedCard.Get();
        ASSERT_NE(chosen, nullptr);
        Tap(KeyCode::Return);
        played = !chosen->Valid();
        if (!played) {
            EXPECT_TRUE(canvas->alert->DisplayingText()) << "a refused card says why";
            Tap(KeyCode::DownArrow);
            t.Frames(20);
        }
    }
    EXPECT_TRUE(played) << "a highlighted card was played";

    // P freezes the clock and the dealing and shows the pause menu; P again resumes.
    PauseMenu& pauseMenu = *scene->FindObjectOfType<PauseMenu>(true);
    Tap(KeyCode::P);
    ASSERT_TRUE(manager->Paused());
    const std::string frozen = Clock();
    const int cardsWhenPaused = HumanCards();
    t.Frames(60 * 7);
    EXPECT_EQ(Clock(), frozen);
    EXPECT_EQ(HumanCards(), cardsWhenPaused) << "no card is dealt while paused";
    EXPECT_TRUE(pauseMenu.IsShown());
    EXPECT_GT(pauseMenu.group->Alpha(), 0.99f);
    Tap(KeyCode::P);
    EXPECT_FALSE(manager->Paused());
    t.Frames(30);
    EXPECT_NE(Clock(), frozen);

    // To the end of the race: the winner's text, then the race scene again.
    ASSERT_TRUE(Within(150, [&] { return manager->state == GameState::End; }))
        << "the race ends within its 40 to 90 s (the clock reads " << Clock() << ")";
    const float raceTime = manager->CurrentTime() - start;
    EXPECT_GT(raceTime, 40.0f);
    EXPECT_LT(raceTime, 90.0f);
    t.Frames(60 * 2);
    EXPECT_TRUE(std::regex_match(canvas->victoryText->GetText(),
                                 std::regex(R"(Player <color=#[0-9A-F]{6}>\w+</color> won!)")))
        << canvas->victoryText->GetText();
    const int raceScene = scene->Id();
    ASSERT_TRUE(Within(10, [&] { return t.engine.Scenes().ActiveScene()->Id() != raceScene; }));
    EXPECT_EQ(t.engine.Scenes().ActiveScene()->Name(), "Game");
    manager = GameManager::I();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(Within(20, [&] { return manager->state == GameState::SelectPlayer; }))
        << "the next quick race opens on the selection";
}

// The race clock counts race time only, and the deals keep to whole frames of it however
// long the race has run.
TEST_F(QuickRaceScenario, TheClockStartsAtZeroAndDealsComeEveryFiveSecondsOnTheFrame) {
    ASSERT_TRUE(Within(20, [&] { return manager->state == GameState::SelectPlayer; }));
    t.Frames(30);
    script->Click(EventSystem::ScreenPointOf(Object("Race Canvas/Player Select/Confirm")));
    ASSERT_TRUE(Within(1, [&] { return manager->state == GameState::Ocurring; }));
    const long startFrame = Time::frameCount();
    EXPECT_EQ(manager->CurrentTime(), 0.0f) << "the frame the race starts in";
    ASSERT_EQ(HumanCards(), 1);
    std::vector<long> dealFrames;
    std::vector<float> dealTimes;
    for (int deal = 2; deal <= 6; ++deal) {
        ASSERT_TRUE(Within(6, [&] { return HumanCards() == deal; })) << "deal " << deal;
        dealFrames.push_back(Time::frameCount() - startFrame);
        dealTimes.push_back(manager->CurrentTime());
    }
    EXPECT_EQ(dealFrames, (std::vector<long>{300, 600, 900, 1200, 1500}));
    const float expected[] = {5.0f, 10.0f, 15.0f, 20.0f, 25.0f};
    for (size_t i = 0; i < dealTimes.size(); ++i) {
        EXPECT_NEAR(dealTimes[i], expected[i], 1e-4f) << "deal " << i + 2;
    }
}

// Racer 1 plays with the first gamepad.
class GamepadRaceScenario : public QuickRaceScenario {
protected:
    GamepadRaceScenario() { firstRacer = PlayerType::Joystick1; }
};

TEST_F(GamepadRaceScenario, UnpluggingTheRacersGamepadPausesTheRaceUntilItIsBack) {
    script->ConnectJoystick(0);
    ASSERT_TRUE(Within(20, [&] { return manager->state == GameState::SelectPlayer; }));
    t.Frames(30);
    ASSERT_EQ(ChoiceText(1), "Joystick1");
    Click("Race Canvas/Player Select/Confirm");
    ASSERT_EQ(manager->state, GameState::Ocurring);
    t.Frames(30);
    ASSERT_FALSE(manager->Paused());
    PauseMenu* menu = scene->FindObjectOfType<PauseMenu>(true);
    ASSERT_NE(menu, nullptr);

    Log::Capture log;
    script->DisconnectJoystick(0);
    t.Frames(2);
    EXPECT_TRUE(manager->Paused());
    EXPECT_TRUE(log.Contains("Player 1's gamepad was disconnected")) << log.Text();
    ASSERT_TRUE(Within(2, [&] { return menu->IsShown(); })) << "the pause menu comes up";

    // Resuming without the gamepad does not last.
    Tap(KeyCode::P);
    EXPECT_TRUE(manager->Paused());
    const float pausedAt = manager->CurrentTime();
    t.Frames(30);
    EXPECT_EQ(manager->CurrentTime(), pausedAt) << "the race clock stands still";

    script->ConnectJoystick(0);
    t.Frames(2);
    EXPECT_TRUE(manager->Paused()) << "plugging it back leaves the choice to the player";
    Tap(KeyCode::P);
    EXPECT_FALSE(manager->Paused());
    t.Frames(30);
    EXPECT_GT(manager->CurrentTime(), pausedAt);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
}

bool Finite(const glm::vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// What the player would see drawn at this size: every interface rectangle, clip and glyph
// has a place and a size that is a number and not below zero.
void ExpectSoundOverlay(const Overlay& overlay) {
    ASSERT_FALSE(overlay.Commands().empty()) << "the race interface is drawn";
    for (const Overlay::Command& c : overlay.Commands()) {
        ASSERT_TRUE(Finite(c.rect) && Finite(c.clip) && Finite(c.uvRect)) << c.rect.z;
        EXPECT_GE(c.rect.z, 0.0f);
        EXPECT_GE(c.rect.w, 0.0f);
        EXPECT_GE(c.clip.z, 0.0f);
        EXPECT_GE(c.clip.w, 0.0f);
        if (c.text) {
            for (const TextQuad& q : c.text->quads) {
                ASSERT_TRUE(Finite(glm::vec4(q.min, q.max)) && Finite(glm::vec4(q.uvMin, q.uvMax)));
                EXPECT_GE(q.max.x, q.min.x);
                EXPECT_GE(q.max.y, q.min.y);
            }
        }
    }
}

TEST_F(QuickRaceScenario, AWindowShrunkToAPixelAndBackKeepsTheRaceAndTheLayout) {
    StartTheRaceWithTheStoredChoices();
    ASSERT_FALSE(HasFatalFailure());
    t.Frames(120);
    UiRenderer& ui = *t.engine.GetSystem<UiRenderer>();
    Overlay& overlay = Renderer::Current()->GetOverlay();
    const auto hudRects = [&] {
        std::vector<glm::vec4> rects;
        for (RectTransform* r : canvas->hud->GetComponentsInChildren<RectTransform>()) {
            const UiRect screen = r->GetScreenRect();
            rects.emplace_back(screen.min, screen.max);
        }
        return rects;
    };
    const std::vector<glm::vec4> hudBefore = hudRects();
    ASSERT_FALSE(hudBefore.empty());

    // Degenerate sizes a window manager or a minimised window can report.
    const glm::ivec2 sizes[] = {{1, 1}, {0, 0}, {1, 720}, {1280, 1}};
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetSize(size.x, size.y);
        const float before = manager->CurrentTime();
        t.Frames(30);
        EXPECT_NEAR(manager->CurrentTime() - before, 0.5f, 0.05f) << "the race runs on";
        overlay.Clear();
        ui.Draw();
        ExpectSoundOverlay(overlay);
        overlay.Clear();
        const glm::mat4 viewProjection = Camera::Main()->ViewProjection(Screen::Aspect());
        for (int column = 0; column < 4; ++column) {
            EXPECT_TRUE(Finite(viewProjection[column])) << "the race camera's projection";
        }
        const Ray ray = Camera::Main()->ScreenPointToRay(Screen::Size() * 0.5f);
        EXPECT_TRUE(Finite(glm::vec4(ray.origin, 0.0f)) && Finite(glm::vec4(ray.direction, 0.0f)));
        // A click on a window this small still reaches something or nothing, never garbage.
        script->Click({0.0f, 0.0f});
        t.Frames(2);
    }
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    t.Frames(2);
    const std::vector<glm::vec4> hudAfter = hudRects();
    ASSERT_EQ(hudAfter.size(), hudBefore.size());
    for (size_t i = 0; i < hudBefore.size(); ++i) {
        EXPECT_NEAR(glm::distance(hudAfter[i], hudBefore[i]), 0.0f, 0.01f)
            << "HUD rectangle " << i << " is back where it was";
    }
    EXPECT_FALSE(manager->Paused());
}

// How the player can leave the window, as the window reports it.
struct Leaving {
    const char* how;
    std::function<void()> leave;
    std::function<void()> comeBack;
};

const Leaving LEAVINGS[] = {
    {"focus lost", [] { AppFocus::ReportFocus(false); }, [] { AppFocus::ReportFocus(true); }},
    {"minimised", [] { AppFocus::ReportMinimised(true); },
     [] { AppFocus::ReportMinimised(false); }},
    // Gone and back between two frames: the frame after still knows it happened.
    {"focus lost and back at once",
     [] {
         AppFocus::ReportFocus(false);
         AppFocus::ReportFocus(true);
     },
     [] {}},
};

TEST_F(QuickRaceScenario, LeavingTheWindowPausesTheRaceUntilThePlayerResumes) {
    StartTheRaceWithTheStoredChoices();
    ASSERT_FALSE(HasFatalFailure());
    PauseMenu& menu = *scene->FindObjectOfType<PauseMenu>(true);
    for (const Leaving& leaving : LEAVINGS) {
        SCOPED_TRACE(leaving.how);
        t.Frames(30);
        ASSERT_FALSE(manager->Paused());
        leaving.leave();
        t.Frame();
        EXPECT_TRUE(manager->Paused());
        const std::string frozen = Clock();
        t.Frames(30);
        EXPECT_TRUE(menu.IsShown());
        EXPECT_GT(menu.group->Alpha(), 0.99f) << "the pause menu, as when the player pauses";
        EXPECT_EQ(Clock(), frozen);

        leaving.comeBack();
        t.Frames(30);
        EXPECT_TRUE(manager->Paused()) << "coming back leaves the choice to the player";
        EXPECT_EQ(Clock(), frozen);
        Click("Race Canvas/Pause Menu/Panel/Resume");
        EXPECT_FALSE(manager->Paused());
        t.Frames(30);
        EXPECT_NE(Clock(), frozen);
        EXPECT_FALSE(menu.IsShown());
    }
}

// Computer players on every panel.
class ComputerRaceScenario : public QuickRaceScenario {
protected:
    ComputerRaceScenario() { firstRacer = PlayerType::CPUEasy; }
};

TEST_F(ComputerRaceScenario, KeepsRunningWithoutTheWindow) {
    StartTheRaceWithTheStoredChoices();
    ASSERT_FALSE(HasFatalFailure());
    PauseMenu& menu = *scene->FindObjectOfType<PauseMenu>(true);
    for (const Leaving& leaving : LEAVINGS) {
        SCOPED_TRACE(leaving.how);
        const float before = manager->CurrentTime();
        leaving.leave();
        t.Frames(30);
        EXPECT_FALSE(manager->Paused());
        EXPECT_FALSE(menu.IsShown());
        EXPECT_NEAR(manager->CurrentTime() - before, 0.5f, 0.05f);
        leaving.comeBack();
    }
}

}  // namespace
}  // namespace orbrace::test
