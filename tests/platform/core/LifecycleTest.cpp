/*
 * Drives a small engine frame by frame and checks when component hooks run, how objects are
 * destroyed, how game time advances and what survives a scene change. Probe components write
 * "object:hook" lines to a shared journal, and a test filters that journal for one object and
 * compares the order with what it expects. Since the journal outlives a single engine, it has to
 * be emptied before a test, and again between the cases of a loop. Hooks that a call runs at once
 * are checked straight after it, while deferred work such as Start or a queued Destroy shows up
 * once a frame has run. Making a new empty scene replaces the active one, which is how the tests
 * bring about a teardown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "CoreTestComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// gtest builds a new fixture, and so a new engine, for each test. The journal is not part of the
// fixture, which is why SetUp has to empty it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    // The journal entries of one object, in order.
    static std::vector<std::string> EntriesOf(const std::string& name) {
        std::vector<std::string> result;
        for (const auto& e : Journal()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. The colon matters: without it "Victim" would also collect the entries
            // of "VictimChild".
            if (e.rfind(name + ":", 0) == 0) {
                // Drops the name and its colon: "Child:Awake" loses 5 + 1 characters and leaves
                // "Awake".
                result.push_back(e.substr(name.size() + 1));
            }
        }
        return result;
    }
    TestEngine t;
};

using Entries = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeOfAnInactiveObjectWaitsForItsFirstActivation) {
    Scene& scene = t.EmptyScene();
    GameObject& parent = scene.CreateObject("Parent");
    // The parent is switched off before the child exists, so the child's Probe is added under an
    // inactive parent and cannot wake on being added.
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Probe>();
    t.Frames(2);
    EXPECT_TRUE(EntriesOf("Child").empty()) << "nothing runs under an inactive parent";

    // No frame runs between this call and the check, so both hooks must have run before SetActive
    // returned.
    parent.SetActive(true);
    EXPECT_EQ(EntriesOf("Child"), (Entries{"Awake", "OnEnable"})) << "Awake inside SetActive";
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(EntriesOf("Child"), (Entries{"Awake", "OnEnable", "OnDisable", "OnEnable"}))
        << "Awake only once, OnEnable on every activation";
}

// Removes itself (or its object) at once when it wakes; the others around it still wake.
class SelfRemover final : public Component {
public:
    // Read inside Awake, so it has to be set while the object cannot wake yet. The test does so
    // under an inactive parent.
    bool wholeObject = false;
    void Awake() override {
        if (wholeObject) {
            DestroyImmediate(&GetGameObject());
        } else {
            DestroyImmediate(this);
        }
    }
};

// Waking goes through the components of an object and through its children while the hooks take
// entries out of those same lists. A walk that lost its place after a removal would skip the entry
// behind the removed one, here the Probe or Sibling.
TEST_F(LifecycleTest, AnAwakeThatDestroysItselfAtOnceLeavesTheOthersToWake) {
    Scene& scene = t.EmptyScene();
    GameObject& parent = scene.CreateObject("Parent");
    parent.SetActive(false);
    parent.AddComponent<SelfRemover>();
    parent.AddComponent<Probe>();
    GameObject& doomed = scene.CreateObject("Doomed", &parent.GetTransform());
    // Setting the flag after AddComponent works because Parent is still inactive, so Awake has not
    // run by then.
    doomed.AddComponent<SelfRemover>().wholeObject = true;
    scene.CreateObject("Sibling", &parent.GetTransform()).AddComponent<Probe>();
    parent.SetActive(true);
    EXPECT_EQ(EntriesOf("Parent"), (Entries{"Awake", "OnEnable"}));
    EXPECT_EQ(EntriesOf("Sibling"), (Entries{"Awake", "OnEnable"}));
    // Doomed has left the child list as soon as SetActive returns, without waiting for the end of
    // a frame; Sibling is the one left.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
}

// Removes its own object at once when destroyed, as a parent's destruction reaches it.
class SelfRemoverOnDestroy final : public Component {
public:
    // This is a nested request: the object is already being destroyed when the hook asks for it
    // again.
    void OnDestroy() override { DestroyImmediate(&GetGameObject()); }
};

// Removes itself at once from inside its own OnDestroy.
class SelfComponentRemoverOnDestroy final : public Component {
public:
    void OnDestroy() override { DestroyImmediate(this); }
};

TEST_F(LifecycleTest, AnOnDestroyThatRemovesItsComponentAtOnceLeavesTheNextOneToGo) {
    Scene& scene = t.EmptyScene();
    GameObject& object = scene.CreateObject("Object");
    // The remover is added before the Probe, so its removal shifts the component list ahead of an
    // entry that still has to be destroyed.
    object.AddComponent<SelfComponentRemoverOnDestroy>();
    Ref<Probe> next(object.AddComponent<Probe>());
    DestroyImmediate(&object);
    // A Ref reads empty once its target is destroyed, which makes it usable here where the plain
    // reference would dangle.
    EXPECT_FALSE(next);
    EXPECT_EQ(EntriesOf("Object").back(), "OnDestroy");
}

TEST_F(LifecycleTest, AnOnDestroyThatRemovesItsObjectAtOnceLeavesNoSiblingUndestroyed) {
    Scene& scene = t.EmptyScene();
    GameObject& parent = scene.CreateObject("Parent");
    scene.CreateObject("First", &parent.GetTransform()).AddComponent<SelfRemoverOnDestroy>();
    // Second follows First in the child list, so it is the one that a forward walk would miss if
    // First's removal moved the later entries up.
    GameObject& second = scene.CreateObject("Second", &parent.GetTransform());
    second.AddComponent<Probe>();
    Ref<GameObject> secondRef(second);
    DestroyImmediate(&parent);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(EntriesOf("Second").back(), "OnDestroy");
}

// Makes an object with a collider from its OnDestroy, where the case says.
class MakesOnDestroy final : public Component {
public:
    // Picks the parent of the new object, with null meaning the top level of the scene. It must be
    // set before the component is destroyed, because calling an empty std::function throws.
    std::function<Transform*(MakesOnDestroy&)> parentOf;
    void OnDestroy() override {
        // The new object goes into the maker's own scene, even when that scene is the one being
        // torn down.
        GameObject& made = GetGameObject().GetScene().CreateObject("Made", parentOf(*this));
        made.AddComponent<Probe>();
        made.AddComponent<SphereCollider>();
    }
};

// An object made while its scene is torn down goes with it: its collider leaves the physics
// world, its OnDestroy runs, and nothing is left behind pointing at freed memory.
TEST_F(LifecycleTest, AnObjectMadeWhileItsSceneIsDestroyedGoesWithIt) {
    // One place in the hierarchy where the new object can land. Each reaches the teardown
    // differently: a list already being walked, a root still to come, or a new root.
    struct Case {
        const char* name;
        std::function<Transform*(MakesOnDestroy&)> parentOf;
    };
    const Case cases[] = {
        {"at the top level", [](MakesOnDestroy&) { return nullptr; }},
        {"under a root not yet destroyed",
         [](MakesOnDestroy& self) {
             // The result of Find is dereferenced, so Later must still be in the scene. It is a
             // root created after Parent, and Parent's subtree is destroyed first.
             return &self.GetGameObject().GetScene().Find("Later")->GetTransform();
         }},
        {"under its own object", [](MakesOnDestroy& self) { return &self.GetTransform(); }},
        {"under its parent, as a sibling",
         [](MakesOnDestroy& self) { return self.GetTransform().Parent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case makes an object named "Made", so entries left from the previous case would be
        // counted with this one's.
        Journal().clear();
        Scene& scene = t.EmptyScene("Doomed");
        GameObject& parent = scene.CreateObject("Parent");
        scene.CreateObject("Maker", &parent.GetTransform())
            .AddComponent<MakesOnDestroy>()
            .parentOf = c.parentOf;
        scene.CreateObject("Later");
        t.Frame();
        // Replacing the active scene destroys "Doomed", and Maker's OnDestroy runs during that
        // teardown.
        t.EmptyScene("Next");
        // The new object wakes at once and is then taken down in full. Start and Update are
        // missing because no frame passes during its life.
        EXPECT_EQ(EntriesOf("Made"), (Entries{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
        // Nothing here is given a position, so a collider left behind would sit at the origin,
        // inside this sphere.
        EXPECT_TRUE(t.engine.GetSystem<PhysicsWorld>()->OverlapSphere({0, 0, 0}, 1.0f).empty());
        t.Frames(3);  // physics steps over whatever is still registered
    }
}

// The same while one object is destroyed in the middle of a frame.
TEST_F(LifecycleTest, AChildMadeUnderAnObjectBeingDestroyedGoesWithIt) {
    Scene& scene = t.EmptyScene();
    GameObject& parent = scene.CreateObject("Parent");
    // Maker's parent is the object being destroyed, so the new child joins a list whose owner is
    // already on its way out.
    scene.CreateObject("Maker", &parent.GetTransform()).AddComponent<MakesOnDestroy>().parentOf =
        [](MakesOnDestroy& self) { return self.GetTransform().Parent(); };
    t.Frame();
    // Destroy only queues the removal; it is carried out at the end of the frame that follows.
    Destroy(&parent);
    t.Frame();
    EXPECT_EQ(EntriesOf("Made"), (Entries{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
    EXPECT_TRUE(t.engine.GetSystem<PhysicsWorld>()->OverlapSphere({0, 0, 0}, 1.0f).empty());
    t.Frames(3);
}

// The last guard: a body and collider freed with a scene that was never torn down (which
// the engine never does) still leave the physics world first.
TEST_F(LifecycleTest, ABodyAndColliderFreedUnannouncedLeaveThePhysicsWorld) {
    t.EmptyScene();
    PhysicsWorld& world = *t.engine.GetSystem<PhysicsWorld>();
    // Both orders are tried because the component added second is the one that finds the other
    // already on the object.
    for (const bool bodyFirst : {true, false}) {
        SCOPED_TRACE(bodyFirst ? "body first" : "collider first");
        // The test owns this scene itself, so resetting the pointer frees it without the teardown
        // that a scene switch would run.
        auto loose = std::make_unique<Scene>("Loose", 1000);
        // No scene switch brings this scene to life, so the state is set by hand before objects
        // are added.
        loose->SetState(Scene::State::Live);
        GameObject& ball = loose->CreateObject("Ball");
        if (bodyFirst) {
            ball.AddComponent<Rigidbody>();
        }
        ball.AddComponent<SphereCollider>();
        if (!bodyFirst) {
            ball.AddComponent<Rigidbody>();
        }
        world.FixedStep(Time::FIXED_DELTA_TIME);
        // Proves that the collider was registered to begin with; otherwise the empty result after
        // the reset would show nothing.
        ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f).size(), 1u);
        loose.reset();
        EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 1.0f).empty());
        // A further step would run over the freed body or collider if the world still held either
        // of them.
        world.FixedStep(Time::FIXED_DELTA_TIME);
    }
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateAndNextFrameForLateComers) {
    Scene& scene = t.EmptyScene();
    auto& first = scene.CreateObject("First").AddComponent<Probe>();
    first.onUpdate = [&scene](Probe& self) {
        // The counter has already been raised when onUpdate runs, so 1 means the first Update. The
        // check also keeps later frames from making more "Late" objects.
        if (self.updates == 1) {
            scene.CreateObject("Late").AddComponent<Probe>();
        }
    };
    t.Frame();
    EXPECT_EQ(EntriesOf("First"), (Entries{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
    EXPECT_EQ(EntriesOf("Late"), (Entries{"Awake", "OnEnable"}))
        << "created during Update: awake at once, Start waits for the next frame";
    t.Frame();
    EXPECT_EQ(EntriesOf("Late"), (Entries{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

// Awake depends on the object being active, whereas OnEnable, Start and the updates also need the
// component to be enabled.
TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartOrUpdate) {
    Scene& scene = t.EmptyScene();
    GameObject& object = scene.CreateObject("Obj");
    // On an active object AddComponent would wake and enable the Probe before SetEnabled(false)
    // could be called, so the object is switched off first.
    object.SetActive(false);
    auto& probe = object.AddComponent<Probe>();
    probe.SetEnabled(false);
    object.SetActive(true);
    t.Frames(2);
    EXPECT_EQ(EntriesOf("Obj"), (Entries{"Awake"}));
    // Enabling lets the hooks held back so far run in their usual order, and Awake is not
    // repeated.
    probe.SetEnabled(true);
    t.Frame();
    EXPECT_EQ(EntriesOf("Obj"), (Entries{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectStaysUsableUntilTheEndOfTheFrame) {
    Scene& scene = t.EmptyScene();
    GameObject& victim = scene.CreateObject("Victim");
    victim.AddComponent<Probe>();
    GameObject& child = scene.CreateObject("VictimChild", &victim.GetTransform());
    child.AddComponent<Probe>();
    // The checks after the destruction go through Refs, as the plain references to both objects
    // are invalid by then.
    Ref<GameObject> victimRef(victim);
    Ref<GameObject> childRef(child);
    bool stillThereInLateUpdate = false;
    auto& killer = scene.CreateObject("Killer").AddComponent<Probe>();
    killer.onUpdate = [&](Probe& self) {
        // The second Update is chosen so that the victim has lived through a whole frame, Start
        // included, before it is queued for destruction.
        if (self.updates == 2) {
            Destroy(victimRef.Get());
        }
    };
    struct Watcher : Component {
        Ref<GameObject> watched;
        bool* seen = nullptr;
        void LateUpdate() override {
            if (watched) {
                *seen = true;
            }
        }
    };
    auto& watcher = scene.CreateObject("Watcher").AddComponent<Watcher>();
    watcher.watched = victimRef;
    watcher.seen = &stillThereInLateUpdate;

    t.Frame();
    t.Frame();
    EXPECT_TRUE(stillThereInLateUpdate) << "usable through the frame's LateUpdate";
    EXPECT_FALSE(victimRef) << "gone once the frame has ended";
    EXPECT_FALSE(childRef) << "children go with their parent";
    const Entries victimEntries = EntriesOf("Victim");
    EXPECT_EQ(victimEntries.back(), "OnDestroy");
    // Indexing from the end pins down the last two hooks whatever came before: OnDisable, directly
    // followed by OnDestroy.
    EXPECT_EQ(victimEntries[victimEntries.size() - 2], "OnDisable");
    EXPECT_EQ(EntriesOf("VictimChild").back(), "OnDestroy");
}

TEST_F(LifecycleTest, DestroyImmediateStopsEveryFurtherCall) {
    Scene& scene = t.EmptyScene();
    auto& victim = scene.CreateObject("Victim").AddComponent<Probe>();
    Ref<Probe> victimRef(victim);
    // The killer comes after the victim in scene order, so the victim has updated this
    // frame but must miss its LateUpdate.
    auto& killer = scene.CreateObject("Killer").AddComponent<Probe>();
    killer.onUpdate = [&](Probe&) {
        // The hook runs again in the later frames, when the victim is gone; the check keeps it
        // from following an empty Ref.
        if (victimRef) {
            DestroyImmediate(&victimRef->GetGameObject());
        }
    };
    t.Frame();
    EXPECT_FALSE(victimRef) << "empty as soon as DestroyImmediate returns";
    // A snapshot after the fatal frame. Comparing it with the journal three frames later shows
    // whether a stale hook call was made.
    const Entries afterFirst = EntriesOf("Victim");
    t.Frames(3);
    EXPECT_EQ(EntriesOf("Victim"), afterFirst) << "no call after destruction";
    EXPECT_EQ(afterFirst.back(), "OnDestroy");
}

// A hook that stops a component later in the frame's list: that one gets no Update and no
// LateUpdate that frame, whichever scene the change is made in; the others all run.
TEST_F(LifecycleTest, AComponentStoppedDuringUpdateGetsNoFurtherHooksThatFrame) {
    struct Case {
        const char* what;
        // Moves the stopper out of the target's scene, so that the change comes from an object of
        // another scene.
        bool fromPersistent;
        std::function<void(Probe& target)> stop;
    };
    const Case cases[] = {
        {"disabled", false, [](Probe& target) { target.SetEnabled(false); }},
        {"object deactivated", false,
         [](Probe& target) { target.GetGameObject().SetActive(false); }},
        {"parent deactivated", false,
         [](Probe& target) {
             target.GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(false);
         }},
        {"destroyed at once", false, [](Probe& target) { DestroyImmediate(&target); }},
        {"disabled from a persistent object", true,
         [](Probe& target) { target.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        Journal().clear();
        Scene& scene = t.EmptyScene();
        // The stopper is created ahead of the target so that it updates first. If it came later,
        // the target's Update would already have run and the expected count of 0 could not hold.
        auto& stopper = scene.CreateObject("Stopper").AddComponent<Probe>();
        GameObject& parent = scene.CreateObject("Parent");
        auto& target = scene.CreateObject("Target", &parent.GetTransform()).AddComponent<Probe>();
        scene.CreateObject("After").AddComponent<Probe>();
        if (c.fromPersistent) {
            t.engine.Scenes().DontDestroyOnLoad(stopper.GetGameObject());
        }
        // Gets Awake, OnEnable and Start out of the way, so that the measured frame contributes
        // just Update and LateUpdate.
        t.Frame();
        bool armed = true;
        stopper.onUpdate = [&](Probe&) {
            // std::exchange returns the old value and clears the flag, so the stop happens once.
            // After "destroyed at once" the target reference must not be used again.
            if (std::exchange(armed, false)) {
                c.stop(target);
            }
        };
        Journal().clear();
        t.Frame();
        const Entries seen = EntriesOf("Target");
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "Update"), 0) << c.what;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "LateUpdate"), 0) << c.what;
        EXPECT_EQ(EntriesOf("After"), (Entries{"Update", "LateUpdate"})) << c.what;
        // The hook captures locals of this loop pass by reference, and the stopper can outlive the
        // pass, so the hook is dropped before they go out of scope.
        stopper.onUpdate = nullptr;
        // A persistent stopper survives the next EmptyScene and has to be removed by hand. The
        // extra frame carries out the queued Destroy.
        if (c.fromPersistent) {
            Destroy(&stopper.GetGameObject());
            t.Frame();
        }
    }
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndStandsStillAtTimeScaleZero) {
    Scene& scene = t.EmptyScene();
    GameObject& object = scene.CreateObject("Timed");
    Ref<GameObject> ref(object);
    Destroy(&object, 0.5f);
    t.Frames(27);  // 0.45 s
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    // 120 frames are 2 s of real time, four times the delay, so a countdown on real time would
    // have removed the object here.
    t.Frames(120);
    EXPECT_TRUE(ref) << "game time stands still";
    Time::SetTimeScale(1.0f);
    // 27 + 4 = 31 counted frames, just past the 30 that make up 0.5 s; the 120 frames at scale 0
    // add nothing.
    t.Frames(4);  // 0.516 s
    EXPECT_FALSE(ref);
}

// A timed destroy of an object that outlives its scene counts the same game seconds across
// the load, whether the object was made persistent before or after the request. 1/60 s
// frames: 0.5 s is 30 frames, 10 of them before the load.
TEST_F(LifecycleTest, DelayedDestroyOfAPersistentObjectSpansASceneLoad) {
    for (const bool persistentFirst : {true, false}) {
        SCOPED_TRACE(persistentFirst ? "persistent, then destroy" : "destroy, then persistent");
        Scene& scene = t.EmptyScene("First");
        // These 120 frames put the clock at 2 s, so the destroy falls due at 2.5 s. Scene clocks
        // restart at 0, and a due time carried over unchanged would be far too late in the new
        // scene.
        t.Frames(120);  // the old scene's clock runs well ahead of the new one's
        GameObject& object = scene.CreateObject("Timed");
        Ref<GameObject> ref(object);
        if (persistentFirst) {
            t.engine.Scenes().DontDestroyOnLoad(object);
        }
        Destroy(&object, 0.5f);
        // When the object is persistent already, this repeats the request, which must leave the
        // running countdown alone.
        t.engine.Scenes().DontDestroyOnLoad(object);
        t.Frames(10);
        t.EmptyScene("Second");
        // 10 + 19 = 29 frames is about 0.483 s, and two more make 31, about 0.517 s. Checking on
        // either side of frame 30 avoids depending on rounding at exactly 0.5 s.
        t.Frames(19);
        EXPECT_TRUE(ref);
        t.Frames(2);
        EXPECT_FALSE(ref);
    }
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    Scene& scene = t.EmptyScene();
    GameObject& object = scene.CreateObject("Obj");
    auto& probe = object.AddComponent<Probe>();
    Ref<Probe> probeRef(probe);
    t.Frame();
    Destroy(&probe);
    t.Frame();
    EXPECT_FALSE(probeRef);
    // The component must also be gone from the object's own list, beyond the Ref reading empty.
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(object));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    Scene& scene = t.EmptyScene();
    auto& probe = scene.CreateObject("Physics").AddComponent<Probe>();
    t.Frame();  // Start
    // The first frame lasts 1/60 s, less than one 0.02 s step, so its time stays in the
    // accumulator. With the next 60 frames that makes 1.0167 s: 50 steps, and 1/60 s left again.
    probe.fixedUpdates = 0;
    t.Frames(60);
    EXPECT_EQ(probe.fixedUpdates, 50) << "one second of 1/60 s frames is 50 steps of 0.02 s";
    EXPECT_FLOAT_EQ(probe.fixedDeltaSeen, 0.02f);
    Time::SetTimeScale(0.0f);
    t.Frames(60);
    EXPECT_EQ(probe.fixedUpdates, 50) << "no steps at time scale 0";
    Time::SetTimeScale(1.0f);
    // A single frame of 2 s. Of the 0.35 s that may be used, 17 steps take 0.34 s, and an 18th
    // would need 0.36 s.
    t.Frame(2.0);
    // 1/60 s was left over from the first frame; with at most 0.333 s more that is 0.35 s.
    EXPECT_EQ(probe.fixedUpdates, 50 + 17) << "a long frame catches up at most 0.333 s";
}

TEST_F(LifecycleTest, GameTimeRestartsWithEverySceneWhileRealTimeGoesOn) {
    t.EmptyScene("A");
    t.Frames(30);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4);
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed add 0.25 s to the 0.5 s already counted, giving 0.75 s.
    t.Frames(30);
    EXPECT_NEAR(Time::time(), 0.75f, 1e-4);
    Time::SetTimeScale(1.0f);
    t.EmptyScene("B");
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    // 30 + 30 frames of 1/60 s make one real second; neither the time scale nor the new scene
    // changes that.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
}

TEST_F(LifecycleTest, RefsReadEmptyOnceTheirTargetIsGone) {
    Scene& scene = t.EmptyScene();
    GameObject& a = scene.CreateObject("A");
    auto& probe = a.AddComponent<Probe>();
    Ref<Probe> p(probe);
    Ref<Component> asBase = p;
    // Going from base to derived depends on the target's actual type, so As can come back empty
    // even while the target lives, as the FieldHolder line shows.
    Ref<Probe> back = asBase.As<Probe>();
    EXPECT_TRUE(back);
    EXPECT_EQ(back, p);
    EXPECT_FALSE(asBase.As<FieldHolder>()) << "a Ref to another type reads empty";
    DestroyImmediate(&a);
    EXPECT_FALSE(p);
    EXPECT_FALSE(asBase);
    // WasSet tells a reference whose target has died from one that was not set, a difference that
    // equality hides.
    EXPECT_TRUE(p.WasSet());
    EXPECT_EQ(p, Ref<Probe>()) << "a destroyed target equals an empty ref";
}

TEST_F(LifecycleTest, FindByTypeFollowsSceneOrder) {
    Scene& scene = t.EmptyScene();
    GameObject& a = scene.CreateObject("A");
    GameObject& a1 = scene.CreateObject("A1", &a.GetTransform());
    GameObject& b = scene.CreateObject("B");
    // Created after B but placed under A, so a list in order of creation would put it in the wrong
    // place.
    GameObject& a2 = scene.CreateObject("A2", &a.GetTransform());
    GameObject& inactive = scene.CreateObject("Off", &a1.GetTransform());
    inactive.SetActive(false);
    // Components are added in an order unlike the tree's, so the expected result can come only
    // from walking the hierarchy: A, A1, Off, A2, then B.
    for (GameObject* o : {&b, &a2, &a1, &a, &inactive}) {
        o->AddComponent<Probe>();
    }
    auto names = [](const std::vector<Probe*>& probes) {
        std::vector<std::string> n;
        for (auto* p : probes) {
            n.push_back(p->GetGameObject().Name());
        }
        return n;
    };
    EXPECT_EQ(names(scene.FindObjectsOfType<Probe>()), (Entries{"A", "A1", "A2", "B"}));
    EXPECT_EQ(names(scene.FindObjectsOfType<Probe>(true)), (Entries{"A", "A1", "Off", "A2", "B"}));
    // The search starts at the object itself, and the flag lets an inactive object count.
    EXPECT_EQ(inactive.GetComponentInParent<Probe>(true)->GetGameObject().Name(), "Off");
    EXPECT_EQ(a1.GetComponentInChildren<Probe>()->GetGameObject().Name(), "A1");
    // A, A1, Off and A2 make four; B is a root of its own and lies outside A's subtree.
    EXPECT_EQ(a.GetComponentsInChildren<Probe>(true).size(), 4u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoad) {
    Scene& first = t.EmptyScene("First");
    GameObject& keeper = first.CreateObject("Keeper");
    keeper.AddComponent<Probe>();
    GameObject& dropped = first.CreateObject("Dropped");
    t.engine.Scenes().DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);
    Ref<GameObject> droppedRef(dropped);
    t.EmptyScene("Second");
    t.Frame();
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_TRUE(t.engine.Scenes().IsPersistent(*keeperRef));
    // One uninterrupted life: neither the move to the persistent scene nor the load adds an
    // OnDisable or a second Awake.
    EXPECT_EQ(EntriesOf("Keeper"), (Entries{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPlacement) {
    Scene& scene = t.EmptyScene();
    GameObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = scene.CreateObject("Child");
    child.GetTransform().SetPosition({10, 0, 4});
    // SetParent recomputes the local values so that the world position holds. Had the local
    // position stayed (10, 0, 4), the child would have jumped to (18, 0, -20).
    child.GetTransform().SetParent(&parent.GetTransform());
    const glm::vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4);
    EXPECT_NEAR(p.z, 4.0f, 1e-4);
    // A +90 degree turn about y maps local +x to world -z; (0,0,4) from the parent is local
    // (-2, 0, 0) at scale 2.
    const glm::vec3 local = child.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, -2.0f, 1e-4);
    EXPECT_NEAR(local.z, 0.0f, 1e-4);
    EXPECT_EQ(parent.GetTransform().Find("Child"), &child.GetTransform());
}

// An object destroyed at once is still in memory until the end of the frame, so stale code
// may still try to move it, or to move something under it: both are refused.
TEST_F(LifecycleTest, ReparentingToOrFromAnObjectDestroyedAtOnceIsRefused) {
    Scene& scene = t.EmptyScene();
    GameObject& gone = scene.CreateObject("Gone");
    GameObject& holder = scene.CreateObject("Holder");
    GameObject& kept = scene.CreateObject("Kept");
    DestroyImmediate(&gone);
    gone.GetTransform().SetParent(&holder.GetTransform());
    // Had this gone through, Kept would hang under an object whose memory goes at the end of the
    // frame.
    kept.GetTransform().SetParent(&gone.GetTransform());
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
    EXPECT_EQ(scene.Find("Kept"), &kept) << "still a top-level object of the scene";
    t.Frames(2);
    // An object has one Transform, so two of them mean that Holder and Kept are what remains after
    // Gone has been freed.
    EXPECT_EQ(scene.FindObjectsOfType<Transform>().size(), 2u);
}

}  // namespace
}  // namespace orbrace::test

namespace orbrace::test {
namespace {

// The body is empty on purpose: overriding the hook is what counts, not what it does.
struct UpdatesOnly : Component {
    void Update() override {}
};
// Adds one hook of its own and takes Update from its base, so both bits must appear in its mask.
struct InheritsUpdate : UpdatesOnly {
    void LateUpdate() override {}
};

TEST(FrameHooks, AHookCountsWhenTheTypeOrABaseOverridesIt) {
    EXPECT_EQ(Component::FrameHooksOf<UpdatesOnly>(), Component::HOOK_UPDATE);
    EXPECT_EQ(Component::FrameHooksOf<InheritsUpdate>(),
              Component::HOOK_UPDATE | Component::HOOK_LATE_UPDATE);
    EXPECT_EQ(Component::FrameHooksOf<Probe>(), Component::ALL_FRAME_HOOKS);
    // The same mask read from an instance through the member function; a Transform takes part in
    // no frame hook.
    EXPECT_EQ(Transform().FrameHooks(), 0);
}

}  // namespace
}  // namespace orbrace::test
