// The whole game by keyboard alone and by gamepad alone, headless, as a player at a desk
// plays it: the menu's focus, the marathon's orb pick, cards played with the cursor, the
// player selection, pausing and the pause menu, and stepping back from every screen.
#include <string>

#include <gtest/gtest.h>

#include "cards/CardZone.h"
#include "front_end/MainMenuManager.h"
#include "front_end/SceneLoader.h"
#include "front_end/SettingRow.h"
#include "front_end/SettingsScreen.h"
#include "game/ProcessWideValues.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RichTextLabel.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"
#include "race_ui/CanvasController.h"
#include "race_ui/OrbPickNavigator.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/PlayerSelectNavigator.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/TrackSelectRow.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

// Waits are counted in engine frames, not in clock time: 5 * SECOND is 300 frames, however fast
// the headless run gets through them.
constexpr int SECOND = 60;  // frames
// The same id has to be given when the gamepad is connected and when its buttons are pressed and
// released.
constexpr int PAD = 7;      // the scripted gamepad's device id
// Gamepad buttons in the standard layout.
constexpr int PAD_A = 0;
constexpr int PAD_B = 1;
constexpr int PAD_START = 6;
constexpr int PAD_UP = 11;
constexpr int PAD_DOWN = 12;
constexpr int PAD_LEFT = 13;
constexpr int PAD_RIGHT = 14;

// One way of pressing each thing the flows need: the keyboard's keys or the gamepad's buttons.
struct Device {
    // Becomes the last part of the generated test names, so it must be unique and hold only
    // letters, digits or underscores; it also appears in the failure message for pausing.
    const char* name;
    bool gamepad;
};

// Every TEST_P below runs once per Device. The tests speak only in terms of Press, and Do turns
// that into a key or a button, so one flow checks both ways of playing.
class KeysAndGamepad : public ::testing::TestWithParam<Device> {
protected:
    // Preferences and the last score are cleared first because the flows rely on first-run
    // defaults: the meadow as track, CPU Easy on panel 2, an empty score table.
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        script = &t.Script();
        if (GetParam().gamepad) {
            // The gamepad is connected for the whole test, and one frame runs before the test body
            // can press anything on it.
            script->ConnectJoystick(PAD);
            t.Frame();
        }
    }
    // Runs even when an ASSERT ended the test early, for instance in the middle of a paused race,
    // so the next test in the same process starts from time scale 1 and empty preferences.
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    // The order is a contract with the two tables in Do, which are indexed by the enumerator's
    // value. A new or moved entry needs the same change in both tables.
    enum class Press { Up, Down, Left, Right, Choose, Back, Pause };

    // One short press, four frames in all: one with the key or button going down, then three for
    // the game to react. Callers can therefore check an immediate effect, such as a moved focus,
    // without waiting themselves.
    void Do(Press press) {
        if (GetParam().gamepad) {
            // Press::Choose has the value 4, so it picks PAD_A here and Return in the keyboard's
            // table.
            const int buttons[] = {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_A, PAD_B, PAD_START};
            const int button = buttons[static_cast<int>(press)];
            script->PressJoystickButton(PAD, button);
            t.Frame();
            // The release comes after a full frame with the button down, and is picked up during
            // the three frames at the end.
            script->ReleaseJoystickButton(PAD, button);
        } else {
            // Back and Pause (5 and 6) are both Escape on the keyboard, while the gamepad has a
            // button for each. What Escape does then depends on the screen that is open.
            const KeyCode keys[] = {KeyCode::UpArrow,    KeyCode::DownArrow, KeyCode::LeftArrow,
                                    KeyCode::RightArrow, KeyCode::Return,    KeyCode::Escape,
                                    KeyCode::Escape};
            script->TapKey(keys[static_cast<int>(press)]);
            t.Frame();
        }
        t.Frames(3);
    }

    std::string ActiveScene() const { return SceneManager::I().ActiveScene()->Name(); }
    // Searches the scene that is active at the moment of the call, which is why the tests look
    // their objects up again after a scene change.
    GameObject& Object(const std::string& path) const {
        GameObject* found = SceneManager::I().ActiveScene()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // The fade has to be over as well as the panel being right, because input during a fade is
    // dropped and the next press would be lost.
    bool WaitForPanel(MenuPanelType type) {
        return t.FramesUntil(
            [&] {
                // Fetched afresh on each frame: there may be no menu yet while another scene is
                // still the active one.
                MainMenuManager* menu = MainMenuManager::I();
                return menu != nullptr && menu->CurrentPanelType() == type && !menu->FadeActive();
            },
            5 * SECOND);
    }
    // The limit is in seconds of game time: the default 10 allows 600 frames, and the marathon's
    // 600 allows 36000.
    bool WaitForScene(const std::string& name, int seconds = 10) {
        return t.FramesUntil([&] { return ActiveScene() == name; }, seconds * SECOND);
    }
    // The manager is checked for null first, so the wait may begin before the race scene has
    // created one.
    bool WaitForState(GameState state, int seconds = 20) {
        return t.FramesUntil(
            [&] { return GameManager::I() != nullptr && GameManager::I()->state == state; },
            seconds * SECOND);
    }
    // Callable only while the menu scene is active. With no focus it gives a readable word, so a
    // failed comparison prints "(none)".
    std::string Focused() {
        MenuOption* option = MainMenuManager::I()->FocusedOption();
        return option != nullptr ? option->GetGameObject().Name() : "(none)";
    }
    // From the title into the menu panel, past the click pause.
    void OpenTheMenu() {
        t.LoadScene("MainMenu");
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
        Do(Press::Choose);
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu));
        t.Frames(SECOND);
    }

    // As a member, the engine is built new for each test before SetUp runs and is destroyed after
    // TearDown, so both may use it.
    TestEngine t;
    // Points into the engine above and is valid as long as that is.
    ScriptedInput* script = nullptr;
};

