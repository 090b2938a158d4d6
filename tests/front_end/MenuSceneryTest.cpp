// What the main menu shows behind and inside its panels: the option orbs drawn where their
// places are, the score rows one under the other, and the orbs of the endless track rolling on.
#include <gtest/gtest.h>

#include "front_end/MainMenuManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routines.h"
#include "platform/ui/RectTransform.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

class MenuSceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        scene = &t.LoadScene("MainMenu");
        menu = MainMenuManager::I();
        ASSERT_NE(menu, nullptr);
        // The menu opens on its title first.
        ASSERT_TRUE(
            t.FramesUntil([&] { return menu->CurrentPanelType() == MenuPanelType::Title; }, 10));
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }
    void Show(MenuPanelType type) {
        StartRoutine(*menu, menu->EnablePanel(type));
        ASSERT_TRUE(t.FramesUntil(
            [&] { return menu->CurrentPanelType() == type && !menu->FadeActive(); }, 300));
    }

    TestEngine t;
    Scene* scene = nullptr;
    MainMenuManager* menu = nullptr;
};

TEST_F(MenuSceneryTest, OptionOrbsStayOnTheirPlacesWhileTheCameraSwaysAndZooms) {
    Show(MenuPanelType::Menu);
    const char* options[] = {"Marathon", "Quick race", "How to play", "High scores"};
    // Over several seconds the camera turns and moves; the orbs must go with it.
    for (int second = 0; second < 4; ++second) {
        t.Frames(60);
        const Camera& camera = *Camera::Main();
        for (const char* name : options) {
            SCOPED_TRACE(name);
            const std::string slotPath = std::string("Canvas/Menu Panel/") + name + "/Orb Slot";
            const auto* slot = scene->Find(slotPath)->GetComponent<RectTransform>();
            const Transform& model = scene->Find(slotPath + "/Model")->GetTransform();
            const glm::vec3 centre = camera.WorldToScreenPoint(model.Position());
            EXPECT_NEAR(centre.x, slot->ScreenCenter().x, 1.0f);
            EXPECT_NEAR(centre.y, slot->ScreenCenter().y, 1.0f);
            // The unit sphere's top and bottom, seen through the camera, span 90 % of the
            // slot's height (the scene's fill).
            const glm::vec3 up = camera.GetTransform().Up() * (model.LossyScale().y * 0.5f);
            const float top = camera.WorldToScreenPoint(model.Position() + up).y;
            const float bottom = camera.WorldToScreenPoint(model.Position() - up).y;
            EXPECT_NEAR(bottom - top, 0.9f * slot->GetScreenRect().Size().y, 2.0f);
        }
    }
}

TEST_F(MenuSceneryTest, TheTenScoreRowsStandOneUnderTheOther) {
    Show(MenuPanelType::LocalHighScores);
    GameObject& rows = *scene->Find("Canvas/High Scores Panel/Rows");
    ASSERT_EQ(rows.Children().size(), 10u);
    float previous = -1.0f;
    for (const auto& row : rows.Children()) {
        const float y = row->GetComponent<RectTransform>()->ScreenCenter().y;
        if (previous >= 0.0f) {
            // 64 canvas units at 720 pixels for 1080 units.
            EXPECT_NEAR(y - previous, 64.0f * 720.0f / 1080.0f, 0.5f) << row->Name();
        }
        previous = y;
    }
}

TEST_F(MenuSceneryTest, TheOrbsOfTheEndlessTrackRollOnForAMinute) {
    t.Frames(60 * 60);
    std::vector<Orb*> orbs = SceneManager::I().FindObjectsOfType<Orb>();
    ASSERT_EQ(orbs.size(), 4u);
    for (Orb* orb : orbs) {
        SCOPED_TRACE(EnumName(orb->element));
        EXPECT_TRUE(orb->menuMode);
        const glm::vec3 p = orb->GetTransform().Position();
        // At 8 units a second, a minute takes them far past the 96 units of track laid out.
        EXPECT_GT(p.z, 200.0f) << "the orb stopped or fell behind";
        EXPECT_GT(p.y, -1.0f) << "the orb is off the track";
        EXPECT_GT(orb->GetComponent<Rigidbody>()->Velocity().z, 2.0f);
        EXPECT_LE(glm::length(orb->GetComponent<Rigidbody>()->Velocity()),
                  Orb::MAX_MENU_VELOCITY + 0.5f);
    }
}

}  // namespace
}  // namespace orbrace::test
