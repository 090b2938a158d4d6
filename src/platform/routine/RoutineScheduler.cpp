#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routine/PoolAllocator.h"
#include "platform/routine/RoutinePromise.h"

namespace orbrace {

// Rethrowing recovers the stored exception's type. A frame routine calls this from its own handler
// and then reaches its final suspend, so Resume finds the root done and cleans up.
void ReportRoutineError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("A routine ended on an error: {}", e.what());
    } catch (...) {
        Log::Error("A routine ended on an unknown error");
    }
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->status.finished;
}

RoutineScheduler::RoutineScheduler(SceneManager& scenes)
    : scenes_(scenes), structureChanges_(scenes.StructureChanges()) {
    lastSceneTime_ = Time::timeAsDouble();
    clockFrame_ = Time::frameCount();
}

RoutineScheduler::~RoutineScheduler() {
    ForEachLive([this](RoutineState& state) { Finish(state); });
    for (PhaseQueue& queue : queues_) {
        queue.waiting.clear();
        queue.arrived.clear();
    }
    starting_.clear();
    // Handles may outlive the scheduler; the records they share keep the pool.
    RecordPool::Retire(std::move(records_));
}

RoutineScheduler& RoutineScheduler::I() {
    auto* scheduler = Engine::Current().GetSystem<RoutineScheduler>();
    assert(scheduler != nullptr && "the routine service is not installed");
    return *scheduler;
}

inline void RoutineScheduler::BeginWait(RoutineState& state) {
    // The awaiter has set the rest: it knows the kind, often at compile time. A next-frame
    // wait needs nothing more.
    if (state.status.waitKind == Wait::Kind::NextFrame) [[likely]] {
        return;
    }
    if (Wait::IsTimed(state.status.waitKind)) {
        state.deadline = state.wait->DeadlineFrom(GameClock(), RealClock());
    }
    state.waitBegunAtEndOfFrame = inEndOfFrame_;
}

// Inline: it is most of every routine's step at each pass.
inline void RoutineScheduler::Resume(RoutineState& state) {
    state.status.running = true;
    state.current.resume();
    state.status.running = false;
    // A root that has ended asks for its stop on its way out.
    if (state.status.stopRequested) [[unlikely]] {
        Finish(state);
    } else {
        assert(!state.root.done());
        // The chain has paused: its awaiter has just pointed `current` and `wait` at it.
        BeginWait(state);
    }
}

RoutineHandle RoutineScheduler::StartOwned(Component& owner, std::coroutine_handle<> root,
                                           RoutinePromiseBase& promise) {
    if (!owner.IsAlive() || !owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine not started: the object \"{}\" is not active",
                     owner.GetGameObject().Name());
        // The caller has already released the frame, so a refused start must destroy it here or it
        // would leak.
        root.destroy();
        return {};
    }
    return LaunchOwned(owner, true, root, promise);
}

RoutineHandle RoutineScheduler::StartOwnedTask(Component& owner, std::coroutine_handle<> root,
                                               RoutinePromiseBase& promise) {
    if (!owner.IsAlive()) {
        Log::Warning("Task not started: its owner on \"{}\" has been destroyed",
                     owner.GetGameObject().Name());
        root.destroy();
        return {};
    }
    return LaunchOwned(owner, false, root, promise);
}

RoutineHandle RoutineScheduler::LaunchOwned(Component& owner, bool followsActivation,
                                            std::coroutine_handle<> root,
                                            RoutinePromiseBase& promise) {
    auto state = NewState();
    state->root = root;
    state->hasOwner = true;
    state->followsActivation = followsActivation;
    state->owner = Ref<Component>(owner);
    state->ownerDeactivations = owner.GetGameObject().DeactivationCount();
    owner.AddOwnedRoutine();
    return Launch(std::move(state), promise);
}

std::shared_ptr<RoutineState> RoutineScheduler::NewState() {
    return std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>(*records_));
}

