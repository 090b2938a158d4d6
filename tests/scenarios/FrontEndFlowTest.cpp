// The front end played headless as a player would: the intro leads into the main menu, the menu
// starts a marathon, a lost race brings the player back to the menu's high-score table.
#include <string>

#include <gtest/gtest.h>

#include "front_end/IntroManager.h"
#include "front_end/MainMenuManager.h"
#include "front_end/SceneLoader.h"
#include "game/ProcessWideValues.h"
#include "modes/MarathonData.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/video/VideoPlayer.h"
#include "race/GameManager.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/GameBinary.h"
#include "support/OnScreen.h"
#include "support/TestEngine.h"
#include "track/Orb.h"
#include "util/Fader.h"

namespace orbrace::test {
namespace {

// Waits are counted in stepped frames, so a limit means game time and does not depend on how fast
// the machine runs.
constexpr int SECOND = 60;  // frames

class FrontEndFlow : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        script = &t.Script();
    }
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    std::string ActiveScene() const { return SceneManager::I().ActiveScene()->Name(); }
    GameObject& Object(const std::string& path) const {
        GameObject* found = SceneManager::I().ActiveScene()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    glm::vec2 ScreenPointOf(const std::string& path) const {
        return EventSystem::ScreenPointOf(Object(path));
    }
    MainMenuManager& Menu() const {
        MainMenuManager* menu = MainMenuManager::I();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Frames until the menu shows `type` with no fade running; false if it never does.
    bool WaitForPanel(MenuPanelType type, int maxFrames = 5 * SECOND) {
        return t.FramesUntil(
            [&] {
                MainMenuManager* menu = MainMenuManager::I();
                return menu != nullptr && menu->CurrentPanelType() == type && !menu->FadeActive();
            },
            maxFrames);
    }
    // Clicks at `pixel` on the next frame and lets the click reach the interface.
    void ClickAt(glm::vec2 pixel) {
        script->Click(pixel);
        t.Frames(2);
    }
    void Tap(KeyCode key) {
        script->TapKey(key);
        t.Frames(2);
    }

    TestEngine t;
    ScriptedInput* script = nullptr;
};

TEST_F(FrontEndFlow, TheIntroPlaysTheLogoAndActivatesThePreloadedMenuOnlyOnceFadedToBlack) {
    Log::Capture log;
    t.LoadScene("Intro");
    IntroManager* intro = IntroManager::I();
    ASSERT_NE(intro, nullptr);
    auto* loader = SceneManager::I().ActiveScene()->FindObjectOfType<SceneLoader>();
    auto* fader = SceneManager::I().ActiveScene()->FindObjectOfType<Fader>();
    auto* video = SceneManager::I().ActiveScene()->FindObjectOfType<VideoPlayer>();
    GameObject& still = Object("Canvas/Still Logo");
    ASSERT_TRUE(loader && fader && video);

    bool videoPlayed = false;
    bool stillShown = false;
    bool heldWhileVisible = false;
    bool blackAtSwitch = false;
    int frames = 0;
    while (ActiveScene() == "Intro" && frames < 30 * SECOND) {
        videoPlayed = videoPlayed || intro->VideoPlayed();
        stillShown = stillShown || still.ActiveSelf();
        heldWhileVisible = heldWhileVisible || (loader->loadingDone() && !fader->Faded());
        blackAtSwitch = fader->Faded() && loader->loadingDone();
        t.Frame();
        ++frames;
    }
    ASSERT_EQ(ActiveScene(), "MainMenu") << "the intro never let the menu in";
    EXPECT_TRUE(videoPlayed) << "the logo video is shipped and plays";
    EXPECT_FALSE(stillShown) << "the still logo is only for a video that did not play";
    EXPECT_TRUE(heldWhileVisible) << "the menu was loaded before the fade and held back";
    EXPECT_TRUE(blackAtSwitch) << "the menu replaced the intro before the fade reached black";
    EXPECT_TRUE(WaitForPanel(MenuPanelType::Title));
    t.Frames(10 * SECOND);
    EXPECT_EQ(ActiveScene(), "MainMenu") << "the menu stays";
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
}

// The game itself, started with no options, as a player starts it.
TEST(FrontEndStart, TheGameOpensOnTheIntroAndSettlesInTheMenuWithoutErrors) {
    // 3000 frames are 50 s at 60 a second, enough for the intro and a stretch of the menu. The
    // game runs as its own process, so only its output and exit code can be checked.
    const GameRun run = RunGameBinary("--headless --frames 3000");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t intro = run.output.find("Scene \"Intro\" loaded");
    const size_t menu = run.output.find("Scene \"MainMenu\" loaded");
    ASSERT_NE(intro, std::string::npos) << run.output;
    ASSERT_NE(menu, std::string::npos) << run.output;
    EXPECT_LT(intro, menu);
    // The search starts one past the menu's own line, which would otherwise match. Any further
    // scene load fails the check.
    EXPECT_EQ(run.output.find("Scene \"", menu + 1), std::string::npos)
        << "nothing follows the menu: " << run.output;
    EXPECT_TRUE(run.ErrorLines().empty()) << run.output;
}

TEST_F(FrontEndFlow, AMarathonLostByAnIdleHumanIsEnteredInTheTableShownWhenTheMenuReturns) {
    // The race draws its seed from the generator, which the menu has drawn from: a race a
    // computer racer wins, the same on every run.
    Random::Seed(1);
    t.LoadScene("MainMenu");
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
    ClickAt(Screen::Size() * 0.5f);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu)) << "a click on the title opens the menu";

