#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/routine/RoutinePromise.h"

namespace orbrace {

void SuspendRoutine(RoutineState& state, std::coroutine_handle<> frame, Wait wait) {
    state.scheduler->Suspend(state, frame, std::move(wait));
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->finished;
}

RoutineScheduler::RoutineScheduler(SceneManager& scenes) : scenes_(scenes) {
    lastSceneTime_ = Time::time();
    clockFrame_ = Time::frameCount();
}

RoutineScheduler::~RoutineScheduler() {
    // Index loop: a frame's locals may stop or start routines while they are destroyed.
    for (size_t i = 0; i < states_.size(); ++i) {
        Finish(*states_[i]);
    }
}

RoutineScheduler& RoutineScheduler::Instance() {
    auto* scheduler = Engine::Current().GetSystem<RoutineScheduler>();
    assert(scheduler != nullptr && "the routine service is not installed");
    return *scheduler;
}

RoutineHandle RoutineScheduler::StartOwned(Component& owner, std::coroutine_handle<> root,
                                           RoutinePromiseBase& promise) {
    if (!owner.IsAlive() || !owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine not started: the object \"{}\" is not active",
                     owner.GetGameObject().Name());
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
    auto state = std::make_shared<RoutineState>();
    state->root = root;
    state->hasOwner = true;
    state->followsActivation = followsActivation;
    state->owner = Ref<Component>(owner);
    state->ownerDeactivations = owner.GetGameObject().DeactivationCount();
    owner.AddOwnedRoutine();
    return Launch(std::move(state), promise);
}

RoutineHandle RoutineScheduler::StartInScene(std::coroutine_handle<> root,
                                             RoutinePromiseBase& promise) {
    auto state = std::make_shared<RoutineState>();
    state->root = root;
    const Scene* active = scenes_.ActiveScene();
    state->sceneId = active != nullptr ? active->Id() : scenes_.PersistentScene().Id();
    return Launch(std::move(state), promise);
}

RoutineHandle RoutineScheduler::Launch(std::shared_ptr<RoutineState> state,
                                       RoutinePromiseBase& promise) {
    state->scheduler = this;
    state->rootPromise = &promise;
    state->current = state->root;
    promise.state = state.get();
    states_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto state = handle.State().lock()) {
        RequestStop(*state);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        if (state.followsActivation && state.owner.Get() == &owner) {
            RequestStop(state);
        }
    }
}

void RoutineScheduler::RequestStop(RoutineState& state) {
    if (state.running) {
        // Its frame is on the stack: it goes when it next pauses.
        state.stopRequested = true;
    } else {
        Finish(state);
    }
}

double RoutineScheduler::GameClock() {
    if (Time::frameCount() != clockFrame_) {
        clockFrame_ = Time::frameCount();
        const float now = Time::time();
        gameClock_ += std::max(0.0f, now - lastSceneTime_);
        lastSceneTime_ = now;
    }
    return gameClock_;
}

double RoutineScheduler::RealClock() const {
    return Time::realtimeSinceStartup();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> frame, Wait wait) {
    wait.Begin(GameClock(), RealClock());
    switch (wait.GetKind()) {
        case Wait::Kind::EndOfFrame:
            state.phase = RoutineState::Phase::EndOfFrame;
            break;
        case Wait::Kind::Condition:
            state.phase = RoutineState::Phase::Conditions;
            break;
        default:
            state.phase = RoutineState::Phase::Update;
            break;
    }
    state.current = frame;
    state.wait = std::move(wait);
    state.waitFrame = Time::frameCount();
    state.waitBegunAtEndOfFrame = inEndOfFrame_;
}

bool RoutineScheduler::MayRun(const RoutineState& state) const {
    if (state.hasOwner) {
        const Component* owner = state.owner.Get();
        return owner != nullptr &&
               (!state.followsActivation ||
                owner->GetGameObject().DeactivationCount() == state.ownerDeactivations);
    }
    return scenes_.IsSceneLoaded(state.sceneId);
}

bool RoutineScheduler::IsDue(RoutineState& state, long frame) {
    if (state.phase == RoutineState::Phase::EndOfFrame) {
        return !(state.waitFrame == frame && state.waitBegunAtEndOfFrame);
    }
    if (state.waitFrame >= frame) {
        return false;
    }
    return state.wait.IsOver(GameClock(), RealClock());
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    state.current.resume();
    state.running = false;
    if (state.root.done() || state.stopRequested) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) {
        return;
    }
    state.finished = true;
    const std::coroutine_handle<> root = std::exchange(state.root, {});
    state.current = {};
    if (root) {
        if (root.done() && state.rootPromise != nullptr && state.rootPromise->error) {
            try {
                std::rethrow_exception(state.rootPromise->error);
            } catch (const std::exception& e) {
                Log::Error("A routine ended on an error: {}", e.what());
            } catch (...) {
                Log::Error("A routine ended on an unknown error");
            }
        }
        state.rootPromise = nullptr;
        root.destroy();
    }
    // Drops what the wait holds (predicates and their captures) with the frame.
    state.wait = Wait();
    if (Component* owner = state.owner.Get()) {
        owner->RemoveOwnedRoutine();
    }
    state.owner.Reset();
}

void RoutineScheduler::RunPhase(RoutineState::Phase phase) {
    ++passDepth_;
    const long frame = Time::frameCount();
    // Routines started during the pass have paused in this frame and wait for the next.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        // The vector may grow during the pass; the state itself stays where it is.
        RoutineState* state = states_[i].get();
        if (state->finished || state->running || state->phase != phase) {
            continue;
        }
        if (!MayRun(*state)) {
            Finish(*state);
            continue;
        }
        // A predicate or condition may stop this routine or destroy its owner: the stop
        // waits until the poll has returned, and the routine then goes unresumed.
        state->running = true;
        const bool due = IsDue(*state, frame);
        state->running = false;
        if (state->stopRequested || !MayRun(*state)) {
            Finish(*state);
        } else if (due) {
            Resume(*state);
        }
    }
    --passDepth_;
}

void RoutineScheduler::Compact() {
    if (passDepth_ == 0) {
        std::erase_if(states_, [](const auto& s) { return s->finished; });
    }
}

void RoutineScheduler::AfterUpdate() {
    GameClock();
    RunPhase(RoutineState::Phase::Update);
    RunPhase(RoutineState::Phase::Conditions);
    Compact();
}

void RoutineScheduler::EndOfFrame() {
    inEndOfFrame_ = true;
    RunPhase(RoutineState::Phase::EndOfFrame);
    inEndOfFrame_ = false;
    Compact();
}

void RoutineScheduler::ComponentDestroyed(Component& component) {
    // Index loop: a frame's locals may start or stop routines while they are destroyed.
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        if (!state.finished && state.hasOwner && state.owner.Get() == &component) {
            RequestStop(state);
        }
    }
    // No compaction here: this may run inside any walk over the states.
}

void RoutineScheduler::SceneUnloading(Scene& scene) {
    // Before the scene's objects go, so that no frame outlives what its locals refer to.
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        if (state.finished) {
            continue;
        }
        const Component* owner = state.owner.Get();
        const bool ownedHere =
            state.hasOwner && owner != nullptr && &owner->GetGameObject().GetScene() == &scene;
        const bool boundHere = !state.hasOwner && state.sceneId == scene.Id();
        if (ownedHere || boundHere) {
            RequestStop(state);
        }
    }
    Compact();
}

void RoutineScheduler::SceneActivating(Scene& /*scene*/) {
    GameClock();
    // Game time has just restarted at 0 for the new scene.
    lastSceneTime_ = Time::time();
}

}  // namespace orbrace
