#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "studio_intro/Item.h"
#include "studio_intro/MainController.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

using Orvane::Intro::MainController;

class StudioLogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &t.LoadScene("Logo");
        logo = scene->Find("Logo")->GetComponent<MainController>();
    }
    std::string ActiveScene() const { return SceneManager::I().ActiveScene()->Name(); }
    float MaskAlpha() const {
        return scene->Find("Logo/Mask")->GetComponent<SpriteRenderer>()->Color().a;
    }
    glm::vec3 PositionOf(const char* path) const {
        return scene->Find(path)->GetTransform().Position();
    }
    // Frames until the scene changes.
    int FramesToSceneChange(int limit = 400) {
        for (int frame = 1; frame <= limit; ++frame) {
            t.Frame();
            if (ActiveScene() != "Logo") {
                return frame;
            }
        }
        return -1;
    }

    TestEngine t{TestData() / "studio_intro"};
    Scene* scene = nullptr;
    MainController* logo = nullptr;
};

TEST(StudioLogoItem, ZoomScalesOffsetAndSizeByDepth) {
    TestEngine t;
    Scene& scene = t.EmptyScene();
    GameObject& object = scene.CreateObject("Layer");
    object.GetTransform().SetPosition({3, 5, 7});
    object.GetTransform().SetLocalScale({1, 2, 1});
    auto& item = object.AddComponent<Orvane::Intro::Item>();
    item.distanceLevel = 2;
    item.Setup({1, 1});
    item.Refresh(8);
    // 8 to the power 1/2 for a layer of depth 2; z is left alone.
    const float k = std::sqrt(8.0f);
    const glm::vec3 p = object.GetTransform().Position();
    EXPECT_NEAR(p.x, 1 + 2 * k, 1e-4f);
    EXPECT_NEAR(p.y, 1 + 4 * k, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 7);
    EXPECT_NEAR(object.GetTransform().LocalScale().y, 2 * k, 1e-4f);
    // Zoom 1 brings back the placed position and size, since 1 to any power is 1. This holds only
    // if each refresh starts from the values at setup: scaling the current ones would leave x near
    // 6.66.
    item.Refresh(1);
    EXPECT_NEAR(object.GetTransform().Position().x, 3, 1e-5f);
    EXPECT_NEAR(object.GetTransform().LocalScale().y, 2, 1e-5f);
}

TEST_F(StudioLogoTest, ShortVersionRunsItsStepsThenLoadsTheNextScene) {
    t.Frame();
    EXPECT_FLOAT_EQ(MaskAlpha(), 1.0f) << "starts masked";
    // Depth 1 at eight times its offset (2, 3) from the pivot (1, 1).
    EXPECT_NEAR(PositionOf("Logo/Space/Near").x, 1 + 8 * 2, 1e-4f);
    EXPECT_NEAR(PositionOf("Logo/Space/Near").y, 1 + 8 * 3, 1e-4f);
    // 0.25 + 1.2 + 0.3 + 0.5 + 0.1 + 0.25 s at 60 frames a second is 156 frames, plus a frame
    // before each of the four tweens and the first one of the sequence.
    const int frames = FramesToSceneChange();
    EXPECT_NEAR(frames, 156 + 5, 3);
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(StudioLogoTest, StarCrossesThroughItsParentsOrigin) {
    // Past the fade-in (16 frames), the zoom (73) and the 0.3 s pause (18), the star flies
    // for 0.5 s from (4, 2) to (-4, -2).
    t.Frames(1 + 16 + 73 + 18 + 16);
    const glm::vec3 middle = PositionOf("Logo/Star");
    EXPECT_NEAR(middle.x, 0.0f, 0.5f);
    EXPECT_NEAR(middle.y, 0.0f, 0.25f);
    // The first check falls about halfway through the 30 frames of flight; 20 more carry the star
    // past its end, where it must stay.
    t.Frames(20);
    EXPECT_NEAR(PositionOf("Logo/Star").x, -4.0f, 1e-4f);
    EXPECT_NEAR(PositionOf("Logo/Star").y, -2.0f, 1e-4f);
}

TEST_F(StudioLogoTest, SkipDuringTheFadeInIsIgnored) {
    // Script frame 5 lies inside the 16-frame fade-in, and the 10 frames stepped next run past the
    // key press without leaving the fade.
    t.Script().At(5).TapKey(KeyCode::Space);
    t.Frames(10);
    EXPECT_FALSE(logo->Skipping());
    // A skip would end the scene in about 16 frames; more than 100 means the whole sequence
    // played.
    EXPECT_GT(FramesToSceneChange(), 100);
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(StudioLogoTest, SkipDuringTheZoomFadesOutQuicklyToTheSkipScene) {
    t.Frames(30);  // inside the zoom
    ASSERT_TRUE(logo->CanSkipNow());
    // The script's frame 0 is the next frame stepped, so it is installed only now, after the 30
    // frames.
    t.Script().At(0).TapKey(KeyCode::Space);
    t.Frame();
    EXPECT_TRUE(logo->Skipping());
    EXPECT_FALSE(logo->CanSkipNow()) << "at most one skip";
    const float nearBefore = PositionOf("Logo/Space/Near").x;
    t.Frames(8);
    // The layer lies right of the pivot, so its x falls as the zoom shrinks.
    EXPECT_LT(PositionOf("Logo/Space/Near").x, nearBefore) << "the zoom goes on under the fade";
    EXPECT_GT(MaskAlpha(), 0.2f);
    // The 0.25 s fade: a frame, then 15 frames.
    const int frames = FramesToSceneChange();
    // The 8 frames already stepped under the fade are added back to the count.
    EXPECT_NEAR(frames + 8, 16, 2);
    EXPECT_EQ(ActiveScene(), "Skipped");
}

TEST_F(StudioLogoTest, SkipWithoutItsOwnSceneGoesToTheNextScene) {
    // With the skip scene's name cleared, the same key press during the zoom must lead to the
    // scene that follows an unskipped logo.
    logo->skippableSceneName.clear();
    t.Frames(30);
    t.Script().At(0).TapKey(KeyCode::Space);
    ASSERT_GT(FramesToSceneChange(), 0);
    EXPECT_EQ(ActiveScene(), "Next");
}

}  // namespace
}  // namespace orbrace::test
