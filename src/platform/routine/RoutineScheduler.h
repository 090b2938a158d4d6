#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/routine/RecordPool.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/RoutineState.h"

namespace orbrace {

class Component;
struct RoutinePromiseBase;
class SceneManager;

// Runs the frame routines and tasks. Paused routines resume after the components' Update
// (in the order they were started), those waiting on a custom condition right after them,
// so that a condition sees what the others did this frame, and end-of-frame waits after
// drawing. Routines and tasks are destroyed where they wait, never resumed: those owned by a
// component while it is destroyed (before it is freed), routines whose object has stopped
// being active at their next pass, and tasks without an owner when their scene unloads.
class RoutineScheduler final : public EngineSystem {
public:
    explicit RoutineScheduler(SceneManager& scenes);
    ~RoutineScheduler() override;

    // The engine's scheduler.
    static RoutineScheduler& I();

    // Starts a frame routine owned by `owner`, a task owned by `owner` or a task bound to the
    // active scene; the frame runs at once up to its first pause. An empty handle when the
    // owner is not active (routines) or already destroyed (tasks).
    RoutineHandle StartOwned(Component& owner, std::coroutine_handle<> root,
                             RoutinePromiseBase& promise);
    RoutineHandle StartOwnedTask(Component& owner, std::coroutine_handle<> root,
                                 RoutinePromiseBase& promise);
    RoutineHandle StartInScene(std::coroutine_handle<> root, RoutinePromiseBase& promise);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);

    // Seconds of game time (frozen at time scale 0) and of real time, as waits count them.
    double GameClock();
    double RealClock() const;
    // Routines and tasks started and not yet ended.
    size_t RunningCount() const;
    // Where the records of this scheduler's routines live.
    RecordPool& Records() { return *records_; }

    void AfterUpdate() override;
    void EndOfFrame() override;
    void ComponentDestroyed(Component& component) override;
    void SceneUnloading(Scene& scene) override;
    void SceneActivating(Scene& scene) override;

private:
    using StateList = std::vector<std::shared_ptr<RoutineState>>;
    // The routines paused in one phase. Each paused routine is held by exactly one list:
    // `waiting` of its phase, in start order, or `arrived` when it came to the phase (or was
    // started) since the phase's last pass. A pass joins the arrivals and then walks
    // `waiting` once, resuming, keeping in place those that pause in the same phase again,
    // handing the others to their new phase and dropping the ended ones.
    struct PhaseQueue {
        StateList waiting;
        StateList arrived;
        bool inPass = false;
    };
    static constexpr size_t PHASE_COUNT = 3;

    std::shared_ptr<RoutineState> NewState();
    RoutineHandle Launch(std::shared_ptr<RoutineState> state, RoutinePromiseBase& promise);
    RoutineHandle LaunchOwned(Component& owner, bool followsActivation,
                              std::coroutine_handle<> root, RoutinePromiseBase& promise);
    PhaseQueue& QueueOf(RoutineState::Phase phase);
    void JoinArrivals(PhaseQueue& queue);
    void RunPhase(RoutineState::Phase phase);
    bool Step(RoutineState& state, RoutineState::Phase phase, long frame, const uint64_t& changes);
    // A routine that a pass does not keep: dropped when it has ended, else handed to the
    // phase it now waits for.
    void Leave(std::shared_ptr<RoutineState>& entry);
    // Step for every case but an idle routine on a next-frame or a time wait whose owner
    // was checked at the current structure change count.
    bool StepOther(RoutineState& state, RoutineState::Phase phase, long frame);
    // Asks a predicate or condition whether its wait is over; false also when the routine
    // went meanwhile.
    bool Poll(RoutineState& state, long frame);
    bool MayRun(const RoutineState& state) const;
    bool IsDue(RoutineState& state, long frame);
    void Resume(RoutineState& state);
    void BeginWait(RoutineState& state);
    void Finish(RoutineState& state);
    void RequestStop(RoutineState& state);
    // Visits every routine not yet ended, including those started during the visit.
    template <class Visit>
    void ForEachLive(Visit visit);

    SceneManager& scenes_;
    // Raised by every destroy, deactivation and scene switch: what a routine's right to run
    // depends on.
    const uint64_t& structureChanges_;
    // Outlives the lists below, which hold records from it; retired by the destructor.
    std::shared_ptr<RecordPool> records_ = std::make_shared<RecordPool>();
    std::array<PhaseQueue, PHASE_COUNT> queues_;
    // Routines running up to their first pause, not yet in a queue (innermost last).
    StateList starting_;
    StateList mergeBuffer_;
    uint64_t nextStartOrder_ = 0;
    bool inEndOfFrame_ = false;
    // Game seconds summed over frames: Time::time restarts with each scene, waits do not.
    double gameClock_ = 0.0;
    double lastSceneTime_ = 0.0;
    long clockFrame_ = 0;
};

}  // namespace orbrace
