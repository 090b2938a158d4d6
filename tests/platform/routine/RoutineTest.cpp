/*
 * Drives routines and tasks through an engine stepped by hand and checks in which frame, and in
 * what order, they resume. Starting a routine runs its body up to the first pause at once. After
 * that each frame's routine step resumes what is due, in start order, and end-of-frame waits
 * follow after LateUpdate. The coroutines report by writing frame numbers or names into locals of
 * the test, through pointers and references, so those locals must outlive the last resume. Frames
 * last 1/60 s, which turns the waits in seconds into exact frame counts.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Tweens.h"
#include "support/RoutineFixture.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

using routine_test::FrameGuard;
using routine_test::Guarded;
using routine_test::Probe;
using routine_test::RoutineTest;
using routine_test::WaitThenMark;

// 1/60 s frames: a 0.5 s wait begun before frame 1 is over at frame 30 of its clock.
TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    int gameDone = 0;
    int realDone = 0;
    // Set before the waits begin, so the game-time one gains nothing from its first frame on.
    Time::SetTimeScale(0.0f);
    StartRoutine(*probe, WaitThenMark(Wait::Seconds(0.5f), &gameDone));
    StartRoutine(*probe, WaitThenMark(Wait::RealSeconds(0.5f), &realDone));
    t.Frames(29);
    EXPECT_EQ(realDone, 0);
    t.Frame();
    EXPECT_EQ(realDone, 30);
    t.Frames(60);
    EXPECT_EQ(gameDone, 0) << "game time stood still";
    // Ninety frames have passed with the game clock at rest. The whole 0.5 s is still to come,
    // which puts the end at frame 90 + 30 = 120.
    Time::SetTimeScale(1.0f);
    t.Frames(29);
    EXPECT_EQ(gameDone, 0);
    t.Frame();
    EXPECT_EQ(gameDone, 120);
}

TEST_F(RoutineTest, GameTimeWaitsSpanASceneLoad) {
    int done = 0;
    // Keeps the routine's owner through the load. Without it the routine would end with the old
    // scene, and the wait could not be seen to go on.
    t.engine.Scenes().DontDestroyOnLoad(*object);
    StartRoutine(*probe, WaitThenMark(Wait::Seconds(0.5f), &done));
    t.Frames(20);
    t.EmptyScene("Next");  // game time since the scene was loaded restarts at 0
    // With the 20 frames before the load this makes 29, one short of the 30 that 0.5 s takes. A
    // wait measured against the restarted clock would end much later.
    t.Frames(9);
    EXPECT_EQ(done, 0);
    t.Frame();
    EXPECT_EQ(done, 30);
}

// Frame numbers at which each pass of a loop of the same wait ended.
Routine WaitInALoop(Wait wait, std::vector<long>* ends) {
    for (;;) {
        // The same Wait is awaited in each pass, and the next pass begins in the frame where the
        // last one ended. Any frame lost or gained shows in the distance between two ends.
        co_await wait;
        ends->push_back(Time::frameCount());
    }
}

// The test divides the hour's frames by framesPerWait to get the number of passes, so it should go
// into them without a remainder.
struct LongRunCase {
    const char* name;
    Wait wait;
    long framesPerWait;
};

// Game time summed frame by frame must not fall behind a frame once it grows: a wait of 5 s
// at 60 frames a second is 300 frames after ten seconds as after an hour.
TEST_F(RoutineTest, RepeatedWaitsKeepTheirFrameCountForAnHour) {
    const LongRunCase cases[] = {
        {"game 5 s", Wait::Seconds(5.0f), 300},
        {"game 0.5 s", Wait::Seconds(0.5f), 30},
        {"real 5 s", Wait::RealSeconds(5.0f), 300},
    };
    // Sized once, before the start: each routine keeps a pointer to its element, and growing the
    // outer vector would leave those pointers dangling.
    std::vector<std::vector<long>> ends(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        StartRoutine(*probe, WaitInALoop(cases[i].wait, &ends[i]));
    }
    // 60 minutes of 60 seconds of 60 frames: 216000 frames, so 720 waits of 5 s or 7200 of 0.5 s.
    constexpr int HOUR_OF_FRAMES = 60 * 60 * 60;
    t.Frames(HOUR_OF_FRAMES);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(static_cast<long>(ends[i].size()), HOUR_OF_FRAMES / cases[i].framesPerWait);
        // The routines start at frame 0, so the first wait is measured like the others.
        long previous = 0;
        for (const long end : ends[i]) {
            // Each distance is checked, not just the total: one wait a frame too long followed by
            // one a frame too short would leave the number of passes right.
            ASSERT_EQ(end - previous, cases[i].framesPerWait) << "pass ending at frame " << end;
            previous = end;
        }
    }
}

// Returns the length of the name, so the number its awaiter logs proves that the result came
// through: "bb" gives "bb2". The name is taken by value and lives in the frame, while the log is a
// reference to the test's own.
Task<int> Step(std::vector<std::string>& log, std::string name) {
    co_await Wait::NextFrame();
    log.push_back(name + ".task");
    co_return static_cast<int>(name.size());
}

// Two rounds, so it logs in frames 1 and 2. The second task is started in the step that ended the
// first, and waits for the next frame.
Routine Chain(std::vector<std::string>& log, std::string name) {
    for (int i = 0; i < 2; ++i) {
        const int n = co_await Step(log, name);
        log.push_back(name + std::to_string(n));
    }
}

// One round only, so this one is missing from the second frame's log.
Task<> Detached(std::vector<std::string>& log, std::string name) {
    const int n = co_await Step(log, name);
    log.push_back(name + std::to_string(n));
}

TEST_F(RoutineTest, AwaitedTasksResumeInStartOrderEveryFrame) {
    std::vector<std::string> log;
    StartRoutine(*probe, Chain(log, "a"));
    // Started without an owner, between two routines. It must take its turn between them, as all
    // three share one order.
    StartTask(Detached(log, "bb"));
    StartRoutine(*probe, Chain(log, "ccc"));
    t.Frame();
    const std::vector<std::string> first = {"a.task", "a1", "bb.task", "bb2", "ccc.task", "ccc3"};
    // The awaiting coroutine goes on as soon as its task returns, so "a1" comes right after
    // "a.task" and not after the other tasks.
    EXPECT_EQ(log, first);
    log.clear();
    t.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.task", "a1", "ccc.task", "ccc3"}));
    log.clear();
    t.Frames(3);
    EXPECT_TRUE(log.empty());
}

// The first wait decides by which phase the routine arrives and logs nothing. Its name first
// appears one frame after that wait is over.
Routine LogsEachFrame(std::vector<std::string>& log, std::string name, Wait first) {
    co_await std::move(first);
    while (true) {
        co_await Wait::NextFrame();
        log.push_back(name);
    }
}

Routine StartsAnother(Component& owner, std::vector<std::string>& log) {
    co_await Wait::NextFrame();
    // Runs inside the pass of frame 1. The new routine's first wait ends in frame 2 and its second
    // in frame 3, where "late" is logged for the first time.
    StartRoutine(owner, LogsEachFrame(log, "late", Wait::NextFrame()));
    while (true) {
        co_await Wait::NextFrame();
        log.push_back("starter");
    }
}

// Routines that came through other phases, or were started during a pass, still resume in
// the order they were started.
TEST_F(RoutineTest, StartOrderHoldsAcrossPhasesAndStartsDuringAPass) {
    std::vector<std::string> log;
    StartRoutine(*probe, LogsEachFrame(log, "a", Wait::EndOfFrame()));
    StartRoutine(*probe, StartsAnother(*probe, log));
    // One frame's length, so it is over in frame 1 like the others, but by its deadline and not as
    // a next-frame wait.
    StartRoutine(*probe, LogsEachFrame(log, "c", Wait::Seconds(1.0f / 60.0f)));
    StartRoutine(*probe, LogsEachFrame(log, "d", Wait::NextFrame()));
    t.Frame();  // a goes by the end of frame, c by a deadline; the starter starts "late"
    log.clear();
    t.Frame();
    // No "late" yet: this is the frame in which its first wait ends.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "starter", "c", "d"}));
    log.clear();
    t.Frame();
    // It comes last although the second routine started it, because c and d had been started
    // before it.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "starter", "c", "d", "late"}));
}

// Resumes once a frame; one that moves goes on at the end of each frame instead, from its
// first resume on.
Routine LogsAndMaybeMoves(std::vector<std::string>& log, std::string name, bool moves) {
    co_await Wait::NextFrame();
    log.push_back(name);
    while (true) {
        if (moves) {
            // Awaited during the routine step, this ends in the same frame, so a mover logs "a"
            // and "a@end" in frame 1. Awaited again at the end of a frame, it lasts until the end
            // of the next one.
            co_await Wait::EndOfFrame();
            log.push_back(name + "@end");
        } else {
            co_await Wait::NextFrame();
            log.push_back(name);
        }
    }
}

// Routines that leave the per-frame pass for another phase, wherever they stand in it,
// are resumed once there and in start order, and the ones that stay keep their order.
TEST_F(RoutineTest, RoutinesLeavingAPassAnywhereResumeOnceAndKeepTheOrder) {
    using Log = std::vector<std::string>;
    struct Case {
        const char* leaving;  // which of a, b, c, d move to the end of the frame
        Log firstFrame;
        Log secondFrame;
    };
    // The routines that leave stand first, in the middle, last, alternating, and finally in every
    // place, which empties the per-frame pass.
    const Case cases[] = {
        {"a", {"a", "b", "c", "d", "a@end"}, {"b", "c", "d", "a@end"}},
        {"b", {"a", "b", "c", "d", "b@end"}, {"a", "c", "d", "b@end"}},
        {"d", {"a", "b", "c", "d", "d@end"}, {"a", "b", "c", "d@end"}},
        {"ac", {"a", "b", "c", "d", "a@end", "c@end"}, {"b", "d", "a@end", "c@end"}},
        {"abcd",
         {"a", "b", "c", "d", "a@end", "b@end", "c@end", "d@end"},
         {"a@end", "b@end", "c@end", "d@end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        GameObject& owner = scene->CreateObject(c.leaving);
        Probe& component = owner.AddComponent<Probe>();
        Log log;
        for (const char* name : {"a", "b", "c", "d"}) {
            // The names are single letters, so finding one in the string tells whether it is
            // listed: "ac" moves a and c.
            const bool moves = std::string(c.leaving).find(name) != std::string::npos;
            StartRoutine(component, LogsAndMaybeMoves(log, name, moves));
        }
        t.Frame();
        EXPECT_EQ(log, c.firstFrame);
        log.clear();
        t.Frame();
        EXPECT_EQ(log, c.secondFrame);
        Destroy(&owner);
        // The destroy is deferred to this frame. It runs here because the routines refer to this
        // turn's log, which is gone once the turn ends.
        t.Frame();
    }
}

// Takes the caller's Wait by reference and awaits it without moving from it. The Wait must outlive
// the routine's last await, as the test's array of cases does.
Routine AwaitsTwice(const Wait& wait, std::vector<int>& frames) {
    for (int i = 0; i < 2; ++i) {
        co_await wait;
        frames.push_back(static_cast<int>(Time::frameCount()));
    }
}

// A Wait kept by its owner and awaited twice: each await starts it afresh (1/60 s frames,
// so 0.5 s is 30 frames) and leaves the kept one usable.
TEST_F(RoutineTest, AWaitAwaitedAgainLastsAsLongAgain) {
    struct Case {
        const char* name;
        Wait wait;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"Seconds", Wait::Seconds(0.5f), {30, 60}},
        // Polled when awaited and then once a frame: the tenth poll comes 9 frames later.
        {"Until", Wait::Until([polls = 0]() mutable { return ++polls % 10 == 0; }), {9, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& owner = scene->CreateObject(c.name);
        std::vector<int> frames;
        // The frame count runs on from case to case, so the frames noted are turned into distances
        // from this start before they are compared.
        const long start = Time::frameCount();
        StartRoutine(owner.AddComponent<Probe>(), AwaitsTwice(c.wait, frames));
        // One frame past the later of the expected ends, frame 60.
        t.Frames(61);
        for (int& f : frames) {
            f -= static_cast<int>(start);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

Routine StopsItself(RoutineHandle* self, int* steps) {
    ++*steps;
    co_await Wait::NextFrame();
    ++*steps;
    // The body is running at this moment and is not cut short. The stop takes effect at the wait
    // below, so the third step is never counted and steps stays at 2.
    StopRoutine(*self);
    co_await Wait::NextFrame();
    ++*steps;
}

TEST_F(RoutineTest, AStopFromInsideEndsAtTheNextPause) {
    int steps = 0;
    RoutineHandle self;
    // The body runs to its first pause inside this call, before self is assigned. That is why the
    // routine reads the handle only after its first wait.
    self = StartRoutine(*probe, StopsItself(&self, &steps));
    t.Frames(4);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.IsRunning());
}

Task<> TaskWaiting(std::shared_ptr<bool> destroyed, int* resumes) {
    FrameGuard guard{std::move(destroyed)};
    while (true) {
        // Three frames at 1/60 s, so ten frames give room for several resumes.
        co_await Wait::RealSeconds(0.05f);
        ++*resumes;
    }
}

TEST_F(RoutineTest, ATaskIsDroppedWithItsSceneAndOthersGoOn) {
    auto oldDestroyed = std::make_shared<bool>(false);
    int oldResumes = 0;
    // Started without an owner, so the scene is what it lives and ends with.
    const RoutineHandle old = StartTask(TaskWaiting(oldDestroyed, &oldResumes));
    t.Frames(10);
    const int before = oldResumes;
    ASSERT_GT(before, 0);
    // The checks below run before another frame does: unloading the scene must itself drop the
    // waiting task, not leave it to the next step.
    t.EmptyScene("Next");
    EXPECT_TRUE(*oldDestroyed) << "destroyed at the unload, where it waited";
    EXPECT_FALSE(old.IsRunning());

    // A task of the new scene shows that the scheduler still serves others after the unload, while
    // the old counter stands still.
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
    // One resume before the load and two after it. The load neither ends the routine nor costs it
    // a frame.
    EXPECT_EQ(resumes, 3);
    EXPECT_FALSE(*destroyed);
}

// The second wait begins at the end of a frame and must last until the end of the next, not end
// again in the same one.
Routine Record(Wait wait, std::vector<std::string>& log, std::string name) {
    co_await std::move(wait);
    log.push_back(name);
    co_await Wait::EndOfFrame();
    log.push_back(name + " again");
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> log;
    // Puts the frame's LateUpdate into the same log, so the order of the two phases can be read
    // from it.
    probe->onLateUpdate = [&] { log.push_back("late " + std::to_string(Time::frameCount())); };
    StartRoutine(*probe, Record(Wait::EndOfFrame(), log, "end"));
    t.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late 1", "end", "late 2", "end again"}));
}

class CountingCondition final : public CustomWaitCondition {
public:
    int polls = 0;
    int keepFor = 0;
    // True for the first keepFor polls. With 3, polls one to three keep waiting and the fourth
    // ends the wait.
    bool KeepWaiting() override { return ++polls <= keepFor; }
};

// Taken by reference, so the test reads the count of the very object that was polled. The
// condition must live as long as the wait on it.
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
    // Polled once when awaited and once in each of frames 1, 2 and 3. The two frames after the end
    // add nothing.
    EXPECT_EQ(condition.polls, 4);
    EXPECT_EQ(doneFrame, 3);
}

TEST_F(RoutineTest, PredicateWaitsCheckAtOnceAndThenEachFrame) {
    int value = 0;
    // Starts at -1 because 0 is a real result here: a wait that is already over marks frame 0.
    int untilDone = -1;
    int whileDone = -1;
    StartRoutine(*probe, WaitThenMark(Wait::Until([&] { return value >= 2; }), &untilDone));
    StartRoutine(*probe, WaitThenMark(Wait::While([&] { return value < 0; }), &whileDone));
    EXPECT_EQ(whileDone, 0) << "already over: no pause";
    t.Frame();
    // Changed between two frames, so nothing notices until the poll in frame 2.
    value = 2;
    EXPECT_EQ(untilDone, -1);
    t.Frame();
    EXPECT_EQ(untilDone, 2);
}

// The leading pause moves the first poll out of StartRoutine into frame 1's step, so the handle
// has been returned before any poll can end the routine.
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
                                                   // The first poll, in frame 1, lets the routine
                                                   // settle into its wait. The second, in frame 2, ends
                                                   // it from within the scheduler's own step.
                                                   if (++polls < 2) {
                                                       return false;
                                                   }
                                                   act(component);
                                                   // Reports the wait as over although the routine has
                                                   // just been stopped. The stop must win, or the
                                                   // resume would be counted.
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
    // 0.1 s is six frames. Tweens step after the routines of the same frame, so the awaiting
    // routine sees the completion in frame 7.
    const TweenHandle ta = Tweens::To(&a, 1.0f, 0.1f);
    const TweenHandle tb = Tweens::To(&b, 1.0f, 10.0f);
    tb.OnComplete([&] { bCompleted = true; });
    int aDone = 0;
    int bDone = 0;
    StartRoutine(*probe, AwaitTween(ta, &aDone));
    StartRoutine(*probe, AwaitTween(tb, &bDone));
    t.Frames(3);
    // Killed between frames 3 and 4. The wait ends at the next routine step, without the
    // completion callback and with the value short of its target.
    tb.Kill();
    t.Frame();
    EXPECT_EQ(bDone, 4);
    EXPECT_FALSE(bCompleted);
    EXPECT_LT(b, 1.0f);
    t.Frames(4);
    EXPECT_EQ(aDone, 7) << "completed in frame 6's tween step, seen in frame 7";
    EXPECT_FLOAT_EQ(a, 1.0f);
}

// Pauses first, so the error comes up in a frame's step and not inside StartRoutine. The text is
// held by value, as the frame outlives the call that passed it.
Routine Throws(std::string what) {
    co_await Wait::NextFrame();
    throw std::runtime_error(what);
}

Task<int> ThrowingTask(std::string what) {
    co_await Wait::NextFrame();
    if (!what.empty()) {
        throw std::runtime_error(what);
    }
    co_return 1;
}

Routine CatchesTaskError(std::string* caught) {
    try {
        // The task's error is thrown again from this co_await, inside the try block, just as from
        // an ordinary call.
        co_await ThrowingTask("awaited task broke");
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

// An error ends its routine with a log line; a task's error goes to the frame that awaits
// it, and is logged only when nothing does.
TEST_F(RoutineTest, AnErrorEndsItsRoutineWithALogLineOrReachesTheAwaitingFrame) {
    Log::Capture capture;
    std::string caught;
    const RoutineHandle routine = StartRoutine(*probe, Throws("wheel fell off"));
    const RoutineHandle task = StartTask(ThrowingTask("detached task broke"));
    const RoutineHandle catcher = StartRoutine(*probe, CatchesTaskError(&caught));
    // All three errors fall in this one frame. The two routines and the task must end on their
    // own, none keeping another from its turn.
    t.Frame();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(task.IsRunning());
    EXPECT_FALSE(catcher.IsRunning());
    EXPECT_TRUE(capture.Contains("A routine ended on an error: wheel fell off"));
    EXPECT_TRUE(capture.Contains("A routine ended on an error: detached task broke"));
    EXPECT_EQ(caught, "awaited task broke");
    // An error that was caught is handled and leaves no log line.
    EXPECT_FALSE(capture.Contains("awaited task broke"));
}

Routine AwaitRoutine(RoutineHandle other, int* doneFrame) {
    co_await other;
    *doneFrame = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineEndsWhenItEndsOrIsStopped) {
    int innerDone = 0;
    int endedDone = 0;
    int stoppedDone = 0;
    // Started before the routine that awaits it, so it ends earlier in frame 1's step and its
    // awaiter can go on in that same step.
    const RoutineHandle ends = StartRoutine(*probe, WaitThenMark(Wait::NextFrame(), &innerDone));
    const RoutineHandle stopped =
        StartRoutine(*probe, WaitThenMark(Wait::Seconds(100.0f), &innerDone));
    StartRoutine(*probe, AwaitRoutine(ends, &endedDone));
    StartRoutine(*probe, AwaitRoutine(stopped, &stoppedDone));
    t.Frame();
    EXPECT_EQ(endedDone, 1) << "the awaited routine ended earlier in the same step";
    // Stopped between frames, long before its 100 s are over. Its awaiter goes on in frame 2,
    // since a stop counts as an end.
    StopRoutine(stopped);
    t.Frame();
    EXPECT_EQ(stoppedDone, 2);
}

}  // namespace
}  // namespace orbrace