TEST_P(KeysAndGamepad, TheMenuOpensOnItsFirstOptionAndEveryOptionIsReached) {
    OpenTheMenu();
    EXPECT_EQ(Focused(), "Marathon") << "the first option is focused when the menu opens";
    EXPECT_TRUE(Object("Canvas/Menu Panel/Marathon/Focus").ActiveSelf()) << "and it shows";
    // Starts at the second option, since the first already has the focus, and ends on Marathon
    // again: the seventh Down has to wrap from the last option to the first.
    const char* order[] = {"Quick race", "How to play", "High scores", "Settings",
                           "Quit",       "Online race", "Marathon"};
    for (const char* name : order) {
        Do(Press::Down);
        EXPECT_EQ(Focused(), name);
    }
    Do(Press::Up);
    EXPECT_EQ(Focused(), "Online race") << "up from the first wraps round to the last";

    // Each panel reached from the menu goes back to it, and the menu's focus starts over.
    struct Visit {
        // Counted from Marathon: 2 lands on How to play, 3 on High scores, 4 on Settings.
        int downs;
        MenuPanelType panel;
    };
    // Each round begins with the focus on Online race, the last option. The Up before the loop
    // puts it there for the first round, and the Up at the end of the body for the next. With
    // downs = 2 the focus goes Marathon, Quick race, How to play.
    for (const Visit visit :
         {Visit{2, MenuPanelType::Info}, Visit{3, MenuPanelType::LocalHighScores},
          Visit{4, MenuPanelType::Settings}}) {
        Do(Press::Down);  // from the last option to Marathon
        for (int i = 0; i < visit.downs; ++i) {
            Do(Press::Down);
        }
        Do(Press::Choose);
        ASSERT_TRUE(WaitForPanel(visit.panel)) << EnumName(visit.panel);
        // A second passes after each change of panel before the next press, as in OpenTheMenu.
        t.Frames(SECOND);
        Do(Press::Back);
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu)) << "back from " << EnumName(visit.panel);
        t.Frames(SECOND);
        // The focus does not return to the option the panel was entered from, so the count of
        // downs is the same whatever was visited before.
        EXPECT_EQ(Focused(), "Marathon");
        Do(Press::Up);  // onto the last option, where the next visit starts
    }
    // One press must go back one step only. Escape on the title quits the game, so a press that
    // counted twice would show up as a quit request.
    Do(Press::Back);
    EXPECT_TRUE(WaitForPanel(MenuPanelType::Title)) << "back from the menu shows the title";
    EXPECT_FALSE(t.engine.QuitRequested());
}

