#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTestScene.h"

namespace orbrace::test {
namespace {

using Entries = std::vector<std::string>;

// The journal entries of one object, in order.
Entries EntriesOf(const std::string& name) {
    Entries result;
    for (const auto& e : Journal()) {
        if (e.rfind(name + ":", 0) == 0) {
            result.push_back(e.substr(name.size() + 1));
        }
    }
    return result;
}

// Makes the object "Made" (with a Probe) once, from whichever callback the test arms.
class Spawner final : public Component {
public:
    enum class From { FixedUpdate, Update, LateUpdate, Trigger, PointerDown };
    From from = From::Update;
    bool armed = false;

    void FixedUpdate() override { SpawnIf(From::FixedUpdate); }
    void Update() override { SpawnIf(From::Update); }
    void LateUpdate() override { SpawnIf(From::LateUpdate); }
    void OnTriggerEnter(Collider&) override { SpawnIf(From::Trigger); }
    void OnPointerDown(const PointerEventData&) override { SpawnIf(From::PointerDown); }

    void Spawn() {
        armed = false;
        GetGameObject().GetScene().CreateObject("Made").AddComponent<Probe>();
    }

private:
    void SpawnIf(From where) {
        if (armed && from == where) {
            Spawn();
        }
    }
};

Routine SpawnNextFrame(Spawner& spawner) {
    co_await Wait::NextFrame();
    spawner.Spawn();
}

struct Birthplace {
    const char* name;
    // Makes the next frames create "Made" from one kind of callback.
    std::function<void(UiTestScene&, Spawner&)> arm;
};

class FrameOrderTest : public ::testing::TestWithParam<Birthplace> {
protected:
    void SetUp() override { Journal().clear(); }
};

// Whatever made it, a component created during a frame wakes at once and starts in the next
// frame, right before its first Update.
TEST_P(FrameOrderTest, AComponentMadeDuringAFrameStartsInTheNextFrame) {
    UiTestScene ui;
    Image& target = ui.AddImage("Target", ui.CanvasObject(), {400, 400});
    Spawner& spawner = target.GetGameObject().AddComponent<Spawner>();
    ui.Frame();  // the spawner's own Start
    GetParam().arm(ui, spawner);
    Scene& scene = ui.scene;
    bool made = false;
    for (int i = 0; i < 5 && !made; ++i) {
        ui.Frame();
        made = scene.Find("Made") != nullptr;
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(EntriesOf("Made"), (Entries{"Awake", "OnEnable"}));
    ui.Frame();
    EXPECT_EQ(EntriesOf("Made"), (Entries{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

void ArmFor(Spawner& spawner, Spawner::From from) {
    spawner.from = from;
    spawner.armed = true;
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, FrameOrderTest,
    ::testing::Values(
        Birthplace{"FixedUpdate",
                   [](UiTestScene&, Spawner& s) { ArmFor(s, Spawner::From::FixedUpdate); }},
        Birthplace{"Update", [](UiTestScene&, Spawner& s) { ArmFor(s, Spawner::From::Update); }},
        Birthplace{"LateUpdate",
                   [](UiTestScene&, Spawner& s) { ArmFor(s, Spawner::From::LateUpdate); }},
        Birthplace{"Routine", [](UiTestScene&, Spawner& s) { StartRoutine(s, SpawnNextFrame(s)); }},
        Birthplace{"TweenCompletion",
                   [](UiTestScene&, Spawner& s) {
                       Spawner* spawner = &s;
                       Tweens::Value(0.0f, 1.0f, 0.01f, [](float) {}).OnComplete([spawner] {
                           spawner->Spawn();
                       });
                   }},
        Birthplace{"Trigger",
                   [](UiTestScene& ui, Spawner& s) {
                       // A falling ball inside a trigger volume around the spawner.
                       s.GetGameObject().AddComponent<BoxCollider>().SetTrigger(true);
                       GameObject& ball = ui.scene.CreateObject("Ball");
                       ball.GetTransform().SetPosition(s.GetTransform().Position());
                       ball.AddComponent<Rigidbody>();
                       ball.AddComponent<SphereCollider>().SetRadius(0.1f);
                       ArmFor(s, Spawner::From::Trigger);
                   }},
        Birthplace{"PointerDown",
                   [](UiTestScene& ui, Spawner& s) {
                       ui.MoveTo(s.GetGameObject());
                       ui.Press();
                       ArmFor(s, Spawner::From::PointerDown);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Records its Start and the presses it gets in the shared journal.
class PressedProbe final : public Component {
public:
    void Start() override { Journal().push_back(GetGameObject().Name() + ":Start"); }
    void OnPointerDown(const PointerEventData&) override {
        Journal().push_back(GetGameObject().Name() + ":OnPointerDown");
    }
};

// Objects made between frames (a scene just loaded, say) start in the next frame before
// anything else reaches them, a press included.
TEST(FrameOrder, ObjectsMadeBetweenFramesStartBeforeThatFramesPointerEvents) {
    Journal().clear();
    UiTestScene ui;
    ui.Frame();
    Image& button = ui.AddImage("Button", ui.CanvasObject(), {400, 400});
    button.GetGameObject().AddComponent<PressedProbe>();
    ui.MoveTo(button.GetGameObject());
    ui.Press();
    ui.Frame();
    EXPECT_EQ(EntriesOf("Button"), (Entries{"Start", "OnPointerDown"}));
}

}  // namespace
}  // namespace orbrace::test
