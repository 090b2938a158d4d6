// The sandbox scene played headless as a person would: pointing, clicking, waiting.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/video/VideoPlayer.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// Counts the presses that reach its object from the pointer.
struct PressCounter : Component {
    int presses = 0;
    // Only the pointer going down counts, so one full click adds one.
    void OnPointerDown(const PointerEventData&) override { ++presses; }
};

class SandboxScenario : public ::testing::Test {
protected:
    void SetUp() override { scene = &t.LoadScene("Sandbox"); }
    GameObject& Object(const char* path) {
        GameObject* found = scene->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // Projects the object's position at the moment of the call; the point does not follow an
    // object that moves afterwards.
    glm::vec2 OnScreen(const char* path) {
        const glm::vec3 p =
            Camera::Main()->WorldToScreenPoint(Object(path).GetTransform().Position());
        return {p.x, p.y};
    }

    // The engine is a member, so each test starts with its own engine and a newly loaded scene.
    TestEngine t;
    Scene* scene = nullptr;
};

TEST_F(SandboxScenario, PlayButtonLightsUpUnderThePointerAndTakesThePress) {
    auto& button = *Object("Canvas/Panel/Play").GetComponent<Button>();
    // A press that went through the interface to this orb would be counted here.
    auto& orb = Object("Orbs/Fire").AddComponent<PressCounter>();
    const glm::vec2 play = EventSystem::ScreenPointOf(Object("Canvas/Panel/Play"));
    int clicks = 0;
    // The listener refers to a local, so no click may be delivered once the test body has ended.
    button.AddListener([&] { ++clicks; });

    // The move falls within the first three frames and the click after them, so the highlight is
    // read before the press changes the button.
    t.Script().At(1).MovePointer(play).At(4).Click(play);
    t.Frames(3);
    EXPECT_EQ(button.CurrentState(), Button::SelectionState::Highlighted);
    t.Frames(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(orb.presses, 0) << "the interface took the press";
}

TEST_F(SandboxScenario, PressingAnOrbReachesItThroughTheCamera) {
    // This must come before the aim is taken below, or the orb could fall away from the clicked
    // point.
    t.Frames(30);  // the orbs settle on the ground
    auto& fire = Object("Orbs/Fire").AddComponent<PressCounter>();
    auto& water = Object("Orbs/Water").AddComponent<PressCounter>();
    t.Script().At(0).Click(OnScreen("Orbs/Water"));
    t.Frames(3);
    EXPECT_EQ(water.presses, 1);
    // The second counter shows that the press went to the orb under the pointer and not to both.
    EXPECT_EQ(fire.presses, 0);
}

TEST_F(SandboxScenario, OrbsRestOnTheGroundWhileTheTitleGrowsAndMediaPlay) {
    auto* title = Object("Canvas/Panel/Title").GetComponent<RichTextLabel>();
    // Two frames are 1/30 s, about 2% of the 1.5 s growth, so the value is still near its start.
    t.Frames(2);
    EXPECT_LT(title->Material()->GetFloat("_FaceDilate"), -0.8f) << "letters start from nothing";
    // With the two frames above this makes 120, or 2 s, which leaves half a second after the
    // growth ends.
    t.Frames(118);
    EXPECT_NEAR(title->Material()->GetFloat("_FaceDilate"), 0.0f, 1e-4) << "grown after 1.5 s";
    EXPECT_FLOAT_EQ(title->SharedMaterial()->GetFloat("_FaceDilate"), 0.0f)
        << "the shared title material is untouched";

    // A sphere of radius 0.5 scaled by 1.6 rests with its centre 0.8 above the ground.
    EXPECT_NEAR(Object("Orbs/Air").GetTransform().Position().y, 0.8f, 0.03f);
    EXPECT_TRUE(Object("Music").GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(Object("Canvas/Video Screen").GetComponent<VideoPlayer>()->IsPlaying());
}

}  // namespace
}  // namespace orbrace::test
