/*
 * Checks the screen where each of four panels picks who steers an orb, and the row that picks the
 * track. Show builds the screen anew in an empty scene, so calling it twice in a test stands for
 * two races that share one store. Tests press the buttons or set a panel's type directly, then
 * read the shown text or the stored values. The store and the track settings outlive the engine,
 * so the fixture closes or restores them.
 */
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/PlayerType.h"
#include "race_types/Tracks.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/RaceUiTemplates.h"
#include "race_ui/TrackSelectRow.h"

namespace orbrace {
namespace {

using PT = PlayerType;

class PlayerSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        script = &t.Script();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        // These are static and would otherwise carry the last test's track into the next one.
        Tracks::current = Tracks::quickRace = "meadow";
        Tracks::quickRaceFromCommandLine = false;
    }

    // The selection screen as the race shows it, with `offerLocalInputs` as given.
    PlayerSelectScreen& Show(bool offerLocalInputs) {
        Scene& scene = t.EmptyScene();
        screen =
            test::PlaceTemplate(t, scene, "PlayerSelectScreen").GetComponent<PlayerSelectScreen>();
        // Not ASSERT, because that returns without a value and this function has to return a
        // reference.
        EXPECT_NE(screen, nullptr);
        // Set before the first frame, so that the panels already know which inputs to offer when
        // they first update.
        screen->offerLocalInputs = offerLocalInputs;
        t.Frame();
        return *screen;
    }
    // Panels are numbered from 1 and the array from 0; at() throws on a number outside 1 to 4.
    PlayerSelectPanel& Panel(int number) { return *screen->panelArray.at(number - 1); }
    std::string Shown(int number) { return Panel(number).text->GetText(); }
    void Next(int number) { Panel(number).nextButton->Press(); }
    void Previous(int number) { Panel(number).previousButton->Press(); }
    // Joysticks with device ids 101, 102, ... after those already connected.
    void ConnectJoysticks(int count) {
        for (int i = 0; i < count; ++i) {
            script->ConnectJoystick(101 + connected++);
        }
        // The panels learn of new joysticks only as a frame runs.
        t.Frame();
    }

    test::TestEngine t;
    ScriptedInput* script = nullptr;
    int connected = 0;
    PlayerSelectScreen* screen = nullptr;
};

TEST_F(PlayerSelectTest, FirstRunOffersTheHumanTheFirstOrbAndEasyComputersTheOthers) {
    Show(false);
    ASSERT_EQ(screen->panelArray.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(Panel(n).number, n) << "panels sorted by number";
    }
    EXPECT_EQ(Shown(1), "Human");
    EXPECT_EQ(Shown(2), "CPU\nEasy");
    EXPECT_EQ(Shown(4), "CPU\nEasy");
}

TEST_F(PlayerSelectTest, OnAPhoneCyclingSkipsAHumanHeldElsewhere) {
    Show(false);
    Panel(2).type = PT::CPUHard;
    // After CPU Hard the cycle comes round to Human, which panel 1 holds, so it moves on to CPU
    // Easy. Going back skips Human in the same way.
    Next(2);
    EXPECT_EQ(Panel(2).type, PT::CPUEasy) << "Human is held by panel 1";
    EXPECT_EQ(Shown(2), "CPU\nEasy");
    Previous(2);
    EXPECT_EQ(Panel(2).type, PT::CPUHard);

    Next(1);  // panel 1 leaves Human for CPU Easy...
    EXPECT_EQ(Panel(1).type, PT::CPUEasy);
    Next(2);  // ...so panel 2 can now take it
    EXPECT_EQ(Panel(2).type, PT::Click);
    EXPECT_EQ(Shown(2), "Human");
}

TEST_F(PlayerSelectTest, OnTheDesktopCyclingAlsoOffersTheKeyboardAndConnectedJoysticks) {
    Show(true);
    ConnectJoysticks(2);
    std::vector<PT> seen;
    // Six presses lead from CPU Easy through the five other free types and back to the start,
    // which also proves that the cycle closes.
    for (int i = 0; i < 6; ++i) {
        Next(2);
        seen.push_back(Panel(2).type);
    }
    const std::vector<PT> expected{PT::CPUNormal, PT::CPUHard,   PT::Keyboard,
                                   PT::Joystick1, PT::Joystick2, PT::CPUEasy};
    EXPECT_EQ(seen, expected) << "Human is held by panel 1, joysticks 3 and 4 are absent";

    Panel(3).type = PT::CPUHard;
    Next(3);
    EXPECT_EQ(Panel(3).type, PT::Keyboard);
    // Backwards from CPU Easy the three presses give Joystick2, Joystick1 and CPU Hard: the
    // keyboard is now taken by panel 3 and Human by panel 1.
    Previous(2);  // from CPU Easy backwards: Joystick2
    Previous(2);
    Previous(2);  // Keyboard is panel 3's now: straight to CPU Hard
    EXPECT_EQ(Panel(2).type, PT::CPUHard);
}

