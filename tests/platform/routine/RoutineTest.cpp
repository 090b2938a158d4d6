#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Tweens.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

class Probe final : public Component {
public:
    std::function<void()> onLateUpdate;
    void LateUpdate() override {
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
};

// Sets a flag when the frame that holds it is destroyed.
struct FrameGuard {
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &t.EmptyScene();
        object = &scene->CreateObject("Owner");
        probe = &object->AddComponent<Probe>();
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    Probe* probe = nullptr;
};

Routine WaitThenMark(Wait wait, int* resumedAtFrame) {
    co_await std::move(wait);
    *resumedAtFrame = static_cast<int>(Time::frameCount());
}

// 1/60 s frames: a 0.5 s wait begun before frame 1 is over at frame 30 of its clock.
TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    int gameDone = 0;
    int realDone = 0;
    Time::SetTimeScale(0.0f);
    StartRoutine(*probe, WaitThenMark(Wait::Seconds(0.5f), &gameDone));
    StartRoutine(*probe, WaitThenMark(Wait::RealSeconds(0.5f), &realDone));
    t.Frames(29);
    EXPECT_EQ(realDone, 0);
    t.Frame();
    EXPECT_EQ(realDone, 30);
    t.Frames(60);
    EXPECT_EQ(gameDone, 0) << "game time stood still";
    Time::SetTimeScale(1.0f);
    t.Frames(29);
    EXPECT_EQ(gameDone, 0);
    t.Frame();
    EXPECT_EQ(gameDone, 120);
}

TEST_F(RoutineTest, GameTimeWaitsSpanASceneLoad) {
    int done = 0;
    t.engine.Scenes().DontDestroyOnLoad(*object);
    StartRoutine(*probe, WaitThenMark(Wait::Seconds(0.5f), &done));
    t.Frames(20);
    t.EmptyScene("Next");  // game time since the scene was loaded restarts at 0
    t.Frames(9);
    EXPECT_EQ(done, 0);
    t.Frame();
    EXPECT_EQ(done, 30);
}

Task<int> Step(std::vector<std::string>& log, std::string name) {
    co_await Wait::NextFrame();
    log.push_back(name + ".task");
    co_return static_cast<int>(name.size());
}

Routine Chain(std::vector<std::string>& log, std::string name) {
    for (int i = 0; i < 2; ++i) {
        const int n = co_await Step(log, name);
        log.push_back(name + std::to_string(n));
    }
}

Task<> Detached(std::vector<std::string>& log, std::string name) {
    const int n = co_await Step(log, name);
    log.push_back(name + std::to_string(n));
}

TEST_F(RoutineTest, AwaitedTasksResumeInStartOrderEveryFrame) {
    std::vector<std::string> log;
    StartRoutine(*probe, Chain(log, "a"));
    StartTask(Detached(log, "bb"));
    StartRoutine(*probe, Chain(log, "ccc"));
    t.Frame();
    const std::vector<std::string> first = {"a.task", "a1", "bb.task", "bb2", "ccc.task", "ccc3"};
    EXPECT_EQ(log, first);
    log.clear();
    t.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.task", "a1", "ccc.task", "ccc3"}));
    log.clear();
    t.Frames(3);
    EXPECT_TRUE(log.empty());
}

Routine Guarded(std::shared_ptr<bool> destroyed, int* resumes) {
    FrameGuard guard{std::move(destroyed)};
    while (true) {
        co_await Wait::Until([] { return true; });
        co_await Wait::NextFrame();
        ++*resumes;
    }
}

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
    const RoutineHandle handle = StartRoutine(component, Guarded(destroyed, &resumes));
    t.Frames(3);
    ASSERT_EQ(resumes, 3);
    GetParam().act(parent, owner);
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
                      o.SetActive(false);
                      o.SetActive(true);
                  }},
        OwnerLoss{"StopAllRoutines",
                  [](GameObject&, GameObject& o) { StopAllRoutines(*o.GetComponent<Probe>()); }}),
    [](const auto& info) { return std::string(info.param.name); });

