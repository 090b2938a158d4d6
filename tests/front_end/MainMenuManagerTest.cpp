// The main menu's panels as the player moves between them with taps, Enter and Escape.
#include <string>

#include <gtest/gtest.h>

#include "front_end/MainMenuManager.h"
#include "game/ProcessWideValues.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/routine/Routines.h"
#include "platform/ui/EventSystem.h"
#include "race/GameManager.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// Drives the real main menu scene in a test engine with scripted clicks and keys, and checks which
// panel is shown afterwards. A test opens its starting panel directly through the menu's own
// routine, waits until the fade is over, performs a gesture or clicks an option, then runs frames
// until the expected panel has settled. The fixture clears preferences and process-wide values
// around each test, because these outlive the engine it owns.
enum class Gesture { TapOnEmptySpace, Enter, Escape };

// The gesture is made on panel `from`, and `to` must be showing once it has been answered; the two
// are equal where the gesture must change nothing. `quits` is what the engine's quit request must
// read afterwards.
struct PanelCase {
    MenuPanelType from;
    Gesture gesture;
    MenuPanelType to;
    bool quits;
};

// The names are indexed by the enum's value, so they must keep the order of Gesture: Enter is 1
// and picks the second.
std::string Describe(const PanelCase& c) {
    const char* gestures[] = {"tap", "Enter", "Escape"};
    return std::string(EnumName(c.from)) + " + " + gestures[static_cast<int>(c.gesture)];
}

class MainMenuManagerTest : public ::testing::Test {
protected:
    // Preferences and the last marathon are cleared before the scene loads, so the menu starts
    // without anything an earlier test left. The menu pointer is checked before Settled, which
    // dereferences it.
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        script = &t.Script();
        t.LoadScene("MainMenu");
        menu = MainMenuManager::I();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(Settled(MenuPanelType::Title));
    }
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    // Both conditions are needed: the type alone may already match while the fade still runs. If
    // the panel is already the right one, this holds at once.
    bool Settled(MenuPanelType type) {
        return t.FramesUntil(
            [&] { return menu->CurrentPanelType() == type && !menu->FadeActive(); }, 300);
    }
    // The panel that is shown, the objects of the others hidden.
    void ExpectOnlyShown(MenuPanelType type) {
        // The argument takes in inactive objects too, which the hidden panels are; without them
        // only the shown panel would be checked.
        for (MenuPanel* panel :
             SceneManager::I().ActiveScene()->FindObjectsOfType<MenuPanel>(true)) {
            EXPECT_EQ(panel->GetGameObject().ActiveSelf(), panel->type == type)
                << panel->GetGameObject().Name();
        }
    }
    // Hands the gesture to the scripted input; the callers then run the frames in which the menu
    // answers it.
    void Perform(Gesture gesture) {
        switch (gesture) {
            // The left edge holds nothing of any panel.
            case Gesture::TapOnEmptySpace:
                script->Click({8.0f, 360.0f});
                break;
            case Gesture::Enter:
                script->TapKey(KeyCode::Return);
                break;
            case Gesture::Escape:
                script->TapKey(KeyCode::Escape);
                break;
        }
    }

    TestEngine t;
    // Points into the engine above, so it is valid only as long as `t` is.
    ScriptedInput* script = nullptr;
    MainMenuManager* menu = nullptr;
};