TEST_F(PlayerSelectTest, CyclingNeverGivesAnExclusiveInputToTwoPanels) {
    Show(true);
    ConnectJoysticks(4);
    // The fixed seed gives the same presses on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int press = 0; press < 400; ++press) {
        const int number = 1 + static_cast<int>(random() % 4);
        (random() % 2 == 0) ? Next(number) : Previous(number);
        for (int a = 1; a <= 4; ++a) {
            for (int b = a + 1; b <= 4; ++b) {
                // Computer types may be shared, so only exclusive ones are compared. Testing one
                // panel of the pair is enough, since equal types are equally exclusive.
                if (PlayerSelectPanel::IsTypeExclusive(Panel(a).type)) {
                    ASSERT_NE(Panel(a).type, Panel(b).type)
                        << "panels " << a << " and " << b << " after press " << press;
                }
            }
        }
    }
}

TEST_F(PlayerSelectTest, ConfirmStoresEveryChoiceAndTheNextRaceShowsThemAgain) {
    Show(false);
    Panel(1).type = PT::CPUHard;
    Panel(3).type = PT::CPUNormal;
    Next(2);  // CPU Easy -> CPU Normal
    screen->confirmButton->Press();
    // Panels 1 and 3 were set directly, panel 2 was moved by a press and panel 4 was never
    // touched. All four are stored, the last with its default, 7 for CPU Easy.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput1", -1), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput2", -1), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput3", -1), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput4", -1), 7);

    Show(false);
    EXPECT_EQ(Shown(1), "CPU\nHard");
    EXPECT_EQ(Shown(3), "CPU\nNormal");
}

TEST_F(PlayerSelectTest, QuittingAfterChangesLeavesTheStoreAsItWas) {
    PlayerSelectScreen::Save(2, PT::CPUHard);
    Show(false);
    Next(2);
    Next(1);
    screen->quitButton->Press();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput2", -1), 9);
    // Neither the new choice nor the default of panel 1 may be written; a key that was absent
    // stays absent.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerInput1"));
}

TEST_F(PlayerSelectTest, HumansComeFirstThenComputersEachInPanelOrder) {
    Show(false);
    Panel(1).type = PT::CPUHard;
    Panel(2).type = PT::Click;
    Panel(3).type = PT::CPUEasy;
    Panel(4).type = PT::CPUNormal;
    std::vector<int> order;
    for (const Ref<PlayerSelectPanel>& panel : screen->GetPanelWithCPULast()) {
        order.push_back(panel->number);
    }
    // Panel 2 is the only human and moves to the front; the computers keep the order 1, 3, 4
    // whatever their strength.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(PlayerSelectTest, StoredInputsShowTheirNamesAndAMissingJoystickIsMarkedOff) {
    PlayerSelectScreen::Save(2, PT::Joystick2);
    PlayerSelectScreen::Save(3, static_cast<PT>(12));
    PlayerSelectScreen::Save(4, PT::Keyboard);
    // Local inputs are not offered here, yet stored ones still show: the setting limits what
    // cycling can reach, not what a panel can hold.
    Show(false);
    ConnectJoysticks(1);
    // Joystick2 needs a second device, and only one is connected. The choice is kept and marked,
    // and the mark goes once the second one arrives.
    EXPECT_EQ(Shown(2), "Joystick2\n(off)");
    EXPECT_EQ(Shown(3), "CPU\nEasy") << "an unknown stored value reads as none stored";
    EXPECT_EQ(Panel(3).type, PT::CPUEasy);
    EXPECT_EQ(Shown(4), "Keyboard");
    ConnectJoysticks(1);  // a second one
    EXPECT_EQ(Shown(2), "Joystick2");
}

// Values beyond the types (an edited or damaged store) read as nothing stored, with one
// warning for all panels and all showings, so cycling starts from a known type and only
// known types are written back.
TEST_F(PlayerSelectTest, StoredValuesBeyondTheTypesReadAsNoneStoredAndAreNotWrittenBack) {
    PlayerPrefs::SetInt("PlayerInput1", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("PlayerInput2", std::numeric_limits<int>::min());
    // The nearest miss: 9 is CPU Hard, the last type, so 10 is the first value beyond.
    PlayerPrefs::SetInt("PlayerInput3", 10);
    // Stored as a float, 8 does not count as CPU Normal; the panel falls back to CPU Easy.
    PlayerPrefs::SetFloat("PlayerInput4", 8.0f);
    // Capturing starts before the first showing, so that warnings from both showings are counted
    // together.
    Log::Capture log;
    Show(false);
    EXPECT_EQ(Shown(1), "Human");
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(Shown(n), "CPU\nEasy") << n;
    }
    // The order matters: panel 2 can step back to Human only after panel 1 has left it. Nothing is
    // confirmed, so the second showing meets the same stored values.
    Next(1);      // Human -> CPU Easy
    Previous(2);  // CPU Easy -> Human, now free
    Show(false);  // a second showing reads them again
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("PlayerInput")) << log.Text();
    Next(1);
    Previous(2);
    screen->confirmButton->Press();
    // The two presses were repeated after the second showing, so panel 1 ends on CPU Easy (7) and
    // panel 2 on Human (1). The others are overwritten with their fallback, 7.
    const int expected[] = {7, 1, 7, 7};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput" + std::to_string(n), -1), expected[n - 1]) << n;
    }
}

