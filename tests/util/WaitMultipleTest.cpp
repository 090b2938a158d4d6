/*
 * Checks a wait made of several waits that is over once a required number of them have finished.
 * The inner waits run on an activator component and progress without anyone polling the combined
 * one, so its count can rise as early as its construction. Tests either await it inside a routine,
 * noting the frame and the count on completion, or hold it directly and query it. The later ones
 * make sure the inner waits stop being polled when enough have finished, when the awaiting routine
 * is stopped and when the activator is destroyed.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/routine/Routines.h"
#include "support/TestEngine.h"
#include "util/WaitMultiple.h"

namespace orbrace {
namespace {

class Owner final : public Component {};

class WaitMultipleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = t.EmptyScene();
        owner = &scene.CreateObject("Manager").AddComponent<Owner>();
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Owner* owner = nullptr;
};

// The waits are taken by value because a coroutine keeps its parameters while suspended. The two
// result pointers must outlive the routine and are written only on completion, so the caller's -1
// means it never got there.
Routine AwaitAll(Component& activator, int matchCount, std::vector<Wait> waits, int* doneFrame,
                 int* countSeen) {
    // A named local, so that its count can still be read after the co_await.
    WaitMultiple wait(activator, matchCount, std::move(waits));
    co_await wait;
    *doneFrame = static_cast<int>(Time::frameCount());
    *countSeen = wait.CurrentMathCount();
}

struct MatchCase {
    const char* name;
    int matchCount;
    std::vector<float> gameSeconds;  // one game-time wait per entry
    int doneFrame;                   // 1/60 s frames; -1: never within 120 frames
    int countSeen;
};

class WaitMultipleMatchTest : public WaitMultipleTest,
                              public ::testing::WithParamInterface<MatchCase> {};

// 0.1 s is frame 6, 0.2 s frame 12, 0.3 s frame 18. The waiting routine goes on in the
// frame in which the last required wait finished.
TEST_P(WaitMultipleMatchTest, IsSatisfiedWhenEnoughWaitsHaveFinished) {
    const MatchCase& c = GetParam();
    std::vector<Wait> waits;
    for (float s : c.gameSeconds) {
        waits.push_back(Wait::Seconds(s));
    }
    int doneFrame = -1;
    int countSeen = -1;
    StartRoutine(*owner, AwaitAll(*owner, c.matchCount, std::move(waits), &doneFrame, &countSeen));
    // 120 frames are 2 s, far beyond the longest wait of 0.3 s.
    t.Frames(120);
    EXPECT_EQ(doneFrame, c.doneFrame);
    if (c.doneFrame >= 0) {
        EXPECT_EQ(countSeen, c.countSeen);
    }
}

// The count can exceed what was required: two waits of 0.1 s both finish in frame 6, so 2 are seen
// where 1 was enough. An empty list requires 0 and is over in frame 0, while 3 out of 2 can never
// be met.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitMultipleMatchTest,
    ::testing::Values(MatchCase{"ZeroMeansAll", 0, {0.1f, 0.2f, 0.3f}, 18, 3},
                      MatchCase{"NegativeMeansAll", -2, {0.3f, 0.1f, 0.2f}, 18, 3},
                      MatchCase{"FirstOfTwo", 1, {0.3f, 0.1f}, 6, 1},
                      MatchCase{"TwoFinishInOneFrame", 1, {0.1f, 0.1f}, 6, 2},
                      MatchCase{"EmptyIsOverAtOnce", 0, {}, 0, 0},
                      MatchCase{"MoreThanThereAreNeverEnds", 3, {0.1f, 0.2f}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaitMultipleTest, CountsWaitsThatFinishBeforeTheFirstPoll) {
    bool ready = true;
    WaitMultiple wait(*owner, 2, {Wait::Until([&] { return ready; }), Wait::Seconds(0.05f)});
    EXPECT_EQ(wait.CurrentMathCount(), 1) << "a wait already over counts during construction";
    // Nobody awaits the object here; its waits go on by themselves on the owner. 0.05 s takes 3
    // frames, so 10 are plenty.
    t.Frames(10);
    EXPECT_EQ(wait.CurrentMathCount(), 2);
    EXPECT_FALSE(wait.KeepWaiting());
}

TEST_F(WaitMultipleTest, StopsTheOtherWaitsOnceSatisfied) {
    int polls = 0;
    int doneFrame = -1;
    int countSeen = -1;
    // The end of a race: 4 s of real time, or every orb at the goal, whichever comes first.
    Time::SetTimeScale(0.0f);
    StartRoutine(*owner, AwaitAll(*owner, 1, {Wait::RealSeconds(0.5f), Wait::Until([&] {
                                                  ++polls;
                                                  return false;
                                              })},
                                  &doneFrame, &countSeen));
    t.Frames(30);
    // 0.5 s at 60 frames a second. The other wait never finishes, so only the timer can have ended
    // it.
    EXPECT_EQ(doneFrame, 30) << "real time runs at time scale 0";
    const int pollsAtEnd = polls;
    t.Frames(10);
    EXPECT_EQ(polls, pollsAtEnd);
}

TEST_F(WaitMultipleTest, RequiredCountIsTheMatchCountOrAllWaits) {
    // Without a match count, all the waits in the list are required.
    const WaitMultiple all(*owner, {Wait::NextFrame(), Wait::NextFrame(), Wait::NextFrame()});
    const WaitMultiple two(*owner, 2, {Wait::NextFrame(), Wait::NextFrame(), Wait::NextFrame()});
    EXPECT_EQ(all.RequiredMathCount(), 3);
    EXPECT_EQ(two.RequiredMathCount(), 2);
}

Routine AwaitForever(Component& activator, int* polls) {
    // g++ 12 cannot build a braced list inside a co_await expression, hence the local.
    std::vector<Wait> waits{Wait::Until([polls] {
        ++*polls;
        return false;
    })};
    // The temporary lives until the co_await expression ends, so it stays in the suspended routine
    // and is destroyed together with it.
    co_await WaitMultiple(activator, std::move(waits));
}

TEST_F(WaitMultipleTest, StoppingTheWaitingRoutineStopsItsWaits) {
    int polls = 0;
    const RoutineHandle waiting = StartRoutine(*owner, AwaitForever(*owner, &polls));
    t.Frames(2);
    StopRoutine(waiting);
    const int before = polls;
    t.Frames(3);
    EXPECT_EQ(polls, before) << "the waits refer to the condition, which is gone";
}

TEST_F(WaitMultipleTest, WaitsEndWithTheirActivator) {
    int polls = 0;
    // Held by pointer so that it outlives its activator and can be destroyed at a chosen moment.
    auto wait = std::make_unique<WaitMultiple>(*owner, std::vector<Wait>{Wait::Until([&] {
        ++polls;
        return false;
    })});
    t.Frames(2);
    const int before = polls;
    DestroyImmediate(&owner->GetGameObject());
    t.Frames(3);
    EXPECT_EQ(polls, before);
    // Its one wait was cut off without finishing, so the count stays short and the object still
    // answers that it is waiting.
    EXPECT_TRUE(wait->KeepWaiting());
    wait.reset();  // with no activator left, nothing to stop
}

}  // namespace
}  // namespace orbrace