TEST_P(KeysAndGamepad, AMarathonIsPickedAndPlayedWithoutThePointer) {
    OpenTheMenu();
    Do(Press::Choose);  // Marathon
    ASSERT_TRUE(WaitForScene("Game"));
    ASSERT_TRUE(WaitForState(GameState::SelectPlayer));
    t.Frames(10);
    auto* pick = Object("Race Canvas").GetComponent<OrbPickNavigator>();
    ASSERT_NE(pick, nullptr);
    ASSERT_NE(pick->FocusedOrb(), nullptr) << "an orb is focused when the pick opens";
    ASSERT_NE(pick->Marker(), nullptr);
    EXPECT_TRUE(pick->Marker()->ActiveInHierarchy()) << "the focus shows over the orb";
    EXPECT_TRUE(Object("Race Canvas/Pick Back").ActiveInHierarchy()) << "a back button shows";
    // Kept to compare identity: right must give a different orb, and left must give this very one
    // again.
    const Orb* first = pick->FocusedOrb();
    Do(Press::Right);
    EXPECT_NE(pick->FocusedOrb(), first) << "right moves to the next orb";
    Do(Press::Left);
    ASSERT_EQ(pick->FocusedOrb(), first) << "left moves back";
    // Copied out of the orb now, because it is compared with the stored score after the race scene
    // has been left.
    const Element element = first->element;
    Do(Press::Choose);
    GameManager* manager = GameManager::I();
    // No waiting here: the race has to be running within the few frames that Do takes.
    ASSERT_EQ(manager->state, GameState::Ocurring) << "choose picks the focused orb";
    EXPECT_FALSE(Object("Race Canvas/Pick Back").ActiveInHierarchy());
    ASSERT_NE(GameManager::modeData->AsMarathon(), nullptr);
    EXPECT_EQ(GameManager::modeData->AsMarathon()->element, element);

    // The human (racer 1) plays each card as it comes, with the cursor: down, then choose.
    Orb& human = *manager->orbArray[1];
    // Guards the rest of the test: a computer racer would play its cards by itself, and the count
    // below would fall without any press.
    ASSERT_FALSE(human.IsCPU());
    ASSERT_TRUE(t.FramesUntil([&] { return human.cardZone->ValidCardCount() > 0; }, 10 * SECOND));
    // At least 1 after the wait above. The check is for a drop below this number, so with one card
    // held the count must reach 0.
    const int held = human.cardZone->ValidCardCount();
    Do(Press::Down);
    Do(Press::Choose);
    EXPECT_TRUE(t.FramesUntil([&] { return human.cardZone->ValidCardCount() < held; }, SECOND))
        << "the highlighted card is played";

    // Then the player stops: the cards pile up, a race is lost, and the menu shows the run.
    ASSERT_TRUE(WaitForScene("MainMenu", 600)) << "the marathon never ended";
    // After a marathon the menu opens straight on the table, not on the title.
    ASSERT_TRUE(WaitForPanel(MenuPanelType::LocalHighScores));
    ScoreListMarathon stored;
    ASSERT_TRUE(stored.Load());
    // Preferences were cleared in SetUp, so the top row can only come from this run. The level is
    // a lower bound because the human may win races before losing one.
    EXPECT_GE(stored.values()[0], 1);
    EXPECT_EQ(stored.orbElements()[0], element) << "the run is entered with the orb picked";
}

