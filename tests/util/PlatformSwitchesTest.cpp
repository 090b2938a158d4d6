/*
 * Checks components that disable, destroy or keep a game object: a switch by platform,
 * self-destruction in release builds and persistence across scenes. The switch tests build an
 * object with AddSwitch, then run frames or call Execute, and look at two things: whether the
 * object still exists and is active, and how many updates its probe has counted. References of
 * type Ref turn false once their object is destroyed, which is how removal is observed. The
 * persistence test does without the fixture and starts its own engine on scene files it writes to
 * a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "support/TestEngine.h"
#include "util/PersistAcrossScenes.h"
#include "util/PlatformDependentComponent.h"
#include "util/SelfDestructOnReleaseBuild.h"

namespace orbrace {
namespace {

using test::TestEngine;
using Call = PlatformDependentComponent::Call;
using Action = PlatformDependentComponent::Action;

// Counts the frames in which its object still ran.
class UpdateProbe final : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class PlatformSwitchesTest : public ::testing::Test {
protected:
    // An object with a probe and a switch, configured before it is first active, then
    // activated (which is when the switch is created).
    PlatformDependentComponent& AddSwitch(Call call, Action action, bool linuxTicked) {
        GameObject& object = scene.CreateObject("Switched");
        // On an active object the switch would be created, and WhenCreated applied, before call
        // and action are set below.
        object.SetActive(false);
        // Added before the switch so that it updates first. The single update expected for
        // EveryFrame depends on this order.
        probe = &object.AddComponent<UpdateProbe>();
        auto& platformSwitch = object.AddComponent<PlatformDependentComponent>();
        platformSwitch.call = call;
        platformSwitch.unavailableAction = action;
        platformSwitch.Android = true;  // ticked for another platform only
        // The tests count as running on Linux, so this flag decides whether the rule spares the
        // object.
        platformSwitch.Linux = linuxTicked;
        target = &object;
        object.SetActive(true);
        return platformSwitch;
    }

    // Must stay above scene, whose initialiser calls it: members are initialised in the order of
    // their declaration.
    TestEngine t;
    Scene& scene = t.EmptyScene();
    // A plain pointer that is valid only while the object exists, so the tests check target before
    // reading it.
    UpdateProbe* probe = nullptr;
    Ref<GameObject> target;
};

TEST_F(PlatformSwitchesTest, EachCallMomentAppliesTheRuleThenAndOnlyThen) {
    struct Case {
        Call call;
        bool activeOnceCreated;
        int updatesIn3Frames;
        bool activeAfter3Frames;
    };
    const Case cases[] = {
        {Call::WhenCreated, false, 0, false},
        {Call::FirstFrame, true, 0, false},      // off before its first Update
        {Call::EveryFrame, true, 1, false},      // the probe updates before the switch
        {Call::EveryFrameLate, true, 1, false},  // off at the end of its first frame
        {Call::None, true, 3, true},             // only Execute applies it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call));
        AddSwitch(c.call, Action::Disable, false);
        EXPECT_EQ(target->ActiveSelf(), c.activeOnceCreated);
        t.Frames(3);
        // Disabling must leave the object in existence; the probe is read only after this holds.
        ASSERT_TRUE(target);
        EXPECT_EQ(probe->updates, c.updatesIn3Frames);
        EXPECT_EQ(target->ActiveSelf(), c.activeAfter3Frames);
        // Removed before the next case, so that no earlier object goes on running in the shared
        // scene.
        DestroyImmediate(target.Get());
    }
}

TEST_F(PlatformSwitchesTest, ObjectTickedForThisBuildIsNeverTouched) {
    for (Call call :
         {Call::WhenCreated, Call::FirstFrame, Call::EveryFrame, Call::EveryFrameLate}) {
        for (Action action : {Action::Disable, Action::Destroy, Action::DestroyAtOnce}) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<int>(call) << "/" << static_cast<int>(action));
            PlatformDependentComponent& platformSwitch = AddSwitch(call, action, true);
            t.Frames(2);
            // Execute by hand obeys the platform flags too, so even DestroyAtOnce does nothing
            // here.
            platformSwitch.Execute();
            t.Frame();
            ASSERT_TRUE(target);
            EXPECT_TRUE(target->ActiveSelf());
            // Two frames before Execute and one after it.
            EXPECT_EQ(probe->updates, 3);
            DestroyImmediate(target.Get());
        }
    }
}

TEST_F(PlatformSwitchesTest, CallNoneStaysUntouchedUntilExecute) {
    PlatformDependentComponent& platformSwitch = AddSwitch(Call::None, Action::Destroy, false);
    t.Frames(5);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->ActiveSelf());
    platformSwitch.Execute();
    // Destroy only marks the object, which lasts until the end of the next frame run.
    EXPECT_TRUE(target);
    t.Frame();
    EXPECT_FALSE(target);
}

TEST_F(PlatformSwitchesTest, DestroyWaitsForTheEndOfTheFrameDestroyAtOnceDoesNot) {
    PlatformDependentComponent& later = AddSwitch(Call::None, Action::Destroy, false);
    // Copied now, because the next AddSwitch overwrites target.
    Ref<GameObject> laterObject = target;
    PlatformDependentComponent& now = AddSwitch(Call::None, Action::DestroyAtOnce, false);
    Ref<GameObject> nowObject = target;
    t.Frame();

    later.Execute();
    EXPECT_TRUE(laterObject);
    EXPECT_TRUE(laterObject->ActiveInHierarchy());
    EXPECT_NE(laterObject->GetComponent<UpdateProbe>(), nullptr);  // still usable
    // The component goes with its object inside this call, so now must not be used afterwards.
    now.Execute();
    EXPECT_FALSE(nowObject);
    t.Frame();
    EXPECT_FALSE(laterObject);
}

TEST_F(PlatformSwitchesTest, ActionNoneLeavesTheObject) {
    PlatformDependentComponent& platformSwitch = AddSwitch(Call::EveryFrame, Action::None, false);
    t.Frames(2);
    platformSwitch.Execute();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->ActiveSelf());
    // One update for each of the two frames: the rule came due in both, and once more by hand,
    // without effect.
    EXPECT_EQ(probe->updates, 2);
}

// A release build, whatever this test binary was built as.
class ReleaseSelfDestruct final : public SelfDestructOnReleaseBuild {
protected:
    // Replaces only the build check, so the release path can be tested in a development binary as
    // well.
    bool IsDevelopmentBuild() const override { return false; }
};

TEST_F(PlatformSwitchesTest, SelfDestructGoesAtTheEndOfTheFrameOnlyInReleaseBuilds) {
    GameObject& development = scene.CreateObject("Development");
    development.AddComponent<SelfDestructOnReleaseBuild>();
    GameObject& release = scene.CreateObject("Release");
    release.AddComponent<ReleaseSelfDestruct>();
    Ref<GameObject> developmentRef = development;
    Ref<GameObject> releaseRef = release;
    EXPECT_TRUE(releaseRef);  // usable until the frame ends
    t.Frame();
    EXPECT_FALSE(releaseRef);
#ifdef ORBRACE_DEVELOPMENT_BUILD
    // The unmodified component asks about the real build, so what is expected of it depends on how
    // this binary was compiled.
    EXPECT_TRUE(developmentRef);
#else
    EXPECT_FALSE(developmentRef);
#endif
}

TEST(PersistAcrossScenes, ObjectOutlivesTheSceneThatCreatedItAndOthersStillWake) {
    // Two scenes in an asset folder of their own: the first holds a persistent object
    // followed by an object whose switch deactivates it when it is created, which shows that
    // the objects after the persistent one were still created.
    const auto root = std::filesystem::temp_directory_path() / "orbrace-persist-test";
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the engine reads it.
    std::ofstream(root / "scenes" / "First.json") << R"({"objects": [
        {"name": "Keeper", "components": [{"type": "PersistAcrossScenes"}]},
        {"name": "Next", "components": [{"type": "PlatformDependentComponent", "call": "WhenCreated"}]}]})";
    std::ofstream(root / "scenes" / "Second.json") << R"({"objects": [{"name": "Other"}]})";
    {
        // Lives in an inner scope so that the engine is gone before its folder is deleted below.
        TestEngine t(root);
        Scene& first = t.LoadScene("First");
        GameObject* next = first.Find("Next");
        ASSERT_NE(next, nullptr);
        // The file names neither a platform nor an action, so this also relies on the component's
        // defaults: nothing ticked, and disabling as the action.
        EXPECT_FALSE(next->ActiveSelf());
        auto keepers = t.engine.Scenes().FindObjectsOfType<PersistAcrossScenes>();
        ASSERT_EQ(keepers.size(), 1u);
        Ref<GameObject> keeper = keepers[0]->GetGameObject();
        EXPECT_TRUE(t.engine.Scenes().IsPersistent(*keeper));

        t.LoadScene("Second");
        // Run so that a destruction put off to the end of the frame would have shown as well.
        t.Frame();
        ASSERT_TRUE(keeper);
        EXPECT_EQ(keeper->Name(), "Keeper");
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orbrace