Task<> GuardedTask(std::shared_ptr<bool> destroyed) {
    FrameGuard guard{std::move(destroyed)};
    co_await Wait::Seconds(100.0f);
}

Routine AwaitsGuardedTask(std::shared_ptr<bool> outer, std::shared_ptr<bool> inner) {
    FrameGuard guard{std::move(outer)};
    co_await GuardedTask(std::move(inner));
}

TEST_F(RoutineTest, LosingTheOwnerDropsTheTaskItAwaitsToo) {
    auto outer = std::make_shared<bool>(false);
    auto inner = std::make_shared<bool>(false);
    StartRoutine(*probe, AwaitsGuardedTask(outer, inner));
    t.Frame();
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
    const RoutineHandle handle = StartRoutine(*probe, WaitThenMark(Wait::NextFrame(), &done));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(capture.Contains("not active"));
    t.Frames(2);
    EXPECT_EQ(done, 0);
}

Routine StopsItself(RoutineHandle* self, int* steps) {
    ++*steps;
    co_await Wait::NextFrame();
    ++*steps;
    StopRoutine(*self);
    co_await Wait::NextFrame();
    ++*steps;
}

TEST_F(RoutineTest, AStopFromInsideEndsAtTheNextPause) {
    int steps = 0;
    RoutineHandle self;
    self = StartRoutine(*probe, StopsItself(&self, &steps));
    t.Frames(4);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.IsRunning());
}

Task<> TaskWaiting(std::shared_ptr<bool> destroyed, int* resumes) {
    FrameGuard guard{std::move(destroyed)};
    while (true) {
        co_await Wait::RealSeconds(0.05f);
        ++*resumes;
    }
}

TEST_F(RoutineTest, ATaskIsDroppedWithItsSceneAndOthersGoOn) {
    auto oldDestroyed = std::make_shared<bool>(false);
    int oldResumes = 0;
    const RoutineHandle old = StartTask(TaskWaiting(oldDestroyed, &oldResumes));
    t.Frames(10);
    const int before = oldResumes;
    ASSERT_GT(before, 0);
    t.EmptyScene("Next");
    EXPECT_TRUE(*oldDestroyed) << "destroyed at the unload, where it waited";
    EXPECT_FALSE(old.IsRunning());

    auto newDestroyed = std::make_shared<bool>(false);
    int newResumes = 0;
    StartTask(TaskWaiting(newDestroyed, &newResumes));
    t.Frames(10);
    EXPECT_EQ(oldResumes, before);
    EXPECT_GT(newResumes, 0);
    EXPECT_FALSE(*newDestroyed);
}

TEST_F(RoutineTest, RoutinesOfAPersistentObjectSurviveASceneLoad) {
    t.engine.Scenes().DontDestroyOnLoad(*object);
    auto destroyed = std::make_shared<bool>(false);
    int resumes = 0;
    StartRoutine(*probe, Guarded(destroyed, &resumes));
    t.Frame();
    t.EmptyScene("Next");
    t.Frames(2);
    EXPECT_EQ(resumes, 3);
    EXPECT_FALSE(*destroyed);
}

Routine Record(Wait wait, std::vector<std::string>& log, std::string name) {
    co_await std::move(wait);
    log.push_back(name);
    co_await Wait::EndOfFrame();
    log.push_back(name + " again");
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> log;
    probe->onLateUpdate = [&] { log.push_back("late " + std::to_string(Time::frameCount())); };
    StartRoutine(*probe, Record(Wait::EndOfFrame(), log, "end"));
    t.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late 1", "end", "late 2", "end again"}));
}

class CountingCondition final : public CustomWaitCondition {
public:
    int polls = 0;
    int keepFor = 0;
    bool KeepWaiting() override { return ++polls <= keepFor; }
};

Routine AwaitCondition(CustomWaitCondition& condition, int* doneFrame) {
    co_await condition;
    *doneFrame = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, CustomConditionIsPolledOncePerFrame) {
    CountingCondition condition;
    condition.keepFor = 3;  // the poll when awaited, then frames 1 and 2
    int doneFrame = 0;
    StartRoutine(*probe, AwaitCondition(condition, &doneFrame));
    t.Frames(5);
    EXPECT_EQ(condition.polls, 4);
    EXPECT_EQ(doneFrame, 3);
}