// Leaves at the orb pick, before any race has started, and checks that this does not count as a
// marathon result.
TEST_P(KeysAndGamepad, BackFromTheOrbPickReturnsToTheMenuWithNothingStored) {
    OpenTheMenu();
    Do(Press::Choose);
    ASSERT_TRUE(WaitForScene("Game"));
    ASSERT_TRUE(WaitForState(GameState::SelectPlayer));
    t.Frames(10);
    Do(Press::Back);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title)) << "no new result: the title shows";
    ScoreListMarathon stored;
    // Two outcomes are accepted: no table was ever stored, so Load fails, or a table exists with
    // level 0 at the top.
    EXPECT_TRUE(!stored.Load() || stored.values()[0] == 0) << "no race was run, so no score";
}

TEST_P(KeysAndGamepad, AQuickRaceIsSetUpPausedAndLeftWithoutThePointer) {
    OpenTheMenu();
    Do(Press::Down);
    ASSERT_EQ(Focused(), "Quick race");
    Do(Press::Choose);
    ASSERT_TRUE(WaitForScene("Game"));
    ASSERT_TRUE(WaitForState(GameState::SelectPlayer));
    t.Frames(30);
    GameObject& screen = Object("Race Canvas/Player Select");
    auto* navigator = screen.GetComponent<PlayerSelectNavigator>();
    ASSERT_NE(navigator, nullptr);
    // The focus index runs through the panels as 0 to 3, then the track row as 4 and the confirm
    // button as 5.
    EXPECT_EQ(navigator->FocusIndex(), 0) << "panel 1 is focused when the selection opens";
    EXPECT_TRUE(FocusOutline::Shown(Object("Race Canvas/Player Select/Panel 1")));

    Do(Press::Down);
    EXPECT_EQ(navigator->FocusIndex(), 1);
    EXPECT_TRUE(FocusOutline::Shown(Object("Race Canvas/Player Select/Panel 2")));
    EXPECT_FALSE(FocusOutline::Shown(Object("Race Canvas/Player Select/Panel 1")));
    auto* panel2 = Object("Race Canvas/Player Select/Panel 2").GetComponent<PlayerSelectPanel>();
    // With no stored choice, panel 2 starts on CPU Easy; the steps below count from there.
    ASSERT_EQ(panel2->type, PlayerType::CPUEasy);
    Do(Press::Right);
    EXPECT_EQ(panel2->type, PlayerType::CPUNormal) << "right cycles forward, as the arrow";
    // On to CPU Hard and back again, which shows that left undoes exactly one step of right.
    Do(Press::Right);
    Do(Press::Left);
    EXPECT_EQ(panel2->type, PlayerType::CPUNormal) << "left cycles back";
    // From index 1, three presses pass panels 3 and 4 and reach the track row at index 4.
    for (int i = 0; i < 3; ++i) {
        Do(Press::Down);
    }
    EXPECT_EQ(navigator->FocusedObject()->Name(), "Track") << "the track row follows the panels";
    Do(Press::Down);
    EXPECT_EQ(navigator->FocusedObject()->Name(), "Confirm");
    Do(Press::Choose);
    GameManager* manager = GameManager::I();
    ASSERT_EQ(manager->state, GameState::Ocurring) << "choose on the confirm button races";
    // Confirming is what writes the selection to the preferences.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput2"), static_cast<int>(PlayerType::CPUNormal));

    t.Frames(SECOND);
    Do(Press::Pause);
    ASSERT_TRUE(manager->Paused()) << GetParam().name << " pauses";
    auto* pause = Object("Race Canvas/Pause Menu").GetComponent<PauseMenu>();
    // The pause menu gets two more frames before its visibility and focus are looked at.
    t.Frames(2);
    ASSERT_TRUE(pause->IsShown());
    EXPECT_EQ(pause->FocusedButton(), pause->closeButton.Get()) << "resume is focused";
    // On the gamepad this is a different button from the one that paused; on the keyboard it is
    // Escape both times.
    Do(Press::Back);
    EXPECT_FALSE(manager->Paused()) << "back resumes";
    Do(Press::Pause);
    ASSERT_TRUE(manager->Paused());
    t.Frames(2);
    Do(Press::Down);
    EXPECT_EQ(pause->FocusedButton(), pause->exitButton.Get());
    Do(Press::Choose);
    ASSERT_TRUE(WaitForScene("MainMenu")) << "the exit button leaves the race";
}

