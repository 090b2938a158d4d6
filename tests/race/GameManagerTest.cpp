// The race manager's state flow on a small race scene without interface or camera (the test
// plays the camera's part): racers' set-up, dealing, pause, the end of the race and the
// choice of the next scene.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/ProcessWideValues.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/PointerEventData.h"
#include "race/GameManager.h"
#include "race/Stage.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"
#include "track/AI.h"
#include "track/Orb.h"

namespace orbrace {
namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        ProcessWideValues::Reset();
        Time::SetTimeScale(1.0f);
    }

    // Loads the race scene and runs its first frame.
    GameManager& Load(std::unique_ptr<ModeData> mode) {
        // The mode is set before the scene loads, so that it is already in place during the
        // manager's first frame. The assignment also destroys the previous mode, which ends the
        // life of references to it.
        GameManager::modeData = std::move(mode);
        scene = &t.LoadScene("Game");
        t.Frame();
        manager = GameManager::I();
        // This is EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a value
        // and so do not compile in a function that returns a reference.
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    MarathonData& Marathon(int level, Element element = Element::None) {
        auto marathon = std::make_unique<MarathonData>();
        marathon->level = level;
        marathon->element = element;
        // Taken before the move: ownership passes to GameManager::modeData, but the object stays
        // at its address, so the reference is valid for as long as that mode is kept.
        MarathonData& ref = *marathon;
        Load(std::move(marathon));
        return ref;
    }
    std::vector<Orb*> SceneOrbs() { return t.engine.Scenes().FindObjectsOfType<Orb>(); }
    // Returns the first orb with the element. If there is none, the failure is recorded and some
    // other orb is returned so that the test can run on; this needs at least one orb in the scene.
    Orb& OrbOf(Element element) {
        for (Orb* orb : SceneOrbs()) {
            if (orb->element == element) {
                return *orb;
            }
        }
        ADD_FAILURE() << "no orb of " << EnumName(element);
        return *SceneOrbs().front();
    }
    // What every computer player holds right now.
    std::vector<size_t> Decks() const {
        // Sizes come in the order of nonNullOrbArray with the human left out, giving three entries
        // in a marathon of four orbs. Two results can be compared index by index as long as the
        // racers stay the same.
        std::vector<size_t> decks;
        for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
            if (orb->IsCPU()) {
                decks.push_back(orb->ai->cardTypeDeck.size());
            }
        }
        return decks;
    }

    test::TestEngine t{test::TestData() / "race"};
    Scene* scene = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, FirstMarathonRaceWaitsForTheOrbPressThenNumbersTheRacers) {
    MarathonData& marathon = Marathon(5);
    EXPECT_EQ(manager->state, GameState::OnInitialAnimation);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_EQ(SceneOrbs().size(), 4u) << "one orb per spawn point";
    EXPECT_EQ(OrbOf(Element::Earth).GetTransform().Position(), glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(manager->CurrentTime(), 0.0f);

    // Pressed during the opening animation: nothing.
    Orb& earth = OrbOf(Element::Earth);
    earth.OnPointerDown(PointerEventData{});
    EXPECT_EQ(manager->state, GameState::OnInitialAnimation);

    manager->OnCameraInitialAnimationEnd();
    EXPECT_EQ(manager->state, GameState::SelectPlayer);
    // With no element chosen beforehand, the end of the camera animation alone must not start the
    // race, however many frames go by.
    t.Frames(30);
    EXPECT_EQ(manager->state, GameState::SelectPlayer) << "waits for the human's choice";
    EXPECT_EQ(Time::timeScale(), 0.0f);

    earth.OnPointerDown(PointerEventData{});
    EXPECT_EQ(manager->state, GameState::Ocurring);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(marathon.element, Element::Earth);
    // The array is indexed by racer number, and numbers start at 1: four racers need five slots,
    // with slot 0 left empty.
    ASSERT_EQ(manager->orbArray.size(), 5u);
    EXPECT_FALSE(manager->orbArray[0]);
    EXPECT_EQ(manager->orbArray[1].Get(), &earth);
    EXPECT_FALSE(earth.IsCPU());
    // The others in scene order, all at the marathon's level.
    const Element others[] = {Element::Fire, Element::Water, Element::Air};
    // The human took number 1, so the computers get 2 to 4, and n - 2 maps them onto the list
    // above: number 2 is Fire, number 4 is Air.
    for (int n = 2; n <= 4; ++n) {
        const Orb& orb = *manager->orbArray[static_cast<size_t>(n)];
        EXPECT_EQ(orb.element, others[n - 2]);
        EXPECT_EQ(orb.number, n);
        ASSERT_TRUE(orb.IsCPU());
        EXPECT_EQ(orb.ai->level, 5);
    }
    EXPECT_EQ(manager->nonNullOrbArray.size(), 4u);
    EXPECT_FALSE(manager->IsMultiplayer());
    EXPECT_EQ(manager->GetOrb(Element::Air), &OrbOf(Element::Air));

    // A second press changes nothing.
    OrbOf(Element::Fire).OnPointerDown(PointerEventData{});
    EXPECT_EQ(marathon.element, Element::Earth);
}

TEST_F(GameManagerTest, LaterMarathonRacesStartAtOnceWithTheChosenOrb) {
    Marathon(3, Element::Water);
    // The element is already set in the mode, so this call goes straight to the running race
    // without a press.
    manager->OnCameraInitialAnimationEnd();
    EXPECT_EQ(manager->state, GameState::Ocurring);
    EXPECT_EQ(manager->orbArray[1]->element, Element::Water);
    EXPECT_FALSE(manager->orbArray[1]->IsCPU());
}

TEST_F(GameManagerTest, QuickRacePressesAreIgnored) {
    Load(std::make_unique<QuickRaceData>());
    manager->OnCameraInitialAnimationEnd();
    OrbOf(Element::Fire).OnPointerDown(PointerEventData{});
    EXPECT_EQ(manager->state, GameState::SelectPlayer);
}

TEST_F(GameManagerTest, WithoutAModeNothingStarts) {
    Load(nullptr);
    manager->OnCameraInitialAnimationEnd();
    OrbOf(Element::Fire).OnPointerDown(PointerEventData{});
    t.Frames(30);
    EXPECT_EQ(manager->state, GameState::SelectPlayer);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(GameManagerTest, EveryRacerGetsACardAtTheStartAndEveryFiveSecondsButNotWhilePaused) {
    Marathon(1, Element::Fire);
    manager->OnCameraInitialAnimationEnd();
    // Deal times are measured from this reading, which keeps the expected 5, 10 and 15 independent
    // of what the clock shows at the start.
    const float start = manager->CurrentTime();
    EXPECT_EQ(Decks(), (std::vector<size_t>{1, 1, 1})) << "dealt inside the start";

    // A deal adds one card to every deck at once; a computer play takes one from one deck.
    std::vector<float> deals;
    std::vector<size_t> before = Decks();
    // Compares each deck with its size one frame earlier and records a deal when all of them grew
    // in the same frame. Updating `before` every frame keeps a play in one frame from hiding a
    // deal in a later one.
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            t.Frame();
            const std::vector<size_t> now = Decks();
            int grew = 0;
            for (size_t k = 0; k < now.size(); ++k) {
                grew += now[k] > before[k] ? 1 : 0;
            }
            if (grew == static_cast<int>(now.size())) {
                deals.push_back(manager->CurrentTime() - start);
            }
            before = now;
        }
    };
    watch(60 * 7);  // to 7 s of race time
    manager->TogglePause();
    EXPECT_TRUE(manager->Paused());
    const float pausedAt = manager->CurrentTime();
    // Ten paused seconds would hold two deals if dealing ran on real time. The interval must also
    // go on where it stopped: paused at 7 s, the next deal is due at 10 s, whereas a restarted
    // interval would give 12 s.
    watch(60 * 10);
    EXPECT_EQ(manager->CurrentTime(), pausedAt) << "the clock stands still";
    manager->TogglePause();
    EXPECT_FALSE(manager->Paused());
    watch(60 * 9);  // to 16 s of race time

    ASSERT_EQ(deals.size(), 3u);
    EXPECT_NEAR(deals[0], 5.0f, 0.02f);
    EXPECT_NEAR(deals[1], 10.0f, 0.02f);
    EXPECT_NEAR(deals[2], 15.0f, 0.02f);
}