    ClickAt(ScreenPointOf("Canvas/Menu Panel/Marathon"));
    ASSERT_TRUE(t.FramesUntil([&] { return ActiveScene() == "Game"; }, 5 * SECOND))
        << "the marathon option loads the race";
    MarathonData* marathon = GameManager::modeData ? GameManager::modeData->AsMarathon() : nullptr;
    ASSERT_NE(marathon, nullptr);
    EXPECT_EQ(marathon->level, 1);
    EXPECT_EQ(marathon->element, Element::None);

    GameManager* manager = GameManager::I();
    ASSERT_TRUE(
        t.FramesUntil([&] { return manager->state == GameState::SelectPlayer; }, 20 * SECOND));
    // The player presses the orb nearest the middle of the screen, then never plays a card:
    // the cards pile up and slow that orb, so a computer racer wins.
    Orb* chosen = OrbNearestTheScreenMiddle();
    ASSERT_NE(chosen, nullptr);
    const Element element = chosen->element;
    ClickAt(test::ScreenPointOf(*chosen));
    ASSERT_EQ(manager->state, GameState::Ocurring) << "pressing an orb starts the marathon";
    EXPECT_EQ(marathon->element, element);

    ASSERT_TRUE(t.FramesUntil([&] { return ActiveScene() == "MainMenu"; }, 240 * SECOND))
        << "the lost marathon never returned to the menu";
    ASSERT_TRUE(WaitForPanel(MenuPanelType::LocalHighScores))
        << "the menu opens on the high scores after a marathon";

    ScoreListMarathon stored;
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.values()[0], 1);
    EXPECT_EQ(stored.orbElements()[0], element);
    const std::string base = "Canvas/High Scores Panel/";
    GameObject& rows = Object(base + "Rows");
    ASSERT_EQ(rows.Children().size(), 10u);
    const std::string first =
        rows.Children()[0]->GetComponentInChildren<RichTextLabel>()->GetText();
    EXPECT_NE(first.find("01. Level 1 \u00B7 Meadow !"), std::string::npos) << first;
    const std::string second =
        rows.Children()[1]->GetComponentInChildren<RichTextLabel>()->GetText();
    EXPECT_EQ(second, "02. Level 0") << "only the newest row is marked";
    EXPECT_EQ(Object(base + "Current Value").GetComponent<RichTextLabel>()->GetText(), "Level 1");

    ClickAt(Screen::Size() * 0.5f);
    EXPECT_TRUE(WaitForPanel(MenuPanelType::Menu)) << "a tap on the table goes to the menu";
}

TEST_F(FrontEndFlow, EscapeStepsBackAndATapDuringAFadeIsDropped) {
    t.LoadScene("MainMenu");
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
    ClickAt(Screen::Size() * 0.5f);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu));
    t.Frames(SECOND);  // past the click pause

    Tap(KeyCode::Escape);
    ASSERT_TRUE(Menu().FadeActive()) << "stepping back fades";
    // The title is in place and fading in: a tap now would open the menu again, but input
    // during a fade is neither queued nor acted on.
    ASSERT_TRUE(
        t.FramesUntil([&] { return Menu().CurrentPanelType() == MenuPanelType::Title; }, SECOND));
    // The fade must still be running when the click is sent, or the test would not cover a tap
    // during a fade.
    ASSERT_TRUE(Menu().FadeActive());
    ClickAt(Screen::Size() * 0.5f);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
    // A tap that had been queued would open the menu within these two seconds. Escape on the menu
    // must also stop at the title and not ask to quit.
    t.Frames(2 * SECOND);
    EXPECT_EQ(Menu().CurrentPanelType(), MenuPanelType::Title);
    EXPECT_FALSE(t.engine.QuitRequested());
}

TEST_F(FrontEndFlow, TheKeyboardFocusReachesEveryOptionAndEnterChoosesIt) {
    t.LoadScene("MainMenu");
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
    Tap(KeyCode::Return);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu)) << "Enter on the title opens the menu";
    t.Frames(SECOND);

    // The first option has the focus as soon as the menu opens; Down walks the others.
    const char* names[] = {"Marathon", "Quick race", "How to play", "High scores",
                           "Settings", "Quit",       "Online race"};
    for (const char* name : names) {
        if (name != names[0]) {
            Tap(KeyCode::DownArrow);
            t.Frames(20);
        }
        MenuOption* focused = Menu().FocusedOption();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->GetGameObject().Name(), name);
        EXPECT_TRUE(Object(std::string("Canvas/Menu Panel/") + name + "/Focus").ActiveSelf())
            << name << " shows its focus";
    }
    // Down once more wraps round to the first, up back to the last and on to the third.
    for (KeyCode key : {KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::UpArrow, KeyCode::UpArrow,
                        KeyCode::UpArrow, KeyCode::UpArrow}) {
        Tap(key);
        t.Frames(20);
    }
    EXPECT_EQ(Menu().FocusedOption()->GetGameObject().Name(), "How to play");
    Tap(KeyCode::Return);
    EXPECT_TRUE(WaitForPanel(MenuPanelType::Info)) << "Enter chooses the focused option";
}

}  // namespace
}  // namespace orbrace::test