TEST_P(KeysAndGamepad, AQuickRaceOnAChosenTrackAndTheTrackRememberedNextTime) {
    OpenTheMenu();
    Do(Press::Down);
    Do(Press::Choose);
    ASSERT_TRUE(WaitForScene("Game")) << "the first quick race is on the meadow";
    ASSERT_TRUE(WaitForState(GameState::SelectPlayer));
    t.Frames(30);
    auto* navigator = Object("Race Canvas/Player Select").GetComponent<PlayerSelectNavigator>();
    auto* row = Object("Race Canvas/Player Select/Track").GetComponent<TrackSelectRow>();
    ASSERT_NE(row, nullptr);
    // Nothing is stored yet, so the row shows the first track.
    EXPECT_EQ(row->text->GetText(), "Meadow");
    Do(Press::Down);
    Do(Press::Right);  // panel 2: CPU Easy to CPU Normal
    for (int i = 0; i < 3; ++i) {
        Do(Press::Down);
    }
    ASSERT_EQ(navigator->FocusedObject()->Name(), "Track");
    EXPECT_TRUE(FocusOutline::Shown(Object("Race Canvas/Player Select/Track")));
    // The tracks form a ring with Random just before Meadow. Left goes from Meadow to Random, the
    // first right returns to Meadow, and the second reaches Canyon.
    Do(Press::Left);
    EXPECT_EQ(row->text->GetText(), "Random") << "left from the first track";
    Do(Press::Right);
    Do(Press::Right);
    EXPECT_EQ(row->text->GetText(), "Canyon");
    // Choosing on the track row only moves the focus to the confirm button; the race needs one
    // more press.
    Do(Press::Choose);
    ASSERT_EQ(navigator->FocusedObject()->Name(), "Confirm") << "choose on the row moves on";
    Do(Press::Choose);

    // The canyon's scene takes over the stored selection and races at once.
    ASSERT_TRUE(WaitForScene("TrackCanyon"));
    EXPECT_EQ(Tracks::current, "canyon");
    ASSERT_TRUE(WaitForState(GameState::Ocurring)) << "no second selection";
    GameManager* manager = GameManager::I();
    // Panel 2's choice has to survive the change of scene: its racer is a computer here too.
    EXPECT_EQ(manager->orbArray[2]->IsCPU(), true);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput2"), static_cast<int>(PlayerType::CPUNormal));
    EXPECT_EQ(PlayerPrefs::GetInt(TrackSelectRow::TRACK_KEY), 2);

    t.Frames(SECOND);
    Do(Press::Pause);
    t.Frames(2);
    Do(Press::Down);
    Do(Press::Choose);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    // A quick race that was left brings no marathon result, so the menu opens on the title.
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
    Do(Press::Choose);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu));
    t.Frames(SECOND);

    // The next quick race opens on the canyon, with the selection as it was left.
    Do(Press::Down);
    Do(Press::Choose);
    ASSERT_TRUE(WaitForScene("TrackCanyon")) << "the remembered track loads directly";
    ASSERT_TRUE(WaitForState(GameState::SelectPlayer));
    t.Frames(30);
    EXPECT_EQ(
        Object("Race Canvas/Player Select/Track").GetComponent<TrackSelectRow>()->text->GetText(),
        "Canyon");
    EXPECT_EQ(Object("Race Canvas/Player Select/Panel 2").GetComponent<PlayerSelectPanel>()->type,
              PlayerType::CPUNormal);
    // The pointer from before belongs to a scene that has been left, so the navigator of the new
    // one is fetched.
    navigator = Object("Race Canvas/Player Select").GetComponent<PlayerSelectNavigator>();
    // Five presses from panel 1 at index 0 reach the confirm button at index 5.
    for (int i = 0; i < 5; ++i) {
        Do(Press::Down);
    }
    ASSERT_EQ(navigator->FocusedObject()->Name(), "Confirm");
    Do(Press::Choose);
    EXPECT_EQ(GameManager::I()->state, GameState::Ocurring) << "the same track races at once";
    // The chosen track is the one already loaded, so the race starts in this scene, without the
    // switch the first race needed.
    EXPECT_EQ(ActiveScene(), "TrackCanyon");
}

