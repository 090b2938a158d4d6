/*
 * Drives the pause menu on the race canvas together with a race manager that is put into the
 * running state by hand. Pauses come from the button, the P key or the manager itself, and the
 * menu is expected to follow the pause state a frame later. Its fades must run on real time,
 * because a pause sets the time scale to 0. Tear-down restores the scale, which is global.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "race/GameManager.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/RaceUiTemplates.h"
#include "util/Fader.h"

namespace orbrace {
namespace {

// The race canvas over a race manager whose race is running.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = t.EmptyScene();
        canvas = test::PlaceTemplate(t, scene, "RaceCanvas").GetComponent<CanvasController>();
        ASSERT_NE(canvas, nullptr);
        manager = &scene.CreateObject("Game Manager").AddComponent<GameManager>();
        menu = scene.FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        group = menu->GetComponent<CanvasGroup>();
        // The scene opens black; the race runs once it has faded in.
        ASSERT_TRUE(t.FramesUntil([&] { return !canvas->fader->ImageActive(); }, 120));
        manager->state = GameState::Ocurring;
        Time::SetTimeScale(1.0f);
        t.Frame();
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // The path is relative to the menu and must name an object with a button, since each step is
    // used unchecked.
    Button& MenuButton(const char* path) {
        return *menu->GetTransform().Find(path)->GetGameObject().GetComponent<Button>();
    }

    test::TestEngine t;
    CanvasController* canvas = nullptr;
    GameManager* manager = nullptr;
    PauseMenu* menu = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(PauseMenuTest, StartsInvisibleAndLetsThePointerThrough) {
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(PauseMenuTest, ThePauseButtonShowsItWhileFrozenAndCloseResumesAndHidesIt) {
    // The pause button is hidden until the race starts, so it has to be revealed before it can be
    // pressed.
    canvas->OnGameStart();
    t.Frame();
    ASSERT_TRUE(canvas->pauseButtonParent->ActiveInHierarchy());
    canvas->pauseButtonParent->GetComponentInChildren<Button>()->Press();
    // The press freezes time at once, while the menu notices on the next frame. That is why a
    // frame runs before it is asked whether it is shown.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    t.Frame();
    EXPECT_TRUE(menu->IsShown()) << "shown in the frame of the pause";
    EXPECT_TRUE(group->BlocksRaycasts());
    t.Frames(16);
    EXPECT_EQ(group->Alpha(), 1.0f) << "0.25 s of real time although the game is frozen";

    MenuButton("Panel/Resume").Press();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    t.Frame();
    EXPECT_FALSE(menu->IsShown());
    // Being shown ends at once, but the opacity needs its 0.25 s: 1 + 16 frames are about 0.28 s.
    t.Frames(16);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf()) << "it must keep watching the pause state";
}

TEST_F(PauseMenuTest, PausingAndResumingWithinAFadeEndsHidden) {
    manager->TogglePause();
    // 5 frames are about 0.08 s, a third of the fade, so the second toggle meets a show still in
    // progress and has to win over it.
    t.Frames(5);
    manager->TogglePause();
    t.Frames(30);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(group->Alpha(), 0.0f);
    // A third toggle shows that the interrupted fade left nothing behind that blocks the next one.
    manager->TogglePause();
    t.Frames(30);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(PauseMenuTest, ThePKeyPausesToo) {
    t.Script().TapKey(KeyCode::P);
    // Two frames leave time for the key to reach the manager and for the menu to follow.
    t.Frames(2);
    EXPECT_TRUE(manager->Paused());
    EXPECT_TRUE(menu->IsShown());
}

TEST_F(PauseMenuTest, ExitFadesOutWhileTheGameIsStillFrozen) {
    manager->TogglePause();
    t.Frames(20);
    MenuButton("Panel/Exit").Press();
    // Exit must leave the time scale at 0, or the race would go on behind the fading screen.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    t.Frames(10);
    EXPECT_TRUE(canvas->fader->InProgress());
    EXPECT_TRUE(menu->IsShown()) << "the menu stays while the screen fades out";
}

}  // namespace
}  // namespace orbrace
