/*
 * Checks actions scheduled on a component: once after a time, a frame or a custom condition, and
 * repeatedly with a first wait and a repeat wait. Each test schedules a lambda that counts its
 * runs, steps the engine by whole frames of 1/60 s and compares the count. Repeating ends either
 * through its handle or when the owner's object is deactivated.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/routine/Routines.h"
#include "support/TestEngine.h"
#include "util/ScheduleExtension.h"

namespace orbrace {
namespace {

class Owner final : public Component {};

class ScheduleExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = t.EmptyScene();
        owner = &scene.CreateObject("Owner").AddComponent<Owner>();
    }
    // Runs after a failed test too, so a frozen clock is not carried into the next one.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Owner* owner = nullptr;
};

// Over after `count` polls.
class AfterPolls final : public CustomWaitCondition {
public:
    explicit AfterPolls(int count) : left_(count) {}
    // Each poll uses up one count: with 2 the answers are true, true, false. It then stays over
    // until Reset.
    bool KeepWaiting() override { return left_-- > 0; }
    void Reset(int count) { left_ = count; }

private:
    int left_;
};

TEST_F(ScheduleExtensionTest, ScheduleWithATimeWaitsGameSeconds) {
    int runs = 0;
    Time::SetTimeScale(0.0f);
    ScheduleExtension::Schedule(*owner, 0.1f, [&] { ++runs; });
    t.Frames(30);
    EXPECT_EQ(runs, 0);
    Time::SetTimeScale(1.0f);
    // 5 frames are 0.083 s, just short of 0.1 s; the 30 frozen frames before did not count.
    t.Frames(5);
    EXPECT_EQ(runs, 0);
    t.Frames(20);
    EXPECT_EQ(runs, 1) << "once";
}

TEST_F(ScheduleExtensionTest, ScheduleAfterFrameRunsInTheNextFrame) {
    long ranAt = 0;
    ScheduleExtension::ScheduleAfterFrame(*owner, [&] { ranAt = Time::frameCount(); });
    EXPECT_EQ(ranAt, 0);
    t.Frames(3);
    EXPECT_EQ(ranAt, 1);
}

TEST_F(ScheduleExtensionTest, ScheduleWithACustomCondition) {
    int runs = 0;
    ScheduleExtension::Schedule(*owner, std::make_shared<AfterPolls>(2), [&] { ++runs; });
    // The two polls that still wait are the one made when scheduling and the one in this frame.
    t.Frame();
    EXPECT_EQ(runs, 0);
    t.Frames(3);
    EXPECT_EQ(runs, 1);
}

// First run after 0.1 s (frame 6), then one every 0.1 s from each run: frames 12, 18.
TEST_F(ScheduleExtensionTest, ScheduleRepeatingReusesItsRepeatWaitUntilStopped) {
    int runs = 0;
    const RoutineHandle handle = ScheduleExtension::ScheduleRepeating(
        *owner, Wait::Seconds(0.1f), [&] { ++runs; }, Wait::Seconds(0.1f));
    t.Frames(5);
    EXPECT_EQ(runs, 0);
    // 21 frames in all, which takes in frames 6, 12 and 18 but not 24.
    t.Frames(16);
    EXPECT_EQ(runs, 3);
    StopRoutine(handle);
    t.Frames(30);
    EXPECT_EQ(runs, 3);
}

TEST_F(ScheduleExtensionTest, ARepeatWaitThatIsAlreadyOverRepeatsOncePerFrame) {
    int runs = 0;
    ScheduleExtension::ScheduleRepeating(
        *owner, Wait::NextFrame(), [&] { ++runs; }, Wait::Until([] { return true; }));
    t.Frames(4);
    EXPECT_EQ(runs, 4) << "one run a frame, never a loop without end inside one";
}

TEST_F(ScheduleExtensionTest, ScheduleRepeatingWithConditionsPollsTheSameObject) {
    int runs = 0;
    auto repeat = std::make_shared<AfterPolls>(0);
    ScheduleExtension::ScheduleRepeating(
        *owner, std::make_shared<AfterPolls>(0),
        [&] {
            ++runs;
            // The repeat wait is the same object each time: kept for the poll when awaited and
            // the next frame's, over the frame after.
            repeat->Reset(2);
        },
        repeat);
    EXPECT_EQ(runs, 1) << "a condition already over runs the action at once";
    // Run 1 happens on scheduling and polls once. Frame 1 uses up the second poll, frame 2 finds
    // the wait over and makes run 2, and frame 4 makes run 3 in the same way.
    t.Frames(4);
    EXPECT_EQ(runs, 3);
}

TEST_F(ScheduleExtensionTest, RepeatingEndsWhenTheComponentStopsRunningRoutines) {
    int runs = 0;
    ScheduleExtension::ScheduleRepeating(
        *owner, Wait::NextFrame(), [&] { ++runs; }, Wait::NextFrame());
    t.Frames(3);
    // Deactivating ends the routine for good; activating the object again does not resume it, so
    // the count stays at 3.
    owner->GetGameObject().SetActive(false);
    owner->GetGameObject().SetActive(true);
    t.Frames(3);
    EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace orbrace