TEST_P(KeysAndGamepad, BackOnThePlayerSelectionReturnsToTheMenuAndKeepsTheStoredChoices) {
    // Stored before the scene loads, so that panel 3 opens on CPU Hard.
    PlayerPrefs::SetInt("PlayerInput3", static_cast<int>(PlayerType::CPUHard));
    // The menu is bypassed here, so the mode it would have chosen must be set before the race
    // scene loads.
    GameManager::modeData = std::make_unique<QuickRaceData>();
    t.LoadScene("Game");
    ASSERT_TRUE(WaitForState(GameState::SelectPlayer));
    t.Frames(30);
    Do(Press::Down);
    Do(Press::Down);
    // Changes panel 3 on screen without confirming. Back must then leave the stored CPU Hard as it
    // was.
    Do(Press::Right);
    Do(Press::Back);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput3"), static_cast<int>(PlayerType::CPUHard));
}

TEST_P(KeysAndGamepad, SettingsAreChangedStoredAndAppliedFromTheirScreen) {
    OpenTheMenu();
    // As --window 800x600 --quality low would: for this run, not stored.
    RenderOptions asked = Renderer::Current()->Display();
    asked.windowWidth = 800;
    asked.windowHeight = 600;
    // The options were copied from the current ones and only the size changed, so everything else
    // about the display stays as it is.
    Renderer::Current()->ApplyDisplay(asked);
    Renderer::Current()->SetQuality(RenderQuality::Low, "--quality");
    for (int i = 0; i < 4; ++i) {
        Do(Press::Down);
    }
    ASSERT_EQ(Focused(), "Settings");
    Do(Press::Choose);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Settings));
    auto* screen = Object("Canvas/Settings Panel/Plate").GetComponent<SettingsScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FocusIndex(), 0) << "the first row is focused when the screen opens";
    Do(Press::Left);  // music volume 100 to 90
    // The preference holds a whole percentage and the audio system a fraction: one step of 10 down
    // from 100 stores 90 and plays at 0.9.
    EXPECT_EQ(PlayerPrefs::GetInt(UserSettings::MUSIC_VOLUME_KEY), 90);
    EXPECT_FLOAT_EQ(AudioSystem::Find()->MusicVolume(), 0.9f) << "applied at once";
    EXPECT_EQ(screen->Rows()[0]->valueText->GetText(), "90 %");
    // Changing one setting must apply that setting alone. Applying all stored settings would undo
    // the window size and quality asked for this run.
    EXPECT_EQ(Renderer::Current()->Display().windowWidth, 800) << "the run's window stays";
    EXPECT_EQ(Renderer::Current()->Quality(), RenderQuality::Low) << "the run's quality stays";
    // Six presses from row 0 lead to row 6; the check after them confirms by name that it is the
    // quality row.
    for (int i = 0; i < 6; ++i) {
        Do(Press::Down);
    }
    ASSERT_EQ(screen->Rows()[static_cast<size_t>(screen->FocusIndex())]->setting, "Quality");
    const SettingRow& quality = *screen->Rows()[static_cast<size_t>(screen->FocusIndex())];
    EXPECT_EQ(quality.valueText->GetText(), "Automatic") << "the driver's choice at first";
    Do(Press::Left);  // Automatic to High
    EXPECT_EQ(quality.valueText->GetText(), "High");
    Do(Press::Left);  // High to Medium
    EXPECT_EQ(PlayerPrefs::GetInt(UserSettings::QUALITY_KEY),
              static_cast<int>(RenderQuality::Medium));
    // Once the player picks a quality on the screen, it replaces the Low that was asked for this
    // run.
    EXPECT_EQ(Renderer::Current()->Quality(), RenderQuality::Medium);
    // The choices form a ring here too: after High comes Automatic, the same neighbours that the
    // first left crossed in the other direction.
    for (int i = 0; i < 2; ++i) {
        Do(Press::Right);  // Medium to High, then round to Automatic
    }
    EXPECT_EQ(quality.valueText->GetText(), "Automatic");
    // Automatic is stored as a value of its own, not as one of the RenderQuality levels.
    EXPECT_EQ(PlayerPrefs::GetInt(UserSettings::QUALITY_KEY), UserSettings::AUTOMATIC_QUALITY);
    Do(Press::Back);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu)) << "back from the settings";
}