RoutineHandle RoutineScheduler::StartInScene(std::coroutine_handle<> root,
                                             RoutinePromiseBase& promise) {
    auto state = NewState();
    state->root = root;
    const Scene* active = scenes_.ActiveScene();
    state->sceneId = active != nullptr ? active->Id() : scenes_.PersistentScene().Id();
    return Launch(std::move(state), promise);
}

RoutineHandle RoutineScheduler::Launch(std::shared_ptr<RoutineState> state,
                                       RoutinePromiseBase& promise) {
    state->current = state->root;
    state->startOrder = nextStartOrder_++;
    promise.state = state.get();
    RoutineHandle handle(state);
    // Listed while it runs up to its first pause, so that stops and owner losses find it.
    starting_.push_back(std::move(state));
    Resume(*starting_.back());
    // Routines it started meanwhile have already left the list.
    std::shared_ptr<RoutineState> started = std::move(starting_.back());
    starting_.pop_back();
    if (!started->status.finished) {
        QueueOf(started->WaitPhase()).arrived.push_back(std::move(started));
    }
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto state = handle.State().lock()) {
        RequestStop(*state);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    ForEachLive([&](RoutineState& state) {
        // Owned tasks have `followsActivation` false and are passed over.
        if (state.followsActivation && state.owner.Get() == &owner) {
            RequestStop(state);
        }
    });
}

void RoutineScheduler::RequestStop(RoutineState& state) {
    if (state.status.running) {
        // Its frame is on the stack: it goes when it next pauses.
        state.status.stopRequested = true;
    } else {
        Finish(state);
    }
}

double RoutineScheduler::GameClock() {
    if (Time::frameCount() != clockFrame_) {
        clockFrame_ = Time::frameCount();
        const double now = Time::timeAsDouble();
        gameClock_ += std::max(0.0, now - lastSceneTime_);
        lastSceneTime_ = now;
    }
    return gameClock_;
}

double RoutineScheduler::RealClock() const {
    return Time::realtimeSinceStartup();
}

size_t RoutineScheduler::RunningCount() const {
    const auto live = [](const StateList& list) {
        return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const auto& s) {
            return s != nullptr && !s->status.finished;
        }));
    };
    size_t count = live(starting_);
    for (const PhaseQueue& queue : queues_) {
        count += live(queue.waiting) + live(queue.arrived);
    }
    return count;
}

inline bool RoutineScheduler::MayRun(const RoutineState& state) const {
    if (state.hasOwner) {
        const Component* owner = state.owner.Get();
        return owner != nullptr &&
               (!state.followsActivation ||
                owner->GetGameObject().DeactivationCount() == state.ownerDeactivations);
    }
    return scenes_.IsSceneLoaded(state.sceneId);
}

inline bool RoutineScheduler::IsDue(RoutineState& state, long frame) {
    if (state.WaitPhase() == RoutineState::Phase::EndOfFrame) {
        return !(state.waitFrame == frame && state.waitBegunAtEndOfFrame);
    }
    if (state.waitFrame >= frame) {
        return false;
    }
    // The plain kinds are decided from this record alone: the wait itself, in the paused
    // frame, is only read for the polled ones.
    switch (state.status.waitKind) {
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::GameSeconds:
            return Wait::ReachedDeadline(GameClock(), state.deadline);
        case Wait::Kind::RealSeconds:
            return Wait::ReachedDeadline(RealClock(), state.deadline);
        default:
            return state.wait->IsOver(GameClock(), RealClock(), state.deadline);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.status.finished) {
        return;
    }
    state.status.finished = true;
    const std::coroutine_handle<> root = std::exchange(state.root, {});
    state.current = {};
    // The wait (predicates and their captures) goes with the frame that holds it.
    state.wait = nullptr;
    if (root) {
        root.destroy();
    }
    if (Component* owner = state.owner.Get()) {
        owner->RemoveOwnedRoutine();
    }
    state.owner.Reset();
}