TEST_F(MainMenuManagerTest, EachPanelAnswersTapsEnterAndEscape) {
    const PanelCase cases[] = {
        {MenuPanelType::Title, Gesture::TapOnEmptySpace, MenuPanelType::Menu, false},
        {MenuPanelType::Title, Gesture::Enter, MenuPanelType::Menu, false},
        {MenuPanelType::Menu, Gesture::TapOnEmptySpace, MenuPanelType::Menu, false},
        {MenuPanelType::Menu, Gesture::Escape, MenuPanelType::Title, false},
        {MenuPanelType::Info, Gesture::TapOnEmptySpace, MenuPanelType::Menu, false},
        {MenuPanelType::Info, Gesture::Escape, MenuPanelType::Menu, false},
        {MenuPanelType::LocalHighScores, Gesture::Enter, MenuPanelType::Menu, false},
        {MenuPanelType::LocalHighScores, Gesture::Escape, MenuPanelType::Menu, false},
        {MenuPanelType::Loading, Gesture::TapOnEmptySpace, MenuPanelType::Loading, false},
        {MenuPanelType::Loading, Gesture::Escape, MenuPanelType::Loading, false},
        // Last: a quit request lasts.
        {MenuPanelType::Title, Gesture::Escape, MenuPanelType::Title, true},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        // Each case opens its own starting panel, so it does not rely on where the one before it
        // ended. The routine needs frames to finish, which Settled runs.
        StartRoutine(*menu, menu->EnablePanel(c.from));
        ASSERT_TRUE(Settled(c.from));
        t.Frames(60);  // past the pause after the last click
        Perform(c.gesture);
        // Where the panel must stay the same, Settled would hold at once, before a wrong change
        // had time to show. These frames give it that time.
        t.Frames(90);  // a panel change takes two fades
        ASSERT_TRUE(Settled(c.to));
        ExpectOnlyShown(c.to);
        // Checked after each case, so the ten before the last also prove that none of their
        // gestures asks to quit.
        EXPECT_EQ(t.engine.QuitRequested(), c.quits);
    }
}

TEST_F(MainMenuManagerTest, TheInfoAndHighScoreOptionsOpenTheirPanelsAndTheMenuComesBack) {
    const struct {
        const char* option;
        MenuPanelType panel;
    } cases[] = {{"How to play", MenuPanelType::Info},
                 {"High scores", MenuPanelType::LocalHighScores}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        StartRoutine(*menu, menu->EnablePanel(MenuPanelType::Menu));
        ASSERT_TRUE(Settled(MenuPanelType::Menu));
        t.Frames(60);
        // The option is found by its object's path in the scene, so renaming the object there
        // breaks this lookup.
        const GameObject* option =
            SceneManager::I().ActiveScene()->Find(std::string("Canvas/Menu Panel/") + c.option);
        ASSERT_NE(option, nullptr);
        // The point is worked out from the object itself, so the click follows the option if the
        // layout moves it.
        script->Click(EventSystem::ScreenPointOf(*option));
        ASSERT_TRUE(Settled(c.panel));
        ExpectOnlyShown(c.panel);
        // The same pause after a click as in the test above, here before the tap that closes the
        // panel.
        t.Frames(60);
        Perform(Gesture::TapOnEmptySpace);
        ASSERT_TRUE(Settled(MenuPanelType::Menu));
    }
}

TEST_F(MainMenuManagerTest, AQuickRaceForgetsTheLastMarathonAndLoadsTheRaceBehindTheLoadingPanel) {
    // SetUp has cleared both values, so they are filled in here; otherwise the checks for empty
    // ones below would pass without the quick race doing anything.
    ScoreListMarathonDrawer::lastScore = 4;
    ScoreListMarathonDrawer::lastElement = Element::Earth;
    StartRoutine(*menu, menu->EnablePanel(MenuPanelType::Menu));
    ASSERT_TRUE(Settled(MenuPanelType::Menu));
    t.Frames(60);
    const GameObject* option =
        SceneManager::I().ActiveScene()->Find("Canvas/Menu Panel/Quick race");
    ASSERT_NE(option, nullptr);
    script->Click(EventSystem::ScreenPointOf(*option));
    // Waits for the panel's type alone, without the end of the fade that Settled asks for, as the
    // race's scene is about to replace this one.
    ASSERT_TRUE(
        t.FramesUntil([&] { return menu->CurrentPanelType() == MenuPanelType::Loading; }, 120));
    EXPECT_FALSE(ScoreListMarathonDrawer::lastScore.has_value());
    EXPECT_EQ(ScoreListMarathonDrawer::lastElement, Element::None);
    // Asks the scene manager anew on each frame and leaves `menu` alone, which belongs to the
    // scene being replaced.
    ASSERT_TRUE(
        t.FramesUntil([] { return SceneManager::I().ActiveScene()->Name() == "Game"; }, 120));
    // The mode must be set before it can be asked for its kind, hence the fatal check first.
    ASSERT_TRUE(GameManager::modeData);
    EXPECT_EQ(GameManager::modeData->AsMarathon(), nullptr) << "a quick race, not a marathon";
}

}  // namespace
}  // namespace orbrace::test