TEST_F(PlayerSelectTest, AJoystickPanelGreysWhileOneOfItsButtonsIsHeld) {
    PlayerSelectScreen::Save(2, PT::Joystick1);
    Show(false);
    ConnectJoysticks(1);
    Image& background = *Panel(2).backgroundImage;
    // A copy taken before the press, as the reference to the image follows its changing colour.
    const glm::vec4 elementColor = background.Color();
    script->PressJoystickButton(101, 5);
    // The colour moves over several frames, so 10 are allowed to get near grey, with a wide
    // tolerance. After release, 30 must bring back all four channels almost exactly.
    t.Frames(10);
    EXPECT_NEAR(background.Color().r, 0.5f, 0.1f);
    EXPECT_NEAR(background.Color().g, 0.5f, 0.1f);
    script->ReleaseJoystickButton(101, 5);
    t.Frames(30);
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_NEAR(background.Color()[channel], elementColor[channel], 1e-4f)
            << "back to its colour";
    }
}

// One row of the track table. Rows that leave out the last value get the default track as the one
// loaded.
struct TrackRowCase {
    const char* what;
    int stored;                    // 0: nothing stored
    const char* commandLineTrack;  // nullptr: no --track
    const char* shown;
    const char* quickRaceTrack;     // as the main menu sets it before loading
    const char* loaded = "meadow";  // the race scene's track
};

TEST_F(PlayerSelectTest, TheTrackRowShowsTheStoredChoiceUnlessTheCommandLineNamesOne) {
    const TrackRowCase cases[] = {
        {"first run", 0, nullptr, "Meadow", "meadow"},
        {"nothing stored: the track loaded", 0, nullptr, "Snow", "meadow", "snow"},
        {"a stored track", 2, nullptr, "Canyon", "canyon"},
        {"the last track", 6, nullptr, "Sky Islands", "sky-islands"},
        {"stored random leaves the track to the draw", 7, nullptr, "Random", "meadow"},
        {"beyond the choices reads as none stored", 8, nullptr, "Meadow", "meadow"},
        {"--track wins over the stored track", 2, "night", "Night", "night"},
        {"--track wins over a stored random", 7, "desert", "Desert", "desert"},
    };
    for (const TrackRowCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // Stored numbers count the tracks from 1: 2 is Canyon and 6 is Sky Islands, the last. 7
        // stands for Random, and 8 is beyond the choices.
        if (c.stored != 0) {
            PlayerPrefs::SetInt(TrackSelectRow::TRACK_KEY, c.stored);
        }
        Tracks::quickRace = c.commandLineTrack != nullptr ? c.commandLineTrack : "meadow";
        Tracks::quickRaceFromCommandLine = c.commandLineTrack != nullptr;
        // Follows the order of a real start: the main menu applies the stored choice first, and
        // the race scene with its loaded track comes after. A stored Random leaves the quick-race
        // track as it was, so that row expects meadow.
        TrackSelectRow::ApplyStoredChoice();
        EXPECT_EQ(Tracks::quickRace, c.quickRaceTrack);
        Tracks::current = c.loaded;
        Show(false);
        ASSERT_TRUE(screen->trackRow);
        EXPECT_EQ(screen->trackRow->text->GetText(), c.shown);
    }
}

TEST_F(PlayerSelectTest, TheTrackArrowsCycleEveryTrackAndRandomRoundAtBothEnds) {
    Show(false);
    TrackSelectRow& row = *screen->trackRow;
    std::vector<std::string> forwards;
    // One press more than there are tracks: six tracks and Random make seven stops, so the last
    // press is back at Meadow.
    for (size_t i = 0; i <= Tracks::All().size(); ++i) {
        row.nextButton->Press();
        forwards.push_back(row.text->GetText());
    }
    EXPECT_EQ(forwards, (std::vector<std::string>{"Canyon", "Snow", "Night", "Desert",
                                                  "Sky Islands", "Random", "Meadow"}));
    row.previousButton->Press();
    EXPECT_TRUE(row.IsRandom()) << "back from the first track comes to Random";
    row.Save();
    // Random is stored as the number after the last track, 6 + 1.
    EXPECT_EQ(PlayerPrefs::GetInt(TrackSelectRow::TRACK_KEY), 7);
    // The draw is random, so it is repeated; a name that is no track would make the lookup return
    // null.
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_NE(Tracks::Find(row.ResolveTrack()), nullptr) << "Random draws a real track";
    }
}

}  // namespace
}  // namespace orbrace