RoutineScheduler::PhaseQueue& RoutineScheduler::QueueOf(RoutineState::Phase phase) {
    return queues_[static_cast<size_t>(phase)];
}

void RoutineScheduler::JoinArrivals(PhaseQueue& queue) {
    StateList& arrived = queue.arrived;
    if (arrived.empty()) {
        return;
    }
    std::erase_if(arrived, [](const auto& s) { return s->status.finished; });
    const auto byStart = [](const auto& a, const auto& b) { return a->startOrder < b->startOrder; };
    if (!std::is_sorted(arrived.begin(), arrived.end(), byStart)) {
        std::sort(arrived.begin(), arrived.end(), byStart);
    }
    StateList& waiting = queue.waiting;
    if (waiting.empty() || arrived.empty() || byStart(waiting.back(), arrived.front())) {
        waiting.insert(waiting.end(), std::make_move_iterator(arrived.begin()),
                       std::make_move_iterator(arrived.end()));
    } else {
        mergeBuffer_.clear();
        mergeBuffer_.reserve(waiting.size() + arrived.size());
        std::merge(std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()),
                   std::make_move_iterator(arrived.begin()), std::make_move_iterator(arrived.end()),
                   std::back_inserter(mergeBuffer_), byStart);
        waiting.swap(mergeBuffer_);
        mergeBuffer_.clear();
    }
    arrived.clear();
}

inline bool RoutineScheduler::Step(RoutineState& state, RoutineState::Phase phase, long frame,
                                   const uint64_t& changes) {
    // Most routines wait for the next frame or for seconds, on an owner nothing has
    // happened to.
    if (state.status.IsIdleOnNextFrame() && state.verifiedAtChange == changes) [[likely]] {
        if (state.waitFrame >= frame) {
            return true;
        }
    } else if (state.status.IsIdle() && Wait::IsTimed(state.status.waitKind) &&
               state.verifiedAtChange == changes) {
        if (!IsDue(state, frame)) {
            return true;
        }
    } else {
        return StepOther(state, phase, frame);
    }
    state.status.running = true;
    state.current.resume();
    state.status.running = false;
    if (state.status.stopRequested) [[unlikely]] {
        Finish(state);
        return false;
    }
    BeginWait(state);
    return state.WaitPhase() == phase;
}

void RoutineScheduler::RunPhase(RoutineState::Phase phase) {
    PhaseQueue& queue = QueueOf(phase);
    if (queue.inPass) {
        // A frame stepped from inside a routine: the outer pass resumes the rest.
        return;
    }
    JoinArrivals(queue);
    queue.inPass = true;
    const long frame = Time::frameCount();
    const uint64_t& changes = structureChanges_;
    // Nothing joins `waiting` during the pass (routines that come to this phase meanwhile
    // have paused in this frame and wait for the next), so its storage stays where it is.
    std::shared_ptr<RoutineState>* const first = queue.waiting.data();
    std::shared_ptr<RoutineState>* const end = first + queue.waiting.size();
    std::shared_ptr<RoutineState>* next = first;
    // Until a routine leaves the list, those kept stay where they are: no moves to make.
    while (next != end && Step(**next, phase, frame, changes)) {
        ++next;
    }
    std::shared_ptr<RoutineState>* kept = next;
    if (next != end) {
        // Stepped already: the first to leave.
        Leave(*next);
        ++next;
    }
    for (; next != end; ++next) {
        if (Step(**next, phase, frame, changes)) {
            *kept++ = std::move(*next);
        } else {
            Leave(*next);
        }
    }
    queue.waiting.resize(static_cast<size_t>(kept - first));
    queue.inPass = false;
}

void RoutineScheduler::Leave(std::shared_ptr<RoutineState>& entry) {
    if (entry->status.finished) {
        entry.reset();
    } else {
        QueueOf(entry->WaitPhase()).arrived.push_back(std::move(entry));
    }
}