// The keyboard racer's keys are bound on the settings screen by pressing the new key.
TEST(SettingsKeys, AKeyRowTakesTheNextKeyPressedAndEscapeOnlyCancelsTheWait) {
    // There is no fixture here, so the test clears the preferences itself, before the engine is
    // built, and starts with the default keys.
    PlayerPrefs::DeleteAll();
    TestEngine t;
    ScriptedInput& script = t.Script();
    t.LoadScene("MainMenu");
    MainMenuManager* menu = MainMenuManager::I();
    ASSERT_TRUE(t.FramesUntil([&] { return menu->CurrentPanelType() == MenuPanelType::Title; },
                              5 * SECOND));
    menu->OnSettingsClick();
    ASSERT_TRUE(t.FramesUntil(
        [&] { return menu->CurrentPanelType() == MenuPanelType::Settings && !menu->FadeActive(); },
        5 * SECOND));
    auto* screen = SceneManager::I()
                       .ActiveScene()
                       ->Find("Canvas/Settings Panel/Plate")
                       ->GetComponent<SettingsScreen>();
    SettingRow* up = nullptr;
    // Looked up by the setting's name, so the test does not depend on where the row stands on the
    // screen.
    for (const Ref<SettingRow>& row : screen->Rows()) {
        if (row->setting == "KeyUp") {
            up = row.Get();
        }
    }
    ASSERT_NE(up, nullptr);
    // Pressing the row's button makes it wait for a key, and its text shows that from the next
    // frame.
    up->nextButton->Press();
    t.Frame();
    EXPECT_EQ(up->valueText->GetText(), SettingsScreen::WAITING_FOR_KEY_TEXT);
    // Escape normally leaves this screen. While a row waits for a key, it must end the wait and do
    // nothing else.
    script.TapKey(KeyCode::Escape);
    t.Frames(3);
    EXPECT_EQ(up->valueText->GetText(), "Up") << "Escape cancels the wait";
    // A full second, so that a step back to the menu would have had time to show.
    t.Frames(SECOND);
    EXPECT_EQ(menu->CurrentPanelType(), MenuPanelType::Settings) << "and stays on the screen";
    up->nextButton->Press();
    t.Frame();
    script.TapKey(KeyCode::I);
    t.Frames(3);
    EXPECT_EQ(up->valueText->GetText(), "I");
    EXPECT_EQ(PlayerPrefs::GetInt(UserSettings::KEY_UP_KEY), static_cast<int>(KeyCode::I));
    // Held down rather than tapped, because the axis is read while the key is pressed.
    script.PressKey(KeyCode::I);
    t.Frames(3);
    EXPECT_GT(Input::GetAxisRaw("Vertical"), 0.0f) << "I now drives the racer's highlight up";
    script.ReleaseKey(KeyCode::I);
    t.Frames(2);
    // Removes the stored binding to I, which would otherwise outlive this test.
    PlayerPrefs::DeleteAll();
}