TEST_F(GameManagerTest, PauseWorksOnlyWhileTheRaceRuns) {
    Marathon(1, Element::Fire);
    manager->TogglePause();
    EXPECT_EQ(Time::timeScale(), 0.0f) << "opening animation: still frozen, not toggled";
    EXPECT_FALSE(manager->Paused());
    manager->OnCameraInitialAnimationEnd();
    manager->TogglePause();
    // Two toggles cancel out, so the time scale is back at 1 and the race runs before the key is
    // tried.
    manager->TogglePause();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    t.Script().At(0).TapKey(KeyCode::P);
    t.Frames(2);
    EXPECT_TRUE(manager->Paused()) << "the P key";
}

TEST_F(GameManagerTest, TheFirstOrbInTheGoalWinsAndTheDealingStops) {
    Marathon(2, Element::Fire);
    manager->OnCameraInitialAnimationEnd();
    t.Frames(60 * 3);
    Orb& water = OrbOf(Element::Water);
    Orb& air = OrbOf(Element::Air);
    const float raceTime = manager->CurrentTime();
    manager->stage->OnReachGoal(water);
    // The first arrival has already ended the race, so this one must change neither the state nor
    // the stopped clock.
    manager->stage->OnReachGoal(air);
    EXPECT_EQ(manager->state, GameState::End);
    EXPECT_TRUE(water.reachGoal);
    EXPECT_TRUE(air.reachGoal) << "a later orb only gets its flag";
    EXPECT_FLOAT_EQ(manager->CurrentTime(), raceTime);

    // Computers may still play cards after the end, so a deck may shrink but not grow past this
    // baseline. The 300 frames below cover a whole five-second interval, so a deal that was still
    // scheduled would fall inside them.
    const std::vector<size_t> decks = Decks();
    int played = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        t.Frame();
        const std::vector<size_t> now = Decks();
        for (size_t k = 0; k < now.size(); ++k) {
            ASSERT_LE(now[k], decks[k]) << "no card after the end";
            played += now[k] < decks[k] ? 1 : 0;
        }
    }
    (void)played;
    EXPECT_FLOAT_EQ(manager->CurrentTime(), raceTime) << "the winning time stays";
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the others roll on";
}