bool RoutineScheduler::StepOther(RoutineState& state, RoutineState::Phase phase, long frame) {
    if (state.status.finished) {
        return false;
    }
    if (state.status.running) {
        // Its frame is on the stack: it stays where it waits.
        return true;
    }
    if (state.verifiedAtChange != structureChanges_) {
        if (!MayRun(state)) {
            Finish(state);
            return false;
        }
        state.verifiedAtChange = structureChanges_;
    }
    if (Wait::IsPolled(state.status.waitKind)) {
        if (!Poll(state, frame)) {
            return !state.status.finished;
        }
    } else if (!IsDue(state, frame)) {
        return true;
    }
    Resume(state);
    return !state.status.finished && state.WaitPhase() == phase;
}

bool RoutineScheduler::Poll(RoutineState& state, long frame) {
    // A predicate or condition may stop this routine or destroy its owner: the stop
    // waits until the poll has returned, and the routine then goes unresumed.
    state.status.running = true;
    const bool due = IsDue(state, frame);
    state.status.running = false;
    if (state.status.stopRequested || !MayRun(state)) {
        Finish(state);
        return false;
    }
    return due;
}

template <class Visit>
void RoutineScheduler::ForEachLive(Visit visit) {
    // Index loops, repeated until nothing new turns up: a frame's locals may start or stop
    // routines while they are destroyed, which grows the lists meanwhile.
    std::array<StateList*, 2 * PHASE_COUNT + 1> lists{};
    for (size_t q = 0; q < PHASE_COUNT; ++q) {
        lists[2 * q] = &queues_[q].waiting;
        lists[2 * q + 1] = &queues_[q].arrived;
    }
    lists.back() = &starting_;
    std::array<size_t, lists.size()> visited{};
    bool more = true;
    while (more) {
        for (size_t l = 0; l < lists.size(); ++l) {
            for (; visited[l] < lists[l]->size(); ++visited[l]) {
                RoutineState* state = (*lists[l])[visited[l]].get();
                if (state != nullptr && !state->status.finished) {
                    visit(*state);
                }
            }
        }
        more = false;
        for (size_t l = 0; l < lists.size(); ++l) {
            more = more || visited[l] < lists[l]->size();
        }
    }
}

void RoutineScheduler::AfterUpdate() {
    // Samples the clock even when no timed wait asks for it, which keeps the last reading current.
    GameClock();
    RunPhase(RoutineState::Phase::Update);
    RunPhase(RoutineState::Phase::Conditions);
}

void RoutineScheduler::EndOfFrame() {
    // Stays set for the whole pass, so BeginWait also marks routines started from inside it.
    inEndOfFrame_ = true;
    RunPhase(RoutineState::Phase::EndOfFrame);
    inEndOfFrame_ = false;
}

void RoutineScheduler::ComponentDestroyed(Component& component) {
    ForEachLive([&](RoutineState& state) {
        // Unlike StopAll, this takes owned tasks as well as routines.
        if (state.hasOwner && state.owner.Get() == &component) {
            RequestStop(state);
        }
    });
}

void RoutineScheduler::SceneUnloading(Scene& scene) {
    // Before the scene's objects go, so that no frame outlives what its locals refer to.
    ForEachLive([&](RoutineState& state) {
        const Component* owner = state.owner.Get();
        // Owned work follows the scene its object is in now, while ownerless tasks follow the
        // scene id stored at their start.
        const bool ownedHere =
            state.hasOwner && owner != nullptr && &owner->GetGameObject().GetScene() == &scene;
        const bool boundHere = !state.hasOwner && state.sceneId == scene.Id();
        if (ownedHere || boundHere) {
            RequestStop(state);
        }
    });
}

void RoutineScheduler::SceneActivating(Scene& /*scene*/) {
    GameClock();
    // Game time has just restarted at 0 for the new scene.
    lastSceneTime_ = Time::timeAsDouble();
}

}  // namespace orbrace
