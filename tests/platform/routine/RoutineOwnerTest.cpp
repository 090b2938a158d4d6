// Routines and tasks follow their owner's life: they stop with it, never resume for an owner
// that is gone, and drop their frames before the owner is freed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "support/RoutineFixture.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

using routine_test::FrameGuard;
using routine_test::Guarded;
using routine_test::Probe;
using routine_test::RoutineTest;
using routine_test::WaitThenMark;

// One way to take the owner away, run after three resumes. The total expected afterwards is 3, or
// 4 where the destroy is deferred and one more step still runs.
struct OwnerLoss {
    const char* name;
    std::function<void(GameObject& parent, GameObject& owner)> act;
    // A deferred destroy leaves the object usable until the end of the next frame's
    // LateUpdate, so that frame's routine step still runs.
    int resumesAfter = 3;
};

class RoutineOwnerLossTest : public RoutineTest, public ::testing::WithParamInterface<OwnerLoss> {};

TEST_P(RoutineOwnerLossTest, NeverResumesAgainAndDropsItsFrame) {
    GameObject& parent = scene->CreateObject("Parent");
    GameObject& owner = scene->CreateObject("Child", &parent.GetTransform());
    Probe& component = owner.AddComponent<Probe>();
    auto destroyed = std::make_shared<bool>(false);
    int resumes = 0;
    // The shared flag and the counter live outside the coroutine, so both can still be read after
    // its frame is gone.
    const RoutineHandle handle = StartRoutine(component, Guarded(destroyed, &resumes));
    t.Frames(3);
    ASSERT_EQ(resumes, 3);
    GetParam().act(parent, owner);
    // More frames than the one extra resume a deferred destroy allows, so a routine that went on
    // would overshoot its expected count.
    t.Frames(5);
    EXPECT_EQ(resumes, GetParam().resumesAfter);
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(handle.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnerLossTest,
    ::testing::Values(
        OwnerLoss{"Destroy", [](GameObject&, GameObject& o) { Destroy(&o); }, 4},
        OwnerLoss{"DestroyImmediate", [](GameObject&, GameObject& o) { DestroyImmediate(&o); }},
        OwnerLoss{"DestroyParent", [](GameObject& p, GameObject&) { Destroy(&p); }, 4},
        OwnerLoss{"DestroyComponent",
                  [](GameObject&, GameObject& o) { Destroy(o.GetComponent<Probe>()); }, 4},
        OwnerLoss{"Deactivate", [](GameObject&, GameObject& o) { o.SetActive(false); }},
        OwnerLoss{"DeactivateParent", [](GameObject& p, GameObject&) { p.SetActive(false); }},
        OwnerLoss{"DeactivateAndReactivate",
                  [](GameObject&, GameObject& o) {
                      // The object is active again before the next frame begins, yet the count
                      // must stay at 3: the deactivation itself ends the routine, and activating
                      // the object does not bring it back.
                      o.SetActive(false);
                      o.SetActive(true);
                  }},
        OwnerLoss{"StopAllRoutines",
                  [](GameObject&, GameObject& o) { StopAllRoutines(*o.GetComponent<Probe>()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pauses before the first act, so nothing happens inside StartRoutine and the first call falls in
// the next frame's pass.
Routine EveryFrameAct(std::function<void()> act) {
    while (true) {
        co_await Wait::NextFrame();
        act();
    }
}

// A routine earlier in the pass takes the owner of a later one away: the later one must
// not resume in that pass, though its owner was found alive in every pass before.
TEST_F(RoutineTest, AnOwnerLostToAnEarlierRoutineOfThePassStopsItsRoutineAtOnce) {
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> losses = {
        {"deactivate parent", [](GameObject& p) { p.SetActive(false); }},
        {"deactivate and reactivate parent",
         [](GameObject& p) {
             p.SetActive(false);
             p.SetActive(true);
         }},
        {"destroy now", [](GameObject& p) { DestroyImmediate(&p); }},
    };
    for (const auto& [name, loss] : losses) {
        SCOPED_TRACE(name);
        GameObject& parent = scene->CreateObject("Parent");
        GameObject& owner = scene->CreateObject("Child", &parent.GetTransform());
        Probe& later = owner.AddComponent<Probe>();
        int frame = 0;
        int resumes = 0;
        // The last loss destroys the parent, after which the plain reference must not be used. The
        // Ref tests false by then, both in the routine and in the cleanup.
        const Ref<GameObject> parentRef(&parent);
        // Started before the other routine, so it resumes first in each pass. It takes the owner
        // away in frame 3, which leaves the later one with its resumes of frames 1 and 2.
        StartRoutine(*probe, EveryFrameAct([&, parentRef] {
            // Equality makes the loss happen once, though the routine itself goes on to frame 5.
            if (++frame == 3 && parentRef) {
                loss(*parentRef.Get());
            }
        }));
        StartRoutine(later, EveryFrameAct([&] { ++resumes; }));
        t.Frames(5);
        EXPECT_EQ(resumes, 2);
        // The fixture's probe outlives this turn of the loop, while its routine refers to the
        // turn's locals. It has to stop before they go out of scope.
        StopAllRoutines(*probe);
        // Still there after the two deactivating cases. Destroying it takes the second routine
        // along, which refers to this turn's counter.
        if (parentRef) {
            DestroyImmediate(parentRef.Get());
        }
    }
}

// Tells, when destroyed, whether it is still in memory.
class Watched final : public Component {
public:
    explicit Watched(std::shared_ptr<bool> freed) : freed_(std::move(freed)) {}
    ~Watched() override { *freed_ = true; }
    // Incremented through the owner pointer when a frame is dropped, so a drop in time really uses
    // the component's memory.
    int touches = 0;

private:
    // Shared with the test, which reads the flag after the component is gone.
    std::shared_ptr<bool> freed_;
};

// A local that reaches its owner from its destructor, as a scoped effect of a game routine
// does. It notes whether the owner was freed first.
struct TouchesOwner {
    // A plain pointer that does not keep the component alive, which is why the flag is asked
    // before it is used.
    Watched* owner;
    std::shared_ptr<bool> ownerFreed;
    std::shared_ptr<bool> sawFreedOwner;
    ~TouchesOwner() {
        *sawFreedOwner = *ownerFreed;
        // After the free, a write through the pointer would be undefined behaviour. The bad order
        // is recorded in the flag instead, and the test can report it.
        if (!*ownerFreed) {
            ++owner->touches;
        }
    }
};

Routine HoldsOwnerRoutine(Watched* owner, std::shared_ptr<bool> ownerFreed,
                          std::shared_ptr<bool> sawFreedOwner) {
    // Built before the first pause and kept in the coroutine's frame. The loop has no exit, so its
    // destructor runs when the frame is destroyed from outside.
    TouchesOwner local{owner, std::move(ownerFreed), std::move(sawFreedOwner)};
    while (true) {
        co_await Wait::NextFrame();
    }
}

// The same body as HoldsOwnerRoutine with a task's return type, since StartTask and StartRoutine
// take different coroutines.
Task<> HoldsOwnerTask(Watched* owner, std::shared_ptr<bool> ownerFreed,
                      std::shared_ptr<bool> sawFreedOwner) {
    TouchesOwner local{owner, std::move(ownerFreed), std::move(sawFreedOwner)};
    while (true) {
        co_await Wait::NextFrame();
    }
}

// One way to remove the owner for good. Whatever act does, the component must be freed within the
// two frames the test runs after it.
struct Removal {
    const char* name;
    std::function<void(GameObject& parent, Watched& owner)> act;
};

class OwnerRemovalTest : public RoutineTest, public ::testing::WithParamInterface<Removal> {};

// Routines and owned tasks go with their component, while it is still in memory.
TEST_P(OwnerRemovalTest, DropsRoutinesAndOwnedTasksBeforeTheOwnerIsFreed) {
    // Routines and owned tasks are started by different calls, so each removal is tried on both.
    for (const bool asTask : {false, true}) {
        SCOPED_TRACE(asTask ? "owned task" : "routine");
        GameObject& parent = scene->CreateObject("Parent");
        GameObject& object = scene->CreateObject("Child", &parent.GetTransform());
        auto ownerFreed = std::make_shared<bool>(false);
        auto sawFreedOwner = std::make_shared<bool>(false);
        Watched& owner = object.AddComponent<Watched>(ownerFreed);
        *sawFreedOwner = true;  // until the frame's local says otherwise
        const RoutineHandle handle =
            asTask ? StartTask(owner, HoldsOwnerTask(&owner, ownerFreed, sawFreedOwner))
                   : StartRoutine(owner, HoldsOwnerRoutine(&owner, ownerFreed, sawFreedOwner));
        t.Frames(2);
        ASSERT_TRUE(handle.IsRunning());
        GetParam().act(parent, owner);
        // Time for a deferred destroy to be carried out. The immediate ones go through the same
        // two frames.
        t.Frames(2);
        // Checked first, because the order of the two ends means nothing unless the owner really
        // was freed.
        ASSERT_TRUE(*ownerFreed);
        EXPECT_FALSE(handle.IsRunning());
        // The flag was set to true before the start, so a frame that was never dropped fails here
        // as well as one dropped too late.
        EXPECT_FALSE(*sawFreedOwner) << "the frame went after its owner was freed";
    }
}

// Deactivation has no case here: it does not free the component, and an owned task goes on through
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerRemovalTest,
    ::testing::Values(
        Removal{"Destroy", [](GameObject&, Watched& o) { Destroy(&o.GetGameObject()); }},
        Removal{"DestroyComponent", [](GameObject&, Watched& o) { Destroy(&o); }},
        Removal{"DestroyParent", [](GameObject& p, Watched&) { Destroy(&p); }},
        Removal{"DestroyImmediate",
                [](GameObject&, Watched& o) { DestroyImmediate(&o.GetGameObject()); }},
        Removal{"DestroyComponentImmediate",
                [](GameObject&, Watched& o) { DestroyImmediate(&o); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The guard is a local of the frame, so its flag tells when the frame is destroyed. The counter
// tells how often the loop was resumed.
Task<> CountsFrames(std::shared_ptr<bool> destroyed, int* resumes) {
    FrameGuard guard{std::move(destroyed)};
    while (true) {
        co_await Wait::NextFrame();
        ++*resumes;
    }
}

// Unlike a routine, an owned task is tied to its owner's life only: it goes on while the
// object is inactive, and across a scene load when the owner persists.
TEST_F(RoutineTest, AnOwnedTaskFollowsItsOwnersLifeNotItsActivity) {
    auto destroyed = std::make_shared<bool>(false);
    int resumes = 0;
    const RoutineHandle handle = StartTask(*probe, CountsFrames(destroyed, &resumes));
    ASSERT_TRUE(handle);
    t.Frame();
    object->SetActive(false);
    // One resume before the deactivation and two during it make the 3 expected next.
    t.Frames(2);
    EXPECT_EQ(resumes, 3) << "an inactive owner does not stop it";
    object->SetActive(true);
    // Has to come before the load, which would otherwise take the object along with its old scene.
    t.engine.Scenes().DontDestroyOnLoad(*object);
    t.EmptyScene("Next");
    t.Frame();
    EXPECT_EQ(resumes, 4) << "a persistent owner keeps it across the load";
    EXPECT_FALSE(*destroyed);
    StopAllRoutines(*probe);
    t.Frame();
    EXPECT_EQ(resumes, 5) << "stopping the routines leaves the tasks";
    // No frame runs between this and the checks: an immediate destroy must drop the task's frame
    // before it returns.
    DestroyImmediate(object);
    EXPECT_TRUE(*destroyed) << "dropped as its owner goes";
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AnOwnedTaskIsRefusedForAComponentAlreadyDestroyed) {
    auto destroyed = std::make_shared<bool>(false);
    int resumes = 0;
    DestroyImmediate(probe);  // still in memory until the end of the frame
    // In place before the call, since the refusal is logged from within StartTask.
    Log::Capture capture;
    const RoutineHandle handle = StartTask(*probe, CountsFrames(destroyed, &resumes));
    EXPECT_FALSE(handle);
    // A count of 1 means the copy given to the coroutine is gone. This holds even if the body
    // never got as far as building its guard, where the flag itself would tell nothing.
    EXPECT_EQ(destroyed.use_count(), 1) << "the refused task's frame is dropped at once";
    EXPECT_TRUE(capture.Contains("destroyed"));
    t.Frames(2);
    EXPECT_EQ(resumes, 0);
}

// Waits far longer than the test runs, so its guard goes because the frame is dropped and not
// because the wait is over.
Task<> GuardedTask(std::shared_ptr<bool> destroyed) {
    FrameGuard guard{std::move(destroyed)};
    co_await Wait::Seconds(100.0f);
}

// Two guards in two frames: one in the routine, one in the task it awaits. Dropping the routine
// has to reach the second through the first.
Routine AwaitsGuardedTask(std::shared_ptr<bool> outer, std::shared_ptr<bool> inner) {
    FrameGuard guard{std::move(outer)};
    co_await GuardedTask(std::move(inner));
}

TEST_F(RoutineTest, LosingTheOwnerDropsTheTaskItAwaitsToo) {
    auto outer = std::make_shared<bool>(false);
    auto inner = std::make_shared<bool>(false);
    StartRoutine(*probe, AwaitsGuardedTask(outer, inner));
    t.Frame();
    // Proves that the task is still waiting at this point, so the flag seen later comes from the
    // loss of the owner.
    ASSERT_FALSE(*inner);
    DestroyImmediate(object);
    t.Frame();
    EXPECT_TRUE(*outer);
    EXPECT_TRUE(*inner);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    object->SetActive(false);
    int done = 0;
    Log::Capture capture;
    // A refusal gives an empty handle, unlike a routine that was started and has ended. The mark
    // stays at 0 because the wait never begins.
    const RoutineHandle handle = StartRoutine(*probe, WaitThenMark(Wait::NextFrame(), &done));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(capture.Contains("not active"));
    t.Frames(2);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace orbrace