struct NextSceneCase {
    const char* name;
    bool humanWins;
    int expectedLevel;  // of the current mode after the race
    bool raceSceneAgain;
    int startLevel = 4;
};

class GameManagerNextScene : public GameManagerTest,
                             public ::testing::WithParamInterface<NextSceneCase> {};

TEST_P(GameManagerNextScene, TheMarathonGoesOnOrIsStored) {
    const NextSceneCase c = GetParam();
    MarathonData& marathon = Marathon(c.startLevel, Element::Air);
    manager->OnCameraInitialAnimationEnd();
    const int sceneId = scene->Id();
    Orb& winner = c.humanWins ? OrbOf(Element::Air) : OrbOf(Element::Earth);
    manager->stage->OnReachGoal(winner);

    // The end sequence: 1.2 + 2.5 s, then at most 4 s waiting for the others, then 0.5 s.
    bool replaced = false;
    for (int i = 0; i < 60 * 9 && !replaced && !t.engine.QuitRequested(); ++i) {
        t.Frame();
        replaced = t.engine.Scenes().ActiveScene()->Id() != sceneId;
    }
    EXPECT_EQ(marathon.level, c.expectedLevel);
    EXPECT_EQ(GameManager::modeData.get(), &marathon) << "the same record goes on";
    if (c.raceSceneAgain) {
        EXPECT_TRUE(replaced) << "the race scene is loaded again";
        EXPECT_FALSE(t.engine.QuitRequested());
        EXPECT_FALSE(ScoreListMarathonDrawer::lastScore.has_value());
        return;
    }
    // The main menu is not in this asset folder: its load fails and the game ends cleanly.
    EXPECT_TRUE(t.engine.QuitRequested());
    ASSERT_TRUE(ScoreListMarathonDrawer::lastScore.has_value());
    EXPECT_EQ(*ScoreListMarathonDrawer::lastScore, 4);
    EXPECT_EQ(ScoreListMarathonDrawer::lastElement, Element::Air);
    ScoreListMarathon stored;
    stored.Load();
    ASSERT_FALSE(stored.values().empty());
    EXPECT_EQ(stored.values().front(), 4);
    EXPECT_EQ(stored.orbElements().front(), Element::Air);
}