// Gives each test a readable ending, /Keyboard or /Gamepad, in place of a number, so one device
// can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Devices, KeysAndGamepad,
                         ::testing::Values(Device{"Keyboard", false}, Device{"Gamepad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape and P both pause and resume; the quick race's pointer player also takes the keyboard
// unless a panel holds it.
struct PointerCase {
    PlayerType panel2;
    // Whether Return plays a card of the pointer's racer: true only when panel 2 is not set to the
    // keyboard.
    bool keyboardPlaysPanel1;
    const char* label1;
};

class PointerPlayer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerPlayer, TheMouseTakesTheKeyboardOnlyWhileNoPanelHasIt) {
    PlayerPrefs::DeleteAll();
    // Both panels are set before the scene is loaded, so the selection opens with these choices
    // and needs no input.
    PlayerPrefs::SetInt("PlayerInput1", static_cast<int>(PlayerType::Click));
    PlayerPrefs::SetInt("PlayerInput2", static_cast<int>(GetParam().panel2));
    TestEngine t;
    ScriptedInput& script = t.Script();
    GameManager::modeData = std::make_unique<QuickRaceData>();
    Scene& scene = t.LoadScene("Game");
    GameManager* manager = GameManager::I();
    ASSERT_TRUE(
        t.FramesUntil([&] { return manager->state == GameState::SelectPlayer; }, 20 * SECOND));
    t.Frames(30);
    auto* panel1 =
        scene.Find("Race Canvas/Player Select/Panel 1")->GetComponent<PlayerSelectPanel>();
    EXPECT_EQ(panel1->text->GetText(), GetParam().label1);
    // Pressed directly instead of by key or mouse, so no input is scripted before the one Return
    // that the test is about.
    scene.Find("Race Canvas/Player Select/Confirm")->GetComponent<Button>()->Press();
    ASSERT_EQ(manager->state, GameState::Ocurring);
    Orb* pointer = nullptr;
    // The racer is found by the element it shares with panel 1, not by its place in the array.
    for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
        if (orb->element == panel1->element) {
            pointer = orb.Get();
        }
    }
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(
        t.FramesUntil([&] { return pointer->cardZone->ValidCardCount() > 0; }, 10 * SECOND));
    t.Frames(30);  // the card has come into the hand
    const int held = pointer->cardZone->ValidCardCount();
    script.TapKey(KeyCode::Return);
    t.Frames(SECOND / 2);
    // Compares two truths. With a computer on panel 2 the count must fall; with the keyboard on
    // panel 2, Return belongs to that racer and the pointer's hand must keep its cards.
    EXPECT_EQ(pointer->cardZone->ValidCardCount() < held, GetParam().keyboardPlaysPanel1);

    // Each key works as a toggle: the first tap pauses and the second resumes, so the race is
    // running again when the next key is tried.
    for (KeyCode key : {KeyCode::Escape, KeyCode::P}) {
        script.TapKey(key);
        t.Frames(2);
        EXPECT_TRUE(manager->Paused()) << EnumName(key) << " pauses";
        script.TapKey(key);
        t.Frames(2);
        EXPECT_FALSE(manager->Paused()) << EnumName(key) << " resumes";
    }
    // This suite has no TearDown, so the process-wide state is put back by hand: the mode, the
    // preferences and the time scale.
    GameManager::modeData.reset();
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Panels, PointerPlayer,
                         ::testing::Values(PointerCase{PlayerType::CPUEasy, true,
                                                       "Mouse +\nKeyboard"},
                                           PointerCase{PlayerType::Keyboard, false, "Mouse"}));

}  // namespace
}  // namespace orbrace::test