TEST_F(RoutineTest, PredicateWaitsCheckAtOnceAndThenEachFrame) {
    int value = 0;
    int untilDone = -1;
    int whileDone = -1;
    StartRoutine(*probe, WaitThenMark(Wait::Until([&] { return value >= 2; }), &untilDone));
    StartRoutine(*probe, WaitThenMark(Wait::While([&] { return value < 0; }), &whileDone));
    EXPECT_EQ(whileDone, 0) << "already over: no pause";
    t.Frame();
    value = 2;
    EXPECT_EQ(untilDone, -1);
    t.Frame();
    EXPECT_EQ(untilDone, 2);
}

Routine PollsUntil(Wait wait, int* resumes) {
    co_await Wait::NextFrame();
    co_await std::move(wait);
    ++*resumes;
}

// A poll that ends its own routine, directly or by destroying the owner, leaves the routine
// stopped and its frame dropped, never resumed.
TEST_F(RoutineTest, AWaitsPollMayStopItsOwnRoutine) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> act;
    };
    const Case cases[] = {
        {"StopAllRoutines", [](Probe& p) { StopAllRoutines(p); }},
        {"DestroyImmediate", [](Probe& p) { DestroyImmediate(&p.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& owner = scene->CreateObject(c.name);
        Probe& component = owner.AddComponent<Probe>();
        int polls = 0;
        int resumes = 0;
        auto act = c.act;
        const RoutineHandle handle =
            StartRoutine(component, PollsUntil(Wait::Until([&polls, &component, act] {
                                                   if (++polls < 2) {
                                                       return false;
                                                   }
                                                   act(component);
                                                   return true;
                                               }),
                                               &resumes));
        t.Frames(4);
        EXPECT_EQ(polls, 2);
        EXPECT_EQ(resumes, 0);
        EXPECT_FALSE(handle.IsRunning());
    }
}

Routine AwaitTween(TweenHandle tween, int* doneFrame) {
    co_await tween;
    *doneFrame = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, AwaitingATweenEndsAtItsCompletionOrKill) {
    float a = 0.0f;
    float b = 0.0f;
    bool bCompleted = false;
    const TweenHandle ta = Tweens::To(&a, 1.0f, 0.1f);
    const TweenHandle tb = Tweens::To(&b, 1.0f, 10.0f);
    tb.OnComplete([&] { bCompleted = true; });
    int aDone = 0;
    int bDone = 0;
    StartRoutine(*probe, AwaitTween(ta, &aDone));
    StartRoutine(*probe, AwaitTween(tb, &bDone));
    t.Frames(3);
    tb.Kill();
    t.Frame();
    EXPECT_EQ(bDone, 4);
    EXPECT_FALSE(bCompleted);
    EXPECT_LT(b, 1.0f);
    t.Frames(4);
    EXPECT_EQ(aDone, 7) << "completed in frame 6's tween step, seen in frame 7";
    EXPECT_FLOAT_EQ(a, 1.0f);
}

Routine AwaitRoutine(RoutineHandle other, int* doneFrame) {
    co_await other;
    *doneFrame = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineEndsWhenItEndsOrIsStopped) {
    int innerDone = 0;
    int endedDone = 0;
    int stoppedDone = 0;
    const RoutineHandle ends = StartRoutine(*probe, WaitThenMark(Wait::NextFrame(), &innerDone));
    const RoutineHandle stopped =
        StartRoutine(*probe, WaitThenMark(Wait::Seconds(100.0f), &innerDone));
    StartRoutine(*probe, AwaitRoutine(ends, &endedDone));
    StartRoutine(*probe, AwaitRoutine(stopped, &stoppedDone));
    t.Frame();
    EXPECT_EQ(endedDone, 1) << "the awaited routine ended earlier in the same step";
    StopRoutine(stopped);
    t.Frame();
    EXPECT_EQ(stoppedDone, 2);
}

}  // namespace
}  // namespace orbrace