INSTANTIATE_TEST_SUITE_P(Winners, GameManagerNextScene,
                         // The next level races on the next track: from level 6 the run
                         // comes round to the first one (this folder's race scene); the top
                         // level's track is the third (the same fixture again, TrackSnow).
                         ::testing::Values(NextSceneCase{"HumanWins", true, 7, true, 6},
                                           // The top level, the highest a score can hold.
                                           NextSceneCase{"HumanWinsAtTheTop", true, 9999, true,
                                                         9999},
                                           NextSceneCase{"ComputerWins", false, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, TheEndSequenceWaitsNoLongerThanForEveryOrb) {
    Load(std::make_unique<QuickRaceData>());
    // Without a player selection a quick race cannot be set up: race a marathon instead, but
    // let all four orbs arrive together.
    GameManager::modeData = std::make_unique<MarathonData>();
    GameManager::modeData->AsMarathon()->element = Element::Fire;
    // Level 7 races on the first track again, this folder's race scene.
    GameManager::modeData->AsMarathon()->level = 6;
    manager->OnCameraInitialAnimationEnd();
    const int sceneId = scene->Id();
    for (Orb* orb : SceneOrbs()) {
        manager->stage->OnReachGoal(*orb);
    }
    // 1.2 + 2.5 + 0 + 0.5 s of real time: 252 frames, and the scene switch at the end of one.
    int frames = 0;
    while (t.engine.Scenes().ActiveScene()->Id() == sceneId && frames < 60 * 10) {
        t.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 252, 3);
}

TEST_F(GameManagerTest, CancellingAMarathonStoresItsLevel) {
    Marathon(7, Element::Fire);
    manager->OnCameraInitialAnimationEnd();
    manager->TogglePause();
    manager->CancelGame();
    t.Frames(3);
    EXPECT_TRUE(t.engine.QuitRequested()) << "no main menu here";
    ASSERT_TRUE(ScoreListMarathonDrawer::lastScore.has_value());
    EXPECT_EQ(*ScoreListMarathonDrawer::lastScore, 7);
}

TEST(GameManagerLevels, ComputerTypesMapToTheirSkillAndOthersToNone) {
    struct Case {
        PlayerType type;
        int level;
    };
    // The three computer types give levels 1, 3 and 6; a human's input type and an empty slot both
    // give 0, so 0 means that there is no computer level.
    for (const Case c :
         {Case{PlayerType::CPUEasy, 1}, Case{PlayerType::CPUNormal, 3},
          Case{PlayerType::CPUHard, 6}, Case{PlayerType::Keyboard, 0}, Case{PlayerType::None, 0}}) {
        EXPECT_EQ(GameManager::GetCPULevelPerType(c.type), c.level) << EnumName(c.type);
    }
}

}  // namespace
}  // namespace orbrace
